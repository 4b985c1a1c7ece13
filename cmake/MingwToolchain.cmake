# Cross-compiling for 64-bit Windows with Debian's mingw-w64, in its posix
# thread model (std::thread, std::mutex through winpthreads). scripts/windows.sh
# passes this file, both to the libraries it builds and to the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the cross prefix (MORVALEN_WINDOWS_PREFIX)
# and mingw's own sysroot, never from the host's /usr.
set(MORVALEN_WINDOWS_PREFIX "$ENV{MORVALEN_WINDOWS_PREFIX}" CACHE PATH "Where scripts/windows.sh installs the Windows libraries")
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${MORVALEN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "${MORVALEN_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")


# The Windows build's libraries: cross-built with mingw-w64 from Debian's
# source packages by scripts/windows.sh into MORVALEN_WINDOWS_PREFIX (the
# toolchain file, cmake/MingwToolchain.cmake, points every search there).
# The targets carry the desktop build's names, so the folders' lists stay as
# they are.
if(NOT EXISTS "${MORVALEN_WINDOWS_PREFIX}/lib/libSDL2.dll.a")
  message(FATAL_ERROR "no Windows libraries in '${MORVALEN_WINDOWS_PREFIX}': build with scripts/windows.sh")
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(ZLIB REQUIRED)
# Fonts come from the pack (engine/render/web/PackFonts.cpp): no fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
# Boost.Graph's algorithms and stb's rect packer are header-only.
add_library(Boost::headers INTERFACE IMPORTED GLOBAL)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MORVALEN_WINDOWS_PREFIX}/include
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${MORVALEN_WINDOWS_PREFIX}/include)
add_library(Boost::graph ALIAS Boost::headers)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${MORVALEN_WINDOWS_PREFIX}/include/stb)
# GCC 12 warns falsely about std::string's inlined copies at -O2 (GCC bug
# 105329); the native build's compiler options are unchanged.
add_compile_options(-Wno-restrict)
# M_PI and the other constants of <cmath>, which glibc declares by default.
add_compile_definitions(_USE_MATH_DEFINES)

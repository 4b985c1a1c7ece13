# The web build's libraries: built with emcc from Debian's source packages
# by scripts/web.sh into MORVALEN_WEB_PREFIX. The targets carry the same
# names as the desktop ones, so the folders' lists stay as they are. OpenAL
# and the browser's storage come with emscripten itself.
set(MORVALEN_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the wasm libraries")
if(NOT EXISTS "${MORVALEN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in '${MORVALEN_WEB_PREFIX}': build the page with scripts/web.sh")
endif()
set(_web_inc "${MORVALEN_WEB_PREFIX}/include")
set(_web_lib "${MORVALEN_WEB_PREFIX}/lib")

function(web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_incs ${_web_inc} ${ARG_INCLUDES})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_incs}")
  set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_incs}")
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
  endif()
endfunction()

web_target(Threads::Threads)
web_target(ZLIB::ZLIB LIBS ${_web_lib}/libz.a)
# Not a system folder: emscripten's own (older) SDL headers sit on the
# system path and must not be the ones found.
add_library(morvalen_web_sdl2 INTERFACE)
target_include_directories(morvalen_web_sdl2 INTERFACE ${_web_inc}/SDL2)
target_link_libraries(morvalen_web_sdl2 INTERFACE ${_web_lib}/libSDL2.a)
add_library(SDL2::SDL2 ALIAS morvalen_web_sdl2)
web_target(PkgConfig::SDL2_IMAGE INCLUDES ${_web_inc}/SDL2 LIBS ${_web_lib}/libSDL2_image.a SDL2::SDL2)
web_target(PkgConfig::SDL2_TTF INCLUDES ${_web_inc}/SDL2
           LIBS ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libfreetype.a ZLIB::ZLIB SDL2::SDL2)
web_target(PkgConfig::FONTCONFIG)  # fonts come from the pack
web_target(PkgConfig::OPENAL OPTIONS -lopenal)
web_target(PkgConfig::VORBIS LIBS ${_web_lib}/libvorbisfile.a ${_web_lib}/libvorbis.a ${_web_lib}/libogg.a)
web_target(PkgConfig::TINYXML2 LIBS ${_web_lib}/libtinyxml2.a)
web_target(Boost::headers)  # header-only, linked into the prefix by scripts/web.sh
web_target(Boost::graph)
web_target(nlohmann_json::nlohmann_json)  # header-only, linked into the prefix too
add_library(stb_headers INTERFACE)

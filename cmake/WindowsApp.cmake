# morvalen.exe: a windowed program (no console opens for a player), entered
# through SDL2main, whose WinMain hands main() the command line in UTF-8.
target_link_libraries(morvalen PRIVATE SDL2::SDL2main)
target_link_options(morvalen PRIVATE -mwindows)

# Its icon in Explorer and the task bar: the one the native asset generator
# draws (build/icons/morvalen.ico), when scripts/windows.sh names it.
set(MORVALEN_WINDOWS_ICON "" CACHE FILEPATH "The .ico file built into morvalen.exe")
if(MORVALEN_WINDOWS_ICON)
  enable_language(RC)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/morvalen.rc "1 ICON \"${MORVALEN_WINDOWS_ICON}\"\n")
  target_sources(morvalen PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/morvalen.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/morvalen.rc PROPERTIES OBJECT_DEPENDS ${MORVALEN_WINDOWS_ICON})
endif()

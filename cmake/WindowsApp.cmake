# morvalen.exe: a windowed program (no console opens for a player), entered
# through SDL2main, whose WinMain hands main() the command line in UTF-8.
target_link_libraries(morvalen PRIVATE SDL2::SDL2main)
target_link_options(morvalen PRIVATE -mwindows)

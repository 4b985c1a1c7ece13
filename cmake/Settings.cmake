# Build settings with compiled-in defaults. Override with -D on the cmake line.

# The sprite-sheet container key, four 32-bit parts. The game hands them to the
# texture loader; the asset generator enciphers the sheet with the same value.
set(MORVALEN_TEXTURE_KEY "0x4d6f7276,0x616c656e,0x53686565,0x744b6579"
    CACHE STRING "Sprite-sheet key as four comma-separated 32-bit parts (part 0 first)")

# Default XXTEA key for the stored player entries (16 characters).
set(MORVALEN_SAVE_KEY "vexloMorvalen!16"
    CACHE STRING "Default key for the enciphered stored entries")

string(REPLACE "," ";" _key_parts "${MORVALEN_TEXTURE_KEY}")
list(LENGTH _key_parts _key_count)
if(NOT _key_count EQUAL 4)
  message(FATAL_ERROR "MORVALEN_TEXTURE_KEY needs four parts, got '${MORVALEN_TEXTURE_KEY}'")
endif()
list(GET _key_parts 0 MORVALEN_TEXTURE_KEY_0)
list(GET _key_parts 1 MORVALEN_TEXTURE_KEY_1)
list(GET _key_parts 2 MORVALEN_TEXTURE_KEY_2)
list(GET _key_parts 3 MORVALEN_TEXTURE_KEY_3)
string(LENGTH "${MORVALEN_SAVE_KEY}" _save_key_len)
if(NOT _save_key_len EQUAL 16)
  message(FATAL_ERROR "MORVALEN_SAVE_KEY must be 16 characters")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/morvalen/BuildSettings.h @ONLY)
add_library(morvalen_settings INTERFACE)
target_include_directories(morvalen_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

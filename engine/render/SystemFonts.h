#pragma once
// Where FontLibrary finds a font file for a family name. The desktop build
// asks fontconfig (FontconfigFonts.cpp); the web build, which has no system
// fonts, takes one from the asset pack's fonts/ folder (web/PackFonts.cpp).
#include <string>

namespace engine {

// The best file for `family` ("Arial Black" asks for a black or bold sans),
// with the family actually found in `foundFamily`; empty when none.
std::string findSystemFont(const std::string& family, std::string* foundFamily);
// Frees what the look-up keeps (fontconfig's configuration).
void releaseSystemFonts();

}  // namespace engine

#pragma once
// The fonts the window draws with, as the game ships them: the text font cut
// down at build time to the characters the game shows (scripts/font-subset),
// in fonts/ beside the program.
#include "platform/sdl/fonts.h"

inline constexpr const char* kTextFontFile = "fonts/wqy-microhei-subset.ttf";

platform::sdl::FontPaths shippedFonts();

#pragma once
// The font the window writes with, as the game ships it: the text font cut
// down at build time to the characters the game shows (scripts/font-subset),
// in fonts/ beside the program.
#include "platform/sdl/fonts.h"

inline constexpr const char* kTextFontFile = "fonts/wqy-microhei-subset.ttf";

platform::sdl::FontFile shippedFonts();

#include "app/shipped_fonts.h"

#include "platform/host/program_folder.h"

// Every sprite's emoji is drawn from its SVG, so no emoji font is needed.
platform::sdl::FontFile shippedFonts() {
    return {platform::programFolder() + "/" + kTextFontFile, "fonts-wqy-microhei, and fonttools to cut it at build time"};
}

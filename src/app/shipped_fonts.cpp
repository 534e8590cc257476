#include "app/shipped_fonts.h"

#include <filesystem>
#include <system_error>

#include "platform/host/program_folder.h"

platform::sdl::FontPaths shippedFonts() {
    platform::sdl::FontPaths paths;
    paths.text = {platform::programFolder() + "/" + kTextFontFile,
                  "fonts-wqy-microhei, and fonttools to cut it at build time"};
    // Every sprite's emoji is drawn from its SVG, so no emoji font ships. The
    // colour font, where installed, still draws one that has no SVG; without
    // it the text font stands in.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(paths.emoji.path, ec)) paths.emoji = paths.text;
    return paths;
}

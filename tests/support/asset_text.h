#pragma once
// A file of the project's assets folder, as the game reads it.
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string assetText(const std::string& path) {
    std::ifstream in(RT_SOURCE_DIR "/assets/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace testing_support

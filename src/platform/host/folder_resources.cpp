#include "platform/host/folder_resources.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> FolderResources::readText(const std::string& path) {
    // Asset paths are relative and stay inside the folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    std::ifstream in(root_ + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace platform

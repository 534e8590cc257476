/*
 * Resolves the /proc/self/exe link and returns its parent folder, or an empty string on error.
 */
#include "platform/host/program_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string programFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace platform

/*
 * Reads a whole asset file into a string, or gives no value when the path is refused or the file
 * cannot be opened, measured or read in full.
 */
#include "platform/web/packed_resources.h"

#include <cstdio>
#include <memory>

namespace platform::web {

std::optional<std::string> PackedResources::readText(const std::string& path) {
    // Asset paths are relative and stay inside the folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    // Closes the file on every return; with a null pointer the deleter is not called.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((root_ + "/" + path).c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) return std::nullopt;
    return text;
}

}  // namespace platform::web

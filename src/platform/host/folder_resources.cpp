#include "platform/host/folder_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> FolderResources::readText(const std::string& path) {
    // Asset paths are relative and stay inside the folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    // One read of the whole file: boot reads a few hundred of them.
    int fd = ::open((root_ + "/" + path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.emplace(static_cast<size_t>(info.st_size), '\0');
        size_t got = 0;
        while (got < text->size()) {
            ssize_t n = ::read(fd, text->data() + got, text->size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text->resize(got);  // a file cut short while read
    }
    ::close(fd);
    return text;
}

}  // namespace platform

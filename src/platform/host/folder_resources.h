#pragma once
// Game assets read from a folder on disk (the project's assets/).
#include <string>

#include "engine/platform.h"

namespace platform {

class FolderResources : public engine::Resources {
public:
    explicit FolderResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> readText(const std::string& path) override;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

}  // namespace platform

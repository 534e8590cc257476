#pragma once
// The game's assets as the build packed them into the module's file system,
// read with C stdio: in the page it is several times faster than a stream,
// and the catalogue and the main scene read a few hundred files at boot.
#include <string>

#include "engine/platform.h"

namespace platform::web {

class PackedResources : public engine::Resources {
public:
    explicit PackedResources(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> readText(const std::string& path) override;

private:
    std::string root_;
};

}  // namespace platform::web

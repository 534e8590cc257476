#pragma once
// The game's main scene, which a host boots unless told to boot another.
namespace platform {

inline constexpr const char* kMainScene = "scenes/main.json";

}  // namespace platform

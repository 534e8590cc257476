#pragma once
// The desktop as the game's device: its language from the locale settings
// and a data folder following the XDG base directories.
#include <functional>
#include <string>

#include "engine/platform.h"

namespace platform {

// An environment variable's value, empty when unset.
using EnvLookup = std::function<std::string(const std::string& name)>;
std::string processEnvironment(const std::string& name);

// "de_DE.UTF-8" -> "German"; "C", "POSIX", empty or an unknown code -> "Unknown".
std::string languageOfLocale(const std::string& locale);

class DesktopSystem : public engine::SystemInfo {
public:
    explicit DesktopSystem(EnvLookup env = processEnvironment) : env_(std::move(env)) {}
    // The language of the first non-empty of LC_ALL, LC_MESSAGES, LANG.
    std::string language() override;
    // $XDG_DATA_HOME/rescue-tales, else ~/.local/share/rescue-tales; made if missing.
    std::string dataFolder() override;

private:
    EnvLookup env_;
};

}  // namespace platform

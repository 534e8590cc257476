/*
 * Answers the game's questions about the machine from environment variables. They are read through
 * env_ on each call, so a caller can supply its own lookup and nothing is remembered between
 * calls. language() reduces a locale to its language code and looks up the English name;
 * dataFolder() picks a base folder, falling back on the home folder, and creates the game's own
 * folder in it.
 */
#include "platform/host/desktop_system.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace platform {

namespace {

// Keys must be lower case, as languageOfLocale() lowers the code before the lookup.
const std::map<std::string, std::string>& languageNames() {
    static const std::map<std::string, std::string> names{
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
        {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
        {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
        {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
        {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
        {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},      {"nb", "Norwegian"},
        {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
        {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
        {"zh", "Chinese"},
    };
    return names;
}

std::string homeFolder(const EnvLookup& env) {
    if (std::string home = env("HOME"); !home.empty()) return home;
    // The password database stands in when HOME is unset or empty.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string processEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    // getenv gives null for an unset variable, which a std::string can't be built from.
    return v ? v : "";
}

std::string languageOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = languageNames().find(code);
    return it == languageNames().end() ? "Unknown" : it->second;
}

std::string DesktopSystem::language() {
    // The first non-empty value decides even if its language is unknown: LC_ALL=C with LANG=de_DE
    // gives "Unknown".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string value = env_(var); !value.empty()) return languageOfLocale(value);
    return "Unknown";
}

std::string DesktopSystem::dataFolder() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::string base = env_("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') base = homeFolder(env_) + "/.local/share";
    std::string folder = base + "/rescue-tales";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows when the store opens
    return folder;
}

}  // namespace platform

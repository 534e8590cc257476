/*
 * Checks how the language and the data folder are worked out from environment variables. The
 * variables reach DesktopSystem through a lookup function, here answered from a map, so the
 * process's own environment plays no part. Locale names are tested directly first, then the choice
 * among the variables that can hold one. The folder test works inside a temporary directory,
 * because asking for the folder also creates it on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/host/desktop_system.h"
#include "temp_dir.h"

namespace {

using platform::DesktopSystem;

// An absent variable reads as an empty string, so unset and empty look the same to the code under
// test. The function owns its map and can outlive this call.
platform::EnvLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) {
        auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    };
}

TEST(DesktopSystem, LanguageOfLocale) {
    // Only the language part counts, in either case: region, encoding and modifier are ignored, so
    // "de_DE@euro" is German and "EN_gb" English. The C and POSIX locales, an empty name and an
    // unlisted language give "Unknown".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"en_US.UTF-8", "English"}, {"en", "English"},       {"zh_CN.UTF-8", "Chinese"},  {"zh_TW", "Chinese"},
        {"de_DE@euro", "German"},   {"fr_CA.UTF-8", "French"}, {"ja_JP.eucJP", "Japanese"}, {"es_ES", "Spanish"},
        {"it_IT", "Italian"},       {"ko_KR.UTF-8", "Korean"}, {"pt_BR", "Portuguese"},    {"ru_RU.KOI8-R", "Russian"},
        {"nl_NL", "Dutch"},         {"EN_gb", "English"},      {"C", "Unknown"},           {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},       {"", "Unknown"},           {"xx_YY", "Unknown"},
    };
    for (auto& [locale, language] : cases) EXPECT_EQ(platform::languageOfLocale(locale), language) << locale;
}

TEST(DesktopSystem, TheFirstNonEmptyLocaleVariableDecides) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG; an empty value is passed over.
    const std::vector<Case> cases{
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "German"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "French"},
        {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US"}}, "Unknown"},  // set, so it wins
        {{}, "Unknown"},
    };
    for (auto& c : cases) EXPECT_EQ(DesktopSystem(fakeEnvironment(c.env)).language(), c.language);
}

TEST(DesktopSystem, DataFolderFollowsXdgAndIsCreated) {
    platform_tests::TempDir dir;
    std::string xdg = dir.file("xdg"), home = dir.file("home");

    DesktopSystem withXdg(fakeEnvironment({{"XDG_DATA_HOME", xdg}, {"HOME", home}}));
    EXPECT_EQ(withXdg.dataFolder(), xdg + "/rescue-tales");
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/rescue-tales"));

    // Unset or relative XDG_DATA_HOME falls back to ~/.local/share.
    for (const char* value : {"", "relative/path"}) {
        DesktopSystem fallback(fakeEnvironment({{"XDG_DATA_HOME", value}, {"HOME", home}}));
        EXPECT_EQ(fallback.dataFolder(), home + "/.local/share/rescue-tales");
    }
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/rescue-tales"));
}

}  // namespace

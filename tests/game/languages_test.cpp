// Every label of every screen follows the game's language: with the device
// in Chinese no label holds a Latin letter, in English none holds a Chinese
// character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen_tour.h"

using testing_support::GameHarness;

namespace {

// The code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool isLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isChinese(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Case {
    std::string device;
    bool (*foreign)(char32_t);  // what no label of this language may hold
    bool (*own)(char32_t);
};
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.device; }

}  // namespace

class Languages : public ::testing::TestWithParam<Case> {};

TEST_P(Languages, NoScreenShowsALabelOfTheOtherLanguage) {
    const Case& c = GetParam();
    GameHarness h(screen_tour::tourStore());
    h.system().languageName = c.device;
    int labels = 0, ownLabels = 0;
    screen_tour::tour(h, [&](const std::string& state) {
        screen_tour::eachLabel(*h.node("Main/UIManager"), [&](const engine::Node& n) {
            ++labels;
            bool own = false;
            for (char32_t cp : codePoints(n.text()->text)) {
                EXPECT_FALSE(c.foreign(cp)) << state << ": " << n.path() << ": " << n.text()->text;
                own = own || c.own(cp);
            }
            ownLabels += own ? 1 : 0;
        });
    });
    // The labels are there to be read, not empty or only numbers.
    EXPECT_GT(labels, 100);
    EXPECT_GT(ownLabels, labels / 3);
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

INSTANTIATE_TEST_SUITE_P(Devices, Languages,
                         ::testing::Values(Case{"Chinese", &isLatinLetter, &isChinese},
                                           Case{"English", &isChinese, &isLatinLetter}),
                         [](const auto& info) { return info.param.device; });

// Verdict pictures appear with their verdict and hide what they replace;
// Desert Island level 8, which can be won and lost, carries three extra
// nodes for it here.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/level_test.h"

using LevelCatalogue::Line;
using testing_support::LevelTest;
using testing_support::Verdict;

namespace {

// Loads the level's JSON from disk, adds one picture that starts shown and two that start hidden,
// and puts the result in the harness's resources under the same path. Each test then plays until a
// verdict, or just waits, and looks at which of the three pictures show. The file on disk is only
// read.
constexpr const char* kTemplate = "levels/desert_island/level8.json";

// The hide entry finds its target by the node name "Before", so the level must hold a node of that
// name. The picture itself starts disabled, which leaves showing it to the behaviour.
nlohmann::json picture(const char* name, bool onFailure) {
    return {{"name", name},
            {"image", {{"sprite", "hint_glow"}, {"enabled", false}}},
            {"behaviours",
             {{{"type", "VerdictPicture"},
               {"fields", {{"onFailure", onFailure}, {"hide", {{{"node", "Before"}, {"component", "image"}}}}}}}}}};
}

class VerdictPictures : public LevelTest {
protected:
    VerdictPictures() : LevelTest(LevelType::Sara, 8) {
        std::ifstream in(std::string(RT_SOURCE_DIR "/assets/") + kTemplate);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json level = nlohmann::json::parse(text.str());
        level["children"].push_back({{"name", "Before"}, {"pos", {0, 600}}, {"image", {{"sprite", "hint_glow"}}}});
        level["children"].push_back(picture("Lost", true));
        level["children"].push_back(picture("Won", false));
        h.resources().files[kTemplate] = level.dump();
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the tests assert the
    // verdict themselves before they look at the pictures.
    void playUntilVerdict(Line line) {
        ASSERT_TRUE(playLine(line, false));
        ASSERT_TRUE(stepUntilVerdict());
        h.step();  // a verdict given after the frame's per-frame calls
    }
};

TEST_F(VerdictPictures, HiddenWhilePlayed) {
    wait(1);
    EXPECT_FALSE(shows("Lost"));
    EXPECT_FALSE(shows("Won"));
    EXPECT_TRUE(shows("Before"));
}

TEST_F(VerdictPictures, TheFailurePictureAppearsWithALossAndHidesWhatItReplaces) {
    playUntilVerdict(Line::Lose);
    ASSERT_EQ(verdict(), Verdict::Failure);
    EXPECT_TRUE(shows("Lost"));
    EXPECT_FALSE(shows("Before"));
    EXPECT_FALSE(shows("Won"));
}

TEST_F(VerdictPictures, TheSuccessPictureAppearsWithAWin) {
    playUntilVerdict(Line::Win);
    ASSERT_EQ(verdict(), Verdict::Success);
    EXPECT_TRUE(shows("Won"));
    EXPECT_FALSE(shows("Before"));
    EXPECT_FALSE(shows("Lost"));
    EXPECT_TRUE(h.log().errors.empty());
}

}  // namespace

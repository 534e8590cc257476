// What no outside file may do to the program: a value nested 100,000 deep,
// a wrong type or a number beyond a double is one line saying so, from every
// JSON reader (walkthroughs, input scripts, templates, the sprite catalogue).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene.h"
#include "engine/sprite_defs.h"
#include "levels/level_catalogue.h"
#include "platform/host/script.h"
#include "support/test_platform.h"

namespace {

// Opens depth arrays and closes the same number, so nested(2) gives "[[]]". The brackets always
// balance, so a refusal is about depth and not about broken syntax.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ReaderLimits, WalkthroughsNameTheirFault) {
    // Each text is paired with the whole message expected for it. An empty reason marks a text
    // that must be read, which the loop checks before it compares any message.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"timeLimit": "10", "win": []})", "\"timeLimit\" must be a number of seconds above 0 and at most 3600"},
        {R"({"timeLimit": null, "win": []})", "\"timeLimit\" must be a number of seconds above 0 and at most 3600"},
        {R"({"timeLimit": 1e400, "win": []})", "number overflow parsing '1e400'"},
        {R"({"win": )" + nested(100000) + "}", "nested deeper than 100 levels"},
        {R"({"win": [{"tap": "level/boat", "times": "2"}]})", ""},  // the line's steps are the script reader's
    };
    for (auto& [text, reason] : cases) {
        LevelCatalogue::Walkthrough w;
        std::string error;
        bool read = LevelCatalogue::parseWalkthrough(text, &w, &error);
        if (reason.empty()) {
            ASSERT_TRUE(read) << error;
            continue;
        }
        EXPECT_FALSE(read) << text.substr(0, 60);
        // The message is compared whole, so nothing may stand before or after the reason.
        EXPECT_EQ(error, reason);
    }
}

TEST(ReaderLimits, ScriptsNameTheirFault) {
    testing_support::TestPlatform tp;
    engine::Scene scene(tp.platform());
    platform::ScriptPlayer player(scene);
    // 1e400 does not fit a double and fails while the number is parsed. 1e39 does fit one, though
    // not a float, and has to be caught by the range check on "at", which names the key instead.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"steps": [{"wait": )" + nested(100000) + "}]}", "nested deeper than 100 levels"},
        {R"([{"tap": {"at": [1e400, 0]}}])", "number overflow parsing '1e400'"},
        {R"([{"tap": {"at": [1e39, 0]}}])", "\"at\" must be [x, y], each within 10000 units"},
        {R"([{"tilt": [0, 0, -1e30]}])", "\"tilt\" must be [x, y, z] in g, each within 16"},
        {R"([{"drag": "A", "to": "B", "seconds": "1"}])", "\"seconds\" must be a number"},
        {R"({"timeLimit": [], "steps": []})", "\"timeLimit\" must be a number"},
    };
    for (auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(player.parse(text, &error)) << text.substr(0, 60);
        // Only a part of the message is looked for, so the reader may put the step in front of the
        // reason. The next check keeps the whole of it on one line.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // As deep as a reader allows is still read.
    std::string deepest = R"({"steps": [], "note": )" + nested(99) + "}";
    std::string error;
    // The object is one level and the 99 arrays inside it make 100, the last depth accepted. The
    // first case above goes far beyond that.
    EXPECT_TRUE(player.parse(deepest, &error)) << error;
}

TEST(ReaderLimits, TheSpriteCatalogueNamesItsFault) {
    testing_support::MemoryResources res;
    // The faulty text sits in an included file, so each message must begin with a.json and not
    // with the catalogue that was asked for.
    res.files["sprites.json"] = R"({"include": ["a.json"]})";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"x": )" + nested(20000) + "}", "a.json: nested deeper than 100 levels"},
        {R"({"x": {"shape": "line", "color": "#FFFFFF", "width": 1e400}})", "a.json: number overflow parsing '1e400'"},
        {R"({"x": {"shape": "line", "color": "#FFFFFF", "width": 1e300}})", "a.json: x: width must be a number >= 0"},
    };
    for (auto& [text, reason] : cases) {
        res.files["a.json"] = text;
        engine::SpriteCatalogueData data;
        std::string error;
        EXPECT_FALSE(engine::readSpriteCatalogue(res, "sprites.json", &data, &error));
        EXPECT_EQ(error, reason);
    }
}

}  // namespace

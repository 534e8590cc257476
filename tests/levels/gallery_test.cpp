// The prop gallery as it ships: it boots with real physics, holds every
// scene prop live, and its stroke script draws, blocks and drops a line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics2d.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "platform/host/folder_resources.h"
#include "platform/host/script.h"
#include "platform/physics/box2d_physics.h"
#include "support/test_platform.h"

namespace {

// Runs the gallery from the asset folder with real Box2D physics, while the rest of the platform
// comes from the test double. Tests drive it with small input scripts and then look up nodes by
// path or tag.
class GalleryTest : public ::testing::Test {
protected:
    testing_support::TestPlatform tp;
    platform::FolderResources assets{RT_SOURCE_DIR "/assets"};
    platform::Box2DPhysics physics;
    // The scene's initialiser calls withAssets, which uses the three members above. They must stay
    // declared before it, and being destroyed after it they outlive every use the scene makes of
    // them.
    engine::Scene scene{withAssets()};

    engine::Platform withAssets() {
        // Only this copy is changed. It points at members of the fixture, so it must not be used
        // beyond the fixture's life.
        engine::Platform p = tp.platform();
        p.resources = &assets;
        p.physics = &physics;
        return p;
    }
    void SetUp() override {
        std::string error;
        // A fatal failure here also skips the test body, so no test runs on a scene that did not
        // boot.
        ASSERT_TRUE(scene.boot("gallery/gallery.json", &error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1 / 60.f);
    }
    // Runs one script to its end and returns false if it cannot be read or if a step fails.
    // Callers wrap it in ASSERT_TRUE, so that they do not go on to check a scene the script never
    // brought about.
    bool play(const std::string& json) {
        platform::ScriptPlayer script(scene);
        std::string error;
        if (!script.parse(json, &error)) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and false is returned by hand.
            ADD_FAILURE() << error;
            return false;
        }
        while (!script.finished()) {
            // The script puts in its input first and the frame then handles it, so each step is
            // seen by the scene before the script looks at the next.
            script.beforeFrame();
            if (script.failed()) break;
            frames(1);
        }
        EXPECT_FALSE(script.failed()) << script.failure();
        return !script.failed();
    }
};

TEST_F(GalleryTest, HoldsEveryScenePropLive) {
    std::set<std::string> present;
    // A lambda cannot name itself, so it is handed itself as an argument in order to walk down the
    // tree.
    auto walk = [&](auto& self, const engine::Node& n) -> void {
        // A prop counts only if its node is active in the hierarchy and the behaviour is enabled.
        // One that is in the scene but switched off is reported as absent.
        for (auto& b : n.behaviours())
            if (const engine::TypeInfo* t = b->typeInfo(); t && n.activeInHierarchy() && b->enabled()) present.insert(t->name);
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    frames(2);
    walk(walk, scene.root());
    for (const char* prop : {"Fish", "Shark", "Spider", "Jellyfish", "crab", "Bling", "FrameBtn", "FrameGame", "ClickChangeImg",
                             "ClickShell", "DragSet", "DragLimit", "Pen", "DrawLine", "DrawArea", "InkGauge"})
        EXPECT_TRUE(present.count(prop)) << prop;
    EXPECT_TRUE(tp.log.errors.empty()) << tp.log.errors.front();
}

TEST_F(GalleryTest, ItsStrokeIsBlockedByTheLittleCrateAndFallsWhenLetGo) {
    auto stroke = assets.readText("gallery/stroke.json");
    ASSERT_TRUE(stroke);
    // The script ends with the finger still down, which is why the failed segment can be examined
    // here. A second script lets go further on.
    ASSERT_TRUE(play(*stroke));
    std::vector<engine::Node*> lines = scene.root().findTagged("Line");
    ASSERT_EQ(lines.size(), 1u);
    engine::Node* failed = scene.root().findPath("Gallery/World/FailedLine");
    ASSERT_NE(failed, nullptr) << "the finger is past the crate";
    engine::Vec2 blockedFrom = failed->polyline()->points[0];
    EXPECT_EQ(blockedFrom, lines[0]->polyline()->points.back()) << "from the last good point";

    ASSERT_TRUE(play(R"([{"release": {"at": [77, -520]}}, {"wait": 0.5}])"));
    EXPECT_EQ(scene.root().findPath("Gallery/World/FailedLine"), nullptr);
    ASSERT_NE(lines[0]->behaviour<engine::Rigidbody2D>(), nullptr) << "the board draws with gravity";
    // Half a second after the release the line has already dropped, so it received its body and
    // gravity acts on it.
    EXPECT_LT(lines[0]->anchoredPosition().y, -0.3f);
    EXPECT_EQ(scene.root().findPath("Gallery/InkLabel")->text()->text.substr(0, 4), "Ink ");
    EXPECT_NE(scene.root().findPath("Gallery/InkLabel")->text()->text.find("1 line"), std::string::npos);

    // Clear takes every line away and the ink comes back.
    ASSERT_TRUE(play(R"([{"tap": "Gallery/Clear"}, {"wait": 0.3}])"));
    EXPECT_TRUE(scene.root().findTagged("Line").empty());
    EXPECT_NE(scene.root().findPath("Gallery/InkLabel")->text()->text.find("100%"), std::string::npos);
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(GalleryTest, APressOffTheBoardDrawsNothing) {
    // What counts is where the press began. This drag starts on a card outside the board and ends
    // over it, while the next one starts on the board itself and so leaves a line.
    ASSERT_TRUE(play(R"([{"drag": "Gallery/Drags/GlideBack", "to": {"at": [-300, -700]}, "seconds": 0.4}, {"wait": 0.3}])"));
    EXPECT_TRUE(scene.root().findTagged("Line").empty()) << "the drag ended over the board but began off it";
    ASSERT_TRUE(play(R"([{"drag": {"at": [-300, -600]}, "to": {"at": [300, -600]}, "seconds": 0.4}])"));
    EXPECT_EQ(scene.root().findTagged("Line").size(), 1u);
}

}  // namespace

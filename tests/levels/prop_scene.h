#pragma once
// A scene for a prop's own tests: templates written in the test, real 2D
// physics, a haptic service so pulses are recorded, frames of 1/60 s and a
// finger that presses, moves and lifts like a player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "platform/physics/box2d_physics.h"
#include "services/vibrator_manager.h"
#include "support/test_platform.h"

namespace testing_support {

class PropScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;

    TestPlatform tp;
    platform::Box2DPhysics physics;
    engine::Scene scene{withPhysics()};

    PropScene() { scene.root().createChild("haptics").addBehaviour<VibratorManager>(); }

    engine::Platform withPhysics() {
        engine::Platform p = tp.platform();
        p.physics = &physics;
        return p;
    }

    // The template's copy under the scene's root; sprite names it uses are known.
    engine::Node& load(const std::string& json, std::initializer_list<const char*> sprites = {}) {
        for (const char* s : sprites) scene.templates().sprites().add(s);
        std::string path = "test" + std::to_string(++loaded_) + ".json";
        tp.resources.files[path] = json;
        std::string error;
        const engine::Template* t = scene.templates().load(path, &error);
        if (!t) {
            ADD_FAILURE() << error;
            return scene.root();
        }
        return *engine::instantiate(*t, scene.root());
    }
    // The error a template fails to load with.
    std::string loadError(const std::string& json) {
        std::string path = "bad" + std::to_string(++loaded_) + ".json";
        tp.resources.files[path] = json;
        std::string error;
        EXPECT_EQ(scene.templates().load(path, &error), nullptr);
        return error;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    engine::Vec2 screenOf(const engine::Node& n) const { return n.localToScreen(n.rectMin() + n.size() / 2); }
    void press(engine::Vec2 screen) {
        scene.input().pointerDown(0, screen);
        frames(1);
    }
    void moveTo(engine::Vec2 screen) {
        scene.input().pointerMove(0, screen);
        frames(1);
    }
    void lift(engine::Vec2 screen) {
        scene.input().pointerUp(0, screen);
        frames(1);
    }
    void tap(const engine::Node& n) {
        press(screenOf(n));
        lift(screenOf(n));
    }
    // Press on the node, move by `by` screen pixels in `steps` frames, lift.
    void drag(const engine::Node& n, engine::Vec2 by, int steps = 6) {
        engine::Vec2 from = screenOf(n);
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        lift(from + by);
    }
    int pulses(engine::HapticKind kind) const {
        return static_cast<int>(std::count(tp.haptics.pulses.begin(), tp.haptics.pulses.end(), kind));
    }

private:
    int loaded_ = 0;
};

}  // namespace testing_support

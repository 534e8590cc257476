// A picture that shows only with its parent's, within the same frame.
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/timers.h"
#include "props/shown_with_parent.h"
#include "support/test_platform.h"

namespace {

constexpr float kFrame = 1 / 60.f;

TEST(ShownWithParent, FollowsItsParentsPictureInTheFrameItChanges) {
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    engine::Node& monkey = scene.root().createChild("monkey");
    engine::Image& asleep = monkey.addImage();
    asleep.setEnabled(false);
    engine::Node& zz = monkey.createChild("Zz");
    engine::Image& mark = zz.addImage();
    zz.addBehaviour<ShownWithParent>();
    scene.frame(kFrame);
    EXPECT_FALSE(mark.enabled());

    // Switched on by a delayed call: the mark follows before the frame is drawn.
    engine::delayedCall(kFrame / 2, nullptr, [&] { asleep.setEnabled(true); });
    scene.frame(kFrame);
    EXPECT_TRUE(mark.enabled());
    asleep.setEnabled(false);
    scene.frame(kFrame);
    EXPECT_FALSE(mark.enabled());
}

TEST(ShownWithParent, LeavesAPictureUnderAParentWithoutOneAlone) {
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    engine::Node& holder = scene.root().createChild("holder");
    engine::Node& zz = holder.createChild("Zz");
    engine::Image& mark = zz.addImage();
    zz.addBehaviour<ShownWithParent>();
    scene.frame(kFrame);
    EXPECT_TRUE(mark.enabled());
}

}  // namespace

// Snap-back drags and the pointer arrow.
#include "levels/prop_scene.h"
#include "props/pen.h"

namespace {

using engine::Vec2;

class DragsTest : public testing_support::PropScene {};

TEST_F(DragsTest, ADragSetPictureGlidesHomeWhenLetGoAndCannotBeTakenOnTheWay) {
    engine::Node& n = load(R"({"name": "card", "pos": [0, 200], "size": [200, 200], "image": {}, "drag": {},
      "behaviours": [{"type": "DragSet"}]})");
    int templateRuns = 0;
    n.drag()->onDragEnd.add(nullptr, [&] { ++templateRuns; });
    frames(1);
    drag(n, {300, -200});
    EXPECT_EQ(templateRuns, 1) << "it adds its listeners to what is there";
    EXPECT_GE(tp.log.count("正在拖拽中！"), 5) << "each drag step";
    EXPECT_FALSE(n.drag()->enabled());
    Vec2 letGo = n.anchoredPosition();
    EXPECT_GT(letGo.x, 100);
    drag(n, {-300, 0}, 2);  // on its way home: it is not picked up
    seconds(0.2f);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, 200}));
    EXPECT_TRUE(n.drag()->enabled());
    drag(n, {0, 150});
    seconds(0.3f);
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, 200})) << "and again";
}

TEST_F(DragsTest, ADragLimitPictureJumpsBackNearTheBottomOfTheScreenAtEveryStep) {
    // The screen is the canvas, 1920 pixels high, its centre at y = 960.
    engine::Node& n = load(R"({"name": "card", "pos": [0, -300], "size": [200, 200], "image": {}, "drag": {},
      "behaviours": [{"type": "DragLimit"}]})");
    frames(1);
    Vec2 from = screenOf(n);  // y 660
    press(from);
    moveTo(from + Vec2{0, -300});  // 360 px from the bottom: it follows
    EXPECT_NEAR(n.anchoredPosition().y, -600, 1e-3);
    moveTo({from.x, 250});  // on the line: back to its start
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, -300}));
    moveTo({from.x + 100, 200});  // below it, moving on: back each time
    EXPECT_EQ(n.anchoredPosition(), (Vec2{0, -300}));
    moveTo({from.x + 100, 500});  // up again: it goes on from its start, by the finger's movement
    EXPECT_NEAR(n.anchoredPosition().y, 0, 1e-3);
    lift({from.x + 100, 500});
    EXPECT_NEAR(n.anchoredPosition().y, 0, 1e-3) << "no glide: it stays where it was let go";
}

class PenTest : public DragsTest {
protected:
    engine::Node* root = nullptr;
    Pen* pen = nullptr;
    void SetUp() override {
        root = &load(R"({"name": "board", "size": [1080, 1920],
          "behaviours": [{"type": "Pen", "fields": {"arrow": {"node": "arrow", "component": "image"}, "pa": "a", "pb": "b"}}],
          "children": [{"name": "a", "pos": [100, 200]}, {"name": "b", "pos": [100, -200]},
                       {"name": "arrow", "pivot": [0.5, 1], "image": {}}]})");
        pen = root->behaviour<Pen>();
        frames(1);
    }
};

TEST_F(PenTest, ItLogsItsTailAndPointsFromItToTheTarget) {
    EXPECT_TRUE(tp.log.has("A点 Transform P:(100,200) RectTransform p:(100,200"));
    engine::Node& arrow = *root->find("arrow");
    EXPECT_EQ(arrow.worldPosition().xy(), (Vec2{100, 200}));
    EXPECT_NEAR(arrow.localRotation().z, 0, 1e-4) << "straight down is no turn";
    EXPECT_EQ(arrow.size(), (Vec2{10, 370})) << "as long as the distance, less 30";
    // The tip of the turned arrow (its bottom edge) lies on the way to b.
    root->find("b")->setAnchoredPosition({400, 200});
    frames(1);
    {
        engine::Vec3 tip = arrow.localToWorld({0, -arrow.size().y});
        EXPECT_NEAR(tip.x, 100 + 270, 1e-2);
        EXPECT_NEAR(tip.y, 200, 1e-2);
    }
}

struct AngleCase {
    Vec2 to;
    float angle;
};

TEST_F(PenTest, GetAngleIsSignedFromTheTargetDirectionToStraightDown) {
    for (AngleCase c : {AngleCase{{100, -100}, 0}, AngleCase{{300, 200}, -90}, AngleCase{{-100, 200}, 90},
                        AngleCase{{200, 100}, -45}, AngleCase{{0, 300}, 135}, AngleCase{{200, 300}, -135}}) {
        root->find("b")->setAnchoredPosition(c.to);
        EXPECT_NEAR(pen->GetAngle(), c.angle, 1e-3) << c.to.x << "," << c.to.y;
        frames(1);
        EXPECT_NEAR(root->find("arrow")->localRotation().z, engine::wrapDegrees(-c.angle), 1e-3);
    }
    root->find("b")->setAnchoredPosition({100, 300});  // straight up: either way round is half a turn
    EXPECT_NEAR(std::abs(pen->GetAngle()), 180, 1e-3);
}

TEST_F(PenTest, CloseTogetherTheArrowIsOneUnitLong) {
    for (float d : {31.f, 20.f, 0.f}) {
        root->find("b")->setAnchoredPosition({100, 200 - d});
        frames(1);
        EXPECT_EQ(root->find("arrow")->size(), (Vec2{10, 1})) << d;
    }
    root->find("b")->setAnchoredPosition({100, 200 - 32});
    frames(1);
    EXPECT_NEAR(root->find("arrow")->size().y, 2, 1e-4);
}

}  // namespace

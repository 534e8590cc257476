// The photo piece on its own: what it reports while dragged, and which
// return positions it accepts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "props/drag_photo.h"
#include "support/test_platform.h"

using engine::Vec2;

namespace {

// Frames are stepped by hand with this fixed length, so the glide times below do not depend on the
// speed of the machine.
constexpr float kFrame = 1 / 60.f;

// Stands where a seat-arranging level would: keeps the messages it hears.
class PhotoListener : public engine::Behaviour {
public:
    // Messages are kept in the order they arrive, with the name joined on where one is sent, so
    // one list can check both order and content.
    std::vector<std::string> heard;
    // This start value matches no photo's position, so a position that was never reported cannot
    // pass for a real one.
    Vec2 lastPos{-1, -1};
    void GetName(const std::string& n) { heard.push_back("GetName " + n); }
    void GetCurrPos(Vec2 p) {
        heard.push_back("GetCurrPos");
        lastPos = p;
    }
    void GetRelease(const std::string& n) { heard.push_back("GetRelease " + n); }
    void CheckUp() { heard.push_back("CheckUp"); }
    // A piece sends its messages by name, so each method must be registered under the exact name
    // that is sent. A handler left out here would not be found.
    static void describe(engine::TypeBuilder<PhotoListener>& t) {
        t.method("GetName", &PhotoListener::GetName);
        t.method("GetCurrPos", &PhotoListener::GetCurrPos);
        t.method("GetRelease", &PhotoListener::GetRelease);
        t.method("CheckUp", &PhotoListener::CheckUp);
    }
};
ENGINE_REGISTER(PhotoListener);

class DragPhotoTest : public ::testing::Test {
protected:
    // The scene is built from this platform, so tp must stay declared above it. Members are
    // constructed in order of declaration and destroyed in reverse.
    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};

    // Builds a draggable picture the way a template would. The counting listener goes on before
    // DragPhoto is added, so a test can tell whether the behaviour keeps or replaces what was
    // there.
    engine::Node& photo(engine::Node& parent, const char* name, Vec2 pos) {
        engine::Node& n = parent.createChild(name);
        n.setAnchoredPosition(pos);
        n.setSize({200, 200});
        n.addImage();
        n.addDrag().onDragStart.add(nullptr, [this] { ++templateBindingRuns; });
        n.addBehaviour<DragPhoto>();
        return n;
    }
    void drag(engine::Node& n, Vec2 by) {
        // The anchored position is used as a world position, which holds only while the parents
        // add no offset of their own.
        Vec2 p = scene.worldToScreen(n.anchoredPosition());
        scene.input().pointerDown(0, p);
        scene.frame(kFrame);
        // The finger moves in five equal parts with a frame after each. A drag by 300 goes 60, 120
        // and so on up to 300, so the piece sees a real movement and not one jump.
        for (int i = 1; i <= 5; ++i) {
            scene.input().pointerMove(0, p + by * (i / 5.f));
            scene.frame(kFrame);
        }
        scene.input().pointerUp(0, p + by);
        scene.frame(kFrame);
    }
    void idle(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) scene.frame(kFrame);
    }
    int templateBindingRuns = 0;
};

TEST_F(DragPhotoTest, ReportsItsDragUpwardsAndGlidesOnlyWhenMoving) {
    engine::Node& seats = scene.root().createChild("seats");
    auto& listener = seats.addBehaviour<PhotoListener>();
    engine::Node& a = photo(seats, "A_Girl", {-300, 0});
    engine::Node& b = photo(seats, "B_Crab", {300, 0});
    scene.frame(kFrame);  // first start: name and position are read

    drag(a, {0, 300});
    EXPECT_EQ(templateBindingRuns, 0);  // its own listeners replaced the template's
    ASSERT_GE(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard.front(), "GetName A_Girl");
    EXPECT_EQ(listener.heard.back(), "GetRelease A_Girl");
    EXPECT_EQ(listener.lastPos, (Vec2{-300, 0}));  // the start, not the finger
    EXPECT_TRUE(tp.log.has("开始拖拽！A_Girl"));
    EXPECT_TRUE(tp.log.has("结束拖拽！A_Girl"));
    Vec2 dropped = a.anchoredPosition();
    EXPECT_GT(dropped.y, 200);  // with no answer it stays where it was let go

    // The return position reaches every piece; only the moving one glides.
    listener.heard.clear();
    // The answer goes down to both pieces. Only A was dragged, so only A may take it. B must keep
    // its place and its drag.
    seats.broadcast("GetOldPos", Vec2{0, -400});
    EXPECT_TRUE(tp.log.has("接收位置成功！当前回归位置为。。。(0.0, -400.0)"));
    EXPECT_FALSE(a.drag()->enabled());
    seats.broadcast("GetOldPos", Vec2{500, 500});  // during the glide: ignored
    // After about 0.1 seconds the glide is still under way, so nothing may be reported yet. The
    // second wait takes it past its end, and only then does CheckUp go up, once.
    idle(0.1f);
    EXPECT_TRUE(listener.heard.empty());
    idle(0.15f);
    // The piece ends at the first answer, which shows that the (500, 500) sent during the glide
    // did not redirect it.
    EXPECT_EQ(a.anchoredPosition(), (Vec2{0, -400}));
    EXPECT_EQ(b.anchoredPosition(), (Vec2{300, 0}));
    EXPECT_TRUE(b.drag()->enabled());
    EXPECT_EQ(listener.heard, std::vector<std::string>{"CheckUp"});
    EXPECT_TRUE(a.drag()->enabled());
    EXPECT_EQ(tp.log.count("接收位置成功！当前回归位置为。。。(0.0, -400.0)"), 1);
}

// No behaviour above the piece listens here, so its reports reach no one. That must not log an
// error, and since no return position ever comes, the drag stays enabled.
TEST_F(DragPhotoTest, WithNoReceiverAboveItDragsFreelyAndStaysWhereLetGo) {
    engine::Node& a = photo(scene.root(), "A_Girl", {0, 0});
    scene.frame(kFrame);
    drag(a, {250, 0});
    idle(0.5f);
    EXPECT_GT(a.anchoredPosition().x, 200);
    EXPECT_TRUE(a.drag()->enabled());
    EXPECT_TRUE(tp.log.errors.empty());
}

}  // namespace

#pragma once
// Pointer, keyboard and device input as the host reports it, and the
// gesture recogniser that turns touches into component events.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/value.h"

namespace engine {

class Node;
class Scene;
class SwipeHandle;

// Engine constants of gesture recognition, in one place.
struct GestureTuning {
    static constexpr float kDragThreshold = 10;     // reference units before a press becomes a drag
    static constexpr float kPinchThreshold = 10;    // reference units two fingers' distance changes before they pinch
    // A swipe reported at release is a flick: the finger covered kSwipeMinDistance
    // reference units within the last kSwipeMaxTime seconds before it lifted.
    static constexpr float kSwipeMinDistance = 80;
    static constexpr float kSwipeMaxTime = 0.25f;
    static constexpr float kSwipeStepDistance = 8;  // reference units per continuous report
    static constexpr float kWheelPinchSpan = 200;   // finger distance in pixels one wheel step is measured against
};
// A flick has moved past the drag threshold, so it never clicks.
static_assert(GestureTuning::kSwipeMinDistance > GestureTuning::kDragThreshold);

class Input {
public:
    // Host side: raw reports, queued and applied in the frame's input phase.
    // Positions are screen pixels, origin bottom-left, y up.
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    void pinchAt(Vec2 screen, float deltaPixels);  // desktop wheel: a pinch step on what lies under it
    void keyDown(const std::string& key);
    void setAcceleration(Vec3 g) { acceleration_ = g; }

    // Game side, for the current frame.
    bool pointerDownThisFrame() const { return downThisFrame_; }
    bool pointerHeld() const { return held_; }
    bool pointerUpThisFrame() const { return upThisFrame_; }
    Vec2 pointerPosition() const { return primaryPos_; }
    bool keyPressed(const std::string& key) const;
    Vec3 acceleration() const { return acceleration_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // Global gesture events (not tied to a node).
    Event onTwoFingers;  // Gesture: two fingers are down
    Event onPinch;       // Pinch
    Event onSwipe;       // Gesture

    // Run by the scene in the input phase.
    void process(Scene& scene);
    void clear();

private:
    struct Raw {
        enum Kind { Down, Move, Up, Wheel, Key } kind;
        int id = 0;
        Vec2 pos;
        float amount = 0;
        std::string key;
    };
    // One finger from press to release. Receivers are found once, at the
    // press, along the path from the hit node up to the root; each is a Ref,
    // so a receiver that dies simply stops getting reports.
    struct Touch {
        int id = 0;
        Vec2 start, pos;       // screen pixels
        float startTime = 0;   // game time of the press
        std::vector<Ref<Node>> path;  // the hit node and its ancestors, nearest first
        Ref<Node> clickNode;   // nearest button or tap handle
        Ref<Node> dragNode;    // nearest drag handle or scroll view
        Ref<Node> swipeNode;   // nearest swipe handle or trigger with swipes
        Ref<Node> pinchNode;   // nearest pinch handle
        Ref<Node> hover;       // the trigger node the finger is over (enter / exit)
        bool moved = false;    // past the drag threshold: no click any more
        bool pinched = false;  // one of two fingers that pinched: no click either
        bool dragging = false; // the drag receiver took this finger
        Vec2 stepPos;          // where the previous drag step was
        float stepTime = 0;
        Vec2 swipePos;         // where the swipe handle's previous report was
        float swipeTime = 0;
        bool swiped = false;   // the swipe handle reported for this finger: its end is due
        SwipeDirection lastSwipe = SwipeDirection::None;
        struct Sample {
            float time;
            Vec2 pos;
        };
        std::vector<Sample> track;  // oldest first; the first shows where the finger was kSwipeMaxTime ago
        // The finger's movement since `from` and the direction of `heading`.
        Gesture report(Vec2 from, float fromTime, float now, Vec2 heading) const;
        // The swipe handle's next report starts here and now: while the handle
        // is off, nothing is saved up for it.
        void holdSwipe(float now);
        // Drops the samples older than the one that shows where the finger
        // was kSwipeMaxTime before `now` (the press, for a shorter stroke).
        void trimTrack(float now);
    };
    Touch* find(int id);
    void handleDown(Scene& scene, int id, Vec2 pos);
    void moveTo(Scene& scene, Touch& t, Vec2 pos);
    void handleUp(Scene& scene, Touch& t, Vec2 pos);
    void handleWheel(Scene& scene, Vec2 pos, float delta);
    void startDrag(Touch& t, const Gesture& g);
    void dragStep(Touch& t, const Gesture& g);
    void endDrag(Touch& t, const Gesture& g);
    void continuousSwipe(Scene& scene, Touch& t);
    void reportSwipe(SwipeHandle& h, Touch& t, const Gesture& g, float now);
    void releaseSwipe(Scene& scene, Touch& t);
    void endSwipe(Touch& t, float now);
    void releaseClick(Touch& t, Node* releaseHit, const Gesture& g);
    void updateHover(Touch& t, Node* hitNow, const Gesture& g);
    void setPressed(Touch& t, bool on);
    void rebasePinch();
    void twoFingerPinch(const Scene& scene);
    void pinchStep(Node* target, const Pinch& p, float ratio);
    void reset();

    std::vector<Raw> queue_;
    std::vector<Touch> touches_;  // in press order; the first two pinch
    std::vector<std::string> keysThisFrame_;
    int primaryId_ = -1;
    Vec2 primaryPos_;
    bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
    Vec3 acceleration_{0, 0, -1};
    float lastPinchDistance_ = -1;  // pixels between the first two fingers; < 0 with fewer than two
    float pairDistance_ = -1;       // pixels between them when they became the pair
    bool processing_ = false, clearPending_ = false;
};

// The topmost active, enabled touch-target image under a world point, as drawn
// (rotated, mirrored, scaled) and clipped by the masks above it.
Node* hitTest(const Node& root, Vec2 worldPoint);

}  // namespace engine

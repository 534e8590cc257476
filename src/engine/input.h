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

namespace engine {

class Node;
class Scene;

// Engine constants of gesture recognition, in one place.
struct GestureTuning {
    static constexpr float kDragThreshold = 10;     // reference units before a press becomes a drag
    static constexpr float kSwipeMinDistance = 40;  // reference units for a swipe
    static constexpr float kSwipeMaxTime = 0.6f;    // seconds from press for a once-at-release swipe
    static constexpr float kSwipeStepDistance = 8;  // reference units per continuous report
};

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
    struct Touch {
        int id = 0;
        Vec2 start, last, pos;
        float startTime = 0, lastReportTime = 0, lastSwipeTime = 0;
        Vec2 lastSwipePos;
        Ref<Node> hit;          // topmost touch target under the press
        Ref<Node> dragNode;     // receiver of the drag, once dragging
        Ref<Node> clickNode;    // nearest node that takes the click
        Ref<Node> swipeNode;    // nearest swipe handle or trigger with swipes
        Ref<Node> pinchNode;    // nearest pinch handle
        bool dragging = false;
        bool dragByScroll = false;
        bool dragEnded = false;
        bool swipeReported = false;
    };
    void handleDown(Scene& scene, const Raw& r);
    void handleMove(Scene& scene, const Raw& r);
    void handleUp(Scene& scene, const Raw& r);
    void handleWheel(Scene& scene, const Raw& r);
    void pinchStep(Scene& scene);

    std::vector<Raw> queue_;
    std::vector<Touch> touches_;
    std::vector<std::string> keysThisFrame_;
    int primaryId_ = -1;
    Vec2 primaryPos_;
    bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
    Vec3 acceleration_{0, 0, -1};
    float lastPinchDistance_ = -1;
};

// The topmost active, enabled touch-target image under a screen point, as drawn.
Node* hitTest(const Node& root, Vec2 worldPoint);

}  // namespace engine

#pragma once
// The built-in components a node may carry, at most one of each kind.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"

namespace engine {

class Node;

class Component {
public:
    explicit Component(Node& node) : node_(&node) {}
    virtual ~Component() = default;
    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    Node* node_;
    bool enabled_ = true;
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
public:
    using Component::Component;
    std::string sprite;  // a name of the sprite catalogue; empty draws nothing
    Color color;
    bool touchTarget = true;  // takes part in hit testing
    float fillAmount = 1;     // 0..1 of the sprite drawn, along fillMethod
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Component {
public:
    using Component::Component;
    std::string text;
    float fontSize = 48;
    Color color{0.1f, 0.1f, 0.1f, 1};
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

// Clicks reach the listeners only while the button is enabled; a disabled
// button still blocks what lies beneath it. A press that becomes a drag, or
// two fingers that pinch a pinch handle, click nothing.
class Button : public Component {
public:
    using Component::Component;
    Event onClick;
    bool pressed = false;  // a press on it is held (for drawing)
};

enum class MaskShape { Rectangle, Ellipse };

// Clips the node's descendants to its rectangle, or to the ellipse inscribed
// in it. An ellipse also clips the mask's own graphic, so that what shows of
// the masked subtree is exactly what takes touches.
class Mask : public Component {
public:
    using Component::Component;
    bool showGraphic = true;  // whether the mask's own image is drawn
    MaskShape shape = MaskShape::Rectangle;
};

enum class GridConstraint { Flexible, FixedColumns, FixedRows };
enum class GridAxis { Horizontal, Vertical };

// Places the node's active children in cells, in child order, once per frame.
class GridLayout : public Component {
public:
    using Component::Component;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 1;
};

// Dragging inside the viewport moves the content; normalized position 0..1
// per axis (x: 0 left edge shown, y: 0 bottom edge shown).
class ScrollView : public Component {
public:
    using Component::Component;
    Ref<Node> content;  // weak: the content may be destroyed on its own
    Ref<Node> viewport;
    bool horizontal = true;
    bool vertical = true;
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    Event onValueChanged;
};

// Plays named clips of key frames on the node's own properties.
class AnimationPlayer : public Component {
public:
    using Component::Component;
    struct Key {
        float time = 0;
        Vec2 position;
        Vec3 rotation;
        Vec3 scale{1, 1, 1};
    };
    struct Clip {
        std::string name;
        std::vector<Key> keys;
        bool loop = true;
        // What the clip moves; a template's clip moves only what its keys name,
        // so code can move a node whose clip only turns or squashes it.
        bool animatesPosition = true, animatesRotation = true, animatesScale = true;
    };
    std::vector<Clip> clips;
    std::string playing;  // clip name; empty when stopped
    float clipTime = 0;
    void play(const std::string& clip) { playing = clip; clipTime = 0; }
    void stop() { playing.clear(); }
    void advance(float dt);  // moves clipTime and applies the pose
};

class AudioSource : public Component {
public:
    using Component::Component;
    ~AudioSource() override;  // stops its channel
    std::string clip;
    bool loop = false;
    bool playOnCreate = false;  // starts playing when its node is first active
    float volume = 1;
    bool isPlaying() const { return playing_; }
    void play();
    void stop();
    void playOnce(const std::string& clip, float volumeScale = 1);
    void setVolume(float v);

private:
    friend class Scene;
    bool playing_ = false;
    bool created_ = false;
    int channel_ = -1;
};

// Moves its node with the finger while dragged. Disabling it stops the move
// and the drag steps; the drag under way still reports its end.
class DragHandle : public Component {
public:
    using Component::Component;
    Event onDragStart;  // Gesture
    Event onDrag;       // Gesture
    Event onDragEnd;    // Gesture
    bool moveNode = true;
};

// Reports the swipes of the finger pressed on it, one finger at a time: once
// at release if the stroke ends in a flick, or, continuous, every few units
// while the finger moves. The end follows when a finger it reported lifts,
// even if the handle was switched off since; switched off, it reports nothing
// new and saves up nothing for when it is on again.
class SwipeHandle : public Component {
public:
    using Component::Component;
    Event onSwipe;             // Gesture
    Event onSwipeEnd;          // Gesture: movement since the last report, and its direction
    bool continuous = false;   // report every step while moving, or once at release
};

class TapHandle : public Component {
public:
    using Component::Component;
    Event onTap;  // Gesture
};

class PinchHandle : public Component {
public:
    using Component::Component;
    Event onPinch;               // Pinch
    bool scaleNode = false;      // change the node's local scale by itself
    float minScale = 0.2f, maxScale = 5;
    bool reportClosing = true;   // pinches that bring the fingers together
    bool reportSpreading = true;
    // Report each step's size, without its sign: for a handle that reports
    // one way only, whose steps then all count the same way.
    bool reportMagnitude = false;
};

enum class TriggerKind { PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit, BeginDrag, Drag, EndDrag, Swipe };
const char* triggerKindName(TriggerKind k);

class EventTrigger : public Component {
public:
    using Component::Component;
    struct Entry {
        TriggerKind kind;
        Event event;  // Gesture
    };
    std::vector<Entry> entries;
    Event& on(TriggerKind kind);
    bool has(TriggerKind kind) const;
};

}  // namespace engine

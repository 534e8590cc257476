#pragma once
// What gesture components report, and the argument that handlers and named
// messages carry.
#include <string>
#include <variant>

#include "engine/math.h"

namespace engine {

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight, Other };
const char* swipeDirectionName(SwipeDirection d);

// A touch gesture as drag and swipe handles report it. Positions are screen
// pixels (y up); delta is the movement since the previous report; deltaTime
// the seconds since the same gesture's previous report (or its start).
struct Gesture {
    int finger = 0;
    Vec2 position;
    Vec2 startPosition;
    Vec2 delta;
    float deltaTime = 0;
    SwipeDirection direction = SwipeDirection::None;
};

struct Pinch {
    float delta = 0;  // change of finger distance in screen pixels; > 0 spreads (unsigned from a handle set to reportMagnitude)
    Vec2 center;
};

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Gesture, Pinch>;

enum class ValueKind { None, Bool, Int, Float, String, Vec2, Vec3, Gesture, Pinch };
const char* valueKindName(ValueKind k);
inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

template <class T> struct ValueKindOf;
template <> struct ValueKindOf<bool> { static constexpr ValueKind kind = ValueKind::Bool; };
template <> struct ValueKindOf<int> { static constexpr ValueKind kind = ValueKind::Int; };
template <> struct ValueKindOf<float> { static constexpr ValueKind kind = ValueKind::Float; };
template <> struct ValueKindOf<std::string> { static constexpr ValueKind kind = ValueKind::String; };
template <> struct ValueKindOf<Vec2> { static constexpr ValueKind kind = ValueKind::Vec2; };
template <> struct ValueKindOf<Vec3> { static constexpr ValueKind kind = ValueKind::Vec3; };
template <> struct ValueKindOf<Gesture> { static constexpr ValueKind kind = ValueKind::Gesture; };
template <> struct ValueKindOf<Pinch> { static constexpr ValueKind kind = ValueKind::Pinch; };

}  // namespace engine

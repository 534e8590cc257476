/*
 * Turns swipe directions and value kinds into fixed text. Both functions return string literals,
 * so the caller must not free them and the pointers stay valid for the whole run.
 */
#include "engine/value.h"

namespace engine {

const char* swipeDirectionName(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::None: return "None";
        case SwipeDirection::Left: return "Left";
        case SwipeDirection::Right: return "Right";
        case SwipeDirection::Up: return "Up";
        case SwipeDirection::Down: return "Down";
        case SwipeDirection::UpLeft: return "UpLeft";
        case SwipeDirection::UpRight: return "UpRight";
        case SwipeDirection::DownLeft: return "DownLeft";
        case SwipeDirection::DownRight: return "DownRight";
        case SwipeDirection::Other: return "Other";
    }
    // Reached only by a number outside the enum, such as one from a cast; the result then reads
    // the same as a real Other.
    return "Other";
}

const char* valueKindName(ValueKind k) {
    switch (k) {
        // The text is not always the enumerator's name: None, Vec2 and Vec3 read as nothing, point
        // and vector.
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vec2: return "point";
        case ValueKind::Vec3: return "vector";
        case ValueKind::Gesture: return "gesture";
        case ValueKind::Pinch: return "pinch";
    }
    return "?";
}

}  // namespace engine

// SCAFFOLD: replaced by the gestures owner.
#include "engine/input.h"
#include "engine/scene.h"
namespace engine {
void Input::pointerDown(int, Vec2) {}
void Input::pointerMove(int, Vec2) {}
void Input::pointerUp(int, Vec2) {}
void Input::pinchAt(Vec2, float) {}
void Input::keyDown(const std::string&) {}
bool Input::keyPressed(const std::string&) const { return false; }
void Input::process(Scene&) {}
void Input::clear() {}
Node* hitTest(const Node&, Vec2) { return nullptr; }
}  // namespace engine

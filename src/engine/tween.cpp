// SCAFFOLD: replaced by the tween owner.
#include "engine/tween.h"
namespace engine {
class Tween {};
void Tweens::add(std::shared_ptr<Tween>) {}
void Tweens::update(float) {}
void Tweens::killTarget(const Node*, bool) {}
void Tweens::clear() { live_.clear(); adding_.clear(); }
size_t Tweens::count() const { return 0; }
}  // namespace engine

// SCAFFOLD: replaced by the components owner.
#include "engine/components.h"
namespace engine {
Vec2 ScrollView::normalizedPosition() const { return {}; }
void ScrollView::setNormalizedPosition(Vec2) {}
void AnimationPlayer::advance(float) {}
void AudioSource::play() {}
void AudioSource::stop() {}
void AudioSource::playOnce(const std::string&, float) {}
void AudioSource::setVolume(float v) { volume = v; }
const char* triggerKindName(TriggerKind) { return ""; }
Event& EventTrigger::on(TriggerKind kind) { for (auto& e : entries) if (e.kind == kind) return e.event; entries.push_back({kind, {}}); return entries.back().event; }
bool EventTrigger::has(TriggerKind kind) const { for (auto& e : entries) if (e.kind == kind) return true; return false; }
}  // namespace engine

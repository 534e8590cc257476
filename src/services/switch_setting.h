#pragma once
// What the sound and haptic switches share: the stored on/off value and the
// listeners told of each change.
#include <functional>
#include <string>

#include "engine/event.h"

namespace switch_setting {

bool read(const std::string& key);  // stored 1 (the default) means on
void store(const std::string& key, bool on);
void notify(const engine::Event& listeners, bool on);
// Adds a listener (owned by `owner`, may be nullptr), then tells every
// listener, the earlier ones too, the current value.
void bind(engine::Event& listeners, const engine::Behaviour* owner, std::function<void(bool)> fn, bool current);

}  // namespace switch_setting

/*
 * Stores a switch as 1 or 0 under its key and passes its state to listeners as an engine value.
 */
#include "services/switch_setting.h"

#include "engine/scene.h"

namespace switch_setting {

bool read(const std::string& key) {
    engine::Scene* scene = engine::Scene::current();
    // On when there is no scene or no stored value; a stored number other than 1 reads as off.
    return !scene || scene->store().getOr(key, 1) == 1;
}

void store(const std::string& key, bool on) {
    if (engine::Scene* scene = engine::Scene::current()) scene->store().set(key, on ? 1 : 0);
}

void notify(const engine::Event& listeners, bool on) {
    if (!listeners.empty()) listeners.invoke(engine::Value{on});
}

void bind(engine::Event& listeners, const engine::Behaviour* owner, std::function<void(bool)> fn, bool current) {
    // Unwraps the event's value for the plain bool callback; a value of another type is ignored.
    listeners.add(owner, engine::Event::Fn([fn = std::move(fn)](const engine::Value& v) {
                      if (const bool* on = std::get_if<bool>(&v)) fn(*on);
                  }));
    notify(listeners, current);
}

}  // namespace switch_setting

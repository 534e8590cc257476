#pragma once
// The manager behaviours are singletons: Instance() returns the cached one,
// else the first active one in the scene, else a new one on a bare node.
#include <memory>
#include <mutex>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/scene.h"

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // Re-entrant: creating T may ask for another singleton, or for T itself.
    static inline std::recursive_mutex _lock;

    static T* Instance() {
        static_cast<void>(&resetHook_);  // registers the boot reset for this T
        if (T* cached = live()) return cached;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (T* cached = live()) return cached;
        engine::Scene* scene = engine::Scene::current();
        if (!scene) return nullptr;
        if (T* found = scene->findActive<T>()) {
            _instance = found;
            return found;
        }
        engine::Node& node = scene->createNode("MomeSingletObj");
        auto made = std::make_unique<T>();
        // Cached before it is created, so its own creation finds itself.
        _instance = made.get();
        node.attach(std::move(made));
        return live();
    }

private:
    // A destroyed instance, or one whose node is going away, counts as empty.
    static T* live() {
        T* t = _instance.get();
        return t && engine::isLive(t) ? t : nullptr;
    }
    static void reset() { _instance.reset(); }

    static inline engine::Ref<T> _instance;
    static inline const engine::ResetOnBoot resetHook_{&MonoSingleton::reset};
};

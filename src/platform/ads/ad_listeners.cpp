/*
 * Wraps each ad callback in a closure that holds copies of the listener and its arguments, and
 * hands it to the current scene's queue.
 */
#include "platform/ads/ad_listeners.h"

#include "engine/scene.h"

namespace platform {

void AdListeners::post(std::function<void()> report) {
    if (engine::Scene* scene = engine::Scene::current()) scene->post(std::move(report));
}

void AdListeners::post(const std::function<void(const std::string&)>& fn, const std::string& entry) {
    if (fn) post([fn, entry] { fn(entry); });
}

void AdListeners::rewardPlaybackError(const std::string& entry, int code, const std::string& msg) const {
    // The copy in fn keeps the queued call valid if the listener is replaced before it runs.
    if (auto fn = reward.playbackError) post([fn, entry, code, msg] { fn(entry, code, msg); });
}

void AdListeners::parametersArrived(const Parameters& params) const {
    if (auto fn = parameters) post([fn, params] { fn(params); });
}

}  // namespace platform

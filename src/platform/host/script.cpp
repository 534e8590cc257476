#include "platform/host/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace platform {

using engine::Vec2;
using engine::Vec3;
// Keys keep their written order, so messages quote a step as it was written.
using json = nlohmann::ordered_json;

namespace {

// Steps are planned in frames of the fixed 1/60 s clock.
constexpr float kFramesPerSecond = 60;
constexpr float kMaxSeconds = 3600;
constexpr float kDefaultDragSeconds = 0.5f;
constexpr float kDefaultSwipeDistance = 200;
constexpr float kDefaultSwipeSeconds = 0.2f;
constexpr float kDefaultPinchSeconds = 0.3f;
constexpr float kMaxDistance = 10000;
constexpr float kPinchStartDistance = 200;  // pixels between the two fingers
constexpr float kPinchMinDistance = 40;     // a closing pinch stops this far apart
constexpr float kTimeTolerance = 1e-4f;
constexpr int kPrimary = 0, kSecond = 1;

enum class Kind { Tap, Press, Move, Release, Drag, Swipe, Pinch, Tilt, Focus, Wait };

struct KindSpec {
    const char* key;
    Kind kind;
    std::set<std::string> options;
};

const std::vector<KindSpec>& kindSpecs() {
    static const std::vector<KindSpec> specs{
        {"tap", Kind::Tap, {}},
        {"press", Kind::Press, {}},
        {"move", Kind::Move, {}},
        {"release", Kind::Release, {}},
        {"drag", Kind::Drag, {"to", "seconds"}},
        {"swipe", Kind::Swipe, {"direction", "distance", "seconds"}},
        {"pinch", Kind::Pinch, {"delta", "seconds"}},
        {"tilt", Kind::Tilt, {}},
        {"focus", Kind::Focus, {}},
        {"wait", Kind::Wait, {}},
    };
    return specs;
}

const char* const kNoteKey = "note";  // free text for whoever reads the script

[[noreturn]] void bad(const std::string& why) { throw std::invalid_argument(why); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

float number(const json& step, const char* key, std::optional<float> fallback, float min, float max) {
    auto it = step.find(key);
    if (it == step.end()) {
        if (!fallback) bad(std::string("needs ") + quoted(key));
        return *fallback;
    }
    if (!it->is_number()) bad(quoted(key) + " must be a number");
    double v = it->get<double>();
    if (v < min || v > max) bad(quoted(key) + " must lie in " + std::to_string(min) + " .. " + std::to_string(max));
    return static_cast<float>(v);
}

Vec2 point(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) bad(what + " must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Eight directions, as unit vectors in canvas space (y up).
Vec2 swipeVector(const json& v) {
    constexpr float d = 0.70710678f;
    static const std::vector<std::pair<engine::SwipeDirection, Vec2>> directions{
        {engine::SwipeDirection::Up, {0, 1}},       {engine::SwipeDirection::Down, {0, -1}},
        {engine::SwipeDirection::Left, {-1, 0}},    {engine::SwipeDirection::Right, {1, 0}},
        {engine::SwipeDirection::UpLeft, {-d, d}},  {engine::SwipeDirection::UpRight, {d, d}},
        {engine::SwipeDirection::DownLeft, {-d, -d}}, {engine::SwipeDirection::DownRight, {d, -d}},
    };
    if (v.is_string())
        for (auto& [dir, vec] : directions)
            if (v.get<std::string>() == engine::swipeDirectionName(dir)) return vec;
    bad("\"direction\" must be one of Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight");
}

// Where a touch goes: a node by path, or a canvas point.
struct Target {
    std::string path;
    bool isPoint = false;
    Vec2 at;
};

long waitFrames(float seconds) { return std::lround(seconds * kFramesPerSecond); }
// Movements take at least one frame.
int framesFor(float seconds) { return std::max(1, static_cast<int>(waitFrames(seconds))); }

}  // namespace

struct ScriptPlayer::Step {
    Kind kind = Kind::Wait;
    std::string text;  // as written, for messages
    Target from, to;
    float seconds = 0, distance = 0, delta = 0;
    Vec2 direction;
    Vec3 tilt;
    bool focus = true;
};

struct ScriptPlayer::Action {
    enum Type { Down, Move, Up, Tilt, Focus } type;
    int finger = kPrimary;
    Vec2 screen;
    Vec3 tilt;
    bool focus = true;
};

namespace {

Target target(const json& v, const std::string& what) {
    if (v.is_string() && !v.get<std::string>().empty()) return {v.get<std::string>(), false, {}};
    if (v.is_object() && v.size() == 1 && v.contains("at")) return {"", true, point(v["at"], quoted("at"))};
    bad(what + " must be a node path or {\"at\": [x, y]}");
}

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Scene& scene) : scene_(scene) {}
ScriptPlayer::~ScriptPlayer() = default;

size_t ScriptPlayer::stepCount() const { return steps_.size(); }

bool ScriptPlayer::finished() const { return failed() || index_ >= steps_.size(); }

bool ScriptPlayer::load(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read script " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (parse(text.str(), &why)) return true;
    if (error) *error = file + ": " + why;
    return false;
}

bool ScriptPlayer::parse(const std::string& text, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return refuse("not valid JSON");
    const json* list = &doc;
    float limit = 0;
    if (doc.is_object()) {
        auto steps = doc.find("steps");
        if (steps == doc.end() || !steps->is_array()) return refuse("needs a \"steps\" list");
        list = &*steps;
        try {
            limit = number(doc, "timeLimit", 0.0f, 0, kMaxSeconds);
        } catch (const std::invalid_argument& e) {
            return refuse(e.what());
        }
    } else if (!doc.is_array()) {
        return refuse("must be a list of steps or {\"steps\": [...]}");
    }

    std::vector<Step> steps;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& j = (*list)[i];
        Step s;
        s.text = j.dump();
        try {
            if (!j.is_object()) bad("a step is an object");
            const KindSpec* desc = nullptr;
            for (auto& k : kindSpecs())
                if (j.contains(k.key)) {
                    if (desc) bad(std::string("has both ") + quoted(desc->key) + " and " + quoted(k.key));
                    desc = &k;
                }
            if (!desc) bad("names no step kind (tap, press, move, release, drag, swipe, pinch, tilt, focus, wait)");
            for (auto& [key, value] : j.items())
                if (key != desc->key && key != kNoteKey && !desc->options.count(key))
                    bad("unknown key " + quoted(key) + " for " + quoted(desc->key));
            s.kind = desc->kind;
            const json& arg = j[desc->key];
            switch (s.kind) {
                case Kind::Tap:
                case Kind::Press:
                case Kind::Move:
                case Kind::Release:
                    s.from = target(arg, quoted(desc->key));
                    break;
                case Kind::Drag:
                    s.from = target(arg, quoted("drag"));
                    if (!j.contains("to")) bad("needs \"to\"");
                    s.to = target(j["to"], quoted("to"));
                    s.seconds = number(j, "seconds", kDefaultDragSeconds, 0, kMaxSeconds);
                    break;
                case Kind::Swipe:
                    s.from = target(arg, quoted("swipe"));
                    if (!j.contains("direction")) bad("needs \"direction\"");
                    s.direction = swipeVector(j["direction"]);
                    s.distance = number(j, "distance", kDefaultSwipeDistance, 1, kMaxDistance);
                    s.seconds = number(j, "seconds", kDefaultSwipeSeconds, 0, kMaxSeconds);
                    break;
                case Kind::Pinch:
                    s.from = target(arg, quoted("pinch"));
                    s.delta = number(j, "delta", std::nullopt, -kMaxDistance, kMaxDistance);
                    s.seconds = number(j, "seconds", kDefaultPinchSeconds, 0, kMaxSeconds);
                    break;
                case Kind::Tilt:
                    if (!arg.is_array() || arg.size() != 3 || !arg[0].is_number() || !arg[1].is_number() ||
                        !arg[2].is_number())
                        bad("\"tilt\" must be [x, y, z] in g");
                    s.tilt = {arg[0].get<float>(), arg[1].get<float>(), arg[2].get<float>()};
                    break;
                case Kind::Focus:
                    if (!arg.is_boolean()) bad("\"focus\" must be true or false");
                    s.focus = arg.get<bool>();
                    break;
                case Kind::Wait:
                    s.seconds = number(j, "wait", std::nullopt, 0, kMaxSeconds);
                    break;
            }
        } catch (const std::invalid_argument& e) {
            return refuse("step " + std::to_string(i + 1) + " " + s.text + ": " + e.what());
        }
        steps.push_back(std::move(s));
    }
    steps_ = std::move(steps);
    timeLimit_ = limit;
    index_ = 0;
    planned_ = false;
    plan_.clear();
    started_ = false;
    failure_.clear();
    skipIdleSteps();
    return true;
}

void ScriptPlayer::beforeFrame() {
    if (finished()) return;
    if (!started_) {
        started_ = true;
        startTime_ = scene_.unscaledTime();
    }
    if (timeLimit_ > 0 && scene_.unscaledTime() - startTime_ >= timeLimit_ - kTimeTolerance) {
        std::ostringstream why;
        why << "the script's time limit of " << timeLimit_ << " s has passed";
        fail(why.str());
        return;
    }
    if (!planned_) {
        if (!plan(steps_[index_])) return;
        planned_ = true;
    }
    inject(plan_[frame_++]);
    if (frame_ == plan_.size()) {
        ++index_;
        planned_ = false;
        skipIdleSteps();
    }
}

void ScriptPlayer::skipIdleSteps() {
    // A wait of (nearly) 0 s takes no frame; finished() must not wait for it.
    while (index_ < steps_.size() && steps_[index_].kind == Kind::Wait && waitFrames(steps_[index_].seconds) == 0)
        ++index_;
}

void ScriptPlayer::fail(const std::string& why) {
    const Step& s = steps_[index_];
    failure_ = "step " + std::to_string(index_ + 1) + " " + s.text + ": " + why;
}

engine::Node* ScriptPlayer::resolve(const std::string& path, std::string* why) {
    static const std::string kLevelPrefix = "level/";
    engine::Node* base = &scene_.root();
    std::string rest = path;
    if (path.compare(0, kLevelPrefix.size(), kLevelPrefix) == 0) {
        auto findNamed = [](auto& self, engine::Node& n, const std::string& name) -> engine::Node* {
            if (n.markedForDestroy()) return nullptr;
            if (n.name() == name) return &n;
            for (int i = 0; i < n.childCount(); ++i)
                if (engine::Node* found = self(self, *n.child(i), name)) return found;
            return nullptr;
        };
        engine::Node* read = findNamed(findNamed, scene_.root(), "readLevel");
        if (!read) {
            *why = "there is no node named readLevel";
            return nullptr;
        }
        base = nullptr;
        for (int i = 0; i < read->childCount() && !base; ++i)
            if (!read->child(i)->markedForDestroy()) base = read->child(i);
        if (!base) {
            *why = "no level is being played (readLevel is empty)";
            return nullptr;
        }
        rest = path.substr(kLevelPrefix.size());
    }
    engine::Node* node = base->findPath(rest);
    if (!node) *why = "no node " + quoted(path);
    return node;
}

bool ScriptPlayer::touchPoint(const Step& step, size_t which, bool mustTakeTouch, Vec2* screen) {
    const Target& t = which == 0 ? step.from : step.to;
    if (t.isPoint) {
        *screen = scene_.worldToScreen(t.at);
        return true;
    }
    std::string why;
    engine::Node* node = resolve(t.path, &why);
    if (node && node->markedForDestroy()) why = quoted(t.path) + " is being destroyed";
    else if (node && !node->activeInHierarchy()) why = quoted(t.path) + " is inactive";
    if (!why.empty()) {
        fail(why);
        return false;
    }
    Vec2 centre = node->localToWorld(node->rectMin() + node->size() * 0.5f).xy();
    if (mustTakeTouch) {
        engine::Node* hit = engine::hitTest(scene_.root(), centre);
        bool onNode = false;
        for (engine::Node* h = hit; h && !onNode; h = h->parent()) onNode = h == node;
        if (!onNode) {
            fail(quoted(t.path) + " cannot take the touch: at its centre it lands on " +
                 (hit ? quoted(hit->path()) : std::string("nothing that takes touches")));
            return false;
        }
    }
    *screen = scene_.worldToScreen(centre);
    return true;
}

bool ScriptPlayer::plan(const Step& s) {
    plan_.clear();
    frame_ = 0;
    auto at = [](Action::Type type, Vec2 p, int finger = kPrimary) { return Action{type, finger, p, {}, true}; };
    // Press at a, move there from b over the step's seconds, release at b.
    auto stroke = [&](Vec2 a, Vec2 b) {
        int n = framesFor(s.seconds);
        plan_.push_back({at(Action::Down, a)});
        for (int k = 1; k <= n; ++k) plan_.push_back({at(Action::Move, a + (b - a) * (static_cast<float>(k) / n))});
        plan_.push_back({at(Action::Up, b)});
    };
    Vec2 a, b;
    switch (s.kind) {
        case Kind::Tap:
            if (!touchPoint(s, 0, true, &a)) return false;
            plan_ = {{at(Action::Down, a)}, {at(Action::Up, a)}};
            break;
        case Kind::Press:
            if (!touchPoint(s, 0, true, &a)) return false;
            plan_ = {{at(Action::Down, a)}};
            break;
        case Kind::Move:
            if (!touchPoint(s, 0, false, &a)) return false;
            plan_ = {{at(Action::Move, a)}};
            break;
        case Kind::Release:
            if (!touchPoint(s, 0, false, &a)) return false;
            plan_ = {{at(Action::Up, a)}};
            break;
        case Kind::Drag:
            if (!touchPoint(s, 0, true, &a) || !touchPoint(s, 1, false, &b)) return false;
            stroke(a, b);
            break;
        case Kind::Swipe:
            if (!touchPoint(s, 0, true, &a)) return false;
            stroke(a, scene_.worldToScreen(scene_.screenToWorld(a) + s.direction * s.distance));
            break;
        case Kind::Pinch: {
            if (!touchPoint(s, 0, true, &a)) return false;
            // The first finger holds the node's centre (it picks the pinch's
            // receiver and must not drag); the second moves level with it.
            float start = std::max(kPinchStartDistance, kPinchMinDistance - s.delta);
            auto second = [&](Action::Type type, float apart) { return at(type, a + Vec2{apart, 0}, kSecond); };
            int n = framesFor(s.seconds);
            plan_.push_back({at(Action::Down, a, kPrimary), second(Action::Down, start)});
            for (int k = 1; k <= n; ++k) plan_.push_back({second(Action::Move, start + s.delta * (static_cast<float>(k) / n))});
            plan_.push_back({second(Action::Up, start + s.delta), at(Action::Up, a, kPrimary)});
            break;
        }
        case Kind::Tilt:
            plan_ = {{Action{Action::Tilt, kPrimary, {}, s.tilt, true}}};
            break;
        case Kind::Focus:
            plan_ = {{Action{Action::Focus, kPrimary, {}, {}, s.focus}}};
            break;
        case Kind::Wait:
            plan_.resize(static_cast<size_t>(waitFrames(s.seconds)));
            break;
    }
    return true;
}

void ScriptPlayer::inject(const Frame& frame) {
    engine::Input& input = scene_.input();
    for (const Action& a : frame) {
        switch (a.type) {
            case Action::Down: input.pointerDown(a.finger, a.screen); break;
            case Action::Move: input.pointerMove(a.finger, a.screen); break;
            case Action::Up: input.pointerUp(a.finger, a.screen); break;
            case Action::Tilt: input.setAcceleration(a.tilt); break;
            case Action::Focus: scene_.reportFocus(a.focus); break;
        }
    }
}

}  // namespace platform

/*
 * Plays a JSON script of touches, keys, tilts and focus changes into a scene, one planned frame
 * per beforeFrame call. parse checks the whole list up front and turns it into Steps; beforeFrame
 * then plans the step at index_ into plan_, a list of frames with zero or more Actions each, and
 * inject hands the next frame to the scene. Node paths are looked up only when a step is planned,
 * so a node may appear while the script runs. Mistakes in the text are thrown by bad and caught in
 * parse, while trouble during play goes to fail.
 */
#include "platform/host/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/json_text.h"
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
constexpr float kDefaultTapEvery = 0.2f;
// With fewer frames than this, the next press would fall on or before the release of the tap
// before it.
constexpr int kMinTapEveryFrames = 2;  // a press and its release
constexpr int kMaxTimes = 1000;
constexpr float kDefaultSwipeDistance = 200;
constexpr float kDefaultSwipeSeconds = 0.2f;
constexpr float kDefaultPinchSeconds = 0.3f;
constexpr float kMaxDistance = 10000;
constexpr float kMaxTilt = 16;  // g, per axis
constexpr float kPinchStartDistance = 200;  // pixels between the two fingers
constexpr float kPinchMinDistance = 40;     // a closing pinch stops this far apart
// Slack for rounding in summed frame times: a limit of 2 s already counts as reached at 1.9999 s.
constexpr float kTimeTolerance = 1e-4f;
// The first finger, a pinch's second finger, and the first held finger.
constexpr int kPrimary = 0, kSecond = 1, kFirstHeld = 2;

enum class Kind { Tap, Press, Move, Release, Drag, Swipe, Pinch, Hold, Lift, Key, Tilt, Focus, Wait };

// Ties the key that names a step to its kind and to the other keys it may carry; parse refuses
// whatever is neither of these nor a note.
struct KindSpec {
    const char* key;
    Kind kind;
    std::set<std::string> options;
};

const std::vector<KindSpec>& kindSpecs() {
    static const std::vector<KindSpec> specs{
        {"tap", Kind::Tap, {"times", "every"}},
        {"press", Kind::Press, {}},
        {"move", Kind::Move, {}},
        {"release", Kind::Release, {}},
        {"drag", Kind::Drag, {"to", "seconds"}},
        {"swipe", Kind::Swipe, {"direction", "distance", "seconds"}},
        {"pinch", Kind::Pinch, {"delta", "seconds"}},
        {"hold", Kind::Hold, {"to", "seconds"}},
        {"lift", Kind::Lift, {}},
        {"key", Kind::Key, {"seconds"}},
        {"tilt", Kind::Tilt, {}},
        {"focus", Kind::Focus, {}},
        {"wait", Kind::Wait, {}},
    };
    return specs;
}

const char* const kNoteKey = "note";  // free text for whoever reads the script

// parse catches this exception and puts the step's number and text in front, so callers word only
// the fault itself.
[[noreturn]] void bad(const std::string& why) { throw std::invalid_argument(why); }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// An absent key yields the fallback, and an empty fallback makes the key required, as for a
// pinch's "delta" or a wait. Both bounds are inclusive, and a value outside them is refused rather
// than clamped.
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

bool within(const json& v, double limit) { return v.is_number() && std::abs(v.get<double>()) <= limit; }

Vec2 point(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2 || !within(v[0], kMaxDistance) || !within(v[1], kMaxDistance))
        bad(what + " must be [x, y], each within " + std::to_string(static_cast<int>(kMaxDistance)) + " units");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Eight directions, as unit vectors in canvas space (y up).
Vec2 swipeVector(const json& v) {
    // The square root of one half, so diagonals also have length 1: a 200 unit swipe UpRight moves
    // about 141 units on each axis and covers the same distance as one going Up.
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
    // For a point this is the compact JSON text, so spacing in the script does not matter, but [1,
    // 2] and [1.0, 2] count as different holds.
    std::string written;  // as the script wrote it; a lift names its hold by this
    std::string shown() const { return isPoint ? written : quoted(written); }
};

// Rounds to the nearest frame: 0.2 s is 12 frames, 0.01 s is 0.6 and becomes 1, and 0.008 s is
// 0.48 and becomes 0.
long waitFrames(float seconds) { return std::lround(seconds * kFramesPerSecond); }
// Movements take at least one frame.
int framesFor(float seconds) { return std::max(1, static_cast<int>(waitFrames(seconds))); }

}  // namespace

// One record serves all kinds: parse fills the fields its kind uses and leaves the others at their
// defaults, and plan reads them back by kind.
struct ScriptPlayer::Step {
    Kind kind = Kind::Wait;
    std::string text;  // as written, for messages
    Target from, to;
    bool hasTo = false;
    float seconds = 0, distance = 0, delta = 0, every = 0;
    // For a count taken from the date, countToday overwrites this when the step starts, and the
    // result may be 0.
    int times = 1;
    // "times": {"today": "month" | "day", "plus": n}: counted from the device's date as the step starts.
    std::string timesToday;
    int timesPlus = 0;
    Vec2 direction;
    Vec3 tilt;
    bool focus = true;
    std::string key;
};

// One input event within a frame. The type decides which of the other fields inject reads; plan
// leaves the unused ones at plain defaults.
struct ScriptPlayer::Action {
    enum Type { Down, Move, Up, Key, ArrowDown, ArrowUp, Tilt, Focus } type;
    int finger = kPrimary;
    Vec2 screen;
    Vec3 tilt;
    bool focus = true;
    std::string key;
};

namespace {

Target target(const json& v, const std::string& what) {
    if (v.is_string() && !v.get<std::string>().empty()) return {v.get<std::string>(), false, {}, v.get<std::string>()};
    if (v.is_object() && v.size() == 1 && v.contains("at")) return {"", true, point(v["at"], quoted("at")), v.dump()};
    bad(what + " must be a node path or {\"at\": [x, y]}");
}

// Only JSON integers pass, so 3.0 is refused although it is a whole number. The bounds are
// inclusive, and an absent key gives the fallback without checking it.
int count(const json& step, const char* key, int fallback, int min, int max) {
    auto it = step.find(key);
    if (it == step.end()) return fallback;
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max)
        bad(quoted(key) + " must be a whole number in " + std::to_string(min) + " .. " + std::to_string(max));
    return static_cast<int>(it->get<int64_t>());
}

// "times": {"today": "month", "plus": -1}: checked here, counted when the step starts.
bool todayCount(const json& step, std::string* part, int* plus) {
    // False means "times" is absent or not an object, and parse then reads it through count as a
    // plain number.
    auto it = step.find("times");
    if (it == step.end() || !it->is_object()) return false;
    const json& t = *it;
    auto today = t.find("today");
    bool known = today != t.end() && today->is_string() &&
                 (today->get<std::string>() == "month" || today->get<std::string>() == "day");
    // An extra key spoils the match too, so a misspelt "plus" is reported instead of quietly
    // counting as 0.
    for (auto& [key, value] : t.items())
        if (key != "today" && key != "plus") known = false;
    if (!known) bad("\"times\" must be a whole number or {\"today\": \"month\" or \"day\", \"plus\": n}");
    *part = today->get<std::string>();
    *plus = count(t, "plus", 0, -31, 31);
    return true;
}

// Key names as the engine has them: lower case ("k", "space", "left").
std::string keyName(const json& v) {
    if (!v.is_string() || v.get<std::string>().empty())
        bad("\"key\" must be a key name, e.g. \"k\", \"space\" or \"Left\"");
    std::string name = v.get<std::string>();
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Scene& scene, LevelLookup level) : scene_(scene), level_(std::move(level)) {}
// Defined here, where Step and Action are complete types, because destroying the lists that hold
// them needs their full definitions.
ScriptPlayer::~ScriptPlayer() = default;

size_t ScriptPlayer::stepCount() const { return steps_.size(); }

// A failed run counts as finished too, so beforeFrame injects nothing more after a failure.
bool ScriptPlayer::finished() const { return failed() || index_ >= steps_.size(); }

// Reads the whole file and leaves the checking to parse, adding the file name to whatever reason
// it gives. As in parse, error may be null when the caller does not want the reason.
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

// Works on local variables and touches the player's state only after every step has passed, so a
// refused text leaves an earlier script and its progress as they were.
bool ScriptPlayer::parse(const std::string& text, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    json doc;
    std::string why;
    if (!engine::parseJsonText(text, &doc, &why)) return refuse(why);
    const json* list = &doc;
    // Zero means no limit. A bare list has no place to write one, so only the object form can set
    // it.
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
    // Tracks holds in script order, so a target may be held again once it has been lifted, but not
    // twice at the same time.
    std::set<std::string> held;  // holds not yet lifted, by target as written
    for (size_t i = 0; i < list->size(); ++i) {
        const json& j = (*list)[i];
        Step s;
        // Taken before any check, so that even a step that is not an object can be quoted in the
        // refusal.
        s.text = j.dump();
        try {
            if (!j.is_object()) bad("a step is an object");
            // The search goes on after a match because a step naming two kinds, such as "tap" and
            // "drag" together, is ambiguous and must be refused.
            const KindSpec* desc = nullptr;
            for (auto& k : kindSpecs())
                if (j.contains(k.key)) {
                    if (desc) bad(std::string("has both ") + quoted(desc->key) + " and " + quoted(k.key));
                    desc = &k;
                }
            if (!desc)
                bad("names no step kind (tap, press, move, release, drag, swipe, pinch, hold, lift, key, tilt, focus, "
                    "wait)");
            // Refusing unknown keys keeps a typo such as "secnds" from silently playing with the
            // default duration.
            for (auto& [key, value] : j.items())
                if (key != desc->key && key != kNoteKey && !desc->options.count(key))
                    bad("unknown key " + quoted(key) + " for " + quoted(desc->key));
            s.kind = desc->kind;
            const json& arg = j[desc->key];
            switch (s.kind) {
                case Kind::Tap:
                    s.from = target(arg, quoted("tap"));
                    if (!todayCount(j, &s.timesToday, &s.timesPlus)) s.times = count(j, "times", 1, 1, kMaxTimes);
                    if (j.contains("every") && !j.contains("times")) bad("\"every\" needs \"times\"");
                    s.every = number(j, "every", kDefaultTapEvery, 0, kMaxSeconds);
                    // Tested after rounding to frames: 0.02 s is 1.2 frames, becomes 1 and is
                    // refused, while 0.034 s is 2.04 and becomes 2.
                    if (waitFrames(s.every) < kMinTapEveryFrames) bad("\"every\" must be at least 2 frames (0.034 s)");
                    break;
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
                case Kind::Hold:
                    s.from = target(arg, quoted("hold"));
                    // The written target is the only name a lift can use for the hold, so two open
                    // holds with the same text could not be told apart.
                    if (!held.insert(s.from.written).second) bad(s.from.shown() + " is held already");
                    s.hasTo = j.contains("to");
                    if (s.hasTo) s.to = target(j["to"], quoted("to"));
                    else if (j.contains("seconds")) bad("\"seconds\" needs \"to\"");
                    s.seconds = number(j, "seconds", kDefaultDragSeconds, 0, kMaxSeconds);
                    break;
                case Kind::Lift:
                    s.from = target(arg, quoted("lift"));
                    // plan relies on this check: it looks up the hold for a lift without testing
                    // whether it was found.
                    if (!held.erase(s.from.written)) bad("no finger holds " + s.from.shown());
                    break;
                case Kind::Key:
                    // Any non-empty name passes here; whether it is an arrow is decided when the
                    // step is planned.
                    s.key = keyName(arg);
                    s.seconds = number(j, "seconds", 0.0f, 0, kMaxSeconds);
                    break;
                case Kind::Tilt:
                    if (!arg.is_array() || arg.size() != 3 || !within(arg[0], kMaxTilt) || !within(arg[1], kMaxTilt) ||
                        !within(arg[2], kMaxTilt))
                        bad("\"tilt\" must be [x, y, z] in g, each within 16");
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
    // From here on nothing can be refused. All progress of an earlier script is reset together,
    // since a leftover index, plan or hold would refer to steps that are gone.
    steps_ = std::move(steps);
    timeLimit_ = limit;
    index_ = 0;
    repeat_ = 0;
    holds_.clear();
    planned_ = false;
    plan_.clear();
    started_ = false;
    failure_.clear();
    // Needed already here, so that a script with nothing but zero waits is finished before its
    // first frame.
    skipIdleSteps();
    return true;
}

// Call once per frame. It plans a step when none is in progress, injects exactly one frame of the
// plan, and moves on as soon as the last frame is out, so finished() turns true without a further
// call.
void ScriptPlayer::beforeFrame() {
    if (finished()) return;
    if (!started_) {
        started_ = true;
        // The limit runs from the first call, not from parsing, so time the scene spent before the
        // script began does not count.
        startTime_ = scene_.unscaledTime();
    }
    if (timeLimit_ > 0 && scene_.unscaledTime() - startTime_ >= timeLimit_ - kTimeTolerance) {
        std::ostringstream why;
        why << "the script's time limit of " << timeLimit_ << " s has passed";
        fail(why.str());
        return;
    }
    // Loops only to pass over steps whose count for today is 0; otherwise the first round plans a
    // step or fails.
    while (!planned_) {
        // Counted on the first tap only, so the number stays fixed even if the date changes
        // between two taps of the step.
        if (repeat_ == 0 && !countToday(steps_[index_])) return;
        if (steps_[index_].times == 0) {  // today's count can be none: the step takes no frame
            ++index_;
            skipIdleSteps();
            if (finished()) return;
            continue;
        }
        // Runs again for each repeat, so every tap looks its node up afresh and follows it if it
        // has moved.
        if (!plan(steps_[index_])) return;
        planned_ = true;
    }
    inject(plan_[frame_++]);
    if (frame_ < plan_.size()) return;
    planned_ = false;
    // More taps remain: index_ stays put, and the next call plans the same step with the raised
    // repeat_.
    if (++repeat_ < steps_[index_].times) return;
    repeat_ = 0;
    ++index_;
    skipIdleSteps();
}

// Turns the device's date into the step's number of taps. With "month" and plus -1, March gives 3
// - 1 = 2 taps and January gives 0, which beforeFrame skips. With "day" and plus -3, the first of
// a month gives -2 and fails the script. Steps with a plain count pass through unchanged.
bool ScriptPlayer::countToday(Step& s) {
    if (s.timesToday.empty()) return true;
    engine::Clock* clock = scene_.platform().clock;
    if (!clock) {
        fail("this scene has no clock to read today's date from");
        return false;
    }
    engine::LocalDate today = clock->today();
    int n = (s.timesToday == "month" ? today.month : today.day) + s.timesPlus;
    if (n < 0 || n > kMaxTimes) {
        fail("today's " + s.timesToday + " plus " + std::to_string(s.timesPlus) + " is " + std::to_string(n) +
             " taps, not 0 .. " + std::to_string(kMaxTimes));
        return false;
    }
    s.times = n;
    return true;
}

// Keeps index_ from resting on a wait without frames. beforeFrame depends on this, because such a
// wait would give an empty plan_ and there would be no frame to take from it. Hence the call after
// each change of index_.
void ScriptPlayer::skipIdleSteps() {
    // A wait of (nearly) 0 s takes no frame; finished() must not wait for it.
    while (index_ < steps_.size() && steps_[index_].kind == Kind::Wait && waitFrames(steps_[index_].seconds) == 0)
        ++index_;
}

// index_ must still point at the step at fault, so call this before moving on. For repeated taps
// the message also says which one failed, for example "tap 2 of 5: " before the reason.
void ScriptPlayer::fail(const std::string& why) {
    const Step& s = steps_[index_];
    std::string tap = s.times > 1 ? "tap " + std::to_string(repeat_ + 1) + " of " + std::to_string(s.times) + ": " : "";
    failure_ = "step " + std::to_string(index_ + 1) + " " + s.text + ": " + tap + why;
}

// Paths starting with "level/" are searched from the node that level_ returns, all others from the
// scene's root. The callback is asked on each lookup, so the level may change between steps. On
// null, why holds the reason.
engine::Node* ScriptPlayer::resolve(const std::string& path, std::string* why) {
    static const std::string kLevelPrefix = "level/";
    engine::Node* base = &scene_.root();
    std::string rest = path;
    if (path.compare(0, kLevelPrefix.size(), kLevelPrefix) == 0) {
        if (!level_) {
            *why = "this script player finds no level for \"level/\" paths";
            return nullptr;
        }
        base = level_();
        if (!base) {
            *why = "no level is being played";
            return nullptr;
        }
        rest = path.substr(kLevelPrefix.size());
    }
    engine::Node* node = base->findPath(rest);
    if (!node) *why = "no node " + quoted(path);
    return node;
}

// Finds the screen position for a step's from (which 0) or to (any other value). Gestures that put
// a finger down pass mustTakeTouch as true; moves, releases and end points pass false, because the
// finger is already down there. On false, fail has been called and screen is not written.
bool ScriptPlayer::touchPoint(const Step& step, size_t which, bool mustTakeTouch, Vec2* screen) {
    const Target& t = which == 0 ? step.from : step.to;
    // A canvas point is used as given, without any check of what lies under it.
    if (t.isPoint) {
        *screen = scene_.worldToScreen(t.at);
        return true;
    }
    std::string why;
    engine::Node* node = resolve(t.path, &why);
    // resolve leaves why empty when it finds a node, so a filled why below means the node is
    // absent, being destroyed or inactive.
    if (node && node->markedForDestroy()) why = quoted(t.path) + " is being destroyed";
    else if (node && !node->activeInHierarchy()) why = quoted(t.path) + " is inactive";
    if (!why.empty()) {
        fail(why);
        return false;
    }
    // The middle of the node's own rectangle, wherever its origin lies: rectMin (0, 0) and size
    // (100, 40) give the local point (50, 20).
    Vec2 centre = node->localToWorld(node->rectMin() + node->size() * 0.5f).xy();
    if (mustTakeTouch) {
        engine::Node* hit = engine::hitTest(scene_.root(), centre);
        bool onNode = false;
        // Walking up from the hit accepts a touch that lands on a descendant, such as a label on a
        // button, but not one taken by an unrelated node on top.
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

// Lays out the whole step, or one tap of it, as frames before any of it is injected. An empty
// frame lets time pass without input. Positions are fixed here, so a node that moves during a drag
// is not followed. False means fail has been called.
bool ScriptPlayer::plan(const Step& s) {
    plan_.clear();
    frame_ = 0;
    auto at = [](Action::Type type, Vec2 p, int finger = kPrimary) { return Action{type, finger, p, {}, true, {}}; };
    // Moves a finger from a to b over the step's seconds, a frame a move.
    auto glide = [&](Vec2 a, Vec2 b, int finger) {
        // k starts at 1 because the finger is already at a, and k = n lands on b. The default 0.5
        // s gives 30 moves, so a drag with its press and release takes 32 frames.
        int n = framesFor(s.seconds);
        for (int k = 1; k <= n; ++k)
            plan_.push_back({at(Action::Move, a + (b - a) * (static_cast<float>(k) / n), finger)});
    };
    // Press at a, move to b over the step's seconds, release at b.
    auto stroke = [&](Vec2 a, Vec2 b) {
        plan_.push_back({at(Action::Down, a)});
        glide(a, b, kPrimary);
        plan_.push_back({at(Action::Up, b)});
    };
    Vec2 a, b;
    switch (s.kind) {
        case Kind::Tap:
            if (!touchPoint(s, 0, true, &a)) return false;
            // Press and release get a frame each. At the default 0.2 s the plan grows to 12
            // frames, ten of them empty, except for the last tap, which keeps its two.
            plan_ = {{at(Action::Down, a)}, {at(Action::Up, a)}};
            // The next tap's press comes `every` seconds after this one's.
            if (repeat_ + 1 < s.times) plan_.resize(std::max<size_t>(2, static_cast<size_t>(waitFrames(s.every))));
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
            // The distance is in canvas units, so the end is worked out in world space and
            // converted back; adding it to the screen point would make the length depend on the
            // screen's scale.
            stroke(a, scene_.worldToScreen(scene_.screenToWorld(a) + s.direction * s.distance));
            break;
        case Kind::Pinch: {
            if (!touchPoint(s, 0, true, &a)) return false;
            // The first finger holds the node's centre (it picks the pinch's
            // receiver and must not drag); the second moves level with it.
            float start = std::max(kPinchStartDistance, kPinchMinDistance - s.delta);
            // The gap is laid out in screen pixels along x. A delta of -300 starts at 340 and ends
            // at 40, while +100 starts at 200 and ends at 300.
            auto second = [&](Action::Type type, float apart) { return at(type, a + Vec2{apart, 0}, kSecond); };
            int n = framesFor(s.seconds);
            plan_.push_back({at(Action::Down, a, kPrimary), second(Action::Down, start)});
            for (int k = 1; k <= n; ++k) plan_.push_back({second(Action::Move, start + s.delta * (static_cast<float>(k) / n))});
            // The second finger lifts before the first, the reverse of how they went down.
            plan_.push_back({second(Action::Up, start + s.delta), at(Action::Up, a, kPrimary)});
            break;
        }
        case Kind::Hold: {
            if (!touchPoint(s, 0, true, &a) || (s.hasTo && !touchPoint(s, 1, false, &b))) return false;
            // The finger stays down after the step ends, so other steps can run meanwhile; holds_
            // remembers its number until the lift.
            int finger = freeHoldFinger();
            holds_[s.from.written] = finger;
            plan_.push_back({at(Action::Down, a, finger)});
            if (s.hasTo) glide(a, b, finger);
            break;
        }
        case Kind::Lift: {
            // The finger lets go where it is, whatever became of its node.
            auto hold = holds_.find(s.from.written);
            int finger = hold->second;
            holds_.erase(hold);
            // Uses the last position inject recorded for this finger, which after a glide is the
            // end of the glide.
            plan_ = {{at(Action::Up, fingerAt_[finger], finger)}};
            break;
        }
        case Kind::Key: {
            bool arrow = arrowNamed(s.key).has_value();
            Action press{arrow ? Action::ArrowDown : Action::Key, kPrimary, {}, {}, true, s.key};
            plan_.push_back({press});
            // The empty frames are the time the key stays down. An arrow held for 0.5 s goes down
            // in frame 1 and up in frame 31; other keys get a press but no release, so there the
            // seconds only delay the next step.
            plan_.resize(static_cast<size_t>(framesFor(s.seconds)));
            if (arrow) plan_.push_back({Action{Action::ArrowUp, kPrimary, {}, {}, true, s.key}});
            break;
        }
        case Kind::Tilt:
            plan_ = {{Action{Action::Tilt, kPrimary, {}, s.tilt, true, {}}}};
            break;
        case Kind::Focus:
            plan_ = {{Action{Action::Focus, kPrimary, {}, {}, s.focus, {}}}};
            break;
        case Kind::Wait:
            // At least one frame, as skipIdleSteps has already passed over waits that round to 0.
            plan_.resize(static_cast<size_t>(waitFrames(s.seconds)));
            break;
    }
    return true;
}

// Sends the actions in the order plan listed them, which matters for a pinch, where the first
// finger must be down before the second.
void ScriptPlayer::inject(const Frame& frame) {
    engine::Input& input = scene_.input();
    for (const Action& a : frame) {
        switch (a.type) {
            case Action::Down: input.pointerDown(a.finger, a.screen); break;
            case Action::Move: input.pointerMove(a.finger, a.screen); break;
            case Action::Up: input.pointerUp(a.finger, a.screen); break;
            case Action::Key: input.keyDown(a.key); break;
            // Arrows and tilt steps both set the scene's acceleration, so the later of the two
            // replaces the other's value.
            case Action::ArrowDown: input.setAcceleration(arrows_.set(*arrowNamed(a.key), true)); break;
            case Action::ArrowUp: input.setAcceleration(arrows_.set(*arrowNamed(a.key), false)); break;
            case Action::Tilt: input.setAcceleration(a.tilt); break;
            case Action::Focus: scene_.reportFocus(a.focus); break;
        }
        // Recorded for every finger so that a lift can release a held one where it is, without
        // looking its node up again.
        if (a.type == Action::Down || a.type == Action::Move) fingerAt_[a.finger] = a.screen;
    }
}

// Above every finger a hold has, so held fingers never meet the others.
int ScriptPlayer::freeHoldFinger() const {
    // With no holds this gives 2. With fingers 2 and 3 held it gives 4, and still 4 after 2 is
    // lifted, since gaps are not refilled.
    int finger = kFirstHeld;
    for (auto& [target, f] : holds_) finger = std::max(finger, f + 1);
    return finger;
}

}  // namespace platform

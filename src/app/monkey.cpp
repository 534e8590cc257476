/*
 * Throws random input at the game and checks after each scene frame that its state still holds
 * together. run() takes an event from next(), which lays it out as a list of frames with the input
 * due before each, sends that input and calls frame(). That runs the scene once, updates the
 * figures and asks brokenInvariant(), which looks at the live nodes first and the stored values
 * last. The first broken rule ends the run with a line naming the frame and the event.
 */
#include "app/monkey.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "core/data.h"
#include "core/game_state.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "levels/level_catalogue.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kFramesPerSecond = 60;
constexpr const char* kScreens[] = {"StartUI", "GameUI", "LevelsUI", "NextUI"};
constexpr const char* kKeys[] = {"escape", "space", "p", "k", "left", "right", "up", "down"};

std::string pointText(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// One input call for run() to make. `type` says which fields count: finger and at for Down, Move
// and Up, and the field of the same meaning for Tilt, Key and Focus.
struct Action {
    enum Type { Down, Move, Up, Tilt, Key, Focus } type;
    explicit Action(Type t) : type(t) {}
    int finger = 0;
    Vec2 at;
    Vec3 tilt;
    std::string key;
    bool focus = true;
};

// Stored values and the ranges the game keeps them in.
std::string storeOutOfRange(engine::KeyValueStore& store) {
    std::map<std::string, int32_t> values;
    for (auto& [key, value] : store.all()) values[key] = value;
    auto outside = [&](const std::string& key, int32_t lo, int32_t hi) -> std::string {
        auto it = values.find(key);
        // A key not stored yet is no fault, and both bounds are allowed: for 0..1, a 1 passes and
        // a 2 is reported.
        if (it == values.end() || (it->second >= lo && it->second <= hi)) return "";
        return "stored " + key + " = " + std::to_string(it->second) + " lies outside " + std::to_string(lo) + ".." +
               std::to_string(hi);
    };
    std::vector<std::string> faults;
    faults.push_back(outside(Data::COIN, 0, INT32_MAX));
    faults.push_back(outside(Data::CUR_TYPE, 0, 3));
    for (const char* flag : {"VIB", "SOUND", "SoundOn", "VibratorEnable"}) faults.push_back(outside(flag, 0, 1));
    for (LevelType world : {LevelType::Sara, LevelType::Underground, LevelType::UnderSea, LevelType::None}) {
        std::string name = LevelTypeName(world);
        // The world's stored level count bounds its other values: with 12 stored, the current
        // level may be 1 to 12 and the highest passed one 0 to 12. The count is checked ahead of
        // them, so a bad count is what gets reported.
        int32_t count = Data::INIT_MAXLEVEL;
        if (auto it = values.find(name + Data::MAX_LEVEL); it != values.end()) count = it->second;
        faults.push_back(outside(name + Data::MAX_LEVEL, 1, 1000));
        faults.push_back(outside(name + Data::CUR_LEVEL, 1, count));
        faults.push_back(outside(name + Data::MAXPASS_LEVEL, 0, count));
        faults.push_back(outside(Data::LOCK + name, 0, 1));
        for (int level = 1; level <= count; ++level)
            for (const char* tip : {Data::TIPS1, Data::TIPS2}) faults.push_back(outside(std::to_string(level) + name + tip, 0, 1));
    }
    for (auto& f : faults)
        if (!f.empty()) return f;
    return "";
}

}  // namespace

std::string brokenInvariant(engine::Scene& scene) {
    engine::Node* holder = scene.root().findPath("Main/readLevel");
    int live = 0;
    // Without a holder the count stays 0. Nodes marked for destruction are left out, as a level on
    // its way out may still hang beside the one that replaces it.
    for (int i = 0; holder && i < holder->childCount(); ++i)
        if (!holder->child(i)->markedForDestroy()) ++live;
    if (live > 1) return std::to_string(live) + " levels are live";

    engine::Node* screens = scene.root().findPath("Main/UIManager");
    std::string shown;
    int active = 0;
    for (const char* name : kScreens)
        if (engine::Node* n = screens ? screens->find(name) : nullptr; n && n->activeSelf()) {
            // active++ is 0 for the first name, so the comma comes in front of the later ones:
            // "GameUI, NextUI".
            shown += (active++ ? ", " : "") + std::string(name);
        }
    if (active != 1) return std::to_string(active) + " screens are active" + (shown.empty() ? "" : ": " + shown);

    int state = static_cast<int>(GameState::CurrentState());
    // Relies on Load having the highest value in the enum; a state added above it would be
    // reported as broken.
    if (state < 0 || state > static_cast<int>(GameState::StateList::Load)) return "the state is " + std::to_string(state);

    engine::KeyValueStore& store = scene.store();
    int32_t stored = store.getOr(Data::COIN, 0);
    if (stored < 0) return "the balance is " + std::to_string(stored);
    if (int coins = Data::GetCoin(); coins != stored)
        return "the game counts " + std::to_string(coins) + " coins, the store holds " + std::to_string(stored);
    return storeOutOfRange(store);
}

// An entry of `frames` stands for one scene frame and holds the actions sent just before it. An
// empty entry is a frame without new input, which is how waits and holds are made.
struct Monkey::Event {
    std::string what;
    std::vector<std::vector<Action>> frames;
};

// Both ends are included: between(0, 99) has 100 outcomes.
int Monkey::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

// The argument types pick the overload, so callers must write 0.0f and not 0 to get a float.
float Monkey::between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

Vec2 Monkey::anywhere() {
    Vec2 half = engine::Scene::kCanvas * 0.5f;
    // The canvas is centred on the origin, hence half its size to either side. The draws stand in
    // a braced list, which C++ evaluates from left to right, so x is drawn before y with any
    // compiler.
    return scene_.worldToScreen({between(-half.x, half.x), between(-half.y, half.y)});
}

Monkey::Event Monkey::next() {
    Event e;
    auto at = [](Action::Type type, Vec2 p, int finger = 0) {
        Action a{type};
        a.at = p;
        a.finger = finger;
        return a;
    };
    // From a to b in n frames of moves, then let go.
    auto stroke = [&](Vec2 a, Vec2 b, int n) {
        e.frames.push_back({at(Action::Down, a)});
        // For n = 4 the moves land at 1/4, 2/4, 3/4 and 4/4 of the way, so the finger is already
        // at b when the next frame lifts it.
        for (int k = 1; k <= n; ++k) e.frames.push_back({at(Action::Move, a + (b - a) * (static_cast<float>(k) / n))});
        e.frames.push_back({at(Action::Up, b)});
    };
    // One roll picks the kind of event, and the limits below add up: tap 30 in 100, drag 20, swipe
    // 10, pinch 8, long press 5, tilt 7, key 3, lost focus 3, short wait 12, long wait 2. A change
    // to a limit or to the number of draws alters all that follows for a given seed.
    int roll = between(0, 99);
    if (roll < 30) {
        Vec2 p = anywhere();
        e.what = "tap at " + pointText(p);
        e.frames = {{at(Action::Down, p)}, {at(Action::Up, p)}};
    } else if (roll < 50) {
        Vec2 a = anywhere(), b = anywhere();
        int n = between(1, 40);
        e.what = "drag from " + pointText(a) + " to " + pointText(b) + " in " + std::to_string(n) + " frames";
        stroke(a, b, n);
    } else if (roll < 60) {
        Vec2 a = anywhere();
        float angle = between(0.0f, 6.2831853f), length = between(100.0f, 700.0f);
        // The end is not held to the canvas, so a swipe may leave it.
        Vec2 b = a + Vec2{std::cos(angle), std::sin(angle)} * length;
        int n = between(3, 10);
        e.what = "swipe from " + pointText(a) + " to " + pointText(b);
        stroke(a, b, n);
    } else if (roll < 68) {
        Vec2 a = anywhere(), b = anywhere(), c = anywhere();
        int n = between(5, 30);
        e.what = "pinch at " + pointText(a) + ", the second finger from " + pointText(b) + " to " + pointText(c);
        // Finger 0 rests at a while finger 1 travels. Both go down in one frame and come up in one
        // frame, the second finger first.
        e.frames.push_back({at(Action::Down, a), at(Action::Down, b, 1)});
        for (int k = 1; k <= n; ++k) e.frames.push_back({at(Action::Move, b + (c - b) * (static_cast<float>(k) / n), 1)});
        e.frames.push_back({at(Action::Up, c, 1), at(Action::Up, a)});
    } else if (roll < 73) {
        Vec2 p = anywhere();
        int n = between(20, 120);
        e.what = "long press at " + pointText(p) + " for " + std::to_string(n) + " frames";
        e.frames.push_back({at(Action::Down, p)});
        // The Down entry is counted in n: for n = 20 this adds 19 empty frames, and the finger
        // comes up before the 21st.
        e.frames.resize(static_cast<size_t>(n));
        e.frames.push_back({at(Action::Up, p)});
    } else if (roll < 80) {
        Action a{Action::Tilt};
        // Rolls 73 to 77 tilt at random; 78 and 79 lay the device flat, since no other event here
        // undoes a tilt.
        a.tilt = roll < 78 ? Vec3{between(-1.5f, 1.5f), between(-1.5f, 1.5f), between(-1.5f, 1.5f)} : Vec3{0, 0, -1};  // flat again
        e.what = "tilt to (" + std::to_string(a.tilt.x) + ", " + std::to_string(a.tilt.y) + ", " + std::to_string(a.tilt.z) + ") g";
        e.frames = {{a}};
    } else if (roll < 83) {
        Action a{Action::Key};
        a.key = kKeys[between(0, static_cast<int>(std::size(kKeys)) - 1)];
        e.what = "key " + a.key;
        e.frames = {{a}};
    } else if (roll < 86) {
        int n = between(1, 90);
        Action lost{Action::Focus}, back{Action::Focus};
        lost.focus = false;
        e.what = "focus lost for " + std::to_string(n) + " frames";
        e.frames.push_back({lost});
        // As with the long press, the entry that loses focus is the first of the n; focus returns
        // before the next frame, so no event ends without it.
        e.frames.resize(static_cast<size_t>(n));
        e.frames.push_back({back});
    } else if (roll < 98) {
        int n = between(1, 30);
        e.what = "wait " + std::to_string(n) + " frames";
        e.frames.resize(static_cast<size_t>(n));
    } else {
        // Long enough for a verdict's 2 s, a rewarded video or an interstitial.
        int n = between(2 * kFramesPerSecond, 8 * kFramesPerSecond);
        // That is 120 to 480 frames.
        e.what = "wait " + std::to_string(n) + " frames";
        e.frames.resize(static_cast<size_t>(n));
    }
    return e;
}

void Monkey::watchLevels() {
    engine::Node* level = LevelCatalogue::levelBeingPlayed();
    // Counts changes, not frames: a level seen for 100 frames in a row counts once. The old
    // pointer is compared and not followed, so its node may be gone by now.
    if (level && level != lastLevel_) ++figures_.levelsStarted;
    lastLevel_ = level;
    bool passed = false;
    if (engine::Node* screen = scene_.root().findPath("Main/UIManager/NextUI")) passed = screen->activeSelf();
    // Counts the moment the panel comes up; it has to be hidden again before another pass can
    // count.
    if (passed && !onPassedScreen_) ++figures_.levelsPassed;
    onPassedScreen_ = passed;
}

bool Monkey::frame(const std::function<void()>& sceneFrame, const Event& event, std::string* broken) {
    sceneFrame();
    ++figures_.frames;
    watchLevels();
    std::string what = brokenInvariant(scene_);
    if (what.empty()) return true;
    *broken = what + ", after frame " + std::to_string(scene_.frameCount()) + " during event " +
              std::to_string(figures_.events) + " (" + event.what + ")";
    return false;
}

bool Monkey::run(long events, const std::function<void()>& sceneFrame, std::string* broken) {
    engine::Input& input = scene_.input();
    for (long n = 0; n < events; ++n) {
        Event event = next();
        // Counted before its frames run, so the first event is number 1 in messages and in what
        // sceneFrame reads from figures().
        ++figures_.events;
        for (const auto& actions : event.frames) {
            for (const Action& a : actions) {
                switch (a.type) {
                    case Action::Down: input.pointerDown(a.finger, a.at); break;
                    case Action::Move: input.pointerMove(a.finger, a.at); break;
                    case Action::Up: input.pointerUp(a.finger, a.at); break;
                    case Action::Tilt: input.setAcceleration(a.tilt); break;
                    case Action::Key: input.keyDown(a.key); break;
                    case Action::Focus: scene_.reportFocus(a.focus); break;
                }
            }
            // Leaves in the middle of the event, perhaps with a finger still down, and without
            // setting gameSeconds.
            if (!frame(sceneFrame, event, broken)) return false;
        }
    }
    figures_.gameSeconds = scene_.unscaledTime();
    return true;
}

#pragma once
// Tweens: a value moved from where it is when the tween starts (after its
// delay) to a target over a duration on game time. A tween on a node dies
// with the node; its completion runs only while its owner lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Node;
class Image;
class Behaviour;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float evaluateEase(Ease ease, float t);  // t in [0, 1]
const char* easeName(Ease ease);

enum class LoopMode { Restart, Yoyo, Incremental };

class Tween;
class Tweens;

// A handle on a running tween; stays valid (and inert) after the tween ends.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::shared_ptr<Tween> t) : t_(std::move(t)) {}
    TweenRef& ease(Ease e);
    TweenRef& delay(float seconds);
    TweenRef& loops(int count, LoopMode mode = LoopMode::Restart);  // -1: forever
    // owner nullptr means "owned by nobody": the action always runs.
    TweenRef& onComplete(const Behaviour* owner, std::function<void()> fn);
    void kill(bool complete = false);
    bool isActive() const;
    float elapsed() const;  // seconds played, delay excluded

private:
    std::shared_ptr<Tween> t_;
};

namespace tween {
TweenRef anchoredPos(Node& n, Vec2 to, float duration);
TweenRef anchoredX(Node& n, float to, float duration);
TweenRef anchoredY(Node& n, float to, float duration);
TweenRef localRotation(Node& n, Vec3 toDeg, float duration);  // each angle the shorter way
TweenRef rotation(Node& n, Vec3 toDeg, float duration);       // in the scene, the shorter way
TweenRef scale(Node& n, Vec3 to, float duration);
TweenRef scaleX(Node& n, float to, float duration);
TweenRef scaleY(Node& n, float to, float duration);
TweenRef color(Image& img, Color to, float duration);
TweenRef alpha(Image& img, float to, float duration);
TweenRef size(Node& n, Vec2 to, float duration);
// Any value through a getter and a setter; target (optional) ties its life to a node.
TweenRef value(std::function<float()> get, std::function<void(float)> set, float to, float duration, Node* target = nullptr);
TweenRef value(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration, Node* target = nullptr);
TweenRef value(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration, Node* target = nullptr);
TweenRef value(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration, Node* target = nullptr);
// Moves to `to` along `jumps` hops of height `power` (anchored position).
TweenRef jump(Node& n, Vec2 to, float power, int jumps, float duration);
// Random shakes around the start, fading out; returns to the start.
TweenRef shakePosition(Node& n, float duration, Vec2 strength, int vibrato = 10, float randomness = 90);
TweenRef shakeRotation(Node& n, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
TweenRef shakeScale(Node& n, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
// A push toward `punch` that springs back to the start.
TweenRef punchPosition(Node& n, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef punchRotation(Node& n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef punchScale(Node& n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Kills every tween whose target is n.
void killAll(Node& n, bool complete = false);
}  // namespace tween

// The scene's set of live tweens.
class Tweens {
public:
    void add(std::shared_ptr<Tween> t);
    void update(float scaledSeconds);  // advances all; runs completions
    void killTarget(const Node* n, bool complete);
    void clear();
    size_t count() const;
    // Seeds for shakes: the same run of tweens shakes the same way every run.
    std::uint32_t nextSeed() { return seed_++; }

private:
    std::vector<std::shared_ptr<Tween>> live_;
    std::vector<std::shared_ptr<Tween>> adding_;
    bool updating_ = false;
    std::uint32_t seed_ = 1;
};

}  // namespace engine

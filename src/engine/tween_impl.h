#pragma once
// Inside the tweening facility: how a tween plays its time, and the kinds
// of value it moves.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {

// A tween plays its time here; what it moves is up to the kind below it,
// which the tween calls only while its target lives.
class Tween {
public:
    virtual ~Tween() = default;

    void setEase(Ease e) { ease_ = e; }
    void setDelay(float seconds) { delayLeft_ = seconds > 0 ? seconds : 0; }
    void setLoops(int count, LoopMode mode);
    void setCompletion(const Behaviour* owner, std::function<void()> fn);

    void advance(float seconds);
    void kill(bool complete);
    bool active() const { return !done_; }
    float played() const { return static_cast<float>(played_); }
    bool targets(const Node* n) const { return hasTarget_ && target_.get() == n; }

protected:
    Tween(Node* target, float duration);
    // Reads the start value; the change is measured from here.
    virtual void begin() = 0;
    // Writes start + change * (base + p), plus the kind's own shape at p.
    virtual void at(float base, float p) = 0;
    // Writes the value after `changes` whole changes, exactly (0: the start, 1: the target).
    virtual void exact(int changes) = 0;

private:
    bool targetGone() const;
    void start();
    void stop();
    void write(double loop, float t);
    int changesAfter(int loops) const;
    void finish(int changes);

    // What every update reads comes first, to share cache lines.
    Ref<Node> target_;
    double played_ = 0;
    double duration_;
    double delayLeft_ = 0;
    int loops_ = 1;  // -1: forever
    Ease ease_ = kDefaultEase;
    LoopMode mode_ = LoopMode::Restart;
    bool hasTarget_;
    bool started_ = false;
    bool done_ = false;
    bool owned_ = false;
    Ref<const Behaviour> owner_;
    std::function<void()> completion_;
};

// Value arithmetic shared by the kinds.
template <class T> T addScaled(T from, T change, float s) { return from + change * s; }
inline Color addScaled(Color from, Color change, float s) {
    return {from.r + change.r * s, from.g + change.g * s, from.b + change.b * s, from.a + change.a * s};
}
template <class T> T difference(T from, T to) { return to - from; }
inline Color difference(Color from, Color to) { return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a}; }
inline Vec3 shorterWay(Vec3 from, Vec3 to) {
    return {shortestDelta(from.x, to.x), shortestDelta(from.y, to.y), shortestDelta(from.z, to.z)};
}

// A value read and written through a getter and a setter.
template <class T> class ValueTween final : public Tween {
public:
    using Delta = T (*)(T from, T to);
    ValueTween(Node* target, float duration, std::function<T()> get, std::function<void(T)> set, T to,
               Delta delta = &difference)
        : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), to_(to), delta_(delta) {}

protected:
    void begin() override {
        from_ = get_();
        change_ = delta_(from_, to_);
    }
    void at(float base, float p) override { set_(addScaled(from_, change_, base + p)); }
    void exact(int changes) override {
        set_(changes == 1 ? to_ : changes == 0 ? from_ : addScaled(from_, change_, static_cast<float>(changes)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T to_;
    Delta delta_;
    T from_{}, change_{};
};

// Anchored position on a straight line to the target, plus `jumps` parabolic
// hops of height `power` above it.
class JumpTween final : public Tween {
public:
    JumpTween(Node& n, float duration, Vec2 to, float power, int jumps)
        : Tween(&n, duration), n_(&n), to_(to), power_(power), jumps_(jumps < 1 ? 1 : jumps) {}

protected:
    void begin() override {
        from_ = n_->anchoredPosition();
        change_ = to_ - from_;
    }
    void at(float base, float p) override {
        Vec2 pos = from_ + change_ * (base + p);
        float hops = std::fmin(std::fmax(p, 0.0f), 1.0f) * static_cast<float>(jumps_);
        float phase = hops - std::floor(hops);
        pos.y += power_ * 4 * phase * (1 - phase);
        n_->setAnchoredPosition(pos);
    }
    void exact(int changes) override {
        n_->setAnchoredPosition(changes == 1 ? to_ : from_ + change_ * static_cast<float>(changes));
    }

private:
    Node* n_;
    Vec2 to_, from_, change_;
    float power_;
    int jumps_;
};

// Offsets from the start through evenly timed key points, the first and the
// last at the start itself; used by shakes and punches.
class WobbleTween final : public Tween {
public:
    WobbleTween(Node& n, float duration, std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> keys)
        : Tween(&n, duration), get_(std::move(get)), set_(std::move(set)), keys_(std::move(keys)) {}

protected:
    void begin() override { start_ = get_(); }
    void at(float, float p) override { set_(start_ + offsetAt(p)); }
    void exact(int) override { set_(start_); }

private:
    Vec3 offsetAt(float p) const;

    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    std::vector<Vec3> keys_;
    Vec3 start_;
};

// Key points for `vibrato` moves per second over `duration`.
int wobbleSegments(float duration, int vibrato);
// Random offsets within `strength`, fading out; randomness 0 swings straight
// back and forth, 180 lets each key land anywhere. Repeatable for a seed.
std::vector<Vec3> shakeKeys(std::uint32_t seed, int segments, Vec3 strength, float randomness);
// Out to `punch`, then back and forth around the start, fading; elasticity
// 0..1 is how far past the start each swing back goes.
std::vector<Vec3> punchKeys(int segments, Vec3 punch, float elasticity);

}  // namespace engine

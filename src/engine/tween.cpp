/*
 * Moves values over game time. A builder makes a tween that can read and write some value, hands
 * it to the scene's set and returns a handle for its settings. Each update of the set advances the
 * tweens: the delay runs out, begin() reads the start value, then the time played becomes a loop
 * number and an eased position for the tween's kind to write. Both a natural end and kill(true) go
 * through finish(), which writes the exact final value before the completion runs. Getters,
 * setters and completions may add or kill tweens, so done_ is set early and live_ is rebuilt only
 * after the update's loop.
 */
#include "engine/tween.h"

#include <algorithm>
#include <random>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/tween_impl.h"

namespace engine {

namespace {
// Frame times are floats summed over many frames; a tween that is this close
// to its end counts as there, so a 0.5 s tween at 1/60 s ends on frame 30.
constexpr double kTimeEpsilon = 1e-5;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

// ---- Tween ----

Tween::Tween(Node* target, float duration)
    : target_(target), duration_(duration > 0 ? duration : 0), hasTarget_(target != nullptr) {}

// A negative count is kept as -1, forever; 0 is raised to 1, so at least one loop plays.
void Tween::setLoops(int count, LoopMode mode) {
    loops_ = count < 0 ? -1 : std::max(count, 1);
    mode_ = mode;
}

// Replaces an earlier completion. owned_ lets finish() tell an owner that died from none given.
void Tween::setCompletion(const Behaviour* owner, std::function<void()> fn) {
    owned_ = owner != nullptr;
    owner_ = owner;
    completion_ = std::move(fn);
}

// A node marked for destruction already counts as gone. A tween made without a node never loses
// its target.
bool Tween::targetGone() const { return hasTarget_ && (!target_ || target_->markedForDestroy()); }

void Tween::start() {
    started_ = true;
    begin();
}

// Ends without a final write. Dropping the completion also frees what it captured, which may be a
// handle to this very tween.
void Tween::stop() {
    done_ = true;
    completion_ = nullptr;
}

void Tween::advance(float seconds) {
    if (done_) return;
    if (targetGone()) return stop();
    // Also turns away NaN. While time stands still a tween does not start, so its start value is
    // not read yet.
    if (!(seconds > 0)) return;
    double step = seconds;
    if (!started_) {
        delayLeft_ -= step;
        if (delayLeft_ > kTimeEpsilon) return;
        // What the step has left after the delay is played at once: 0.02 s of delay and a 0.05 s
        // step give 0.03 s of play.
        step = delayLeft_ < 0 ? -delayLeft_ : 0;
        start();
        if (done_) return;  // a getter may have killed it
    }
    played_ += step;
    // Taken from the whole time played, so a long step may skip loops: 1.3 s at 0.5 s a loop is
    // loop 2, 0.3 s in, which makes t 0.6.
    double loop = duration_ > 0 ? std::floor((played_ + kTimeEpsilon) / duration_) : 0;
    // A zero duration cannot be divided by, so such a tween ends here at once, as a single loop if
    // it was set to forever.
    if (duration_ <= 0 || (loops_ >= 0 && loop >= loops_)) return finish(changesAfter(loops_ >= 0 ? loops_ : 1));
    // The epsilon can begin a loop a hair early, while the time into it is still negative; the
    // clamp makes that 0.
    write(loop, static_cast<float>(std::clamp((played_ - loop * duration_) / duration_, 0.0, 1.0)));
}

void Tween::write(double loop, float t) {
    switch (mode_) {
        case LoopMode::Restart: at(0, evaluateEase(ease_, t)); break;
        case LoopMode::Yoyo: {
            // Odd loops run backwards. Time is turned round before easing, so the way back
            // retraces the curve: a quarter into loop 1 gives the ease at 0.75.
            bool back = static_cast<long long>(loop) % 2 == 1;
            at(0, evaluateEase(ease_, back ? 1 - t : t));
            break;
        }
        case LoopMode::Incremental: at(static_cast<float>(loop), evaluateEase(ease_, t)); break;
    }
}

// How many whole changes from the start the value rests after these loops. Yoyo is at the start
// after 2 loops (0) and at the target after 3 (1); Incremental is 3 changes away after 3.
int Tween::changesAfter(int loops) const {
    switch (mode_) {
        case LoopMode::Restart: return 1;
        case LoopMode::Yoyo: return loops % 2;
        case LoopMode::Incremental: return loops;
    }
    return 1;
}

void Tween::kill(bool complete) {
    if (done_) return;
    if (!complete || targetGone()) return stop();
    // exact() needs the start value, so a tween still in its delay reads it first. That getter may
    // itself kill the tween, hence the check after it.
    if (!started_) start();
    if (done_) return;
    int loops = loops_;
    if (loops < 0) {
        // Forever: complete the loop under way.
        double current = duration_ > 0 ? std::floor((played_ + kTimeEpsilon) / duration_) : 0;
        // At 1.3 s of 0.5 s loops, loop 2 is under way, so 3 loops are completed and a Yoyo ends
        // on its target. The cap keeps the result within int.
        loops = static_cast<int>(std::min(current, 1e9)) + 1;
    }
    finish(changesAfter(loops));
}

void Tween::finish(int changes) {
    // Set before any call out, so a setter or completion that kills this tween again finds it
    // done.
    done_ = true;
    exact(changes);
    auto fn = std::move(completion_);
    completion_ = nullptr;
    // Asked after exact(), whose setter may have destroyed the target.
    if (!fn || targetGone()) return;
    if (owned_ && !isLive(owner_.get())) return;
    fn();
}

// ---- TweenRef ----

TweenRef& TweenRef::ease(Ease e) {
    // An empty handle, as launch() returns without a scene, ignores its settings, so chained calls
    // need no null check.
    if (t_) t_->setEase(e);
    return *this;
}

TweenRef& TweenRef::delay(float seconds) {
    // Matters only until the tween starts; advance() does not look at the delay afterwards.
    if (t_) t_->setDelay(seconds);
    return *this;
}

TweenRef& TweenRef::loops(int count, LoopMode mode) {
    if (t_) t_->setLoops(count, mode);
    return *this;
}

TweenRef& TweenRef::onComplete(const Behaviour* owner, std::function<void()> fn) {
    if (t_) t_->setCompletion(owner, std::move(fn));
    return *this;
}

void TweenRef::kill(bool complete) {
    if (t_) t_->kill(complete);
}

bool TweenRef::isActive() const { return t_ && t_->active(); }

float TweenRef::elapsed() const { return t_ ? t_->played() : 0; }

// ---- Tweens ----

void Tweens::add(std::shared_ptr<Tween> t) {
    // During an update new tweens wait in adding_, so one made by a completion first advances on
    // the next update.
    if (!t) return;
    (updating_ ? adding_ : live_).push_back(std::move(t));
}

void Tweens::update(float scaledSeconds) {
    if (updating_) return;
    updating_ = true;
    // In creation order, so the later of two tweens on one property writes
    // last. Nothing leaves live_ while this runs (clear() only stops them).
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->advance(scaledSeconds);
    updating_ = false;
    live_.insert(live_.end(), std::make_move_iterator(adding_.begin()), std::make_move_iterator(adding_.end()));
    adding_.clear();
    // Comes after the merge, so it also drops tweens that were added and killed within this
    // update.
    std::erase_if(live_, [](const std::shared_ptr<Tween>& t) { return !t->active(); });
}

void Tweens::killTarget(const Node* n, bool complete) {
    // Completions may add tweens, so kill from a snapshot.
    std::vector<std::shared_ptr<Tween>> hit;
    // Both lists, as n may have gained tweens during a running update. Those added by the
    // completions below are not in the snapshot and play on.
    for (auto* list : {&live_, &adding_})
        for (auto& t : *list)
            if (t->active() && t->targets(n)) hit.push_back(t);
    for (auto& t : hit) t->kill(complete);
}

void Tweens::clear() {
    // Stopped, so a handle kept somewhere can no longer write through them.
    for (auto& t : live_) t->kill(false);
    for (auto& t : adding_) t->kill(false);
    if (updating_) return;  // the running update drops them when it ends
    live_.clear();
    adding_.clear();
}

size_t Tweens::count() const {
    // Killed tweens stay listed until an update sweeps them out, so they are left out here.
    auto isActive = [](const std::shared_ptr<Tween>& t) { return t->active(); };
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), isActive) +
                               std::count_if(adding_.begin(), adding_.end(), isActive));
}

// ---- Shakes and punches ----

Vec3 WobbleTween::offsetAt(float p) const {
    // Needs at least two keys. Five keys make 4 segments: p 0.6 gives x 2.4, so i 2 and f 0.4. At
    // p 1, i is held at 3 and f is 1, which lands on the last key without reading past it.
    int segments = static_cast<int>(keys_.size()) - 1;
    float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
    int i = std::min(static_cast<int>(x), segments - 1);
    float f = x - static_cast<float>(i);
    float s = (1 - std::cos(kPi * f)) / 2;  // eased in and out at every key
    return keys_[i] + (keys_[i + 1] - keys_[i]) * s;
}

// With vibrato 10, 0.5 s gives 5 segments and 0.25 s gives 2.5, rounded to 3. At least 2 leaves a
// key between the two resting ends; the upper limit bounds the key list.
int wobbleSegments(float duration, int vibrato) {
    float moves = std::clamp(static_cast<float>(vibrato) * duration, 2.0f, 10000.0f);
    return static_cast<int>(std::lround(moves));
}

std::vector<Vec3> shakeKeys(std::uint32_t seed, int segments, Vec3 strength, float randomness) {
    std::minstd_rand rng(seed);
    // The standard fixes this generator's sequence but not the results of its distributions, so
    // scaling by hand keeps a seed's shake the same with every library.
    auto unit = [&] {
        return static_cast<float>(static_cast<double>(rng() - std::minstd_rand::min()) /
                                  (static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1));
    };
    // Randomness 90 gives r 0.5: a key changes side with a chance of 0.75 and keeps between half
    // and all of its faded reach.
    float r = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
    float reach[3] = {strength.x, strength.y, strength.z};
    float sign[3];
    for (float& s : sign) s = unit() < 0.5f ? -1.0f : 1.0f;
    std::vector<Vec3> keys(static_cast<size_t>(segments) + 1);
    // The first and last keys are left as the resting ends. With 5 segments the fade runs 1, 0.75,
    // 0.5, 0.25.
    for (int k = 1; k < segments; ++k) {
        float fade = static_cast<float>(segments - k) / static_cast<float>(segments - 1);
        float axis[3];
        for (int i = 0; i < 3; ++i) {
            // Mostly swing to the other side; the more random, the likelier to stay.
            if (k > 1 && unit() >= r / 2) sign[i] = -sign[i];
            axis[i] = reach[i] * fade * sign[i] * (1 - r * unit());
        }
        keys[static_cast<size_t>(k)] = {axis[0], axis[1], axis[2]};
    }
    return keys;
}

std::vector<Vec3> punchKeys(int segments, Vec3 punch, float elasticity) {
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> keys(static_cast<size_t>(segments) + 1);
    for (int k = 1; k < segments; ++k) {
        float fade = static_cast<float>(segments - k) / static_cast<float>(segments - 1);
        // Odd keys go toward the punch, even ones to the far side. With 5 segments, a punch of 10
        // and elasticity 0.5 the keys are 10, -3.75, 5, -1.25.
        keys[static_cast<size_t>(k)] = punch * (fade * (k % 2 ? 1 : -e));
    }
    return keys;
}

// ---- Builders ----

namespace {

// The scene and the returned handle share the tween. Adding does not advance it, so settings
// chained onto the handle are in place before the start value is read.
template <class Kind, class... Args> TweenRef launch(Scene* scene, Args&&... args) {
    if (!scene) return {};
    auto t = std::make_shared<Kind>(std::forward<Args>(args)...);
    scene->tweens().add(t);
    return TweenRef(std::move(t));
}

// The closures hold bare pointers. Passing n as the target as well is what stops the tween from
// calling them once the node is gone.
template <class T>
TweenRef property(Node& n, std::function<T()> get, std::function<void(T)> set, T to, float duration,
                  typename ValueTween<T>::Delta delta = &difference) {
    return launch<ValueTween<T>>(&n.scene(), &n, duration, std::move(get), std::move(set), to, delta);
}

enum class Wobbled { Position, Rotation, Scale };

TweenRef wobble(Node& n, Wobbled what, std::vector<Vec3> keys, float duration) {
    Node* p = &n;
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    switch (what) {
        case Wobbled::Position:
            get = [p] { return Vec3(p->anchoredPosition()); };
            // Only x and y of the offset reach the node; xy() drops z.
            set = [p](Vec3 v) { p->setAnchoredPosition(v.xy()); };
            break;
        case Wobbled::Rotation:
            get = [p] { return p->rawLocalRotation(); };
            set = [p](Vec3 v) { p->setLocalRotation(v); };
            break;
        case Wobbled::Scale:
            get = [p] { return p->localScale(); };
            set = [p](Vec3 v) { p->setLocalScale(v); };
            break;
    }
    return launch<WobbleTween>(&n.scene(), n, duration, std::move(get), std::move(set), std::move(keys));
}

TweenRef shake(Node& n, Wobbled what, float duration, Vec3 strength, int vibrato, float randomness) {
    // Each shake takes the next seed, so successive shakes differ while the same order of calls
    // repeats them.
    auto keys = shakeKeys(n.scene().tweens().nextSeed(), wobbleSegments(duration, vibrato), strength, randomness);
    return wobble(n, what, std::move(keys), duration);
}

TweenRef punch(Node& n, Wobbled what, Vec3 punch, float duration, int vibrato, float elasticity) {
    return wobble(n, what, punchKeys(wobbleSegments(duration, vibrato), punch, elasticity), duration);
}

// Without a target the tween joins the current scene, and nothing ends it when the things its
// closures use go away; the caller must kill it first.
template <class T>
TweenRef valueOf(std::function<T()> get, std::function<void(T)> set, T to, float duration, Node* target) {
    Scene* scene = target ? &target->scene() : Scene::current();
    return launch<ValueTween<T>>(scene, target, duration, std::move(get), std::move(set), to);
}

}  // namespace

namespace tween {

TweenRef anchoredPos(Node& n, Vec2 to, float duration) {
    Node* p = &n;
    return property<Vec2>(n, [p] { return p->anchoredPosition(); }, [p](Vec2 v) { p->setAnchoredPosition(v); }, to,
                          duration);
}

// The setter reads y afresh at each write, so an anchoredY() tween can run on the same node at the
// same time.
TweenRef anchoredX(Node& n, float to, float duration) {
    Node* p = &n;
    return property<float>(
        n, [p] { return p->anchoredPosition().x; }, [p](float x) { p->setAnchoredPosition({x, p->anchoredPosition().y}); },
        to, duration);
}

TweenRef anchoredY(Node& n, float to, float duration) {
    Node* p = &n;
    return property<float>(
        n, [p] { return p->anchoredPosition().y; }, [p](float y) { p->setAnchoredPosition({p->anchoredPosition().x, y}); },
        to, duration);
}

// From 350 to 10 the change is +20, so the angle passes through 360 up to 370, and the final write
// sets 10 itself.
TweenRef localRotation(Node& n, Vec3 toDeg, float duration) {
    Node* p = &n;
    return property<Vec3>(n, [p] { return p->localRotation(); }, [p](Vec3 v) { p->setLocalRotation(v); }, toDeg,
                          duration, &shorterWay);
}

TweenRef rotation(Node& n, Vec3 toDeg, float duration) {
    Node* p = &n;
    return property<Vec3>(n, [p] { return p->rotation(); }, [p](Vec3 v) { p->setRotation(v); }, toDeg, duration,
                          &shorterWay);
}

TweenRef scale(Node& n, Vec3 to, float duration) {
    Node* p = &n;
    return property<Vec3>(n, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, duration);
}

TweenRef scaleX(Node& n, float to, float duration) {
    Node* p = &n;
    return property<float>(
        n, [p] { return p->localScale().x; },
        [p](float x) {
            // Read at each write, so tweens on the other axes keep their progress.
            Vec3 s = p->localScale();
            p->setLocalScale({x, s.y, s.z});
        },
        to, duration);
}

TweenRef scaleY(Node& n, float to, float duration) {
    Node* p = &n;
    return property<float>(
        n, [p] { return p->localScale().y; },
        [p](float y) {
            Vec3 s = p->localScale();
            p->setLocalScale({s.x, y, s.z});
        },
        to, duration);
}

// Tied to the image's node, not to the image, which must therefore outlast the tween.
TweenRef color(Image& img, Color to, float duration) {
    Image* i = &img;
    return property<Color>(img.node(), [i] { return i->color; }, [i](Color c) { i->color = c; }, to, duration);
}

TweenRef alpha(Image& img, float to, float duration) {
    Image* i = &img;
    return property<float>(img.node(), [i] { return i->color.a; }, [i](float a) { i->color.a = a; }, to, duration);
}

TweenRef size(Node& n, Vec2 to, float duration) {
    Node* p = &n;
    return property<Vec2>(n, [p] { return p->size(); }, [p](Vec2 s) { p->setSize(s); }, to, duration);
}

TweenRef value(std::function<float()> get, std::function<void(float)> set, float to, float duration, Node* target) {
    return valueOf(std::move(get), std::move(set), to, duration, target);
}

TweenRef value(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration, Node* target) {
    return valueOf(std::move(get), std::move(set), to, duration, target);
}

TweenRef value(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration, Node* target) {
    return valueOf(std::move(get), std::move(set), to, duration, target);
}

TweenRef value(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration, Node* target) {
    return valueOf(std::move(get), std::move(set), to, duration, target);
}

// Two jumps at eased position 0.25 are half way through the first hop, where 4 * 0.5 * 0.5 adds
// the full power to y.
TweenRef jump(Node& n, Vec2 to, float power, int jumps, float duration) {
    return launch<JumpTween>(&n.scene(), n, duration, to, power, jumps);
}

TweenRef shakePosition(Node& n, float duration, Vec2 strength, int vibrato, float randomness) {
    return shake(n, Wobbled::Position, duration, Vec3(strength), vibrato, randomness);
}

TweenRef shakeRotation(Node& n, float duration, Vec3 strength, int vibrato, float randomness) {
    return shake(n, Wobbled::Rotation, duration, strength, vibrato, randomness);
}

TweenRef shakeScale(Node& n, float duration, Vec3 strength, int vibrato, float randomness) {
    return shake(n, Wobbled::Scale, duration, strength, vibrato, randomness);
}

TweenRef punchPosition(Node& n, Vec2 amount, float duration, int vibrato, float elasticity) {
    return punch(n, Wobbled::Position, Vec3(amount), duration, vibrato, elasticity);
}

TweenRef punchRotation(Node& n, Vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(n, Wobbled::Rotation, amount, duration, vibrato, elasticity);
}

TweenRef punchScale(Node& n, Vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(n, Wobbled::Scale, amount, duration, vibrato, elasticity);
}

// Without `complete` values stay where they are and no completion runs; with it each tween jumps
// to its end first.
void killAll(Node& n, bool complete) { n.scene().tweens().killTarget(&n, complete); }

}  // namespace tween

}  // namespace engine

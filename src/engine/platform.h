#pragma once
// What the engine and the game need of the outside world. The platform
// layer fills these in (window, headless host, browser).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Templates;

// Game assets by relative path under assets/ (templates, texts, catalogue).
class Resources {
public:
    virtual ~Resources() = default;
    virtual std::optional<std::string> readText(const std::string& path) = 0;
};

// Persistent integers. A write is durable when it returns; a batch of writes
// is one transaction: after a crash at any instant either all of it is kept
// or none (a purchase never takes the coins without giving what they bought).
class KeyValueStore {
public:
    using Writes = std::vector<std::pair<std::string, int32_t>>;
    virtual ~KeyValueStore() = default;
    virtual std::optional<int32_t> get(const std::string& key) = 0;
    virtual void write(const Writes& batch) = 0;
    virtual std::vector<std::pair<std::string, int32_t>> all() = 0;  // sorted by key
    void set(const std::string& key, int32_t value) { write({{key, value}}); }
    int32_t getOr(const std::string& key, int32_t fallback) { return get(key).value_or(fallback); }
};

// Sound out. A channel is one playing clip; volumes are 0..1.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual int play(const std::string& clip, bool loop, float volume) = 0;  // channel, or -1
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
};

enum class HapticKind { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

class HapticOut {
public:
    virtual ~HapticOut() = default;
    virtual void pulse(HapticKind kind) = 0;
};

class Log {
public:
    virtual ~Log() = default;
    virtual void info(const std::string& line) = 0;
    virtual void error(const std::string& line) = 0;
};

struct LocalDate {
    int year = 2000, month = 1, day = 1;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDate today() = 0;
};

// The device: its language, where the game may keep files.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual std::string language() = 0;  // an English language name: "English", "Chinese", "German", ... or "Unknown"
    virtual std::string dataFolder() = 0;
};

// An XML document with element, attribute and child selection.
class XmlNode {
public:
    virtual ~XmlNode() = default;
    virtual bool isElement() const = 0;
    virtual std::string name() const = 0;
    virtual std::optional<std::string> attribute(const std::string& name) const = 0;
    virtual std::vector<std::unique_ptr<XmlNode>> children() const = 0;  // every child node, comments included
};

class XmlDocument {
public:
    virtual ~XmlDocument() = default;
    virtual bool parse(const std::string& text, std::string* error) = 0;
    virtual bool parseFile(const std::string& path, std::string* error) = 0;
    // The first node that the XPath expression selects; nullptr when none.
    virtual std::unique_ptr<XmlNode> select(const std::string& xpath) const = 0;
};

class XmlFactory {
public:
    virtual ~XmlFactory() = default;
    virtual std::unique_ptr<XmlDocument> newDocument() = 0;
};

// The publisher's ad network. Listener callbacks and the init actions must be
// delivered on the main thread, between frames (Scene::post).
struct RewardedVideoListener {
    std::function<void(const std::string& entry)> started, clicked, closed, completed;
    std::function<void(const std::string& entry, int code, const std::string& msg)> playbackError;
};
struct InterstitialListener {
    std::function<void(const std::string& entry)> shown, clicked, dismissed;
};
struct NativeAdListener {
    std::function<void(const std::string& entry)> shown, dismissed, clicked;
};
enum class BannerPosition { BottomCenter = 0, TopCenter = 1 };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialise(const std::string& contentVersion, std::function<void()> onSuccess,
                            std::function<void(const std::string& error)> onFailure) = 0;
    virtual void setRewardedVideoListener(RewardedVideoListener l) = 0;
    virtual void setInterstitialListener(InterstitialListener l) = 0;
    virtual void setNativeAdListener(NativeAdListener l) = 0;
    virtual bool isRewardedVideoReady(const std::string& entry) = 0;
    virtual void showRewardedVideo(const std::string& entry) = 0;
    virtual bool isInterstitialReady(const std::string& entry) = 0;
    virtual void showInterstitial(const std::string& entry) = 0;
    virtual void showBanner(BannerPosition position) = 0;
    virtual void dismissBanner() = 0;
    virtual void setInGameParametersListener(std::function<void(const std::map<std::string, std::string>&)> l) = 0;
    // Called once per host frame with unscaled seconds, so overlays can run on real time.
    virtual void tick(float /*unscaledSeconds*/) {}
};

// 2D physics in the units of the world it serves, y up: rigid bodies whose
// mass follows their box shapes, ray casts, and the fixed step. Bodies and
// shapes are the adapter's, named by the ids it hands out; an id is never
// handed out twice, and one the adapter does not know (or no longer has) is
// ignored.
class Physics {
public:
    using BodyId = int;
    using ShapeId = int;
    enum class BodyType { Static, Kinematic, Dynamic };
    struct Pose {
        Vec2 position;
        float angle = 0;  // radians, counter-clockwise
        bool operator==(const Pose&) const = default;
    };
    // A box in its body's own frame.
    struct Box {
        Vec2 centre;
        Vec2 halfSize;
        float angle = 0;  // radians
        bool operator==(const Box&) const = default;
    };
    struct RayHit {
        ShapeId shape = -1;
        Vec2 point, normal;
        float fraction = 0;  // along the ray, 0 at its start
    };

    virtual ~Physics() = default;
    virtual void setGravity(Vec2 acceleration) = 0;
    virtual BodyId createBody(BodyType type, Pose pose, float gravityScale) = 0;
    virtual void destroyBody(BodyId body) = 0;  // with its shapes
    virtual void setPose(BodyId body, Pose pose) = 0;
    virtual Pose pose(BodyId body) const = 0;
    virtual void setVelocity(BodyId body, Vec2 velocity) = 0;
    virtual Vec2 velocity(BodyId body) const = 0;
    virtual float mass(BodyId body) const = 0;
    // A solid box (density 1): a dynamic body's mass and centre follow its shapes.
    virtual ShapeId addBox(BodyId body, const Box& box) = 0;
    virtual void removeShape(ShapeId shape) = 0;
    // The first shape met going from `from` to `to`; a ray that starts inside
    // a shape meets it at its start.
    virtual std::optional<RayHit> rayCast(Vec2 from, Vec2 to) const = 0;
    virtual void step(float seconds) = 0;
};

struct Platform {
    Resources* resources = nullptr;
    KeyValueStore* store = nullptr;
    AudioOut* audio = nullptr;
    HapticOut* haptics = nullptr;
    Log* log = nullptr;
    Clock* clock = nullptr;
    SystemInfo* system = nullptr;
    XmlFactory* xml = nullptr;
    AdNetwork* ads = nullptr;
    Physics* physics = nullptr;
    // Compiled templates shared by the scenes of one process, read from the
    // same resources; else each scene compiles its own.
    Templates* templates = nullptr;
};

}  // namespace engine

#pragma once
// Rigid bodies and box colliders on nodes, and the scene's physics world that
// runs them on the platform's Physics.
//
// Physics happens in the world a body lives in: the space of the nearest node
// above it (or its own) that carries a Camera, in that world's units, or the
// canvas when there is none. A collider belongs to the nearest enabled body
// on its node or above it, within its world; without one it is solid ground.
// A disabled collider or body is not in the world at all.
//
// Each physics step: bodies follow their nodes wherever something other than
// physics moved them (a tween, a drag, code), colliders follow their nodes'
// places and sizes, the platform steps, and moving bodies write their pose
// (position, and turn about z) back into their nodes. A body's own scale
// applies to its colliders. Queries see the world as it is at the query.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/registry.h"

namespace engine {

class Node;
class Physics2D;

enum class BodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Behaviour {
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    float gravityScale = 1;

    ~Rigidbody2D() override;
    static void describe(TypeBuilder<Rigidbody2D>& t);

    // In world units; the mass follows the colliders (density 1).
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float mass() const;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class Physics2D;
    Physics2D* world_ = nullptr;  // while in the world
    size_t index_ = 0;
    Physics::BodyId id_ = -1;
    BodyType2D madeAs_ = BodyType2D::Dynamic;
    float madeWithGravity_ = 1;
    const Node* frame_ = nullptr;  // during a step
    // What the last write-back left in the node: if the node still holds it,
    // nothing else moved the node since.
    Vec2 leftAt_;
    Vec3 leftTurned_;
    Physics::Pose pose_;
};

class BoxCollider2D final : public Behaviour {
public:
    Vec2 size{1, 1};  // in its node's own units
    Vec2 offset;      // its centre, from the node's pivot

    ~BoxCollider2D() override;
    static void describe(TypeBuilder<BoxCollider2D>& t);

    // The body it moves with; nullptr for ground.
    Rigidbody2D* attachedRigidbody() const;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class Physics2D;
    // A node's place in its parent, as its local matrix is made from it.
    struct Placement {
        Vec2 position;
        Vec3 rotation, scale;
        bool operator==(const Placement&) const = default;
    };
    Physics2D* world_ = nullptr;
    size_t index_ = 0;
    Physics::ShapeId shape_ = -1;
    Rigidbody2D* body_ = nullptr;  // a body leaving the world detaches its colliders first
    bool resolved_ = false;
    unsigned epoch_ = 0;
    const Node* parent_ = nullptr;
    // The nodes from its own up to its body's (or its world's), not included, and their places.
    std::vector<const Node*> chain_;
    std::vector<Placement> placed_;
    Vec3 bodyScale_;
    Vec2 madeSize_, madeOffset_;
    Physics::Box box_;
};

struct RaycastHit2D {
    Ref<BoxCollider2D> collider;
    Vec2 point, normal;
    float distance = 0, fraction = 0;
    explicit operator bool() const { return collider.get() != nullptr; }
};

class Physics2D {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    explicit Physics2D(Physics* backend);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    bool available() const { return backend_ != nullptr; }
    void setGravity(Vec2 g);
    Vec2 gravity() const { return gravity_; }
    // The first enabled collider met from origin along direction within
    // distance (world units); one that holds the origin is met at once.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance);
    // One fixed step (the scene calls it after the behaviours' physics-step calls).
    void step(float seconds);
    // Brings the platform's world up to date with the nodes.
    void sync();

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    void add(Rigidbody2D& b);
    void remove(Rigidbody2D& b);
    void add(BoxCollider2D& c);
    void remove(BoxCollider2D& c);
    bool present();  // a backend, else an error line once
    void syncBody(Rigidbody2D& b);
    void makeBody(Rigidbody2D& b);
    void dropBody(Rigidbody2D& b);
    void syncCollider(BoxCollider2D& c);
    void resolve(BoxCollider2D& c);
    Rigidbody2D* bodyOn(const Node& n) const;
    void dropShape(BoxCollider2D& c);
    void writeBack(Rigidbody2D& b);
    Physics::BodyId ground();

    Physics* backend_;
    Vec2 gravity_ = kDefaultGravity;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<BoxCollider2D*> colliders_;
    std::vector<BoxCollider2D*> byShape_;  // shape id -> its collider
    Physics::BodyId ground_ = -1;
    unsigned epoch_ = 1;  // counts changes of bodies, so colliders find theirs again
    bool warned_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BodyType2D, "Dynamic", "Kinematic", "Static");

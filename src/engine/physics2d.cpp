/*
 * Keeps the platform's rigid bodies and box shapes in step with the scene's nodes. Enabled
 * behaviours join the world's lists, but their bodies and shapes are made only at the next sync,
 * which a step, a ray cast and the velocity, mass and attached-body calls each run first. A sync
 * compares each node with the values remembered from last time and touches the platform only where
 * something differs. After a step, new poses are written into the nodes and remembered, so the
 * next sync doesn't mistake them for outside moves.
 */
#include "engine/physics2d.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/camera.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

ENGINE_REGISTER(Rigidbody2D);
ENGINE_REGISTER(BoxCollider2D);

namespace {

// Degrees per radian: nodes keep their rotation in degrees, physics poses are in radians.
constexpr float kDegrees = 57.29577951308232f;

// Compares exact types, so a subclass of T doesn't count; whether the behaviour is enabled isn't
// looked at.
template <class T> bool carries(const Node& n) {
    for (auto& b : n.behaviours()) {
        const Behaviour& each = *b;
        if (typeid(each) == typeid(T)) return true;
    }
    return false;
}

// The space physics happens in for a node: the nearest camera's, or the canvas.
const Node* frameOf(const Node& n) {
    const Node* at = &n;
    // The root is never tested, since it is the answer anyway once nothing below it matched.
    for (; at->parent(); at = at->parent())
        if (carries<Camera>(*at)) return at;
    return at;
}

// A node's matrix in the space of one of its ancestors (or itself: identity).
Affine matrixIn(const Node* frame, const Node& n) {
    Affine m;
    // Parents multiply on the left, so a point goes through the node's own matrix first. The
    // frame's own matrix stays out.
    for (const Node* at = &n; at && at != frame; at = at->parent()) m = at->localMatrix() * m;
    return m;
}

// The angle, in radians, of the transformed x axis.
float turnOf(const Affine& m) { return std::atan2(m.m[1][0], m.m[0][0]); }
float columnLength(const Affine& m, int c) { return std::hypot(m.m[0][c], m.m[1][c]); }

// The two enums list their kinds in opposite orders, so a plain cast would swap Dynamic and
// Static.
Physics::BodyType toPhysics(BodyType2D t) {
    switch (t) {
    case BodyType2D::Dynamic: return Physics::BodyType::Dynamic;
    case BodyType2D::Kinematic: return Physics::BodyType::Kinematic;
    case BodyType2D::Static: return Physics::BodyType::Static;
    }
    return Physics::BodyType::Static;
}

Physics2D& worldOf(const Behaviour& b) { return b.scene().physics2d(); }

}  // namespace

// --- Rigidbody2D

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType);
    t.field("gravityScale", &Rigidbody2D::gravityScale);
}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->remove(*this);
}

void Rigidbody2D::onEnabled() { worldOf(*this).add(*this); }

void Rigidbody2D::onDisabled() {
    if (world_) world_->remove(*this);
}

Vec2 Rigidbody2D::velocity() const {
    // Without a world (disabled, or no backend) the answer is zero. The sync lets a body enabled a
    // moment ago answer too.
    if (!world_) return {};
    world_->sync();
    return id_ >= 0 ? world_->backend_->velocity(id_) : Vec2{};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!world_) return;
    world_->sync();
    if (id_ >= 0) world_->backend_->setVelocity(id_, v);
}

float Rigidbody2D::mass() const {
    if (!world_) return 0;
    world_->sync();
    return id_ >= 0 ? world_->backend_->mass(id_) : 0;
}

// --- BoxCollider2D

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size);
    t.field("offset", &BoxCollider2D::offset);
}

BoxCollider2D::~BoxCollider2D() {
    if (world_) world_->remove(*this);
}

void BoxCollider2D::onEnabled() { worldOf(*this).add(*this); }

void BoxCollider2D::onDisabled() {
    if (world_) world_->remove(*this);
}

Rigidbody2D* BoxCollider2D::attachedRigidbody() const {
    if (!world_) return nullptr;
    world_->sync();
    return body_;
}

// --- Physics2D

Physics2D::Physics2D(Physics* backend) : backend_(backend) {
    if (backend_) backend_->setGravity(gravity_);
}

Physics2D::~Physics2D() {
    // The scene's nodes are gone by now; what is left was never in a tree.
    for (Rigidbody2D* b : bodies_) b->world_ = nullptr;
    // With the pointer cleared, their destructors won't call into a world that is gone.
    for (BoxCollider2D* c : colliders_) c->world_ = nullptr;
    if (backend_ && ground_ >= 0) backend_->destroyBody(ground_);
}

bool Physics2D::present() {
    if (backend_) return true;
    if (!warned_) logError("2D physics: this platform has none; bodies and colliders stay still and rays meet nothing");
    warned_ = true;
    return false;
}

void Physics2D::setGravity(Vec2 g) {
    gravity_ = g;
    if (backend_) backend_->setGravity(g);
}

void Physics2D::add(Rigidbody2D& b) {
    // With no backend world_ stays null, which turns the later calls on the body into no-ops.
    if (b.world_ || !present()) return;
    b.world_ = this;
    b.index_ = bodies_.size();
    bodies_.push_back(&b);
}

void Physics2D::remove(Rigidbody2D& b) {
    if (b.world_ != this) return;
    dropBody(b);
    // The last entry fills the gap and takes over its index, so removal needs no search but
    // changes the list's order. For the last entry itself this is a harmless self-assignment.
    bodies_[b.index_] = bodies_.back();
    bodies_[b.index_]->index_ = b.index_;
    bodies_.pop_back();
    b.world_ = nullptr;
}

void Physics2D::add(BoxCollider2D& c) {
    if (c.world_ || !present()) return;
    c.world_ = this;
    c.index_ = colliders_.size();
    // Forces a fresh search for the body, as the tree may have changed while the collider was out
    // of the world.
    c.resolved_ = false;
    colliders_.push_back(&c);
}

void Physics2D::remove(BoxCollider2D& c) {
    if (c.world_ != this) return;
    dropShape(c);
    colliders_[c.index_] = colliders_.back();
    colliders_[c.index_]->index_ = c.index_;
    colliders_.pop_back();
    c.world_ = nullptr;
    c.body_ = nullptr;
}

Physics::BodyId Physics2D::ground() {
    // Made on first need and shared by every collider without a body. It sits at the origin
    // unturned, so boxes on it are given directly in world coordinates.
    if (ground_ < 0) ground_ = backend_->createBody(Physics::BodyType::Static, {}, 0);
    return ground_;
}

void Physics2D::makeBody(Rigidbody2D& b) {
    Affine m = matrixIn(b.frame_, b.node());
    b.pose_ = {m.t.xy(), turnOf(m)};
    b.id_ = backend_->createBody(toPhysics(b.bodyType), b.pose_, b.gravityScale);
    b.madeAs_ = b.bodyType;
    b.madeWithGravity_ = b.gravityScale;
    b.leftAt_ = b.node().anchoredPosition();
    b.leftTurned_ = b.node().rawLocalRotation();
    // Makes every collider look for its body again at its next sync.
    ++epoch_;
}

void Physics2D::dropBody(Rigidbody2D& b) {
    if (b.id_ < 0) return;
    // Its colliders' shapes go with it; they find their place again.
    for (BoxCollider2D* c : colliders_)
        if (c->body_ == &b) {
            // Done before the body is destroyed, so that byShape_ keeps no entry for shapes that
            // vanish with it.
            dropShape(*c);
            c->body_ = nullptr;
            c->resolved_ = false;
        }
    backend_->destroyBody(b.id_);
    b.id_ = -1;
    ++epoch_;
}

void Physics2D::syncBody(Rigidbody2D& b) {
    b.frame_ = frameOf(b.node());
    // Type and gravity scale are given only at creation, so a change of either means a new body.
    if (b.id_ >= 0 && (b.madeAs_ != b.bodyType || b.madeWithGravity_ != b.gravityScale)) dropBody(b);
    if (b.id_ < 0) {
        makeBody(b);
        return;
    }
    if (b.node().anchoredPosition() == b.leftAt_ && b.node().rawLocalRotation() == b.leftTurned_) return;
    // Moved by something else: the body goes where the node went.
    Affine m = matrixIn(b.frame_, b.node());
    b.pose_ = {m.t.xy(), turnOf(m)};
    backend_->setPose(b.id_, b.pose_);
    b.leftAt_ = b.node().anchoredPosition();
    b.leftTurned_ = b.node().rawLocalRotation();
}

void Physics2D::writeBack(Rigidbody2D& b) {
    // A body on the frame node itself has no place within that frame to write to. Past this check
    // the node surely has a parent.
    if (b.id_ < 0 || b.bodyType == BodyType2D::Static || &b.node() == b.frame_) return;
    Physics::Pose pose = backend_->pose(b.id_);
    if (pose == b.pose_) return;
    b.pose_ = pose;
    Node& n = b.node();
    Affine parent = matrixIn(b.frame_, *n.parent());
    n.setLocalPosition(parent.inverse().apply(Vec3(pose.position)).xy());
    Vec3 turned = n.rawLocalRotation();
    // The pose's angle is relative to the frame, the node's to its parent: a body at 1.571 rad
    // under a parent turned 0.524 rad gets about 60 degrees. x and y turns are kept.
    turned.z = (pose.angle - turnOf(parent)) * kDegrees;
    n.setLocalRotation(turned);
    // Read back from the node rather than computed, because syncBody compares for exact equality.
    b.leftAt_ = n.anchoredPosition();
    b.leftTurned_ = n.rawLocalRotation();
}

// The body in the world on this node, if any.
Rigidbody2D* Physics2D::bodyOn(const Node& n) const {
    for (auto& b : n.behaviours()) {
        const Behaviour& each = *b;
        // A disabled body has no world_, so the search passes it by and goes on upwards.
        if (typeid(each) == typeid(Rigidbody2D))
            if (auto* body = static_cast<Rigidbody2D*>(b.get()); body->world_ == this) return body;
    }
    return nullptr;
}

void Physics2D::resolve(BoxCollider2D& c) {
    Rigidbody2D* body = nullptr;
    c.chain_.clear();
    for (const Node* at = &c.node();; at = at->parent()) {
        // The body is looked for before the edge test, so one on the camera's own node still
        // counts.
        if ((body = bodyOn(*at))) break;
        if (!at->parent() || carries<Camera>(*at)) break;  // its world's edge: ground
        c.chain_.push_back(at);
    }
    // A shape belongs to the body it was added to, so it can't move over to another.
    if (body != c.body_) dropShape(c);
    c.body_ = body;
    c.placed_.assign(c.chain_.size(), {});
    c.parent_ = c.node().parent();
    c.epoch_ = epoch_;
    c.resolved_ = true;
}

void Physics2D::dropShape(BoxCollider2D& c) {
    if (c.shape_ < 0) return;
    backend_->removeShape(c.shape_);
    byShape_[static_cast<size_t>(c.shape_)] = nullptr;
    c.shape_ = -1;
}

void Physics2D::syncCollider(BoxCollider2D& c) {
    if (!c.resolved_ || c.epoch_ != epoch_ || c.parent_ != c.node().parent()) resolve(c);
    Rigidbody2D* body = c.body_;
    if (body && body->id_ < 0) return;  // made at the next sync of bodies
    bool same = c.shape_ >= 0 && c.madeSize_ == c.size && c.madeOffset_ == c.offset;
    // No early exit: every changed place must be stored, or the next sync would see an old change
    // as new.
    for (size_t i = 0; i < c.chain_.size(); ++i) {
        const Node& n = *c.chain_[i];
        BoxCollider2D::Placement now{n.localPosition(), n.rawLocalRotation(), n.localScale()};
        if (!(now == c.placed_[i])) {
            c.placed_[i] = now;
            same = false;
        }
    }
    Vec3 bodyScale = body ? body->node().localScale() : Vec3{1, 1, 1};
    if (bodyScale != c.bodyScale_) same = false;
    if (same) return;
    c.bodyScale_ = bodyScale;
    c.madeSize_ = c.size;
    c.madeOffset_ = c.offset;

    // The box in its body's frame (a body is placed by its position and turn;
    // its scale, and the nodes between, shape the box), or in its world for ground.
    Affine m;
    for (const Node* n : c.chain_) m = n->localMatrix() * m;
    if (body) m = Affine::trs({}, {}, bodyScale) * m;
    Vec3 centre = m.apply(Vec3(c.offset));
    // Example: size {2, 1} and offset {1, 0} on the body's own node, scaled {3, 2, 1}, give centre
    // {3, 0}, half size {3, 1} and angle 0.
    Physics::Box box{centre.xy(), {c.size.x / 2 * columnLength(m, 0), c.size.y / 2 * columnLength(m, 1)}, turnOf(m)};
    // Different inputs can give the same box, such as half the size at twice the scale with no
    // offset; the shape then stays.
    if (c.shape_ >= 0 && box == c.box_) return;
    dropShape(c);
    c.box_ = box;
    c.shape_ = backend_->addBox(body ? body->id_ : ground(), box);
    if (c.shape_ < 0) return;
    // Ids index the table directly: id 5 with three slots grows it to six, the new ones null until
    // filled.
    if (byShape_.size() <= static_cast<size_t>(c.shape_)) byShape_.resize(static_cast<size_t>(c.shape_) + 1, nullptr);
    byShape_[static_cast<size_t>(c.shape_)] = &c;
}

void Physics2D::sync() {
    if (!backend_) return;
    // Bodies go first: colliders need their ids, and a body made or dropped here changes the epoch
    // they check.
    for (Rigidbody2D* b : bodies_) syncBody(*b);
    for (BoxCollider2D* c : colliders_) syncCollider(*c);
}

void Physics2D::step(float seconds) {
    if (!backend_ || (bodies_.empty() && colliders_.empty())) return;
    sync();
    backend_->step(seconds);
    for (Rigidbody2D* b : bodies_) writeBack(*b);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D out;
    if (!backend_) return out;
    sync();
    float length = direction.length();
    // The direction needn't be of unit length: {3, 4} with distance 10 is scaled by 2 and ends at
    // origin + {6, 8}. A zero direction or a distance not above zero leaves a ray of no length at
    // the origin.
    Vec2 to = length > 0 && distance > 0 ? origin + direction * (distance / length) : origin;
    auto hit = backend_->rayCast(origin, to);
    if (!hit || hit->shape < 0 || static_cast<size_t>(hit->shape) >= byShape_.size()) return out;
    BoxCollider2D* c = byShape_[static_cast<size_t>(hit->shape)];
    if (!c) return out;
    out.collider = c;
    out.point = hit->point;
    out.normal = hit->normal;
    out.fraction = hit->fraction;
    // The fraction is of the whole ray: 0.25 of a ray 10 long is 2.5 world units.
    out.distance = hit->fraction * (to - origin).length();
    return out;
}

}  // namespace engine

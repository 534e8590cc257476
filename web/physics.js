// The game's 2D physics on Box2D 2.4.1 compiled to WebAssembly (box2d-wasm),
// for src/platform/web/browser_physics.cpp: worlds, bodies and boxes by the
// numbers the game knows them by, set up as the desktop's adapter sets them
// up (src/platform/physics/box2d_physics.cpp).
const kVelocityIterations = 8, kPositionIterations = 3;
const kFriction = 0.4;
const kLinearSlop = 0.005;  // Box2D's b2_linearSlop
const kEpsilon = 1.1920929e-7;  // Box2D's b2_epsilon
const kThinnestHalf = kLinearSlop / 2;  // Box2D cannot weigh a box without area

export class Physics {
    constructor(box2d) {
        this.b = box2d;
        this.worlds = new Map();
        this.next = 1;
        this.v = new box2d.b2Vec2(0, 0);  // scratch, so that calls allocate nothing
        this.u = new box2d.b2Vec2(0, 0);
    }

    vec(x, y, into = this.v) {
        into.Set(x, y);
        return into;
    }

    world() {
        const w = { world: new this.b.b2World(this.vec(0, -9.81)), bodies: [], shapes: [], shapeOf: new Map() };
        const id = this.next++;
        this.worlds.set(id, w);
        return id;
    }

    close(id) {
        const w = this.worlds.get(id);
        if (!w) return;
        this.b.destroy(w.world);
        this.worlds.delete(id);
    }

    gravity(id, x, y) { this.worlds.get(id).world.SetGravity(this.vec(x, y)); }

    body(id, type, x, y, angle, gravityScale) {
        const b = this.b, w = this.worlds.get(id);
        const def = new b.b2BodyDef();
        def.set_type([b.b2_staticBody, b.b2_kinematicBody, b.b2_dynamicBody][type]);
        def.set_position(this.vec(x, y));
        def.set_angle(angle);
        def.set_gravityScale(gravityScale);
        w.bodies.push(w.world.CreateBody(def));
        b.destroy(def);
        return w.bodies.length - 1;
    }

    // A body by number, or null: an old number never names a new body.
    find(w, body) { return body >= 0 && body < w.bodies.length ? w.bodies[body] : null; }

    destroy(id, body) {
        const w = this.worlds.get(id), it = this.find(w, body);
        if (!it) return;
        for (let f = it.GetFixtureList(); this.b.getPointer(f) !== 0; f = f.GetNext()) {
            const shape = w.shapeOf.get(this.b.getPointer(f));
            w.shapes[shape] = null;
            w.shapeOf.delete(this.b.getPointer(f));
        }
        w.world.DestroyBody(it);
        w.bodies[body] = null;
    }

    place(id, body, x, y, angle) { this.find(this.worlds.get(id), body)?.SetTransform(this.vec(x, y), angle); }

    pose(id, body) {
        const it = this.find(this.worlds.get(id), body);
        if (!it) return null;
        const p = it.GetPosition();
        return [p.get_x(), p.get_y(), it.GetAngle()];
    }

    push(id, body, x, y) { this.find(this.worlds.get(id), body)?.SetLinearVelocity(this.vec(x, y)); }

    velocity(id, body) {
        const it = this.find(this.worlds.get(id), body);
        if (!it) return null;
        const v = it.GetLinearVelocity();
        return [v.get_x(), v.get_y()];
    }

    mass(id, body) { return this.find(this.worlds.get(id), body)?.GetMass() ?? 0; }

    box(id, body, cx, cy, hx, hy, angle) {
        const b = this.b, w = this.worlds.get(id), it = this.find(w, body);
        if (!it) return -1;
        const polygon = new b.b2PolygonShape();
        polygon.SetAsBox(Math.max(hx, kThinnestHalf), Math.max(hy, kThinnestHalf), this.vec(cx, cy), angle);
        const def = new b.b2FixtureDef();
        def.set_shape(polygon);
        def.set_density(1);
        def.set_friction(kFriction);
        const fixture = it.CreateFixture(def);
        b.destroy(def);
        b.destroy(polygon);
        w.shapes.push(fixture);
        w.shapeOf.set(b.getPointer(fixture), w.shapes.length - 1);
        return w.shapes.length - 1;
    }

    unbox(id, shape) {
        const w = this.worlds.get(id), f = shape >= 0 && shape < w.shapes.length ? w.shapes[shape] : null;
        if (!f) return;
        w.shapeOf.delete(this.b.getPointer(f));
        f.GetBody().DestroyFixture(f);
        w.shapes[shape] = null;
    }

    // The nearest fixture along the ray, or the first that holds its start.
    ray(id, ax, ay, bx, by) {
        const b = this.b, w = this.worlds.get(id);
        const a = new b.b2Vec2(ax, ay);
        let holding = null;
        const query = Object.assign(new b.JSQueryCallback(), {
            ReportFixture: pointer => {
                const f = b.wrapPointer(pointer, b.b2Fixture);
                if (!f.TestPoint(a)) return true;
                holding = f;
                return false;
            },
        });
        const around = new b.b2AABB();
        around.set_lowerBound(this.vec(ax - kLinearSlop, ay - kLinearSlop));
        around.set_upperBound(this.vec(ax + kLinearSlop, ay + kLinearSlop, this.u));
        w.world.QueryAABB(query, around);
        b.destroy(around);
        b.destroy(query);
        let hit = null;
        if (holding) {
            // Inside from the start: met at once, facing back along the ray.
            let nx = ax - bx, ny = ay - by;
            const length = Math.hypot(nx, ny);
            [nx, ny] = length < kEpsilon ? [0, 0] : [nx / length, ny / length];
            hit = [w.shapeOf.get(b.getPointer(holding)), ax, ay, nx, ny, 0];
        } else if ((bx - ax) ** 2 + (by - ay) ** 2 > kEpsilon * kEpsilon) {
            let nearest = null;
            const ray = Object.assign(new b.JSRayCastCallback(), {
                ReportFixture: (fixture, point, normal, fraction) => {
                    if (nearest && fraction > nearest[5]) return nearest[5];
                    const p = b.wrapPointer(point, b.b2Vec2), n = b.wrapPointer(normal, b.b2Vec2);
                    nearest = [w.shapeOf.get(fixture), p.get_x(), p.get_y(), n.get_x(), n.get_y(), fraction];
                    return fraction;
                },
            });
            w.world.RayCast(ray, a, this.vec(bx, by));
            b.destroy(ray);
            hit = nearest;
        }
        b.destroy(a);
        return hit;
    }

    step(id, seconds) { this.worlds.get(id).world.Step(seconds, kVelocityIterations, kPositionIterations); }
}

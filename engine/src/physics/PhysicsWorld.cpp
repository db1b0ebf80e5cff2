/*
 * Simulates the bodies of one scene with Box2D in fixed steps and keeps scene nodes and simulated
 * bodies in agreement. Frame time enters through step, which runs stepOnce as often as the
 * saved-up time allows; each run copies node places to bodies, advances Box2D, writes the results
 * back and then tells the listeners about contacts. Box2D's callbacks arrive while its world is
 * locked, so they only fill a queue and a contact table shared with the later delivery. A
 * listener's answer therefore acts from the following step on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "physics/PhysicsInternal.h"

namespace qe {

namespace physics {

// Refers to the contact being dispatched, or null outside a dispatch. It is returned by reference
// because Impl::dispatch sets and restores it.
PhysicsContact*& currentContact() {
    static PhysicsContact* contact = nullptr;
    return contact;
}

}  // namespace physics

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPpm = PhysicsWorld::kPointsPerMetre;
// After the nodes' own updates of the frame (they run at priority 0), so that what the game did
// this frame is simulated this frame.
constexpr int kStepPriority = 1000;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A node that moved less than this since the last copy is not teleported (conversions through
// the parents round a little).
constexpr float kMoveTolerance = 1.0e-3f;
// A smaller change of scale does not rebuild the fixtures, which would destroy and recreate all of
// them and end their contacts.
constexpr float kScaleTolerance = 1.0e-4f;

// A plain scaling without an offset, so it serves velocities and gravity as well as positions.
b2Vec2 toMetres(Vec2 p) { return {p.x / kPpm, p.y / kPpm}; }
Vec2 toPoints(const b2Vec2& m) { return {m.x * kPpm, m.y * kPpm}; }
// Box2D turns counter-clockwise in radians; nodes clockwise in degrees.
float toAngle(float degreesClockwise) { return -degreesClockwise * kPi / 180.0f; }
// The inverse of toAngle: 90 degrees clockwise becomes -pi/2 radians, and -pi/2 comes back as 90.
float toDegrees(float angle) { return -angle * 180.0f / kPi; }

// Reads back the pointer that buildFixtures stored in the fixture's user data.
PhysicsShape* shapeOf(b2Fixture* fixture) { return reinterpret_cast<PhysicsShape*>(fixture->GetUserData().pointer); }

// Where a node sits in its scene: the parents' transform into scene space, their summed rotation
// and the product of every scale down to the node.
struct NodeFrame {
    AffineTransform parentToScene;
    float parentRotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

// Walks from the node's parent up to, but not including, the scene. Outer transforms multiply from
// the left, so a point passes through the nearest parent first. With parents turned by 30 and 20
// degrees, parentRotation is 50; the node's own rotation is left for the caller to add. Only the
// scale includes the node itself.
NodeFrame frameOf(const Node* node, const Node* scene) {
    NodeFrame f;
    f.scale = {node->getScaleX(), node->getScaleY()};
    if (node == scene) return f;
    for (const Node* p = node->getParent(); p && p != scene; p = p->getParent()) {
        f.parentToScene = p->getNodeToParentTransform() * f.parentToScene;
        f.parentRotation += p->getRotation();
        f.scale.x *= p->getScaleX();
        f.scale.y *= p->getScaleY();
    }
    return f;
}

}  // namespace

// Serves Box2D as both contact filter and contact listener. ShouldCollide decides which pairs get
// a contact, BeginContact opens its state, PreSolve obeys the stored decision at each step, and
// deliver replaces a pending decision with the listeners' answer.
struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
    // Pending counts as not solved in PreSolve, so a reported pair does not push each other before
    // the listeners have answered.
    enum class Decision { Pending, Solve, Ignore };
    struct ContactState {
        // Tells contacts apart when Box2D reuses the address of a destroyed b2Contact for a new
        // one.
        std::uint64_t serial = 0;
        bool reported = false;
        Decision decision = Decision::Solve;
    };
    // One event waiting for delivery. The RefPtrs keep shapes and bodies alive until then, while
    // the b2Contact may already be destroyed, so its pointer serves only as a lookup key and must
    // not be dereferenced.
    struct Queued {
        PhysicsContact::EventCode code;
        std::uint64_t serial;
        b2Contact* contact;
        RefPtr<PhysicsShape> a, b;
        RefPtr<PhysicsBody> bodyA, bodyB;
        Vec2 normal;
        std::vector<Vec2> points;
    };

    explicit Impl(PhysicsWorld& w) : owner(w), world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    // --- Box2D's callbacks: they only record; nothing here touches the world -------------------

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // Shapes of the same body never meet. A pair that is only to be reported must pass too,
        // since without a contact Box2D would not call BeginContact; PreSolve then keeps such a
        // pair from pushing.
        const PhysicsShape* a = shapeOf(fa);
        const PhysicsShape* b = shapeOf(fb);
        if (!a || !b || a->getBody() == b->getBody()) return false;
        return PhysicsShape::reportsContact(*a, *b) || PhysicsShape::collides(*a, *b);
    }

    void BeginContact(b2Contact* contact) override {
        PhysicsShape* a = shapeOf(contact->GetFixtureA());
        PhysicsShape* b = shapeOf(contact->GetFixtureB());
        if (!a || !b) return;
        ContactState state;
        // Incremented before use, so serials start at 1 and 0 is never handed out.
        state.serial = ++nextSerial;
        state.reported = PhysicsShape::reportsContact(*a, *b);
        const bool collides = PhysicsShape::collides(*a, *b);
        // A reported contact waits for the listeners' answer before it is solved.
        state.decision = state.reported ? Decision::Pending : (collides ? Decision::Solve : Decision::Ignore);
        contacts[contact] = state;
        if (!state.reported) return;
        Queued q{PhysicsContact::EventCode::Begin, state.serial, contact, a, b, a->getBody(), b->getBody(), {}, {}};
        // The points are copied now because the contact can change or vanish before delivery.
        // Sensor contacts have no manifold points in Box2D, so their event carries no points. The
        // normal is a unit direction from A to B and needs no conversion to points.
        if (contact->GetManifold()->pointCount > 0) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            q.normal = {manifold.normal.x, manifold.normal.y};
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                q.points.push_back(toPoints(manifold.points[i]));
        }
        queue.push_back(std::move(q));
    }

    // Runs when shapes part, but also when a touching fixture or body is destroyed, so it can be
    // called outside a step. The event then waits for the next delivery.
    void EndContact(b2Contact* contact) override {
        auto it = contacts.find(contact);
        if (it == contacts.end()) return;
        // Copied because erasing the entry invalidates the iterator, and the serial is still
        // needed below.
        const ContactState state = it->second;
        contacts.erase(it);
        if (!state.reported) return;
        PhysicsShape* a = shapeOf(contact->GetFixtureA());
        PhysicsShape* b = shapeOf(contact->GetFixtureB());
        // Queuing would take references to a body that is already being destroyed. The end goes
        // unreported, and the serial is forgotten so that the set does not keep it.
        if (!a || !b || a->getBody() == dying || b->getBody() == dying) {
            delivered.erase(state.serial);
            return;
        }
        queue.push_back(
            {PhysicsContact::EventCode::Separate, state.serial, contact, a, b, a->getBody(), b->getBody(), {}, {}});
    }

    // Box2D enables a contact again at each update, so one that must not be solved has to be
    // disabled anew in every step. A contact without a stored state falls back to the shapes' own
    // filter.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        auto it = contacts.find(contact);
        bool solve = false;
        if (it != contacts.end()) {
            solve = it->second.decision == Decision::Solve;
        } else {
            const PhysicsShape* a = shapeOf(contact->GetFixtureA());
            const PhysicsShape* b = shapeOf(contact->GetFixtureB());
            solve = a && b && PhysicsShape::collides(*a, *b);
        }
        if (!solve) contact->SetEnabled(false);
    }

    // --- bodies ----------------------------------------------------------------------------------

    void createBody(PhysicsBody& body, Vec2 position, float rotation) {
        // Creates the Box2D body without fixtures and marks shapes and properties dirty, so the
        // same pass of syncFromNodes fills them in. Storing the start place as the synced one
        // keeps that pass from teleporting the new body.
        b2BodyDef def;
        def.type = body.dynamic_ ? b2_dynamicBody : b2_staticBody;
        def.position = toMetres(position);
        def.angle = toAngle(rotation);
        const b2Vec2 v = toMetres(body.velocity_);
        def.linearVelocity = v;
        def.angularVelocity = toAngle(body.angularVelocity_);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
        body.b2Body_ = world.CreateBody(&def);
        body.world_ = &owner;
        body.syncedPosition_ = position;
        body.syncedRotation_ = rotation;
        body.shapesDirty_ = true;
        body.propertiesDirty_ = true;
        bodies.push_back(&body);
    }

    // Takes the head of the list each time, because DestroyFixture unlinks and frees the fixture
    // and following its next pointer would read freed memory. Touching contacts end through
    // EndContact.
    void destroyFixtures(PhysicsBody& body) {
        if (!body.b2Body_) return;
        while (b2Fixture* f = body.b2Body_->GetFixtureList()) body.b2Body_->DestroyFixture(f);
    }

    // Makes all fixtures anew from the engine's shapes, because Box2D stores final sizes and
    // cannot rescale a fixture. The scale used is remembered so that syncFromNodes notices a later
    // change.
    void buildFixtures(PhysicsBody& body, Vec2 scale) {
        destroyFixtures(body);
        body.builtScale_ = scale;
        const auto scaled = [scale](Vec2 p) { return Vec2{p.x * scale.x, p.y * scale.y}; };
        for (const auto& shape : body.shapes_) {
            b2FixtureDef def;
            def.density = shape->getMaterial().density;
            def.friction = shape->getMaterial().friction;
            def.restitution = shape->getMaterial().restitution;
            def.isSensor = shape->isSensor();
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(shape.get());
            switch (shape->getType()) {
                case PhysicsShapeType::Circle: {
                    // A circle cannot become an ellipse, so it takes the mean of both scales:
                    // radius 10 at scales 2 and 1 gives 15. The absolute values keep a mirrored
                    // node's radius positive.
                    const float radius = shape->getRadius() * (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;
                    // Written as a negation so that a NaN radius is dropped along with one that is
                    // too small.
                    if (!(radius >= physics::kMinRadius)) break;
                    b2CircleShape circle;
                    circle.m_radius = radius / kPpm;
                    circle.m_p = toMetres(scaled(shape->getOffset()));
                    // Pointing at a local is enough here and below, since CreateFixture clones the
                    // shape.
                    def.shape = &circle;
                    body.b2Body_->CreateFixture(&def);
                    break;
                }
                case PhysicsShapeType::Polygon:
                    for (const auto& piece : shape->getPieces()) {
                        std::vector<Vec2> corners;
                        for (const Vec2& p : piece) corners.push_back(scaled(p));
                        // A flat scale can collapse a piece; what is left must still be sound.
                        for (const auto& sound : physics::convexPieces(corners)) {
                            // The array is of fixed size, so this depends on convexPieces
                            // returning no piece with more than kMaxPolygonCorners corners.
                            b2Vec2 vertices[physics::kMaxPolygonCorners];
                            for (std::size_t i = 0; i < sound.size(); ++i) vertices[i] = toMetres(sound[i]);
                            b2PolygonShape polygon;
                            polygon.Set(vertices, static_cast<int>(sound.size()));
                            def.shape = &polygon;
                            body.b2Body_->CreateFixture(&def);
                        }
                    }
                    break;
                case PhysicsShapeType::EdgeSegment:
                case PhysicsShapeType::EdgeChain:
                    for (const auto& chain : shape->getPieces()) {
                        const std::size_t n = chain.size();
                        // A closed chain has one more edge, from the last corner back to the
                        // first, which the index modulo n finds. Four corners give 4 edges when
                        // closed and 3 when open.
                        const std::size_t edges = shape->isClosedChain() ? n : n - 1;
                        for (std::size_t i = 0; i < edges; ++i) {
                            const Vec2 a = scaled(chain[i]);
                            const Vec2 b = scaled(chain[(i + 1) % n]);
                            // Measured after scaling, in points, because a small scale can shrink
                            // an edge to almost nothing, and Box2D needs edges with length.
                            if (a.distance(b) <= physics::kWeldDistance) continue;
                            b2EdgeShape edge;
                            edge.SetTwoSided(toMetres(a), toMetres(b));
                            def.shape = &edge;
                            body.b2Body_->CreateFixture(&def);
                        }
                    }
                    break;
            }
        }
        body.shapesDirty_ = false;
        body.propertiesDirty_ = true;  // the mass follows the fixtures
    }

    void applyProperties(PhysicsBody& body) {
        b2Body* b = body.b2Body_;
        const b2BodyType type = body.dynamic_ ? b2_dynamicBody : b2_staticBody;
        // Called only on a real change, because SetType recomputes the mass and destroys the
        // body's contacts.
        if (b->GetType() != type) b->SetType(type);
        b->SetGravityScale(body.gravityEnabled_ ? 1.0f : 0.0f);
        b->SetFixedRotation(!body.rotationEnabled_);
        b->SetLinearDamping(body.linearDamping_);
        b->SetAngularDamping(body.angularDamping_);
        // Must come after the type and fixed-rotation calls, since both can make Box2D recompute
        // the mass from the fixtures and discard the one set here.
        if (body.dynamic_ && body.mass_ > 0.0f) {
            b2MassData mass;
            b->GetMassData(&mass);
            const float factor = mass.mass > 0.0f ? body.mass_ / mass.mass : 1.0f;
            // Inertia grows with the mass so that the body keeps its mass distribution. With a
            // computed mass of 2 and inertia of 3, asking for mass 6 gives a factor of 3 and an
            // inertia of 9.
            mass.I = mass.mass > 0.0f ? mass.I * factor : 0.0f;
            mass.mass = body.mass_;
            b->SetMassData(&mass);
        }
        body.propertiesDirty_ = false;
    }

    // Drops the body from the simulation now. Box2D reports its touching contacts as ended.
    void removeBody(PhysicsBody& body, bool isDying) {
        if (body.b2Body_) {
            // Set only around DestroyBody, which calls EndContact from inside. For a body that
            // lives on it stays null, so its ended contacts are still queued as Separate events.
            dying = isDying ? &body : nullptr;
            world.DestroyBody(body.b2Body_);
            dying = nullptr;
        }
        body.b2Body_ = nullptr;
        body.world_ = nullptr;
        // std::remove keeps the order of the remaining bodies.
        bodies.erase(std::remove(bodies.begin(), bodies.end(), &body), bodies.end());
    }

    // Matches the attached bodies with this world's scene and copies node places to bodies.
    void syncFromNodes() {
        Scene* scene = owner.scene_;
        // A separate list of references, so that a detachment inside the loop neither disturbs the
        // iteration nor frees the body in hand.
        std::vector<RefPtr<PhysicsBody>> attached = physics::attachedBodies();
        for (const RefPtr<PhysicsBody>& ref : attached) {
            PhysicsBody& body = *ref;
            Node* node = body.getNode();
            if (!node) continue;
            if (node->referenceCount() == 1) {  // only the attachment holds the node
                body.removeFromNode();
                continue;
            }
            const bool here = node->isRunning() && node->isInSubtreeOf(scene);
            if (!here) {
                // A body simulated by another world is left to that world. One leaving this world
                // lives on, so false lets its contacts report their end.
                if (body.world_ == &owner) removeBody(body, false);
                continue;
            }
            // A node moved on stage here from another physics scene (which may not be stepping
            // any more) comes along with its body.
            if (body.world_ && body.world_ != &owner) body.world_->dropBody(body, false);
            const NodeFrame frame = frameOf(node, scene);
            const Vec2 position = frame.parentToScene.apply(node->getPosition());
            const float rotation = frame.parentRotation + node->getRotation();
            // With an unusable place the body keeps its last simulated one, and a body not yet
            // created waits for a later step.
            if (!physics::isUsable(position) || !std::isfinite(rotation)) continue;
            if (!body.b2Body_) createBody(body, position, rotation);

            if (std::fabs(frame.scale.x - body.builtScale_.x) > kScaleTolerance ||
                std::fabs(frame.scale.y - body.builtScale_.y) > kScaleTolerance)
                body.shapesDirty_ = true;
            // The order matters: building fixtures marks the properties dirty, because new
            // fixtures reset the mass, and applyProperties then sets it again in the same pass.
            if (body.shapesDirty_) buildFixtures(body, frame.scale);
            if (body.propertiesDirty_) applyProperties(body);
            if (body.filterDirty_) {
                // Refilter makes Box2D ask ShouldCollide again for contacts that already exist,
                // which it would otherwise not do.
                for (b2Fixture* f = body.b2Body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
                body.filterDirty_ = false;
            }
            // The synced values are what the last step wrote, so a difference means that the node
            // was moved from outside. If the step left it at x 100 and the game set 150, the body
            // is teleported; if it still reads 100, Box2D's state stays untouched.
            if (position.distance(body.syncedPosition_) > kMoveTolerance ||
                std::fabs(rotation - body.syncedRotation_) > kMoveTolerance) {
                body.b2Body_->SetTransform(toMetres(position), toAngle(rotation));
                // SetTransform does not wake a sleeping body, which would otherwise hang at its
                // new place.
                body.b2Body_->SetAwake(true);
                body.syncedPosition_ = position;
                body.syncedRotation_ = rotation;
            }
        }
    }

    // Dynamic bodies move their nodes.
    void writeToNodes() {
        // Static bodies are skipped because their nodes lead and the simulation does not move
        // them. The frame is computed afresh for each node, since a body handled earlier in this
        // loop may have moved one of its parents.
        Scene* scene = owner.scene_;
        for (PhysicsBody* body : bodies) {
            if (!body->dynamic_ || !body->b2Body_) continue;
            Node* node = body->getNode();
            if (!node) continue;
            const Vec2 position = toPoints(body->b2Body_->GetPosition());
            const float rotation = toDegrees(body->b2Body_->GetAngle());
            const NodeFrame frame = frameOf(node, scene);
            node->setPosition(frame.parentToScene.inverse().apply(position));
            // Takes the parents' turn off again: a body at 70 degrees under parents turned by 50
            // gives the node 20. With rotation disabled the node's own angle is left alone.
            if (body->rotationEnabled_) node->setRotation(rotation - frame.parentRotation);
            // Recording the body's place as synced keeps the next syncFromNodes from taking this
            // movement for one made by the game.
            body->syncedPosition_ = position;
            body->syncedRotation_ = rotation;
        }
    }

    // Sends the contact to the listeners and returns their answer. The previous current contact is
    // put back afterwards, so a dispatch started from within a listener does not clear the outer
    // one. The contact lives on the caller's stack and must not be kept by listeners.
    bool dispatch(PhysicsContact& contact) {
        PhysicsContact*& current = physics::currentContact();
        PhysicsContact* outer = current;
        current = &contact;
        Director::getInstance().getEventDispatcher().dispatchCustomEvent(PhysicsWorld::kContactEventName, &contact);
        current = outer;
        return contact.isSolveAccepted();
    }

    // Hands the contacts of the step to the listeners. They may change anything, so every entry
    // is checked against what is still simulated before it is delivered.
    void deliver() {
        while (!queue.empty()) {
            std::vector<Queued> events;
            // Listeners can remove bodies, which queues new events. Swapping keeps the loop below
            // on a vector that does not change, and the outer loop picks up what was added.
            events.swap(queue);
            for (Queued& e : events) {
                // Live means that both bodies are still in this world and both shapes still belong
                // to the bodies they had when the event was queued.
                const bool live = e.bodyA->world_ == &owner && e.bodyB->world_ == &owner &&
                                  e.a->getBody() == e.bodyA.get() && e.b->getBody() == e.bodyB.get();
                if (e.code == PhysicsContact::EventCode::Begin) {
                    // The serial is not entered in delivered, so the matching Separate is skipped
                    // as well and listeners do not hear of an end without a beginning.
                    if (!live) continue;
                    PhysicsContact contact(&owner, e.code, e.a.get(), e.b.get(), e.bodyA.get(), e.bodyB.get(), e.normal,
                                           std::move(e.points));
                    const bool accepted = dispatch(contact);
                    delivered.insert(e.serial);
                    // The contact may have ended since, and its address may already belong to
                    // another one; the serial confirms that it is the same. The filter is asked
                    // again here because listeners may have changed the masks.
                    if (auto it = contacts.find(e.contact); it != contacts.end() && it->second.serial == e.serial)
                        it->second.decision =
                            accepted && PhysicsShape::collides(*e.a, *e.b) ? Decision::Solve : Decision::Ignore;
                } else {
                    // Only a contact whose beginning was told ends.
                    if (delivered.erase(e.serial) == 0) continue;
                    // Sent even if the bodies have left this world, so that listeners can close
                    // what they began. It carries no normal or points, and the answer is not used.
                    PhysicsContact contact(&owner, e.code, e.a.get(), e.b.get(), e.bodyA.get(), e.bodyB.get(), {}, {});
                    dispatch(contact);
                }
            }
        }
    }

    PhysicsWorld& owner;
    b2World world;
    std::vector<PhysicsBody*> bodies;  // simulated here, in the order they came in
    // Holds an entry for each contact from BeginContact to EndContact.
    std::unordered_map<b2Contact*, ContactState> contacts;
    std::vector<Queued> queue;
    // Serials whose Begin has been dispatched and whose Separate is still due.
    std::unordered_set<std::uint64_t> delivered;
    std::uint64_t nextSerial = 0;
    PhysicsBody* dying = nullptr;  // the body being destroyed, not to be held
};

// Box2D starts with zero gravity, so the stored value is handed over here, after impl_ exists. The
// update is registered under this, the key by which the destructor removes it. With autoStep_ off,
// time advances only through direct calls of step.
PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    setGravity(gravity_);
    Director::getInstance().getScheduler().scheduleUpdate(
        [this](float dt) {
            if (autoStep_ && scene_ && scene_->isRunning()) step(dt);
        },
        this, kStepPriority, false);
}

PhysicsWorld::~PhysicsWorld() {
    // The scheduled lambda holds this and must not outlive the world. The director may already be
    // gone at shutdown, in which case there is nothing to unschedule.
    if (Director* director = Director::instanceIfAlive()) director->getScheduler().unscheduleUpdate(this);
    // Box2D frees its bodies with the world, without callbacks; the engine's bodies just forget.
    for (PhysicsBody* body : impl_->bodies) {
        body->b2Body_ = nullptr;
        body->world_ = nullptr;
    }
    impl_->bodies.clear();
}

// Takes points per second squared. An unusable vector is logged and the old gravity stays in
// force.
void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!physics::isUsable(gravity)) {
        logWarning("physics world: unusable gravity; kept the old one");
        return;
    }
    gravity_ = gravity;
    impl_->world.SetGravity(toMetres(gravity));
}

void PhysicsWorld::setFixedTimeStep(float seconds) {
    // The negated comparison also turns away NaN, for which every ordered comparison is false.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        logWarning("physics world: the fixed step must be a positive time; kept %g s", fixedStep_);
        return;
    }
    fixedStep_ = seconds;
}

// Saves up frame time, scaled by speed_, and spends it in fixed steps. With a fixed step of 1/60
// s, a frame of 1/30 s at speed 1 runs two steps, and a shorter frame may run none. Zero, negative
// or non-finite times are ignored.
void PhysicsWorld::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    accumulator_ += static_cast<double>(dt) * speed_;
    int steps = 0;
    // The slack lets 1/120 s frames pay for 1/120 s steps although neither is exact in binary.
    while (accumulator_ + 1.0e-9 >= fixedStep_ && steps < maxSubSteps_) {
        accumulator_ -= fixedStep_;
        stepOnce();
        ++steps;
    }
    // Time left after maxSubSteps_ is dropped so that a slow frame does not burden the next ones.
    // With a step of 0.01, a limit of 4 and a frame of 0.1, four steps run and the remaining 0.06
    // is discarded; a remainder below one step is kept.
    if (accumulator_ >= fixedStep_) accumulator_ = 0.0;
}

// The order is needed: nodes are read first so that the game's changes count in this step, and
// written before delivery so that listeners see the new places. Delivery comes last, when Box2D is
// no longer locked and listeners may change bodies.
void PhysicsWorld::stepOnce() {
    impl_->syncFromNodes();
    impl_->world.Step(fixedStep_, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    impl_->writeToNodes();
    impl_->deliver();
}

// Returns a copy of the list, so callers may remove bodies while walking it. The pointers do not
// keep the bodies alive.
std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const { return impl_->bodies; }

// Does nothing for a body of another world or of none. Pass dying as true when the body is being
// destroyed, so that no queued event takes a reference to it.
void PhysicsWorld::dropBody(PhysicsBody& body, bool dying) {
    if (body.world_ != this) return;
    impl_->removeBody(body, dying);
}

// Removes the fixtures at once, so none keeps pointing at a shape the body may give up, and leaves
// the rebuilding to the next syncFromNodes. The body itself stays in the simulation.
void PhysicsWorld::clearFixtures(PhysicsBody& body) {
    if (body.world_ != this) return;
    impl_->destroyFixtures(body);
    body.shapesDirty_ = true;
}

}  // namespace qe

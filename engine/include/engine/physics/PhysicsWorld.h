#pragma once

// The physics world of a scene (Scene::createWithPhysics()). It steps on the scheduler, every
// frame while its scene runs (after the actions and the nodes' per-frame updates of that frame),
// in fixed steps: a frame's time is added up and spent in steps of getFixedTimeStep() seconds, at
// most getMaxSubSteps() of them a frame (time beyond that is dropped, so a long frame does not
// snowball). Each step: bodies are matched to their nodes (see PhysicsBody), the simulation
// advances, dynamic bodies move their nodes, then the contacts that began or ended during the
// step are delivered to the contact listeners, in the order they happened.
//
// Internally the world is a Box2D world at 32 points a metre.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace qe {

class PhysicsBody;
class Scene;

class PhysicsWorld {
public:
    static constexpr float kPointsPerMetre = 32.0f;
    // The name of the custom event that carries contacts to the listeners.
    static constexpr const char* kContactEventName = "qe.physics.contact";

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return scene_; }

    // Points / s^2, y up. The default is the Earth's pull, 9.8 m/s^2 = 313.6 points/s^2 down.
    Vec2 getGravity() const { return gravity_; }
    void setGravity(Vec2 gravity);

    float getFixedTimeStep() const { return fixedStep_; }
    void setFixedTimeStep(float seconds);
    int getMaxSubSteps() const { return maxSubSteps_; }
    void setMaxSubSteps(int steps) { maxSubSteps_ = steps > 0 ? steps : 1; }
    // Simulated seconds per real second.
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }

    // Off: the scheduler leaves the world alone and the game calls step() itself.
    bool isAutoStep() const { return autoStep_; }
    void setAutoStep(bool autoStep) { autoStep_ = autoStep; }
    // Adds `dt` seconds and runs the fixed steps they pay for.
    void step(float dt);
    std::uint64_t getStepCount() const { return stepCount_; }

    // The bodies simulated now, in the order they were attached.
    std::vector<PhysicsBody*> getAllBodies() const;

private:
    struct Impl;
    friend struct Impl;
    friend class PhysicsBody;

    void stepOnce();
    // The body leaves the simulation now (its contacts end); `dying`: it is being destroyed and
    // must not be held for the separation callbacks.
    void dropBody(PhysicsBody& body, bool dying);
    // Removes the body's fixtures now, before shapes they point to may go.
    void clearFixtures(PhysicsBody& body);

    Scene* scene_;
    std::unique_ptr<Impl> impl_;
    Vec2 gravity_{0.0f, -9.8f * kPointsPerMetre};
    float fixedStep_ = 1.0f / 120.0f;
    int maxSubSteps_ = 8;
    float speed_ = 1.0f;
    bool autoStep_ = true;
    double accumulator_ = 0.0;
    std::uint64_t stepCount_ = 0;
};

}  // namespace qe

#pragma once

// The contact listener of the two games on Box2D (Flappy chicken, Swing chicken). It only keeps
// records: a contact that begins is appended, one that ends removes its first equal record. The
// game reads the records after the world's step and acts on them there, never inside the step,
// where Box2D forbids changing the world.

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

namespace minigames {

struct MyContact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    bool operator==(const MyContact& other) const { return fixtureA == other.fixtureA && fixtureB == other.fixtureB; }
};

class MyContactListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        contacts.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
    }
    void EndContact(b2Contact* contact) override {
        const MyContact record{contact->GetFixtureA(), contact->GetFixtureB()};
        auto found = std::find(contacts.begin(), contacts.end(), record);
        if (found != contacts.end()) contacts.erase(found);
    }
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    std::vector<MyContact> contacts;
};

// The node a body or fixture was made for (its user data), or null.
template <typename T = void>
T* nodeOf(b2Body* body) {
    return body ? reinterpret_cast<T*>(body->GetUserData().pointer) : nullptr;
}

}  // namespace minigames

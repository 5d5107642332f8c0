/*
 * Gives physics tests a small scene kit: a fixture that builds tagged ground and boxes and steps
 * the engine, and a component that records collisions. A test builds its objects, advances time,
 * then reads transforms, bodies or the record. The record must be attached before the contact it
 * should catch, since it listens to enter events alone.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace testing_support {

// Notes every collision-enter: the other's tag and the impact speed.
class CollisionLog : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision& collision) override {
        tags.push_back(collision.tag);
        speeds.push_back(collision.relativeVelocity.magnitude());
        // With no contacts, front() would be undefined, so the normal of an earlier collision
        // stays.
        if (!collision.contacts.empty()) normal = collision.contacts.front().normal;
    }
    std::vector<std::string> tags;
    std::vector<float> speeds;
    engine::Vec3 normal;
};

// Durations round to whole 0.02 s steps: 0.3 s gives 15.5, cut to 15 frames.
class PhysicsFixture : public EngineFixture {
  protected:
    // Runs whole fixed steps (one per frame).
    void seconds(float duration) { frames(static_cast<int>(duration * 50.0f + 0.5f), 0.02f); }

    engine::GameObject& ground(float height = 0.0f) {
        engine::GameObject& object = engine::GameObject::create("Ground");
        object.setTag("Ground");
        object.transform().setPosition({0, height, 0});
        object.addComponent<engine::PlaneCollider>();
        return object;
    }

    engine::GameObject& box(const std::string& name, engine::Vec3 position, engine::Vec3 size, float mass) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().setSize(size);
        // A mass of zero or less adds no Rigidbody, which leaves the box a static collider.
        if (mass > 0.0f) object.addComponent<engine::Rigidbody>().setMass(mass);
        return object;
    }
};

}  // namespace testing_support

#pragma once
// A fresh engine with its physics world, stepped one fixed step per frame, and builders for the
// objects the physics tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {

// Journals "<label>.<event>:<other object>" for every contact and trigger callback it gets.
class ContactJournal : public Component {
  EMBER_COMPONENT(ContactJournal)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::vector<Collision> enters;  // as delivered, for the details
  std::vector<Collision> exits;

  void OnCollisionEnter(const Collision& c) override {
    enters.push_back(c);
    Note("CollisionEnter", c.gameObject->Name());
  }
  void OnCollisionExit(const Collision& c) override {
    exits.push_back(c);
    Note("CollisionExit", c.gameObject->Name());
  }
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.GetGameObject().Name()); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.GetGameObject().Name()); }

 private:
  void Note(const char* what, const std::string& other) {
    if (journal) journal->push_back(label + "." + what + ":" + other);
  }
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsWorld& world = engine.GetModule<PhysicsWorld>();

  // Whole fixed steps, one per frame, so each frame is exactly one step of the world. Frames last
  // the fixed step in double precision: the float one falls short by a few 1e-10 s a frame, and
  // every third frame would step nothing.
  void Simulate(double seconds) { Seconds(seconds, kStep); }
  void Steps(int count) { Frames(count, kStep); }
  static constexpr double kStep = Time::kDefaultFixedDelta;

  GameObject* Object(const std::string& name, Vec3 position, int layer = 0) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), int layer = 0) {
    auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
    c->size = size;
    Refresh(*c);
    return c;
  }
  SphereCollider* Sphere(const std::string& name, Vec3 position, float radius = 0.5f, int layer = 0) {
    auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
    c->radius = radius;
    Refresh(*c);
    return c;
  }
  CapsuleCollider* Capsule(const std::string& name, Vec3 position, float radius, float height, int layer = 0) {
    auto* c = Object(name, position, layer)->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    Refresh(*c);
    return c;
  }
  // The collider joins the world when added, with its default fields; changing them in a test
  // right after takes effect through re-enabling.
  static void Refresh(Collider& c) {
    c.SetEnabled(false);
    c.SetEnabled(true);
  }
  Rigidbody* Body(GameObject* o, bool kinematic = false, float mass = 1) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->mass = mass;
    rb->SetEnabled(false);
    rb->SetEnabled(true);
    return rb;
  }
  ContactJournal* Listen(GameObject* o, const std::string& label) {
    auto* j = o->AddComponent<ContactJournal>();
    j->journal = &journal;
    j->label = label;
    return j;
  }
};

}  // namespace Ember::Testing

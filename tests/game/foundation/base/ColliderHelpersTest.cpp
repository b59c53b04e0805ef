/*
 * Checks how random points are drawn inside a box collider and how a trigger receiver passes on
 * the colliders that cross its zone. The point tests compare draws with world bounds worked out by
 * hand, or with a second generator of the same seed. The receiver tests drop small balls through a
 * trigger box; its two events write lines into a journal, and the layer mask on the receiver
 * decides which balls appear there. The last test looks at how the receiver is registered for
 * authoring.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/ColliderTriggerEventReceiver.h"
#include "game/foundation/base/ColliderUtils.h"
#include "game/foundation/base/FoundationComponents.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using Ember::Vec3;
using ::testing::ElementsAre;

TEST(ColliderUtilsRandomPoint, DrawsEachAxisBetweenTheWorldCornersOfTheBox) {
  Ember::Engine engine{Ember::EngineOptions{.seed = 11}};
  Ember::GameObject* crate = engine.CreateObject("Crate");
  crate->GetTransform().SetPosition({10, 0, -4});
  crate->GetTransform().SetLocalScale({2, 1, 1});
  auto* box = crate->AddComponent<Ember::BoxCollider>();
  box->center = {0, 1, 0};
  box->size = {1, 2, 4};
  // World bounds: x 9..11 (size 1 scaled by 2), y 0..2, z -6..-2.
  Vec3 lo{9, 0, -6}, hi{11, 2, -2};
  // Starts inside out, the smallest at the upper corner and the largest at the lower one, so the
  // first point replaces both.
  Vec3 seenLo = hi, seenHi = lo;
  for (int i = 0; i < 500; ++i) {
    Vec3 p = ColliderUtils::RandomPoint(*box);
    ASSERT_GE(p.x, lo.x - 1e-4f);
    ASSERT_LE(p.x, hi.x + 1e-4f);
    ASSERT_GE(p.y, lo.y - 1e-4f);
    ASSERT_LE(p.y, hi.y + 1e-4f);
    ASSERT_GE(p.z, lo.z - 1e-4f);
    ASSERT_LE(p.z, hi.z + 1e-4f);
    seenLo = {std::min(seenLo.x, p.x), std::min(seenLo.y, p.y), std::min(seenLo.z, p.z)};
    seenHi = {std::max(seenHi.x, p.x), std::max(seenHi.y, p.y), std::max(seenHi.z, p.z)};
  }
  // Spread over the whole box, not one corner or the centre.
  EXPECT_LT(seenLo.x, 9.1f);
  // Together with the line above, this asks for draws within 0.1 of both x faces. That strip is 5
  // percent of the width of 2, so among 500 even draws a miss is practically impossible.
  EXPECT_GT(seenHi.x, 10.9f);
  EXPECT_LT(seenLo.z, -5.9f);
  EXPECT_GT(seenHi.z, -2.1f);
}

// Two generators with the same seed give the same sequence, so the second one predicts each axis.
// The box sits at the origin, which makes the ranges plus and minus half of its size: 1, 2 and 3.
// Since each axis has its own range and its own draw, another drawing order would give other
// numbers.
TEST(ColliderUtilsRandomPoint, DrawsXThenYThenZFromTheGivenSource) {
  Ember::Engine engine;
  auto* box = engine.CreateObject("Crate")->AddComponent<Ember::BoxCollider>();
  box->size = {2, 4, 6};
  Ember::Random source(3), same(3);
  Vec3 p = ColliderUtils::RandomPoint(*box, source);
  EXPECT_FLOAT_EQ(p.x, same.Range(-1.0f, 1.0f));
  EXPECT_FLOAT_EQ(p.y, same.Range(-2.0f, 2.0f));
  EXPECT_FLOAT_EQ(p.z, same.Range(-3.0f, 3.0f));
}

// A trigger zone on the ground with a receiver, and movers that fall through it.
class TriggerReceiverTest : public Ember::Testing::EngineFixture {
 protected:
  // The box is centred on the origin and spans x and z from -2 to 2 and y from -0.5 to 0.5. Both
  // listeners write to the same journal, so one list shows the order of entries and exits.
  TriggerReceiverTest() {
    Ember::GameObject* zone = engine.CreateObject("Zone");
    auto* box = zone->AddComponent<Ember::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 1, 4};
    receiver = zone->AddComponent<ColliderTriggerEventReceiver>();
    receiver->onTriggerEnter.AddListener(
        [this](Ember::Collider& c) { journal.push_back("enter:" + c.GetGameObject().Name()); });
    receiver->onTriggerExit.AddListener(
        [this](Ember::Collider& c) { journal.push_back("exit:" + c.GetGameObject().Name()); });
  }

  // A small dynamic ball dropped from above the zone; it falls through and out below.
  void Drop(const std::string& name, int layer, float x) {
    Ember::GameObject* ball = engine.CreateObject(name);
    ball->SetLayer(layer);
    // The ball's lower edge starts at 1.25, clear above the zone, so it really has to enter. It
    // touches the top after falling 0.75 and has left the bottom after 2.25.
    ball->GetTransform().SetPosition({x, 1.5f, 0});
    ball->AddComponent<Ember::SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Ember::Rigidbody>();
  }
  // Frames of one fixed step each, so every frame moves the balls one step of the world.
  void Fall(double seconds) { Seconds(seconds, Ember::Time::kDefaultFixedDelta); }

  // Set by the constructor and not owned here; the component belongs to the zone object.
  ColliderTriggerEventReceiver* receiver = nullptr;
};

TEST_F(TriggerReceiverTest, PassesOnEnterAndExitOfCollidersWhoseLayerIsInTheMask) {
  // Bits 10 and 16 are set and 12 is not, so Debris falls through the same zone without leaving a
  // line.
  receiver->layerMask = (1u << 10) | (1u << 16);
  Drop("Soldier", 10, -1);
  Drop("Debris", 12, 0);
  Drop("Bomb", 16, 1);
  Fall(1.5);
  // The balls start at the same height and fall alike, so both entries come before both exits, and
  // within each pair the order is that of the drops.
  EXPECT_THAT(journal, ElementsAre("enter:Soldier", "enter:Bomb", "exit:Soldier", "exit:Bomb"));
}

// The mask is left as the component was made, which shows that a receiver passes on nothing until
// layers are chosen for it.
TEST_F(TriggerReceiverTest, AnEmptyMaskPassesNothing) {
  Drop("Soldier", 10, 0);
  Fall(1.5);
  EXPECT_TRUE(journal.empty());
}

TEST(FoundationComponents, TheTriggerReceiverIsAuthoredWithItsLayerMask) {
  Ember::ComponentRegistry registry;
  RegisterFoundationComponents(registry);
  const Ember::ComponentType* type = registry.Find("ColliderTriggerEventReceiver");
  ASSERT_NE(type, nullptr);
  // Exactly one field: the enter and exit events are connected in code, as the constructor above
  // does, and are not authored.
  ASSERT_EQ(type->fields.size(), 1u);
  EXPECT_EQ(type->fields[0].name, "layerMask");
}

}  // namespace
}  // namespace Vesmark

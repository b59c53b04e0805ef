/*
 * Builds small object trees on the fixture's engine and checks what parenting means for them: how
 * a world pose follows from the parents, how paths and sibling order resolve, and which components
 * a search up or down the tree returns. No test here runs a frame, so every result has to hold
 * straight after the call that caused it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember::Testing {
namespace {

using Hierarchy = EngineFixture;

TEST_F(Hierarchy, WorldPoseFollowsParentChain) {
  GameObject* p = engine.CreateObject("P");
  p->GetTransform().SetLocalPosition({10, 0, 0});
  p->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
  p->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* c = engine.CreateObject("C", p);
  c->GetTransform().SetLocalPosition({0, 0, 1});
  // +z turned a quarter about y is +x; scaled by 2.
  ExpectNear(c->GetTransform().Position(), {12, 0, 0});
  ExpectNear(c->GetTransform().Forward(), {1, 0, 0});
  // Setting a world position solves for the local one: (10, 4, 0) less the parent's (10, 0, 0) is
  // (0, 4, 0), the turn about y leaves it alone, and the scale of 2 halves it to (0, 2, 0).
  c->GetTransform().SetPosition({10, 4, 0});
  ExpectNear(c->GetTransform().LocalPosition(), {0, 2, 0});
  ExpectNear(p->GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(Hierarchy, ReparentKeepsWorldPoseWhenAsked) {
  GameObject* a = engine.CreateObject("A");
  a->GetTransform().SetPosition({5, 0, 0});
  GameObject* b = engine.CreateObject("B");
  b->GetTransform().SetPosition({1, 1, 1});
  b->SetParent(a, true);
  ExpectNear(b->GetTransform().Position(), {1, 1, 1});
  ExpectNear(b->GetTransform().LocalPosition(), {-4, 1, 1});
  // With false the local numbers stay and the world pose changes: (-4, 1, 1) is now read without a
  // parent.
  b->SetParent(nullptr, false);
  ExpectNear(b->GetTransform().Position(), {-4, 1, 1});
  EXPECT_EQ(b->GetScene(), &engine.ActiveScene());
}

TEST_F(Hierarchy, RefusesCycles) {
  LogCapture log;
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B", a);
  // A refused call must leave both links as they were, or the two objects would be each other's
  // parent.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(Hierarchy, FindsByPathAndKeepsChildOrder) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* x = engine.CreateObject("X", root);
  GameObject* y = engine.CreateObject("Y", root);
  GameObject* z = engine.CreateObject("Z", y);
  z->SetActive(false);
  EXPECT_EQ(engine.Find("Root/Y/Z"), z) << "inactive objects are found too";
  EXPECT_EQ(root->Find("Y/Z"), z);
  EXPECT_EQ(engine.Find("Root/Q"), nullptr);
  EXPECT_EQ(z->Path(), "Root/Y/Z");
  y->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), y);
  EXPECT_EQ(root->Child(1), x);
  y->GetTransform().SetAsLastSibling();
  EXPECT_EQ(root->Child(1), y);
}

class Marker : public Component {
  EMBER_COMPONENT(Marker)
};
class Other : public Component {
  EMBER_COMPONENT(Other)
};

TEST_F(Hierarchy, ComponentLookupsHonourActivity) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* hidden = engine.CreateObject("Hidden", root);
  GameObject* shown = engine.CreateObject("Shown", root);
  auto* m1 = hidden->AddComponent<Marker>();
  auto* m2 = shown->AddComponent<Marker>();
  shown->AddComponent<Other>();
  hidden->SetActive(false);
  // Hidden comes first in child order, so this search has to skip it to reach m2; passing true
  // lets it stop at m1.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m2);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m1);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  // The upward search starts at the object itself. From root it finds nothing, since Other sits
  // below it.
  EXPECT_EQ(shown->GetComponentInParent<Other>(), shown->GetComponent<Other>());
  EXPECT_EQ(root->GetComponentInParent<Other>(), nullptr);
}

}  // namespace
}  // namespace Ember::Testing

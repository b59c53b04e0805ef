/*
 * Checks how a surface turns the colliders of a scene into the navigation mesh that the world
 * serves. The fixture sets up ground and an unbuilt surface; each surface test arranges colliders,
 * calls BuildNavMesh or UpdateNavMesh, and then reads the result through the world instead of the
 * surface alone. The length of one fixed crossing shows what stands in the way: 16 m when it is
 * clear, more when something has to be rounded. A last test covers the registration of the
 * components.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

// A 30 m square of ground on layer 0 and a surface that reads layers 0 and 9, walking on 0 only.
class NavMeshSurfaceTest : public EngineFixture {
 protected:
  // The two masks differ: a layer that is read but not walkable carves the mesh without adding
  // ground.
  NavMeshSurfaceTest() {
    Block("Ground", {0, -0.5f, 0}, {30, 1, 30}, 0);
    surface = engine.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
    surface->layerMask = (1u << 0) | (1u << 9);
    surface->walkableLayerMask = 1u << 0;
  }

  GameObject* Block(const char* name, Vec3 center, Vec3 size, int layer = 9) {
    GameObject* o = engine.CreateObject(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // Length of the path across the middle, where the blocks of these tests stand.
  float Crossing() {
    // A partial path also returns true, so the status is checked as well; otherwise a blocked
    // crossing could pass as a short one.
    NavPath path;
    EXPECT_TRUE(NavigationWorld::Current()->CalculatePath({-8, 0, 0}, {8, 0, 0}, kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    return path.Length();
  }

  NavMeshSurface* surface;
};

TEST_F(NavMeshSurfaceTest, BuildsFromTheCollidersOnItsLayersOnly) {
  // Reaches z = +-4. The ghost wall, trigger zone and inactive block below have the same depth and
  // also stand across the route, so reading one by mistake would change the count of sources.
  Block("Wall", {0, 1, 0}, {2, 2, 8});
  Block("Ghost wall on another layer", {-4, 1, 0}, {0.5f, 2, 8}, 4);
  GameObject* trigger = Block("Trigger zone", {4, 1, 0}, {0.5f, 2, 8});
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* off = Block("Inactive block", {6, 1, 0}, {0.5f, 2, 8});
  off->SetActive(false);

  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(surface->HasData());
  EXPECT_EQ(NavigationWorld::Current()->Mesh(), surface->Data());
  EXPECT_EQ(surface->SourceCount(), 2) << "the ground and the wall";
  // Only the wall is in the way: round its end at z = 4 plus a radius.
  EXPECT_NEAR(Crossing(), 2 * std::hypot(8.0f, 4.6f), 0.6f);
  // The wall's roof is an obstacle's, not ground.
  EXPECT_FALSE(NavigationWorld::Current()->SamplePosition({0, 2.2f, 0}, 0.5f).has_value());
  // On the ground where the ghost wall stands: a hit shows that it carved nothing.
  EXPECT_TRUE(NavigationWorld::Current()->SamplePosition({-4, 0.2f, 0}, 0.5f).has_value());
}

TEST_F(NavMeshSurfaceTest, UpdateRebuildsWhereCollidersChanged) {
  GameObject* wall = Block("Wall", {0, 1, 0}, {2, 2, 8});
  ASSERT_TRUE(surface->BuildNavMesh());
  // Kept to show later that an update changes this same mesh instead of putting a new one in its
  // place.
  NavMeshData* data = surface->Data();
  const float around = Crossing();
  EXPECT_GT(around, 17);

  // Taken after the build, so an update that rebuilt tiles for no reason would raise it.
  const auto version = data->Version();
  ASSERT_TRUE(surface->UpdateNavMesh());
  EXPECT_EQ(data->Version(), version) << "nothing moved: nothing is rebuilt";

  // The building falls over: its piece now lies flat, out of the way.
  wall->GetTransform().SetPosition({0, 0.5f, 11});
  // The quarter turn lays the 8 m side along x, so the wall now covers z from 10 to 12 and leaves
  // the crossing at z = 0 free.
  wall->GetTransform().SetEulerAngles({0, 90, 0});
  ASSERT_TRUE(surface->UpdateNavMesh());
  EXPECT_EQ(surface->Data(), data) << "updated in place";
  EXPECT_GT(data->Version(), version);
  EXPECT_NEAR(Crossing(), 16, 0.2f);
  // The middle of the wall's new place; the nearest free ground is over 1 m away, beyond the 0.5 m
  // allowed.
  EXPECT_FALSE(NavigationWorld::Current()->SamplePosition({0, 0, 11}, 0.5f).has_value());

  // Gone entirely; and a new block elsewhere.
  engine.DestroyImmediate(wall);
  // Same place and size as the wall had at first, so the crossing must return to its first length.
  // One update has to handle both the removed collider and the added one.
  Block("New block", {0, 1, 0}, {2, 2, 8});
  ASSERT_TRUE(surface->UpdateNavMesh());
  EXPECT_TRUE(NavigationWorld::Current()->SamplePosition({0, 0, 11}, 0.5f).has_value());
  EXPECT_NEAR(Crossing(), around, 0.2f);
  EXPECT_EQ(surface->SourceCount(), 2);
}

TEST_F(NavMeshSurfaceTest, UpdateWithoutDataBuildsAndNothingWalkableBuildsNothing) {
  // With no walkable layer the ground itself is just an obstacle, so there is nothing to build and
  // no mesh reaches the world.
  surface->walkableLayerMask = 0;
  EXPECT_FALSE(surface->UpdateNavMesh());
  EXPECT_FALSE(surface->HasData());
  EXPECT_EQ(NavigationWorld::Current()->Mesh(), nullptr);
  surface->walkableLayerMask = 1u << 0;
  // With no data to update, this does a full build, so a caller need not build first.
  EXPECT_TRUE(surface->UpdateNavMesh());
  EXPECT_TRUE(surface->HasData());

  // Clears the world's mesh along with the surface's own data.
  surface->RemoveData();
  EXPECT_FALSE(surface->HasData());
  EXPECT_EQ(NavigationWorld::Current()->Mesh(), nullptr);
}

TEST(NavigationComponentsTest, RegistersTheNavigationComponents) {
  ComponentRegistry registry;
  RegisterNavigationComponents(registry);
  // ElementsAre wants exactly these names in this order, so a newly registered component has to be
  // added here too.
  EXPECT_THAT(registry.TypeNames(), ::testing::ElementsAre("NavMeshAgent", "NavMeshSurface"));
  const ComponentType* agent = registry.Find("NavMeshAgent");
  ASSERT_NE(agent, nullptr);
  EXPECT_NE(agent->FindField("speed"), nullptr);
  EXPECT_NE(agent->FindField("areaMask"), nullptr);
  const ComponentType* surface = registry.Find("NavMeshSurface");
  ASSERT_NE(surface, nullptr);
  EXPECT_NE(surface->FindField("layerMask"), nullptr);
  EXPECT_NE(surface->FindField("walkableLayerMask"), nullptr);
}

}  // namespace
}  // namespace Ember::Testing

/*
 * Drives navigation agents through whole engine frames and checks where they end up, how fast they
 * go and what they report about their path. The fixture lays the ground and sets up a surface but
 * does not bake it, so a test places its blocks first and then calls Build. Soldiers join the
 * world's shared mesh, and later calls to UpdateNavMesh change that mesh under them. Checks made
 * straight after an update, with no frame between, show what the update itself does to agents and
 * their paths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

constexpr int kGroundLayer = 0;
constexpr int kBuildingLayer = 9;
// Left out of both surface masks, so soldiers are not read as ground or as obstacles when the mesh
// is built.
constexpr int kAgentLayer = 10;

// Leaves height out, because an agent's y follows the mesh, whose height is approximate.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 30 m square of ground (top at y = 0) built into a navigation mesh from its colliders, with
// blocks added on the building layer and soldiers as agents.
class NavMeshAgentTest : public EngineFixture {
 protected:
  // The box is centred at y = -0.5 and 1 m high, which puts its top at 0. Layer 9 is read but not
  // walkable, so a building blocks the way and its roof gives no ground.
  NavMeshAgentTest() {
    Block("Ground", {0, -0.5f, 0}, {30, 1, 30}, kGroundLayer);
    surface = engine.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
    surface->layerMask = (1u << kGroundLayer) | (1u << kBuildingLayer);
    surface->walkableLayerMask = 1u << kGroundLayer;
  }

  GameObject* Block(const char* name, Vec3 center, Vec3 size, int layer = kBuildingLayer) {
    GameObject* o = engine.CreateObject(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // Spawns at the given point at once, so whether the agent starts on the mesh depends on whether
  // Build has run. Acceleration of 20 m/s² brings it to the default 4 m/s in 0.2 s and 0.4 m,
  // which the time limits in the tests count on.
  NavMeshAgent* Soldier(Vec3 at, float speed = 4) {
    GameObject* o = engine.CreateObject("Soldier");
    o->SetLayer(kAgentLayer);
    o->GetTransform().SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->acceleration = 20;
    agent->angularSpeed = 720;
    return agent;
  }

  // A failed ASSERT leaves this helper alone, not the test that called it.
  void Build() { ASSERT_TRUE(surface->BuildNavMesh()); }

  // Runs frames until the agent stands within `near` of `target` (horizontally) or `seconds` pass.
  bool WalkUntilNear(NavMeshAgent* agent, Vec3 target, float near, double seconds) {
    // Shared by the wait and the result, so running out of time and arriving are told apart by
    // where the agent really stands.
    auto arrived = [&] { return Flat(agent->GetTransform().Position(), target) < near; };
    FramesUntil(arrived, FramesFor(seconds));
    return arrived();
  }

  NavMeshSurface* surface;
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAroundAnObstacle) {
  // Covers x from -1 to 1 and z from -6 to 6, across the straight line but open at both ends.
  Block("Wall", {0, 1, 0}, {2, 2, 12});
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  EXPECT_NEAR(Flat(agent->Destination(), {8, 0, 0}), 0, 0.1f);

  bool hitWall = false;
  float topSpeed = 0;
  // The way round is about 21 m, under 6 s at 4 m/s; the rest of the 15 s lets the agent brake and
  // settle before the checks on its end state.
  WatchFrames(FramesFor(15), [&] {
    Vec3 p = agent->GetTransform().Position();
    // The wall's own footprint, without the agent's radius. Looked at on each frame, since the end
    // position alone would not show a shortcut through the wall.
    if (std::abs(p.x) < 1 && std::abs(p.z) < 6) hitWall = true;
    topSpeed = std::max(topSpeed, agent->Velocity().Length());
  });
  EXPECT_FALSE(hitWall) << "the agent walked through the wall";
  Vec3 end = agent->GetTransform().Position();
  EXPECT_LT(Flat(end, {8, 0, 0}), 0.3f);
  EXPECT_NEAR(end.y, 0, 0.15f);
  EXPECT_LE(topSpeed, 4.05f);
  // The lower bound shows that it really got up to speed; without it an agent that crawled would
  // pass the limit above.
  EXPECT_GT(topSpeed, 3.5f);
  EXPECT_LT(agent->Velocity().Length(), 0.2f) << "it stops at the end";
  // It faces the way it last went: the last leg comes in from the wall's end towards +x, -z.
  Vec3 forward = agent->GetTransform().Forward();
  EXPECT_GT(forward.x, 0.3f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPathToTheNearestPoint) {
  // A wall from edge to edge: the far side cannot be reached.
  Block("Wall", {0, 1, 0}, {2, 2, 30});
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  // A partial path still counts as success. The status, not the return value, tells whether the
  // destination can be reached.
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
  Seconds(5);
  Vec3 p = agent->GetTransform().Position();
  // The wall's near face is at x = -1 and the agent keeps its radius off it, so it should halt a
  // little beyond -1.5.
  EXPECT_LT(p.x, -1);
  EXPECT_GT(p.x, -2.5f) << "it waits at the wall, as near to the destination as it gets";

  NavPath path;
  EXPECT_TRUE(agent->CalculatePath({8, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_FALSE(agent->CalculatePath({100, 0, 0}, path)) << "nothing of the mesh near it";
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  // The agent still had its partial path here. A refused destination drops that too instead of
  // leaving the agent on the old one.
  EXPECT_FALSE(agent->SetDestination({100, 0, 0}));
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
}

TEST_F(NavMeshAgentTest, ANewObstacleMovesAnAgentStandingThereBackOntoTheMesh) {
  Build();
  // Half a metre off centre, so the nearest way out of the rubble is towards +z, about 12 m away.
  NavMeshAgent* agent = Soldier({0, 0, 0.5f});
  Frames(2);
  ASSERT_TRUE(agent->IsOnNavMesh());

  // A building falls where it stands; the next update of the surface carves it out. The rubble is
  // wide enough that the crowd's own search around the agent finds no ground.
  Block("Rubble", {0, 1, 0}, {24, 2, 24});
  ASSERT_TRUE(surface->UpdateNavMesh());
  // Asked before another frame runs: the update puts the agent back on the mesh itself. The
  // transform is checked one frame later.
  EXPECT_TRUE(agent->IsOnNavMesh());
  Frames(1);
  Vec3 p = agent->GetTransform().Position();
  // The rubble reaches 12 m from the centre and the mesh keeps a 0.5 m radius off it, giving 12.5;
  // 12.4 allows for the mesh's inexact edges. A strip about 2 m wide is left around it.
  EXPECT_TRUE(std::abs(p.x) >= 12.4f || std::abs(p.z) >= 12.4f) << "still inside the rubble at " << p.x << ", " << p.z;
  EXPECT_LT(Flat(p, {0, 0, 0.5f}), 13) << "moved to the nearest free point, not anywhere";
  EXPECT_NEAR(p.y, 0, 0.15f);

  // And it walks on from there, round the rubble (about 50 m).
  ASSERT_TRUE(agent->SetDestination({13, 0, -13}));
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  EXPECT_TRUE(WalkUntilNear(agent, {13, 0, -13}, 0.3f, 20));
}

TEST_F(NavMeshAgentTest, AnUpdateThatBlocksTheWayMakesTheCurrentPathPartial) {
  Build();
  // At 1 m/s the ten frames below cover less than 0.2 m, so the agent is still far on the near
  // side when the wall lands.
  NavMeshAgent* agent = Soldier({-8, 0, 0}, 1);
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  Frames(10);

  GameObject* wall = Block("Wall", {0, 1, 0}, {2, 2, 30});
  ASSERT_TRUE(surface->UpdateNavMesh());
  // No frame has run since the update, so the path must have been planned again against the new
  // mesh by the time the call returns. The destination is kept, which is what lets the path become
  // complete again below.
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);

  // The wall comes down again: the destination is reachable once more.
  engine.DestroyImmediate(wall);
  ASSERT_TRUE(surface->UpdateNavMesh());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
}

TEST_F(NavMeshAgentTest, StoppedAgentsHoldTheirPathAndResumeAlongIt) {
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // Covers about 1.6 m, so the agent is at full speed in the middle of its way when told to stop.
  Seconds(0.5);
  agent->SetStopped(true);
  Seconds(0.5);  // braking at 20 m/s² from 4 m/s takes 0.2 s
  const Vec3 held = agent->GetTransform().Position();
  Seconds(1);
  EXPECT_LT(Flat(agent->GetTransform().Position(), held), 0.01f);
  EXPECT_LT(agent->Velocity().Length(), 0.01f);
  EXPECT_TRUE(agent->IsStopped());
  EXPECT_TRUE(agent->HasPath());

  agent->SetStopped(false);
  // About 14 m remain, some 3.5 s at full speed. No new SetDestination is needed, because stopping
  // kept the path.
  EXPECT_TRUE(WalkUntilNear(agent, {8, 0, 0}, 0.3f, 6));
}

TEST_F(NavMeshAgentTest, ResetPathForgetsTheDestinationAndBrakes) {
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Seconds(0.5);
  // The path is gone at once, but the speed is not: the agent brakes over the following frames, so
  // the position is taken half a second later.
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);
  Seconds(0.5);
  const Vec3 held = agent->GetTransform().Position();
  Seconds(1);
  EXPECT_LT(Flat(agent->GetTransform().Position(), held), 0.01f);
  EXPECT_LT(held.x, 0);
}

TEST_F(NavMeshAgentTest, SetPathFollowsACalculatedPathAndRefusesForeignOnes) {
  Block("Wall", {0, 1, 0}, {2, 2, 12});
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  NavPath path;
  ASSERT_TRUE(agent->CalculatePath({8, 0, 4}, path));
  EXPECT_FALSE(agent->HasPath()) << "calculating does not follow";

  NavPath elsewhere;  // starts 10 m away: it does not pass where the agent stands
  // A good path at z = 10, clear of the wall. Since it is valid, SetPath can refuse it only for
  // where it runs.
  ASSERT_TRUE(NavigationWorld::Current()->CalculatePath({-8, 0, 10}, {8, 0, 10}, kNavAllAreas, elsewhere));
  EXPECT_FALSE(agent->SetPath(elsewhere));
  EXPECT_FALSE(agent->SetPath(NavPath{}));
  EXPECT_FALSE(agent->HasPath());

  ASSERT_TRUE(agent->SetPath(path));
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  EXPECT_TRUE(WalkUntilNear(agent, {8, 0, 4}, 0.3f, 12));

  // A path from before the mesh changed belongs to polygons that may be gone.
  NavPath stale;
  // Starts where the agent now stands, so the position cannot be the reason for the refusal below.
  ASSERT_TRUE(agent->CalculatePath({-8, 0, 0}, stale));
  // Well away from the stale path, which goes round the other end of the wall. A change to the
  // mesh is enough to make the path unusable, even where it does not block the way.
  Block("Rubble", {0, 1, -10}, {2, 2, 2});
  ASSERT_TRUE(surface->UpdateNavMesh());
  EXPECT_FALSE(agent->SetPath(stale));
}

TEST_F(NavMeshAgentTest, DrivesItsTransformOnlyWhileItsBodyIsKinematic) {
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  auto* body = agent->GetGameObject().AddComponent<Rigidbody>();
  body->isKinematic = true;
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Seconds(1);
  // Speeding up takes 0.4 m and the remaining 0.8 s give 3.2 m, so it should be near x = -4.4.
  EXPECT_GT(agent->GetTransform().Position().x, -5.5f);

  // Knocked about: physics owns the body, and the agent stands where the body is. (The body
  // leaves kinematic with the velocity of its motion; it is held still here.)
  body->isKinematic = false;
  body->useGravity = false;
  Frames(1);
  body->SetVelocity({});
  const float held = agent->GetTransform().Position().x;
  Seconds(1);
  Vec3 p = agent->GetTransform().Position();
  EXPECT_NEAR(p.x, held, 0.05f) << "the agent moved a dynamic body";
  // Moved by hand while the body is dynamic. The agent has to take this as its new position and
  // not pull the transform back to its route.
  agent->GetTransform().SetPosition({-3, 0, 5});
  body->SetVelocity({});
  Seconds(0.2);
  EXPECT_NEAR(Flat(agent->GetTransform().Position(), {-3, 0, 5}), 0, 0.05f);

  // Kinematic again: it walks on from where the body left it.
  body->isKinematic = true;
  EXPECT_TRUE(agent->HasPath());
  Frames(1);
  // One frame at 4 m/s is under 0.07 m. An agent that had gone on walking by itself would jump by
  // metres here.
  EXPECT_LT(Flat(agent->GetTransform().Position(), {-3, 0, 5}), 0.2f) << "the agent walked on while the body was away";
  EXPECT_TRUE(WalkUntilNear(agent, {8, 0, 0}, 0.3f, 6));
}

TEST_F(NavMeshAgentTest, AgentsOffTheMeshRefuseDestinationsUntilPlaced) {
  // Created before Build on purpose: an agent without a mesh has to wait and be picked up when one
  // appears.
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  EXPECT_FALSE(agent->IsOnNavMesh()) << "no mesh yet";
  EXPECT_FALSE(agent->SetDestination({8, 0, 0}));
  Build();
  EXPECT_TRUE(agent->IsOnNavMesh()) << "placed when the mesh arrives";

  NavMeshAgent* far = Soldier({100, 0, 0});
  EXPECT_FALSE(far->IsOnNavMesh());
  EXPECT_FALSE(far->SetDestination({8, 0, 0}));
  // Moving the transform is all it takes; the next frame places the agent, with no call on the
  // agent itself.
  far->GetTransform().SetPosition({5, 0, 5});
  Frames(1);
  EXPECT_TRUE(far->IsOnNavMesh()) << "placed once it stands near the mesh";

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  // Two agents exist and one is disabled, so a disabled agent leaves the count.
  EXPECT_EQ(NavigationWorld::Current()->AgentCount(), 1);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());

  // Disabling the surface takes its mesh out of the world and the agents off it. Enabling it
  // brings both back without another BuildNavMesh.
  surface->SetEnabled(false);
  EXPECT_EQ(NavigationWorld::Current()->Mesh(), nullptr);
  EXPECT_FALSE(agent->IsOnNavMesh());
  surface->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
  Build();
  NavMeshAgent* agent = Soldier({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // Up to full speed first, so any movement that leaked through the frozen clock would show. The
  // comparison below is exact: with no time passing, not even braking may move the agent.
  Seconds(0.5);
  engine.GetTime().SetTimeScale(0);
  const Vec3 held = agent->GetTransform().Position();
  Seconds(1);
  EXPECT_EQ(agent->GetTransform().Position().x, held.x);
}

TEST_F(NavMeshAgentTest, AgentsAvoidEachOther) {
  Build();
  // The two swap places along the same line, so without avoidance they would meet at x = 0.
  NavMeshAgent* a = Soldier({-6, 0, 0});
  NavMeshAgent* b = Soldier({6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
  float closest = 100;
  WatchFrames(FramesFor(8),
              [&] { closest = std::min(closest, Flat(a->GetTransform().Position(), b->GetTransform().Position())); });
  // Two radii add up to 1.0 m; the limit of 0.7 allows the bodies to overlap slightly as they
  // squeeze past.
  EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 walked through each other";
  EXPECT_LT(Flat(a->GetTransform().Position(), {6, 0, 0}), 0.5f);
  EXPECT_LT(Flat(b->GetTransform().Position(), {-6, 0, 0}), 0.5f);
}

TEST_F(NavMeshAgentTest, MoreAgentsThanTheCrowdFirstHoldsAllWalk) {
  Build();
  std::vector<NavMeshAgent*> squad;
  // A 10 by 10 grid, 2.5 m apart: the column is i % 10 and the row i / 10. The last column stands
  // at x = 10.5 and is sent to 13, still inside the ground's edge at 15.
  for (int i = 0; i < 100; ++i)
    squad.push_back(Soldier({-12 + 2.5f * static_cast<float>(i % 10), 0, -12 + 2.5f * static_cast<float>(i / 10)}));
  // No frame has run yet, so creating an agent on a built mesh places it at once.
  EXPECT_EQ(NavigationWorld::Current()->AgentsOnMesh(), 100);
  // Each takes its neighbour's place: the whole squad moves at once.
  for (NavMeshAgent* a : squad) ASSERT_TRUE(a->SetDestination(a->GetTransform().Position() + Vec3{2.5f, 0, 0}));
  Seconds(3);
  for (NavMeshAgent* a : squad) {
    EXPECT_LT(Flat(a->GetTransform().Position(), a->Destination()), 0.3f);
    EXPECT_TRUE(a->IsOnNavMesh());
  }
}

}  // namespace
}  // namespace Ember::Testing

/*
 * Drops a crate onto a fixed slab, journals both objects' contacts for two seconds, then casts
 * rays, a sphere and a box downwards, printing what each finds. Only the first ray's hit is
 * asserted; the rest is output to read.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"
#include <cstdio>
namespace Ember::Testing {
TEST_F(PhysicsFixture, ScratchFall) {
  // The slab's top is at y = 0 (centre -0.5, half height 0.5), so a resting crate has its top near
  // 1 and the ray from y = 10 should travel about 9.
  auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* box = Box("Crate", {0, 2, 0});
  auto* rb = Body(&box->GetGameObject());
  Listen(&box->GetGameObject(), "crate");
  Listen(&ground->GetGameObject(), "ground");
  Simulate(2);
  printf("y=%f v=%f\n", box->GetTransform().Position().y, rb->Velocity().y);
  for (auto& s : journal) printf("%s\n", s.c_str());
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  printf("hit %s d=%f n=%f %f %f\n", hit->gameObject->Name().c_str(), hit->distance, hit->normal.x, hit->normal.y, hit->normal.z);
  auto all = world.RaycastAll({0, 10, 0}, {0, -1, 0});
  for (auto& h : all) printf("all %s d=%f\n", h.gameObject->Name().c_str(), h.distance);
  auto sw = world.SphereCastAll({0, 10, 0}, 0.5f, {0, -1, 0});
  for (auto& h : sw) printf("sweep %s d=%f p=%f %f %f n=%f %f %f\n", h.gameObject->Name().c_str(), h.distance, h.point.x, h.point.y, h.point.z, h.normal.x,h.normal.y,h.normal.z);
  auto bx = world.BoxCastAll({0, 1, 0}, {0.5f,0.5f,0.5f}, {0, -1, 0});
  for (auto& h : bx) printf("box %s d=%f\n", h.gameObject->Name().c_str(), h.distance);
  auto inside = world.RaycastAll({0, 0.5f, 0}, {0, -1, 0});
  for (auto& h : inside) printf("inside %s d=%f\n", h.gameObject->Name().c_str(), h.distance);
}
}

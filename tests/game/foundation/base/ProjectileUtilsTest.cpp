#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/ProjectileUtils.h"

namespace Vesmark {
namespace {

using Ember::Vec3;

constexpr float kGravityY = -9.81f;  // the physics world's default

struct Launch {
  Vec3 start, end;
  float angle;
};

// Flies the launch velocity under the game's gravity until it has covered the horizontal
// distance, and returns where it is then.
Vec3 Landing(const Launch& l, Vec3 velocity) {
  float dx = l.end.x - l.start.x, dz = l.end.z - l.start.z;
  float distance = std::sqrt(dx * dx + dz * dz);
  float horizontalSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  float t = distance / horizontalSpeed;
  return l.start + velocity * t + Vec3{0, 0.5f * kGravityY * t * t, 0};
}

TEST(ProjectileUtilsVelocity, LandsOnTheTargetAtTheGivenAngle) {
  const Launch cases[] = {
      {.start = {0, 0, 0}, .end = {10, 0, 0}, .angle = 45},    // level ground
      {.start = {0, 0, 0}, .end = {0, 0, -30}, .angle = 60},   // along -z
      {.start = {5, 2, 5}, .end = {-20, 8, 15}, .angle = 50},  // target above, below the launch line
      {.start = {0, 10, 0}, .end = {12, 0, -9}, .angle = 30},  // target below
      {.start = {0, 0, 0}, .end = {-10, 0, 0}, .angle = 45},   // exactly -x: the launch still rises towards the target
      {.start = {0, 0, 0}, .end = {40, -5, 0}, .angle = 10},   // flat shot
  };
  for (const Launch& l : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << l.end.x << ", " << l.end.y << ", " << l.end.z << ") at " << l.angle);
    float speed = ProjectileUtils::CalculateSpeedFromAngle(l.start, l.end, l.angle, kGravityY);
    ASSERT_GT(speed, 0);
    Vec3 v = ProjectileUtils::GetVelocity(l.start, l.end, l.angle, kGravityY);
    EXPECT_NEAR(v.Length(), speed, 1e-3f * speed);
    // Raised by the angle above the horizontal.
    float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    EXPECT_NEAR(std::atan2(v.y, horizontal) * Ember::kRad2Deg, l.angle, 1e-3f);
    Vec3 landed = Landing(l, v);
    EXPECT_NEAR(landed.x, l.end.x, 1e-3f);
    EXPECT_NEAR(landed.y, l.end.y, 1e-3f);
    EXPECT_NEAR(landed.z, l.end.z, 1e-3f);
  }
}

TEST(ProjectileUtilsSpeed, LevelShotAtFortyFiveDegreesNeedsSqrtOfDistanceTimesGravity) {
  EXPECT_NEAR(ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, {10, 0, 0}, 45, kGravityY), std::sqrt(98.1f), 1e-4f);
  EXPECT_NEAR(ProjectileUtils::CalculateSpeedFromAngle({3, 1, 3}, {3, 1, 23}, 45, kGravityY), std::sqrt(196.2f), 1e-4f);
}

TEST(ProjectileUtilsSpeed, UnreachableTargetsGiveZeroSpeedAndNoVelocity) {
  const Launch cases[] = {
      {.start = {0, 0, 0}, .end = {10, 20, 0}, .angle = 45},  // above the launch line
      {.start = {0, 0, 0}, .end = {0, 5, 0}, .angle = 45},    // straight above
      {.start = {0, 0, 0}, .end = {0, -5, 0}, .angle = 45},   // straight below
      {.start = {1, 1, 1}, .end = {1, 1, 1}, .angle = 45},    // the start itself
      {.start = {0, 0, 0}, .end = {10, 0, 0}, .angle = 0},    // a flat launch never rises back
      {.start = {0, 0, 0}, .end = {10, 0, 0}, .angle = -20},  // aimed below the horizontal at a level target
  };
  for (const Launch& l : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << l.end.x << ", " << l.end.y << ", " << l.end.z << ") at " << l.angle);
    EXPECT_EQ(ProjectileUtils::CalculateSpeedFromAngle(l.start, l.end, l.angle, kGravityY), 0.0f);
    Vec3 v = ProjectileUtils::GetVelocity(l.start, l.end, l.angle, kGravityY);
    EXPECT_EQ(v.Length(), 0.0f);
  }
}

TEST(ProjectileUtilsSpeed, WithoutGravityNothingIsReachable) {
  EXPECT_EQ(ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, {10, 0, 0}, 45, 0.0f), 0.0f);
}

// The shells are physics bodies: the launch must follow the world's gravity, whatever it is set to.
TEST(ProjectileUtilsEngineGravity, FollowsThePhysicsWorldsGravity) {
  Ember::Engine engine;
  EXPECT_NEAR(ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, {10, 0, 0}, 45), std::sqrt(98.1f), 1e-3f);
  Ember::Physics::SetGravity({0, -20, 0});
  EXPECT_NEAR(ProjectileUtils::CalculateSpeedFromAngle({0, 0, 0}, {10, 0, 0}, 45), std::sqrt(200.0f), 1e-3f);
  Vec3 v = ProjectileUtils::GetVelocity({0, 0, 0}, {10, 0, 0}, 45);
  EXPECT_NEAR(v.Length(), std::sqrt(200.0f), 1e-3f);
}

TEST(ProjectileUtilsConvert, SpeedAlongTheHorizontalDirectionRaisedByTheAngle) {
  Vec3 v = ProjectileUtils::ConvertSpeedToVector3({0, 5, 0}, {0, -100, 20}, 10, 30);
  EXPECT_NEAR(v.x, 0, 1e-5f);
  EXPECT_NEAR(v.y, 5, 1e-4f);
  EXPECT_NEAR(v.z, 10 * std::sqrt(0.75f), 1e-4f);
  // No horizontal direction: the launch is not turned away from +x.
  Vec3 up = ProjectileUtils::ConvertSpeedToVector3({0, 0, 0}, {0, 9, 0}, 10, 30);
  EXPECT_NEAR(up.x, 10 * std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(up.y, 5, 1e-4f);
  EXPECT_NEAR(up.z, 0, 1e-5f);
}

}  // namespace
}  // namespace Vesmark

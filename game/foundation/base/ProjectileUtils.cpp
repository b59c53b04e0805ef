#include "game/foundation/base/ProjectileUtils.h"

#include <cassert>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::ProjectileUtils {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kMinHorizontal = 0.00001f;

float EngineGravityY() {
  assert(Ember::Engine::Current() && "ballistics under the engine's gravity need a running engine");
  return Ember::Physics::Gravity().y;
}

}  // namespace

float CalculateSpeedFromAngle(Ember::Vec3 start, Ember::Vec3 end, float angle) {
  return CalculateSpeedFromAngle(start, end, angle, EngineGravityY());
}

float CalculateSpeedFromAngle(Ember::Vec3 start, Ember::Vec3 end, float angle, float gravityY) {
  float theta = angle * kDegToRad;
  float d = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.z - start.z) * (end.z - start.z));
  float h = end.y - start.y;
  float cosTheta = std::cos(theta);
  // From h = d tan(theta) + g d^2 / (2 v^2 cos^2(theta)), solved for v^2.
  float speedSquared = d * (d * gravityY) / (2 * cosTheta * cosTheta * (h - d * std::tan(theta)));
  // Not positive, or not a number (start on end), or infinite (target on the launch line): no
  // finite speed reaches it.
  if (!(speedSquared > 0) || std::isinf(speedSquared)) return 0;
  return std::sqrt(speedSquared);
}

Ember::Vec3 ConvertSpeedToVector3(Ember::Vec3 start, Ember::Vec3 end, float speed, float angle) {
  Ember::Vec3 horizontal{end.x - start.x, 0, end.z - start.z};
  float length = horizontal.Length();
  // No horizontal direction: the launch is not turned away from +x.
  Ember::Vec3 direction = length > kMinHorizontal ? horizontal / length : Ember::Vec3::Right();
  float theta = angle * kDegToRad;
  // Turning (speed, 0, 0) by theta about z, then the horizontal x axis onto the direction (a turn
  // about the vertical, a half turn for -x), keeps the rise vertical.
  return direction * (speed * std::cos(theta)) + Ember::Vec3::Up() * (speed * std::sin(theta));
}

Ember::Vec3 GetVelocity(Ember::Vec3 start, Ember::Vec3 end, float angle) {
  return GetVelocity(start, end, angle, EngineGravityY());
}

Ember::Vec3 GetVelocity(Ember::Vec3 start, Ember::Vec3 end, float angle, float gravityY) {
  return ConvertSpeedToVector3(start, end, CalculateSpeedFromAngle(start, end, angle, gravityY), angle);
}

}  // namespace Vesmark::ProjectileUtils

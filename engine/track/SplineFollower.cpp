/*
 * Each frame turns speed and elapsed time into a length to travel, carries it through the path's
 * ends, then sets the object's position and, if asked, its rotation. What lasts between frames is
 * distance_ and reversed_; the direction of motion is worked out from reversed_ and the sign of
 * speed. Update and the look-ahead queries share Advance, so a prediction obeys the same end rules
 * as the move. Without a path, nothing is moved.
 */
#include "engine/track/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

namespace {
// A huge step on a tiny looping path would otherwise turn round thousands of times in a frame;
// past this many arrivals the rest of the move is dropped.
constexpr int kMaxArrivalsPerMove = 256;
}  // namespace

void SplineFollower::Fields(FieldList<SplineFollower>& f) {
  f.Add("path", &SplineFollower::path);
  f.Add("speed", &SplineFollower::speed);
  f.Add("follow", &SplineFollower::follow);
  f.Add("distance", &SplineFollower::distance_);
  f.Add("endBehaviour", &SplineFollower::endBehaviour);
  f.Add("faceDirection", &SplineFollower::faceDirection);
  f.Add("up", &SplineFollower::up);
}

int SplineFollower::TravelSign() const {
  int own = reversed_ ? -1 : 1;
  return speed < 0 ? -own : own;
}

SplineFollower::Travel SplineFollower::Advance(const SplinePath& p, float distance, int sign, float amount,
                                               std::vector<SplineEnd>* arrivals) const {
  const float length = p.Length();
  if (length <= 0 || !(amount > 0)) return {p.NormalizeDistance(distance), sign};
  // Clamped, not wrapped: on a closed path wrapping would turn a distance of exactly length into 0
  // and leave a whole lap of room ahead.
  float d = std::clamp(distance, 0.0f, length);
  for (int hits = 0; hits < kMaxArrivalsPerMove; ++hits) {
    const float room = sign > 0 ? length - d : d;
    if (amount < room) return {d + amount * static_cast<float>(sign), sign};
    // Spend the stretch up to the end and keep the rest. With length 10, d 8 and amount 5, 3
    // remain: Loop finishes at 3, PingPong at 7 heading back, Stop at 10.
    amount -= room;
    const SplineEnd end = sign > 0 ? SplineEnd::End : SplineEnd::Start;
    d = sign > 0 ? length : 0;
    if (endBehaviour == SplineEndBehaviour::Stop) {
      // Already standing at the end is not an arrival.
      if (room > 0 && arrivals) arrivals->push_back(end);
      return {d, sign};
    }
    if (arrivals) arrivals->push_back(end);
    if (endBehaviour == SplineEndBehaviour::Loop)
      d = sign > 0 ? 0 : length;
    else
      sign = -sign;
    if (amount <= 0) return {d, sign};
  }
  return {d, sign};
}

void SplineFollower::SetDistance(float distance) {
  distance_ = path ? path->NormalizeDistance(distance) : distance;
  Place();
}

void SplineFollower::SnapToNearest(Vec3 worldPoint) {
  if (path) SetDistance(path->NearestDistance(worldPoint));
}

Vec3 SplineFollower::Position() const { return path ? path->PositionAt(distance_) : GetTransform().Position(); }

Vec3 SplineFollower::Direction() const {
  if (!path) return GetTransform().Forward();
  return path->TangentAt(distance_) * static_cast<float>(TravelSign());
}

float SplineFollower::LookAheadDistance(float ahead) const {
  if (!path) return distance_;
  int sign = TravelSign();
  if (ahead < 0) {
    sign = -sign;
    ahead = -ahead;
  }
  return Advance(*path, distance_, sign, ahead, nullptr).distance;
}

Vec3 SplineFollower::LookAhead(float ahead) const {
  if (!path) return GetTransform().Position();
  return path->PositionAt(LookAheadDistance(ahead));
}

void SplineFollower::Place() {
  if (!path) return;
  SplineSample s = path->Evaluate(distance_);
  Transform& t = GetTransform();
  t.SetPosition(s.position);
  if (faceDirection && s.tangent.SqrLength() > 0)
    t.SetRotation(Quat::LookRotation(s.tangent * static_cast<float>(TravelSign()), up));
}

void SplineFollower::Start() {
  // Fields binds distance_ directly, so a value from content has not yet been brought into the
  // path's range.
  if (path) distance_ = path->NormalizeDistance(distance_);
  Place();
}

void SplineFollower::Update() {
  if (!follow || !path) return;
  const float step = speed * GetEngine().GetTime().DeltaTime();
  arrivals_.clear();
  const int speedSign = speed < 0 ? -1 : 1;
  Travel travel = Advance(*path, distance_, TravelSign(), std::abs(step), &arrivals_);
  distance_ = travel.distance;
  // Divides the sign of speed back out of the final direction. At speed -5, a PingPong turn at the
  // start gives sign +1, and +1 * -1 < 0 marks the follower reversed.
  reversed_ = travel.sign * speedSign < 0;
  Place();
  for (SplineEnd end : arrivals_) endReached_.OnNext({this, end});
}

}  // namespace Ember

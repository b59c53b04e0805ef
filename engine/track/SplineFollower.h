#pragma once
// Moves its object along a SplinePath at a signed speed (units per second of scaled time; a
// negative speed runs towards the start), optionally turning it to face the way it travels.
//
// At an end of the path (for a closed path, the seam where it starts) the end behaviour decides:
//   Stop     - halt there; the follower stays on and moves again if its direction turns back.
//   Loop     - carry on from the other end with what is left of the move.
//   PingPong - turn round; the follower's own direction flips and speed keeps its sign.
// Each arrival publishes EndReached, after the object has been placed for the frame.
//
// Content fields: path ({"ref": ...}), speed, follow, distance (where it starts), endBehaviour
// (0 Stop, 1 Loop, 2 PingPong), faceDirection.
#include <vector>

#include "engine/core/Math.h"
#include "engine/events/Subject.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/track/SplinePath.h"

namespace Ember {

template <typename T>
class FieldList;

enum class SplineEndBehaviour { Stop = 0, Loop = 1, PingPong = 2 };
enum class SplineEnd { Start, End };

class SplineFollower;

struct SplineEndReached {
  SplineFollower* follower = nullptr;
  SplineEnd end = SplineEnd::End;
};

class SplineFollower : public Component {
  EMBER_COMPONENT(SplineFollower)

 public:
  static void Fields(FieldList<SplineFollower>& f);

  Ref<SplinePath> path;
  float speed = 5;
  bool follow = true;
  SplineEndBehaviour endBehaviour = SplineEndBehaviour::Stop;
  bool faceDirection = true;
  Vec3 up = Vec3::Up();

  void SetPath(SplinePath* p) { path = p; }
  // Start and stop moving (the object keeps its place on the path).
  void SetFollow(bool on) { follow = on; }

  float Distance() const { return distance_; }
  // Jumps to a distance (clamped or wrapped onto the path) and places the object there.
  void SetDistance(float distance);
  // Jumps to the point of the path nearest to a world point.
  void SnapToNearest(Vec3 worldPoint);
  // +1 while moving (or about to move) towards increasing distance, -1 towards the start.
  int TravelSign() const;
  // True after an odd number of PingPong turns.
  bool Reversed() const { return reversed_; }

  // On the path at the current distance: the point and the unit direction of travel.
  Vec3 Position() const;
  Vec3 Direction() const;
  // Where the follower will be after travelling `ahead` units in its current direction (negative:
  // behind it), with the end behaviour applied as the move itself would apply it.
  Vec3 LookAhead(float ahead) const;
  float LookAheadDistance(float ahead) const;

  Subject<SplineEndReached>& EndReached() { return endReached_; }

  void Start() override;
  void Update() override;

 private:
  struct Travel {
    float distance;
    int sign;  // direction of motion along the path after the move
  };
  // Moves `amount` (>= 0) along the path from `distance` in direction `sign`, noting the ends it
  // arrives at when asked.
  Travel Advance(const SplinePath& p, float distance, int sign, float amount, std::vector<SplineEnd>* arrivals) const;
  void Place();

  float distance_ = 0;
  bool reversed_ = false;
  std::vector<SplineEnd> arrivals_;  // reused every frame
  Subject<SplineEndReached> endReached_;
};

}  // namespace Ember

#pragma once
// Recycles instances of content templates so that things made and thrown away all the time
// (shots, hit flashes, pickups) cost an activation instead of an instantiation.
//
// The pool is a component: it lives on an object of a scene and everything it makes belongs to
// that scene. Idle objects are inactive children of the pool's object, so they go with it when
// the scene is unloaded; spawned objects without a parent are roots of the pool's scene.
//
// Order on Spawn, which game code relies on: the object is activated first (its OnEnable runs),
// then it is given its pose, then Spawn returns and the taker initialises it. A recycled object's
// OnEnable therefore still sees where it was returned; anything that depends on the new position
// belongs in the taker's code after Spawn. A first spawn instantiates the template already at the
// pose, so its Awake and OnEnable see it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {

class GameObject;

class ObjectPool : public Component {
  EMBER_COMPONENT(ObjectPool)

 public:
  // A live object of the template at a world pose, as a root of the pool's scene. Both forms give
  // none when the template cannot load (Resources logs why).
  GameObject* Spawn(std::string_view templateName, Vec3 position, Quat rotation);
  // A live object of the template under `parent` at the template's local pose (a null parent
  // makes it a root of the pool's scene).
  GameObject* Spawn(std::string_view templateName, GameObject* parent);

  // Deactivates the object (OnDisable runs, its routines stop) and parks it under the pool.
  // An object this pool did not make is destroyed instead. An object is returned at most once
  // per spawn: returning one that is already idle logs a warning and does nothing.
  void Despawn(GameObject* object);
  // The same after `delaySeconds` of scaled time (an idle object is refused at once, as above).
  // Nothing happens if by then the object was destroyed, returned, or returned and spawned again.
  void Despawn(GameObject* object, float delaySeconds);

  // Instantiates idle objects until the template has at least `count` of them. Their Awake waits
  // for their first spawn. False when the template cannot load.
  bool Prewarm(std::string_view templateName, int count);

  // Idle objects ready to be spawned, and spawned objects not yet returned.
  int IdleCount(std::string_view templateName) const;
  int LiveCount(std::string_view templateName) const;
  // Whether `object` is a live or idle object of this pool.
  bool Owns(const GameObject* object) const;

  // Idle objects go with the pool, also when only the component is removed.
  void OnDestroy() override;

 private:
  struct Pose {
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
  };
  struct Template {
    std::vector<Ref<GameObject>> idle;  // most recently returned last
    Pose pose;                          // the template root's own local pose
    bool poseKnown = false;             // read from the first instance made
  };
  struct Member {
    Ref<GameObject> object;
    Template* group = nullptr;     // map nodes do not move
    std::uint32_t generation = 0;  // bumped on every spawn and return; delayed returns compare it
    bool idle = false;
  };

  Template& TemplateFor(std::string_view name);
  // A new object of the template, unborn, as a root of the pool's scene or under `parent`.
  GameObject* Make(std::string_view templateName, Template& t, GameObject* parent);
  GameObject* TakeIdle(Template& t);
  GameObject* Activate(std::string_view templateName, GameObject* parent, const Vec3* position, Quat rotation);
  static void Place(GameObject& object, const Pose& pose, const Vec3* position, Quat rotation);
  Member* Find(const GameObject* object);
  const Member* Find(const GameObject* object) const;
  void Park(GameObject& object);
  void WarnReturnedTwice(const GameObject& object) const;
  void Track(GameObject& object, Template& group, bool idle);
  void PruneDead();
  // The pool or its object is being destroyed: nothing may be parked under it any more.
  bool Closing() const;

  std::map<std::string, Template, std::less<>> templates_;
  // Keyed by address but trusted only while the Ref agrees: an address can be reused once the
  // object it named has been freed.
  std::unordered_map<const GameObject*, Member> members_;
  std::size_t pruneAt_ = 64;
};

}  // namespace Ember

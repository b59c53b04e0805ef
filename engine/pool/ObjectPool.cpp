#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

namespace {
bool Usable(const Ref<GameObject>& ref) {
  const GameObject* o = ref.Get();
  return o && !o->IsDestroying();
}
}  // namespace

GameObject* ObjectPool::Spawn(std::string_view templateName, Vec3 position, Quat rotation) {
  return Activate(templateName, nullptr, &position, rotation);
}

GameObject* ObjectPool::Spawn(std::string_view templateName, GameObject* parent) {
  if (parent && parent->IsDestroying()) {
    Log::Warningf("pool \"{}\": \"{}\" spawned under the destroyed \"{}\" becomes a root", Name(), templateName,
                  parent->Name());
    parent = nullptr;
  }
  return Activate(templateName, parent, nullptr, Quat::Identity());
}

GameObject* ObjectPool::Activate(std::string_view templateName, GameObject* parent, const Vec3* position,
                                 Quat rotation) {
  if (!IsAlive()) {
    Log::Warningf("pool: \"{}\" not spawned: the pool has been destroyed", templateName);
    return nullptr;
  }
  Template& t = TemplateFor(templateName);
  if (GameObject* o = TakeIdle(t)) {
    Member* m = Find(o);
    m->idle = false;
    ++m->generation;
    // Out from under the pool while still inactive, so the move runs no hooks.
    o->SetParent(parent, /*worldPositionStays=*/true);
    Ref<GameObject> ref(o);
    o->SetActive(true);
    if (!ref) return nullptr;  // its OnEnable destroyed it on the spot
    Place(*o, t.pose, position, rotation);
    return o;
  }

  GameObject* o = Make(templateName, t, parent);
  if (!o) return nullptr;
  o->SetActive(true);
  Place(*o, t.pose, position, rotation);
  Track(*o, t, /*idle=*/false);
  Ref<GameObject> ref(o);
  GetEngine().Birth(*o);
  return ref.Get();
}

void ObjectPool::Place(GameObject& object, const Pose& pose, const Vec3* position, Quat rotation) {
  Transform& tr = object.GetTransform();
  if (position) {
    tr.SetPositionAndRotation(*position, rotation);
  } else {
    tr.SetLocalPosition(pose.localPosition);
    tr.SetLocalRotation(pose.localRotation);
  }
  // A taker may have scaled it; a recycled object must look like a fresh one.
  tr.SetLocalScale(pose.localScale);
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  Member* m = Find(object);
  if (!m) {
    if (object->IsDestroying()) return;
    Log::Infof("pool \"{}\": \"{}\" is not one of its objects; destroyed instead of kept", Name(), object->Path());
    GetEngine().Destroy(object);
    return;
  }
  if (object->IsDestroying()) return;
  if (m->idle) {
    WarnReturnedTwice(*object);
    return;
  }
  if (Closing()) {
    // Parked under a pool that is going away it would skip its destroy hooks.
    GetEngine().Destroy(object);
    return;
  }
  m->idle = true;
  ++m->generation;
  // Read out now: the hooks below may spawn and so rehash the member table.
  Template* group = m->group;
  Ref<GameObject> ref(object);
  object->SetActive(false);
  if (!Usable(ref)) return;  // its OnDisable destroyed it; the record is pruned later
  Park(*object);
  group->idle.emplace_back(object);
}

void ObjectPool::Despawn(GameObject* object, float delaySeconds) {
  if (delaySeconds <= 0) {
    Despawn(object);
    return;
  }
  if (!object || object->IsDestroying()) return;
  const Member* m = Find(object);
  if (!m) {
    Log::Infof("pool \"{}\": \"{}\" is not one of its objects; destroyed instead of kept", Name(), object->Path());
    GetEngine().Destroy(object, delaySeconds);
    return;
  }
  if (m->idle) {
    WarnReturnedTwice(*object);
    return;
  }
  // The generation tells this return apart from a later life of the same object: returned and
  // spawned again before the delay ran out, it must stay out.
  Invoke("Despawn", delaySeconds, [this, ref = Ref<GameObject>(object), generation = m->generation] {
    GameObject* o = ref.Get();
    if (!o) return;
    const Member* now = Find(o);
    if (!now || now->idle || now->generation != generation) return;
    Despawn(o);
  });
}

bool ObjectPool::Prewarm(std::string_view templateName, int count) {
  Template& t = TemplateFor(templateName);
  std::erase_if(t.idle, [](const Ref<GameObject>& r) { return !Usable(r); });
  while (static_cast<int>(t.idle.size()) < count) {
    GameObject* o = Make(templateName, t, &GetGameObject());
    if (!o) return false;
    // Born inactive: no hook runs until its first spawn.
    o->SetActive(false);
    Track(*o, t, /*idle=*/true);
    GetEngine().Birth(*o);
    t.idle.emplace_back(o);
  }
  return true;
}

void ObjectPool::OnDestroy() {
  for (auto& entry : templates_)
    for (const Ref<GameObject>& ref : entry.second.idle) GetEngine().Destroy(ref.Get());
}

int ObjectPool::IdleCount(std::string_view templateName) const {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) return 0;
  return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(), Usable));
}

int ObjectPool::LiveCount(std::string_view templateName) const {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) return 0;
  int count = 0;
  for (const auto& [key, m] : members_)
    if (!m.idle && m.group == &it->second && m.object.Get() == key && Usable(m.object)) ++count;
  return count;
}

bool ObjectPool::Owns(const GameObject* object) const { return object && Find(object) != nullptr; }

ObjectPool::Template& ObjectPool::TemplateFor(std::string_view name) {
  auto it = templates_.find(name);
  if (it == templates_.end()) it = templates_.emplace(std::string(name), Template{}).first;
  return it->second;
}

GameObject* ObjectPool::Make(std::string_view templateName, Template& t, GameObject* parent) {
  // Made under the pool or the given parent, unborn, so nothing runs before it is placed.
  // Resources logs why a template does not load.
  GameObject* o = GetEngine().GetResources().InstantiateUnborn(templateName, parent ? parent : &GetGameObject());
  if (!o) return nullptr;
  if (!t.poseKnown) {
    const Transform& tr = o->GetTransform();
    t.pose = {tr.LocalPosition(), tr.LocalRotation(), tr.LocalScale()};
    t.poseKnown = true;
  }
  if (!parent) o->SetParent(nullptr, /*worldPositionStays=*/false);  // a root of the pool's scene
  return o;
}

GameObject* ObjectPool::TakeIdle(Template& t) {
  while (!t.idle.empty()) {
    Ref<GameObject> ref = std::move(t.idle.back());
    t.idle.pop_back();
    if (!Usable(ref)) continue;  // destroyed by someone else while it waited
    const Member* m = Find(ref.Get());
    if (m && m->idle) return ref.Get();
  }
  return nullptr;
}

ObjectPool::Member* ObjectPool::Find(const GameObject* object) {
  auto it = members_.find(object);
  if (it == members_.end()) return nullptr;
  if (it->second.object.Get() != object) {
    members_.erase(it);  // a freed member's address, now someone else's object
    return nullptr;
  }
  return &it->second;
}

const ObjectPool::Member* ObjectPool::Find(const GameObject* object) const {
  auto it = members_.find(object);
  if (it == members_.end() || it->second.object.Get() != object) return nullptr;
  return &it->second;
}

void ObjectPool::Park(GameObject& object) { object.SetParent(&GetGameObject(), /*worldPositionStays=*/true); }

void ObjectPool::Track(GameObject& object, Template& group, bool idle) {
  members_.insert_or_assign(&object, Member{Ref<GameObject>(&object), &group, 0, idle});
  if (members_.size() >= pruneAt_) PruneDead();
}

void ObjectPool::WarnReturnedTwice(const GameObject& object) const {
  // Whoever returns it again still holds an object it gave up, and may use it after its next
  // taker has it.
  Log::Warningf("pool \"{}\": \"{}\" is already back in the pool; the second return does nothing", Name(),
                object.Path());
}

bool ObjectPool::Closing() const { return !IsAlive() || GetGameObject().IsDestroying(); }

void ObjectPool::PruneDead() {
  std::erase_if(members_, [](const auto& entry) { return entry.second.object.Get() != entry.first; });
  pruneAt_ = std::max<std::size_t>(64, members_.size() * 2);
}

}  // namespace Ember

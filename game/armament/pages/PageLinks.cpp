/*
 * Finds the equipment manager and the tutorial hooks as children of the hub object, and makes
 * null-tolerant writes to widgets. Both lookups run afresh on each call and keep no pointer.
 */
#include "game/armament/pages/PageLinks.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/armament/ArmamentViews.h"
#include "game/armament/EquipmentManager.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

namespace {

// Null covers two cases alike: no hub yet, or a hub without a child of this name.
Ember::GameObject* HubChild(const char* name) {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->GetGameObject().Find(name) : nullptr;
}

}  // namespace

EquipmentManager* FindEquipmentManager() {
  Ember::GameObject* child = HubChild("EquipmentManager");
  return child ? child->GetComponent<EquipmentManager>() : nullptr;
}

IArmamentPageGuide* FindPageGuide() {
  Ember::GameObject* child = HubChild(kGuideObjectName);
  return child ? child->GetComponent<IArmamentPageGuide>() : nullptr;
}

void SetText(const Ember::Ref<Ember::Label>& label, const std::string& text) {
  if (Ember::Label* l = label.Get()) l->SetText(text);
}

void SetSprite(const Ember::Ref<Ember::Image>& image, const std::string& sprite) {
  if (Ember::Image* i = image.Get()) i->SetSprite(sprite);
}

void SetActive(const Ember::Ref<Ember::GameObject>& object, bool on) {
  if (Ember::GameObject* o = object.Get()) o->SetActive(on);
}

// The sign is tested before the cast to an unsigned size. With two entries, index 1 gives the
// second, while 2 and -1 give an empty text.
std::string EntryOrEmpty(const std::vector<std::string>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                     : std::string();
}

}  // namespace Vesmark

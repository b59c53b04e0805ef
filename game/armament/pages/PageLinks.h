#pragma once
// Whom the armament's pages talk to, and the small writes every widget makes: the equipment manager on the hub's child
// "EquipmentManager" and the tutorial's page hooks on "NoviceGuideManager". Either is none while it does not exist
// (before the hub, or before the tutorial implements its hooks), and the caller skips it.
#include <string>
#include <vector>

#include "engine/object/Ref.h"

namespace Ember {
class GameObject;
class Image;
class Label;
}  // namespace Ember

namespace Vesmark {

class EquipmentManager;
class IArmamentPageGuide;

EquipmentManager* FindEquipmentManager();
IArmamentPageGuide* FindPageGuide();

// The widgets' small writes; a reference that names nothing is skipped.
void SetText(const Ember::Ref<Ember::Label>& label, const std::string& text);
void SetSprite(const Ember::Ref<Ember::Image>& image, const std::string& sprite);
void SetActive(const Ember::Ref<Ember::GameObject>& object, bool on);

// A list entry, or an empty text when the list is too short.
std::string EntryOrEmpty(const std::vector<std::string>& list, int index);

}  // namespace Vesmark

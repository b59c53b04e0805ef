#pragma once
// Whom the armament's pages talk to: the equipment manager on the hub's child "EquipmentManager"
// and the tutorial's page hooks on "NoviceGuideManager". Either is none while it does not exist
// (before the hub, or before the tutorial implements its hooks), and the caller skips it.
#include <string>
#include <vector>

namespace Vesmark {

class EquipmentManager;
class IArmamentPageGuide;

EquipmentManager* FindEquipmentManager();
IArmamentPageGuide* FindPageGuide();

// A list entry, or an empty text when the list is too short.
std::string EntryOrEmpty(const std::vector<std::string>& list, int index);

}  // namespace Vesmark

#pragma once
// The small owned-item and progress records kept in the saved player state. All are values: a
// caller reads an entry from its list, changes the copy and writes it back whole.
#include <vector>

#include "game/core/config/ConfigEnums.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FragmentData.h"

namespace Vesmark {

// One upgrade line of an owned weapon; a new line starts at level 1.
struct WeaponUpgradeItem {
  UpgradeType upgradeType = UpgradeType::威力;
  int upgradeItemLv = 0;

  bool operator==(const WeaponUpgradeItem&) const = default;
};

// Equipment in the warehouse or mounted on a vehicle; id 0 marks an empty vehicle slot. The
// definition is resolved by the equipment manager after a load, so it may be none.
struct PlayerEquipData {
  int equipmentID = 0;  // 1-based position in GlobalData::allEquipList
  const EquipData* equipmentData = nullptr;
  int rarityUpgradeLv = 0;
};

struct PlayerFragmentData {
  int fragmentID = 0;  // 1-based position in GlobalData::allFragmentList
  const FragmentData* fragmentData = nullptr;
  int fragmentCount = 0;
};

// The sign-in state of one week: one flag per day signed in.
struct LogData {
  int weekId = 0;
  std::vector<bool> oneWeekLogState;

  bool operator==(const LogData&) const = default;
};

// Challenge progress of one area, one flag per level of the area.
struct ChallengeLevelArea {
  int areaIndex = 0;
  std::vector<bool> levelPassStateList;
  std::vector<bool> getBonusStateList;

  bool operator==(const ChallengeLevelArea&) const = default;
};

}  // namespace Vesmark

/*
 * Builds the text shown for a piece of equipment: its written description, then one line for each
 * bonus above zero that belongs to its equipType. Stat names come from the catalogue passed in, or
 * from the live one in the form without arguments.
 */
#include "game/core/config/EquipData.h"

#include <fmt/format.h>

#include "game/core/config/ConfigService.h"
#include "game/core/config/PrefabCategory.h"
#include "game/foundation/base/NumberText.h"

namespace Vesmark {

std::string EquipData::GetDescription() const { return GetDescription(ConfigService::PrefabCategory()); }

std::string EquipData::GetDescription(const PrefabCategory& texts) const {
  using NumberText::General;
  std::string text = description;
  switch (equipType) {
    case EquipSlotType::装甲:
      // Flat and percent bonuses are tested separately, so hpValue 50 with hpMul 10 gives two
      // lines, name+50 and name+10%.
      if (hpValue > 0) text += fmt::format("\n{}+{}", texts.hpName, General(hpValue));
      if (hpMul > 0) text += fmt::format("\n{}+{}%", texts.hpName, General(hpMul));
      if (defValue > 0) text += fmt::format("\n{}+{}", texts.defName, General(defValue));
      if (defMul > 0) text += fmt::format("\n{}+{}%", texts.defName, General(defMul));
      if (immuneBombCount > 0) text += fmt::format("\n免疫{}次爆炸物攻击", General(immuneBombCount));
      break;
    case EquipSlotType::火控: {
      // The table order is the order of the lines; the names are pointed to, not copied.
      const std::pair<float, const std::string*> lines[] = {
          {loadSpMul, &texts.reloadSpName},
          {shootSpMul, &texts.shootSpName},
          {bulletCapacityMul, &texts.magazineCapacityName},
          {autoShootAccuracyMul, &texts.autoShootRateName},
      };
      for (const auto& [value, name] : lines)
        if (value > 0) text += fmt::format("\n提高{}%{}", General(value), *name);
      break;
    }
    case EquipSlotType::支援:
      break;  // support equipment has no effect, so nothing to list
  }
  return text;
}

}  // namespace Vesmark

/*
 * Turns a rarity into its base rarity or grade label and reads the gold colour from the global
 * data; grades repeat after five values, so 7 % 5 = 2 gives "LV.A".
 */
#include "game/armament/RarityTexts.h"

#include <array>
#include <string_view>

#include "game/core/save/DataManager.h"
#include "game/foundation/base/TextUtils.h"

namespace Vesmark::RarityTexts {

ItemRarity ShiftItemRarity(ItemRarity rarity) { return BaseRarity(rarity); }

std::string GetRarityLevel(ItemRarity rarity) {
  constexpr std::array<std::string_view, 5> kLabels{"LV.C", "LV.B", "LV.A", "LV.S", "LV.SS"};
  const int v = ToInt(rarity);
  if (v < 0 || v > 9) return {};
  return std::string(kLabels[static_cast<std::size_t>(v % 5)]);
}

std::string GetGoldColor() { return TextUtils::ColorHex(DataManager::GlobalData().goldCoinColor); }

}  // namespace Vesmark::RarityTexts

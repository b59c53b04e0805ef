#pragma once
// The three rarity operations the armament shares with the shop: an item's base rarity, its grade
// label and the gold colour of rich texts. The shop's manager answers with these same rules.
#include <string>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark::RarityTexts {

// 普通_特殊 .. 神话_特殊 to 普通 .. 神话, 测试中 to 普通; 0-4 unchanged.
ItemRarity ShiftItemRarity(ItemRarity rarity);
// "LV.C" for 0 and 5, "LV.B" 1 and 6, "LV.A" 2 and 7, "LV.S" 3 and 8, "LV.SS" 4 and 9; none else.
std::string GetRarityLevel(ItemRarity rarity);
// GlobalData::goldCoinColor as six upper-case hexadecimal digits, no leading '#'.
std::string GetGoldColor();

}  // namespace Vesmark::RarityTexts

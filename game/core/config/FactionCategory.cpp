/*
 * Finds a faction's looks by linear scan; the returned pointer points into factionDatas.
 */
#include "game/core/config/FactionCategory.h"

namespace Vesmark {

const FactionData* FactionCategory::operator[](Faction faction) const {
  for (const auto& data : factionDatas)
    if (data.faction == faction) return &data;
  return nullptr;
}

}  // namespace Vesmark

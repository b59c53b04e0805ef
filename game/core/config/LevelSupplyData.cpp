/*
 * Produces the text and icon name of a supply buff from the catalogue. The getters without
 * arguments fetch the live catalogue from ConfigService and hand it to their overloads, which do
 * the work on whichever catalogue they get. Both index a list by supply type through ByType, and a
 * list too short for the type yields an empty string.
 */
#include "game/core/config/LevelSupplyData.h"

#include "engine/core/Log.h"
#include "game/core/config/ConfigService.h"
#include "game/core/config/PrefabCategory.h"
#include "game/foundation/base/NumberText.h"

namespace Vesmark {

namespace {

// Entry `type` of a list indexed by LevelSupplyType, or none (with a line naming the list) when
// the catalogue is short of it.
const std::string* ByType(const std::vector<std::string>& list, LevelSupplyType type, std::string_view listName) {
  int index = ToInt(type);
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
  Ember::Log::Warningf("PrefabCategory: {} has no entry {} for the supply type {} (it holds {})", listName, index,
                       EnumName(type), list.size());
  return nullptr;
}

}  // namespace

std::string LevelSupplyData::GetSupplyDescription() const {
  return GetSupplyDescription(ConfigService::PrefabCategory());
}

std::string LevelSupplyData::GetSupplyDescription(const PrefabCategory& catalogue) const {
  const std::string* format = ByType(catalogue.buffDescriptionList, levelSupplyType, "buffDescriptionList");
  if (!format) return {};
  std::string percent = NumberText::General(modifyPercent);
  std::string text;
  text.reserve(format->size() + percent.size());
  // Builds a new string, leaving the catalogue's format untouched: with modifyPercent 12.5, "+x%"
  // becomes "+12.5%". Any other lower-case x in the wording would be replaced too.
  for (char c : *format) {
    if (c == 'x')
      text += percent;
    else
      text += c;
  }
  return text;
}

std::string LevelSupplyData::GetSupplyProfile() const { return GetSupplyProfile(ConfigService::PrefabCategory()); }

std::string LevelSupplyData::GetSupplyProfile(const PrefabCategory& catalogue) const {
  const std::string* sprite = ByType(catalogue.levelSupplyProfileList, levelSupplyType, "levelSupplyProfileList");
  return sprite ? *sprite : std::string();
}

}  // namespace Vesmark

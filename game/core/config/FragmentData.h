#pragma once
// One kind of fragment. The catalogue holds exactly one per FragmentType, in enumeration order,
// so it can be read both by id - 1 and by the type's value.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct FragmentData {
  int fragmentId = 0;  // position in GlobalData::allFragmentList plus one (= type value + 1)
  std::string fragmentName;
  std::string fragmentSprite;
  std::string description;
  FragmentType fragmentType = FragmentType::轻型武器碎片;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, FragmentData& out);

}  // namespace Vesmark

#include "game/core/save/PlayerStateReport.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <vector>

#include "game/core/config/ConfigEnums.h"
#include "game/core/save/SaveRecordFields.h"

namespace Vesmark {

namespace {

template <typename T>
constexpr bool kIsList = false;
template <typename T>
constexpr bool kIsList<std::vector<T>> = true;

std::string Stamp(const TIME& t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

template <typename T>
nlohmann::json Reported(const T& value, bool byName) {
  if constexpr (std::is_same_v<T, TIME>) {
    return Stamp(value);
  } else if constexpr (NamedEnum<T>) {
    return byName ? nlohmann::json(std::string(EnumName(value))) : nlohmann::json(ToInt(value));
  } else {
    return value;
  }
}

}  // namespace

nlohmann::json PlayerStateReport(const PlayerData& d) {
  // Every field of the saved record under the live state's name: a scalar by value, a list by its
  // length; the currencies live outside the record.
  nlohmann::json state = {{"goldCoin", d.goldCoin}, {"developPoint", d.developPoint}};
  nlohmann::json lists = nlohmann::json::object();
  SaveFields::ForEach<SaveManager::SaveData>([&](const auto& field) {
    const auto& value = d.*field.live;
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (kIsList<T>) {
      lists[field.liveName] = value.size();
    } else {
      state[field.liveName] = Reported(value, field.reportByName);
    }
  });
  state["lists"] = std::move(lists);
  return state;
}

}  // namespace Vesmark

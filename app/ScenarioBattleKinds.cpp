// The battle expectation: {"battle": FIELD, "equals": VALUE} holds when the loaded level's battle
// shows VALUE for FIELD, a key of the report's battle section ("alert", "enemyKillCount",
// "vehicleHp", "outcome", ...), so a scenario checks a battle with the same names its report uses.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "app/Scenario.h"
#include "engine/content/FieldCodec.h"
#include "game/battle/BattleReport.h"

namespace Vesmark::App {

namespace {

// The battle section's keys (game/battle/BattleReport.h).
constexpr std::array<std::string_view, 10> kBattleFields{
    "level",     "alert",        "enemyCount", "enemyKillCount", "vehicleCount", "vehicleDestroyCount",
    "vehicleHp", "vehicleMaxHp", "gameOver",   "outcome"};

std::string ValidateBattle(const nlohmann::json& expectation, const ScenarioKinds&) {
  const nlohmann::json& field = expectation.at("battle");
  bool known = field.is_string() && std::find(kBattleFields.begin(), kBattleFields.end(),
                                              field.get_ref<const std::string&>()) != kBattleFields.end();
  if (!known)
    return fmt::format("battle must name a field of the battle ({}), got {}", fmt::join(kBattleFields, ", "),
                       Ember::DescribeJson(field));
  if (!expectation.contains("equals")) return "battle needs \"equals\"";
  return {};
}

std::string CheckBattle(const nlohmann::json& expectation, Ember::Engine&, const ScenarioKinds&) {
  nlohmann::json report = BattleReport(LiveFightManager());
  if (report.is_null()) return "no battle in the loaded scenes";
  const auto& field = expectation.at("battle").get_ref<const std::string&>();
  const nlohmann::json& actual = report.at(field);
  const nlohmann::json& wanted = expectation.at("equals");
  if (actual == wanted) return {};
  return fmt::format("battle \"{}\" is {}, expected {}", field, Ember::DescribeJson(actual),
                     Ember::DescribeJson(wanted));
}

}  // namespace

void AddBattleScenarioKinds(ScenarioKinds& kinds) {
  kinds.AddExpectation({"battle", {"equals"}, ValidateBattle, CheckBattle});
}

}  // namespace Vesmark::App

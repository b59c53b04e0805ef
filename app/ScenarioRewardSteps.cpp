// The reward step: a currency reward reaches the player through the reward fly-in, as the game's
// reward pages hand theirs over, so a scenario can watch the icons fly and the counter follow.
#include <fmt/format.h>

#include <climits>

#include "app/Scenario.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/ui-root/MenuPage.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIGetItemPanel.h"

namespace Vesmark::App {

namespace {

std::string ValidateGrant(const nlohmann::json& step, const ScenarioKinds&) {
  const auto& currency = step.at("grant");
  if (!currency.is_string() || !EnumFromName<CurrencyType>(currency.get_ref<const std::string&>()))
    return fmt::format("grant must name a currency (金币 or 研发点), got {}", Ember::DescribeJson(currency));
  auto amount = step.find("amount");
  if (amount == step.end()) return "grant needs an amount";
  // A reward is never negative, and the counters hold an int.
  if (!amount->is_number_integer() || amount->get<long long>() < 0 || amount->get<long long>() > INT_MAX)
    return fmt::format("amount must be a whole number from 0 to {}, got {}", INT_MAX, Ember::DescribeJson(*amount));
  return {};
}

StepResult RunGrant(const nlohmann::json& step, StepContext&) {
  UIGame* root = UIGame::Instance();
  CurrencyType type = *EnumFromName<CurrencyType>(step.at("grant").get_ref<const std::string&>());
  if (!root || !root->FlyInCurrency(type, step.at("amount").get<int>()))
    return StepResult::Fail(
        fmt::format("no UI root with a reward fly-in and a menu-bar counter for {} is loaded", EnumName(type)));
  return StepResult::Done();
}

}  // namespace

void AddRewardScenarioKinds(ScenarioKinds& kinds) { kinds.AddStep({"grant", {"amount"}, ValidateGrant, RunGrant}); }

}  // namespace Vesmark::App

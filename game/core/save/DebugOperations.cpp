/*
 * Carries out two cheats: one raises both currencies through their getters and setters, the other
 * brings the saved progress and the campaign to the same point before passing the challenge
 * levels.
 */
#include "game/core/save/DebugOperations.h"

#include <limits>

#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"

namespace Vesmark {

namespace {

int SaturatingAdd(int value, int amount) {
  // Summed in a wider type so that an overflow shows before narrowing: 2,140,000,000 + 10,000,000
  // exceeds 2,147,483,647 and gives that limit.
  long long sum = static_cast<long long>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

namespace DebugOperations {

void GetLotGoldCoin() {
  constexpr int kLot = 10'000'000;
  PlayerManager::SetCoin(SaturatingAdd(PlayerManager::GetCoin(), kLot));
  PlayerManager::SetDevelopPoint(SaturatingAdd(PlayerManager::GetDevelopPoint(), kLot));
}

void UnlockEndlessChallenge(IDebugCampaign& campaign) {
  constexpr int kPassedChapters = 4;
  PlayerData& data = DataManager::PlayerData();
  data.passAreaCount = kPassedChapters;
  data.passLevelCount = 0;
  // The chapter first: the level's range depends on it.
  campaign.SetCurrentAreaIndex(kPassedChapters);
  campaign.SetCurrentLevelIndex(0);
  campaign.PassAllChallengeLevels();
}

}  // namespace DebugOperations

}  // namespace Vesmark

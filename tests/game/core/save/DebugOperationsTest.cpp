// The debug operations that change the currencies.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/core/save/DebugOperations.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

class DebugOperationsTest : public Testing::SaveTest {
 protected:
  // The store is open before the test body runs, because the operation writes the new totals to
  // the save as well as to the live state.
  DebugOperationsTest() { Open(); }
};

TEST_F(DebugOperationsTest, GetLotGoldCoinAddsTenMillionOfEachThroughTheFacade) {
  LivePlayerData().goldCoin = 1200;
  LivePlayerData().developPoint = 35;
  std::vector<int> coins, points;
  auto c = PlayerManager::coinSubject.Subscribe([&](const int& v) { coins.push_back(v); });
  auto p = PlayerManager::developPointSubject.Subscribe([&](const int& v) { points.push_back(v); });
  DebugOperations::GetLotGoldCoin();
  // 1,200 + 10,000,000 = 10,001,200 and 35 + 10,000,000 = 10,000,035. Comparing whole vectors
  // below also proves that each subject published once, and that it sent the new total rather than
  // the amount added.
  EXPECT_EQ(PlayerManager::GetCoin(), 10'001'200);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), 10'000'035);
  EXPECT_EQ(coins, std::vector<int>{10'001'200});
  EXPECT_EQ(points, std::vector<int>{10'000'035});
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 10'001'200);  // saved, not only published
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 10'000'035);
}

// Pressed often enough, the button would push the total past the largest int.
TEST_F(DebugOperationsTest, GetLotGoldCoinStopsAtTheLargestIntInsteadOfWrapping) {
  // Gold has room for 5 more and the develop points have none, so both the partly filled and the
  // already full case must end at INT_MAX.
  LivePlayerData().goldCoin = INT_MAX - 5;
  LivePlayerData().developPoint = INT_MAX;
  DebugOperations::GetLotGoldCoin();
  EXPECT_EQ(PlayerManager::GetCoin(), INT_MAX);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), INT_MAX);
}

}  // namespace
}  // namespace Vesmark

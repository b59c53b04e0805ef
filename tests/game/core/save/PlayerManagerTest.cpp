// The currency setters store the value, write both currencies to the file and then publish, in
// that order; the switches only touch the live state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

class PlayerManagerTest : public Testing::SaveTest {
 protected:
  PlayerManagerTest() { Open(); }

  // The currencies as the file on disk holds them right now.
  std::pair<int, int> OnDisk() const {
    const nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(MainFile()));
    return {file["GoldCoin"]["value"].get<int>(), file["DevelopPoint"]["value"].get<int>()};
  }
};

TEST_F(PlayerManagerTest, ACurrencyChangeIsStoredWrittenThenPublished) {
  LivePlayerData().developPoint = 7;
  std::vector<std::string> seen;
  auto coins = PlayerManager::coinSubject.Subscribe([&](const int& value) {
    // By the time subscribers hear of it, the state and the file both hold the new value.
    EXPECT_EQ(LivePlayerData().goldCoin, value);
    EXPECT_EQ(PlayerManager::GetCoin(), value);
    EXPECT_EQ(OnDisk(), std::make_pair(value, 7));
    seen.push_back("coin " + std::to_string(value));
  });
  auto points = PlayerManager::developPointSubject.Subscribe([&](const int& value) {
    EXPECT_EQ(LivePlayerData().developPoint, value);
    EXPECT_EQ(OnDisk(), std::make_pair(250, value));
    seen.push_back("develop " + std::to_string(value));
  });

  PlayerManager::SetCoin(250);
  PlayerManager::SetDevelopPoint(-3);  // no lower bound here: callers check prices
  EXPECT_EQ(seen, (std::vector<std::string>{"coin 250", "develop -3"}));
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), -3);
}

TEST_F(PlayerManagerTest, SettingTheSameValueStillWritesAndPublishesOnce) {
  PlayerManager::SetCoin(100);
  int published = 0;
  auto subscription = PlayerManager::coinSubject.Subscribe([&](const int&) { ++published; });
  const int writes = fs.CountCalls(Testing::FsOp::Write);
  PlayerManager::SetCoin(100);
  EXPECT_EQ(fs.CountCalls(Testing::FsOp::Write) - writes, 1);
  EXPECT_EQ(published, 1);
}

TEST_F(PlayerManagerTest, TheSwitchesChangeOnlyTheLiveState) {
  const int writes = fs.CountCalls(Testing::FsOp::Write);
  PlayerManager::SetHasSound(true);
  PlayerManager::SetHasHaptic(true);
  PlayerManager::SetEnabledGreenScreen(true);
  EXPECT_TRUE(LivePlayerData().enableSound && LivePlayerData().enableHaptic && LivePlayerData().enabledGreenScreen);
  PlayerManager::SetHasHaptic(false);
  EXPECT_FALSE(PlayerManager::GetHasHaptic());
  EXPECT_TRUE(PlayerManager::GetHasSound());
  EXPECT_TRUE(PlayerManager::GetEnabledGreenScreen());
  EXPECT_EQ(fs.CountCalls(Testing::FsOp::Write), writes);
}

}  // namespace
}  // namespace Vesmark

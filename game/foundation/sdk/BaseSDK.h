#pragma once
// The one door to the platform's services: rewarded videos, the store's login, and the analytics
// reports (which this build's store implementation ignores). Callers reach the implementation
// through SDKManager::Instance().
#include <functional>
#include <optional>
#include <string>

namespace Vesmark {

class BaseSDK {
 public:
  using Action = std::function<void()>;

  // Rewarded-video slots, one per place in the game that offers a video.
  enum class Placement {
    CoinX3 = 0,           // triple reward of a won level
    Revive = 1,           // revival after a lost level
    GiftBag = 2,          // never requested
    BuyGold = 3,          // coin-shop entry paid by video
    DailyShop = 4,        // daily-shop offer paid by video
    OffshoreAccount = 5,  // offshore payout
  };
  static constexpr int kPlacementCount = 6;

  // Where gold was spent, for the analytics report.
  enum class GoldCostPlace { oneDraw = 0, tenDraw = 1, dailyShop = 2, goldShop = 3, fixVehicle = 4 };

  // Why the store refused the last login with a code the game survives, for the tip the
  // opening scene shows the player.
  struct LoginFailure {
    int code = 0;
    std::string message;
  };

  virtual ~BaseSDK() = default;

  // Starts the services; `success` or `fail` runs once the player is verified or not.
  virtual void Initialize(Action success, Action fail) = 0;
  // Asks every slot that is not loaded to load.
  virtual void LoadADs() = 0;
  // Shows the placement's video; `action` runs when the reward is confirmed.
  virtual void ShowRewardedVideo(Placement placement, Action action) = 0;
  virtual void GameStart(const std::string& mainLevelId, const std::string& challengeLvId, const std::string& weaponId1,
                         const std::string& weaponId2, const std::string& weaponId3, const std::string& playerId,
                         const std::string& time) = 0;
  virtual void LevelFailed(const std::string& mainLevelId, const std::string& challengeLvId,
                           const std::string& weaponId1, const std::string& weaponId2,
                           const std::string& weaponId3) = 0;
  virtual void LevelVictory(const std::string& mainLevelId, const std::string& challengeLvId,
                            const std::string& weaponId1, const std::string& weaponId2,
                            const std::string& weaponId3) = 0;
  virtual void SpendMoney(const std::string& placeId, const std::string& money, const std::string& playerId,
                          const std::string& time) = 0;
  virtual void CompleteTutorial(const std::string& playerId, const std::string& time) = 0;
  virtual bool IsRewardVideoReady() = 0;
  // The reward of the video being shown is confirmed.
  virtual void OnReceiveRewarded() = 0;
  virtual void RegisterRvLoaded(Action action) = 0;
  // A video has been cached.
  virtual void OnRvLoaded() = 0;
  // No other ad formats are used.
  virtual void ShowInterstitial() = 0;
  virtual void ShowBanner() = 0;

  // The refusal behind the last `fail` of Initialize; none when the last login has not failed
  // with a code (or an implementation keeps none).
  virtual std::optional<LoginFailure> LastLoginFailure() const { return std::nullopt; }
};

}  // namespace Vesmark

#pragma once
// The debug operations of the settings page that change the player's state. Currencies go
// through the currency facade, so both are saved and published as for any other change; the
// campaign's position goes through its manager, which lives in a module above and is handed in.

namespace Vesmark::DebugOperations {

// Adds 10,000,000 gold and 10,000,000 development points. A total stops at the largest int
// instead of wrapping round to a debt.
void GetLotGoldCoin();

// What the endless unlock asks of the campaign manager.
class IDebugCampaign {
 public:
  virtual ~IDebugCampaign() = default;
  // Both clamp into the configured chapters and levels.
  virtual void SetCurrentAreaIndex(int index) = 0;
  virtual void SetCurrentLevelIndex(int index) = 0;
  virtual void PassAllChallengeLevels() = 0;
};

// Four chapters passed and no level of the fifth, the campaign at chapter index 4 level 0, and
// every challenge level won: the endless mode opens. The caller saves the game, which copies the
// campaign's state into the save.
void UnlockEndlessChallenge(IDebugCampaign& campaign);

}  // namespace Vesmark::DebugOperations

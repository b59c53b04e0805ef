// The reward fly-in: how an amount is split over icons, each arrival crediting its share and
// saving the currencies, and a flight cut short crediting at once what it has not yet credited.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/tween/TweenManager.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/ui-root/UIGetItemPanel.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

struct SplitRow {
  CurrencyType type;
  int count;
  std::vector<int> shares;
};

TEST(UIGetItemPanelSplit, SpreadsARewardOverItsIcons) {
  const SplitRow rows[] = {
      {.type = CurrencyType::金币, .count = 0, .shares = {}},                // nothing shown, nothing credited
      {.type = CurrencyType::金币, .count = -5, .shares = {}},               // not a reward
      {.type = CurrencyType::金币, .count = 5, .shares = {5}},               // below 10: one icon with it all
      {.type = CurrencyType::金币, .count = 35, .shares = {8, 8, 8, 8, 3}},  // ceil(35 / 10) = 4, remainder 3
      {.type = CurrencyType::金币, .count = 99, .shares = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {.type = CurrencyType::金币, .count = 100, .shares = std::vector<int>(10, 10)},  // from 100: the fixed count
      {.type = CurrencyType::金币, .count = 250, .shares = std::vector<int>(10, 25)},
      {.type = CurrencyType::研发点, .count = 3, .shares = {1, 1, 1}},  // below 5: one point an icon
      {.type = CurrencyType::研发点, .count = 12, .shares = {2, 2, 2, 2, 2, 2}},
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << EnumName(row.type) << " " << row.count);
    const std::vector<int> shares = UIGetItemPanel::SplitCurrency(row.type, row.count, 10, 5);
    EXPECT_EQ(shares, row.shares);
    if (row.count > 0) EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), row.count);
  }
}

class UIGetItemPanelTest : public UIRootFixture {
 protected:
  void SetUp() override {
    LoadStart();
    panel = root->getItemPage.Get();
    ASSERT_NE(panel, nullptr);
    PlayerManager::SetCoin(1000);
    PlayerManager::SetDevelopPoint(0);
  }
  Ember::Vec3 CoinCounter() { return root->menuPage->coinSavePos->GetTransform().Position(); }
  int IconsInTheAir() {
    int n = 0;
    for (int i = 0; i < panel->showItemPage->ChildCount(); ++i)
      n += panel->showItemPage->Child(i)->ActiveSelf() ? 1 : 0;
    return n;
  }

  UIGetItemPanel* panel = nullptr;
};

TEST_F(UIGetItemPanelTest, EachArrivingIconCreditsItsShareAndSavesIt) {
  std::vector<int> published;
  std::vector<int> saved;
  Ember::Subscription watch = PlayerManager::coinSubject.Subscribe([&](int value) {
    published.push_back(value);
    saved.push_back(SaveManager::LoadGoldCoin());
  });
  panel->GetCurrencyAnim(CurrencyType::金币, 250, CoinCounter());
  Frames(1);
  EXPECT_EQ(IconsInTheAir(), 10);
  EXPECT_EQ(PlayerManager::GetCoin(), 1000);  // nothing is credited before its icon arrives

  Seconds(1.1f);  // 0.3 s growing, 0.75 s flying
  EXPECT_EQ(PlayerManager::GetCoin(), 1250);
  EXPECT_EQ(published, (std::vector<int>{1025, 1050, 1075, 1100, 1125, 1150, 1175, 1200, 1225, 1250}));
  EXPECT_EQ(saved, published);  // every arrival is in the file when it is published
  EXPECT_EQ(IconsInTheAir(), 0);

  // Development points likewise, through their own publisher.
  panel->GetCurrencyAnim(CurrencyType::研发点, 12, root->menuPage->developSavePos->GetTransform().Position());
  Seconds(1.1f);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), 12);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 12);
}

// The icons pop up scattered over the square around the spawn point, new ones from the pool and
// reused ones alike, so a reward reads as a handful of coins, not one.
TEST_F(UIGetItemPanelTest, IconsPopUpScatteredAroundTheSpawnPoint) {
  const Ember::Vec3 centre = panel->currencySpawnPos->GetTransform().LocalPosition();
  for (const char* round : {"new icons", "icons back from the pool"}) {
    SCOPED_TRACE(round);
    panel->GetCurrencyAnim(CurrencyType::金币, 250, CoinCounter());
    Frames(2);  // still growing: not moved yet
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < panel->showItemPage->ChildCount(); ++i) {
      Ember::GameObject* icon = panel->showItemPage->Child(i);
      if (!icon->ActiveSelf()) continue;
      const Ember::Vec3 at = icon->GetTransform().LocalPosition();
      EXPECT_LE(std::abs(at.x - centre.x), panel->coinSideLength + 0.01f);
      EXPECT_LE(std::abs(at.y - centre.y), panel->coinSideLength + 0.01f);
      minX = std::min(minX, at.x);
      maxX = std::max(maxX, at.x);
    }
    EXPECT_GT(maxX - minX, panel->coinSideLength / 2) << "the icons are piled on one spot";
    Seconds(1.1f);
  }
}

TEST_F(UIGetItemPanelTest, ARewardOfNothingShowsNothing) {
  panel->GetCurrencyAnim(CurrencyType::金币, 0, CoinCounter());
  Frames(2);
  EXPECT_EQ(IconsInTheAir(), 0);
  EXPECT_EQ(PlayerManager::GetCoin(), 1000);
}

TEST_F(UIGetItemPanelTest, TwoRewardsInQuickSuccessionEachCreditTheirOwn) {
  panel->GetCurrencyAnim(CurrencyType::金币, 35, CoinCounter());
  Frames(5);
  panel->GetCurrencyAnim(CurrencyType::金币, 100, CoinCounter());
  Seconds(1.5f);
  EXPECT_EQ(PlayerManager::GetCoin(), 1135);
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 1135);
}

struct CutRow {
  const char* name;
  void (*cut)(Ember::Engine&, UIGetItemPanel&);
};

TEST_F(UIGetItemPanelTest, AFlightCutShortCreditsWhatItHadNotYet) {
  const CutRow rows[] = {
      {.name = "every tween killed",
       .cut = [](Ember::Engine&, UIGetItemPanel&) { Ember::TweenManager::Get().KillAll(); }},
      {.name = "the icons destroyed",
       .cut =
           [](Ember::Engine& engine, UIGetItemPanel& panel) {
             Ember::GameObject* icons = panel.showItemPage.Get();
             for (int i = icons->ChildCount() - 1; i >= 0; --i) engine.Destroy(icons->Child(i));
           }},
      {.name = "the UI root destroyed (a quit)",
       .cut = [](Ember::Engine& engine,
                 UIGetItemPanel&) { engine.DestroyImmediate(&UIGame::Instance()->GetGameObject()); }},
  };
  int expected = PlayerManager::GetCoin();
  for (const CutRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (!UIGame::Instance()) break;  // the last row takes the root with it
    panel->GetCurrencyAnim(CurrencyType::金币, 250, CoinCounter());
    Seconds(0.7f);  // in the air: some arrived, some not
    EXPECT_LT(PlayerManager::GetCoin(), expected + 250);
    row.cut(engine, *panel);
    Frames(2);
    expected += 250;
    EXPECT_EQ(PlayerManager::GetCoin(), expected);
    EXPECT_EQ(SaveManager::LoadGoldCoin(), expected);
    Seconds(1.5f);  // and nothing a second time
    EXPECT_EQ(PlayerManager::GetCoin(), expected);
  }
}

TEST_F(UIGetItemPanelTest, AnItemCardGrowsAndArmamentFliesToItsTab) {
  const int before = panel->showItemPage->ChildCount();
  panel->GetItemAnim(ShopItemType::武器, "IMG Weapon 01", Ember::Color{1, 1, 1, 1});
  panel->GetItemAnim(ShopItemType::金币, "ICON Gold Coin", Ember::Color{1, 1, 1, 1});
  Frames(1);
  EXPECT_EQ(panel->showItemPage->ChildCount(), before + 2);
  Seconds(2.0f);  // 0.3 s growing, 0.6 s waiting, 0.75 s flying
  // The weapon's card is gone at the armament tab; the other stays where it grew.
  ASSERT_EQ(panel->showItemPage->ChildCount(), before + 1);
  EXPECT_NEAR(panel->showItemPage->Child(before)->GetTransform().LocalScale().x, 0.8f, 1e-4);
}

}  // namespace
}  // namespace Vesmark::Testing

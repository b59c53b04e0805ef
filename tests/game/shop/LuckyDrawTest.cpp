// The lucky draw as a player meets it: buying single and multi draws, the fragments, the
// guarantees within one purchase, rarities without items, the pool upgrade when the result is
// closed, the card queries and the explanation text, and one seed giving the same items.
#include <set>

#include "engine/core/Random.h"
#include "game/foundation/base/TextUtils.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace Vesmark::Testing {
namespace {

using R = ItemRarity;

// Adds pool shaping and a count of owned items to the shop fixture. The tests here shape the pool
// before LogIn(), so the managers come up with the table under test already in the global data.
class LuckyDrawTest : public ShopTest {
 protected:
  // A two-pool chain whose first pool the test shapes.
  DrawPool& FirstPool(std::vector<DrawItem> rates, int randomFragCount = 0) {
    auto& pools = Global().drawPoolList;
    // The second pool gives an upgrade somewhere to go and is the end of the chain. Fields not
    // assigned below, such as the guarantee rarities, keep the values they already had.
    pools.resize(2);
    DrawPool& pool = pools[0];
    pool.drawCost = 100;
    pool.buyCount1 = 1;
    pool.buyCount2 = 10;
    // With these numbers ten draws cost 10 x 100 x 90% = 900, the sum the purchase tests start
    // from.
    pool.multiDrawCostDiscount = 90;
    pool.randomFragCount = randomFragCount;
    // A period of 0 turns a guarantee off, so the rarity drawn depends on the rates alone. The
    // counters still count.
    pool.smallDrawTimes = 0;
    pool.bigDrawTimes = 0;
    // One ten-draw from zero stays below 30, so a single purchase cannot make an upgrade due.
    pool.upgradeDrawCount = 30;
    pool.drawItemList = std::move(rates);
    // The reference points into the global list, so it holds only until that list is resized. A
    // test may go on changing the pool through it.
    return pool;
  }
  Ember::Color ColourOf(ItemRarity rarity) { return GameManager::GetRarityColor(rarity); }
  // A draw may land in either list, so both are counted. The sum rises by one whichever kind is
  // granted.
  std::size_t Owned() { return equipment->playerWeaponList.size() + equipment->playerEquipList.size(); }
};

TEST_F(LuckyDrawTest, ASingleDrawWithExactlyItsPriceGrantsOneItemAndSaves) {
  // A single entry at 100 makes the rarity certain, so the card's colour can be checked without
  // fixing the seed.
  FirstPool({{R::普通, 100}});
  LogIn();
  PlayerManager::SetCoin(100);
  const std::size_t before = Owned();
  shop->OnClickBuyLuckyDrawBtn(1);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Owned(), before + 1);
  ASSERT_EQ(pages->cards.size(), 1u);
  EXPECT_EQ(pages->cards[0].giftCount, 1);
  EXPECT_EQ(pages->cards[0].slotColor, ColourOf(R::普通));
  EXPECT_EQ(shop->curTotalDrawCount, 1);
  EXPECT_EQ(LivePlayerData().curTotalDrawCount, 1) << "the shop section reached the saved state";
  EXPECT_EQ(shop->curDrawPoolID, 1) << "the upgrade waits for the result to close";
}

TEST_F(LuckyDrawTest, TooLittleGoldShowsTheTipAndChangesNothing) {
  FirstPool({{R::普通, 100}});
  LogIn();
  // One coin short of the 900 that ten draws cost, which tests the boundary rather than an empty
  // purse.
  PlayerManager::SetCoin(899);
  const std::size_t before = Owned();
  shop->currentSelectDrawCount = 10;
  // The confirm step reads the selected count while the purchase takes its own argument. Each
  // checks the gold itself, hence two tips below.
  shop->PopDrawConfirmPage();
  shop->OnClickBuyLuckyDrawBtn(10);
  EXPECT_EQ(screens->tips, (std::vector<std::string>{"<no money>", "<no money>"}));
  EXPECT_EQ(Gold(), 899);
  EXPECT_EQ(Owned(), before);
  EXPECT_EQ(shop->curTotalDrawCount, 0);
  EXPECT_TRUE(pages->cards.empty());
  // A count below one is no purchase at all.
  PlayerManager::SetCoin(5000);
  // The purse now covers a ten-draw, so a refusal here can only come from the count.
  shop->OnClickBuyLuckyDrawBtn(0);
  EXPECT_EQ(Gold(), 5000);
  EXPECT_EQ(shop->curTotalDrawCount, 0);
}

TEST_F(LuckyDrawTest, ATenDrawWithFragmentsCreditsEveryFragmentAndMergesTheirCards) {
  FirstPool({{R::普通, 100}}, 2);
  LogIn();
  PlayerManager::SetCoin(900);
  const int fragmentsBefore = FragmentTotal();
  shop->currentSelectDrawCount = 10;
  shop->PopDrawConfirmPage();
  EXPECT_EQ(pages->calls.back(), "confirm:10:900");
  shop->OnClickBuyLuckyDrawBtn(10);
  EXPECT_EQ(Gold(), 0);
  // Ten draws with two fragments each give 20, counted in the inventory first and on the cards
  // further down.
  EXPECT_EQ(FragmentTotal() - fragmentsBefore, 20);
  // Fragment cards first, one per fragment picked and merged by name, then the ten draws.
  std::size_t fragmentCards = 0;
  int fragmentCount = 0;
  std::set<std::string> names;
  // The scan stops at the first card that is no fragment. A fragment card placed later would be
  // left in the remainder and push it above the ten checked at the end.
  while (fragmentCards < pages->cards.size() && pages->cards[fragmentCards].giftType == ShopItemType::碎片) {
    fragmentCount += pages->cards[fragmentCards].giftCount;
    EXPECT_TRUE(names.insert(pages->cards[fragmentCards].giftName).second) << "merged by name";
    ++fragmentCards;
  }
  EXPECT_EQ(fragmentCount, 20);
  EXPECT_EQ(pages->cards.size() - fragmentCards, 10u);
}

TEST_F(LuckyDrawTest, AGuaranteeDueWithinATenDrawForcesOnlyThatDraw) {
  DrawPool& pool = FirstPool({{R::普通, 100}});
  pool.bigDrawTimes = 10;
  pool.bigDrawRarity = R::传说;
  LogIn();
  // Starting from 6 with a period of 10, the draws count 7, 8, 9 and 10, so the fourth one, index
  // 3, is forced.
  shop->curBigDrawCount = 6;
  PlayerManager::SetCoin(900);
  shop->OnClickBuyLuckyDrawBtn(10);
  ASSERT_EQ(pages->cards.size(), 10u);
  for (std::size_t i = 0; i < pages->cards.size(); ++i)
    EXPECT_EQ(pages->cards[i].slotColor, ColourOf(i == 3 ? R::传说 : R::普通)) << "draw " << i + 1;
  // The fourth draw resets the counter to 0 and the six draws left bring it back to 6. Equal start
  // and end values do not mean it stood still.
  EXPECT_EQ(shop->curBigDrawCount, 6) << "the counter carries on after the fourth draw";
  // The small guarantee is off in this pool, so its counter runs through all ten draws without a
  // reset.
  EXPECT_EQ(shop->curSmallDrawCount, 10);
}

TEST_F(LuckyDrawTest, ARarityWithoutItemsFallsToItsBaseAndThenToTheNearestLowerOne) {
  FirstPool({{R::神话_特殊, 100}});
  auto& weapons = Global().allWeaponList;
  auto& equips = Global().allEquipList;
  // Items moved out of the way keep their places, so the catalogue's ids stay as they were.
  auto retire = [&](ItemRarity rarity) {
    // Only the rarity is changed and nothing is erased, because erasing would shift the entries
    // behind it.
    for (WeaponData& w : weapons)
      if (w.weaponRarity == rarity) w.weaponRarity = R::测试中;
    for (EquipData& e : equips)
      if (e.equipRarity == rarity) e.equipRarity = R::测试中;
  };
  retire(R::神话_特殊);
  LogIn();
  PlayerManager::SetCoin(900);
  shop->OnClickBuyLuckyDrawBtn(10);
  ASSERT_EQ(pages->cards.size(), 10u);
  for (const GiftItem& card : pages->cards) EXPECT_EQ(card.slotColor, ColourOf(R::神话));
  EXPECT_TRUE(log.Contains("所有装备数据中没有神话_特殊稀有度的装备，自动改为抽出神话稀有度的装备"));

  // Nothing of 神话 either: the nearest lower rarity that has items, with a line.
  retire(R::神话);
  // The draw functions are called directly to reach the second fallback: 神话_特殊 has no items, its
  // base 神话 has none now, and 传说 is the next rarity down.
  const WeaponData* weapon = shop->DrawWeaponData(R::神话_特殊);
  const EquipData* equip = shop->DrawEquipData(R::神话);
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(equip, nullptr);
  EXPECT_EQ(weapon->weaponRarity, R::传说);
  EXPECT_EQ(equip->equipRarity, R::传说);
  // Weapons and equipment fall back separately, so each leaves its own warning naming the rarity
  // that was asked for.
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "no weapon of rarity 神话_特殊; a 传说 weapon is drawn"));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "no equipment of rarity 神话; 传说 equipment is drawn"));
}

TEST_F(LuckyDrawTest, OneSeedGivesTheSameItemsTwice) {
  FirstPool({{R::普通, 40}, {R::稀有, 30}, {R::史诗, 20}, {R::传说, 10}}, 1);
  LogIn();
  // The state is taken after the log-in, so any roll made there stays outside the comparison.
  const std::uint64_t state = engine.GetRandom().State();
  PlayerManager::SetCoin(900);
  shop->OnClickBuyLuckyDrawBtn(10);
  // This must be a copy, because the recording page overwrites its cards when the next result
  // opens.
  const std::vector<GiftItem> first = pages->cards;
  engine.GetRandom().SetState(state);
  // The first purchase spent all the gold. The draw counters are not put back, which does not
  // matter here because both guarantees are off.
  PlayerManager::SetCoin(900);
  shop->OnClickBuyLuckyDrawBtn(10);
  EXPECT_EQ(pages->cards, first);
  std::set<std::string> distinct;
  for (const GiftItem& card : first) distinct.insert(card.giftName);
  // Without this check a generator that repeated one value would pass the comparison above.
  EXPECT_GT(distinct.size(), 2u) << "the rolls do vary within one purchase";
}

TEST_F(LuckyDrawTest, ClosingTheResultMovesUpThePoolWithTheSurplusAndTheNextPurchaseChecksToo) {
  FirstPool({{R::普通, 100}});
  LogIn();
  // Three draws past the threshold of 30: the upgrade subtracts 30 and carries 3 over, while both
  // guarantee counters start again from 0.
  shop->curTotalDrawCount = 33;
  shop->curSmallDrawCount = 4;
  shop->curBigDrawCount = 5;
  EXPECT_EQ(shop->GetUpgradeNeedCount(), "（0抽后升级）") << "never below 0";
  shop->CheckDrawPoolUpgrade();
  EXPECT_EQ(shop->curDrawPoolID, 2);
  EXPECT_EQ(shop->curTotalDrawCount, 3);
  EXPECT_EQ(shop->curSmallDrawCount, 0);
  EXPECT_EQ(shop->curBigDrawCount, 0);
  EXPECT_EQ(LivePlayerData().curDrawPoolID, 2) << "saved at once";
  EXPECT_EQ(pages->calls.back(), "poolUpgrade");

  // The last pool: no text, and nothing moves.
  shop->curTotalDrawCount = 500;
  // 500 is far above any threshold set here, so only the end of the chain can hold the pool back.
  shop->CheckDrawPoolUpgrade();
  EXPECT_EQ(shop->curDrawPoolID, 2);
  EXPECT_FALSE(shop->GetDrawPoolCanUpgrade());
  EXPECT_EQ(shop->GetUpgradeNeedCount(), "");

  // A result closed without its hook: the confirm step of the next purchase moves up first.
  shop->curDrawPoolID = 1;
  // Exactly 30 is enough, because the threshold itself counts as reached.
  shop->curTotalDrawCount = 30;
  shop->PopDrawConfirmPage();
  EXPECT_EQ(shop->curDrawPoolID, 2);
}

TEST_F(LuckyDrawTest, ThePoolCardAndItsExplanationShowTheFoldedTable) {
  FirstPool({{R::稀有, 30}, {R::稀有_特殊, 10}, {R::传说, 60}});
  Global().highDrawPoolProfile = "high";
  LogIn();
  // The lowest and highest rarity come from the folded table, where 稀有_特殊 joins 稀有 as 30 + 10 = 40
  // beside 传说 at 60.
  EXPECT_EQ(shop->curMinRarity, R::稀有);
  EXPECT_EQ(shop->curMaxRarity, R::传说);
  EXPECT_EQ(shop->GetBonusProfileIcon(), "high");
  EXPECT_FLOAT_EQ(shop->GetMaxRarityRate(), 60);
  shop->curTotalDrawCount = 12;
  // 30 - 12 leaves 18 draws, and 12 / 30 gives the progress of 0.4 below.
  EXPECT_EQ(shop->GetUpgradeNeedCount(), "（18抽后升级）");
  EXPECT_EQ(shop->GetUpgradeProgressText(), "12/30");
  EXPECT_FLOAT_EQ(shop->GetUpgradeProgress(), 0.4f);

  shop->PopDrawInfoPage();
  // The hex codes come from the same colour function the game uses, so a new palette does not
  // break the expected text.
  const std::string rare = TextUtils::ColorHex(ColourOf(R::稀有));
  const std::string legend = TextUtils::ColorHex(ColourOf(R::传说));
  EXPECT_EQ(pages->detailTitle, Global().drawPoolList[0].drawPoolName);
  // The text names rarities by grade, LV.B for 稀有 and LV.S for 传说, and lists the folded 40%, not
  // the 30 and 10 of the raw table.
  EXPECT_EQ(pages->detailText, "购买一次抽奖：\n1. 获得 1 个<color=#" + rare + ">LV.B</color> - <color=#" + legend +
                                   ">LV.S</color>军备（武器/装备）\n\n军备抽奖概率：\n1. 获得<color=#" + rare +
                                   ">LV.B</color>军备的概率为40%\n2. 获得<color=#" + legend +
                                   ">LV.S</color>军备的概率为60%");
}

}  // namespace
}  // namespace Vesmark::Testing

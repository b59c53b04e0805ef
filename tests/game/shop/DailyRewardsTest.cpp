// The daily rewards as a player meets them: idle income paid once per minute across log-ins and
// claims, the tutorial's hold on it, the offshore payout for a video, the sign-in calendar with
// its tables and its one claim a day, the chapter bonus, and the popups the battle tab opens.
#include <algorithm>

#include "engine/core/Random.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace Vesmark::Testing {
namespace {

class DailyRewardsTest : public ShopTest {
 protected:
  // A returning player, last logged in `minutesAway` minutes before the test's clock.
  void ReturningPlayer(int minutesAway, NoviceGuideState stage = NoviceGuideState::引导结束) {
    // The save carries the log-in time as a stamp worked out from the test clock, so it has to be
    // written before LogIn and before the clock is moved: 100 minutes away is Now() minus 6000
    // seconds.
    const Ember::DateTime away = clock.Now().AddSeconds(-60.0 * minutesAway);
    WriteReturningSave(stage, Stamp(2026, 3, 10, 0, 0, 0), GameClock::ToStamp(away));
  }
  // Moves the clock only and runs no frame, so a jump of 100000 minutes costs nothing and leaves
  // timers that count frames alone.
  void Advance(int minutes) { clock.Set(clock.Now().AddSeconds(60.0 * minutes)); }
  static LogBonus Gold(int count) { return {.bonusType = BonusType::金币, .count = count}; }
};

TEST_F(DailyRewardsTest, IdleIncomeIsPaidOnceForEachMinuteAcrossTheLogInAndAClaim) {
  Global().eachMinuteCoinCount = 2;
  Global().maxHangUpCoin = 100000;
  ReturningPlayer(100);
  LogIn();
  // 100 minutes at 2 coins each.
  EXPECT_EQ(sundry->curHangUpCoin, 200) << "the log-in banks the minutes away";
  EXPECT_EQ(sundry->GetHangUpCoinCount(), 200) << "and counts none of them again";
  Advance(10);
  // The banked 200 plus 10 new minutes at 2. Counting the time away again would add another 200.
  EXPECT_EQ(sundry->GetHangUpCoinCount(), 220);
  // Read just before the claim because the player's starting gold is not fixed by the test; the
  // checks compare the difference.
  const int gold = PlayerManager::GetCoin();
  sundry->OnClickGetHangUpBonus();
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 220);
  EXPECT_EQ(sundry->GetHangUpCoinCount(), 0) << "a claimed pot is empty";
  EXPECT_EQ(LivePlayerData().curHangUpCoin, 0);
  Advance(5);
  // Only the 5 minutes since the claim count, so claiming has to restart the count as well as
  // empty the pot.
  EXPECT_EQ(sundry->GetHangUpCoinCount(), 10);
}

TEST_F(DailyRewardsTest, ThePotStopsAtItsCapAndShowsNothingWhileTheTutorialUnlocksIt) {
  Global().eachMinuteCoinCount = 2.5f;
  Global().maxHangUpCoin = 1000;
  Global().increasePercentage = 10;
  ReturningPlayer(7);
  LogIn();
  // 7 minutes at 2.5 coins.
  EXPECT_EQ(sundry->curHangUpCoin, 17) << "17.5 cut";
  LivePlayerData().passAreaCount = 3;
  // Each passed area adds 10 % of the base cap: 1000 + 3 * 100. Compounded growth would give 1331.
  EXPECT_EQ(sundry->GetMaxHangUpCoin(), 1300);
  // Earns 250000 at this rate, far beyond the cap.
  Advance(100000);
  EXPECT_EQ(sundry->GetHangUpCoinCount(), 1300);

  // The stage is set while the pot stands at its cap, so the 0 the page shows next comes from the
  // tutorial and not from an empty pot.
  dynamic_cast<NoviceManager*>(hub->noviceManager.Get())->noviceGuideState = NoviceGuideState::解锁挂机;
  Global().isCloseGuide = false;
  sundry->OpenHangUpPageUI();
  EXPECT_EQ(pages->calls.back(), "hangUp:0/1300");
  EXPECT_EQ(guide->hooks.back(), "OpenHangUpPageOver");
  sundry->OnClickGetHangUpBonus();
  EXPECT_EQ(screens->tips.back(), DataManager::PrefabCategory().notHangUpBonusTip);
}

TEST_F(DailyRewardsTest, TheOffshoreAccountPaysItsWholeBalanceForAVideo) {
  Global().maxOffshoreCoin = 5000;
  LogIn();
  // Videos are made available before the first click, so the refusal that follows is due to the
  // empty account.
  VideosReady();
  sundry->OnClickGetOffshoreCoin();
  EXPECT_EQ(screens->tips.back(), DataManager::PrefabCategory().notAccountGoldTip);
  sundry->AddOffshoreCoin(60);
  sundry->AddOffshoreCoin(4900);
  EXPECT_EQ(sundry->curOffshoreCoin, 5000);
  EXPECT_TRUE(sundry->GetOffshoreIsFull());
  const int gold = PlayerManager::GetCoin();
  sundry->OnClickGetOffshoreCoin();
  EXPECT_EQ(sundry->curOffshoreCoin, 5000) << "nothing before the reward";
  // Long enough for the video to end and its reward to arrive; the balance is paid out and cleared
  // at that point, not at the click.
  Seconds(2);
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 5000);
  EXPECT_EQ(sundry->curOffshoreCoin, 0);
  EXPECT_EQ(pages->offshoreBalance, 0);
  EXPECT_EQ(LivePlayerData().curOffshoreCoin, 0) << "saved";
}

TEST_F(DailyRewardsTest, SignInTablesTakeTurnsOrAreRolledOnceWhenTheWeekBegins) {
  // Three copies of one table: the test is about which index is chosen, so their contents need not
  // differ.
  Global().logWeekBonusList.resize(3, Global().logWeekBonusList.front());
  LogIn();
  // A reference into the live data, so a week written here is what the next update reads.
  PlayerData& data = LivePlayerData();
  // Table (week - 1) modulo 3, which brings week 4 back to table 0.
  const int expected[] = {0, 1, 2, 0};
  for (int week = 1; week <= 4; ++week) {
    data.curWeekID = week;
    sundry->UpdateWeekLogBonus();
    EXPECT_EQ(data.curWeekBonusIndex, expected[week - 1]) << "week " << week;
  }
  // One record for each of the four weeks.
  EXPECT_EQ(sundry->logDataStateList.size(), 4u);

  // Random tables: a restart in the same week keeps today's table.
  Global().logBonusType = LogBonusType::随机抽取;
  // Still week 4, where taking turns would give table 0, so a 2 that survives was kept and not
  // worked out again.
  data.curWeekBonusIndex = 2;
  for (int restart = 0; restart < 5; ++restart) sundry->UpdateWeekLogBonus();
  EXPECT_EQ(data.curWeekBonusIndex, 2);
  // A copy of the generator predicts the next draw without using it up. It has to be taken right
  // before the week begins, since any other draw in between would set the two apart.
  Ember::Random next = engine.GetRandom();
  data.curWeekID = 5;
  sundry->StartNewSignInWeek();
  EXPECT_EQ(data.curWeekBonusIndex, next.Range(0, 3)) << "rolled as week 5 begins";
  EXPECT_EQ(sundry->logDataStateList.back().weekId, 5);
}

TEST_F(DailyRewardsTest, TodayIsSignedOnceAndAMissedDayCannotBeMadeUp) {
  LogDayBonus day{.logBonusList = {{.bonusType = BonusType::武器, .count = 2, .weaponId = 1}, Gold(50)}};
  // All seven days give the same bonus, so the results below depend on which day may be claimed
  // and not on its contents.
  Global().logWeekBonusList = {LogWeekBonus{.logDayBonusList = std::vector<LogDayBonus>(7, day)}};
  LogIn();
  VideosReady();
  // Days count from 1 and the calendar from 0, so day 3 is shown as "signIn:2" and claimed with
  // index 2.
  LivePlayerData().curDayID = 3;
  sundry->OpenDailyPageUI();
  sundry->OpenDailyPageUI();
  EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "signIn:2"), 1) << "not rebuilt while shown";
  // The guide hook runs on each opening, even when the page is not built again.
  EXPECT_EQ(std::count(guide->hooks.begin(), guide->hooks.end(), "OpenDailySignPageOver"), 2);

  const std::size_t weapons = equipment->playerWeaponList.size();
  const int gold = PlayerManager::GetCoin();
  sundry->OnClickGetLogBonus(0);  // a missed day
  EXPECT_EQ(equipment->playerWeaponList.size(), weapons);
  sundry->OnClickGetLogBonus(2);
  EXPECT_TRUE(sundry->GetTodayIsSignIn());
  // A count of 2 must become two entries in the weapon list, not one entry that stands for two.
  ASSERT_EQ(equipment->playerWeaponList.size(), weapons + 2) << "two weapons, each its own";
  EXPECT_EQ(screens->itemAnims, 2);
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 50);
  EXPECT_EQ(pages->calls.back(), "redDots");
  EXPECT_TRUE(LivePlayerData().logDataStateList.at(0).oneWeekLogState.at(2)) << "saved";
  sundry->OnClickGetLogBonus(2);
  EXPECT_EQ(equipment->playerWeaponList.size(), weapons + 2) << "once";
}

TEST_F(DailyRewardsTest, TheChapterBonusIsOfferedWhenPassedAndTakenOnce) {
  Global().chapterBonusList.assign(3, LogDayBonus{.logBonusList = {Gold(500)}});
  LogIn();
  PlayerData& data = LivePlayerData();
  // The first bonus is taken, so the page goes to the next open one, index 1, titled with chapter
  // 2. With one area passed it cannot be claimed yet.
  sundry->chapterBonusGetStateList = {true, false, false};
  data.passAreaCount = 1;
  sundry->OpenChapterPageUI();
  EXPECT_EQ(pages->chapterTitle, "章节 2 奖励");
  EXPECT_FALSE(pages->chapterClaimable);
  const int gold = PlayerManager::GetCoin();
  sundry->OnClickGetCurChapterBonus();
  EXPECT_EQ(PlayerManager::GetCoin(), gold) << "not yet passed";

  // Chapter 2 becomes claimable once two areas are passed.
  data.passAreaCount = 2;
  sundry->OpenChapterPageUI();
  EXPECT_TRUE(pages->chapterClaimable);
  EXPECT_FALSE(pages->chapterTaken);
  sundry->OnClickGetCurChapterBonus();
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 500);
  EXPECT_EQ(data.chapterBonusGetStateList, (std::vector<bool>{true, true, false}));

  // With nothing left to take, the page falls back to the first chapter and marks it as taken. The
  // claim below must then add nothing to the 500 already paid.
  sundry->chapterBonusGetStateList = {true, true, true};
  data.passAreaCount = 3;
  sundry->OpenChapterPageUI();
  EXPECT_EQ(pages->chapterTitle, "章节 1 奖励");
  EXPECT_TRUE(pages->chapterTaken);
  sundry->OnClickGetCurChapterBonus();
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 500);
}

TEST_F(DailyRewardsTest, TheBattleTabOpensTheSignInOrAFullOffshoreAccountAfterItsDelay) {
  LogIn();
  sundry->EnterBattlePage();
  Seconds(0.7);
  EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "signIn:0"), 0);
  // The sign-in therefore opens between 0.7 and 0.8 s after the tab is entered.
  Seconds(0.1);
  EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "signIn:0"), 1);

  // Signing today first removes the sign-in from the tab's choices, which leaves the full offshore
  // account as the popup to open.
  sundry->OnClickGetLogBonus(0);
  sundry->curOffshoreCoin = Global().maxOffshoreCoin;
  sundry->EnterBattlePage();
  // Past the delay of about a second, so what holds the popup back is the guide and not the time.
  Seconds(1.05);
  EXPECT_NE(pages->calls.back(), "offshore") << "not before the guide has shown the account";
  dynamic_cast<NoviceManager*>(hub->noviceManager.Get())->unlockOffshore = true;
  // The tab is entered again to start a new delay. The checks on both sides of it place the
  // opening between 0.95 and 1.05 s.
  sundry->EnterBattlePage();
  Seconds(0.95);
  EXPECT_NE(pages->calls.back(), "offshore");
  Seconds(0.1);
  EXPECT_EQ(pages->calls.back(), "offshore");
}

}  // namespace
}  // namespace Vesmark::Testing

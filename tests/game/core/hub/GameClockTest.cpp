// The clock helpers' texts and spans, and the week and day the log-in derives from the calendar.
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {
namespace {

TEST(GameClockTexts, ConvertMinToHMShowsHoursAndMinutesOfOneDay) {
  struct Row {
    int minutes;
    const char* text;
  };
  const Row rows[] = {
      {.minutes = 0, .text = "00 : 00"},    {.minutes = 125, .text = "02 : 05"},  {.minutes = 600, .text = "10 : 00"},
      {.minutes = 1439, .text = "23 : 59"}, {.minutes = 1440, .text = "00 : 00"},  // a whole day wraps
      {.minutes = 1505, .text = "01 : 05"}, {.minutes = -30, .text = "00 : 00"},   // a negative span counts as none
  };
  for (const Row& r : rows) EXPECT_EQ(GameClock::ConvertMinToHM(r.minutes), r.text) << r.minutes;
}

TEST(GameClockTexts, CurTimeStringHasNoLeadingZeros) {
  EXPECT_EQ(GameClock::CurTimeString(At(2026, 3, 5, 7, 4, 9)), "2026/3/5/7:4:9");
  EXPECT_EQ(GameClock::CurTimeString(At(2026, 12, 31, 23, 59, 58)), "2026/12/31/23:59:58");
}

TEST(GameClockTexts, NextDayMidnightSpanCountsWholeMinutesToMidnight) {
  EXPECT_EQ(GameClock::NextDayMidnightSpan(At(2026, 3, 5, 21, 55, 0)), "02 : 05");
  EXPECT_EQ(GameClock::NextDayMidnightSpan(At(2026, 3, 5, 23, 59, 30)), "00 : 00");  // 30 s: no whole minute
  EXPECT_EQ(GameClock::NextDayMidnightSpan(At(2026, 12, 31, 0, 0, 0)), "00 : 00");   // 1440 minutes
  EXPECT_EQ(GameClock::NextDayMidnightSpan(At(2026, 12, 31, 0, 0, 1)), "23 : 59");
}

TEST(GameClockSpans, DropTheFractionAndNeverGoNegative) {
  const Ember::DateTime a = At(2026, 2, 27, 23, 0, 0);
  const Ember::DateTime b = At(2026, 3, 2, 22, 59, 59);  // 3 days less one second later
  EXPECT_EQ(GameClock::GetSubDays(a, b), 2);
  EXPECT_EQ(GameClock::GetSubMinutes(a, b), 3 * 1440 - 1);
  EXPECT_EQ(GameClock::GetSubSeconds(a, b), 3 * 86400 - 1);
  // A clock set back: no time passed.
  EXPECT_EQ(GameClock::GetSubDays(b, a), 0);
  EXPECT_EQ(GameClock::GetSubMinutes(b, a), 0);
  EXPECT_EQ(GameClock::GetSubSeconds(b, a), 0);
}

TEST(GameClockStamps, RoundTripAndCarryDamagedFieldsOver) {
  const Ember::DateTime t = At(2026, 3, 5, 7, 4, 9);
  EXPECT_EQ(GameClock::ToDateTime(GameClock::ToStamp(t)), t);
  // Month 13 of a damaged save reads as January of the next year.
  EXPECT_EQ(GameClock::ToDateTime(Stamp(2025, 13, 2)), At(2026, 1, 2));
}

TEST(GameClockSource, NowReadsTheClockThatIsSetInWholeSeconds) {
  Ember::ManualClock manual(Ember::DateTime{2026, 7, 1, 12, 0, 5, 750});
  GameClock::ScopedSource scope(manual);
  EXPECT_EQ(GameClock::Now(), At(2026, 7, 1, 12, 0, 5));
  manual.Advance(60);
  EXPECT_EQ(GameClock::NowStamp(), Stamp(2026, 7, 1, 12, 1, 5));
}

// The week and day of a player past the tutorial's clock gate who first logged in at `first`
// and logs in again at `now`.
struct WeekCase {
  const char* name;
  Ember::DateTime first, now;
  int week, day;
  bool newWeek;  // saved in week 1
};

const WeekCase kWeekCases[] = {
    {.name = "SameDay",
     .first = At(2026, 3, 1, 8),
     .now = At(2026, 3, 1, 23, 59, 59),
     .week = 1,
     .day = 1,
     .newWeek = false},
    // Calendar days count, not 24-hour spans: two seconds apart across midnight is day 2.
    {.name = "NextCalendarDay",
     .first = At(2026, 3, 1, 23, 59, 59),
     .now = At(2026, 3, 2, 0, 0, 1),
     .week = 1,
     .day = 2,
     .newWeek = false},
    {.name = "EighthCalendarDay",
     .first = At(2026, 3, 1, 23, 59, 59),
     .now = At(2026, 3, 8, 0, 0, 1),
     .week = 2,
     .day = 1,
     .newWeek = true},
    {.name = "AcrossAMonth",
     .first = At(2026, 1, 28, 10),
     .now = At(2026, 2, 4, 9),
     .week = 2,
     .day = 1,
     .newWeek = true},
    {.name = "AcrossALeapDay",
     .first = At(2024, 2, 27, 10),
     .now = At(2024, 3, 1, 9),
     .week = 1,
     .day = 4,
     .newWeek = false},
    {.name = "AcrossAYear",
     .first = At(2025, 12, 29, 18),
     .now = At(2026, 1, 5, 7),
     .week = 2,
     .day = 1,
     .newWeek = true},
    {.name = "ThreeWeeksOn",
     .first = At(2025, 12, 20, 12),
     .now = At(2026, 1, 10, 12),
     .week = 4,
     .day = 1,
     .newWeek = true},
};

class GameClockWeeks : public StartupTest, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(GameClockWeeks, FollowTheCalendarDateOfTheFirstLogIn) {
  const WeekCase& c = GetParam();
  WriteReturningSave(NoviceGuideState::引导结束, GameClock::ToStamp(c.first), GameClock::ToStamp(c.first));
  clock.Set(c.now);
  MakeHub();
  EXPECT_EQ(LivePlayerData().curWeekID, c.week);
  EXPECT_EQ(LivePlayerData().curDayID, c.day);
  const bool renewed = std::find(journal.begin(), journal.end(), "sundry.NewWeek") != journal.end();
  EXPECT_EQ(renewed, c.newWeek);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameClockWeeks, ::testing::ValuesIn(kWeekCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The daily shop with a 30-minute interval.
TEST_F(StartupTest, TwentyNineMinutesAwayAdvanceTheShopTimer) {
  WriteReturningSave(NoviceGuideState::引导结束, Stamp(2026, 3, 1), Stamp(2026, 3, 10, 9, 1, 0));
  DataManager::GlobalData().dailyShopRefreshInterval = 30;
  GameManager* hub = MakeHub();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "shop.Timer:1740"), journal.end());
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "shop.Refresh"), journal.end());
  EXPECT_EQ(LivePlayerData().lastLogInTime, Stamp(2026, 3, 10, 9, 1, 0));
  EXPECT_EQ(LivePlayerData().logInTime, Stamp(2026, 3, 10, 9, 30, 0));
  (void)hub;
}

TEST_F(StartupTest, ThirtyMinutesAwayRefreshTheShopAndMoveTheStampsAgain) {
  WriteReturningSave(NoviceGuideState::引导结束, Stamp(2026, 3, 1), Stamp(2026, 3, 10, 9, 0, 0));
  DataManager::GlobalData().dailyShopRefreshInterval = 30;
  MakeHub();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "shop.Refresh"), journal.end());
  // The refresh stamps once more: the last log-in is now this one.
  EXPECT_EQ(LivePlayerData().lastLogInTime, Stamp(2026, 3, 10, 9, 30, 0));
  EXPECT_EQ(LivePlayerData().logInTime, Stamp(2026, 3, 10, 9, 30, 0));
}

TEST_F(StartupTest, AClockSetBackCountsAsNoTimePassed) {
  // Last seen in week 2 day 3 at 2026-03-10 09:30; the phone now says 2026-03-02 08:00.
  const TIME seen = Stamp(2026, 3, 10, 9, 30, 0);
  WriteReturningSave(NoviceGuideState::引导结束, Stamp(2026, 3, 1, 8), seen, 2, 3);
  clock.Set(At(2026, 3, 2, 8));
  MakeHub();
  const PlayerData& data = LivePlayerData();
  EXPECT_EQ(data.logInTime, seen);
  EXPECT_EQ(data.lastLogInTime, seen);
  EXPECT_EQ(data.curWeekID, 2);
  EXPECT_EQ(data.curDayID, 3);
  EXPECT_EQ(journal,
            (Journal{"sundry.Load", "level.Load", "shop.Load", "equip.Load", "sundry.HangUp:0", "shop.Timer:0"}));

  // The clock put right again: the time since the last real log-in counts, once.
  journal.clear();
  LivePlayerData() = PlayerData{};
  clock.Set(At(2026, 3, 10, 10, 30, 0));
  GameManager::Instance()->GameLogIn();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "sundry.HangUp:60"), journal.end());
}

TEST_F(StartupTest, ReSaveLogTimeDataRestartsAllThreeStampsNow) {
  WriteReturningSave(NoviceGuideState::解锁挂机, Stamp(2026, 3, 1), Stamp(2026, 3, 1));
  GameManager* hub = MakeHub();
  clock.Set(At(2026, 3, 11, 7, 0, 0));
  hub->ReSaveLogTimeData();
  const TIME now = Stamp(2026, 3, 11, 7, 0, 0);
  EXPECT_EQ(LivePlayerData().firstLogInTime, now);
  EXPECT_EQ(LivePlayerData().lastLogInTime, now);
  EXPECT_EQ(LivePlayerData().logInTime, now);
}

TEST_F(StartupTest, HangUpMinutesAreHeldBackUntilTheThirdBattle) {
  WriteReturningSave(NoviceGuideState::解锁挂机, Stamp(2026, 3, 1), Stamp(2026, 3, 1));
  GameManager* hub = MakeHub();
  LivePlayerData().lastLogInTime = Stamp(2026, 3, 10, 8, 0, 0);
  EXPECT_EQ(hub->GetHangUpSpanMinutes(), 0);
  Novice(*hub).noviceGuideState = NoviceGuideState::第三次战斗;
  EXPECT_EQ(hub->GetHangUpSpanMinutes(), 90);
}

}  // namespace
}  // namespace Vesmark::Testing

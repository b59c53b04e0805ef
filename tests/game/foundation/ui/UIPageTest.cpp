// Page show and hide: delays in real time, the latest request wins, repeats are not guarded, and
// a page that is destroyed or deactivated mid-request raises nothing afterwards.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPage.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

enum class Act { Show, Hide, Deactivate, Activate, Destroy };

struct Request {
  double at;  // seconds of real time after the first frame
  Act act;
};

// What the row's page hears: "in", "out", or the object going "off" / "on".
struct Heard {
  std::string what;
  double at;
};

struct PageRow {
  const char* behaviour;
  float delayIn = 0;
  float delayOut = 0;
  bool activeWhenIn = false;
  bool disactiveWhenOut = false;
  bool startsActive = true;
  float timeScale = 1;
  std::vector<Request> requests;
  double runFor = 3;
  std::vector<Heard> heard;
  int soundsIn = 0;
  int soundsOut = 0;
  bool stateAtEnd = false;
};

void PrintTo(const PageRow& row, std::ostream* os) { *os << row.behaviour; }

class UIPageRequests : public UIKitFixture, public ::testing::WithParamInterface<PageRow> {};

TEST_P(UIPageRequests, LatestRequestWins) {
  const PageRow& row = GetParam();
  Ember::GameObject& object = Box("Page", nullptr, {}, {800, 600}).GetGameObject();
  auto* page = object.AddComponent<UIPage>();
  page->delayIn = row.delayIn;
  page->delayOut = row.delayOut;
  page->activeWhenIn = row.activeWhenIn;
  page->disactiveWhenOut = row.disactiveWhenOut;
  page->audioIn = "page_in";
  page->audioOut = "page_out";
  std::vector<Heard> heard;
  page->onIn.AddListener([&] { heard.push_back({"in", Now()}); });
  page->onOut.AddListener([&] { heard.push_back({"out", Now()}); });
  if (!row.startsActive) object.SetActive(false);
  engine.GetTime().SetTimeScale(row.timeScale);
  Ember::Ref<UIPage> alive(page);
  Ember::Ref<Ember::GameObject> objectRef(&object);

  std::size_t next = 0;
  bool wasActive = object.ActiveSelf();
  const double start = Now();
  for (double t = 0; t < row.runFor; t = Now() - start) {
    while (next < row.requests.size() && row.requests[next].at <= t + 1e-9) {
      switch (row.requests[next].act) {
        case Act::Show:
          page->State(true);
          break;
        case Act::Hide:
          page->State(false);
          break;
        case Act::Deactivate:
          object.SetActive(false);
          break;
        case Act::Activate:
          object.SetActive(true);
          break;
        case Act::Destroy:
          engine.Destroy(&object);
          break;
      }
      ++next;
    }
    Frames(1);
    if (!objectRef) continue;
    if (object.ActiveSelf() != wasActive) heard.push_back({object.ActiveSelf() ? "on" : "off", Now()});
    wasActive = object.ActiveSelf();
  }

  ASSERT_EQ(heard.size(), row.heard.size()) << row.behaviour;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].what, row.heard[i].what) << row.behaviour << " #" << i;
    // Within two frames: a wait resumes in the frame that reaches it.
    EXPECT_NEAR(heard[i].at - start, row.heard[i].at, 2.5 * kFrame) << row.behaviour << " #" << i;
  }
  EXPECT_EQ(Plays("page_in"), row.soundsIn) << row.behaviour;
  EXPECT_EQ(Plays("page_out"), row.soundsOut) << row.behaviour;
  if (alive) EXPECT_EQ(page->State(), row.stateAtEnd) << row.behaviour;
}

INSTANTIATE_TEST_SUITE_P(Races, UIPageRequests,
                         ::testing::Values(
                             // A second show within delayIn restarts the wait: one onIn, delayIn after the second.
                             PageRow{.behaviour = "show twice",
                                     .delayIn = 0.5f,
                                     .requests = {{0, Act::Show}, {0.3, Act::Show}},
                                     .heard = {{"in", 0.8}},
                                     .soundsIn = 1,
                                     .stateAtEnd = true},
                             // A hide during a pending show cancels it; the hide runs its own delay from its request.
                             PageRow{.behaviour = "hide during show",
                                     .delayIn = 0.5f,
                                     .delayOut = 0.2f,
                                     .requests = {{0, Act::Show}, {0.3, Act::Hide}},
                                     .heard = {{"out", 0.5}},
                                     .soundsOut = 1},
                             // An inactive page only stores the hide.
                             PageRow{.behaviour = "hide while inactive",
                                     .startsActive = false,
                                     .requests = {{0, Act::Show}, {0.1, Act::Hide}}},
                             // An inactive page without activeWhenIn only stores the show: no routine can run there.
                             PageRow{.behaviour = "show while inactive",
                                     .delayIn = 0.1f,
                                     .startsActive = false,
                                     .requests = {{0, Act::Show}},
                                     .stateAtEnd = true},
                             // activeWhenIn switches the object on before the show starts.
                             PageRow{.behaviour = "show activates",
                                     .delayIn = 0.2f,
                                     .activeWhenIn = true,
                                     .startsActive = false,
                                     .requests = {{0, Act::Show}},
                                     .heard = {{"on", 0}, {"in", 0.2}},
                                     .soundsIn = 1,
                                     .stateAtEnd = true},
                             // With the default delayDisactive the object goes off delayOut + 1 s after the hide.
                             PageRow{.behaviour = "deactivates after out",
                                     .delayOut = 0.3f,
                                     .disactiveWhenOut = true,
                                     .requests = {{0, Act::Hide}},
                                     .heard = {{"out", 0.3}, {"off", 1.3}},
                                     .soundsOut = 1},
                             // A show during the deactivation wait cancels it: the page stays up.
                             PageRow{.behaviour = "show before deactivation",
                                     .delayOut = 0.3f,
                                     .disactiveWhenOut = true,
                                     .requests = {{0, Act::Hide}, {0.8, Act::Show}},
                                     .heard = {{"out", 0.3}, {"in", 0.8}},
                                     .soundsIn = 1,
                                     .soundsOut = 1,
                                     .stateAtEnd = true},
                             // A show during a pending hide cancels the hide: no onOut, no sound for it.
                             PageRow{.behaviour = "show during hide",
                                     .delayOut = 0.5f,
                                     .requests = {{0, Act::Hide}, {0.2, Act::Show}},
                                     .heard = {{"in", 0.2}},
                                     .soundsIn = 1,
                                     .stateAtEnd = true},
                             // No guard against repeats, on either side.
                             PageRow{.behaviour = "show again while in",
                                     .requests = {{0, Act::Show}, {0.5, Act::Show}},
                                     .heard = {{"in", 0}, {"in", 0.5}},
                                     .soundsIn = 2,
                                     .stateAtEnd = true},
                             PageRow{.behaviour = "hide again while out",
                                     .requests = {{0, Act::Hide}, {0.5, Act::Hide}},
                                     .heard = {{"out", 0}, {"out", 0.5}},
                                     .soundsOut = 2},
                             // The delays are real time: a paused game still opens its pages.
                             PageRow{.behaviour = "paused",
                                     .delayIn = 0.5f,
                                     .timeScale = 0,
                                     .requests = {{0, Act::Show}},
                                     .heard = {{"in", 0.5}},
                                     .soundsIn = 1,
                                     .stateAtEnd = true},
                             // Deactivation stops the pending show; activating again does not bring it back.
                             PageRow{.behaviour = "deactivated during show",
                                     .delayIn = 0.5f,
                                     .requests = {{0, Act::Show}, {0.2, Act::Deactivate}, {0.4, Act::Activate}},
                                     .heard = {{"off", 0.2}, {"on", 0.4}},
                                     .stateAtEnd = true},
                             // A page destroyed while its hide or its deactivation is pending raises nothing more.
                             PageRow{.behaviour = "destroyed during hide",
                                     .delayOut = 0.3f,
                                     .disactiveWhenOut = true,
                                     .requests = {{0, Act::Hide}, {0.1, Act::Destroy}}},
                             PageRow{.behaviour = "destroyed during deactivation",
                                     .disactiveWhenOut = true,
                                     .requests = {{0, Act::Hide}, {0.5, Act::Destroy}},
                                     .heard = {{"out", 0}},
                                     .soundsOut = 1}),
                         [](const ::testing::TestParamInfo<PageRow>& info) {
                           std::string name;
                           for (const char* c = info.param.behaviour; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Without delays a hide is done before the frame is drawn, so the page never shows over what
// replaced it; a listener of onOut that asks for the page again keeps it up.
TEST_F(UIKitFixture, PageHideWithoutDelaysIsDoneOnTheFrameItIsAsked) {
  for (bool showAgainOnOut : {false, true}) {
    SCOPED_TRACE(showAgainOnOut ? "shown again by onOut" : "plain hide");
    Ember::GameObject& object = Box("Page", nullptr, {}, {100, 100}).GetGameObject();
    auto* page = object.AddComponent<UIPage>();
    page->activeWhenIn = true;
    page->disactiveWhenOut = true;
    page->delayDisactive = 0;
    page->audioOut = "page_out";
    int outs = 0;
    page->onOut.AddListener([&] {
      ++outs;
      if (showAgainOnOut) page->State(true);
    });
    page->State(true);
    Frames(2);
    const int soundsBefore = Plays("page_out");

    page->State(false);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(Plays("page_out"), soundsBefore + 1);
    EXPECT_EQ(object.ActiveSelf(), showAgainOnOut);
    EXPECT_EQ(page->State(), showAgainOnOut);
    Frames(3);
    EXPECT_EQ(object.ActiveSelf(), showAgainOnOut);
    engine.Destroy(&object);
    Frames(1);
  }
}

TEST_F(UIKitFixture, PageTriggerInOnStartRaisesOnInOnceWithoutSoundOrState) {
  auto* page = Box("Page", nullptr, {}, {100, 100}).GetGameObject().AddComponent<UIPage>();
  page->triggerInOnStart = true;
  page->audioIn = "page_in";
  int ins = 0;
  page->onIn.AddListener([&] { ++ins; });
  Frames(30);
  EXPECT_EQ(ins, 1);
  EXPECT_FALSE(page->State());
  EXPECT_EQ(Plays("page_in"), 0);
}

// A page with a routine of its own, as derived pages have.
class TickingPage : public UIPage {
 public:
  int ticks = 0;
  void StartTicking() { StartCoroutine(Tick()); }

 private:
  Ember::Routine Tick() {
    for (;;) {
      ++ticks;
      co_await Ember::NextFrame{};
    }
  }
};

TEST_F(UIKitFixture, PageRequestStopsTheDerivedPagesOwnRoutinesButNotItsDelayedCalls) {
  auto* page = Box("Page", nullptr, {}, {100, 100}).GetGameObject().AddComponent<TickingPage>();
  for (bool show : {true, false}) {
    page->StartTicking();
    int called = 0;
    page->Invoke("later", 0.2f, [&] { ++called; });
    Frames(5);
    ASSERT_GT(page->ticks, 0);
    page->State(show);
    const int before = page->ticks;
    Frames(20);
    EXPECT_EQ(page->ticks, before) << (show ? "show" : "hide");
    EXPECT_EQ(called, 1) << "delayed calls by name are not cancelled";
    page->ticks = 0;
  }
}

}  // namespace
}  // namespace Vesmark::UIKitTest

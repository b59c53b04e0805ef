/*
 * Runs the real shop code against recorders, so a test can act as the player and read back what
 * was shown. LogIn() builds the UI first and then the hub, and fills the pointers the tests use;
 * they are null until then. Purchases and rewards flow from the managers into the recording page
 * and guide, which keep a journal of calls and the latest values passed. Settings are edited
 * through the global data, usually before LogIn(), while VideosReady() is an extra step for tests
 * that need a video.
 */
#pragma once
// The shop tests' pieces: the start-up fixture's engine, save and clock, a hub whose children carry
// the real shop, daily-reward and equipment managers, a UI root "UIGame" with the armament's
// recording tips and a recording page standing in for the shop page and the battle tab's popups,
// and a recording guide. Videos play through the local services, answering "ok".
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/sdk/QuenloSDK.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopViews.h"
#include "game/shop/SundryManager.h"
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {

// One component implements both view interfaces, so the journal keeps shop and daily-reward calls
// in one common order. Values worth checking in detail are stored in fields, where a later call
// replaces them.
class RecordingShopViews : public Ember::Component, public IShopPageView, public IDailyRewardPages {
  EMBER_COMPONENT(RecordingShopViews)
 public:
  Journal calls;
  std::vector<GiftItem> cards;
  std::string detailTitle, detailText;
  // -1 means no refresh time has arrived yet, which sets it apart from a real 0 seconds.
  int refreshSeconds = -1;
  // The shown flags are set by the open calls and answered by the matching queries. Nothing in
  // this class clears them, so a test that closes a page must reset its flag itself.
  bool signInShown = false;
  bool offshoreShown = false;
  std::string chapterTitle;
  bool chapterTaken = false, chapterClaimable = false;
  int offshoreBalance = -1;

  void UpdateLuckyDraw() override { calls.push_back("luckyDraw"); }
  void OpenDrawConfirmPage(const std::string&, int count, int price) override {
    // Count and price are packed into one entry, such as "confirm:10:900", so a test can check
    // both with a single comparison.
    calls.push_back("confirm:" + std::to_string(count) + ":" + std::to_string(price));
  }
  void OpenLuckyDrawDetailPage(const std::string& title, const std::string& text) override {
    detailTitle = title;
    detailText = text;
  }
  void OpenGetItemPopup(const std::vector<GiftItem>& c) override {
    // Each result replaces the one before. A test comparing two purchases has to copy the first.
    cards = c;
    calls.push_back("result");
  }
  void StartDrawPoolUpgrade() override { calls.push_back("poolUpgrade"); }
  void UpdateShopPage(const std::vector<DailyShopItem>&, const std::vector<DollarShopItem>&) override {
    calls.push_back("shop");
  }
  void UpdateDailyShop(const std::vector<DailyShopItem>&) override { calls.push_back("daily"); }
  void UpdateDollarShop(const std::vector<DollarShopItem>&) override { calls.push_back("coins"); }
  // Only the latest value is kept and no journal entry is made, so time updates do not push the
  // last page action off the end of the journal.
  void UpdateDailyRefreshTime(int seconds) override { refreshSeconds = seconds; }

  bool IsDailyAttendancePageShown() const override { return signInShown; }
  void OpenDailyAttendancePage(int day, const LogData&, const std::vector<LogDayBonus>&) override {
    signInShown = true;
    calls.push_back("signIn:" + std::to_string(day));
  }
  void UpdateDailyAttendancePage(int day, const LogData&, const std::vector<LogDayBonus>&) override {
    calls.push_back("signInUpdate:" + std::to_string(day));
  }
  bool IsOffshorePageShown() const override { return offshoreShown; }
  void OpenOffshorePage(int balance, int) override {
    offshoreShown = true;
    offshoreBalance = balance;
    calls.push_back("offshore");
  }
  // Unlike the open call, an update changes the balance without an entry in the journal.
  void UpdateOffshorePage(int balance, int) override { offshoreBalance = balance; }
  void OpenHangUpBonusPage(int pot, int cap, const std::string&) override {
    calls.push_back("hangUp:" + std::to_string(pot) + "/" + std::to_string(cap));
  }
  void OpenChapterBonusPage(bool taken, bool claimable, const std::string& title,
                            const std::vector<LogBonus>&) override {
    chapterTaken = taken;
    chapterClaimable = claimable;
    chapterTitle = title;
  }
  void UpdateRedDots() override { calls.push_back("redDots"); }
};

// Stands in for the guide and writes down each hook by its own name, so tests can check which
// hooks fired and in what order.
class RecordingRewardGuide : public Ember::Component, public IDailyRewardGuide {
  EMBER_COMPONENT(RecordingRewardGuide)
 public:
  Journal hooks;
  void OpenDailySignPageOver() override { hooks.push_back("OpenDailySignPageOver"); }
  void FirstDaySignInOver() override { hooks.push_back("FirstDaySignInOver"); }
  void OpenOffshorePageOver() override { hooks.push_back("OpenOffshorePageOver"); }
  void OpenHangUpPageOver() override { hooks.push_back("OpenHangUpPageOver"); }
  void OpenChapterBonusPageOver() override { hooks.push_back("OpenChapterBonusPageOver"); }
};

class ShopTest : public StartupTest {
 protected:
  ShopTest() {
    auto& registry = Ember::ComponentRegistry::Global();
    // The recording types are registered here, before LogIn() adds them to objects.
    registry.Register<RecordingScreens>();
    registry.Register<RecordingShopViews>();
    registry.Register<RecordingRewardGuide>();
    // Every save gate open: these tests are about the shop, not the tutorial's holds.
    DataManager::GlobalData().isCloseGuide = true;
  }

  // Returns the global data by reference, so an edit made here is seen by the managers as well.
  GlobalData& Global() { return DataManager::GlobalData(); }

  // The hub as the start scene builds it, with a recording UI root; logs in (a new player unless
  // a save was written first).
  void LogIn() {
    Ember::Scene* scene = &engine.ActiveScene();
    Ember::GameObject* ui = engine.CreateUnbornObject(kUIRootObjectName, nullptr, scene);
    screens = ui->AddComponent<RecordingScreens>();
    pages = engine.CreateUnbornObject("ShopPage", ui, scene)->AddComponent<RecordingShopViews>();
    // The UI root is born before the hub is created, so it is already in place when the managers
    // start.
    engine.Birth(*ui);
    Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, scene);
    shop = engine.CreateUnbornObject("ShopManager", root, scene)->AddComponent<ShopManager>();
    equipment = engine.CreateUnbornObject("EquipmentManager", root, scene)->AddComponent<EquipmentManager>();
    // This child stays a bare object: the tests get the name in the hub without a level manager
    // behind it.
    engine.CreateUnbornObject("LevelManager", root, scene);
    sundry = engine.CreateUnbornObject("SundryManager", root, scene)->AddComponent<SundryManager>();
    Ember::GameObject* novice = engine.CreateUnbornObject(kGuideObjectName, root, scene);
    novice->AddComponent<NoviceManager>();
    // The recorder sits on the same object as the real NoviceManager, next to it and not in its
    // place.
    guide = novice->AddComponent<RecordingRewardGuide>();
    hub = root->AddComponent<GameManager>();
    // Birth comes last, when every child and component is attached, so no manager starts with a
    // sibling still to come.
    engine.Birth(*root);
  }

  // The local video service logged in and every slot loaded, as the opening scene leaves it.
  void VideosReady(const char* ads = "ok") {
    // The parsed behaviours are dereferenced unchecked, so the text for ads must be one that Parse
    // accepts. Only the video outcome can be varied; the log-in is fixed to "ok".
    engine.GetModule<Ember::PlatformServices>().Configure(*Ember::AdBehaviour::Parse(ads),
                                                          *Ember::LoginBehaviour::Parse("ok"));
    SDKManager::Instance().Initialize([] {}, [] {});
    // Log-in and loading finish as the clock advances, so the test lets a second pass before it
    // goes on.
    Seconds(1.0);
  }

  int Gold() const { return PlayerManager::GetCoin(); }
  int FragmentTotal() const {
    int total = 0;
    // An entry can hold several of one fragment, so the counts are added up and not the entries.
    for (const PlayerFragmentData& f : equipment->playerFragmentList) total += f.fragmentCount;
    return total;
  }

  // These point at components of the scene's objects and are not deleted here. Helpers that read
  // through equipment need LogIn() to have run.
  RecordingScreens* screens = nullptr;
  RecordingShopViews* pages = nullptr;
  RecordingRewardGuide* guide = nullptr;
  ShopManager* shop = nullptr;
  SundryManager* sundry = nullptr;
  EquipmentManager* equipment = nullptr;
  GameManager* hub = nullptr;
};

}  // namespace Vesmark::Testing

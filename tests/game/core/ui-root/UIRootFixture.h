#pragma once
// The UI root as the shipped start scene builds it: the start-up's engine on the shipped content
// with its save, the UI kit, the tweens and the root's components registered, and "SC Start"
// loaded; recording stand-ins for the managers and pages that fill the tabs land on their
// objects when a test asks for them.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/core/level/BattlePage.h"
#include "game/core/level/LevelComponents.h"
#include "game/core/level/LevelManager.h"
#include "game/core/ui-root/MenuPage.h"
#include "game/core/ui-root/MenuPageToggle.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIRootComponents.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/foundation/base/FoundationComponents.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "game/foundation/ui/UIPage.h"
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {

class RecordingLevelPages : public Ember::Component, public ILevelPages {
  EMBER_COMPONENT(RecordingLevelPages)
 public:
  Journal* journal = nullptr;
  void UpdateBattlePageUI() override { journal->push_back("level.UpdateBattlePageUI"); }
  void UpdateChallengePageUI() override { journal->push_back("level.UpdateChallengePageUI"); }
};

class RecordingSundryPages : public Ember::Component, public ISundryPages {
  EMBER_COMPONENT(RecordingSundryPages)
 public:
  Journal* journal = nullptr;
  void EnterBattlePage() override { journal->push_back("sundry.EnterBattlePage"); }
};

class RecordingShopPages : public Ember::Component, public IShopPages {
  EMBER_COMPONENT(RecordingShopPages)
 public:
  Journal* journal = nullptr;
  void UpdateShopPageUI() override { journal->push_back("shop.UpdateShopPageUI"); }
};

class RecordingEquipmentPages : public Ember::Component, public IEquipmentPages {
  EMBER_COMPONENT(RecordingEquipmentPages)
 public:
  Journal* journal = nullptr;
  void EnterEquipPage() override { journal->push_back("equip.EnterEquipPage"); }
  void UpdateVehiclePage() override { journal->push_back("equip.UpdateVehiclePage"); }
};

class RecordingNoviceHooks : public Ember::Component, public INoviceTabHooks {
  EMBER_COMPONENT(RecordingNoviceHooks)
 public:
  Journal* journal = nullptr;
  void EnterBattlePageOver() override { journal->push_back("novice.EnterBattlePageOver"); }
  void EnterChallengePageOver() override { journal->push_back("novice.EnterChallengePageOver"); }
  void EnterShopPageOver() override { journal->push_back("novice.EnterShopPageOver"); }
  void EnterEquipPageOver() override { journal->push_back("novice.EnterEquipPageOver"); }
  void EnterEquipPageOver2() override { journal->push_back("novice.EnterEquipPageOver2"); }
  void EnterVehiclePageOver() override { journal->push_back("novice.EnterVehiclePageOver"); }
};

// A tab page's own part: its popups and its list.
class RecordingPagePart : public Ember::Component, public ISonPages, public IListPage {
  EMBER_COMPONENT(RecordingPagePart)
 public:
  Journal* journal = nullptr;
  std::string name;
  void CloseAllSonPage() override { journal->push_back(name + ".CloseAllSonPage"); }
  void ResetScrollPos() override { journal->push_back(name + ".ResetScrollPos"); }
  Ember::ScrollRect* ListScrollView() override { return nullptr; }
};

class UIRootFixture : public StartupTest {
 protected:
  UIRootFixture() {
    auto& registry = Ember::ComponentRegistry::Global();
    RegisterFoundationComponents(registry);  // the pool service the fly-in takes its icons from
    RegisterUIKitComponents(registry);
    RegisterTweenComponents(registry);
    RegisterUIRootComponents(registry);
    RegisterLevelComponents(registry);              // the battle tab and the campaign manager of "SC Start"
    DataManager::GlobalData().isCloseGuide = true;  // as shipped: every gate open
  }

  void LoadStart() {
    ASSERT_TRUE(engine.Scenes().LoadScene("SC Start"));
    root = UIGame::Instance();
    ASSERT_NE(root, nullptr);
    Frames(2);  // every Start has run and the first page routines are done
  }

  // Recording managers on the hub's children and recording parts on the five tab pages.
  void AddRecorders() {
    GameManager* hub = GameManager::Instance();
    ASSERT_NE(hub, nullptr);
    auto on = [&](const char* child) { return hub->GetGameObject().Find(child); };
    // The shipped campaign manager and battle tab would answer first; these tests are about the
    // routing, so a recorder stands in for each and the tab becomes a plain page.
    if (auto* campaign = on("LevelManager")->GetComponent<LevelManager>()) engine.DestroyImmediate(campaign);
    if (auto* tab = dynamic_cast<BattlePage*>(root->battlePage.Get())) {
      Ember::GameObject& tabObject = tab->GetGameObject();
      const bool shown = tab->State();
      engine.DestroyImmediate(tab);
      UIPage* plain = tabObject.AddComponent<UIPage>();
      plain->activeWhenIn = true;
      plain->disactiveWhenOut = true;
      plain->delayDisactive = 0;
      root->battlePage = plain;
      if (shown) plain->State(true);
    }
    on("LevelManager")->AddComponent<RecordingLevelPages>()->journal = &journal;
    on("SundryManager")->AddComponent<RecordingSundryPages>()->journal = &journal;
    on("ShopManager")->AddComponent<RecordingShopPages>()->journal = &journal;
    // The shipped equipment manager answers the tabs itself; the router is watched through a
    // recorder in its place.
    Ember::GameObject* equipment = on("EquipmentManager");
    if (auto* real = equipment->GetComponent<IEquipmentPages>())
      engine.DestroyImmediate(dynamic_cast<Ember::Component*>(real));
    equipment->AddComponent<RecordingEquipmentPages>()->journal = &journal;
    on("NoviceGuideManager")->AddComponent<RecordingNoviceHooks>()->journal = &journal;
    auto part = [&](const Ember::Ref<UIPage>& page, const char* name) {
      // A page with its own popups and list (the equipment and vehicle pages) keeps them.
      if (page->GetGameObject().GetComponent<ISonPages>()) return;
      RecordingPagePart* p = page->GetGameObject().AddComponent<RecordingPagePart>();
      p->journal = &journal;
      p->name = name;
    };
    part(root->battlePage, "battle");
    part(root->challengePage, "challenge");
    part(root->shopPage, "shop");
    part(root->equipPage, "equip");
    part(root->vehiclePage, "vehicle");
  }

  MenuPage& Menu() { return *root->menuPage; }
  Ember::Toggle& TabToggle(const Ember::Ref<MenuPageToggle>& tab) { return *tab->pageToggle; }
  bool Shown(const Ember::Ref<UIPage>& page) { return page->State() && page->GetGameObject().ActiveInHierarchy(); }

  UIGame* root = nullptr;
};

}  // namespace Vesmark::Testing

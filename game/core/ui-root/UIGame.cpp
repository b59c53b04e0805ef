/*
 * Switches between the menu and battle interfaces and hands each tab change to its page, then to
 * the managers that fill it, then to the tutorial. Managers are looked up by child name on the hub
 * at every call, and page abilities by interface on the page's object, so a missing one just drops
 * its step. Start hooks up the menu before it opens the first tab, because OpenTab relies on a
 * toggle change to run the handler. curPageType is read here to choose that first tab and to
 * decide whether the challenge list scrolls back. The rest forwards tips and popups to their
 * widgets and converts world and screen points to canvas points.
 */
#include "game/core/ui-root/UIGame.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/ui-root/MenuPage.h"
#include "game/core/ui-root/MenuPageToggle.h"
#include "game/core/ui-root/UIGetItemPanel.h"
#include "game/core/ui-root/UILoadPage.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/core/ui-root/UIUnlockGO.h"
#include "game/foundation/base/PoolManager.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/PostProcessVolume.h"
#include "game/foundation/ui/ItemDetailPopup.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIPage.h"
#include "game/foundation/ui/UIPopTip.h"

namespace Vesmark {

namespace {

// The manager on the hub's child `childName` that implements I; none before the hub or the
// manager's module exists.
template <typename I>
I* HubManager(const char* childName) {
  // Nothing is cached, so a manager that appears after the root has started is found at the next
  // call.
  GameManager* hub = GameManager::Instance();
  Ember::GameObject* child = hub ? hub->GetGameObject().Find(childName) : nullptr;
  return child ? child->GetComponent<I>() : nullptr;
}

// The page's own interface I, on the page's object.
template <typename I>
I* PagePart(const Ember::Ref<UIPage>& page) {
  UIPage* p = page.Get();
  return p ? p->GetGameObject().GetComponent<I>() : nullptr;
}

void CloseSonPages(const Ember::Ref<UIPage>& page) {
  if (ISonPages* pages = PagePart<ISonPages>(page)) pages->CloseAllSonPage();
}

void ResetScroll(const Ember::Ref<UIPage>& page) {
  if (IListPage* list = PagePart<IListPage>(page)) list->ResetScrollPos();
}

void SetPage(const Ember::Ref<UIPage>& page, bool show) {
  if (UIPage* p = page.Get()) p->State(show);
}

void SetObject(const Ember::Ref<UIPage>& page, bool active) {
  if (UIPage* p = page.Get()) p->GetGameObject().SetActive(active);
}

Ember::Toggle* ToggleOf(const Ember::Ref<MenuPageToggle>& tab) {
  MenuPageToggle* t = tab.Get();
  return t ? t->pageToggle.Get() : nullptr;
}

}  // namespace

// curPageType is not listed: it starts as 战斗页面 and changes only when code sets it.
void UIGame::Fields(Ember::FieldList<UIGame>& f) {
  f.Add("mainSceneVolume", &UIGame::mainSceneVolume);
  f.Add("gameSceneVolume", &UIGame::gameSceneVolume);
  f.Add("uiVolume", &UIGame::uiVolume);
  f.Add("startSceneUiGO", &UIGame::startSceneUiGO);
  f.Add("menuPage", &UIGame::menuPage);
  f.Add("shopPage", &UIGame::shopPage);
  f.Add("equipPage", &UIGame::equipPage);
  f.Add("battlePage", &UIGame::battlePage);
  f.Add("challengePage", &UIGame::challengePage);
  f.Add("vehiclePage", &UIGame::vehiclePage);
  f.Add("gameSceneUiGO", &UIGame::gameSceneUiGO);
  f.Add("gamePage", &UIGame::gamePage);
  f.Add("uiCanvas", &UIGame::uiCanvas);
  f.Add("uiCamera", &UIGame::uiCamera);
  f.Add("popTipNotification", &UIGame::popTipNotification);
  f.Add("popTipGeneral", &UIGame::popTipGeneral);
  f.Add("detailPopup", &UIGame::detailPopup);
  f.Add("loadPage", &UIGame::loadPage);
  f.Add("getItemPage", &UIGame::getItemPage);
  f.Add("quitPage", &UIGame::quitPage);
  f.Add("quitBtn", &UIGame::quitBtn);
  f.Add("cancelBtn", &UIGame::cancelBtn);
  f.Add("testArea", &UIGame::testArea);
  f.Add("testPage", &UIGame::testPage);
  f.Add("switchWeaponIF", &UIGame::switchWeaponIF);
  f.Add("testTMP", &UIGame::testTMP);
  f.Add("noviceGuidePanelGO", &UIGame::noviceGuidePanelGO);
  f.Add("noviceFingerGO", &UIGame::noviceFingerGO);
  f.Add("noviceFingerAnim", &UIGame::noviceFingerAnim);
  f.Add("noviceGuideTextGO", &UIGame::noviceGuideTextGO);
  f.Add("noviceGuideTMP", &UIGame::noviceGuideTMP);
  f.Add("clickTipGO", &UIGame::clickTipGO);
  f.Add("noviceTextTopPos", &UIGame::noviceTextTopPos);
  f.Add("noviceTextMidPos", &UIGame::noviceTextMidPos);
  f.Add("noviceTextBottomPos", &UIGame::noviceTextBottomPos);
  f.Add("rightPoint", &UIGame::rightPoint);
  f.Add("leftPoint", &UIGame::leftPoint);
  f.Add("rightPoint2", &UIGame::rightPoint2);
  f.Add("leftPoint2", &UIGame::leftPoint2);
  f.Add("slidePointList", &UIGame::slidePointList);
}

// ---- life cycle ---------------------------------------------------------------------------------

void UIGame::Register() {
  // The base class decides first which copy is the registered one. Everything below acts for the
  // whole run, so a rejected copy must not reach it: it would be kept across loads and switch on
  // its own event system.
  Singleton::Register();
  if (!IsRegistered()) return;  // a copy that came with a reload: already gone
  GetEngine().KeepAcrossLoads(&GetGameObject());
  if (Ember::GameObject* events = GetGameObject().Find(kEventSystemName)) {
    events->SetActive(true);
  } else {
    Ember::Log::Warningf("UI root \"{}\" has no child \"{}\"; nothing of the interface takes a touch",
                         GetGameObject().Path(), kEventSystemName);
  }
  // Every scene's camera registry stacks this root's camera on its main camera.
  CameraManager::SetUICameraSource(&UIGame::UICamera);
}

// Passed to CameraManager as a function, not as a camera, so each call asks for the root of that
// moment and gets null when there is none.
Ember::Camera* UIGame::UICamera() {
  UIGame* root = Instance();
  return root ? root->uiCamera.Get() : nullptr;
}

void UIGame::Start() {
  // Comes before ShowStartSceneUI, which already switches toggles: a change made before the menu
  // has registered its events could go unheard.
  if (MenuPage* menu = menuPage.Get()) menu->RegisterUIEvent();
  ShowStartSceneUI();
  if (UIButton* cancel = cancelBtn.Get()) {
    cancel->PointerDown.AddListener(*this, [this] {
      if (UIPage* quit = quitPage.Get()) quit->State(false);
    });
  }
  if (UIButton* quit = quitBtn.Get()) {
    quit->PointerDown.AddListener(*this, [] {
      if (GameManager* hub = GameManager::Instance()) hub->QuitGame();
    });
  }
  for (const auto& debug : {testArea, testPage})
    if (Ember::GameObject* o = debug.Get()) o->SetActive(false);
}

// ---- switching interfaces -----------------------------------------------------------------------

void UIGame::ShowStartSceneUI() {
  SwitchPostVolume(false);
  if (Ember::GameObject* start = startSceneUiGO.Get()) start->SetActive(true);
  // The battle page's sub-pages are closed while its interface is still active, before the object
  // that holds it is switched off.
  CloseSonPages(gamePage);
  if (Ember::GameObject* game = gameSceneUiGO.Get()) game->SetActive(false);
  MenuPage* menu = menuPage.Get();
  if (menu) menu->GetGameObject().SetActive(true);
  // Every tab page is hidden first, so whatever was open before the battle cannot stay visible
  // beside the one tab opened below.
  for (const auto& page : {battlePage, shopPage, equipPage, challengePage, vehiclePage}) SetObject(page, false);
  if (menu) menu->State(true);

  // Without a menu bar there are no tabs to open, and the five pages stay hidden.
  if (!menu) return;
  // Both branches do the same with the roles swapped: close the sub-pages of the tab to show, open
  // it, then close the other tab. Only these two tabs can be reopened; the shop, equipment and
  // vehicle tabs are not restored.
  if (curPageType == PageType::挑战页面) {
    CloseSonPages(challengePage);
    OpenTab(menu->challengePageToggle, &UIGame::EnterChallengePage);
    CloseTabToggle(menu->battlePageToggle);
    // Done directly as well, because CloseTabToggle does nothing for a toggle that is already off.
    SetObject(battlePage, false);
  } else {
    CloseSonPages(battlePage);
    OpenTab(menu->battlePageToggle, &UIGame::EnterBattlePage);
    CloseTabToggle(menu->challengePageToggle);
    SetObject(challengePage, false);
  }
}

void UIGame::OpenTab(const Ember::Ref<MenuPageToggle>& tab, void (UIGame::*enter)(bool)) {
  // A tab without a toggle gives null here and takes the direct call below, so its page still
  // opens.
  Ember::Toggle* toggle = ToggleOf(tab);
  // Switching the toggle on runs the handler; a tab that is on already would not hear it.
  if (toggle && !toggle->IsOn()) {
    toggle->SetIsOn(true);
  } else {
    (this->*enter)(true);
  }
}

void UIGame::CloseTabToggle(const Ember::Ref<MenuPageToggle>& tab) {
  if (Ember::Toggle* toggle = ToggleOf(tab); toggle && toggle->IsOn()) toggle->SetIsOn(false);
}

// The tab toggles are left as they are. One can therefore still be on when ShowStartSceneUI runs
// again, which is the case OpenTab meets by calling the handler itself.
void UIGame::ShowGameSceneUI() {
  SwitchPostVolume(true);
  if (Ember::GameObject* start = startSceneUiGO.Get()) start->SetActive(false);
  if (Ember::GameObject* game = gameSceneUiGO.Get()) game->SetActive(true);
  SetPage(gamePage, true);
}

void UIGame::SwitchPostVolume(bool isGame) {
  // The volume is given the name of a profile; the two names come from this component's fields.
  if (PostProcessVolume* volume = uiVolume.Get()) volume->profile = isGame ? gameSceneVolume : mainSceneVolume;
}

// ---- tab handlers -------------------------------------------------------------------------------

void UIGame::EnterBattlePage(bool isOn) {
  // All five tab handlers share this shape: on leaving, the page is closed and then its sub-pages,
  // and no manager is told.
  if (!isOn) {
    SetPage(battlePage, false);
    CloseSonPages(battlePage);
    return;
  }
  SetPage(battlePage, true);
  if (auto* m = HubManager<ILevelPages>("LevelManager")) m->UpdateBattlePageUI();
  if (auto* m = HubManager<ISundryPages>("SundryManager")) m->EnterBattlePage();
  // The tutorial hook comes last in each handler, so it finds the page already shown and filled.
  if (auto* m = HubManager<INoviceTabHooks>("NoviceGuideManager")) m->EnterBattlePageOver();
}

void UIGame::EnterChallengePage(bool isOn) {
  if (!isOn) {
    SetPage(challengePage, false);
    CloseSonPages(challengePage);
    return;
  }
  SetPage(challengePage, true);
  if (auto* m = HubManager<ILevelPages>("LevelManager")) m->UpdateChallengePageUI();
  // After a challenge the list keeps its place.
  if (curPageType != PageType::挑战页面) ResetScroll(challengePage);
  if (auto* m = HubManager<INoviceTabHooks>("NoviceGuideManager")) m->EnterChallengePageOver();
}

void UIGame::EnterShopPage(bool isOn) {
  if (!isOn) {
    SetPage(shopPage, false);
    CloseSonPages(shopPage);
    return;
  }
  SetPage(shopPage, true);
  if (auto* m = HubManager<IShopPages>("ShopManager")) m->UpdateShopPageUI();
  // Follows the update, so the position is reset on the list as it has just been filled. When the
  // shop is opened through GoToShopPage, SlideToCoinShop moves the list again afterwards.
  ResetScroll(shopPage);
  if (auto* m = HubManager<INoviceTabHooks>("NoviceGuideManager")) m->EnterShopPageOver();
}

void UIGame::EnterEquipPage(bool isOn) {
  if (!isOn) {
    SetPage(equipPage, false);
    CloseSonPages(equipPage);
    return;
  }
  SetPage(equipPage, true);
  if (auto* m = HubManager<IEquipmentPages>("EquipmentManager")) m->EnterEquipPage();
  ResetScroll(equipPage);
  if (auto* m = HubManager<INoviceTabHooks>("NoviceGuideManager")) {
    // Two separate tutorial hooks hang on this tab; the second runs after the first has returned.
    m->EnterEquipPageOver();
    m->EnterEquipPageOver2();
  }
}

void UIGame::EnterVehiclePage(bool isOn) {
  if (!isOn) {
    SetPage(vehiclePage, false);
    CloseSonPages(vehiclePage);
    return;
  }
  SetPage(vehiclePage, true);
  if (auto* m = HubManager<IEquipmentPages>("EquipmentManager")) m->UpdateVehiclePage();
  if (auto* m = HubManager<INoviceTabHooks>("NoviceGuideManager")) m->EnterVehiclePageOver();
}

void UIGame::GoToShopPage() {
  if (MenuPage* menu = menuPage.Get()) {
    // If the shop tab is on already, its handler does not run again and only the scrolling below
    // takes effect.
    if (Ember::Toggle* toggle = ToggleOf(menu->shopPageToggle)) toggle->SetIsOn(true);
  }
  // The handler run by the toggle resets the list's scroll position, so the slide has to come
  // after it; the delay puts it kSlideToCoinShopDelay seconds later.
  Invoke("SlideToCoinShop", kSlideToCoinShopDelay, [this] { SlideToCoinShop(); });
}

void UIGame::SlideToCoinShop() {
  IListPage* list = PagePart<IListPage>(shopPage);
  // 0 is the bottom end of a vertical scroll view and 1 the top.
  if (Ember::ScrollRect* view = list ? list->ListScrollView() : nullptr) view->SetVerticalNormalizedPosition(0);
}

// ---- tips and popups ----------------------------------------------------------------------------

void UIGame::PopInfoTip(const std::string& text) {
  if (UIPopTip* tips = popTipGeneral.Get()) tips->AddPureText(text);
}

void UIGame::PopNotifyInfoTip(const std::string& text) {
  if (UIPopTip* tips = popTipNotification.Get()) tips->AddPureText(text);
}

// True means that the panel took the request, not that something was credited: a count of 0 or
// less also returns true, and the panel then credits nothing.
bool UIGame::FlyInCurrency(CurrencyType type, int count) {
  UIGetItemPanel* panel = getItemPage.Get();
  MenuPage* menu = menuPage.Get();
  if (!panel || !menu) return false;
  // Any type other than 金币 flies to the develop point counter.
  const Ember::Ref<Ember::GameObject>& counter = type == CurrencyType::金币 ? menu->coinSavePos : menu->developSavePos;
  if (!counter) return false;
  panel->GetCurrencyAnim(type, count, counter->GetTransform().Position());
  return true;
}

void UIGame::PopNoMoneyTip() { PopInfoTip(DataManager::PrefabCategory().noMoneyTip); }

void UIGame::ShowDetailPopup(const std::string& title, const std::string& content, Ember::Vec3 worldPosition) {
  ItemDetailPopup* popup = detailPopup.Get();
  if (!popup) return;
  popup->State(true);
  popup->UpdateUI(title, content, worldPosition);
}

void UIGame::OpenQuitPage() {
  if (UIPage* quit = quitPage.Get()) quit->State(true);
}

void UIGame::CloseBattlePageSonPages() { CloseSonPages(battlePage); }

// Null while the page is unset or its object does not carry the interface, so callers have to
// check the result.
IGamePage* UIGame::GamePage() { return PagePart<IGamePage>(gamePage); }

void UIGame::ShowLoadPage(const std::string& text) {
  UILoadPage* page = loadPage.Get();
  if (!page) return;
  page->State(true);
  page->UpdateUI(0, text);
}

void UIGame::HideLoadMask() {
  if (UILoadPage* page = loadPage.Get()) page->CloseLoadPage();
}

void UIGame::PlayUnlockAnim(Ember::GameObject* parent) {
  const std::string& templateName = DataManager::PrefabCategory().unlockUIPrefab;
  if (templateName.empty()) {
    Ember::Log::Warningf("config/PrefabCategory.json: unlockUIPrefab is \"\"; no unlock effect is shown");
    return;
  }
  PoolManager* pool = PoolManager::Instance();
  Ember::GameObject* effect = pool ? pool->Spawn(templateName, parent) : nullptr;
  if (!effect) return;  // the pool logged the missing template
  // A pooled effect can still have the position and scale of its last use, so both are reset to
  // place it exactly on the parent at normal size.
  effect->GetTransform().SetLocalPosition({0, 0, 0});
  effect->GetTransform().SetLocalScale({1, 1, 1});
  if (UIUnlockGO* unlock = effect->GetComponent<UIUnlockGO>()) {
    unlock->Unlock(kUnlockSeconds);
  } else {
    Ember::Log::Warningf("config/PrefabCategory.json: unlockUIPrefab \"{}\" has no UIUnlockGO; it is returned at once",
                         templateName);
    // Without the component nothing here would end the effect, and it would stay on the parent.
    pool->Despawn(effect);
  }
}

// Takes an index counted from 0. Index 0 gives 1; index 6 gives 7 % 7 = 0, which is turned into 7;
// index 7 gives 8 % 7 = 1 again. The index must not be negative: -2 would come back as -1.
int UIGame::GetShowAreaId(int index) {
  const int shown = (index + 1) % 7;
  return shown == 0 ? 7 : shown;
}

// ---- canvas mapping -----------------------------------------------------------------------------

namespace {

// The camera registry's main camera has priority; the engine's own is used when there is no
// registry or it has no main camera.
Ember::Camera* MainCamera() {
  if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->main) return cameras->main.Get();
  return Ember::Camera::Main();
}

}  // namespace

Ember::Vec2 UIGame::WorldToMainCanvas(Ember::Vec3 worldPosition) const {
  const Ember::Camera* camera = MainCamera();
  const Ember::RectTransform* canvasRect =
      uiCanvas ? uiCanvas->GetGameObject().GetComponent<Ember::RectTransform>() : nullptr;
  // A default Vec2 stands for "no camera or canvas"; callers get no other sign of it.
  if (!camera || !canvasRect) return {};
  const Ember::Vec3 v = camera->WorldToViewportPoint(worldPosition);
  const Ember::Vec2 size = canvasRect->Size();
  // Viewport coordinates run from 0 to 1 from the lower left corner, so half the size is taken off
  // to centre them. On a canvas of 1920 x 1080, (0.5, 0.5) gives (0, 0) and (1, 0.25) gives (960,
  // -270). The depth v.z is dropped.
  return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2};
}

Ember::Rect UIGame::WorldToMainCanvas(const Ember::Bounds& bounds) const {
  const Ember::Vec3 lo = bounds.Min();
  const Ember::Vec3 hi = bounds.Max();
  // Starting from the infinities lets the first corner set all four limits without a special case.
  Ember::Vec2 min{INFINITY, INFINITY};
  Ember::Vec2 max{-INFINITY, -INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner choose the high or low end of x, y and z: corner 5 is binary 101 and
    // gives hi.x, lo.y, hi.z. All eight are needed, because with a turned or perspective camera
    // any of them can be the outermost on the canvas.
    const Ember::Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const Ember::Vec2 c = WorldToMainCanvas(p);
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
  return Ember::Rect::MinMax(min, max);
}

Ember::Vec2 UIGame::ScreenToUiCameraLocalPos(Ember::Vec2 screenPoint, const Ember::RectTransform& rect) const {
  Ember::Vec2 local;
  Ember::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, uiCamera.Get(), local);
  return local;
}

// ---- debug --------------------------------------------------------------------------------------

void UIGame::ClearLog() {
  if (Ember::Label* log = testTMP.Get()) log->SetText("");
}

void UIGame::DebugLog(const std::string& message) {
  // Each message is added behind a dash, so "a" and "b" after ClearLog read "-a-b". The text grows
  // until ClearLog is called.
  if (Ember::Label* log = testTMP.Get()) log->SetText(log->Text() + "-" + message);
}

}  // namespace Vesmark

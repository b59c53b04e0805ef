#pragma once
// The UI root: the one object that holds every page, popup and widget of the menus and of the
// battle, kept for the whole run (later copies that come with the start scene remove
// themselves). It switches between the start-scene interface (the menu bar and one tab page) and
// the battle interface (the HUD page), routes the five bottom tabs to their pages and to the
// managers that fill them, and offers what every part of the game uses to talk to the player:
// three tip queues, the detail popup, the load page, the unlock effect, the quit dialog, and the
// mapping of world positions onto the canvas.
//
// It must register before the game hub in "SC Start" (the hub's log-in reads it), so it comes
// first in the scene. Managers and pages of the modules above are reached through the interfaces
// of UIRootManagers.h; one that has not landed yet is skipped.
//
// A tab's enter handler runs once each time its tab opens, also when the start scene comes back.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiTypes.h"
#include "game/core/hub/HubManagers.h"
#include "game/foundation/base/Singleton.h"

namespace Ember {
class Animator;
class Camera;
class Canvas;
class GameObject;
class InputField;
class Label;
class RectTransform;
}  // namespace Ember

namespace Vesmark {

class ItemDetailPopup;
class MenuPage;
class PostProcessVolume;
class UIButton;
class UIGetItemPanel;
class UILoadPage;
class UIPage;
class UIPopTip;

class UIGame : public Singleton<UIGame>, public IUIRoot {
  EMBER_COMPONENT(UIGame)
 public:
  // Which tab the start scene reopens; written when a level loads.
  enum class PageType : int { 战斗页面 = 0, 挑战页面 = 1 };

  static void Fields(Ember::FieldList<UIGame>& f);

  static constexpr const char* kEventSystemName = "Event System";
  static constexpr float kSlideToCoinShopDelay = 0.1f;  // seconds (scaled) after the shop tab opens
  static constexpr float kUnlockSeconds = 1.0f;

  // Post-processing.
  std::string mainSceneVolume;  // profiles, by name
  std::string gameSceneVolume;
  Ember::Ref<PostProcessVolume> uiVolume;  // the volume whose profile is switched
  // The start-scene interface.
  Ember::Ref<Ember::GameObject> startSceneUiGO;
  Ember::Ref<MenuPage> menuPage;
  Ember::Ref<UIPage> shopPage;
  Ember::Ref<UIPage> equipPage;
  Ember::Ref<UIPage> battlePage;
  Ember::Ref<UIPage> challengePage;
  Ember::Ref<UIPage> vehiclePage;
  // The battle interface.
  Ember::Ref<Ember::GameObject> gameSceneUiGO;
  Ember::Ref<UIPage> gamePage;
  // Canvas.
  Ember::Ref<Ember::Canvas> uiCanvas;
  Ember::Ref<Ember::Camera> uiCamera;
  // Tips and popups.
  Ember::Ref<UIPopTip> popTipNotification;
  Ember::Ref<UIPopTip> popTipGeneral;
  Ember::Ref<ItemDetailPopup> detailPopup;
  Ember::Ref<UILoadPage> loadPage;
  Ember::Ref<UIGetItemPanel> getItemPage;
  // The quit dialog.
  Ember::Ref<UIPage> quitPage;
  Ember::Ref<UIButton> quitBtn;
  Ember::Ref<UIButton> cancelBtn;
  // Debug.
  Ember::Ref<Ember::GameObject> testArea;
  Ember::Ref<Ember::GameObject> testPage;
  Ember::Ref<Ember::InputField> switchWeaponIF;
  Ember::Ref<Ember::Label> testTMP;
  // What the tutorial drives.
  Ember::Ref<Ember::GameObject> noviceGuidePanelGO;
  Ember::Ref<Ember::GameObject> noviceFingerGO;
  Ember::Ref<Ember::Animator> noviceFingerAnim;
  Ember::Ref<Ember::GameObject> noviceGuideTextGO;
  Ember::Ref<Ember::Label> noviceGuideTMP;
  Ember::Ref<Ember::GameObject> clickTipGO;
  Ember::Ref<Ember::GameObject> noviceTextTopPos;
  Ember::Ref<Ember::GameObject> noviceTextMidPos;
  Ember::Ref<Ember::GameObject> noviceTextBottomPos;
  Ember::Ref<Ember::GameObject> rightPoint;
  Ember::Ref<Ember::GameObject> leftPoint;
  Ember::Ref<Ember::GameObject> rightPoint2;
  Ember::Ref<Ember::GameObject> leftPoint2;
  std::vector<Ember::Ref<Ember::GameObject>> slidePointList;
  // Routing.
  PageType curPageType = PageType::战斗页面;

  // The registered root's UI camera, for the cameras of every scene to stack.
  static Ember::Camera* UICamera();

  // Switching interfaces.
  void ShowStartSceneUI();
  void ShowGameSceneUI();
  void SwitchPostVolume(bool isGame);

  // Tab handlers (argument: the tab's new state).
  void EnterBattlePage(bool isOn);
  void EnterChallengePage(bool isOn);
  void EnterShopPage(bool isOn);
  void EnterEquipPage(bool isOn);
  void EnterVehiclePage(bool isOn);
  // The shop tab, then its list scrolled to the coin shop at its bottom.
  void GoToShopPage();
  void SlideToCoinShop();

  // Tips and popups.
  void PopInfoTip(const std::string& text) override;
  void PopNotifyInfoTip(const std::string& text) override;
  void PopNoMoneyTip();
  // Flies `count` of a currency in to its counter on the menu bar, crediting it as the icons
  // arrive; false (nothing credited) when the scene has no fly-in layer or no such counter.
  bool FlyInCurrency(CurrencyType type, int count);
  void ShowDetailPopup(const std::string& title, const std::string& content, Ember::Vec3 worldPosition);
  void OpenQuitPage() override;
  void CloseBattlePageSonPages() override;
  IGamePage* GamePage() override;
  void ShowLoadPage(const std::string& text);
  void HideLoadMask();
  // The unlock effect under `parent`, from the pool.
  void PlayUnlockAnim(Ember::GameObject* parent);
  // The chapter number shown on maps and result pages: chapters 1-7, 8-14, ... reuse 1 to 7.
  static int GetShowAreaId(int index);

  // Canvas mapping. A world position through the main camera, in canvas units centred on the
  // canvas; a world box as the smallest canvas rectangle holding its eight corners.
  Ember::Vec2 WorldToMainCanvas(Ember::Vec3 worldPosition) const;
  Ember::Rect WorldToMainCanvas(const Ember::Bounds& bounds) const;
  // A screen point as a local point of `rect`, through the UI camera.
  Ember::Vec2 ScreenToUiCameraLocalPos(Ember::Vec2 screenPoint, const Ember::RectTransform& rect) const;

  // Debug.
  void ClearLog();
  void DebugLog(const std::string& message);

  void Start() override;

 protected:
  void Register() override;

 private:
  // Opens a tab from the start scene: its toggle on (which runs its handler once), or, when it
  // is on already, its handler.
  void OpenTab(const Ember::Ref<class MenuPageToggle>& tab, void (UIGame::*enter)(bool));
  void CloseTabToggle(const Ember::Ref<class MenuPageToggle>& tab);
};

}  // namespace Vesmark

/*
 * Turns touches on the battle surface into fire calls on the player's vehicle and keeps the state
 * the turret's drag reads. The first finger down is the tracked one and its position feeds the
 * aim; further fingers only count and fire. Update adds the timed part, reporting a held finger
 * once it has been down long enough. While isInteract is off, each pointer event drops the input
 * instead.
 */
#include "game/battle/UIPlayerInput.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/runtime/Engine.h"
#include "game/battle/BattleViews.h"
#include "game/battle/FightManager.h"
#include "game/battle/PlayerVehicle.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

namespace {

PlayerVehicle* Vehicle() {
  FightManager* fight = FightManager::Current();
  return fight ? fight->PlayerVehicleGO() : nullptr;
}

// The tutorial's drag lessons run in the first two campaign levels.
bool IsCampaignLevel(int level) {
  GameManager* hub = GameManager::Instance();
  ILevelManager* levels = hub ? hub->levelManager.Get() : nullptr;
  // A missing hub or level manager counts as no match, so the tutorial calls are simply skipped.
  return levels && levels->CurLevelType() == LevelType::主线关卡 && levels->CurrentAreaIndex() == 0 &&
         levels->CurrentLevelIndex() == level;
}

}  // namespace

void UIPlayerInput::Fields(Ember::FieldList<UIPlayerInput>& f) {
  f.Add("longPressTime", &UIPlayerInput::longPressTime).Add("isInteract", &UIPlayerInput::isInteract);
}

void UIPlayerInput::Awake() { instance = this; }

void UIPlayerInput::Start() {
  dragInputInfo = {};
  longPressTimer = 0;
}

void UIPlayerInput::OnPointerDown(Ember::PointerEventData& e) {
  if (!isInteract) return ResetInput();
  isPointerDown = true;
  ++curPointCount;
  // An id of -1 means no finger is tracked. A second finger leaves the first one's record alone
  // and so reports isDrag as false.
  if (dragInputInfo.pointId == -1) dragInputInfo = {e.pointerId, e.position, e.position};
  bool isDrag = dragInputInfo.pointId == e.pointerId;
  if (PlayerVehicle* vehicle = Vehicle()) vehicle->MouseDownFire(isDrag);
  if (IsCampaignLevel(0))
    if (IBattleGuide* guide = FindBattleGuide()) guide->DragScreenOver1();
}

void UIPlayerInput::Moved(const Ember::PointerEventData& e) {
  // Only curPos changes; initPos stays at the press, so Update measures the whole travel.
  if (e.pointerId == dragInputInfo.pointId) dragInputInfo.curPos = e.position;
}

void UIPlayerInput::OnPointerMove(Ember::PointerEventData& e) {
  if (!isInteract) return ResetInput();
  Moved(e);
}

// A pressed finger's moves come as drags once the event system hands the pointer to a drag
// handler; both keep the tracked position.
void UIPlayerInput::OnDrag(Ember::PointerEventData& e) {
  if (!isInteract) return ResetInput();
  Moved(e);
}

void UIPlayerInput::OnPointerUp(Ember::PointerEventData& e) {
  if (!isInteract) return ResetInput();
  // A lift whose press went unseen (taken while the surface was reset) must not count below none.
  if (curPointCount > 0) --curPointCount;
  bool isDrag = false;
  // Only the tracked finger's lift ends the drag. Another finger still down does not take its
  // place; the next press does.
  if (e.pointerId == dragInputInfo.pointId) {
    dragInputInfo = {};
    isPointerDown = false;
    isDrag = true;
  }
  isLongPress = false;
  if (PlayerVehicle* vehicle = Vehicle()) vehicle->MouseUpFire(isDrag);
  if (IsCampaignLevel(1))
    if (IBattleGuide* guide = FindBattleGuide()) guide->DragScreenOver2();
}

void UIPlayerInput::OnPointerClick(Ember::PointerEventData& e) {
  if (!isInteract) return ResetInput();
  // With no finger left, the click is judged by its own travel from press to release. With others
  // still down, it counts as a drag if it is the tracked finger.
  bool isDrag = curPointCount == 0 ? Ember::Vec2::Distance(e.pressPosition, e.position) > kDragThreshold
                                   : e.pointerId == dragInputInfo.pointId;
  if (PlayerVehicle* vehicle = Vehicle()) vehicle->MouseClickFire(isDrag);
}

void UIPlayerInput::Update() {
  if (!isInteract) return;
  PlayerVehicle* vehicle = Vehicle();
  if (curPointCount == 1 && !isLongPress) {
    // The hold time builds up only while exactly one finger is down; with two or more, the vehicle
    // is told at once.
    if (longPressTimer < longPressTime) longPressTimer += GetEngine().GetTime().DeltaTime();
    if (longPressTimer >= longPressTime) {
      longPressTimer = 0;
      isLongPress = true;
    }
  } else if (curPointCount == 1) {
    longPressTimer = 0;
    float d = Ember::Vec2::Distance(dragInputInfo.initPos, dragInputInfo.curPos);
    // Travel beyond the threshold ends the long press, so the timer has to fill again before the
    // next report.
    if (d > kDragThreshold) isLongPress = false;
    if (vehicle) vehicle->MouseDragFire(d > kDragThreshold);
  } else if (curPointCount >= 2) {
    if (vehicle) vehicle->MouseDragFire(false);
  }
}

void UIPlayerInput::ResetInput() {
  // Blocked events call this again and again; the test lets only the first one through, so
  // StopFire is not repeated.
  if (!isPointerDown) return;
  isLongPress = false;
  isPointerDown = false;
  longPressTimer = 0;
  dragInputInfo = {};
  curPointCount = 0;
  if (PlayerVehicle* vehicle = Vehicle()) vehicle->StopFire();
}

}  // namespace Vesmark

/*
 * Shows a name and an intro text in a box placed at a world position and kept on the screen.
 * UpdateUI places the box, resets the hide state and fills in the texts; Update then waits out
 * startHideTime and closes the popup on the next press.
 */
#include "game/foundation/ui/ItemDetailPopup.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"
#include "game/foundation/base/TextUtils.h"

namespace Vesmark {

void ItemDetailPopup::Fields(Ember::FieldList<ItemDetailPopup>& f) {
  AddPageFields(f);
  f.Add("itemNameTMP", &ItemDetailPopup::itemNameTMP);
  f.Add("introTMP", &ItemDetailPopup::introTMP);
  f.Add("detailPopupRect", &ItemDetailPopup::detailPopupRect);
  f.Add("startHideTime", &ItemDetailPopup::startHideTime);
}

// Calling this while the popup is open moves it and starts the waiting time again.
void ItemDetailPopup::UpdateUI(const std::string& name, const std::string& intro, Ember::Vec3 worldPosition) {
  Place(worldPosition);
  isShow = true;
  canHide = false;
  hideTimer = 0;
  if (Ember::Label* title = itemNameTMP.Get()) title->SetText(name);
  if (Ember::Label* body = introTMP.Get()) body->SetText(TextUtils::ApplyLF(intro));
  if (Ember::RectTransform* box = detailPopupRect.Get()) Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
}

void ItemDetailPopup::Place(Ember::Vec3 worldPosition) {
  auto* rect = GetGameObject().GetComponent<Ember::RectTransform>();
  if (!rect) return;
  const Ember::Camera* camera = Ember::RectTransformUtility::CanvasCamera(*rect);
  Ember::Vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition)
                              : Ember::Vec3{worldPosition.x, worldPosition.y, worldPosition.z};
  // The box measured in screen pixels, as it is before the new texts resize it, so the clamp
  // holds on every screen size and not only on the reference one.
  const Ember::Rect box = rect->ScreenRect();
  const Ember::Vec2 size = GetEngine().GetModule<Ember::UiModule>().ScreenSize();
  // The point is treated as the middle of the box's lower edge: a box 200 wide on a screen 1000
  // wide keeps x between 100 and 900. The max covers a box wider than the screen, where the upper
  // bound would drop below the lower one and std::clamp would be undefined.
  screen.x = std::clamp(screen.x, box.width / 2, std::max(box.width / 2, size.x - box.width / 2));
  screen.y = std::clamp(screen.y, 0.0f, std::max(0.0f, size.y - box.height));
  // Only x and y were clamped; z still holds the depth from WorldToScreenPoint, which the way back
  // needs to land at the same distance from the camera.
  const Ember::Vec3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
  GetTransform().SetPosition(world);
}

void ItemDetailPopup::Update() {
  if (!isShow) return;
  if (!canHide) {
    hideTimer += GetEngine().GetTime().DeltaTime();
    // The frame that reaches the time still returns, so a press counts from the following frame at
    // the earliest. Presses during the wait are dropped, not remembered.
    if (hideTimer >= startHideTime) canHide = true;
    return;
  }
  Ember::EventSystem* events = Ember::EventSystem::Current();
  if (!events) return;
  if (events->PressedThisFrame(0) || events->PressedThisFrame(Ember::EventSystem::kMousePointerId)) {
    // Cleared so that later frames return early and State(false) is called once per showing.
    isShow = false;
    State(false);
  }
}

}  // namespace Vesmark

/*
 * Draws the spread of the active weapon's crosshair and the read-outs around it. InitCrossHair
 * picks the graphic for a weapon and must come first, since the later placement depends on the
 * type it stores. Expand moves a wanted extent, StopExpand sets it to zero, and CrossHairExpand
 * eases the shown extent after it, from Expand as well as from Update. The shown extent divided by
 * 100 becomes a ratio from -1 to 1, which UpdateCrossHairPos turns into positions or a scale for
 * that type's parts. The container's screen position is kept apart from the spread.
 */
#include "game/battle/UICrosshair.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/battle/FightManager.h"
#include "game/battle/PlayerVehicle.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/foundation/fx/FXCurves.h"
#include "game/foundation/tween/Tweenable.h"

namespace Vesmark {

namespace {

// In extent units out of 100. Easing by a share of the gap only creeps toward zero, so anything
// this close is snapped to rest.
constexpr float kRestEpsilon = 0.05f;
constexpr float kShakeInterval = 0.1f;
constexpr float kHeavyRate = 30;
constexpr float kLightRate = 10;
constexpr float kIdleRate = 2;
constexpr float kReturnRate = 3;
constexpr float kShakeRate = 10;

// The same four types that are drawn with side lines; here they only choose the faster rate in
// Expand.
bool IsCannonLike(WeaponType t) {
  return t == WeaponType::加农炮40 || t == WeaponType::高爆加农炮40 || t == WeaponType::加农炮 ||
         t == WeaponType::榴弹炮;
}

// Parts left unset in the content are skipped.
void Place(const UICrosshair::RectRef& rect, Ember::Vec2 position) {
  if (Ember::RectTransform* r = rect.Get()) r->SetAnchoredPosition(position);
}

// Side lines of the cannons: x = -/+(init + (max - init) r) widening, -/+(init - (init - min) a)
// narrowing.
void PlaceSideLines(const UICrosshair::RectRef& left, const UICrosshair::RectRef& right, float init, float max,
                    float min, float r) {
  // With init 20, max 40 and min -10, r = 0.5 gives 30 and r = -0.5 gives 5; r = 0 gives init from
  // either side, so there is no jump between the two formulas.
  float x = r >= 0 ? init + (max - init) * r : init - (init - min) * -r;
  Place(left, {-x, 0});
  Place(right, {x, 0});
}

// The offset is measured from the lines' zero position, so 0 is the rest state; a negative one
// pulls all four inward.
void PlaceFourLines(const UICrosshair& c, bool heavy, float offset) {
  Place(heavy ? c.hmgTopLineRect : c.lmgTopLineRect, {0, offset});
  Place(heavy ? c.hmgBottomLineRect : c.lmgBottomLineRect, {0, -offset});
  Place(heavy ? c.hmgLeftLineRect : c.lmgLeftLineRect, {-offset, 0});
  Place(heavy ? c.hmgRightLineRect : c.lmgRightLineRect, {offset, 0});
}

// The share of the gap to close in this step. With lerp 1, rate 10 and a 0.02 s frame it is 0.2,
// while rate 30 gives 0.6. The cap at 1 keeps a long frame from passing the target.
float EaseStep(float lerp, float rate, float dt) { return std::clamp(lerp * rate * dt, 0.0f, 1.0f); }

}  // namespace

void UICrosshair::Fields(Ember::FieldList<UICrosshair>& f) {
  f.Add("crossHairCanvasGroup", &UICrosshair::crossHairCanvasGroup)
      .Add("crossHairContainerRect", &UICrosshair::crossHairContainerRect)
      .Add("crossHairList", &UICrosshair::crossHairList)
      .Add("gatlinCircleRect", &UICrosshair::gatlinCircleRect)
      .Add("gatlinMaxSize", &UICrosshair::gatlinMaxSize)
      .Add("gatlinMinSize", &UICrosshair::gatlinMinSize)
      .Add("lmgTopLineRect", &UICrosshair::lmgTopLineRect)
      .Add("lmgBottomLineRect", &UICrosshair::lmgBottomLineRect)
      .Add("lmgRightLineRect", &UICrosshair::lmgRightLineRect)
      .Add("lmgLeftLineRect", &UICrosshair::lmgLeftLineRect)
      .Add("lmgMaxExpand", &UICrosshair::lmgMaxExpand)
      .Add("lmgMinExpand", &UICrosshair::lmgMinExpand)
      .Add("hmgTopLineRect", &UICrosshair::hmgTopLineRect)
      .Add("hmgBottomLineRect", &UICrosshair::hmgBottomLineRect)
      .Add("hmgRightLineRect", &UICrosshair::hmgRightLineRect)
      .Add("hmgLeftLineRect", &UICrosshair::hmgLeftLineRect)
      .Add("hmgMaxExpand", &UICrosshair::hmgMaxExpand)
      .Add("hmgMinExpand", &UICrosshair::hmgMinExpand)
      .Add("cannon40RightLineRect", &UICrosshair::cannon40RightLineRect)
      .Add("cannon40LeftLineRect", &UICrosshair::cannon40LeftLineRect)
      .Add("cannon40MaxExpand", &UICrosshair::cannon40MaxExpand)
      .Add("cannon40MinExpand", &UICrosshair::cannon40MinExpand)
      .Add("cannon40InitPosX", &UICrosshair::cannon40InitPosX)
      .Add("cannonHE40RightLineRect", &UICrosshair::cannonHE40RightLineRect)
      .Add("cannonHE40LeftLineRect", &UICrosshair::cannonHE40LeftLineRect)
      .Add("cannonHE40MaxExpand", &UICrosshair::cannonHE40MaxExpand)
      .Add("cannonHE40MinExpand", &UICrosshair::cannonHE40MinExpand)
      .Add("cannonHE40InitPosX", &UICrosshair::cannonHE40InitPosX)
      .Add("railGunTopArrowRect", &UICrosshair::railGunTopArrowRect)
      .Add("railGunBottomArrowRect", &UICrosshair::railGunBottomArrowRect)
      .Add("railGunInitPosY", &UICrosshair::railGunInitPosY)
      .Add("cannonRightLineRect", &UICrosshair::cannonRightLineRect)
      .Add("cannonLeftLineRect", &UICrosshair::cannonLeftLineRect)
      .Add("cannonCenterRectImg", &UICrosshair::cannonCenterRectImg)
      .Add("cannonMaxExpand", &UICrosshair::cannonMaxExpand)
      .Add("cannonMinExpand", &UICrosshair::cannonMinExpand)
      .Add("cannonInitPosX", &UICrosshair::cannonInitPosX)
      .Add("howitzerRightLineRect", &UICrosshair::howitzerRightLineRect)
      .Add("howitzerLeftLineRect", &UICrosshair::howitzerLeftLineRect)
      .Add("howitzerCenterRectImg", &UICrosshair::howitzerCenterRectImg)
      .Add("howitzerMaxExpand", &UICrosshair::howitzerMaxExpand)
      .Add("howitzerMinExpand", &UICrosshair::howitzerMinExpand)
      .Add("howitzerInitPosX", &UICrosshair::howitzerInitPosX)
      .Add("isOpenShake", &UICrosshair::isOpenShake);
}

void UICrosshair::Awake() { instance = this; }

void UICrosshair::InitCrossHair(const PlayerWeaponData& weapon) {
  const WeaponData* definition = weapon.weaponData;
  if (!definition) return;
  crossHairType = definition->weaponType;
  isOpenShake = definition->isOpenCrossHairShake;
  if (Ember::RectTransform* container = crossHairContainerRect.Get()) {
    float side = weapon.GetCrossHairSize();
    container->SetSizeDelta({side, side});
  }
  // The type's number is used as an index, so crossHairList must be in WeaponType order. A number
  // beyond the list hides every graphic.
  int shown = static_cast<int>(crossHairType);
  // Cleared before the search, so a graphic without a read-out does not leave the previous
  // weapon's label in use.
  curAmmoTMP = nullptr;
  for (int i = 0; i < static_cast<int>(crossHairList.size()); ++i) {
    Ember::GameObject* graphic = crossHairList[static_cast<std::size_t>(i)].Get();
    if (!graphic) continue;
    graphic->SetActive(i == shown);
    if (i == shown)
      if (Ember::GameObject* text = graphic->Find(kAmmoTextName)) curAmmoTMP = text->GetComponent<Ember::Label>();
  }
  // Puts the new graphic at rest, as it may still stand where it was when last shown. This needs
  // crossHairType to be set already.
  InitCrossHairPos();
  aimExpandExtent = curExpandExtent = 0;
  changeLerp = definition->crosshairShrinkLerp;
}

// A positive amount widens and a negative one narrows, and repeated calls add up to the limit. One
// easing step is taken at once, on top of the idle step that Update takes each frame.
void UICrosshair::Expand(float amount) {
  aimExpandExtent = std::clamp(aimExpandExtent + amount, -100.0f, 100.0f);
  CrossHairExpand(IsCannonLike(crossHairType) ? kHeavyRate : kLightRate);
}

void UICrosshair::CrossHairExpand(float rate) {
  float dt = GetEngine().GetTime().DeltaTime();
  if (aimExpandExtent != 0) {
    curExpandExtent += (aimExpandExtent - curExpandExtent) * EaseStep(changeLerp, rate, dt);
    UpdateCrossHairPos(curExpandExtent / 100);
  } else if (std::fabs(curExpandExtent) > kRestEpsilon) {
    // With the wanted extent at zero the return runs at its own fixed rate; the `rate` argument
    // counts only while there is something to expand to.
    curExpandExtent += -curExpandExtent * EaseStep(changeLerp, kReturnRate, dt);
    UpdateCrossHairPos(curExpandExtent / 100);
  } else if (curExpandExtent != 0) {
    curExpandExtent = aimExpandExtent = 0;
    InitCrossHairPos();
  }
  if (!isOpenShake) return;
  // The timer grows by the frame time on each call. Once it reaches the interval, one call pulls
  // the shown extent back toward zero, for example from 50 to 40 with changeLerp 1 and a 0.02 s
  // frame. While the wanted extent is not zero, the following steps widen it again, and that
  // alternation is the jitter.
  if (timer < kShakeInterval) {
    timer += dt;
    return;
  }
  timer = 0;
  if (std::fabs(curExpandExtent) > kRestEpsilon) {
    curExpandExtent += -curExpandExtent * EaseStep(changeLerp, kShakeRate, dt);
    UpdateCrossHairPos(curExpandExtent / 100);
  }
}

void UICrosshair::UpdateCrossHairPos(float r) {
  float a = -r;
  switch (crossHairType) {
    case WeaponType::加特林:
      if (Ember::RectTransform* circle = gatlinCircleRect.Get()) {
        // Scale 1 is the rest size. With the limits 1.5 and 0.5, r = 0.5 gives 1.25 and r = -0.5
        // gives 0.75.
        float s = r >= 0 ? 1 + (gatlinMaxSize - 1) * r : 1 - (1 - gatlinMinSize) * a;
        circle->GetTransform().SetLocalScale({s, s, s});
      }
      break;
    case WeaponType::轻机枪:
      // The narrowing limit is itself negative and `a` is positive there, so the product points
      // inward: -15 at r = -0.5 gives -7.5.
      PlaceFourLines(*this, false, r >= 0 ? lmgMaxExpand * r : lmgMinExpand * a);
      break;
    case WeaponType::重机枪:
      PlaceFourLines(*this, true, r >= 0 ? hmgMaxExpand * r : hmgMinExpand * a);
      break;
    case WeaponType::加农炮40:
      PlaceSideLines(cannon40LeftLineRect, cannon40RightLineRect, cannon40InitPosX, cannon40MaxExpand,
                     cannon40MinExpand, r);
      break;
    case WeaponType::高爆加农炮40:
      PlaceSideLines(cannonHE40LeftLineRect, cannonHE40RightLineRect, cannonHE40InitPosX, cannonHE40MaxExpand,
                     cannonHE40MinExpand, r);
      break;
    case WeaponType::加农炮:
      PlaceSideLines(cannonLeftLineRect, cannonRightLineRect, cannonInitPosX, cannonMaxExpand, cannonMinExpand, r);
      break;
    case WeaponType::榴弹炮:
      PlaceSideLines(howitzerLeftLineRect, howitzerRightLineRect, howitzerInitPosX, howitzerMaxExpand,
                     howitzerMinExpand, r);
      break;
    default:  // the laser, the rocket launcher, the shotgun and the rail gun do not widen
      break;
  }
}

void UICrosshair::InitCrossHairPos() { UpdateCrossHairPos(0); }

void UICrosshair::UpdateRailGunCrossHair(float rate, bool isCharge) {
  // Charging runs the arrows the other way, from their full distance to the centre: a charge of
  // 0.25 leaves 0.75 of 66, which is 49.5.
  if (isCharge) rate = 1 - rate;
  Place(railGunTopArrowRect, {0, rate * railGunInitPosY});
  Place(railGunBottomArrowRect, {0, -rate * railGunInitPosY});
}

void UICrosshair::UpdateAmmoInfo(bool isReloading, int curAmmo) {
  Ember::Label* text = curAmmoTMP.Get();
  if (!text) return;
  Ember::GameObject& object = text->GetGameObject();
  auto* tween = object.GetComponent<Tweenable>();
  auto* blink = object.GetComponent<FXAlphaCurve>();
  if (isReloading) {
    text->SetText(kReloadingText);
    if (tween) tween->In();
    if (blink) blink->SetEnabled(true);
    return;
  }
  std::string digits = std::to_string(std::max(curAmmo, 0));
  // Pads to three digits, so 7 reads "007". The size test also keeps the unsigned subtraction from
  // wrapping for numbers of four digits or more.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  text->SetText(digits);
  if (tween) tween->Out();
  if (blink) {
    blink->SetEnabled(false);
    blink->Reset();
  }
}

void UICrosshair::SetCrossHairAlpha(bool isMove) {
  if (Ember::CanvasGroup* group = crossHairCanvasGroup.Get()) group->alpha = isMove ? kMovingAlpha : 1.0f;
}

Ember::Vec2 UICrosshair::ScreenPos() const {
  Ember::RectTransform* container = crossHairContainerRect.Get();
  if (!container) return {};
  Ember::Rect r = container->ScreenRect();
  // The middle of the rectangle, so the result does not depend on where the container's pivot
  // lies.
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

void UICrosshair::SetScreenPos(Ember::Vec2 screen) {
  Ember::RectTransform* container = crossHairContainerRect.Get();
  if (!container) return;
  Ember::Vec2 now = ScreenPos();
  Ember::Vec3 p = container->GetTransform().Position();
  // Shifts the container by the gap between the wanted and the present centre, which takes one
  // world unit of the canvas as one screen pixel. Depth is kept.
  container->GetTransform().SetPosition({p.x + screen.x - now.x, p.y + screen.y - now.y, p.z});
}

void UICrosshair::SetIsShowed(bool value) {
  isShowed = value;
  if (Ember::RectTransform* container = crossHairContainerRect.Get()) container->GetGameObject().SetActive(value);
}

void UICrosshair::Move(Ember::Vec2 drag) {
  Ember::RectTransform* container = crossHairContainerRect.Get();
  Ember::RectTransform* parent = container ? container->ParentRect() : nullptr;
  if (!parent) return;
  Ember::Vec2 half = parent->Size() * 0.5f;
  float sensitivity = DataManager::GlobalData().aimSensitivity;
  anchorPos = anchorPos + drag * sensitivity;
  // The limit is applied to the stored offset, not just to the drawn one, so dragging past the
  // edge builds up no distance to undo. A parent 1920 wide allows -960 to 960.
  anchorPos.x = std::clamp(anchorPos.x, -half.x, half.x);
  anchorPos.y = std::clamp(anchorPos.y, -half.y, half.y);
  container->SetAnchoredPosition(anchorPos);
}

void UICrosshair::Centerize() {
  if (Ember::RectTransform* container = crossHairContainerRect.Get()) container->SetAnchoredPosition({0, 0});
}

void UICrosshair::Update() {
  FightManager* fight = FightManager::Current();
  AimModeType mode = DataManager::GlobalData().aimMode;
  // In this mode, and after the fight ends, the spread and the reload display stay as they are.
  if (mode == AimModeType::TapPos || (fight && fight->IsGameOver())) return;
  CrossHairExpand(kIdleRate);
  PlayerVehicle* vehicle = fight ? fight->PlayerVehicleGO() : nullptr;
  if (!vehicle) return;
  float progress = vehicle->GetCurWeaponReloadRate();
  if (crossHairType == WeaponType::加农炮 || crossHairType == WeaponType::榴弹炮) {
    Ember::Image* center = (crossHairType == WeaponType::加农炮 ? cannonCenterRectImg : howitzerCenterRectImg).Get();
    if (center) {
      center->SetFillAmount(progress);
      // Red while the weapon reloads, white once the rate reaches 1.
      center->color = progress >= 1 ? Ember::Color::White() : Ember::Color{1, 0, 0, 1};
    }
  } else if (crossHairType == WeaponType::轨道炮 && !vehicle->IsFiring() && progress > 0) {
    // After a shot the arrows move outward with the reload, reaching their full distance at 1.
    // This waits until firing ends.
    UpdateRailGunCrossHair(progress, false);
  }
}

}  // namespace Vesmark

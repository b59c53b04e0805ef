#pragma once
// The battle crosshair: one graphic per weapon type that widens with sustained fire and eases back
// when firing stops, the rounds left (or that the weapon reloads), the reload progress of the
// cannon and the howitzer and the rail gun's charge. The aim ray and the shoot ray pass through
// its screen position, so it stays put on the screen while the view turns with the turret.
//
// Guarantees: the expansion stays within [-100, 100]; only the shown type's graphic is active.
//
// Content fields: crossHairCanvasGroup, crossHairContainerRect, crossHairList (one {"ref"} per
// WeaponType, 0 to 10), the parts of each graphic ({"ref"} RectTransforms, named as the fields
// below) with their sizes, cannonCenterRectImg and howitzerCenterRectImg ({"ref"} Images),
// isOpenShake.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

struct PlayerWeaponData;

class UICrosshair : public Ember::Component {
  EMBER_COMPONENT(UICrosshair)

 public:
  static void Fields(Ember::FieldList<UICrosshair>& f);

  // The latest crosshair made; none once it is gone.
  static UICrosshair* Instance() { return instance.Get(); }

  // Each graphic holds its rounds read-out on a child of this name.
  static constexpr const char* kAmmoTextName = "TMP Ammo";
  static constexpr const char* kReloadingText = "装填中";
  static constexpr float kMovingAlpha = 0.15f;

  using RectRef = Ember::Ref<Ember::RectTransform>;

  Ember::Ref<Ember::CanvasGroup> crossHairCanvasGroup;
  RectRef crossHairContainerRect;
  std::vector<Ember::Ref<Ember::GameObject>> crossHairList;
  RectRef gatlinCircleRect;
  float gatlinMaxSize = 1.5f, gatlinMinSize = 0.5f;
  RectRef lmgTopLineRect, lmgBottomLineRect, lmgRightLineRect, lmgLeftLineRect;
  float lmgMaxExpand = 45, lmgMinExpand = -15;
  RectRef hmgTopLineRect, hmgBottomLineRect, hmgRightLineRect, hmgLeftLineRect;
  float hmgMaxExpand = 35, hmgMinExpand = -15;
  RectRef cannon40RightLineRect, cannon40LeftLineRect;
  float cannon40MaxExpand = 45, cannon40MinExpand = -10, cannon40InitPosX = 15;
  RectRef cannonHE40RightLineRect, cannonHE40LeftLineRect;
  float cannonHE40MaxExpand = 50, cannonHE40MinExpand = -10, cannonHE40InitPosX = 20;
  RectRef railGunTopArrowRect, railGunBottomArrowRect;
  float railGunInitPosY = 66;
  RectRef cannonRightLineRect, cannonLeftLineRect;
  Ember::Ref<Ember::Image> cannonCenterRectImg;
  float cannonMaxExpand = 40, cannonMinExpand = -10, cannonInitPosX = 20;
  RectRef howitzerRightLineRect, howitzerLeftLineRect;
  Ember::Ref<Ember::Image> howitzerCenterRectImg;
  float howitzerMaxExpand = 50, howitzerMinExpand = -10, howitzerInitPosX = 15;

  Ember::Vec2 anchorPos;
  float curExpandExtent = 0, aimExpandExtent = 0;
  float changeLerp = 1;
  float timer = 0;
  Ember::Ref<Ember::Label> curAmmoTMP;
  WeaponType crossHairType = WeaponType::轻机枪;
  bool isOpenShake = true;
  bool isShowed = true;

  void InitCrossHair(const PlayerWeaponData& weapon);
  void Expand(float amount);
  void StopExpand() { aimExpandExtent = 0; }
  void UpdateRailGunCrossHair(float rate, bool isCharge);
  void UpdateAmmoInfo(bool isReloading, int curAmmo);
  void SetCrossHairAlpha(bool isMove);
  // The container's centre on the screen, in pixels.
  Ember::Vec2 ScreenPos() const;
  void SetScreenPos(Ember::Vec2 screen);
  bool IsShowed() const { return isShowed; }
  void SetIsShowed(bool value);
  void Move(Ember::Vec2 drag);
  void Centerize();
  // One easing step at `rate`, then the sustained-fire jitter.
  void CrossHairExpand(float rate);

  void Awake() override;
  void Update() override;

 private:
  void UpdateCrossHairPos(float r);
  void InitCrossHairPos();
  static inline Ember::Ref<UICrosshair> instance;
};

}  // namespace Vesmark

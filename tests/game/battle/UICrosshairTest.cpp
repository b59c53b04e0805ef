// The crosshair: one graphic per weapon type, the widening and its easing back, the rounds read-out
// and the alpha while driving.
#include "engine/ui/Canvas.h"
#include "game/battle/UICrosshair.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace Vesmark::Testing {
namespace {

// SetUp builds by hand the object tree that the crosshair works on: a canvas, a container with its
// canvas group, and one graphic per weapon type. It leaves curAmmoTMP unset, so a test calls
// InitCrossHair before it reads Ammo().
class CrosshairTest : public BattleTest {
 protected:
  void SetUp() override {
    Ember::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Ember::RectTransform>();
    canvas->AddComponent<Ember::Canvas>();
    Ember::GameObject* container = engine.CreateObject("Crosshair", canvas);
    container->AddComponent<Ember::RectTransform>();
    crosshair = container->AddComponent<UICrosshair>();
    crosshair->crossHairContainerRect = container->GetComponent<Ember::RectTransform>();
    crosshair->crossHairCanvasGroup = container->AddComponent<Ember::CanvasGroup>();
    // The position in crossHairList has to equal the numeric value of the weapon type, so the
    // graphics are added in ascending order from 0.
    for (int type = 0; type <= static_cast<int>(WeaponType::榴弹炮); ++type) {
      Ember::GameObject* graphic = engine.CreateObject("Type " + std::to_string(type), container);
      graphic->AddComponent<Ember::RectTransform>();
      Ember::GameObject* text = engine.CreateObject(UICrosshair::kAmmoTextName, graphic);
      text->AddComponent<Ember::RectTransform>();
      text->AddComponent<Ember::Label>();
      crosshair->crossHairList.emplace_back(graphic);
    }
    auto line = [&](const char* name) {
      // The four lines hang under graphic 1, which belongs to 轻机枪, the type that the definition
      // receives below.
      Ember::GameObject* o = engine.CreateObject(name, crosshair->crossHairList[1].Get());
      return o->AddComponent<Ember::RectTransform>();
    };
    crosshair->lmgTopLineRect = line("Top");
    crosshair->lmgBottomLineRect = line("Bottom");
    crosshair->lmgLeftLineRect = line("Left");
    crosshair->lmgRightLineRect = line("Right");
    // This is a copy, so the changes below and in the tests leave the loaded configuration as it
    // was.
    definition = Config().allWeaponList.front();
    definition.weaponType = WeaponType::轻机枪;
    definition.crosshairShrinkLerp = 2;
    weapon.weaponID = 1;
    // The weapon points at the fixture's own definition, so a test that edits the definition
    // changes what the next InitCrossHair sees.
    weapon.weaponData = &definition;
  }
  Ember::Vec2 Top() { return crosshair->lmgTopLineRect.Get()->AnchoredPosition(); }
  std::string Ammo() { return crosshair->curAmmoTMP.Get()->Text(); }

  UICrosshair* crosshair = nullptr;
  WeaponData definition;
  PlayerWeaponData weapon;
};

TEST_F(CrosshairTest, OnlyTheWeaponTypesGraphicIsShownAndItStartsAtRest) {
  crosshair->InitCrossHair(weapon);
  for (int i = 0; i < static_cast<int>(crosshair->crossHairList.size()); ++i)
    EXPECT_EQ(crosshair->crossHairList[static_cast<std::size_t>(i)].Get()->ActiveSelf(), i == 1) << i;
  EXPECT_EQ(crosshair->crossHairContainerRect.Get()->SizeDelta().x, weapon.GetCrossHairSize());
  definition.weaponType = WeaponType::加特林;
  // Widening first gives InitCrossHair something to undo; without it the two zero checks at the
  // end would prove nothing.
  crosshair->Expand(50);
  crosshair->InitCrossHair(weapon);
  EXPECT_TRUE(crosshair->crossHairList[0].Get()->ActiveSelf());
  EXPECT_FALSE(crosshair->crossHairList[1].Get()->ActiveSelf());
  EXPECT_EQ(crosshair->aimExpandExtent, 0);
  EXPECT_EQ(crosshair->curExpandExtent, 0);
}

TEST_F(CrosshairTest, ExpandingClampsAtAHundredThenEasesBackAndSnapsToRest) {
  crosshair->InitCrossHair(weapon);
  // Shake is off so that the line's position follows from the extent alone, as the 1e-3 comparison
  // below needs.
  crosshair->isOpenShake = false;
  crosshair->Expand(150);
  EXPECT_EQ(crosshair->aimExpandExtent, 100);
  Seconds(2.0);
  EXPECT_NEAR(crosshair->curExpandExtent, 100, 1);
  // The offset is a share of lmgMaxExpand: an extent of 50 would put the line at half of it. Using
  // the current extent instead of 100 keeps this exact while the easing is still short of its
  // target.
  EXPECT_NEAR(Top().y, crosshair->lmgMaxExpand * crosshair->curExpandExtent / 100, 1e-3f);
  crosshair->StopExpand();
  // The 2000 frames are only a limit. If the extent never becomes exactly 0, the check after the
  // wait fails.
  FramesUntil([&] { return crosshair->curExpandExtent == 0; }, 2000);
  EXPECT_EQ(crosshair->curExpandExtent, 0);
  EXPECT_EQ(Top(), (Ember::Vec2{0, 0}));
}

TEST_F(CrosshairTest, TheAmmoReadOutShowsThreeDigitsOrThatTheWeaponReloads) {
  crosshair->InitCrossHair(weapon);
  crosshair->UpdateAmmoInfo(false, 7);
  EXPECT_EQ(Ammo(), "007");
  crosshair->UpdateAmmoInfo(false, 12);
  EXPECT_EQ(Ammo(), "012");
  // Three digits is a minimum width and not a limit, so a fourth digit is kept.
  crosshair->UpdateAmmoInfo(false, 1234);
  EXPECT_EQ(Ammo(), "1234");
  crosshair->UpdateAmmoInfo(true, 0);
  EXPECT_EQ(Ammo(), "装填中");
}

TEST_F(CrosshairTest, TheCrosshairFadesWhileTheVehicleDrives) {
  crosshair->SetCrossHairAlpha(true);
  EXPECT_FLOAT_EQ(crosshair->crossHairCanvasGroup.Get()->alpha, 0.15f);
  crosshair->SetCrossHairAlpha(false);
  EXPECT_FLOAT_EQ(crosshair->crossHairCanvasGroup.Get()->alpha, 1);
}

}  // namespace
}  // namespace Vesmark::Testing

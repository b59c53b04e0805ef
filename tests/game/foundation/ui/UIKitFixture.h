#pragma once
// An engine over the UI kit's test content (tests/data/uikit: the audio and haptics services'
// templates, a tip item and star rows), an overlay canvas on the 1080 x 1920 screen (one canvas
// unit is one pixel), long sounds built in code so every play stays countable, and a finger
// driven through the event system's Inject calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"
#include "game/core/level/LevelComponents.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/audio/AudioUnit.h"
#include "game/foundation/device/DeviceComponents.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "tests/game/foundation/audio/AudioServiceFixture.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::UIKitTest {

using Ember::Testing::kFrame;

// Every component type the kit's templates carry.
inline void RegisterUIKitTestComponents() {
  Ember::ComponentRegistry& registry = Ember::ComponentRegistry::Global();
  Ember::RegisterEngineComponents(registry);
  RegisterAudioManagerComponents(registry);
  RegisterDeviceComponents(registry);
  RegisterTweenComponents(registry);
  RegisterUIKitComponents(registry);
  RegisterLevelComponents(registry);  // the authored widgets carry the battle tab's DailyTaskPage
}

// An engine over the kit's test content, its component types registered: for an engine a test
// makes besides the fixture's.
inline Ember::EngineOptions UIKitOptions() {
  RegisterUIKitTestComponents();
  return {.seed = 11, .contentDir = VESMARK_TEST_DATA_DIR "/uikit"};
}

class UIKitFixture : public Ember::Testing::EngineFixture {
 protected:
  UIKitFixture()
      : EngineFixture(UIKitOptions()),
        events(engine.GetModule<Ember::EventSystem>()),
        haptics(engine.GetModule<Ember::Haptics>()),
        canvasRect(Ember::CreateUiObject(engine, "Canvas")),
        canvas(*canvasRect.GetGameObject().AddComponent<Ember::Canvas>()) {
    RegisterUIKitTestComponents();  // again: the fixture's reset came after the options were made
    auto& sounds = engine.GetModule<AudioDataLibrary>();
    for (const char* name : {"click", "page_in", "page_out", "tip_in", "add"}) {
      auto sound = AudioTest::FlatSound(60);
      sound->audioDataName = name;
      sounds.Add(name, sound);
    }
  }

  Ember::EventSystem& events;
  Ember::Haptics& haptics;
  Ember::RectTransform& canvasRect;
  Ember::Canvas& canvas;

  double Now() { return engine.GetTime().UnscaledTime(); }

  Ember::GameObject& CanvasObject() { return canvasRect.GetGameObject(); }

  // A box under `parent` (the canvas when null) centred `centre` from the parent's centre.
  Ember::RectTransform& Box(const std::string& name, Ember::GameObject* parent, Ember::Vec2 centre, Ember::Vec2 size) {
    Ember::RectTransform& r = Ember::CreateUiObject(engine, name, parent ? parent : &CanvasObject());
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(centre);
    r.SetSizeDelta(size);
    return r;
  }
  // A box that takes pointer hits.
  Ember::GameObject& Target(const std::string& name, Ember::GameObject* parent, Ember::Vec2 centre, Ember::Vec2 size) {
    Ember::RectTransform& r = Box(name, parent, centre, size);
    r.GetGameObject().AddComponent<Ember::Image>();
    return r.GetGameObject();
  }
  Ember::Vec2 Centre(Ember::GameObject& o) {
    return Ember::RectTransformUtility::ScreenCenter(*o.GetComponent<Ember::RectTransform>());
  }

  // The finger (pointer 0). Each event is handled in the next frame's Input stage.
  void Down(Ember::Vec2 p) {
    events.InjectPointerDown(0, p);
    Frames(1);
  }
  void Up(Ember::Vec2 p) {
    events.InjectPointerUp(0, p);
    Frames(1);
  }
  void Tap(Ember::Vec2 p) {
    Down(p);
    Up(p);
  }
  // Down at `from`, `steps` equal moves to `to` one per frame, up there.
  void Drag(Ember::Vec2 from, Ember::Vec2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) {
      events.InjectPointerMove(0, Ember::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    Up(to);
  }

  // Units of the audio service playing the named test sound: one per play, as they last a minute.
  int Plays(std::string_view sound) {
    AudioManager* audio = AudioManager::Registered();
    if (!audio) return 0;
    int n = 0;
    Ember::GameObject* playing = audio->PlayingArea();
    for (int i = 0; i < playing->ChildCount(); ++i)
      if (auto* unit = playing->Child(i)->GetComponent<AudioUnit>())
        if (unit->GetAudioData() && unit->GetAudioData()->audioDataName == sound) ++n;
    return n;
  }
  // Patterns played, the creation vibration of the haptics service left out.
  long long Vibrations() { return haptics.Count() - haptics.Count(Ember::Haptics::kVibrate); }
};

inline void ExpectNear(Ember::Vec2 actual, Ember::Vec2 expected, const char* what, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, eps) << what << " y";
}

}  // namespace Vesmark::UIKitTest

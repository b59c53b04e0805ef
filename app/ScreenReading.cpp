/*
 * Finds what a finger can press by casting rays at the UI instead of relying on the object tree
 * alone. ReachableControls updates the canvases, walks the live objects and keeps those whose
 * centre ray leads, through PressTarget, back to the object itself. WaitingDialog takes that list
 * and adds four corner rays to find one object that covers the screen and holds all the controls.
 * Rays use actual screen pixels, while the rectangles handed out are scaled to the reference size.
 */
#include "app/ScreenReading.h"

#include <cmath>

#include "app/SceneTreeDump.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark::App {

namespace {

constexpr Ember::Vec2 kReference = Ember::UiModule::kDefaultScreenSize;
// Corners are probed this far inside the screen, so a box that ends exactly at the edge counts.
constexpr float kCornerInset = 4;

// Picks the candidates and also resolves ray hits, so both sides agree on what counts as a
// control.
bool TakesPresses(const Ember::GameObject& object) {
  return Ember::ExecuteEvents::CanHandle<Ember::IPointerDownHandler>(object) ||
         Ember::ExecuteEvents::CanHandle<Ember::IPointerClickHandler>(object);
}

// The object that a press landing on `hit` goes to.
const Ember::GameObject* PressTarget(Ember::GameObject* hit) {
  // The climb starts at the hit itself, so a ray that meets a label inside a button resolves to
  // the button. A null hit gives null.
  for (Ember::GameObject* o = hit; o; o = o->Parent())
    if (TakesPresses(*o)) return o;
  return nullptr;
}

// An object counts as inside itself, so WaitingDialog accepts a cover that is itself the thing hit
// or the control.
bool IsInside(const Ember::GameObject* object, const Ember::GameObject* ancestor) {
  for (const Ember::GameObject* o = object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// The plain texts of the active labels at and below `object`, in tree order.
void CollectTexts(const Ember::GameObject& object, std::string& out) {
  // Nothing below an inactive object can be active in the hierarchy, so the descent ends here.
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  if (const auto* label = object.GetComponent<Ember::Label>(); label && label->IsActiveAndEnabled()) {
    std::string text = label->PlainText();
    if (!text.empty()) {
      // The space goes in only between texts that are not empty: "Buy", "" and "50" read as "Buy
      // 50".
      if (!out.empty()) out += ' ';
      out += text;
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const Ember::GameObject* child = object.Child(i)) CollectTexts(*child, out);
}

// Visits a parent before its children and skips the subtree of a dead object. Inactive objects are
// visited too, so the callback has to test for them.
template <typename Fn>
void ForEachObject(const Ember::GameObject& object, Fn&& fn) {
  if (!object.IsAlive()) return;
  fn(object);
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const Ember::GameObject* child = object.Child(i)) ForEachObject(*child, fn);
}

// Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
float Tenths(float v) { return std::round(v * 10) / 10; }

}  // namespace

ScreenReader ScreenReader::ForGame() {
  ScreenReader reader;
  // The kit's button ignores presses while its lock is off (pages and the tutorial switch it).
  reader.AddControlKind([](const Ember::GameObject& object) -> std::optional<bool> {
    const auto* button = object.GetComponent<Vesmark::UIButton>();
    // No value means the object is not of this kind, so the next probe gets asked. False is an
    // answer and ends the search.
    if (!button) return std::nullopt;
    return button->isInteractable && button->IsActiveAndEnabled();
  });
  return reader;
}

void ScreenReader::AddControlKind(InteractableProbe probe) { probes_.push_back(std::move(probe)); }

std::optional<bool> ScreenReader::Interactable(const Ember::GameObject& object) const {
  // A Selectable decides first, and the probes are not asked about an object that has one. Among
  // the probes, the earliest added one that answers wins.
  if (const auto* selectable = object.GetComponent<Ember::Selectable>()) return selectable->IsInteractable();
  for (const auto& probe : probes_)
    if (auto answer = probe(object)) return answer;
  return std::nullopt;
}

std::optional<Ember::Rect> ScreenReader::ReferenceRect(Ember::Engine& engine, const Ember::GameObject& object) {
  const auto* rect = object.GetComponent<Ember::RectTransform>();
  if (!rect) return std::nullopt;
  const Ember::Vec2 screen = engine.GetModule<Ember::UiModule>().ScreenSize();
  const Ember::Rect r = rect->ScreenRect();
  // Each axis has its own factor. With a reference of 1080x1920 and a screen of 540x960 both are
  // 2, so a box at x 100 with width 50 comes out at x 200 with width 100. A screen of another
  // shape stretches the box.
  const float sx = kReference.x / screen.x, sy = kReference.y / screen.y;
  return Ember::Rect{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

std::vector<ScreenControl> ScreenReader::ReachableControls(Ember::Engine& engine) const {
  engine.GetModule<Ember::UiModule>().UpdateCanvases();
  auto& events = engine.GetModule<Ember::EventSystem>();
  std::vector<ScreenControl> controls;
  for (Ember::Scene* scene : engine.LoadedScenes()) {
    for (Ember::GameObject* root : scene->RootObjects()) {
      if (!root) continue;
      ForEachObject(*root, [&](const Ember::GameObject& object) {
        if (!object.ActiveInHierarchy() || !TakesPresses(object)) return;
        const auto* rect = object.GetComponent<Ember::RectTransform>();
        // A press handler with no known switch counts as interactable; only an explicit false
        // drops it.
        if (!rect || !Interactable(object).value_or(true)) return;
        Ember::RaycastResult hit = events.Raycast(Ember::RectTransformUtility::ScreenCenter(*rect));
        // The ray must come back to this very object. A control with something drawn over its
        // centre, or with a nested control there, is left out.
        if (!hit.IsValid() || PressTarget(hit.gameObject.Get()) != &object) return;
        // The interactable field keeps its default of true, since controls that answer false were
        // dropped above.
        ScreenControl control;
        control.object = &object;
        control.path = object.Path();
        CollectTexts(object, control.text);
        control.rect = ReferenceRect(engine, object).value_or(Ember::Rect{});
        controls.push_back(std::move(control));
      });
    }
  }
  return controls;
}

std::optional<ScreenDialog> ScreenReader::WaitingDialog(Ember::Engine& engine) const {
  // This call also updates the canvases, so it has to come before the corner rays below.
  std::vector<ScreenControl> controls = ReachableControls(engine);
  if (controls.empty()) return std::nullopt;
  const Ember::Vec2 screen = engine.GetModule<Ember::UiModule>().ScreenSize();
  const Ember::Vec2 corners[] = {{kCornerInset, kCornerInset},
                                 {screen.x - kCornerInset, kCornerInset},
                                 {kCornerInset, screen.y - kCornerInset},
                                 {screen.x - kCornerInset, screen.y - kCornerInset}};
  // The nearest object that holds what the pointer meets at every corner.
  const Ember::GameObject* cover = nullptr;
  auto& events = engine.GetModule<Ember::EventSystem>();
  for (Ember::Vec2 corner : corners) {
    Ember::RaycastResult hit = events.Raycast(corner);
    // A corner where the pointer meets nothing means the screen is not fully covered.
    if (!hit.IsValid()) return std::nullopt;
    const Ember::GameObject* h = hit.gameObject.Get();
    // The first corner sets the cover, and later hits only move it up until it holds them too. If
    // the corners meet Left and Right under one Panel, the cover climbs from Left to Panel. Hits
    // in separate trees climb past the root to null, which means no dialog.
    if (!cover) {
      cover = h;
      continue;
    }
    while (cover && !IsInside(h, cover)) cover = cover->Parent();
    if (!cover) return std::nullopt;
  }
  // A canvas spans the screen by its nature: only something drawn over the rest is a dialog.
  if (cover->GetComponent<Ember::Canvas>()) return std::nullopt;
  // A reachable control outside the cover could still be pressed, so the game would not be waiting
  // on the cover alone.
  for (const ScreenControl& control : controls)
    if (!IsInside(control.object, cover)) return std::nullopt;
  return ScreenDialog{cover->Path(), std::move(controls)};
}

// The copy holds the probes known at this moment, so control kinds added to the reader later do
// not affect the dump.
void ScreenReader::AddTreeKeys(SceneTreeDumper& dumper) const {
  // A copy: the dumper may outlive this reader.
  dumper.AddObjectHook([reader = *this](const Ember::GameObject& object, nlohmann::ordered_json& entry) {
    // Written for disabled and inactive labels as well, unlike the texts gathered by CollectTexts.
    if (const auto* label = object.GetComponent<Ember::Label>()) entry["text"] = label->PlainText();
    if (auto interactable = reader.Interactable(object)) entry["interactable"] = *interactable;
    if (auto rect = ReferenceRect(object.GetEngine(), object))
      entry["rect"] = {Tenths(rect->x), Tenths(rect->y), Tenths(rect->width), Tenths(rect->height)};
  });
}

}  // namespace Vesmark::App

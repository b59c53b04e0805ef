#pragma once
// The screen as a person reads it: what a label says (its plain text), which controls a finger
// can press and where they are on the 1080x1920 reference screen, and whether a dialog holds the
// screen waiting for an answer. The tree dump and the headless run's summary are built from it,
// so both name things by what they read, not by how the scene is put together.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace Ember {
class Engine;
class GameObject;
}  // namespace Ember

namespace Vesmark::App {

class SceneTreeDumper;

// A control on the screen: an object that takes presses (a pointer-down or click handler).
struct ScreenControl {
  const Ember::GameObject* object = nullptr;
  std::string path;
  std::string text;  // what its labels read, joined by " "; empty when it has none
  bool interactable = true;
  Ember::Rect rect;  // reference pixels, origin at the lower left
};

// A dialog: one object that covers the whole screen, takes the pointer at every corner and holds
// every control a finger can reach, so the game waits until one of them is pressed.
struct ScreenDialog {
  std::string path;
  std::vector<ScreenControl> choices;
};

class ScreenReader {
 public:
  // A reader that knows the game's controls as well as the engine's (the UI kit's UIButton).
  static ScreenReader ForGame();

  // Whether a control of a kind the engine does not know (a game's button) takes presses now;
  // none when the object holds no control of that kind. The engine's Selectable is built in.
  using InteractableProbe = std::function<std::optional<bool>(const Ember::GameObject& object)>;

  void AddControlKind(InteractableProbe probe);

  // None when the object has no control with an interactable switch.
  std::optional<bool> Interactable(const Ember::GameObject& object) const;
  // The box on the reference screen; none without a RectTransform.
  static std::optional<Ember::Rect> ReferenceRect(Ember::Engine& engine, const Ember::GameObject& object);
  // Every active, interactable control a finger reaches at its centre, in scene order.
  std::vector<ScreenControl> ReachableControls(Ember::Engine& engine) const;
  std::optional<ScreenDialog> WaitingDialog(Ember::Engine& engine) const;

  // Adds "text" (a label's plain text), "interactable" and "rect" ([x, y, width, height] in
  // reference pixels) to every object of the tree dump that has them.
  void AddTreeKeys(SceneTreeDumper& dumper) const;

 private:
  std::vector<InteractableProbe> probes_;
};

}  // namespace Vesmark::App

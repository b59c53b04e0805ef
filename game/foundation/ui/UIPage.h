#pragma once
// The base of every page and popup: a requested visibility (State) that shows or hides the page
// after a delay, with a sound and a listener list for each side.
//
// Every request first stops every routine running on the page component (those a derived page
// started for itself too), so the latest request always wins: a show during a pending hide keeps
// the page up and raises nothing for the hide, and the other way round. Repeats are not guarded:
// a show while already in plays the sound and raises onIn again. Delayed calls by name and tweens
// are left alone. All waits are in real time, so pages open and close while the game is paused.
//
// A hide without delays (delayOut 0, and delayDisactive 0 when it deactivates) is done on the
// frame it is asked for, raising onOut and turning the object off before the frame is drawn.
//
// Routines end with their component, so a page destroyed while a show, hide or deactivation is
// pending raises nothing and touches nothing afterwards.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/UiEvent.h"

namespace Vesmark {

class UIPage : public Ember::Component {
  EMBER_COMPONENT(UIPage)
 public:
  static void Fields(Ember::FieldList<UIPage>& f) { AddPageFields(f); }

  bool triggerInOnStart = false;  // raise onIn once before the first frame (no sound)
  bool activeWhenIn = false;      // a show request activates the object first
  bool disactiveWhenOut = false;  // once out, deactivate the object after delayDisactive
  float delayDisactive = 1;       // seconds, real time
  float delayIn = 0;              // seconds from a show request to the page being in
  float delayOut = 0;             // seconds from a hide request to the page being out
  std::string audioIn;            // sound assets; empty for none
  std::string audioOut;
  Ember::UiEvent<> onIn;
  Ember::UiEvent<> onOut;

  // The last request.
  bool State() const { return state; }
  // True shows (In); false hides (Out) when the object is active, else only stores false.
  void State(bool show);
  void In();
  void Out();

  void Start() override;

 protected:
  template <typename T>
  static void AddPageFields(Ember::FieldList<T>& f) {
    f.Add("triggerInOnStart", &UIPage::triggerInOnStart);
    f.Add("activeWhenIn", &UIPage::activeWhenIn);
    f.Add("disactiveWhenOut", &UIPage::disactiveWhenOut);
    f.Add("delayDisactive", &UIPage::delayDisactive);
    f.Add("delayIn", &UIPage::delayIn);
    f.Add("delayOut", &UIPage::delayOut);
    f.Add("audioIn", &UIPage::audioIn);
    f.Add("audioOut", &UIPage::audioOut);
  }

  bool state = false;

 private:
  Ember::Routine ShowRoutine();
  Ember::Routine HideRoutine();
  Ember::Routine DeactivateRoutine();
};

}  // namespace Vesmark

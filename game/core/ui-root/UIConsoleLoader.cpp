/*
 * Turns a quick run of presses into opening the console by setting a press count against a timer
 * that runs it down.
 */
#include "game/core/ui-root/UIConsoleLoader.h"

#include "engine/console/DeveloperConsole.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

void UIConsoleLoader::Fields(Ember::FieldList<UIConsoleLoader>& f) {
  f.Add("triggerCount", &UIConsoleLoader::triggerCount);
}

void UIConsoleLoader::OnPointerDown(Ember::PointerEventData&) {
  if (++count < triggerCount) return;
  count = 0;
  if (Ember::DeveloperConsole* console = GameManager::Console()) console->GetGameObject().SetActive(true);
}

void UIConsoleLoader::Update() {
  // Runs even while count is 0, so a first press can be taken back after less than a second.
  timer += GetEngine().GetTime().DeltaTime();
  if (timer <= 1.0f) return;
  timer = 0;
  if (count > 0) --count;
}

}  // namespace Vesmark

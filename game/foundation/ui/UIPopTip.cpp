/*
 * Shows queued tips one after another, reusing their item objects. Add puts a tip in infos, and
 * Update lets ShowNext take one each time addTimer runs out. ShowNext fills an item from TakeItem,
 * appends it to activeItems and has MoveAll step the whole row. Items that reach the last step go
 * to idleItems, from which TakeItem draws first.
 */
#include "game/foundation/ui/UIPopTip.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/ui/UIFeedback.h"
#include "game/foundation/ui/UIPopTipItem.h"

namespace Vesmark {

void UIPopTip::Fields(Ember::FieldList<UIPopTip>& f) {
  f.Add("addTime", &UIPopTip::addTime);
  f.Add("timeStep", &UIPopTip::timeStep);
  f.Add("stepInfos", &UIPopTip::stepInfos);
  f.Add("popTipItemPrefab", &UIPopTip::popTipItemPrefab);
  f.Add("stayTime", &UIPopTip::stayTime);
}

void UIPopTip::AddPureText(std::string text) { Add(PopTipType::PureText, PopTipText{std::move(text)}); }

void UIPopTip::Add(PopTipType type, std::any value) { infos.push_back({type, std::move(value)}); }

void UIPopTip::Clear() {
  // Items on show are destroyed, not pooled; those already idle stay available for later tips.
  for (Ember::Ref<UIPopTipItem>& item : activeItems)
    if (UIPopTipItem* i = item.Get()) GetEngine().Destroy(&i->GetGameObject());
  activeItems.clear();
  infos.clear();
}

void UIPopTip::Update() {
  // The timer only runs while something waits, so the first tip of an empty queue comes addTime
  // after it was added, and tips added together come one per addTime.
  if (infos.empty()) return;
  addTimer += GetEngine().GetTime().DeltaTime();
  if (addTimer < addTime) return;
  // Set to zero rather than reduced by addTime, so a long frame shows one tip only: with addTime
  // 0.5, a frame of 1.2 s does not release two.
  addTimer = 0;
  ShowNext();
}

void UIPopTip::ShowNext() {
  // Moved out first, because pop_front destroys the entry that front() refers to.
  Info info = std::move(infos.front());
  infos.pop_front();
  // The tip has already left the queue, so a bad setup drains it instead of letting it grow, and
  // the flag keeps the log to one line.
  if (stepInfos.size() < 2) {
    if (!warnedSteps_)
      Ember::Log::Errorf("UIPopTip on '{}': stepInfos has {} step(s), at least 2 are needed; tips are dropped",
                         GetGameObject().Path(), stepInfos.size());
    warnedSteps_ = true;
    return;
  }
  UIPopTipItem* item = TakeItem();
  if (!item) return;
  UIFeedback::PlaySound(item->audioIn);
  item->Type(info.type);
  item->Value(std::move(info.value));
  item->Reset();
  item->isActive = true;
  // New items join at the back, which keeps the oldest at the front. MoveAll then steps the new
  // item along with the others.
  activeItems.emplace_back(item);
  MoveAll();
}

UIPopTipItem* UIPopTip::TakeItem() {
  // An idle item may have been destroyed meanwhile; its reference then reads as null and is thrown
  // away. A new object is made only when no live one is left.
  while (!idleItems.empty()) {
    Ember::Ref<UIPopTipItem> idle = idleItems.front();
    idleItems.pop_front();
    if (UIPopTipItem* item = idle.Get()) return item;
  }
  Ember::GameObject* made = GetEngine().GetResources().Instantiate(popTipItemPrefab, &GetGameObject());
  UIPopTipItem* item = made ? made->GetComponent<UIPopTipItem>() : nullptr;
  if (!item) {
    Ember::Log::Errorf(
        "UIPopTip on '{}': popTipItemPrefab '{}' gives no object with a UIPopTipItem; the tip is dropped",
        GetGameObject().Path(), popTipItemPrefab);
    // Without the component the object is of no use, and it would otherwise stay under this one.
    if (made) GetEngine().Destroy(made);
    return nullptr;
  }
  item->popTip = this;
  return item;
}

void UIPopTip::MoveAll() {
  // Destroyed items go first, so that front() below is the oldest one still alive.
  std::erase_if(activeItems, [](const Ember::Ref<UIPopTipItem>& i) { return !i; });
  // By index: an item's step never changes the queue, but keep the walk safe anyway.
  for (std::size_t i = 0; i < activeItems.size(); ++i)
    if (UIPopTipItem* item = activeItems[i].Get()) item->Step();
  if (activeItems.empty()) return;
  UIPopTipItem* oldest = activeItems.front().Get();
  // Only the front is checked, as it joined before the rest; at most one item retires per call.
  if (oldest && oldest->step >= LastStep()) {
    activeItems.pop_front();
    oldest->isActive = false;
    idleItems.emplace_back(oldest);
  }
}

// Moves the oldest live item to the idle pool whatever its step, dropping destroyed ones on the
// way; with nothing active it does nothing.
void UIPopTip::RetireOldest() {
  while (!activeItems.empty()) {
    Ember::Ref<UIPopTipItem> oldest = activeItems.front();
    activeItems.pop_front();
    if (oldest) {
      idleItems.push_back(oldest);
      return;
    }
  }
}

}  // namespace Vesmark

namespace Ember {

// Reads one step from a JSON object. A key that is left out keeps its StepInfo default, while an
// unknown key is an error, so a misspelt name is reported. After a failure, out may be partly
// filled.
bool FieldCodec<Vesmark::UIPopTip::StepInfo>::Read(const nlohmann::json& j, Vesmark::UIPopTip::StepInfo& out,
                                                   FieldReader& r) {
  if (!j.is_object()) return r.Expected("a step {\"alpha\", \"scale\", \"offset\", \"stayTime\"}", j);
  out = {};
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    if (key == "alpha")
      ok = FieldCodec<float>::Read(value, out.alpha, r);
    else if (key == "scale")
      ok = FieldCodec<float>::Read(value, out.scale, r);
    else if (key == "offset")
      ok = FieldCodec<Vec2>::Read(value, out.offset, r);
    else if (key == "stayTime")
      ok = FieldCodec<float>::Read(value, out.stayTime, r);
    else
      return r.Fail(fmt::format("unknown step key \"{}\" (alpha, scale, offset, stayTime)", key));
    // Wraps the inner message with the key, so the report names the value that failed.
    if (!ok) return r.Fail(fmt::format("step \"{}\": {}", key, r.Error()));
  }
  return true;
}

}  // namespace Ember

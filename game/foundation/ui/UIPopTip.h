#pragma once
// A queue of pop-up tips in one tip area. Tips wait in `infos` and leave one per addTime (scaled
// time); each one takes an item (an idle one, else a new one from popTipItemPrefab under the
// area), starts it at step 0 and pushes every shown item one step further along stepInfos. An
// item that reaches the last step, or that rests longer than its step's stayTime, leaves the stack
// for the idle queue and is reused later; the stack never destroys items (only Clear does).
//
// stepInfos needs at least two steps; the content is expected to make the last step invisible and
// to give steps stay times that do not grow from one step to the next, so the oldest item is
// always the first to time out.
#include <any>
#include <deque>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Vesmark {

class UIPopTipItem;

enum class PopTipType : int { None = 0, PureText = 1, Level = 2 };

// The content of a PureText tip and of a Level tip.
struct PopTipText {
  std::string text;
};
struct PopTipLevel {
  int level = 0;
};

class UIPopTip : public Ember::Component {
  EMBER_COMPONENT(UIPopTip)
 public:
  struct StepInfo {
    float alpha = 1;
    float scale = 1;     // uniform
    Ember::Vec2 offset;  // the item's position at this step
    float stayTime = 0;  // seconds an item may rest at this step
  };
  struct Info {
    PopTipType type = PopTipType::None;
    std::any value;  // PopTipText, PopTipLevel, or anything for None
  };

  static void Fields(Ember::FieldList<UIPopTip>& f);

  float addTime = 0;   // seconds between two tips leaving the queue
  float timeStep = 0;  // seconds each step animation takes
  std::vector<StepInfo> stepInfos;
  std::string popTipItemPrefab;  // template of one item
  float stayTime = 0;            // authored, read by nothing
  float addTimer = 0;
  std::deque<Info> infos;
  std::deque<Ember::Ref<UIPopTipItem>> activeItems;  // oldest first
  std::deque<Ember::Ref<UIPopTipItem>> idleItems;    // longest idle first

  void AddPureText(std::string text);
  void Add(PopTipType type, std::any value);
  // Destroys every shown item and forgets the waiting tips; idle items stay for reuse.
  void Clear();
  // Steps every shown item one step on, oldest first, then retires the oldest once it is on the
  // last step.
  void MoveAll();
  // The oldest shown item leaves the stack for the idle queue (an item that timed out).
  void RetireOldest();

  int LastStep() const { return static_cast<int>(stepInfos.size()) - 1; }

  void Update() override;

 private:
  void ShowNext();
  UIPopTipItem* TakeItem();
  bool warnedSteps_ = false;
};

}  // namespace Vesmark

namespace Ember {

// {"alpha": 1, "scale": 1, "offset": [0, 120], "stayTime": 2}; every key optional.
template <>
struct FieldCodec<Vesmark::UIPopTip::StepInfo> {
  static bool Read(const nlohmann::json& j, Vesmark::UIPopTip::StepInfo& out, FieldReader& r);
};

}  // namespace Ember

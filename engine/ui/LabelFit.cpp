/*
 * Finds labels whose text does not show whole by comparing the box with the label's untruncated
 * layout. CheckLabelFits reads the layout as it stands, so FindCutOffLabels first switches on the
 * label's inactive ancestors and updates the canvases. It handles one label at a time and restores
 * the activity before going on to the next.
 */
#include "engine/ui/LabelFit.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

namespace {

// Rounding in the layout's sums must not read as a cut.
constexpr float kSlack = 0.01f;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Walks depth first and includes inactive objects, since FindCutOffLabels activates them later.
void CollectLabels(GameObject& o, std::vector<Label*>& out) {
  for (const auto& c : o.Components())
    if (auto* label = dynamic_cast<Label*>(c.get()); label && label->IsAlive()) out.push_back(label);
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i); child && child->IsAlive()) CollectLabels(*child, out);
}

}  // namespace

std::string LabelCutOff::Describe() const {
  return fmt::format(
      "\"{}\" text \"{}\" (font size {}) is cut off: {}; the box is {:g} x {:g}, the text needs {:g} x {:g}", path,
      text, fontSize, reason, box.x, box.y, needed.x, needed.y);
}

std::optional<LabelCutOff> CheckLabelFits(const Label& label) {
  const std::string plain = label.PlainText();
  const RectTransform* rect = label.GetRectTransform();
  if (IsBlank(plain) || !rect) return std::nullopt;
  const Vec2 box = rect->GetRect().Size();
  const TextLayout& full = label.FullLayout();
  const bool wraps = label.HorizontalOverflow() == HorizontalWrapMode::Wrap;
  // Wrapped lines fit the box by construction, unless a word had to be broken to make them.
  const float width = wraps ? std::max(full.width, full.widestWord) : full.width;
  std::string reason;
  // Height is tested first, so a label that fails both ways gets the height as its reason, though
  // needed still carries both sizes.
  if (label.VerticalOverflow() == VerticalWrapMode::Truncate && full.height > box.y + kSlack) {
    const std::size_t shown = label.Layout().lines.size();
    reason = fmt::format("{} of its {} lines fit the box's height", shown, full.lines.size());
  } else if (width > box.x + kSlack) {
    reason = wraps ? "a word is wider than the box and is broken inside" : "a line is wider than the box";
  } else {
    return std::nullopt;
  }
  return LabelCutOff{label.GetGameObject().Path(), plain, label.FontSize(), box, {width, full.height}, reason};
}

std::vector<LabelCutOff> FindCutOffLabels(GameObject& root) {
  std::vector<Label*> labels;
  CollectLabels(root, labels);
  UiModule& ui = root.GetEngine().GetModule<UiModule>();
  std::vector<LabelCutOff> out;
  for (Label* label : labels) {
    // Shown as a player would see it: the object and every one above it active.
    std::vector<GameObject*> switched;
    // Climbs to the top of the tree, past root if it has parents, because one inactive ancestor is
    // enough to hide the label.
    for (GameObject* o = &label->GetGameObject(); o; o = o->Parent())
      if (!o->ActiveSelf()) switched.push_back(o);
    // The list runs from the label upwards, so walking it backwards activates the outermost object
    // first; the restoring loop below goes innermost first.
    for (auto it = switched.rbegin(); it != switched.rend(); ++it) (*it)->SetActive(true);
    ui.UpdateCanvases();
    if (auto cut = CheckLabelFits(*label)) out.push_back(std::move(*cut));
    for (GameObject* o : switched) o->SetActive(false);
  }
  // The last check laid out the tree with other objects active, so it is laid out once more in its
  // restored state.
  if (!labels.empty()) ui.UpdateCanvases();
  return out;
}

}  // namespace Ember

#pragma once
// Whether a label's text shows whole in its box, measured as the window draws it. A label is
// cut off when
// - its lines, wrapped at the box's width, need more height than the box has and the label
//   truncates (the lines that do not fit are not drawn: a box shorter than one line shows
//   nothing at all);
// - it wraps and a word is wider than the box (the word is broken inside);
// - it does not wrap and a line is wider than the box (the line runs out of it).
// Labels whose text is blank, and heights of labels that let their text overflow vertically, are
// not judged.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class GameObject;
class Label;

struct LabelCutOff {
  std::string path;  // the label's object
  std::string text;  // what a player reads
  int fontSize = 0;
  Vec2 box;     // the box's size
  Vec2 needed;  // what the text needs: the widest word or line, and the height of all lines
  std::string reason;
  // One line naming all of it.
  std::string Describe() const;
};

// The label as it is now, with its box as last laid out.
std::optional<LabelCutOff> CheckLabelFits(const Label& label);

// Every label under `root` (itself included) as it shows when it is shown: each is checked with
// its object and those above it active and laid out, then the activity is put back as it was.
// Active objects keep their hooks, so this is meant for trees of UI components only (documents
// loaded to be checked).
std::vector<LabelCutOff> FindCutOffLabels(GameObject& root);

}  // namespace Ember

#pragma once
// One problem found in the content: which document, which field and which value, and what is
// wrong with it. Readers and the validator report these; the start-up logs them and
// `vesmark --check-content` prints one per line.
#include <string>

namespace Vesmark {

struct ContentProblem {
  std::string file;     // relative to the content folder: "config/GlobalData.json"
  std::string field;    // path inside the document: "allEquipList[4].upgradeEquipId"; empty for the file
  std::string value;    // the offending value as written (strings quoted), or a short account of it
  std::string message;  // what is wrong, without repeating the value

  // "config/GlobalData.json: allEquipList[4].upgradeEquipId = 99: names no equipment"
  std::string Line() const;
};

}  // namespace Vesmark

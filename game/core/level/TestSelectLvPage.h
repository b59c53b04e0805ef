#pragma once
// The debug level picker: in debug mode one button per main level, labelled "LV {grade}{n}-{m}",
// that makes its level the current one and the frontier and starts it. Outside debug mode the
// picker's object is switched off before its first frame and does nothing.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
class GameObject;
}

namespace Vesmark {

class UIButton;

class TestSelectLvPage : public Ember::Component {
  EMBER_COMPONENT(TestSelectLvPage)
 public:
  static void Fields(Ember::FieldList<TestSelectLvPage>& f);

  struct LevelIDData {
    int areaIndex = 0;
    int lvIndex = 0;
  };

  Ember::Ref<UIButton> selectLvBtn;
  Ember::Ref<UIButton> closeBtn;
  Ember::Ref<Ember::GameObject> selectLvPage;
  Ember::Ref<Ember::GameObject> lvBtnContainer;
  std::string lvBtnPrefab;  // template of one level button, its label on a child
  std::vector<Ember::Ref<UIButton>> lvBtnList;
  std::vector<LevelIDData> allLevelIDDataList;

  // "LV {0}{1}-{2}": the chapter's grade name, the chapter index mod 7 plus 1, the level + 1.
  static std::string LevelButtonText(int areaIndex, int levelIndex);
  void OnClickSelectLevel(UIButton* button);

  void Start() override;
};

}  // namespace Vesmark

#pragma once
// The tutorial stage that the save keeps. The tutorial manager nests it as
// `NoviceManager::NoviceGuideState`; it is defined here at namespace level because the saved
// state exists before the tutorial does, and the manager aliases it
// (`using NoviceGuideState = Vesmark::NoviceGuideState;`).
#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

enum class NoviceGuideState : int {
  第一次战斗 = 0,
  解锁签到 = 1,
  解锁装备界面 = 2,
  第二次战斗 = 3,
  解锁挂机 = 4,
  第三次战斗 = 5,
  解锁商店 = 6,
  解锁载具界面 = 7,
  解锁挑战界面 = 8,
  引导结束 = 9,
};

VESMARK_ENUM_INFO(NoviceGuideState, "第一次战斗", "解锁签到", "解锁装备界面", "第二次战斗", "解锁挂机", "第三次战斗",
                  "解锁商店", "解锁载具界面", "解锁挑战界面", "引导结束")

}  // namespace Vesmark

#pragma once
// Vibration patterns by kind. The values are stored in content (buttons and switches name theirs);
// None plays nothing and is every widget's default.
#include <string_view>

namespace Vesmark {

enum class HapticType : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

// The haptics platform's pattern name of a kind ("RigidImpact"); empty for None and for values
// outside the list.
constexpr std::string_view HapticPatternName(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return "Selection";
    case HapticType::Success:
      return "Success";
    case HapticType::Warning:
      return "Warning";
    case HapticType::Failure:
      return "Failure";
    case HapticType::LightImpact:
      return "LightImpact";
    case HapticType::MediumImpact:
      return "MediumImpact";
    case HapticType::HeavyImpact:
      return "HeavyImpact";
    case HapticType::RigidImpact:
      return "RigidImpact";
    case HapticType::SoftImpact:
      return "SoftImpact";
    case HapticType::None:
      return {};
  }
  return {};
}

}  // namespace Vesmark

#pragma once
// Components and helpers shared by the content tests. The components record their hooks in one
// journal, so a test can see which hooks ran, in what order, and what their references held.
#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "tests/support/TempContent.h"

namespace Ember::ContentTest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// How many test components exist, so a test can see that a failed load freed what it made.
inline int& LiveComponents() {
  static int count = 0;
  return count;
}

class Counted : public Component {
 public:
  Counted() { ++LiveComponents(); }
  ~Counted() override { --LiveComponents(); }
};

// Records Awake and OnEnable with its label and where its references point at that moment.
class Recorder : public Counted {
  EMBER_COMPONENT(ContentRecorder)
 public:
  static void Fields(FieldList<Recorder>& f) {
    f.Add("label", &Recorder::label);
    f.Add("target", &Recorder::target);
  }
  void Awake() override {
    Journal().push_back(fmt::format("Awake {} -> {}", label, target ? target->Path() : std::string("none")));
  }
  void OnEnable() override { Journal().push_back("OnEnable " + label); }
  void OnDestroy() override { Journal().push_back("OnDestroy " + label); }

  std::string label;
  Ref<GameObject> target;
};

enum class SpinMode : std::uint8_t { Idle = 0, Slow = 1, Fast = 2 };

class Spinner : public Counted {
  EMBER_COMPONENT(ContentSpinner)
 public:
  static void Fields(FieldList<Spinner>& f) {
    f.Add("speed", &Spinner::speed);
    f.Add("count", &Spinner::count);
    f.Add("level", &Spinner::level);
    f.Add("axis", &Spinner::axis);
    f.Add("tint", &Spinner::tint);
    f.Add("mode", &Spinner::mode);
    f.Add("tags", &Spinner::tags);
    f.Add("partner", &Spinner::partner);
  }
  void Awake() override { Journal().push_back("Awake spinner " + Name()); }

  float speed = 1;
  int count = 0;
  std::uint8_t level = 0;
  Vec3 axis = Vec3::Up();
  Color tint;
  SpinMode mode = SpinMode::Idle;
  std::vector<std::string> tags;
  Ref<Spinner> partner;
};

// A component-typed reference to a Recorder, and a list of object references.
class Watcher : public Counted {
  EMBER_COMPONENT(ContentWatcher)
 public:
  static void Fields(FieldList<Watcher>& f) {
    f.Add("watched", &Watcher::watched);
    f.Add("others", &Watcher::others);
  }
  void Awake() override {
    Journal().push_back(fmt::format("Awake watcher {} -> {}", Name(), watched ? watched->label : std::string("none")));
  }

  Ref<Recorder> watched;
  std::vector<Ref<GameObject>> others;
};

inline void RegisterTestComponents(ComponentRegistry& registry = ComponentRegistry::Global()) {
  registry.Register<Recorder>();
  registry.Register<Spinner>();
  registry.Register<Watcher>();
}

// The object a test goes on to use; a missing one fails the test instead of crashing it.
template <typename T>
T& Need(T* p) {
  if (!p) throw std::runtime_error("expected an object, got none");
  return *p;
}
template <typename T>
T& Need(const Ref<T>& r) {
  return Need(r.Get());
}

inline std::filesystem::path DataContentDir() { return std::filesystem::path(VESMARK_TEST_DATA_DIR) / "content"; }

using Ember::Testing::TempContent;

}  // namespace Ember::ContentTest

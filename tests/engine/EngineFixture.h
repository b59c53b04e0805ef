#pragma once
// A fresh engine with no content, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember::Testing {

constexpr double kFrame = 1.0 / 60.0;

class EngineFixture : public ::testing::Test {
 protected:
  // Declared before the engine so it outlives the engine's teardown hooks.
  std::vector<std::string> journal;
  Engine engine;

  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.Tick(dt);
  }
  // Runs frames until `seconds` of wall time have passed.
  void Seconds(double seconds, double dt = kFrame) {
    for (double t = 0; t + 1e-9 < seconds; t += dt) engine.Tick(dt);
  }
};

// Appends "<name>.<hook>" to a shared journal for every hook it receives.
class Recorder : public Component {
  EMBER_COMPONENT(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  Recorder() = default;
  Recorder(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) {
    if (journal) journal->push_back(label.empty() ? what : label + "." + what);
  }
};

}  // namespace Ember::Testing

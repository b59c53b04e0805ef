#pragma once
// An engine over the shipped content with the device services' components registered.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/device/DeviceComponents.h"

namespace Vesmark::DeviceTest {

constexpr double kFrame = 1.0 / 60.0;

class DeviceFixture : public ::testing::Test {
 protected:
  DeviceFixture() {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterDeviceComponents(registry);
  }

  Ember::Engine engine{Ember::EngineOptions{.seed = 3, .contentDir = VESMARK_CONTENT_DIR}};

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Tick(kFrame);
  }
};

}  // namespace Vesmark::DeviceTest

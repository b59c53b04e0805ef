#pragma once
// An engine over the shipped content with the device services' components registered.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/device/DeviceComponents.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::DeviceTest {

using Ember::Testing::kFrame;

class DeviceFixture : public Ember::Testing::EngineFixture {
 protected:
  DeviceFixture() : EngineFixture({.seed = 3, .contentDir = VESMARK_CONTENT_DIR}) {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterDeviceComponents(registry);
  }
};

}  // namespace Vesmark::DeviceTest

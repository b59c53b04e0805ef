#pragma once
// An engine over a content folder of the test's own (the pool service's template and the effects'),
// with the engine, foundation and effect components registered.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/FoundationComponents.h"
#include "game/foundation/fx/FXComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempContent.h"
#include "tests/support/VecExpectations.h"

namespace Vesmark::Testing {

constexpr double kFXFrame = Ember::Testing::kFrame;

// The content folder (templates for the pool) is made before the engine and removed after it.
class FXFixture : protected Ember::Testing::OwnContent, public Ember::Testing::EngineFixture {
 protected:
  FXFixture() : EngineFixture({.seed = 5, .contentDir = content.Path()}) {
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterFoundationComponents(Ember::ComponentRegistry::Global());
    RegisterFXComponents(Ember::ComponentRegistry::Global());
    // Effects come from and go back to the pool service.
    content.WriteTemplate(
        "SYS Pool Manager",
        R"({"name": "SYS Pool Manager", "components": [{"type": "PoolManager"}, {"type": "ObjectPool"}]})");
  }

  // An object that wakes only when Wake is called, so a test sets every field (and every base
  // value the components read when they wake) first, as a content document would.
  Ember::GameObject* Dormant(const std::string& name, Ember::GameObject* parent = nullptr) {
    Ember::GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }
  static void Wake(Ember::GameObject* o) { o->SetActive(true); }
};

using Ember::Testing::ExpectNear;

}  // namespace Vesmark::Testing

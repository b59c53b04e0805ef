/*
 * Tests the small helpers for random list elements, layers and layer masks, together with the
 * constants for layer numbers and event names. The random tests run a second generator, or compare
 * the engine generator's state, to show how many draws a call makes. The layer tests build a small
 * object tree and a table of masks. The constants are put into sets, where a duplicate shows as a
 * smaller size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/Events.h"
#include "game/foundation/base/LayerMaskUtils.h"
#include "game/foundation/base/ListUtils.h"
#include "game/foundation/base/StringManager.h"

namespace Vesmark {
namespace {

TEST(ListUtilsRandom, DrawsEveryIndexFromTheEnginesSource) {
  Ember::Engine engine{Ember::EngineOptions{.seed = 5}};
  // Same seed as the engine, so it stays in step as long as each call to the helper makes exactly
  // one draw.
  Ember::Random same(5);
  const std::vector<std::string> tips{"a", "b", "c", "d"};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string drawn = ListUtils::Random(tips);
    // The upper bound of the whole-number range is exclusive: Range(0, 4) gives 0 to 3, the valid
    // indices of the four tips.
    EXPECT_EQ(drawn, tips[static_cast<std::size_t>(same.Range(0, 4))]);
    seen.insert(drawn);
  }
  EXPECT_EQ(seen.size(), tips.size());  // the last element is drawn too
}

// The default depends on the element type: 0 for a number, null for a pointer and an empty
// reference for a Ref. A null list pointer is treated like an empty list.
TEST(ListUtilsRandom, EmptyOrMissingListGivesTheDefaultWithoutDrawing) {
  Ember::Engine engine{Ember::EngineOptions{.seed = 5}};
  std::uint64_t before = engine.GetRandom().State();
  const std::vector<int> empty;
  const std::vector<Ember::GameObject*>* missing = nullptr;
  EXPECT_EQ(ListUtils::Random(empty), 0);
  EXPECT_EQ(ListUtils::Random(missing), nullptr);
  EXPECT_FALSE(ListUtils::Random(std::vector<Ember::Ref<Ember::GameObject>>{}));
  // Compared before the one-element call below, so only the empty and missing lists are judged. An
  // extra draw there would shift every later random result of a seeded run.
  EXPECT_EQ(engine.GetRandom().State(), before);
  const std::vector<int> one{7};
  EXPECT_EQ(ListUtils::Random(&one), 7);
}

TEST(LayerMaskUtilsSetLayerAllChildren, ReachesInactiveDescendants) {
  Ember::Engine engine;
  Ember::GameObject* root = engine.CreateObject("Soldier");
  Ember::GameObject* body = engine.CreateObject("Body", root);
  Ember::GameObject* weapon = engine.CreateObject("Weapon", body);
  Ember::GameObject* hidden = engine.CreateObject("Hidden", root);
  Ember::GameObject* belowHidden = engine.CreateObject("BelowHidden", hidden);
  // This makes BelowHidden inactive through its parent while its own flag stays on; Weapon,
  // switched off next, is an inactive leaf. A walk that visited only active objects would miss all
  // three.
  hidden->SetActive(false);
  weapon->SetActive(false);
  Ember::GameObject* other = engine.CreateObject("Other");

  LayerMaskUtils::SetLayerAllChildren(*root, StringManager::debrisLayerIndex);

  for (Ember::GameObject* o : {root, body, weapon, hidden, belowHidden})
    EXPECT_EQ(o->Layer(), StringManager::debrisLayerIndex) << o->Name();
  // An object outside the tree keeps the starting layer 0, so the change does not spread beyond
  // the root that was passed in.
  EXPECT_EQ(other->Layer(), 0);
}

// Layers outside 0 to 31 have to be refused before any shift, because shifting a 32-bit value by
// 32 or by a negative count is undefined in C++. On common processors the count wraps, so layer 32
// would read bit 0 and seem included in the full mask.
TEST(LayerMaskUtilsIncludes, TestsTheLayersBit) {
  struct Case {
    std::uint32_t mask;
    int layer;
    bool included;
  };
  const Case cases[] = {
      {.mask = 1u << 8, .layer = 8, .included = true},
      {.mask = 1u << 8, .layer = 9, .included = false},
      {.mask = (1u << 8) | (1u << 28), .layer = 28, .included = true},
      {.mask = 1u, .layer = 0, .included = true},
      {.mask = 0x80000000u, .layer = 31, .included = true},   // the top bit
      {.mask = 0xFFFFFFFFu, .layer = 32, .included = false},  // no layer beyond 31, even in a full mask
      {.mask = 0xFFFFFFFFu, .layer = -1, .included = false},
      {.mask = 0u, .layer = 5, .included = false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayerMaskUtils::Includes(c.mask, c.layer), c.included) << c.mask << " " << c.layer;
}

// The battle code keys physics on these numbers, so two names on one layer would silently merge
// two kinds of object.
TEST(StringManagerLayers, NumbersAreDistinctEngineLayers) {
  namespace S = StringManager;
  const std::array indices{S::bulletLayerIndex,       S::buildingLayerIndex,  S::enemyLayerIndex,
                           S::enemyVehLayerIndex,     S::debrisLayerIndex,    S::bulletEnemyLayerIndex,
                           S::missileEnemyLayerIndex, S::supportLayerIndex,   S::bombLayerIndex,
                           S::patrollerLayerIndex,    S::enemyBombLayerIndex, S::enemyWeaponLayerIndex,
                           S::groundLayerIndex,       S::skyLayerIndex};
  std::set<int> distinct(indices.begin(), indices.end());
  EXPECT_EQ(distinct.size(), indices.size());
  for (int layer : indices) {
    EXPECT_GE(layer, 0);
    EXPECT_LT(layer, Ember::kLayerCount);
  }
  // Checked at compile time, so a mismatch stops the build instead of failing a run.
  static_assert(S::untaggedTagName == Ember::kUntaggedTag, "objects start with the engine's untagged tag");
}

TEST(EventsNames, AreDistinct) {
  namespace E = Events;
  const std::array<std::string_view, 11> names{
      E::BOMB_EXPLODED,          E::GAME_STATE_CHANGED,      E::INPUT_POINTER_DOWN,        E::INPUT_POINTER_UP,
      E::INPUT_POINTER_MOVE,     E::UI_OPTIONS_OPEN,         E::UI_OPTIONS_CLOSE,          E::UI_BUTTON_PAUSE,
      E::UI_BUTTON_SWITCH_AUDIO, E::UI_BUTTON_SWITCH_HAPTIC, E::UI_BUTTON_SELECTOR_QUALITY};
  // A string_view compares its characters and not its address, so two constants with the same text
  // collapse into one entry even if they are separate literals.
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace Vesmark

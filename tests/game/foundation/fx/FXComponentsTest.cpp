/*
 * Writes one authored template, instantiates it by name and compares the fields of the resulting
 * components with the text. No frame is run, so what is checked comes from loading and waking
 * alone. The type and field names in the template have to match the registered ones, odd spellings
 * included.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/LineRenderer.h"
#include "game/foundation/fx/FXCurves.h"
#include "game/foundation/fx/FXLineRendererCircle.h"
#include "game/foundation/fx/FXMoveTo.h"
#include "tests/game/foundation/fx/FXTestSupport.h"

namespace Vesmark {
namespace {

// Every effect component as a designer writes it, read through the registered field lists.
constexpr const char* kReward = R"({
  "name": "Reward Spark",
  "components": [
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
    {"type": "LineRenderer"},
    {"type": "FXLineRendererCircle", "fields": {"vertexCount": 12, "lineWidth": 0.05, "radius": 1.5}},
    {"type": "FXAlphaCurve", "fields": {"curve": {"keys": [[0, 1], [1, 0]]}, "duration": 0.5,
                                        "loop": false, "destroyWhenComplete": true, "ignoreTimeScale": true}},
    {"type": "FXScaleCurve", "fields": {"curve": {"keys": [[0, 2], [1, 2]]}, "mutiplier": false}},
    {"type": "FXRotationCurve", "fields": {"curve": {"keys": [[0, 0], [1, 90]]}, "y": true}},
    {"type": "FXMoveTo", "fields": {"moveType": 2, "bezierOffset": [0, 2, 0], "bezierSpeed": 0.5,
                                    "threshold": 0.2, "targetPos": [3, 0, 0], "target": null}}
  ]
})";

class FXComponentsTest : public Testing::FXFixture {};

TEST_F(FXComponentsTest, EveryComponentReadsItsAuthoredFields) {
  // The template has to be written before Instantiate asks for it by name.
  content.WriteTemplate("Reward Spark", kReward);
  Ember::GameObject* o = engine.GetResources().Instantiate("Reward Spark");
  ASSERT_NE(o, nullptr);

  auto* ring = o->GetComponent<FXLineRendererCircle>();
  ASSERT_NE(ring, nullptr);
  // The template gives the LineRenderer no fields, so the 12 points and the width of 0.05 must
  // come from the ring component, which has built its ring by the time Instantiate returns.
  EXPECT_EQ(o->GetComponent<Ember::LineRenderer>()->PositionCount(), 12);
  EXPECT_FLOAT_EQ(o->GetComponent<Ember::LineRenderer>()->widthMultiplier, 0.05f);
  EXPECT_FLOAT_EQ(ring->radius, 1.5f);

  auto* alpha = o->GetComponent<FXAlphaCurve>();
  ASSERT_NE(alpha, nullptr);
  EXPECT_FLOAT_EQ(alpha->duration, 0.5f);
  EXPECT_TRUE(alpha->destroyWhenComplete);
  EXPECT_TRUE(alpha->ignoreTimeScale);
  // The base comes from the alpha authored on the CanvasGroup, not from the curve, whose first
  // value is 1.
  EXPECT_FLOAT_EQ(alpha->BaseAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(alpha->curve.Evaluate(0.5f), 0.5f);

  ASSERT_NE(o->GetComponent<FXScaleCurve>(), nullptr);
  // A new component multiplies by its base, so false shows that the field was read.
  EXPECT_FALSE(o->GetComponent<FXScaleCurve>()->mutiplier);
  ASSERT_NE(o->GetComponent<FXRotationCurve>(), nullptr);
  EXPECT_TRUE(o->GetComponent<FXRotationCurve>()->y);

  auto* mover = o->GetComponent<FXMoveTo>();
  ASSERT_NE(mover, nullptr);
  // The template stores the path as the number 2, so changing the enumerators' values would change
  // what authored content means.
  EXPECT_EQ(mover->moveType, FXMoveTo::MoveType::Bezier);
  EXPECT_FLOAT_EQ(mover->bezierSpeed, 0.5f);
  EXPECT_FLOAT_EQ(mover->threshold, 0.2f);
  Testing::ExpectNear(mover->bezierOffset, {0, 2, 0});
  Testing::ExpectNear(mover->targetPos, {3, 0, 0});
}

}  // namespace
}  // namespace Vesmark

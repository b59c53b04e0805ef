/*
 * Makes a row object's children match a star total and then lights a run of them by switching
 * their active flags. InitStar fills starArray and StarCount works only through that array, so a
 * count given before the row is built lights nothing. Building the row again does not apply the
 * stored count, so the count has to be set again afterwards.
 */
#include "game/foundation/ui/UIArmamentStars.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

void UIArmamentStars::Fields(Ember::FieldList<UIArmamentStars>& f) {
  f.Add("totalStarCount", &UIArmamentStars::totalStarCount);
  f.Add("starImgPrefab", &UIArmamentStars::starImgPrefab);
}

void UIArmamentStars::InitStar() {
  Ember::GameObject& row = GetGameObject();
  const int total = std::max(totalStarCount, 0);
  starArray.assign(static_cast<std::size_t>(total), {});
  // With a total of 5 and 3 children, taken is 3 and two stars are made; with 7 children, taken is
  // 5 and the last two are destroyed.
  const int taken = std::min(row.ChildCount(), total);
  for (int i = 0; i < taken; ++i) starArray[static_cast<std::size_t>(i)] = row.Child(i);
  for (int i = taken; i < total; ++i) {
    Ember::GameObject* star = GetEngine().GetResources().Instantiate(starImgPrefab, &row);
    if (!star) {
      Ember::Log::Errorf("UIArmamentStars on '{}': starImgPrefab '{}' could not be made; the row has {} of {} stars",
                         row.Path(), starImgPrefab, i, total);
      // The slots from i on stay empty, and StarCount skips them.
      break;
    }
    starArray[static_cast<std::size_t>(i)] = star;
  }
  // At once rather than at the end of the frame, so a card that reuses the row can count it.
  for (int i = row.ChildCount() - 1; i >= total; --i) GetEngine().DestroyImmediate(row.Child(i));
}

void UIArmamentStars::StarCount(int count) {
  // Kept unclamped: with 5 stars and a count of 7, five light up but the getter returns 7.
  starCount = count;
  for (Ember::Ref<Ember::GameObject>& star : starArray)
    if (Ember::GameObject* s = star.Get()) s->SetActive(false);
  const int shown = std::clamp(count, 0, static_cast<int>(starArray.size()));
  for (int i = 0; i < shown; ++i)
    if (Ember::GameObject* s = starArray[static_cast<std::size_t>(i)].Get()) s->SetActive(true);
}

}  // namespace Vesmark

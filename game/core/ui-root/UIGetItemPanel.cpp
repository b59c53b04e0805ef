/*
 * Shows rewards flying in and credits currency as it lands. GetCurrencyAnim splits an amount into
 * shares, and FlyIcon records each share as a flight before it animates an icon for it. Arrive
 * takes the flight off the list and credits it, whether the icon landed, was killed on the way or
 * never existed; OnDestroy credits what is still listed. The flight list is thus the one record of
 * what is owed, and leaving it is what stops a share from being paid twice. Item cards use the
 * same layer but credit nothing.
 */
#include "game/core/ui-root/UIGetItemPanel.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/foundation/base/PoolManager.h"

namespace Vesmark {

void UIGetItemPanel::Fields(Ember::FieldList<UIGetItemPanel>& f) {
  f.Add("showItemPage", &UIGetItemPanel::showItemPage);
  f.Add("currencySpawnPos", &UIGetItemPanel::currencySpawnPos);
  f.Add("getItemSpawnPos", &UIGetItemPanel::getItemSpawnPos);
  f.Add("armSavePos", &UIGetItemPanel::armSavePos);
  f.Add("goldCoinUIPrefab", &UIGetItemPanel::goldCoinUIPrefab);
  f.Add("developUIPrefab", &UIGetItemPanel::developUIPrefab);
  f.Add("showItemUIPrefab", &UIGetItemPanel::showItemUIPrefab);
  f.Add("itemEnlargeDuration", &UIGetItemPanel::itemEnlargeDuration);
  f.Add("moveDuration", &UIGetItemPanel::moveDuration);
  f.Add("coinSpawnCount", &UIGetItemPanel::coinSpawnCount);
  f.Add("developSpawnCount", &UIGetItemPanel::developSpawnCount);
  f.Add("coinSideLength", &UIGetItemPanel::coinSideLength);
  f.Add("itemSideLength", &UIGetItemPanel::itemSideLength);
}

// The shares add up to count, with any remainder as one extra share. 45 coins give (45 + 9) / 10 =
// 5 shares of 9; 95 give 10 shares of 9 and one of 5. With coinSpawnCount 20, 250 coins give 20
// shares of 12 and one of 10. The spawn counts must be above 0, or larger amounts yield no shares
// and nothing is credited.
std::vector<int> UIGetItemPanel::SplitCurrency(CurrencyType type, int count, int coinSpawnCount,
                                               int developSpawnCount) {
  if (count <= 0) return {};
  int n = 0;
  if (type == CurrencyType::金币) {
    n = count < 100 ? (count + 9) / 10 : coinSpawnCount;
  } else {
    n = count < 5 ? count : developSpawnCount;
  }
  if (n <= 0) return {};
  std::vector<int> shares(static_cast<std::size_t>(n), count / n);
  if (count % n > 0) shares.push_back(count % n);
  return shares;
}

namespace {

// A box made a moment ago has never been laid out, and its first layout would put it back at its
// template's anchored position, dropping the spawn position; laid out now, a move is adopted.
Ember::Transform& PlaceableTransform(Ember::GameObject& object) {
  if (const auto* rect = object.GetComponent<Ember::RectTransform>()) rect->SyncTransform();
  return object.GetTransform();
}

}  // namespace

void UIGetItemPanel::GetCurrencyAnim(CurrencyType type, int count, Ember::Vec3 savePos) {
  if (count < 0) {
    // Nothing is taken from the player by a reward; a negative amount is a caller's mistake.
    Ember::Log::Warningf("reward fly-in: {} {} is not a reward; nothing is shown or credited", count, EnumName(type));
    return;
  }
  for (int share : SplitCurrency(type, count, coinSpawnCount, developSpawnCount)) FlyIcon(type, share, savePos);
}

void UIGetItemPanel::FlyIcon(CurrencyType type, int share, Ember::Vec3 savePos) {
  const int id = nextFlightId_++;
  // Listed before the icon is requested, so the path without an icon can settle it through Arrive
  // too.
  flights_.push_back(Flight{.id = id, .type = type, .share = share});

  const std::string& templateName = type == CurrencyType::金币 ? goldCoinUIPrefab : developUIPrefab;
  PoolManager* pool = PoolManager::Instance();
  Ember::GameObject* icon = pool ? pool->Spawn(templateName, showItemPage.Get()) : nullptr;
  if (!icon) {
    // No icon to show (logged by the pool): the reward is still the player's.
    Ember::Log::Warningf("reward fly-in: no icon from template \"{}\"; {} {} credited at once", templateName, share,
                         EnumName(type));
    Arrive(id, false);
    return;
  }
  // back() is still this flight only as long as spawning an icon does not start another one.
  flights_.back().icon = Ember::Ref<Ember::GameObject>(icon);

  Ember::Transform& t = PlaceableTransform(*icon);
  const Ember::Vec3 centre = currencySpawnPos ? currencySpawnPos->GetTransform().LocalPosition() : Ember::Vec3{};
  // The start is a local position in the layer, whereas savePos is the counter's world position.
  t.SetLocalPosition(GetRandomSpawnPos(centre, coinSideLength));
  t.SetLocalScale({0, 0, 0});

  // The tween can outlive the panel; the reference then yields null and the callbacks do nothing.
  Ember::Ref<UIGetItemPanel> self(this);
  Ember::Sequence::Create()
      .Append(Ember::Tween::Scale(t, 1.0f, itemEnlargeDuration))
      .Append(Ember::Tween::Move(t, savePos, moveDuration))
      .SetTarget(icon)
      .OnComplete([self, id] {
        if (UIGetItemPanel* panel = self.Get()) panel->Arrive(id, true);
      })
      // Killed on the way (a kill-all, the icon destroyed): the share is credited where it is.
      .OnKill([self, id] {
        if (UIGetItemPanel* panel = self.Get()) panel->Arrive(id, false);
      });
}

void UIGetItemPanel::Arrive(int flightId, bool returnIcon) {
  auto it = std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.id == flightId; });
  if (it == flights_.end()) return;  // credited and forgotten already
  // Copied and erased before crediting, because the currency publishes its change and a listener
  // may start new flights, which would invalidate the iterator.
  Flight flight = *it;
  flights_.erase(it);
  Credit(flight);
  // After a kill the icon may be on its way to destruction, so it is not handed back to the pool.
  if (!returnIcon) return;
  if (Ember::GameObject* icon = flight.icon.Get()) {
    if (PoolManager* pool = PoolManager::Instance()) pool->Despawn(icon);
  }
}

void UIGetItemPanel::Credit(Flight& flight) {
  if (flight.credited) return;
  flight.credited = true;
  if (flight.type == CurrencyType::金币) {
    PlayerManager::SetCoin(PlayerManager::GetCoin() + flight.share);
  } else {
    PlayerManager::SetDevelopPoint(PlayerManager::GetDevelopPoint() + flight.share);
  }
}

void UIGetItemPanel::OnDestroy() {
  // A quit or the end of the run while icons fly: what was claimed is credited now. The list is
  // taken first, since crediting publishes to counters that may act on the panel.
  std::vector<Flight> left;
  left.swap(flights_);
  // The panel's list is empty by now, so a tween callback that still comes finds no flight and
  // credits nothing more.
  for (Flight& f : left) Credit(f);
}

void UIGetItemPanel::GetItemAnim(ShopItemType type, const std::string& profile, Ember::Color slotColor) {
  if (showItemUIPrefab.empty()) {
    Ember::Log::Warningf("reward fly-in: showItemUIPrefab is \"\"; the item card of \"{}\" is not shown", profile);
    return;
  }
  Ember::GameObject* card = GetEngine().GetResources().Instantiate(showItemUIPrefab, showItemPage.Get());
  if (!card) return;  // the resources logged the missing template

  Ember::Transform& t = PlaceableTransform(*card);
  const Ember::Vec3 centre = getItemSpawnPos ? getItemSpawnPos->GetTransform().LocalPosition() : Ember::Vec3{};
  t.SetLocalPosition(GetRandomSpawnPos(centre, itemSideLength));
  for (IShowItemCard* filler : card->GetComponents<IShowItemCard>()) filler->ShowItem(type, profile, slotColor);
  // Set after the fillers have run, so the card grows from nothing whatever scale they leave.
  t.SetLocalScale({0, 0, 0});

  Ember::Sequence sequence = Ember::Sequence::Create();
  // The card rests for twice the time it took to grow: with 0.5 s it grows until 0.5 s and leaves
  // at 1.5 s.
  sequence.Append(Ember::Tween::Scale(t, 0.8f, itemEnlargeDuration)).AppendInterval(2 * itemEnlargeDuration);
  const int kind = ToInt(type);
  // Relies on the numeric order of ShopItemType: types from 武器 to 碎片 fly off and are destroyed.
  // Others, or all when armSavePos is unset, stay on the layer until something such as
  // ClearCurrencyGO removes them.
  if (kind >= ToInt(ShopItemType::武器) && kind <= ToInt(ShopItemType::碎片) && armSavePos) {
    Ember::Ref<Ember::GameObject> cardRef(card);
    sequence.Append(Ember::Tween::Move(t, armSavePos->GetTransform().Position(), moveDuration))
        .AppendCallback([cardRef] {
          if (Ember::GameObject* live = cardRef.Get()) Ember::Engine::Current()->Destroy(live);
        });
  }
  sequence.SetTarget(card);
}

Ember::Vec3 UIGetItemPanel::GetRandomSpawnPos(Ember::Vec3 spawnPos, float side) {
  Ember::Random& random = GetEngine().GetRandom();
  // side is the reach to each side, not the full width: 100 spreads the icons over a square of 200
  // x 200 around the centre.
  spawnPos.x += random.Range(-side, side);
  spawnPos.y += random.Range(-side, side);
  return spawnPos;
}

void UIGetItemPanel::ClearCurrencyGO() {
  Ember::GameObject* layer = showItemPage.Get();
  if (!layer) return;
  // Goes from last to first, so the remaining indices hold even if a child leaves the list at
  // once. Currency icons still in flight are destroyed as well.
  for (int i = layer->ChildCount() - 1; i >= 0; --i) GetEngine().Destroy(layer->Child(i));
}

}  // namespace Vesmark

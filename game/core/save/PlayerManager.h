#pragma once
// The two currencies and the three saved switches, as the rest of the game reads and changes
// them. A currency change is stored in the live state, written to the save file (both
// currencies, one replacement) and then published to the subscribers, in that order, inside the
// setter; an unchanged value is still written and published. There is no lower bound: callers
// check prices before they subtract.
//
// The switches only read and write the live state; the settings functions of the game hub apply
// and save them.
#include "engine/events/Subject.h"

namespace Vesmark {

class PlayerManager {
 public:
  static int GetCoin();
  static void SetCoin(int value);
  static int GetDevelopPoint();
  static void SetDevelopPoint(int value);

  static bool GetHasSound();
  static void SetHasSound(bool value);
  static bool GetHasHaptic();
  static void SetHasHaptic(bool value);
  static bool GetEnabledGreenScreen();
  static void SetEnabledGreenScreen(bool value);

  // Each currency's new value, published synchronously in subscription order.
  static inline Ember::Subject<int> coinSubject;
  static inline Ember::Subject<int> developPointSubject;
};

}  // namespace Vesmark

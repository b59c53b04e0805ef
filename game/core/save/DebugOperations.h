#pragma once
// The debug operations of the settings page that change the currencies. They go through the
// currency facade, so both currencies are saved and published as for any other change; the
// debug operations that change other state live with that state's manager.

namespace Vesmark::DebugOperations {

// Adds 10,000,000 gold and 10,000,000 development points. A total stops at the largest int
// instead of wrapping round to a debt.
void GetLotGoldCoin();

}  // namespace Vesmark::DebugOperations

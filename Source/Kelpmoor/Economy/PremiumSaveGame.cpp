#include "Kelpmoor/Economy/PremiumSaveGame.h"

// Declaration order is the file's field order.
KP_BEGIN_CLASS(UPremiumSaveGame)
KP_PROPERTY(SaveVersion, Plain)
KP_PROPERTY(LidsBalance, Plain)
KP_PROPERTY(Ledger, Plain)
KP_PROPERTY(OwnedItems, Plain)
KP_PROPERTY(ClaimedEarnKeys, Plain)
KP_PROPERTY(EquippedCosmeticByType, Plain)
KP_PROPERTY(EarnDay, Plain)
KP_PROPERTY(LidsEarnedOnEarnDay, Plain)
KP_PROPERTY(AppliedReceiptIds, Plain)
KP_PROPERTY(DeferredEarnings, Plain)
KP_END_CLASS()

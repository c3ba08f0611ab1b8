#pragma once
// What tipping a load at a drop-off is likely to earn and cost the company before the van goes there:
// the pay for the load at today's prices (with the cards' value multiplier and the drop-off's disposal
// fee), and the fee of the paid weighbridge the drop-off stands behind, unless the van is inside already.
// Wayfinding ranks the places that take a load by it and shows the fee on its card.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;
class AHaulageDestination;
class ASorvoVanPawn;
class AWasteDropOffPointBase;
class AWeighbridgeCheckpoint;

struct FDropOffVisitQuote
{
    // The kilograms priced.
    float LoadKg = 0.f;
    // What the place pays for them (never below what the disposal fee takes off).
    float Pay = 0.f;
    // A weighbridge fee stands between the van and the place.
    bool bWeighbridgeFee = false;
    FWeighbridgeFeeQuote EntryFee;
    // The funds the fee is paid from.
    float Funds = 0.f;

    float GetFee() const { return bWeighbridgeFee ? EntryFee.TotalFee : 0.f; }
    float GetNet() const { return Pay - GetFee(); }
    bool IsAffordable() const { return GetFee() <= Funds + 0.005f; }
    // The fee can be paid and the load pays at least as much as the visit costs.
    bool PaysItsWay() const { return IsAffordable() && GetNet() >= -0.005f; }
    // Ahead of Other for the same load: a visit that pays its way before one that does not; between two
    // that do not, the smaller loss. False between equals (the caller's distance decides then).
    bool IsBetterThan(const FDropOffVisitQuote& Other) const;
};

// The paid entrance in front of a drop-off marked as standing behind a weighbridge: the nearest
// weighbridge checkpoint; null for a drop-off that is not marked, or when the level has none.
AWeighbridgeCheckpoint* FindEntryWeighbridge(const AWasteDropOffPointBase* DropOff);

// LoadKg of Type at the drop-off for Truck (no truck: the pay alone, no fee).
FDropOffVisitQuote QuoteDropOffVisit(const AWasteDropOffPointBase* DropOff, const ASorvoVanPawn* Truck, EWasteType Type, float LoadKg);
// The same at a haulage destination's direct unloading (no weighbridge stands in front of one).
FDropOffVisitQuote QuoteDestinationVisit(const AHaulageDestination* Destination, const ASorvoVanPawn* Truck, EWasteType Type,
                                         float LoadKg);

// The line a player reads before going: "No fee to tip - your load pays about £6.90", or "Weighbridge fee
// £126.84 (truck £125.00 + trash £1.84) - your load pays about £14.72"; without a load the pay is left out.
FString DescribeDropOffVisit(const FDropOffVisitQuote& Quote);

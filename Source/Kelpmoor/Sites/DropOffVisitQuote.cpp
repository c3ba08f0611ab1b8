/*
 * Prices a visit before it is made. Both quote functions fill the same record from EstimatePay and
 * FundsOf, and QuoteDropOffVisit adds an entry fee when a weighbridge still lies ahead of the van.
 * IsBetterThan then compares two such records, and DescribeDropOffVisit turns one into text.
 * Nothing is charged or stored here.
 */
#include "Kelpmoor/Sites/DropOffVisitQuote.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

namespace
{
// What LoadKg of Type sells for at today's price, the cards' value multiplier on it, less a disposal fee
// per tonne.
float EstimatePay(const AActor* Place, EWasteType Type, float LoadKg, float DisposalFeePerTon)
{
    const float Tonnes = FMath::Max(LoadKg, 0.f) * 0.001f;
    const UWasteMarketSubsystem* Market = UWasteMarketSubsystem::Get(Place);
    // With no market the estimate is zero, and the disposal fee is left out as well.
    if (!Market) return 0.f;
    const UCardSubsystem* Cards = UCardSubsystem::Get(Place);
    const float Price = Market->GetCurrentPricePerTonForWasteType(Type) * (Cards ? Cards->GetWasteValueMultiplier(Type) : 1.f);
    // Negative when the fee per tonne exceeds the price. For 500 kg at 120 per tonne, a card
    // multiplier of 1.1 and a fee of 20, this is 132 * 0.5 - 0.5 * 20 = 56.
    return Price * Tonnes - Tonnes * DisposalFeePerTon;
}

float FundsOf(const AActor* Place)
{
    const UGameInstance* Instance = Place ? Place->GetGameInstance() : nullptr;
    const USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    return Economy ? Economy->GetFunds() : 0.f;
}
} // namespace

bool FDropOffVisitQuote::IsBetterThan(const FDropOffVisitQuote& Other) const
{
    if (PaysItsWay() != Other.PaysItsWay()) return PaysItsWay();
    // Two visits that both pay their way are equals here, whatever their nets, so neither call
    // order returns true.
    if (PaysItsWay()) return false;
    // Neither pays its way: one the funds can pay for first, then the smaller loss.
    if (IsAffordable() != Other.IsAffordable()) return IsAffordable();
    // Nets of -3.00 and -7.50 put the first ahead; a difference within half a penny counts as a
    // tie.
    return GetNet() > Other.GetNet() + 0.005f;
}

AWeighbridgeCheckpoint* FindEntryWeighbridge(const AWasteDropOffPointBase* DropOff)
{
    UWorld* World = DropOff ? DropOff->GetWorld() : nullptr;
    if (!World || !DropOff->bRequiresWeighBridge) return nullptr;
    AWeighbridgeCheckpoint* Best = nullptr;
    double BestSq = 0.0;
    const FVector At = DropOff->GetActorLocation();
    for (TActorIterator<AWeighbridgeCheckpoint> It(World); It; ++It)
    {
        if ((*It)->IsActorBeingDestroyed()) continue;
        // Height is ignored, and squared distances are enough for finding the smallest.
        const double DistSq = FVector::DistSquared2D((*It)->GetActorLocation(), At);
        // On equal distances the checkpoint found first stays.
        if (Best && DistSq >= BestSq) continue;
        Best = *It;
        BestSq = DistSq;
    }
    return Best;
}

FDropOffVisitQuote QuoteDropOffVisit(const AWasteDropOffPointBase* DropOff, const ASorvoVanPawn* Truck, EWasteType Type, float LoadKg)
{
    FDropOffVisitQuote Quote;
    // This quote is all zeros, which PaysItsWay accepts; callers that need a real place must check
    // for null themselves.
    if (!DropOff) return Quote;
    Quote.LoadKg = FMath::Max(LoadKg, 0.f);
    Quote.Pay = EstimatePay(DropOff, Type, Quote.LoadKg, DropOff->DisposalFeePerTon);
    Quote.Funds = FundsOf(DropOff);
    const AWeighbridgeCheckpoint* Entry = Truck ? FindEntryWeighbridge(DropOff) : nullptr;
    if (!Entry) return Quote;
    // Once through the gate the fee is paid: the gate holds the van's admission while it is open, and a
    // van nearer the drop-off than its weighbridge stands is inside the site.
    const AAccessGate* Gate = Entry->ControlledGate;
    const bool bAdmitted = Gate && Gate->IsAuthorizedFor(Truck);
    const FVector At = DropOff->GetActorLocation();
    // A weighbridge 3000 cm from the drop-off and a van 2000 cm from it means the van is past the
    // entrance. This also decides when the weighbridge controls no gate.
    const bool bInside =
        FVector::DistSquared2D(Truck->GetActorLocation(), At) < FVector::DistSquared2D(Entry->GetActorLocation(), At);
    if (bAdmitted || bInside) return Quote;
    Quote.bWeighbridgeFee = true;
    Quote.EntryFee = Entry->CalculateFee(Truck);
    return Quote;
}

FDropOffVisitQuote QuoteDestinationVisit(const AHaulageDestination* Destination, const ASorvoVanPawn* Truck, EWasteType Type,
                                         float LoadKg)
{
    FDropOffVisitQuote Quote;
    if (!Destination) return Quote;
    Quote.LoadKg = FMath::Max(LoadKg, 0.f);
    const AWasteDropOffPointBase* Point = Destination->DirectUnloadPoint;
    // A linked unload point's fee takes precedence over the destination's own.
    Quote.Pay = EstimatePay(Destination, Type, Quote.LoadKg, Point ? Point->DisposalFeePerTon : Destination->DirectUnloadFeePerTon);
    Quote.Funds = FundsOf(Destination);
    return Quote;
}

FString DescribeDropOffVisit(const FDropOffVisitQuote& Quote)
{
    FString Line = Quote.bWeighbridgeFee ? FString::Printf(TEXT("Weighbridge fee %s"), *FormatMoney(Quote.GetFee(), 2))
                                         : FString(TEXT("No fee to tip"));
    // Less than half a kilogram is treated as no load.
    if (Quote.LoadKg < 0.5f) return Line;
    if (Quote.Pay >= 0.f) return Line + FString::Printf(TEXT(" - your load pays about %s"), *FormatMoney(Quote.Pay, 2));
    // The sign is turned so that a pay of -3.20 reads as a cost of 3.20.
    return Line + FString::Printf(TEXT(" - tipping your load costs about %s"), *FormatMoney(-Quote.Pay, 2));
}

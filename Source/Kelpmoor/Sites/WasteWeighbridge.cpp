/*
 * Buys a van's cargo when the van drives into the trigger box. BeginPlay binds the overlap
 * handlers; the begin handler notes the van as weighed and runs the deposit, which takes its costs
 * from WeighVehicle, values the loads at market prices, passes both to the economy and empties the
 * van. The end handler forgets the van once it has left, which is what allows its next weighing.
 * Loads sold here don't go towards contracts, so the player is told where they would have counted.
 */
#include "Kelpmoor/Sites/WasteWeighbridge.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/CurveFloat.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(AWasteWeighbridge)
KP_REFERENCE(WeighTrigger, Plain)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(BaseDisposalCost, Editable)
KP_PROPERTY(FreeAllowanceKg, Editable)
KP_PROPERTY(CostPerKgOverAllowance, Editable)
KP_REFERENCE(WeightToSurchargeCurve, Editable)
KP_END_CLASS()

AWasteWeighbridge::AWasteWeighbridge()
{
    // Overlap events drive everything here, so no tick is needed.
    PrimaryActorTick.bCanEverTick = false;
    WeighTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("WeighTrigger")));
    SetRootComponent(WeighTrigger);
    // Half sizes in cm: the trigger is 8 m long, 5 m wide and 2 m high.
    WeighTrigger->SetBoxExtent(FVector(400.0, 250.0, 100.0), false);
    WeighTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
}

void AWasteWeighbridge::BeginPlay()
{
    Super::BeginPlay();
    if (!WeighTrigger) return;
    // The unique form keeps a handler from being bound twice, which would run it twice for one
    // overlap.
    WeighTrigger->OnComponentBeginOverlap.AddUniqueDynamic(this, &AWasteWeighbridge::HandleBeginOverlap);
    WeighTrigger->OnComponentEndOverlap.AddUniqueDynamic(this, &AWasteWeighbridge::HandleEndOverlap);
}

// Changes nothing, so it can be called just for a quote. With the default settings a 6200 kg van
// is 1200 kg over the allowance: 1200 * 0.08 = 96 surcharge, plus 25 base, gives 121. Without a
// van or its movement component only the site name is filled in.
FWasteSiteWeighingResult AWasteWeighbridge::WeighVehicle(const ASorvoVanPawn* Truck) const
{
    FWasteSiteWeighingResult Result;
    Result.SiteName = SiteName;
    const USorvoVanMovementComponent* Movement = Truck ? Truck->VanMovement : nullptr;
    if (!Movement) return Result;
    Result.MeasuredWeightKg = Movement->GetTotalMassKg();
    Result.bWasOverweight = Movement->IsOverweight();
    Result.BaseDisposalCost = BaseDisposalCost;
    // A curve replaces both the allowance and the rate per kg. Either way the surcharge is held at
    // 0 or above, so a light van earns no rebate.
    Result.WeightSurcharge = WeightToSurchargeCurve
                                 ? FMath::Max(WeightToSurchargeCurve->GetFloatValue(Result.MeasuredWeightKg), 0.f)
                                 : FMath::Max(Result.MeasuredWeightKg - FreeAllowanceKg, 0.f) * CostPerKgOverAllowance;
    Result.TotalSiteCost = Result.WeightSurcharge + Result.BaseDisposalCost;
    return Result;
}

void AWasteWeighbridge::ProcessDeposit(ASorvoVanPawn* Truck)
{
    USorvoVanMovementComponent* Movement = Truck ? Truck->VanMovement : nullptr;
    UCollectionComponent* Hold = Truck ? Truck->CollectionSphere : nullptr;
    if (!Movement || !Hold) return;
    // Weighing has to come before the cargo is cleared below, or the van would be charged at its
    // empty weight.
    FWasteSiteWeighingResult Result = WeighVehicle(Truck);
    UCardSubsystem* Cards = UCardSubsystem::Get(this);
    // Cards scale the total alone; the base cost and surcharge in the result keep their full
    // amounts, so they may no longer add up to it.
    if (Cards) Result.TotalSiteCost *= Cards->GetReductionMultiplier(ECardEffectType::WeighbridgeCostReduction);

    const UWasteMarketSubsystem* Market = UWasteMarketSubsystem::Get(this);
    float Gross = 0.f;
    for (const FWasteCargoLoad& Load : Hold->CargoLoads)
    {
        // Prices are per 1000 kg: 500 kg at 80 a ton is worth 40. Without a market the load counts
        // as 0.
        float Value = Market ? Market->GetCurrentPricePerTonForWasteType(Load.WasteType) * Load.WeightKg / 1000.f : 0.f;
        if (Cards) Value *= Cards->GetWasteValueMultiplier(Load.WasteType);
        Gross += Value;
    }
    UGameInstance* Instance = GetGameInstance();
    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        Economy->ProcessWasteSiteDeposit(Gross, Result);
    // Card uses are spent only after their multipliers have gone into this deposit, so a card on
    // its last use still applies to it.
    if (Cards)
    {
        Cards->ConsumeUsesForTrigger(ECardUsesTrigger::WeighbridgeUse);
        for (const FWasteCargoLoad& Load : Hold->CargoLoads) Cards->NotifyDisposalTransactionCompleted(Load.WasteType);
    }
    // Must run before ClearCargo, because it reads the hold's own list of loads.
    TellWhereContractsCount(Hold->CargoLoads);
    Hold->ClearCargo();
    // The movement component is given its cargo weight separately from the hold, so both have to
    // be emptied.
    Movement->SetCargoWeightKg(0.f);
    OnVehicleWeighed.Broadcast(Result);
}

void AWasteWeighbridge::TellWhereContractsCount(const TArray<FWasteCargoLoad>& Loads) const
{
    // The station buys a load outright; a contract counts only what is delivered at a drop-off point.
    // Each running contract this load would have served is told where its deliveries count.
    UGameInstance* Instance = GetGameInstance();
    const UFactoryContractSubsystem* Contracts = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
    URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (!Contracts || !Regions) return;
    for (const FWasteCargoLoad& Load : Loads)
    {
        // Remnants of 0.1 kg or less are not worth a message.
        if (Load.WeightKg <= 0.1f) continue;
        const FName Commodity = UWasteMarketSubsystem::GetCommodityIdForWasteType(Load.WasteType);
        for (const FFactoryContract& Contract : Contracts->GetActiveContracts())
        {
            // The margin of 0.0001 t absorbs float rounding: an objective of 10 t counts as met
            // from 9.9999 t.
            const bool bWanted = Contract.Objectives.ContainsByPredicate([&](const FContractObjective& Objective) {
                return Objective.CommodityId == Commodity && Objective.DeliveredTons < Objective.RequiredTons - 0.0001f;
            });
            if (!bWanted) continue;
            // The nearest drop-off point that takes this waste from a truck.
            const AWasteDropOffPointBase* Nearest = nullptr;
            // Squared distances order the same way as distances and save the root. The huge start
            // value lets the first suitable point win.
            double Best = 1e300;
            for (TActorIterator<AWasteDropOffPointBase> It(GetWorld()); It; ++It)
            {
                if (!It->bAcceptsTruckDeliveries || !It->CanAcceptWasteType(Load.WasteType)) continue;
                const double Distance = FVector::DistSquared(GetActorLocation(), It->GetActorLocation());
                if (Distance < Best)
                {
                    Best = Distance;
                    Nearest = *It;
                }
            }
            const FString Type = UEnum::GetDisplayValueAsText(Load.WasteType).ToString();
            // Sent once for each pairing of load and contract, so two loads of the same type give
            // the same message twice.
            Regions->OnRegionMessage.Broadcast(
                FString::Printf(TEXT("%s does not count towards \"%s\": deliver the %s at %s."), *SiteName, *Contract.ContractName, *Type,
                                Nearest ? *Nearest->DropOffName : TEXT("a drop-off point that takes it")),
                true);
        }
    }
}

void AWasteWeighbridge::HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                           int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    if (!Van || AlreadyWeighedThisVisit.Contains(Van)) return;
    // Noted before the deposit runs, so a further begin event from another of the van's components
    // can't sell or charge again.
    AlreadyWeighedThisVisit.Add(Van);
    ProcessDeposit(Van);
}

void AWasteWeighbridge::HandleEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                         int32 OtherBodyIndex)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    // An end event may concern just one of the van's components. While another still overlaps the
    // trigger the visit goes on, and the van stays on the list.
    if (!Van || (WeighTrigger && WeighTrigger->IsOverlappingActor(Van))) return;
    AlreadyWeighedThisVisit.Remove(Van);
}

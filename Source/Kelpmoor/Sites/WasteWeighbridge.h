#pragma once
// A drive-over transfer station: weighs a vehicle as it drives on, buys its whole load at market prices less a
// disposal cost (with a surcharge above a free weight allowance) and empties it, once per visit.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class ASorvoVanPawn;
class UBoxComponent;
class UCurveFloat;
class UPrimitiveComponent;
struct FHitResult;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnVehicleWeighed, const FWasteSiteWeighingResult&, Result);

class AWasteWeighbridge : public AActor
{
    KP_CLASS(AWasteWeighbridge, AActor)

public:
    AWasteWeighbridge();

    FOnVehicleWeighed OnVehicleWeighed;
    UBoxComponent* WeighTrigger = nullptr;
    FString SiteName = TEXT("Waste Transfer Station");
    // Charged on every visit.
    float BaseDisposalCost = 25.f;
    // Gross weight free of surcharge, kg.
    float FreeAllowanceKg = 5000.f;
    // Surcharge per kg over the allowance.
    float CostPerKgOverAllowance = 0.08f;
    // When set, gives the surcharge from the gross weight instead.
    UCurveFloat* WeightToSurchargeCurve = nullptr;
    // Vehicles inside the trigger that have been processed.
    TArray<ASorvoVanPawn*> AlreadyWeighedThisVisit;

    void BeginPlay() override;

    FWasteSiteWeighingResult WeighVehicle(const ASorvoVanPawn* Truck) const;
    // Weighs, sells and empties the vehicle.
    void ProcessDeposit(ASorvoVanPawn* Truck);
    // Tells the player, for each running contract the load would have served, where its deliveries count.
    void TellWhereContractsCount(const TArray<FWasteCargoLoad>& Loads) const;

    void HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                            int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult);
    void HandleEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                          int32 OtherBodyIndex);
};

#include "Kelpmoor/Sites/WasteWeighbridge.h"

#include "Engine/Framework/CurveFloat.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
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
    PrimaryActorTick.bCanEverTick = false;
    WeighTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("WeighTrigger")));
    SetRootComponent(WeighTrigger);
    WeighTrigger->SetBoxExtent(FVector(400.0, 250.0, 100.0), false);
    WeighTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
}

void AWasteWeighbridge::BeginPlay()
{
    Super::BeginPlay();
    if (!WeighTrigger) return;
    WeighTrigger->OnComponentBeginOverlap.AddUniqueDynamic(this, &AWasteWeighbridge::HandleBeginOverlap);
    WeighTrigger->OnComponentEndOverlap.AddUniqueDynamic(this, &AWasteWeighbridge::HandleEndOverlap);
}

FWasteSiteWeighingResult AWasteWeighbridge::WeighVehicle(const ASorvoVanPawn* Truck) const
{
    FWasteSiteWeighingResult Result;
    Result.SiteName = SiteName;
    const USorvoVanMovementComponent* Movement = Truck ? Truck->VanMovement : nullptr;
    if (!Movement) return Result;
    Result.MeasuredWeightKg = Movement->GetTotalMassKg();
    Result.bWasOverweight = Movement->IsOverweight();
    Result.BaseDisposalCost = BaseDisposalCost;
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
    FWasteSiteWeighingResult Result = WeighVehicle(Truck);
    UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (Cards) Result.TotalSiteCost *= Cards->GetReductionMultiplier(ECardEffectType::WeighbridgeCostReduction);

    const UWasteMarketSubsystem* Market = UWasteMarketSubsystem::Get(this);
    float Gross = 0.f;
    for (const FWasteCargoLoad& Load : Hold->CargoLoads)
    {
        float Value = Market ? Market->GetCurrentPricePerTonForWasteType(Load.WasteType) * Load.WeightKg / 1000.f : 0.f;
        if (Cards) Value *= Cards->GetWasteValueMultiplier(Load.WasteType);
        Gross += Value;
    }
    UGameInstance* Instance = GetGameInstance();
    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        Economy->ProcessWasteSiteDeposit(Gross, Result);
    if (Cards)
    {
        Cards->ConsumeUsesForTrigger(ECardUsesTrigger::WeighbridgeUse);
        for (const FWasteCargoLoad& Load : Hold->CargoLoads) Cards->NotifyDisposalTransactionCompleted(Load.WasteType);
    }
    Hold->ClearCargo();
    Movement->SetCargoWeightKg(0.f);
    OnVehicleWeighed.Broadcast(Result);
}

void AWasteWeighbridge::HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                           int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    if (!Van || AlreadyWeighedThisVisit.Contains(Van)) return;
    AlreadyWeighedThisVisit.Add(Van);
    ProcessDeposit(Van);
}

void AWasteWeighbridge::HandleEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                         int32 OtherBodyIndex)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    if (!Van || (WeighTrigger && WeighTrigger->IsOverlappingActor(Van))) return;
    AlreadyWeighedThisVisit.Remove(Van);
}

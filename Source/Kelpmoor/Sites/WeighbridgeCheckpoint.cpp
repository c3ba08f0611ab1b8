/*
 * Charges a van an entry fee and then asks the controlled gate to let it in. CalculateFee is the
 * one source of the price, used both for the notice that Tick shows to an approaching player and
 * for the charge in TryChargeAndOpenGate. When the gate accepts a truck the checkpoint turns busy
 * and refuses further charges until ResetForNextTruck runs, either from the timer started with the
 * charge or by a direct call. Approach notices have their own flag, which is independent of the
 * busy state.
 */
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/WeighbridgeSettings.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(AWeighbridgeCheckpoint)
KP_PROPERTY(CheckpointName, Editable)
KP_PROPERTY(WeighingDurationSeconds, Editable)
KP_PROPERTY(AutoResetSeconds, Editable)
KP_PROPERTY(WeighAreaHalfExtent, Editable)
KP_REFERENCE(ControlledGate, Editable)
KP_REFERENCE(CheckpointArea, Plain)
KP_REFERENCE(CheckpointMesh, Plain)
KP_REFERENCE(CabinMesh, Plain)
KP_END_CLASS()

AWeighbridgeCheckpoint::AWeighbridgeCheckpoint()
{
    // Only to tell an approaching van its fee: a distance check twice a second.
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 0.5f;
    CheckpointArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("CheckpointArea")));
    SetRootComponent(CheckpointArea);
    // IsTruckOnDeck measures against WeighAreaHalfExtent, not against this box.
    CheckpointArea->SetBoxExtent(FVector(1000.0, 501.0, 250.0), false);
    CheckpointArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);

    // Function statics, so the meshes are looked up when the first checkpoint is constructed and
    // shared by the later ones.
    static UStaticMesh* const Deck =
        LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Weighbridge/SM_Weighbridge_Deck.SM_Weighbridge_Deck"));
    static UStaticMesh* const Cabin =
        LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Weighbridge/SM_Weighbridge_Cabin.SM_Weighbridge_Cabin"));
    CheckpointMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("CheckpointMesh")));
    CheckpointMesh->SetupAttachment(CheckpointArea);
    CheckpointMesh->SetStaticMesh(Deck);
    CheckpointMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    // The deck blocks vehicles but not camera traces, so a following camera isn't pushed in by it.
    CheckpointMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    CabinMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("CabinMesh")));
    CabinMesh->SetupAttachment(CheckpointArea);
    CabinMesh->SetRelativeLocation(FVector(460.0, 859.0, 0.0));
    CabinMesh->SetStaticMesh(Cabin);
    CabinMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    CabinMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
}

void AWeighbridgeCheckpoint::EndPlay(EEndPlayReason::Type Reason)
{
    // A pending reset must not fire on a checkpoint that has left play.
    if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(ResetTimer);
    Super::EndPlay(Reason);
}

void AWeighbridgeCheckpoint::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UWorld* World = GetWorld();
    AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    const ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    if (!Van) return;
    const double DistSq = FVector::DistSquared2D(Van->GetActorLocation(), GetActorLocation());
    // Re-arming has a distance of its own. With it set beyond the notice distance, a van hovering
    // around the notice boundary is told once, and again only after it has really driven away.
    // Squares are compared to save the root.
    if (DistSq > double(ApproachRearmDistanceCm) * ApproachRearmDistanceCm)
    {
        bApproachNoticed = false;
        return;
    }
    if (bApproachNoticed || DistSq > double(ApproachNoticeDistanceCm) * ApproachNoticeDistanceCm || IsTruckOnDeck(Van)) return;
    // An empty van, or one the gate has let in already, has nothing to weigh in.
    if (!Van->CollectionSphere || Van->CollectionSphere->GetTotalCargoWeightKg() <= 0.0001f) return;
    if (ControlledGate && ControlledGate->IsAuthorizedFor(Van)) return;
    const FString Notice = GetApproachNotice(Van);
    // The flag is still unset here, so an approach without a notice is tried again on the next
    // tick.
    if (Notice.IsEmpty()) return;
    bApproachNoticed = true;
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Notice);
    if (Controller->MessageLogHUDWidget) Controller->MessageLogHUDWidget->PushMessage(Notice, FLinearColor(1.f, 0.8f, 0.35f, 1.f));
}

FString AWeighbridgeCheckpoint::GetApproachNotice(const ASorvoVanPawn* Truck) const
{
    const FWeighbridgeFeeQuote Quote = CalculateFee(Truck);
    if (!Quote.FeeBreakdown.IsEmpty()) return FString();
    // A discount fraction of 0.15 reads as " (EV -15%)". BaseTruckFee in the notice already has
    // the discount taken off.
    const FString Discount =
        Quote.ElectricDiscountAmount > 0.0001f ? FString::Printf(TEXT(" (EV -%d%%)"), FMath::RoundToInt(Quote.ElectricDiscountFraction * 100.f)) : FString();
    return FString::Printf(TEXT("%s ahead: %s to weigh in this van (truck %s%s + trash %s)"), *CheckpointName, *FormatMoney(Quote.TotalFee, 2),
                           *FormatMoney(Quote.BaseTruckFee, 2), *Discount, *FormatMoney(Quote.TrashFee, 2));
}

// The fee is a truck part plus a share of what the cargo could earn. With a category fee of 40,
// cargo worth 200, a trash share of 0.1 and an electric discount of 0.25, the truck part is 40 -
// 10 = 30, the trash part 20 and the total 50. Without a truck or its movement component only the
// checkpoint name is filled in.
FWeighbridgeFeeQuote AWeighbridgeCheckpoint::CalculateFee(const ASorvoVanPawn* Truck) const
{
    FWeighbridgeFeeQuote Quote;
    Quote.CheckpointName = CheckpointName;
    const USorvoVanMovementComponent* Movement = Truck ? Truck->VanMovement : nullptr;
    if (!Movement) return Quote;
    const UWeighbridgeSettings* Settings = GetDefault<UWeighbridgeSettings>();
    Quote.UnloadedWeightKg = Movement->VehicleMassKg;
    Quote.TrashWeightKg = Movement->GetSorvoWeightKg();
    Quote.MeasuredWeightKg = Quote.UnloadedWeightKg + Quote.TrashWeightKg;
    // The category follows the unloaded weight, so cargo never moves a van into another fee class;
    // it is charged through the trash fee instead.
    Quote.BaseTruckFee = Settings->GetCategoryFee(Quote.UnloadedWeightKg, Quote.WeightCategoryLabel);

    const UWasteMarketSubsystem* Market = UWasteMarketSubsystem::Get(this);
    // Card multipliers play no part here: the earnings are plain market value, with 500 kg at 80 a
    // ton adding 40.
    if (Market && Truck->CollectionSphere)
        for (const FWasteCargoLoad& Load : Truck->CollectionSphere->CargoLoads)
            Quote.TrashPotentialEarnings += Load.WeightKg / 1000.f * Market->GetCurrentPricePerTonForWasteType(Load.WasteType);
    Quote.TrashFeeFraction = Settings->TrashFeeFraction;
    Quote.TrashFee = Quote.TrashFeeFraction * Quote.TrashPotentialEarnings;

    if (Truck->bElectricVehicle && Settings->ElectricVehicleDiscount > 0.f)
    {
        // Capped at 1 so that the discount can't turn the truck fee negative. It applies to the
        // truck fee alone; the trash fee stays whole.
        const float Share = FMath::Clamp(Settings->ElectricVehicleDiscount, 0.f, 1.f);
        Quote.ElectricDiscountFraction = Share;
        Quote.ElectricDiscountAmount = Quote.BaseTruckFee * Share;
        Quote.BaseTruckFee -= Quote.ElectricDiscountAmount;
    }
    Quote.TotalFee = Quote.TrashFee + Quote.BaseTruckFee;
    return Quote;
}

FString AWeighbridgeCheckpoint::GetTransactionDescription(const FWeighbridgeFeeQuote& Quote) const
{
    return FString::Printf(TEXT("Entry fee: %s"), *CheckpointName);
}

// All refusals are settled before any money moves. OutQuote is filled even when the call fails, so
// the caller can still show the price. OutReason is empty on success.
bool AWeighbridgeCheckpoint::TryChargeAndOpenGate(ASorvoVanPawn* Truck, FWeighbridgeFeeQuote& OutQuote, FString& OutReason,
                                                  float FeeMultiplier)
{
    OutQuote = CalculateFee(Truck);
    // The three fees are scaled together so that the total remains the sum of its parts: at 0.5 a
    // quote of 30 + 20 = 50 becomes 15 + 10 = 25. A negative multiplier makes entry free. The
    // discount amount and potential earnings keep their unscaled values.
    if (FMath::Abs(FeeMultiplier - 1.f) > 1e-8f)
    {
        const float Multiplier = FMath::Max(FeeMultiplier, 0.f);
        OutQuote.BaseTruckFee *= Multiplier;
        OutQuote.TrashFee *= Multiplier;
        OutQuote.TotalFee *= Multiplier;
    }
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    OutReason.Reset();
    // The first reason that applies wins. The test for a truck has to precede the gate's, which is
    // handed the pointer.
    if (bBusy)
        OutReason = TEXT("Gate is still processing the previous truck.");
    else if (!Truck)
        OutReason = TEXT("No truck present.");
    else if (!Economy)
        OutReason = TEXT("Economy unavailable.");
    else if (OutQuote.TotalFee > Economy->GetFunds())
        OutReason = FString::Printf(TEXT("Insufficient funds: need %s, have %s"), *FormatMoney(OutQuote.TotalFee, 2),
                                    *FormatMoney(Economy->GetFunds(), 2));
    // A fee is only worth taking when the gate will let the vehicle through for it.
    else if (ControlledGate && !ControlledGate->IsActorBeingDestroyed() && !ControlledGate->CanAuthorizeTruck(Truck))
        OutReason = TEXT("The gate can't take this truck right now.");
    if (!OutReason.IsEmpty())
    {
        OnTransactionFailed.Broadcast(OutQuote, OutReason);
        return false;
    }

    // A free entry books no credit transaction and plays no sound, but the steps after this still
    // run.
    if (OutQuote.TotalFee > 0.0001f)
    {
        Economy->AddCreditsWithCategory(-OutQuote.TotalFee, ECompanyTransactionCategory::SiteFee, GetTransactionDescription(OutQuote));
        UGameAudioSubsystem::PlayMoneySpent(this);
    }
    // Instance can't be null here: without it there is no Economy, and the checks above have
    // already returned.
    if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
        Fleet->RecordExpense(EExpenseType::SiteFee, OutQuote.TotalFee, FGuid(), CheckpointName);
    OnFeeCharged(Truck, OutQuote);
    if (ControlledGate && !ControlledGate->IsActorBeingDestroyed())
    {
        // Busy follows the gate's answer, so a gate that declines leaves the checkpoint free. With
        // AutoResetSeconds at 0 or below no timer is started, and the state lasts until
        // ResetForNextTruck is called. Without a gate the flag isn't touched.
        bBusy = ControlledGate->AuthorizeTruck(Truck);
        if (bBusy && AutoResetSeconds > 0.f)
            if (UWorld* World = GetWorld())
                World->GetTimerManager().SetTimer(ResetTimer, this, &AWeighbridgeCheckpoint::ResetForNextTruck, AutoResetSeconds, false);
    }
    OnTransactionCompleted.Broadcast(OutQuote);
    return true;
}

// Tests the van's root point, not its whole body, in the deck's own frame, so a rotated or scaled
// checkpoint works too. At a scale of 2, a van 1200 cm along the deck is at local X 600, which is
// then compared with the half extent. Height is ignored.
bool AWeighbridgeCheckpoint::IsTruckOnDeck(const ASorvoVanPawn* Truck) const
{
    const USceneComponent* VanRoot = Truck ? Truck->GetRootComponent() : nullptr;
    const USceneComponent* Root = GetRootComponent();
    if (!VanRoot || !Root) return false;
    const FTransform& Frame = Root->GetComponentTransform();
    const FVector Offset = Frame.GetRotation().UnrotateVector(VanRoot->GetComponentLocation() - Frame.GetLocation());
    const FVector Scale = Frame.GetScale3D();
    // An axis with almost no scale would divide by zero; its offset counts as 0 instead.
    const double LocalX = FMath::Abs(Scale.X) <= 1e-8 ? 0.0 : Offset.X / Scale.X;
    const double LocalY = FMath::Abs(Scale.Y) <= 1e-8 ? 0.0 : Offset.Y / Scale.Y;
    return FMath::Abs(LocalX) <= WeighAreaHalfExtent.X && FMath::Abs(LocalY) <= WeighAreaHalfExtent.Y;
}

bool AWeighbridgeCheckpoint::IsAvailable() const
{
    return !bBusy || !ControlledGate || ControlledGate->IsActorBeingDestroyed();
}

void AWeighbridgeCheckpoint::ResetForNextTruck()
{
    // Clearing the timer matters when this is called early: the old one would otherwise fire
    // during the next truck's turn and free the checkpoint too soon.
    if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(ResetTimer);
    bBusy = false;
}

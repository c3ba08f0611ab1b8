/*
 * Prices and carries out repairs, tows a van to a workshop or swaps it at the truck yard, offers
 * the breakdown prompt and books property fines. Damage is read from and written to the fleet
 * subsystem by vehicle id, and money moves through the economy subsystem. Roadside repair, tow and
 * swap share one timed fade: RunFadeSequence, HandleFadedOut, HandleHeldBlack and
 * FinishFadeSequence follow one another, with one callback at black and one at the end. bBusy
 * stays set for that whole time, and those three operations refuse to start while it is. A
 * roadside repair is paid before the fade, a tow only at black.
 */
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UVehicleDamageSubsystem)

namespace
{
// Damage up to 0.0001 counts as none, so float residue does not make an empty repair look useful.
// ImpactSide is not considered: a state with nothing but a side left has nothing to repair.
bool DamageSomethingToRepair(const FVehicleDamageState& State, EVehicleRepairScope Scope)
{
    switch (Scope)
    {
    case EVehicleRepairScope::MinorOnly: return State.Minor > 0.0001f;
    case EVehicleRepairScope::MechanicalOnly: return State.Moderate > 0.0001f || State.Major > 0.0001f;
    default: return State.Minor > 0.0001f || State.Moderate > 0.0001f || State.Major > 0.0001f;
    }
}

// Any value other than Minor and Moderate reads as Major. The capital suits the ledger entry that
// opens with this word in ApplyPropertyFine.
const TCHAR* DamageTierWord(EVehicleDamageTier Tier)
{
    switch (Tier)
    {
    case EVehicleDamageTier::Minor: return TEXT("Minor");
    case EVehicleDamageTier::Moderate: return TEXT("Moderate");
    default: return TEXT("Major");
    }
}

// The article is part of the phrase, so it fits directly after "hit" in the fine texts. A category
// without a case of its own reads as a building.
const TCHAR* DamageFinePhrase(EPropertyFineCategory Category)
{
    switch (Category)
    {
    case EPropertyFineCategory::Lamppost: return TEXT("a lamppost");
    case EPropertyFineCategory::Car: return TEXT("a car");
    case EPropertyFineCategory::StreetProp: return TEXT("street furniture");
    default: return TEXT("a building");
    }
}

// A ground point under Point: the hit + 50 cm, else Point's own height + 50 cm; false when nothing is hit.
bool DamageTraceRecoveryGround(const UWorld* World, const AActor* Vehicle, const FVector& Point, FVector& OutPoint)
{
    FHitResult Hit;
    // Passing the vehicle as the ignored actor keeps the ray from landing on its own body.
    FCollisionQueryParams Params(FName(TEXT("VehicleDamageRecoveryGround")), false, Vehicle);
    // Starting 250 cm above the point still finds ground that lies slightly higher than it. For a
    // point at height 100 the ray runs from 350 down to -2900, and a hit at 80 gives an output
    // height of 130.
    const bool bHit = World && World->LineTraceSingleByChannel(Hit, Point + FVector(0.0, 0.0, 250.0),
                                                                Point - FVector(0.0, 0.0, 3000.0), ECC_WorldStatic, Params);
    // Written without a hit as well, because FindRecoverySpawnSpot uses the starting point
    // whatever the trace returns.
    OutPoint = FVector(Point.X, Point.Y, (bHit ? Hit.ImpactPoint.Z : Point.Z) + 50.0);
    return bHit;
}

// Tests a box the size of the root body, turned to Yaw, against whatever blocks that body's
// collision type. Without a world, a primitive root or bounds nothing can be tested, and the spot
// is accepted as it is.
bool DamageIsRecoverySpotClear(const UWorld* World, const ASorvoVanPawn* Vehicle, const FVector& Spot, const FRotator& Yaw)
{
    const auto* Root = Vehicle ? Cast<UPrimitiveComponent>(Vehicle->GetRootComponent()) : nullptr;
    if (!World || !Root) return true;
    FBox Local(ForceInit);
    if (!Root->GetLocalBounds(Local)) return true;
    // The absolute value keeps the extents positive when the component is mirrored by a negative
    // scale.
    const FVector Scale = Root->GetComponentScale().GetAbs();
    const FVector Extent = Local.GetExtent() * Scale;
    const FVector Origin = Local.GetCenter() * Scale;
    const FQuat Rotation = Yaw.Quaternion();
    // Lifts the box by its half height plus 30 cm. For a body centred on its origin the underside
    // is then 30 cm above Spot and about 80 cm above the traced ground, so the ground itself or a
    // low kerb does not count as an obstacle.
    const FVector Centre = Spot + Rotation.RotateVector(Origin) + FVector(0.0, 0.0, Extent.Z + 30.0);
    FCollisionQueryParams Params(FName(TEXT("VehicleDamageRecoveryClear")), false, Vehicle);
    // The extents are half sizes, so adding 50 leaves half a metre free on each of the four sides.
    // The height gets no margin.
    return !World->OverlapBlockingTestByChannel(Centre, Rotation, Root->GetCollisionObjectType(),
                                               FCollisionShape::MakeBox(FVector(Extent.X + 50.0, Extent.Y + 50.0, Extent.Z)),
                                               Params);
}
} // namespace

// Stops the timers first, as they call back into this object, then drops the callbacks without
// running them, along with everything they captured.
void UVehicleDamageSubsystem::Deinitialize()
{
    if (UGameInstance* Instance = GetGameInstance())
    {
        Instance->GetTimerManager().ClearTimer(SequenceTimer);
        Instance->GetTimerManager().ClearTimer(PromptTimer);
    }
    SequenceAtBlack = nullptr;
    SequenceFinished = nullptr;
    Super::Deinitialize();
}

// Null when the first local player controls no pawn or one that is not a van, so callers have to
// check it.
ASorvoVanPawn* UVehicleDamageSubsystem::GetLocalVehicle() const
{
    const UGameInstance* Instance = GetGameInstance();
    const APlayerController* Controller = Instance ? Instance->GetFirstLocalPlayerController() : nullptr;
    return Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

// Follows the van being driven, not the vehicle being priced: the id given to a price method picks
// the damage and the type multiplier, while the base prices come from here.
const UVehicleDamageSettings* UVehicleDamageSubsystem::GetSettings() const
{
    if (const ASorvoVanPawn* Vehicle = GetLocalVehicle())
        if (const UVehicleDamageComponent* Damage = Vehicle->GetDamageComponent()) return Damage->GetSettings();
    return UVehicleDamageComponent::GetDefaultSettings();
}

// ---- Repair prices -----------------------------------------------------------------------------------

float UVehicleDamageSubsystem::GetVehicleRepairCostMultiplier(const FGuid& VehicleId) const
{
    const UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    FFleetVehicleData Record;
    // A multiplier of 1 leaves the price as it is when the vehicle or its table cannot be found.
    if (!Fleet || !Yard || !Fleet->GetVehicleData(VehicleId, Record)) return 1.f;
    return Yard->GetRepairCostMultiplier(Record.VehicleType);
}

// Splits the workshop price by tier. With the built-in prices, damage of 0.2 minor, 0.5 moderate
// and 0.1 major gives 30, 250 and 150, in total 430 at a multiplier of 1.
FVehicleRepairCost UVehicleDamageSubsystem::GetRepairCostForVehicle(const FGuid& VehicleId) const
{
    FVehicleRepairCost Cost;
    const UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FVehicleDamageState State;
    if (!Fleet || !Fleet->GetVehicleDamageState(VehicleId, State)) return Cost;
    const UVehicleDamageSettings& S = *GetSettings();
    const float K = GetVehicleRepairCostMultiplier(VehicleId);
    // A negative amount counts as no damage, so it cannot lower the price of the other tiers.
    const float Minor = FMath::Max(State.Minor, 0.f) * S.MaxRepairCostMinor;
    const float Moderate = FMath::Max(State.Moderate, 0.f) * S.MaxRepairCostModerate;
    const float Major = FMath::Max(State.Major, 0.f) * S.MaxRepairCostMajor;
    Cost.Minor = Minor * K;
    Cost.Moderate = Moderate * K;
    Cost.Major = Major * K;
    // Scales the plain sum once, so it may differ by a rounding step from adding up the three
    // scaled fields.
    Cost.Total = (Minor + Moderate + Major) * K;
    return Cost;
}

// The same prices reduced to one scope, with neither a fixed fee nor rounding. Zero stands for an
// unknown vehicle as well as for nothing to repair, which is why PerformRepair tests both before
// it asks for the price.
float UVehicleDamageSubsystem::GetWorkshopRepairPrice(const FGuid& VehicleId, EVehicleRepairScope Scope) const
{
    const UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FVehicleDamageState State;
    if (!Fleet || !Fleet->GetVehicleDamageState(VehicleId, State)) return 0.f;
    const UVehicleDamageSettings& S = *GetSettings();
    const float K = GetVehicleRepairCostMultiplier(VehicleId);
    const float Minor = FMath::Max(State.Minor, 0.f) * S.MaxRepairCostMinor;
    const float Mechanical = FMath::Max(State.Moderate, 0.f) * S.MaxRepairCostModerate + FMath::Max(State.Major, 0.f) * S.MaxRepairCostMajor;
    switch (Scope)
    {
    case EVehicleRepairScope::MinorOnly: return Minor * K;
    case EVehicleRepairScope::MechanicalOnly: return Mechanical * K;
    default: return (Minor + Mechanical) * K;
    }
}

float UVehicleDamageSubsystem::GetRoadsideRepairPriceFor(const FGuid& VehicleId) const
{
    const UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FVehicleDamageState State;
    if (!Fleet || !Fleet->GetVehicleDamageState(VehicleId, State)) return 0.f;
    // Needed because of the fixed call-out fee, which would otherwise be charged for an undamaged
    // vehicle.
    if (!DamageSomethingToRepair(State, EVehicleRepairScope::All)) return 0.f;
    const UVehicleDamageSettings& S = *GetSettings();
    const float Parts = FMath::Max(State.Moderate, 0.f) * S.MaxRepairCostModerate + FMath::Max(State.Minor, 0.f) * S.MaxRepairCostMinor +
                        FMath::Max(State.Major, 0.f) * S.MaxRepairCostMajor;
    // Adding 0.5 before floor rounds to whole units, once before the type multiplier and once
    // after it. With the built-in rates, parts of 101.3 give 253.25 + 250 = 503.25, so 503; a
    // multiplier of 1.5 makes that 754.5, so 755.
    const float Base = std::floor(Parts * S.RoadsideRepairCostMultiplier + S.RoadsideRepairCallOutFee + 0.5f);
    return std::floor(GetVehicleRepairCostMultiplier(VehicleId) * Base + 0.5f);
}

float UVehicleDamageSubsystem::GetRoadsideRepairCost() const
{
    const ASorvoVanPawn* Vehicle = GetLocalVehicle();
    return Vehicle ? GetRoadsideRepairPriceFor(Vehicle->GetVehicleId()) : 0.f;
}

bool UVehicleDamageSubsystem::CanRoadsideRepair() const
{
    // The price is zero without a vehicle, without a record and without damage, so this one
    // comparison covers all three. Whether the player can pay is a separate question, answered by
    // CanAffordRoadsideRepair.
    return !bBusy && GetRoadsideRepairCost() > 0.0001f;
}

bool UVehicleDamageSubsystem::CanAffordRoadsideRepair() const
{
    const USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    const float Price = GetRoadsideRepairCost();
    // The small allowance lets a price equal to the balance pass despite float rounding. A price
    // of zero is refused here, since it means there is nothing to buy.
    return Funds && Price > 0.0001f && Price <= Funds->GetFunds() + 0.0001f;
}

bool UVehicleDamageSubsystem::CanAffordRepair(const FGuid& VehicleId, EVehicleRepairScope Scope) const
{
    const USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Funds) return false;
    // Unlike the roadside check, this accepts a price of zero as long as the balance is not
    // negative.
    return GetWorkshopRepairPrice(VehicleId, Scope) <= Funds->GetFunds() + 0.0001f;
}

// ---- Repairs -----------------------------------------------------------------------------------------

bool UVehicleDamageSubsystem::PerformRepair(const FGuid& VehicleId, EVehicleRepairScope Scope, bool bRoadside, bool bFree,
                                            FString& OutMessage)
{
    // Both RepairVehicle and RoadsideRepair end here. Every refusal comes before the first change,
    // so a false return means that nothing was charged and nothing repaired.
    UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    USorvoEconomySubsystem* Funds = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    FVehicleDamageState State;
    FFleetVehicleData Record;
    if (!Funds || !Fleet || !Fleet->GetVehicleDamageState(VehicleId, State) || !Fleet->GetVehicleData(VehicleId, Record))
    {
        OutMessage = TEXT("Unknown vehicle.");
        return false;
    }
    if (!DamageSomethingToRepair(State, Scope))
    {
        OutMessage = TEXT("Nothing to repair.");
        return false;
    }
    // Free takes precedence over roadside. The roadside price ignores Scope and covers all tiers,
    // so a roadside call should pass the scope All, as RoadsideRepair does.
    const float Price = bFree ? 0.f : bRoadside ? GetRoadsideRepairPriceFor(VehicleId) : GetWorkshopRepairPrice(VehicleId, Scope);
    const float Available = Funds->GetFunds();
    if (Price > Available + 0.0001f)
    {
        OutMessage = FString::Printf(TEXT("Those repairs cost %.0f but you only have %.0f."), Price, Available);
        return false;
    }
    const FString Name = Record.VehicleName;
    const bool bParkedAtMechanic = Record.bParkedAtMechanic;
    // The amount is entered twice, as a negative credit with the company and as a positive expense
    // against this vehicle. A free repair makes neither entry and plays no sound.
    if (Price > 0.0001f)
    {
        Funds->AddCreditsWithCategory(-Price, ECompanyTransactionCategory::Repair,
                                      FString::Printf(TEXT("%s: %s"), bRoadside ? TEXT("Roadside repairs") : TEXT("Repairs"), *Name));
        Fleet->RecordExpense(EExpenseType::Repair, Price, VehicleId,
                          FString::Printf(TEXT("%s: %s"), bRoadside ? TEXT("Roadside repairs") : TEXT("Crash repairs"), *Name));
        UGameAudioSubsystem::PlayMoneySpent(this);
    }
    if (Scope == EVehicleRepairScope::MinorOnly)
    {
        State.Minor = 0.f;
    }
    else if (Scope == EVehicleRepairScope::MechanicalOnly)
    {
        State.Moderate = 0.f;
        State.Major = 0.f;
        // The side goes with the mechanical tiers; a bodywork repair leaves it in place.
        State.ImpactSide = 0.f;
    }
    else
    {
        State = FVehicleDamageState();
    }
    Fleet->SetVehicleDamageState(VehicleId, State);
    // 0.999 is the limit IsEngineCutOut uses. A vehicle still above it, for instance after a
    // bodywork repair alone, stays with the mechanic.
    if (bParkedAtMechanic && State.Major < 0.999f) Fleet->SetVehicleParkedAtMechanic(VehicleId, false);
    OutMessage.Empty();
    return true;
}

// The workshop path: it takes effect at once, without a fade, and does not look at bBusy.
bool UVehicleDamageSubsystem::RepairVehicle(const FGuid& VehicleId, EVehicleRepairScope Scope, FString& OutMessage, bool bFree)
{
    return PerformRepair(VehicleId, Scope, false, bFree, OutMessage);
}

bool UVehicleDamageSubsystem::RoadsideRepair(APlayerController* PlayerController, FString& OutReason)
{
    ASorvoVanPawn* Vehicle = PlayerController ? Cast<ASorvoVanPawn>(PlayerController->GetPawn()) : nullptr;
    if (!Vehicle)
    {
        OutReason = TEXT("There is no vehicle to repair.");
        return false;
    }
    // Tested before the payment, because starting a second fade would replace the callbacks of the
    // one in progress.
    if (bBusy)
    {
        OutReason = TEXT("Something else is already in progress.");
        return false;
    }
    // Payment and repair are complete before the screen darkens. The callback at black only
    // settles the van and holds back the prompt.
    if (!PerformRepair(Vehicle->GetVehicleId(), EVehicleRepairScope::All, true, false, OutReason)) return false;
    const float FadeIn = GetSettings()->FadeInSeconds;
    // The van may be destroyed while the screen fades, so the callback holds it weakly and checks
    // it again.
    TWeakObjectPtr<ASorvoVanPawn> WeakVehicle(Vehicle);
    RunFadeSequence(PlayerController,
                    [this, WeakVehicle, FadeIn]
                    {
                        if (ASorvoVanPawn* Pawn = WeakVehicle.Get())
                        {
                            if (USorvoVanMovementComponent* Drive = Pawn->VanMovement)
                            {
                                Drive->SetThrottleInput(0.f);
                                Drive->SetSteeringInput(0.f);
                            }
                        }
                        // Max keeps a later time that is already set, such as the prompt cooldown.
                        // With the built-in times the prompt is held back for 3.9 seconds from
                        // black, which is 2.5 seconds after the fade-in ends.
                        NextAllowedPromptTime = FMath::Max(NextAllowedPromptTime, FPlatformTime::Seconds() + FadeIn + 3.0);
                    },
                    nullptr);
    return true;
}

// ---- The fade sequence -------------------------------------------------------------------------------

void UVehicleDamageSubsystem::RunFadeSequence(APlayerController* PlayerController, TFunction<void()> AtBlack,
                                              TFunction<void()> OnFinished)
{
    UGameInstance* Instance = GetGameInstance();
    // Neither callback runs in this case. The callers in this file turn away a missing controller
    // beforehand.
    if (!PlayerController || !Instance) return;
    const UVehicleDamageSettings& S = *GetSettings();
    bBusy = true;
    SequenceController = PlayerController;
    SequenceAtBlack = MoveTemp(AtBlack);
    SequenceFinished = MoveTemp(OnFinished);
    // Kept for the later phases because the action at black can change the driven van, and with it
    // what GetSettings returns.
    SequenceHoldBlackSeconds = S.HoldBlackSeconds;
    SequenceFadeInSeconds = S.FadeInSeconds;
    // The final argument holds the fade at its end, so the screen stays black until
    // HandleHeldBlack brings the picture back.
    if (APlayerCameraManager* Camera = PlayerController->PlayerCameraManager)
        Camera->StartCameraFade(0.f, 1.f, S.FadeOutSeconds, FLinearColor(0.f, 0.f, 0.f, 1.f), false, true);
    // A rate of zero or less clears a timer instead of starting it. The sequence would then stop
    // here with bBusy still set, hence the lower limit.
    Instance->GetTimerManager().SetTimer(SequenceTimer, this, &UVehicleDamageSubsystem::HandleFadedOut,
                                         FMath::Max(S.FadeOutSeconds, 0.01f), false);
}

void UVehicleDamageSubsystem::HandleFadedOut()
{
    if (SequenceAtBlack)
    {
        // Taken first: the action may start another sequence.
        TFunction<void()> AtBlack = MoveTemp(SequenceAtBlack);
        SequenceAtBlack = nullptr;
        AtBlack();
    }
    UGameInstance* Instance = GetGameInstance();
    // No timer can run without the game instance, so the sequence ends at once and releases bBusy.
    if (!Instance)
    {
        FinishFadeSequence();
        return;
    }
    Instance->GetTimerManager().SetTimer(SequenceTimer, this, &UVehicleDamageSubsystem::HandleHeldBlack,
                                         FMath::Max(SequenceHoldBlackSeconds, 0.01f), false);
}

void UVehicleDamageSubsystem::HandleHeldBlack()
{
    // If the controller is gone only the camera fade is skipped. The timer below still runs and
    // completes the sequence.
    if (APlayerController* Controller = SequenceController.Get())
        if (APlayerCameraManager* Camera = Controller->PlayerCameraManager)
            Camera->StartCameraFade(1.f, 0.f, SequenceFadeInSeconds, FLinearColor(0.f, 0.f, 0.f, 1.f), false, false);
    UGameInstance* Instance = GetGameInstance();
    if (!Instance)
    {
        FinishFadeSequence();
        return;
    }
    Instance->GetTimerManager().SetTimer(SequenceTimer, this, &UVehicleDamageSubsystem::FinishFadeSequence,
                                         FMath::Max(SequenceFadeInSeconds, 0.01f), false);
}

// Clears all the sequence state before it calls Finished. That callback may open a screen or start
// a new sequence, which a bBusy still set would block and a later reset would wipe out.
void UVehicleDamageSubsystem::FinishFadeSequence()
{
    bBusy = false;
    TFunction<void()> Finished = MoveTemp(SequenceFinished);
    SequenceFinished = nullptr;
    SequenceAtBlack = nullptr;
    SequenceController.Reset();
    if (Finished) Finished();
}

// ---- Breakdown prompt --------------------------------------------------------------------------------

bool UVehicleDamageSubsystem::IsPlayerBusy(const APawn* Pawn) const
{
    // A running fade or an open menu counts for any pawn, even a null one; the entry prompts below
    // are looked at only for a van.
    if (bBusy) return true;
    const UGameInstance* Instance = GetGameInstance();
    if (const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        if (UI->IsMenuScreenActive()) return true;
    // Standing at a workshop or at the yard, where the entry prompt is offered.
    if (const auto* Van = Cast<ASorvoVanPawn>(Pawn))
    {
        if (Van->GetWorkshopComponent() && Van->GetWorkshopComponent()->CanEnterWorkshop()) return true;
        if (const auto* Yard = Van->FindComponentByClass<UTruckYardInteractionComponent>())
            if (Yard->CanEnterTruckYard()) return true;
    }
    return false;
}

bool UVehicleDamageSubsystem::IsRecoveryPromptOpen() const
{
    const UCommonActivatableWidget* Screen = PromptScreen.Get();
    // A closed screen can outlive its closing, so a valid pointer alone does not prove that the
    // prompt is showing.
    return Screen && Screen->IsActivated();
}

// Only decides whether to start the delay. HandlePromptTimer calls ShowRecoveryPrompt later, which
// tests the situation again because the van may have been repaired or a menu opened meanwhile.
void UVehicleDamageSubsystem::MaybeOfferRecoveryPrompt(UVehicleDamageComponent* DamageComponent, bool bEngineJustCutOut)
{
    const UGameInstance* Instance = GetGameInstance();
    if (!Instance || !Instance->GetWorld() || !DamageComponent) return;
    const auto* Van = Cast<ASorvoVanPawn>(DamageComponent->GetOwner());
    if (!Van || !Van->IsPlayerControlled()) return;
    if (bPromptPending || IsRecoveryPromptOpen()) return;
    // A fresh cut-out skips the cooldown but not the busy test below. If the prompt came up at 100
    // seconds with a cooldown of 30 and was closed, ordinary damage at 110 is turned away while a
    // cut-out at 110 goes on.
    if (!bEngineJustCutOut && FPlatformTime::Seconds() < NextAllowedPromptTime) return;
    if (IsPlayerBusy(Van)) return;
    ScheduleRecoveryPrompt(DamageComponent->GetSettings()->RecoveryPromptDelaySeconds);
}

void UVehicleDamageSubsystem::ScheduleRecoveryPrompt(float DelaySeconds)
{
    UGameInstance* Instance = GetGameInstance();
    if (!Instance) return;
    // Keeps further hits from restarting the timer and so putting the prompt off again. It is set
    // only once the game instance is known to exist, because HandlePromptTimer is what clears it.
    bPromptPending = true;
    Instance->GetTimerManager().SetTimer(PromptTimer, this, &UVehicleDamageSubsystem::HandlePromptTimer,
                                         FMath::Max(DelaySeconds, 0.01f), false);
}

void UVehicleDamageSubsystem::HandlePromptTimer()
{
    // Cleared before the attempt, so a prompt that is refused now does not block later ones.
    bPromptPending = false;
    ShowRecoveryPrompt(false);
}

// bForce waives the damage test and the wider busy test. A running fade or a prompt already open
// still refuses.
bool UVehicleDamageSubsystem::ShowRecoveryPrompt(bool bForce)
{
    ASorvoVanPawn* Vehicle = GetLocalVehicle();
    const UVehicleDamageComponent* Damage = Vehicle ? Vehicle->GetDamageComponent() : nullptr;
    USorvoUISubsystem* UI = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!Damage || !UI || IsRecoveryPromptOpen() || bBusy) return false;
    if (!bForce && (Damage->GetMajorDamage() <= 0.0001f || IsPlayerBusy(Vehicle))) return false;
    const UVehicleDamageSettings& S = *Damage->GetSettings();
    UClass* PromptClass = S.RecoveryPromptWidgetClass.Get() ? S.RecoveryPromptWidgetClass.Get() : UVehicleRecoveryPromptWidget::StaticClass();
    auto* Screen = Cast<UVehicleRecoveryPromptWidget>(UI->PushModal(TSubclassOf<UCommonActivatableWidget>(PromptClass)));
    if (!Screen) return false;
    PromptScreen = Screen;
    Screen->InitPrompt(Damage->IsEngineCutOut());
    // Reached only once the screen exists, so a failed push does not start the cooldown.
    NextAllowedPromptTime = FPlatformTime::Seconds() + S.RecoveryPromptCooldownSeconds;
    return true;
}

// ---- Tow and swap ------------------------------------------------------------------------------------

float UVehicleDamageSubsystem::GetRecoveryFee() const
{
    return GetSettings()->RecoveryFee;
}

bool UVehicleDamageSubsystem::CanAffordRecovery() const
{
    const USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    return Funds && Funds->GetFunds() + 0.0001f >= GetRecoveryFee();
}

bool UVehicleDamageSubsystem::HasRecoveryDestination() const
{
    const UGameInstance* Instance = GetGameInstance();
    return Instance && Instance->GetWorld() && AGarageWorkshopBase::FindRecoveryWorkshop(Instance->GetWorld());
}

// Checks everything it can before the fade and leaves the work to two callbacks: the first moves
// the van and books the fee, the second refreshes the workshop prompt and opens the repair screen.
// True means that the tow has begun, not that the van has moved.
bool UVehicleDamageSubsystem::CallRecovery(APlayerController* PlayerController, FString& OutReason)
{
    ASorvoVanPawn* Vehicle = PlayerController ? Cast<ASorvoVanPawn>(PlayerController->GetPawn()) : nullptr;
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Funds = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Vehicle || !Vehicle->GetRecoveryComponent() || !Funds)
    {
        OutReason = TEXT("There is no vehicle to recover.");
        return false;
    }
    if (bBusy)
    {
        OutReason = TEXT("Another recovery is already in progress.");
        return false;
    }
    if (!HasRecoveryDestination())
    {
        OutReason = TEXT("There is no Mechanic Workshop in this level to tow the vehicle to.");
        return false;
    }
    const UVehicleDamageSettings& S = *GetSettings();
    const float Fee = S.RecoveryFee;
    if (Fee > Funds->GetFunds() + 0.0001f)
    {
        OutReason = FString::Printf(TEXT("Recovery costs %.0f but you only have %.0f."), Fee, Funds->GetFunds());
        return false;
    }
    // The fee is charged at black, when the tow actually moves the vehicle: a tow that moves nothing costs nothing.
    TWeakObjectPtr<ASorvoVanPawn> WeakVehicle(Vehicle);
    // Counted from black, where it is applied, so it spans the hold, the fade-in and the time the
    // van needs to settle. The built-in values make it 3.4 seconds.
    const float Suppress = S.HoldBlackSeconds + S.FadeInSeconds + S.SettleGraceSeconds;
    const float FadeIn = S.FadeInSeconds;
    const bool bOpenRepair = S.bOpenRepairScreenAfterRecovery;
    // Copied like the fee and the times, so the callbacks do not depend on the settings object
    // still being there when they run.
    const TSubclassOf<UCommonActivatableWidget> RepairClass = S.RepairWidgetClass;
    RunFadeSequence(
        PlayerController,
        [this, WeakVehicle, Fee, Suppress, FadeIn]
        {
            ASorvoVanPawn* Pawn = WeakVehicle.Get();
            if (!Pawn || Pawn->IsActorBeingDestroyed()) return;
            // Has to precede the move: it also forgets the velocity samples, so the jump to the
            // workshop is not measured as an impact.
            if (UVehicleDamageComponent* Damage = Pawn->GetDamageComponent()) Damage->SuppressDamageFor(Suppress);
            const FTransform Target = FindRecoverySpawnSpot(Pawn);
            UVehicleRecoveryComponent* Recovery = Pawn->GetRecoveryComponent();
            // Leaves before the charge when there is no chassis to move.
            if (!Recovery || !Recovery->ChassisMesh) return;
            Recovery->PlaceVehicle(Target.GetLocation(), Target.Rotator());
            if (USorvoVanMovementComponent* Drive = Pawn->VanMovement)
            {
                Drive->SetThrottleInput(0.f);
                Drive->SetSteeringInput(0.f);
            }
            NextAllowedPromptTime = FMath::Max(NextAllowedPromptTime, FPlatformTime::Seconds() + FadeIn + 3.0);
            UGameInstance* GI = GetGameInstance();
            USorvoEconomySubsystem* Economy = GI ? GI->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
            if (!Economy) return;
            Economy->AddCreditsWithCategory(-Fee, ECompanyTransactionCategory::Recovery,
                                            TEXT("Vehicle recovery to the Mechanic Workshop"));
            // The fleet's books file the fee under Repair for the towed vehicle, while the company
            // ledger above has it as Recovery.
            if (UFleetManagementSubsystem* Fleet = GI->GetSubsystem<UFleetManagementSubsystem>())
                Fleet->RecordExpense(EExpenseType::Repair, Fee, Pawn->GetVehicleId(), TEXT("Vehicle recovery"));
            UGameAudioSubsystem::PlayMoneySpent(this);
        },
        [this, WeakVehicle, bOpenRepair, RepairClass]
        {
            ASorvoVanPawn* Pawn = WeakVehicle.Get();
            if (!Pawn) return;
            // The van arrived by being placed rather than driven, so the entry prompt is brought
            // up to date before the repair screen opens.
            if (Pawn->GetWorkshopComponent()) Pawn->GetWorkshopComponent()->RefreshPrompt();
            USorvoUISubsystem* UI = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoUISubsystem>() : nullptr;
            if (!bOpenRepair || !UI) return;
            UClass* ScreenClass = RepairClass.Get() ? RepairClass.Get() : UVehicleRepairWidget::StaticClass();
            auto* Repair = Cast<UVehicleRepairWidget>(UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(ScreenClass)));
            if (Repair) Repair->InitRepair(AGarageWorkshopBase::FindRecoveryWorkshop(Pawn), Pawn->GetWorkshopComponent());
        });
    return true;
}

// Leaves the broken vehicle behind and puts the player into another one at the first truck yard
// found. It books no charge itself. True means that the fade has begun; the switch follows at
// black.
bool UVehicleDamageSubsystem::GoToTruckYard(APlayerController* PlayerController, FString& OutReason)
{
    UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!PlayerController || !Fleet)
    {
        OutReason = TEXT("Fleet system unavailable.");
        return false;
    }
    if (bBusy)
    {
        OutReason = TEXT("Something is already in progress.");
        return false;
    }
    ATruckYardBase* Yard = nullptr;
    if (const UWorld* World = Instance->GetWorld())
        for (TActorIterator<ATruckYardBase> It(World); It && !Yard; ++It) Yard = *It;
    if (!Yard)
    {
        OutReason = TEXT("There is no Truck Yard in this level.");
        return false;
    }
    TWeakObjectPtr<UFleetManagementSubsystem> WeakFleet(Fleet);
    TWeakObjectPtr<ATruckYardBase> WeakYard(Yard);
    TWeakObjectPtr<APlayerController> WeakController(PlayerController);
    // Remembered before the switch, after which the active vehicle is a different one.
    const FGuid BrokenId = Fleet->ActiveVehicleId;
    const EVehicleType RescueType = GetSettings()->RescueVehicleType;
    RunFadeSequence(PlayerController,
                    [this, WeakFleet, WeakYard, WeakController, BrokenId, RescueType]
                    {
                        UFleetManagementSubsystem* FleetNow = WeakFleet.Get();
                        ATruckYardBase* YardNow = WeakYard.Get();
                        APlayerController* ControllerNow = WeakController.Get();
                        if (!FleetNow || !YardNow || !ControllerNow || !GetGameInstance()) return;
                        // The least damaged stored vehicle that runs; a free rescue vehicle when there is none.
                        FGuid Spare;
                        float Best = 0.f;
                        for (const FFleetVehicleData& Record : FleetNow->Vehicles)
                        {
                            if (Record.VehicleId == BrokenId || Record.Status != EVehicleStatus::Stored || Record.bParkedAtMechanic ||
                                Record.Damage.Major >= 0.999f)
                                continue;
                            // Weighs the tiers 3, 2 and 1 by how much they hamper driving. Major
                            // damage of 0.2 alone scores 0.6 and loses to moderate 0.25 with minor
                            // 0.05, which scores 0.55. The strict comparison below keeps the
                            // earlier record on a tie.
                            const float Score = 3.f * Record.Damage.Major + Record.Damage.Minor + 2.f * Record.Damage.Moderate;
                            if (!Spare.IsValid() || Score < Best)
                            {
                                Spare = Record.VehicleId;
                                Best = Score;
                            }
                        }
                        if (!Spare.IsValid()) Spare = FleetNow->AddStoredVehicle(RescueType);
                        FString Reason;
                        if (!Spare.IsValid() ||
                            !FleetNow->SwitchActiveVehicle(Spare, ControllerNow, YardNow->GetRetrievalTransform(), Reason))
                            return;
                        // Done only once the switch has succeeded, so a failed one leaves the old
                        // vehicle usable. The flag keeps it out of this search until a repair
                        // brings its major damage below the cut-out.
                        FleetNow->SetVehicleParkedAtMechanic(BrokenId, true);
                        if (USorvoUISubsystem* UI = GetGameInstance()->GetSubsystem<USorvoUISubsystem>())
                            UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(UFleetManagementWidget::StaticClass()));
                    },
                    nullptr);
    return true;
}

// Starts from the workshop's spawn point, or from the van's own place when there is no workshop.
// If that is blocked it searches rings around it, nearest first, and takes the first clear spot.
// When all are blocked it returns the starting point, so the caller always gets a place.
FTransform UVehicleDamageSubsystem::FindRecoverySpawnSpot(ASorvoVanPawn* Pawn) const
{
    const UWorld* World = Pawn ? Pawn->GetWorld() : nullptr;
    FTransform Base = Pawn ? Pawn->GetActorTransform() : FTransform::Identity;
    if (const AGarageWorkshopBase* Workshop = World ? AGarageWorkshopBase::FindRecoveryWorkshop(World) : nullptr)
        Base = Workshop->GetRecoverySpawnTransform();
    // Dropping pitch and roll sets the van down upright even if the base transform is tilted.
    const FRotator Yaw(0.0, Base.Rotator().Yaw, 0.0);
    const FVector Origin = Base.GetLocation();
    FVector Grounded;
    // The result is ignored on purpose: without ground the output still holds the base height plus
    // 50 cm.
    DamageTraceRecoveryGround(World, Pawn, Origin, Grounded);
    FVector Result = Grounded;
    if (!DamageIsRecoverySpotClear(World, Pawn, Grounded, Yaw))
    {
        bool bFound = false;
        // Twelve rings of sixteen directions make at most 192 candidates, reaching out to 60
        // metres.
        for (double Radius = 500.0; Radius <= 6000.0 && !bFound; Radius += 500.0)
        {
            for (int32 K = 0; K < 16 && !bFound; ++K)
            {
                // 0, +22.5, -22.5, +45, -45, ... +157.5, -157.5, 180 degrees from the base facing.
                const int32 Step = (K + 1) / 2;
                // Odd K turns one way and even K the other: K 3 gives step 2 and +45 degrees, K 4
                // step 2 and -45. Spots near the facing direction are therefore tried before those
                // behind.
                const double Angle = Yaw.Yaw + (K % 2 == 1 ? 1.0 : -1.0) * Step * 22.5;
                const double Radians = FMath::DegreesToRadians(Angle);
                // Offsets start from the ungrounded origin, so each trace begins at the same
                // height whatever the previous one found.
                const FVector Candidate = Origin + FVector(std::cos(Radians) * Radius, std::sin(Radians) * Radius, 0.0);
                FVector Ground;
                // Stricter than for the starting point: a candidate with no ground beneath it is
                // passed over.
                if (!DamageTraceRecoveryGround(World, Pawn, Candidate, Ground)) continue;
                if (!DamageIsRecoverySpotClear(World, Pawn, Ground, Yaw)) continue;
                Result = Ground;
                bFound = true;
            }
        }
    }
    return FTransform(Yaw, Result, FVector(1.0, 1.0, 1.0));
}

// ---- Fines -------------------------------------------------------------------------------------------

float UVehicleDamageSubsystem::ApplyPropertyFine(EPropertyFineCategory Category, EVehicleDamageTier Tier, float Amount,
                                                 float ImpactSpeedKmh)
{
    // Expects a positive amount and returns what was really taken, which can be less than the
    // fine.
    USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Funds || Amount <= 0.f) return 0.f;
    // Converts to mph and rounds to the nearest whole number: 50 km/h is 31.07 mph and is shown as
    // 31.
    const int32 Mph = int32(std::floor(ImpactSpeedKmh * 0.6213712f + 0.5f));
    const TCHAR* Word = DamageTierWord(Tier);
    const TCHAR* Phrase = DamageFinePhrase(Category);
    // Returns the signed change of the balance, so a fine paid in full comes back as -Amount.
    const float Applied = Funds->AddCreditsWithCategory(
        -Amount, ECompanyTransactionCategory::Fine, FString::Printf(TEXT("%s damage fine: hit %s at %d mph"), Word, Phrase, Mph));
    UGameAudioSubsystem::PlayMoneySpent(this);
    if (USoundBase* Sound = GetSettings()->FineSound.LoadSynchronous()) UGameplayStatics::PlaySound2D(this, Sound);
    const FLinearColor Color = Tier == EVehicleDamageTier::Minor      ? FLinearColor(1.f, 0.8f, 0.2f, 1.f)
                               : Tier == EVehicleDamageTier::Moderate ? FLinearColor(1.f, 0.5f, 0.1f, 1.f)
                                                                      : FLinearColor(1.f, 0.2f, 0.15f, 1.f);
    // The notice says what was taken: a fine the money in hand cannot cover is paid only as far as it goes.
    const float Taken = -Applied;
    // The half unit of slack ignores differences too small to show in whole amounts. A fine of 200
    // with 120 taken reports 80 unpaid; one with 199.8 taken reports nothing.
    const FString Unpaid = Taken + 0.5f < Amount
                               ? FString::Printf(TEXT("; %s of it unpaid, the money ran out"), *FormatMoney(Amount - Taken, 0))
                               : FString();
    // A fine is money taken: its minus sign stands also when none of it could be paid.
    OnFineMessage.Broadcast(FString::Printf(TEXT("FINED -%s  (%s damage: hit %s at %d mph%s)"), *FormatMoney(Taken, 0), Word,
                                            Phrase, Mph, *Unpaid),
                            Color);
    return -Applied;
}

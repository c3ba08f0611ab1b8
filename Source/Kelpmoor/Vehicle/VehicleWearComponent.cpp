/*
 * Turns the distance a van covers into lost condition, and turns low condition into higher fuel
 * use, less engine power and random stalls. The tick runs StepWear, which lowers Condition, counts
 * down or rolls for a stall, and broadcasts messages. ApplyWearEffects then writes the outcome
 * into the owning van's fuel and movement components, so those hold copies that must be refreshed
 * whenever Condition or StallTimeLeft changes. SetCondition replaces the value from outside and
 * refreshes the copies at once.
 */
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"

#include <cmath>
#include <cstdlib>

KP_BEGIN_CLASS(UVehicleWearComponent)
KP_PROPERTY(Condition, Plain)
KP_END_CLASS()

UVehicleWearComponent::UVehicleWearComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickInterval = TickSeconds;
}

void UVehicleWearComponent::BeginPlay()
{
    Super::BeginPlay();
    // Without a previous location the first step measures no distance, so the spot where the van
    // spawns costs no wear.
    bHasLastLocation = false;
    ApplyWearEffects();
}

void UVehicleWearComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    StepWear(DeltaTime);
}

void UVehicleWearComponent::StepWear(float Seconds)
{
    const auto* Van = Cast<ASorvoVanPawn>(GetOwner());
    const UVehicleWearSettings* S = GetDefault<UVehicleWearSettings>();
    if (!Van || !S || !S->bWearEnabled) return;

    // Distance over the ground since the last step; a jump of 50 m or more is a teleport.
    const FVector Now = Van->GetActorLocation();
    double Distance = 0.0;
    if (bHasLastLocation) Distance = FVector(Now.X - LastLocation.X, Now.Y - LastLocation.Y, 0.0).Size();
    // Stored even after a jump, so the next step measures from the new place and normal wear
    // resumes.
    LastLocation = Now;
    bHasLastLocation = true;
    if (Distance > 0.0 && Distance < 5000.0)
    {
        const float Load = UTruckFuelComponent::GetLoadFraction(Van->VanMovement);
        // The load scales the multiplier linearly from 1 up to LoadedWearMultiplier, and 100000
        // converts centimetres to kilometres. With 0.5 points per km and a multiplier of 1.6, a
        // load fraction of 0.5 costs 1.3 * 0.5 = 0.65 points per km.
        const float Lost = (1.f + (S->LoadedWearMultiplier - 1.f) * Load) * S->WearPerKm * float(Distance) / 100000.f;
        Condition = FMath::Max(Condition - Lost, 0.f);
    }

    if (StallTimeLeft > 0.f)
    {
        StallTimeLeft -= Seconds;
        if (StallTimeLeft <= 0.f)
        {
            StallTimeLeft = 0.f;
            OnWearMessage.Broadcast(TEXT("Engine restarted -- get it serviced before it does that again."),
                                    FLinearColor(1.f, 0.8f, 0.3f, 1.f));
            // Pushed at once so that bStalled clears now and not at the next two-second refresh.
            ApplyWearEffects();
        }
    }
    else if (Condition < S->BreakdownFrom && Distance > 50.0)
    {
        // The chance grows linearly from zero at BreakdownFrom to the full per-minute rate at
        // condition 0, scaled to the length of the step. At condition 10 with a mark of 20, a rate
        // of 0.25 and a step of 0.25 s, it is 0.5 * 0.25 * 0.25 / 60, about 0.0005.
        const float Chance = (1.f - Condition / FMath::Max(S->BreakdownFrom, 1.f)) * S->BreakdownChancePerMinute * Seconds / 60.f;
        if (float(FMath::Rand()) / 32767.f < Chance)
        {
            StallTimeLeft = S->StallSeconds;
            OnWearMessage.Broadcast(TEXT("The engine's stalled! Your truck is overdue a service (Mechanic Workshop)."),
                                    FLinearColor(1.f, 0.3f, 0.2f, 1.f));
            ApplyWearEffects();
        }
    }

    for (const float Mark : {50.f, 25.f, 10.f})
    {
        // A mark is announced once: the condition must have reached it, and it must lie below the
        // lowest mark already announced. The marks run downwards, so a drop past several in one
        // step announces each of them in turn.
        if (Condition > Mark || Mark >= LowestMarkAnnounced) continue;
        LowestMarkAnnounced = Mark;
        const bool bFirst = Mark >= 50.f;
        OnWearMessage.Broadcast(
            FString::Printf(TEXT("Vehicle condition %d%%: %s"), int32(std::lround(Condition)),
                            bFirst ? TEXT("a service is due (Mechanic Workshop). It's burning more fuel.")
                                   : TEXT("badly overdue a service -- losing power and it may stall.")),
            bFirst ? FLinearColor(1.f, 0.8f, 0.3f, 1.f) : FLinearColor(1.f, 0.4f, 0.3f, 1.f));
    }

    RefreshCountdown -= Seconds;
    if (RefreshCountdown <= 0.f)
    {
        // Wear lowers Condition without touching the fuel and drive multipliers, so they are
        // brought up to date every two seconds.
        RefreshCountdown = 2.f;
        ApplyWearEffects();
    }
}

void UVehicleWearComponent::ApplyWearEffects()
{
    const auto* Van = Cast<ASorvoVanPawn>(GetOwner());
    const UVehicleWearSettings* S = GetDefault<UVehicleWearSettings>();
    if (!Van || !S) return;
    if (UTruckFuelComponent* Fuel = Van->GetFuelComponent())
    {
        float Factor = 1.f;
        // The penalty is proportional to how far the condition lies below the mark. With a mark of
        // 60 and 0.35 at zero, condition 30 gives 1 + 0.5 * 0.35 = 1.175 times the fuel use. The
        // test for a positive mark also keeps the division valid.
        if (S->bWearEnabled && Condition < S->FuelPenaltyFrom && S->FuelPenaltyFrom > 0.f)
            Factor = 1.f + (1.f - FMath::Clamp(Condition / S->FuelPenaltyFrom, 0.f, 1.f)) * S->FuelPenaltyAtZero;
        Fuel->WearConsumptionMultiplier = FMath::Max(Factor, 0.f);
    }
    if (USorvoVanMovementComponent* Drive = Van->VanMovement)
    {
        float Power = 1.f;
        if (S->bWearEnabled && Condition < S->PowerPenaltyFrom && S->PowerPenaltyFrom > 0.f)
            Power = FMath::Clamp(1.f - (1.f - FMath::Clamp(Condition / S->PowerPenaltyFrom, 0.f, 1.f)) * S->PowerPenaltyAtZero, 0.f, 1.f);
        Drive->WearPowerMultiplier = Power;
        Drive->bStalled = StallTimeLeft > 0.f;
    }
}

void UVehicleWearComponent::SetCondition(float Percent)
{
    Condition = FMath::Clamp(Percent, 0.f, 100.f);
    // From 99 up, all the warnings are armed again. Below that the value can only go down: a fresh
    // van set to 40 gets 40.01, which silences the 50 mark but leaves 25 and 10 to come. The extra
    // 0.01 lets a condition exactly on a mark still announce it.
    LowestMarkAnnounced = Condition >= 99.f ? 100.f : FMath::Min(LowestMarkAnnounced, Condition + 0.01f);
    const UVehicleWearSettings* S = GetDefault<UVehicleWearSettings>();
    if (S && Condition > S->BreakdownFrom) StallTimeLeft = 0.f;
    ApplyWearEffects();
}

void UVehicleWearComponent::HandleConditionCommand(const TArray<FString>& Words, UWorld* World)
{
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    auto* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Van || !Van->Wear || !Fleet || Words.Num() == 0) return;
    // A crew member's machine does not change the host's vehicles or spend the crew's funds.
    if (World->GetNetMode() == NM_Client)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Condition is not available in a crew session."));
        return;
    }
    if (Words[0].Equals(TEXT("service"), ESearchCase::IgnoreCase))
    {
        FString Reason;
        if (Fleet->ServiceVehicle(Fleet->ActiveVehicleId, Reason))
            UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Condition: serviced, condition %.0f%%"), Van->Wear->GetCondition());
        else
            UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Condition: %s"), *Reason);
        return;
    }
    // SetCondition clamps the number, so the log below reads the stored value back: an input of
    // 150 is reported as 100%.
    Van->Wear->SetCondition(float(std::atof(*Words[0])));
    UE_LOG(LogKelpmoor, Display, TEXT("Vehicle.Condition: condition %.0f%%"), Van->Wear->GetCondition());
}

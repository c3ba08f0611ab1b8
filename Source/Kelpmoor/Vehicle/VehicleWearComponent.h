#pragma once
// Wear of the vehicle: a condition percentage that falls with distance driven, faster when loaded; a worn
// vehicle burns more fuel, loses power and can stall, and the driver is told so.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleWearMessage, const FString&, Message, const FLinearColor&,
                                             Color);

class UVehicleWearComponent : public UActorComponent
{
    KP_CLASS(UVehicleWearComponent, UActorComponent)

public:
    static constexpr float TickSeconds = 0.25f;

    UVehicleWearComponent();

    FOnVehicleWearMessage OnWearMessage;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Condition of the vehicle's parts, percent.
    float GetCondition() const { return Condition; }
    // Sets the condition within 0..100 (a fleet record restored on spawn, a service); re-arms the warnings
    // at or below it, and ends a stall above the breakdown mark.
    void SetCondition(float Percent);
    bool IsStalled() const { return StallTimeLeft > 0.f; }
    // The fuel and power penalties of the condition, handed to the tank and the driving model.
    void ApplyWearEffects();
    // One wear step of Seconds (the component's own tick runs it every 0.25 s).
    void StepWear(float Seconds);

    // "Vehicle.Condition <0-100> | service" on the world's first player's vehicle.
    static void HandleConditionCommand(const TArray<FString>& Words, UWorld* World);

protected:
    float Condition = 100.f;
    float StallTimeLeft = 0.f;
    FVector LastLocation = FVector::ZeroVector;
    bool bHasLastLocation = false;
    float LowestMarkAnnounced = 100.f;
    float RefreshCountdown = 2.f;
};

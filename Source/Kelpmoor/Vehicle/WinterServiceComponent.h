#pragma once
// The working tool of the winter vehicles: a gritter spreading salt from a spinning disc, or a snow plough
// whose blade drops to clear the road. The interact key switches it; while it works and the vehicle moves
// it treats the road through the winter road subsystem, throws salt or snow, plays its loop, caps the
// plough's speed and uses up salt, warning when the hopper runs low. Standing at a truck yard refills the
// hopper for money.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Framework/ActorComponent.h"

class UAudioComponent;
class UFXMeshParticles;
class USceneComponent;

KP_ENUM(EWinterServiceMode, uint8, Gritter, SnowPlough)

class UWinterServiceComponent : public UActorComponent
{
    KP_CLASS(UWinterServiceComponent, UActorComponent)

public:
    UWinterServiceComponent();

    EWinterServiceMode Mode = EWinterServiceMode::Gritter;
    // Spinner speed while gritting, rpm, and how fast it gets there (0 or less snaps).
    float SpinnerRpm = 240.f;
    float SpinnerInterpSpeed = 3.f;
    float BladeDegreesPerSecond = 12.f;
    UFXMeshParticles* SprayFX = nullptr;
    UAudioComponent* LoopAudio = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Switches the tool; an empty gritter stays off with a warning.
    void SetWorking(bool bNewWorking);
    // The tool the other way round; always true.
    bool Toggle();
    bool IsWorking() const { return bWorking; }
    float GetSaltKg() const { return SaltKg; }
    float GetSaltCapacityKg() const;
    float GetSpinnerSpeedRpm() const { return SpinnerSpeedRpm; }
    float GetBladeLiftDegrees() const { return BladeLiftDegrees; }
    bool IsRefilling() const { return bRefilling; }

    bool bWorking = false;
    // Salt in the hopper; a negative value fills it to capacity at play start.
    float SaltKg = -1.f;
    bool bLowSaltWarned = false;
    TWeakObjectPtr<USceneComponent> SpinnerPart;
    TWeakObjectPtr<USceneComponent> BladePart;

private:
    void SetupToolParts();
    void UpdateToolParts(float DeltaTime);
    void ApplyService(float DeltaTime);
    void UpdateRefill(float DeltaTime);
    void SpawnSaltSpray(const FVector& Point, float Speed);
    void SpawnSnowSpray(const FVector& Point, float Speed);
    FVector GetVehiclePoint(FName Socket, const FVector& FallbackOffset) const;
    bool IsPlayerDriven() const;
    void ShowServiceMessage(const FString& Text, bool bWarning) const;

    float SpinnerSpeedRpm = 0.f;
    // Lift of the blade above its lowered pose; negative until the parts are set up.
    float BladeLiftDegrees = -1.f;
    float ServiceTimer = 0.f;
    float PendingSaltCost = 0.f;
    float SprayBacklog = 0.f;
    bool bRefilling = false;
    FRotator BladeRestRotation = FRotator(0.0, 0.0, 0.0);
};

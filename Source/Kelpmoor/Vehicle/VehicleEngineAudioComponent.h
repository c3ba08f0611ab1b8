#pragma once
// The vehicle's engine sound: an audio component whose sound gets "RPM" (0..1), "Throttle" (0..1) and
// "Gear" every frame from the driving model, with smoothing, free revving at standstill, a dip on gear
// changes and a load-dependent pitch and volume. A simulated gearbox of its own serves vehicles without a
// driving model and the "EngineAudio.Fake" console command.
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;
class USorvoVanMovementComponent;

KP_ENUM(EEngineAudioSource, uint8, FromVehicleMovement, Simulated)

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEngineGearShifted, int32, OldGear, int32, NewGear);

class UVehicleEngineAudioComponent : public UAudioComponent
{
    KP_CLASS(UVehicleEngineAudioComponent, UAudioComponent)

public:
    UVehicleEngineAudioComponent();

    bool bShowDebug = false;
    EEngineAudioSource Source = EEngineAudioSource::FromVehicleMovement;
    float IdleRPM = 650.f;
    float MaxRPM = 2500.f;
    float RPMSmoothingSpeed = 8.f;
    float ShiftRPMSmoothingSpeed = 20.f;
    float ThrottleSmoothingSpeed = 15.f;
    float ShiftDuration = 0.2f;
    float RPMDropOnShift = 0.6f;
    TSoftObjectPtr<USoundBase> ShiftSound;
    float ShiftSoundVolume = 1.f;
    float FreeRevSpeed = 250.f;
    float FreeRevMaxRPM01 = 0.75f;
    int32 GearCount = 6;
    float TopSpeed = 1790.f;
    float ReverseTopSpeed = 300.f;
    float UpshiftPoint = 0.85f;
    float DownshiftPoint = 0.3f;
    float LoadPitchDrop = 0.12f;
    float LoadVolumeBoost = 0.2f;

    FOnEngineGearShifted OnGearShifted;

    void StartEngine();
    void StopEngine();
    bool IsEngineRunning() const { return bEngineRunning; }
    float GetRPM01() const { return RPM01; }
    float GetThrottle01() const { return Throttle01; }
    int32 GetGear() const { return Gear; }
    bool IsShifting() const { return ShiftTimer > 0.f; }
    // The engine-speed share the smoothing aimed at on the last frame.
    float GetTargetRPM01() const { return LastTarget; }
    bool IsFakeInputActive() const { return bFakeInput; }
    void SetDebugFakeInput(float SpeedMph, float Throttle);
    void ClearDebugFakeInput() { bFakeInput = false; }
    // The read-out the debug switch shows.
    FString GetDebugReadout() const;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The console commands' bodies: they act on the first local player's vehicle.
    static void HandleFakeCommand(const TArray<FString>& Args, UWorld* World);
    static void HandleDebugCommand(const TArray<FString>& Args, UWorld* World);

private:
    struct FEngineInput
    {
        float Speed = 0.f;
        float Pedal = 0.f;
        float RPM01 = 0.f;
        int32 Gear = 1;
        bool bSimulated = false;
    };
    FEngineInput GetEngineInput(float DeltaTime);
    USorvoVanMovementComponent* FindMovement();
    void SendParameters();

    bool bEngineRunning = false;
    bool bFakeInput = false;
    float FakeSpeedMph = 0.f;
    float FakeThrottle = 0.f;
    float RPM01 = 0.f;
    float Throttle01 = 0.f;
    int32 Gear = 1;
    int32 PreviousGear = 0;
    float ShiftTimer = 0.f;
    bool bShiftUp = false;
    float UpshiftCap = 1.f;
    int32 SimulatedGearIndex = 0;
    float SimulatedShiftTimer = 0.f;
    float PayloadShare = 0.f;
    TWeakObjectPtr<USorvoVanMovementComponent> Movement;
    bool bMovementLookedUp = false;
    // For the read-out.
    FEngineInput LastInput;
    float LastTarget = 0.f;
    bool bNoMovementFound = false;
};

#pragma once
// The vehicle's unloading sensor: finds the nearest drop-off around the vehicle, tells the player whether
// the vehicle is in position, and while interact is held moves the first load the drop-off accepts out of
// the vehicle at a steady rate, handing each tick's kilograms to the drop-off, which pays for them. Around
// the transfer it runs the unloading sequence and its effects: tumbling bits, thrown items and bags, dust,
// the crunch and compactor sounds and a camera shake.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

class AWasteDropOffPointBase;
class UAudioComponent;
class UFXMeshParticles;
class USoundBase;
class UStaticMesh;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDisposalProgressChanged, bool, bIsUnloading, float, ProgressFraction);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnWasteDisposalAttempt, bool, bSuccess, const FString&, Message,
                                               AWasteDropOffPointBase*, DropOff);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDisposalPromptVisibilityChanged, bool, bVisible, const FText&, PromptText);

enum class EWasteUnloadState : uint8
{
    Idle,
    Unloading,
    Compacting
};

class UWasteDisposalComponent : public UInteractionSensorComponent
{
    KP_CLASS(UWasteDisposalComponent, UInteractionSensorComponent)
    // The unloading tests set the smoothed speed apart from the instant one.
    friend struct FDisposalTestAccess;

public:
    UWasteDisposalComponent();

    // Progress of the running delivery; (false, 0) when it ends or stops.
    FOnDisposalProgressChanged OnDisposalProgressChanged;
    // Outcome of an unloading attempt.
    FOnWasteDisposalAttempt OnWasteDisposalAttempt;
    // The unload prompt.
    FOnDisposalPromptVisibilityChanged OnPromptVisibilityChanged;
    // The fastest transfer rate, kg/s.
    float UnloadRateKgPerSecond = 1000.f;
    // Played attached to the vehicle while a delivery runs.
    USoundBase* UnloadSound = nullptr;
    UFXMeshParticles* TumbleFX = nullptr;
    UFXMeshParticles* TumbleShadeFX = nullptr;
    UFXMeshParticles* DustFX = nullptr;
    // One particle set per waste item mesh, made on first use.
    TMap<UStaticMesh*, UFXMeshParticles*> ItemFX;
    TArray<UStaticMesh*> SequenceBags;
    TArray<UStaticMesh*> SequenceItems;
    USoundBase* LoadedCrunchSound = nullptr;
    USoundBase* LoadedCompactorSound = nullptr;
    UAudioComponent* ActiveUnloadAudio = nullptr;
    // The compactor moment's sound, held until the moment ends (the sound itself runs on as a loop).
    UAudioComponent* ActiveCompactorAudio = nullptr;
    AWasteDropOffPointBase* ActiveDropOffTarget = nullptr;
    AWasteDropOffPointBase* PromptedDropOff = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The sensor's hooks.
    // Forgets the prompted drop-off and publishes the prompt due now.
    void ResendPrompt() override;
    void RefreshPrompt() override { RefreshUnloadPrompt(); }
    void OnTrackedActorsChanged() override;
    void OnTrackedActorRemoved(AActor* Actor) override;

    bool IsInRangeOfDropOff() const { return FindDropOffInRange() != nullptr; }
    // Also true during the compactor moment.
    bool IsUnloadSequenceRunning() const { return UnloadState != EWasteUnloadState::Idle; }
    void SetInteractHeld(bool bHeld);
    bool IsInteractHeld() const { return bInteractHeld; }
    // The world point behind the vehicle where waste leaves it.
    FVector GetRearUnloadPoint() const;
    // The nearest tracked drop-off whose container is not away.
    AWasteDropOffPointBase* FindDropOffInRange() const;
    // The position rules: stopped, the rear at the container or at the barrier of an elevated bay.
    bool CheckUnloadConditions(const AWasteDropOffPointBase* DropOff, FText& OutReason) const;
    // Room for the type: the linked production site's when it processes it, else the container's.
    float GetRoomForType(const AWasteDropOffPointBase* DropOff, EWasteType Type) const;
    void CancelUnload();
    // Ends the delivery and every sound the unloading started (the vehicle is left or put out of use).
    void StopUnloading();
    AWasteDropOffPointBase* GetPromptedDropOff() const { return PromptedDropOff; }

    // ---- effects ----
    FVector GetDropTargetPoint(const AWasteDropOffPointBase* DropOff) const;
    void SpawnTumbleBits(float DeltaTime);
    void SpawnWasteItems(float DeltaTime);
    void SpawnDustPuffs(int32 Count, float Opacity);
    void PlayCameraShake(float Scale);

    EWasteUnloadState GetUnloadState() const { return UnloadState; }
    float GetTotalToUnloadKg() const { return TotalToUnloadKg; }
    float GetTransferRateKgPerSecond() const { return TransferRateKgPerSecond; }
    float GetSmoothedSpeedMph() const { return SmoothedSpeedMph; }
    float GetBaseSphereRadius() const { return BaseSphereRadius; }
    const FVector& GetDropTarget() const { return DropTargetPoint; }
    // Particles thrown since the component started, for the frame budget.
    int32 GetTumbleBitsSpawned() const { return TumbleBitsSpawned; }
    int32 GetWasteItemsSpawned() const { return WasteItemsSpawned; }

protected:
    void RefreshUnloadPrompt();
    FText GetUnloadPromptText(const AWasteDropOffPointBase* DropOff, bool bReady) const;
    // The vehicle carries something of a type the drop-off takes.
    bool HasLoadFor(const AWasteDropOffPointBase* DropOff) const;
    void StartUnloadSequence(AWasteDropOffPointBase* DropOff, EWasteType Type);
    void UpdateSequenceMoments();
    void PrepareEffects(EWasteType Type);
    void PlayImpact();
    void PlayCompactor();
    // Fades a playing sound out (stops it while paused) and clears the reference.
    void FadeOutAndForget(UAudioComponent*& Audio) const;
    void StopUnloadSound();
    void StopCompactorSound();
    // The unloading's sounds are held while the game is paused and go on after it.
    void HoldSoundsForPause(bool bPaused);
    void EndDelivery();
    double GetWorldSeconds() const;
    float GetVisibleFunds() const;
    // The vehicle's bounds in its body's space, computed once.
    const FBox& GetVehicleBounds() const;
    float GetLateralHalfWidth() const;

    EWasteUnloadState UnloadState = EWasteUnloadState::Idle;
    bool bInteractHeld = false;
    bool bAttemptReported = false;
    EWasteType ActiveWasteType = EWasteType::MixedWaste;
    float TotalToUnloadKg = 0.f;
    // Kilograms moved in the running delivery.
    float MovedThisDeliveryKg = 0.f;
    float TransferRateKgPerSecond = 1000.f;
    float FundsAtUnloadStart = 0.f;
    double SequenceStartTime = 0.0;
    double CompactorStartTime = 0.0;
    double CompactorEndTime = 0.0;
    bool bImpactPlayed = false;
    bool bCompactorPlayed = false;
    FVector DropTargetPoint = FVector(0.0, 0.0, 0.0);
    FVector ZoneHalfExtent = FVector(100.0, 100.0, 100.0);
    FLinearColor WasteColour = FLinearColor(0.5f, 0.5f, 0.5f, 1.f);
    float BagShare = 0.f;
    float ChunkShare = 1.f;
    float TumbleCarry = 0.f;
    float ItemCarry = 0.f;
    mutable FBox VehicleLocalBounds;
    float SmoothedSpeedMph = 0.f;
    float BaseSphereRadius = 450.f;
    bool bLastPromptReady = false;
    FString LastStatusLine;
    bool bLastPromptShown = false;
    bool bPromptPublished = false;
    int32 TumbleBitsSpawned = 0;
    int32 WasteItemsSpawned = 0;
};

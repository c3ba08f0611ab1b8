#pragma once
// Tunables of unloading at a drop-off point: the position rules, the elevated tipping bay, the timing of
// the unloading sequence and the look and sound of its effects.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"

class USoundBase;

class UWasteUnloadSettings : public UDeveloperSettings
{
    KP_CLASS(UWasteUnloadSettings, UDeveloperSettings)

public:
    UWasteUnloadSettings();

    // When false every position check passes.
    bool bRequireRearUnloading = true;
    // Greatest horizontal distance from the rear point to the unload zone, cm.
    float RearUnloadDistanceCm = 510.f;
    // Greatest angle between the vehicle's back and the direction to the zone.
    float MaxRearAngleDegrees = 50.f;
    // Rear point distance behind the vehicle's rear face, cm.
    float RearPointOffsetCm = 10.f;
    // Rear point height as a fraction of the vehicle's height.
    float RearPointHeightFraction = 0.45f;
    // Stopped means at most this smoothed speed (and twice it instantly).
    float MaxUnloadSpeedMph = 3.f;
    // Drop-offs look for an elevated tipping bay.
    bool bUseUpperBays = true;
    float UpperBayMaxContainerDistanceCm = 2500.f;
    float UpperBayMinHeightCm = 150.f;
    float UpperBayStopOffsetCm = 400.f;
    float UpperBayHalfWidthCm = 450.f;
    float UpperBayApproachLengthCm = 1650.f;
    // How far before the barrier the rear counts as at the barrier.
    float UpperBayRearReachCm = 395.f;
    // How far past the barrier the rear may stand.
    float UpperBayRearOverhangCm = 450.f;
    // Greatest angle between the vehicle's back and the bay's axis.
    float UpperBayMaxAngleDegrees = 35.f;
    // A delivery takes at least this long.
    float MinTransferSeconds = 1.4f;
    // Flight time of the tumbling bits; the impact comes this long after the start.
    float TumbleFlightSeconds = 0.55f;
    // Compactor moment after the last flight.
    float CompactorDelaySeconds = 0.35f;
    // No new delivery for this long after the compactor moment.
    float CompactorLockoutSeconds = 1.1f;
    float TumbleBitsPerSecond = 40.f;
    // Bit scales, of the engine's 100 cm cube.
    float TumbleBitMinSize = 0.07f;
    float TumbleBitMaxSize = 0.16f;
    // Throw waste item and bag meshes.
    bool bShowWasteItems = true;
    float WasteItemsPerSecond = 11.f;
    float ItemMinSizeCm = 30.f;
    float ItemMaxSizeCm = 55.f;
    float BagMinSizeCm = 75.f;
    float BagMaxSizeCm = 105.f;
    // How long an item rests in the container before it is gone.
    float ItemSettleSeconds = 1.6f;
    // Items start this far inside the vehicle's rear.
    float ItemSpawnInsetCm = 70.f;
    // Item flight time relative to TumbleFlightSeconds.
    float ItemFlightTimeScale = 1.25f;
    int32 ImpactDustPuffs = 10;
    int32 CompactorDustPuffs = 6;
    float DustLifeSeconds = 1.3f;
    FLinearColor DustColor = FLinearColor(0.55f, 0.5f, 0.42f, 1.f);
    // Blend of the dust towards the waste colour.
    float DustWasteTint = 0.25f;
    float ImpactShakeScale = 0.8f;
    float CompactorShakeScale = 0.5f;
    TSoftObjectPtr<USoundBase> CrunchSound;
    float CrunchVolume = 1.f;
    TSoftObjectPtr<USoundBase> CompactorSound;
    float CompactorVolume = 1.f;
};

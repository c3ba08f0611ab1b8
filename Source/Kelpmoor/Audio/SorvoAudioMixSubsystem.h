#pragma once
// Applies the user's volumes to the world's sound classes.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"

class USorvoAudioMixSubsystem : public UWorldSubsystem
{
    KP_CLASS(USorvoAudioMixSubsystem, UWorldSubsystem)

public:
    // The volumes last applied, by category (Master .. Aircraft).
    TArray<float> AppliedVolumes;

    void ApplyUserVolumes();
    // Makes the world's mix apply the current user volumes; nothing without a world or subsystem.
    static void RefreshVolumeMix(const UObject* WorldContext);
};

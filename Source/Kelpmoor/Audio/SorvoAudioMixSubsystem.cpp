#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"

#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

KP_IMPLEMENT_CLASS(USorvoAudioMixSubsystem)

void USorvoAudioMixSubsystem::ApplyUserVolumes()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    AppliedVolumes.Reset();
    for (int32 Index = 0; Index <= int32(EGameVolumeCategory::Aircraft); ++Index)
    {
        AppliedVolumes.Add(Settings ? Settings->GetVolume(EGameVolumeCategory(Index)) : 1.f);
    }
}

void USorvoAudioMixSubsystem::RefreshVolumeMix(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (USorvoAudioMixSubsystem* Mix = World ? World->GetSubsystem<USorvoAudioMixSubsystem>() : nullptr)
    {
        Mix->ApplyUserVolumes();
    }
}

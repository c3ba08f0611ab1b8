#pragma once
// The player's volumes as the world plays them: the volume mix pushed once on the world's audio, with one
// class override per volume category (the category's volume times the master volume), applied at begin
// play and whenever the options or "Audio.Volumes" ask, and the effects' own levels under them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"

class USoundMix;

class USorvoAudioMixSubsystem : public UWorldSubsystem
{
    KP_CLASS(USorvoAudioMixSubsystem, UWorldSubsystem)

public:
    // The mix has been pushed onto this world's audio.
    bool bMixPushed = false;
    // A load of the mix failed before.
    bool bWarnedMissingMix = false;
    // The "SC_Music=0.40 ..." pairs of the last application.
    FString LastAppliedText;

    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Deinitialize() override;

    // Gives the listed effects their levels, pushes the mix (once) and writes the six class volumes.
    void ApplyVolumeMix();
    // Gives each sound of the settings' levels its volume (a sound that does not load is skipped).
    static void ApplySoundLevels();
    // ApplyVolumeMix on the context world's mix subsystem; nothing without a world or subsystem.
    static void RefreshVolumeMix(const UObject* WorldContext);
};

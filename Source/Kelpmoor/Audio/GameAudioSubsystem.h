#pragma once
// Game-wide sounds: the UI click and the volume previews of the options screen.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

class USoundBase;

class UGameAudioSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UGameAudioSubsystem, UGameInstanceSubsystem)

public:
    static constexpr double EffectsPreviewMinIntervalSeconds = 0.15;

    // The UI click in 2D, at most once per the configured interval.
    static void PlayUIClick(const UObject* WorldContext);
    // The preview after a volume slider rests: UI the click, Vehicle the vehicle sound, Master and Effects
    // the effects sound (at most once per 0.15 s); Music, Ambient and Aircraft nothing.
    static void PlayPreviewSound(const UObject* WorldContext, EGameVolumeCategory Category);
    // The money cues after sales (earned) and purchases (spent); nothing without the audio subsystem.
    static void PlayMoneyEarned(const UObject* WorldContext);
    static void PlayMoneySpent(const UObject* WorldContext);
    // The money-earned (true) or money-spent cue, each direction at most once per the configured interval.
    void PlayMoneyCue(bool bEarned);
    double LastMoneyCueSeconds[2] = {-1.0, -1.0};

    double LastUIClickSeconds = -1.0;
    double LastEffectsPreviewSeconds = -1.0;
    int32 UIClicksPlayed = 0;
    int32 PreviewsPlayed = 0;
    int32 MoneyEarnedPlayed = 0;
    int32 MoneySpentPlayed = 0;

protected:
    static UGameAudioSubsystem* Get(const UObject* WorldContext);
    // Plays a configured cue in 2D in the game's world as an interface sound; nothing when it is unset.
    void PlayConfiguredSound(const TSoftObjectPtr<USoundBase>& Sound) const;
};

#pragma once
// The game's own short cues outside the radio and the engines: a contract completed, a level gained, a lucky
// find, a hidden item, money coming in and going out, the menu click and the options' slider previews, each
// a 2D interface sound with its rate limit.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

class USoundBase;
struct FFactoryContract;
struct FLuckyFindResult;

class UGameAudioSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UGameAudioSubsystem, UGameInstanceSubsystem)

public:
    // The slider previews' one limit, shared by every caller in the process, s.
    static constexpr double PreviewMinIntervalSeconds = 0.15;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // The click, at most once per the settings' UISoundMinInterval.
    static void PlayUIClick(const UObject* WorldContext);
    // A volume slider's preview while it moves: UI the click; Vehicle the vehicle preview, Master and
    // Effects the effects preview (those two at most once per 0.15 s); Music, Ambient and Aircraft nothing.
    static void PlayPreviewSound(const UObject* WorldContext, EGameVolumeCategory Category);
    // The money cues after sales (earned) and purchases (spent); nothing without the audio subsystem.
    static void PlayMoneyEarned(const UObject* WorldContext);
    static void PlayMoneySpent(const UObject* WorldContext);
    // The money-earned (true) or money-spent cue, each direction at most once per MoneySoundMinInterval.
    void PlayMoneyCue(bool bEarned);

    void HandleContractCompleted(const FFactoryContract& Contract);
    void HandleLevelUp(int32 NewLevel);
    void HandleLuckyFind(const FLuckyFindResult& Result);
    void NotifyHiddenItemFound();

    // Seconds of the monotonic clock at the last cue of each kind; -1000 so that the first always plays.
    double LastUISoundSeconds = -1000.0;
    double LastMoneyEarnedSeconds = -1000.0;
    double LastMoneySpentSeconds = -1000.0;
    // What has been asked to sound (tests and the money cue's callers read them).
    int32 UIClicksPlayed = 0;
    int32 PreviewsPlayed = 0;
    int32 MoneyEarnedPlayed = 0;
    int32 MoneySpentPlayed = 0;

    // The last preview, one value for the whole process; a test puts it back to -1000.
    static double LastPreviewSeconds;

    // Plays a configured cue in 2D in the game's world as an interface sound; nothing when it is unset,
    // does not load or there is no world.
    void PlayConfiguredSound(const TSoftObjectPtr<USoundBase>& Sound) const;

protected:
    static UGameAudioSubsystem* Get(const UObject* WorldContext);
};

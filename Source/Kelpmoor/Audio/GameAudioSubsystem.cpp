/*
 * Plays the game's one-shot 2D cues, taking each sound from UGameAudioSettings. Level-ups,
 * completed contracts and lucky finds arrive through delegates bound in Initialize and removed in
 * Deinitialize, while clicks, money and previews come in through static calls that find the
 * subsystem from a world context. Those repeatable cues are rate-limited by the time of the last
 * one; the event cues are not. All but the previews end in PlayConfiguredSound.
 */
#include "Kelpmoor/Audio/GameAudioSubsystem.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"

KP_IMPLEMENT_CLASS(UGameAudioSubsystem)

double UGameAudioSubsystem::LastPreviewSeconds = -1000.0;

void UGameAudioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Asking for the three as dependencies has them initialised first, so their delegates can be
    // bound here whatever order the collection would otherwise use.
    UPlayerProgressionSubsystem* Progression = Collection.InitializeDependency<UPlayerProgressionSubsystem>();
    UFactoryContractSubsystem* Contracts = Collection.InitializeDependency<UFactoryContractSubsystem>();
    ULuckyFindSubsystem* LuckyFinds = Collection.InitializeDependency<ULuckyFindSubsystem>();
    if (Progression) Progression->OnLevelUp.AddUniqueDynamic(this, &UGameAudioSubsystem::HandleLevelUp);
    if (Contracts) Contracts->OnContractCompleted.AddUniqueDynamic(this, &UGameAudioSubsystem::HandleContractCompleted);
    if (LuckyFinds) LuckyFinds->OnLuckyFind.AddUniqueDynamic(this, &UGameAudioSubsystem::HandleLuckyFind);
}

void UGameAudioSubsystem::Deinitialize()
{
    // Each subsystem is looked up again and tested, since one may no longer be available during
    // shutdown.
    if (UGameInstance* Instance = GetGameInstance())
    {
        if (auto* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>())
            Progression->OnLevelUp.RemoveDynamic(this, &UGameAudioSubsystem::HandleLevelUp);
        if (auto* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
            Contracts->OnContractCompleted.RemoveDynamic(this, &UGameAudioSubsystem::HandleContractCompleted);
        if (auto* LuckyFinds = Instance->GetSubsystem<ULuckyFindSubsystem>())
            LuckyFinds->OnLuckyFind.RemoveDynamic(this, &UGameAudioSubsystem::HandleLuckyFind);
    }
    Super::Deinitialize();
}

UGameAudioSubsystem* UGameAudioSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UGameAudioSubsystem>() : nullptr;
}

void UGameAudioSubsystem::PlayUIClick(const UObject* WorldContext)
{
    UGameAudioSubsystem* Audio = Get(WorldContext);
    if (!Audio) return;
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    const double Now = FPlatformTime::Seconds();
    // A refused click leaves the stored time alone, so fast clicking still sounds at intervals. At
    // 0.08 s, after a click at 10.00 one at 10.05 is dropped and one at 10.09 plays.
    if (Now - Audio->LastUISoundSeconds < Settings->UISoundMinInterval) return;
    Audio->LastUISoundSeconds = Now;
    // Counts clicks that passed the limit, even when no sound is set or it fails to load.
    ++Audio->UIClicksPlayed;
    Audio->PlayConfiguredSound(Settings->UIClickSound);
}

void UGameAudioSubsystem::PlayPreviewSound(const UObject* WorldContext, EGameVolumeCategory Category)
{
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    const TSoftObjectPtr<USoundBase>* Preview = nullptr;
    switch (Category)
    {
    // The interface slider previews with the click itself and so follows the click's limit, not
    // the preview's.
    case EGameVolumeCategory::UI: PlayUIClick(WorldContext); return;
    case EGameVolumeCategory::Vehicle: Preview = &Settings->VehiclePreviewSound; break;
    case EGameVolumeCategory::Master:
    case EGameVolumeCategory::Effects: Preview = &Settings->EffectsPreviewSound; break;
    default: return;
    }
    const double Now = FPlatformTime::Seconds();
    // The last preview time is static, so it is shared by all categories: an effects preview also
    // holds back a vehicle one that follows too soon.
    if (Now - LastPreviewSeconds < PreviewMinIntervalSeconds) return;
    USoundBase* Sound = Preview->IsNull() ? nullptr : Preview->LoadSynchronous();
    if (!Sound) return;
    // Only a preview that sounds holds the next one back.
    LastPreviewSeconds = Now;
    // The subsystem is needed only for the count; the preview plays through the world context
    // without it.
    if (UGameAudioSubsystem* Audio = Get(WorldContext)) ++Audio->PreviewsPlayed;
    UGameplayStatics::PlaySound2D(WorldContext, Sound, 1.f, 1.f, 0.f, nullptr, nullptr, true);
}

void UGameAudioSubsystem::PlayMoneyEarned(const UObject* WorldContext)
{
    if (UGameAudioSubsystem* Audio = Get(WorldContext)) Audio->PlayMoneyCue(true);
}

void UGameAudioSubsystem::PlayMoneySpent(const UObject* WorldContext)
{
    if (UGameAudioSubsystem* Audio = Get(WorldContext)) Audio->PlayMoneyCue(false);
}

void UGameAudioSubsystem::PlayMoneyCue(bool bEarned)
{
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    const double Now = FPlatformTime::Seconds();
    // Earned and spent keep separate times, so a payment right after an income is still heard. The
    // reference lets the one test and update below serve both directions.
    double& Last = bEarned ? LastMoneyEarnedSeconds : LastMoneySpentSeconds;
    if (Now - Last < Settings->MoneySoundMinInterval) return;
    // The time is taken before the sound is looked at: an unset cue still holds the next one back.
    Last = Now;
    ++(bEarned ? MoneyEarnedPlayed : MoneySpentPlayed);
    PlayConfiguredSound(bEarned ? Settings->MoneyEarnedSound : Settings->MoneySpentSound);
}

void UGameAudioSubsystem::HandleContractCompleted(const FFactoryContract&)
{
    PlayConfiguredSound(GetDefault<UGameAudioSettings>()->ContractCompletedSound);
}

void UGameAudioSubsystem::HandleLevelUp(int32)
{
    PlayConfiguredSound(GetDefault<UGameAudioSettings>()->LevelUpSound);
}

void UGameAudioSubsystem::HandleLuckyFind(const FLuckyFindResult&)
{
    PlayConfiguredSound(GetDefault<UGameAudioSettings>()->LuckyFindSound);
}

void UGameAudioSubsystem::NotifyHiddenItemFound()
{
    PlayConfiguredSound(GetDefault<UGameAudioSettings>()->HiddenItemFoundSound);
}

// Does nothing for an unset cue, without a world, or when the asset does not load, so callers pass
// their setting unchecked. The load is synchronous, so the first use of a sound not yet in memory
// waits for it.
void UGameAudioSubsystem::PlayConfiguredSound(const TSoftObjectPtr<USoundBase>& Sound) const
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    if (Sound.IsNull() || !World) return;
    if (USoundBase* Loaded = Sound.LoadSynchronous())
        UGameplayStatics::PlaySound2D(World, Loaded, 1.f, 1.f, 0.f, nullptr, nullptr, true);
}

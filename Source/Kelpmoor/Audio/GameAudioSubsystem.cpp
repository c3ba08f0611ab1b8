#include "Kelpmoor/Audio/GameAudioSubsystem.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"

KP_IMPLEMENT_CLASS(UGameAudioSubsystem)

UGameAudioSubsystem* UGameAudioSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UGameAudioSubsystem>() : nullptr;
}

void UGameAudioSubsystem::PlayUIClick(const UObject* WorldContext)
{
    UGameAudioSubsystem* Audio = Get(WorldContext);
    if (!Audio)
    {
        return;
    }
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    const double Now = FPlatformTime::Seconds();
    if (Audio->LastUIClickSeconds >= 0.0 && Now - Audio->LastUIClickSeconds < Settings->UIClickMinIntervalSeconds)
    {
        return;
    }
    Audio->LastUIClickSeconds = Now;
    ++Audio->UIClicksPlayed;
    if (USoundBase* Sound = Settings->UIClickSound.LoadSynchronous())
    {
        UGameplayStatics::PlaySound2D(WorldContext, Sound);
    }
}

void UGameAudioSubsystem::PlayPreviewSound(const UObject* WorldContext, EGameVolumeCategory Category)
{
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    switch (Category)
    {
    case EGameVolumeCategory::UI:
        PlayUIClick(WorldContext);
        return;
    case EGameVolumeCategory::Vehicle:
        if (UGameAudioSubsystem* Audio = Get(WorldContext))
        {
            ++Audio->PreviewsPlayed;
        }
        if (USoundBase* Sound = Settings->VehiclePreviewSound.LoadSynchronous())
        {
            UGameplayStatics::PlaySound2D(WorldContext, Sound);
        }
        return;
    case EGameVolumeCategory::Master:
    case EGameVolumeCategory::Effects:
    {
        UGameAudioSubsystem* Audio = Get(WorldContext);
        const double Now = FPlatformTime::Seconds();
        if (!Audio || (Audio->LastEffectsPreviewSeconds >= 0.0 &&
                       Now - Audio->LastEffectsPreviewSeconds < EffectsPreviewMinIntervalSeconds))
        {
            return;
        }
        Audio->LastEffectsPreviewSeconds = Now;
        ++Audio->PreviewsPlayed;
        if (USoundBase* Sound = Settings->EffectsPreviewSound.LoadSynchronous())
        {
            UGameplayStatics::PlaySound2D(WorldContext, Sound);
        }
        return;
    }
    default:
        return;
    }
}

void UGameAudioSubsystem::PlayMoneyEarned(const UObject* WorldContext)
{
    if (UGameAudioSubsystem* Audio = Get(WorldContext))
    {
        Audio->PlayMoneyCue(true);
    }
}

void UGameAudioSubsystem::PlayMoneySpent(const UObject* WorldContext)
{
    if (UGameAudioSubsystem* Audio = Get(WorldContext))
    {
        Audio->PlayMoneyCue(false);
    }
}

void UGameAudioSubsystem::PlayMoneyCue(bool bEarned)
{
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    const double Now = FPlatformTime::Seconds();
    double& Last = LastMoneyCueSeconds[bEarned ? 0 : 1];
    if (Last >= 0.0 && Now - Last < Settings->MoneySoundMinInterval)
    {
        return;
    }
    // The time is taken before the sound is looked at: an unset cue still holds the next one back.
    Last = Now;
    ++(bEarned ? MoneyEarnedPlayed : MoneySpentPlayed);
    PlayConfiguredSound(bEarned ? Settings->MoneyEarnedSound : Settings->MoneySpentSound);
}

void UGameAudioSubsystem::PlayConfiguredSound(const TSoftObjectPtr<USoundBase>& Sound) const
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    if (Sound.IsNull() || !World)
    {
        return;
    }
    if (USoundBase* Loaded = Sound.LoadSynchronous())
    {
        UGameplayStatics::PlaySound2D(World, Loaded, 1.f, 1.f, 0.f, nullptr, nullptr, true);
    }
}

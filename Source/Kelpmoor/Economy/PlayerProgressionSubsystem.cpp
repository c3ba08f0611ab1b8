/*
 * Keeps the player's experience, level and reputation, and writes changes to the save in batches.
 * Initialize loads the totals; AddEXP and AddReputation change them, mark them for saving and then
 * tell listeners. The first unsaved change starts a timer that later ones share, and Deinitialize
 * writes whatever is still waiting. The level is not saved but worked out from the experience, so
 * new curve settings can change the level of an existing save.
 */
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(UPlayerProgressionSubsystem)
KP_PROPERTY(CurrentEXP, Plain)
KP_PROPERTY(CurrentLevel, Plain)
KP_PROPERTY(Reputation, Plain)
KP_END_CLASS()

namespace {
constexpr float ProgressionSaveDelaySeconds = 2.f;
}

UPlayerProgressionSubsystem* UPlayerProgressionSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
}

void UPlayerProgressionSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Asking for the save subsystem as a dependency makes sure it is initialized before the load
    // below.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    float SavedEXP = 0.f;
    float SavedReputation = 0.f;
    if (Save && Save->LoadProgression(SavedEXP, SavedReputation))
    {
        // The save reader takes only finite numbers; anything else counts as none.
        Reputation = std::isfinite(SavedReputation) ? SavedReputation : 0.f;
        // Experience is kept at 0 or above, while a saved reputation may be negative.
        CurrentEXP = std::isfinite(SavedEXP) ? FMath::Max(SavedEXP, 0.f) : 0.f;
        // No level-up events while loading.
        while (CurrentLevel < MaxLevel && GetEXPRequiredForLevel(CurrentLevel + 1) <= CurrentEXP)
        {
            ++CurrentLevel;
        }
    }
}

void UPlayerProgressionSubsystem::Deinitialize()
{
    // The timer is stopped before the last write, so it cannot call into this object after
    // shutdown. The write comes before the parent's shutdown, while the subsystem is still intact.
    if (UGameInstance* Instance = GetGameInstance())
    {
        Instance->GetTimerManager().ClearTimer(ProgressionSaveTimer);
    }
    ProgressionSaveTimer.Invalidate();
    FlushPendingSave();
    Super::Deinitialize();
}

// Gives the total needed from zero, not the step from the level before. With a base of 100 and
// growth of 1.15, level 2 needs 115 and level 3 needs 132.25, which is 17.25 more.
float UPlayerProgressionSubsystem::GetEXPRequiredForLevel(int32 Level) const
{
    if (Level <= 1)
    {
        return 0.f;
    }
    const UWasteEconomySettings* Settings = GetDefault<UWasteEconomySettings>();
    const float Base = Settings ? Settings->BaseEXPPerLevel : 100.f;
    const float Growth = Settings ? Settings->EXPPerLevelGrowth : 1.15f;
    return Base * std::pow(Growth, float(Level - 1));
}

void UPlayerProgressionSubsystem::AddEXP(float Amount)
{
    // The negated comparison also rejects NaN, which fails every comparison; the second test
    // rejects infinity. Either would spoil the running total for good.
    if (!(Amount > 0.f) || !std::isfinite(Amount))
    {
        return;
    }
    CurrentEXP += Amount;
    MarkProgressionDirty();
    OnEXPChanged.Broadcast(CurrentEXP, Amount);
    // One gain can cross several levels, with one event for each: going from 0 to 140 at the
    // default curve reports level 2 and then level 3. OnEXPChanged has already gone out by then,
    // so its listeners still see the old level.
    while (CurrentLevel < MaxLevel && CurrentEXP >= GetEXPRequiredForLevel(CurrentLevel + 1))
    {
        ++CurrentLevel;
        OnLevelUp.Broadcast(CurrentLevel);
    }
}

// Shortcut for callers without the subsystem at hand; if it cannot be found, the gain is dropped.
void UPlayerProgressionSubsystem::AddEXP(const UObject* WorldContext, float Amount)
{
    if (UPlayerProgressionSubsystem* Progression = Get(WorldContext))
    {
        Progression->AddEXP(Amount);
    }
}

void UPlayerProgressionSubsystem::AddReputation(float Amount)
{
    if (FMath::Abs(Amount) <= 1e-8f)
    {
        return;
    }
    if (const UCardSubsystem* Cards = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCardSubsystem>() : nullptr)
    {
        Amount *= Cards->GetBonusMultiplier(ECardEffectType::ReputationBonus);
    }
    Reputation += Amount;
    MarkProgressionDirty();
    // Listeners get the amount after the card bonus: 10 with a multiplier of 1.2 arrives as 12.
    OnReputationChanged.Broadcast(Reputation, Amount);
}

// Tests the highest threshold first, and reaching one exactly is enough. With the fallback values,
// 100 is Good, 99 is Fair, and 24 or a negative reputation is Poor.
EEnvironmentalRating UPlayerProgressionSubsystem::GetEnvironmentalRating() const
{
    const UWasteEconomySettings* S = GetDefault<UWasteEconomySettings>();
    if (Reputation >= (S ? S->ExcellentRatingReputationThreshold : 300.f))
        return EEnvironmentalRating::Excellent;
    if (Reputation >= (S ? S->GoodRatingReputationThreshold : 100.f))
        return EEnvironmentalRating::Good;
    if (Reputation >= (S ? S->FairRatingReputationThreshold : 25.f))
        return EEnvironmentalRating::Fair;
    return EEnvironmentalRating::Poor;
}

void UPlayerProgressionSubsystem::MarkProgressionDirty()
{
    bProgressionSavePending = true;
    UGameInstance* Instance = GetGameInstance();
    // A timer already waiting is not restarted, so steady gains cannot keep pushing the save back.
    // Without a game instance only the flag is set.
    if (!Instance || Instance->GetTimerManager().IsTimerActive(ProgressionSaveTimer) ||
        Instance->GetTimerManager().IsTimerPending(ProgressionSaveTimer))
    {
        return;
    }
    Instance->GetTimerManager().SetTimer(ProgressionSaveTimer, this, &UPlayerProgressionSubsystem::FlushPendingSave,
                                         ProgressionSaveDelaySeconds, false);
}

void UPlayerProgressionSubsystem::FlushPendingSave()
{
    // Lets both the timer and Deinitialize call this without writing the same state twice.
    if (!bProgressionSavePending)
    {
        return;
    }
    bProgressionSavePending = false;
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveProgression(CurrentEXP, Reputation);
    }
}

/*
 * Tires the driver while he controls a van, rolls for sleep at the wheel and clears tiredness
 * again by resting. TickTiredness hands a successful roll to TriggerFallAsleep, which moves the
 * clock on, may issue a strike, sends the van to the yard and saves. Both ways of resting end in
 * Rest. AdvanceTirednessDay lets old strikes lapse, and LoadPersistedState has to run before
 * batched saves carry this state.
 */
#include "Kelpmoor/Events/TirednessSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UTirednessSubsystem)

void UTirednessSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Tiredness rises every frame at the wheel, too often to write the file each time: the batched save
    // carries it, so a saved career comes back with the driver as tired as he was.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
        SaveBinding = Save->OnSaveRequested.AddUObject(this, &UTirednessSubsystem::HandleBatchedSave);
}

void UTirednessSubsystem::Deinitialize()
{
    UGameInstance* Instance = GetGameInstance();
    if (USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->OnSaveRequested.Remove(SaveBinding);
    Super::Deinitialize();
}

void UTirednessSubsystem::HandleBatchedSave()
{
    // Before loading, the members still hold their starting values, and writing those would
    // overwrite the saved career.
    if (bStateLoaded) SaveState();
}

float UTirednessSubsystem::Draw() const
{
    return RandomUnit ? RandomUnit() : FGameRandom::Unit();
}

void UTirednessSubsystem::RestoreTiredness(float Tiredness)
{
    // A NaN fails ordinary comparisons, so a clamp cannot be relied on to catch it; the present
    // value is kept instead.
    if (!std::isfinite(Tiredness)) return;
    CurrentTiredness = FMath::Clamp(Tiredness, 0.f, MaxTiredness);
    OnTirednessChanged.Broadcast(CurrentTiredness, MaxTiredness);
}

void UTirednessSubsystem::TickTiredness(float DeltaTime, ASorvoVanPawn* PossessedVan)
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    if (!Settings || !PossessedVan) return;
    // Runs down only while a van is driven, so time spent on foot does not use up the immunity.
    if (ImmunitySecondsLeft > 0.f) ImmunitySecondsLeft = FMath::Max(ImmunitySecondsLeft - DeltaTime, 0.f);

    const float Old = CurrentTiredness;
    // The rate is per minute, hence the 1/60: at the default 5 a rested driver reaches the
    // threshold of 75 after 15 minutes.
    CurrentTiredness = FMath::Clamp(Old + DeltaTime * (1.f / 60.f) * Settings->TirednessIncreaseRatePerMinute, 0.f, MaxTiredness);
    // At the upper limit the value stops changing, and listeners are no longer called every frame.
    if (FMath::Abs(CurrentTiredness - Old) > 1e-8f) OnTirednessChanged.Broadcast(CurrentTiredness, MaxTiredness);

    // Nobody falls asleep at the wheel of a truck that stands still: a driver parked in the yard (or
    // anywhere) tires on but rolls no sleep.
    const bool bParked = PossessedVan->GetVelocity().Size() < ParkedSpeedCms;
    if (ImmunitySecondsLeft > 0.f || bParked || CurrentTiredness < Settings->SleepChanceThreshold)
    {
        // Starting over here means the first roll comes a full interval after the van moves off,
        // the immunity ends or the threshold is reached.
        SleepCheckElapsed = 0.f;
        return;
    }
    SleepCheckElapsed += DeltaTime;
    if (SleepCheckElapsed < Settings->SleepCheckIntervalSeconds) return;
    SleepCheckElapsed = 0.f;
    // With the defaults, tiredness 85 gives 10 * 0.002 + 0.02 = 0.04, a 4% chance at each check.
    const float Chance = FMath::Clamp((CurrentTiredness - Settings->SleepChanceThreshold) * Settings->SleepChanceScalingPerPoint +
                                          Settings->BaseSleepChancePerCheck,
                                      0.f, 1.f);
    if (Draw() <= Chance) TriggerFallAsleep(PossessedVan);
}

void UTirednessSubsystem::TriggerFallAsleep(ASorvoVanPawn* Van)
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    UWorld* World = Van ? Van->GetWorld() : nullptr;
    if (!Settings || !World) return;

    // Even spread between the two limits: a draw of 0.5 with 1 and 4 hours gives 2.5.
    const float Hours =
        Settings->MinSleepDurationHours + Draw() * (Settings->MaxSleepDurationHours - Settings->MinSleepDurationHours);
    ADayNightCycleManager* Clock = FindDayNightCycleManager(World);
    // The clock moves before the strike is dated, so a sleep past midnight dates it to the day of
    // waking.
    if (Clock) Clock->AdvanceTimeByHours(Hours);
    OnDriverFellAsleep.Broadcast(Hours);

    if (Draw() <= Settings->FineChanceWhileAsleep)
    {
        // Raised first, so the choices below see 1 for the first strike; from 3 on the amounts
        // stay the same.
        ++StrikeCount;
        const float Fine = StrikeCount == 1   ? Settings->FirstStrikeFineAmount
                           : StrikeCount == 2 ? Settings->SecondStrikeFineAmount
                                              : Settings->ThirdStrikeFineAmount;
        const float Penalty = StrikeCount == 1   ? Settings->FirstStrikeReputationPenalty
                              : StrikeCount == 2 ? Settings->SecondStrikeReputationPenalty
                                                 : Settings->ThirdStrikeReputationPenalty;
        if (UGameInstance* Instance = World->GetGameInstance())
        {
            if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
                Economy->AddCreditsWithCategory(-Fine, ECompanyTransactionCategory::Fine, TEXT("Fine for falling asleep at the wheel"));
            if (UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>())
                Progression->AddReputation(-Penalty);
        }
        if (Clock) LastStrikeDayNumber = Clock->GetDayNumber();
        OnSleepStrikeIssued.Broadcast(StrikeCount, Fine, Penalty);
    }

    TActorIterator<ATruckYardBase> Yard(World);
    // Uses the first yard the iterator finds. Without a yard or a recovery component the van stays
    // where it is, and the rest of the sleep still takes effect.
    if (UVehicleRecoveryComponent* Recovery = Van->GetRecoveryComponent(); Recovery && Yard)
        Recovery->RecoverToTruckYard(Yard->GetRetrievalTransform());

    // Sleep at the wheel is only a partial rest: from 80 the default reduction leaves 10.
    CurrentTiredness = FMath::Max(CurrentTiredness - Settings->TirednessReductionAfterSleep, 0.f);
    ImmunitySecondsLeft = Settings->PostSleepImmunitySeconds;
    OnTirednessChanged.Broadcast(CurrentTiredness, MaxTiredness);
    SaveState();
}

void UTirednessSubsystem::AdvanceTirednessDay(int32 NewDayNumber)
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    // Counted from the latest strike, so a new one restarts the wait. With a strike on day 5 and 3
    // reset days, day 7 keeps the strikes and day 8 clears them.
    if (Settings && StrikeCount > 0 && NewDayNumber - LastStrikeDayNumber >= Settings->StrikeResetDays)
    {
        StrikeCount = 0;
        LastStrikeDayNumber = NewDayNumber;
        OnSleepStrikesReset.Broadcast();
    }
    SaveState();
}

float UTirednessSubsystem::GetHoursNeededToFullyRest() const
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    // In proportion to tiredness: 50 at the default 8 hours needs 50 * 0.01 * 8 = 4 hours.
    return Settings ? CurrentTiredness * 0.01f * Settings->HoursToFullyRestFromMaxTiredness : 0.f;
}

float UTirednessSubsystem::RestAtTruckYard(UWorld* World)
{
    return Rest(World, GetHoursNeededToFullyRest(), FString());
}

float UTirednessSubsystem::RestFully(UWorld* World, float HoursMultiplier, const FString& RestPlaceName)
{
    // Those 4 hours become 5 with a multiplier of 1.25. A negative multiplier counts as 0: no time
    // passes, but the driver is still rested.
    return Rest(World, GetHoursNeededToFullyRest() * FMath::Max(HoursMultiplier, 0.f), RestPlaceName);
}

float UTirednessSubsystem::Rest(UWorld* World, float Hours, const FString& PlaceName)
{
    // A driver who is not tired gets 0 back, with no time passed, no event and no save.
    if (CurrentTiredness <= 0.f) return 0.f;
    if (ADayNightCycleManager* Clock = World ? FindDayNightCycleManager(World) : nullptr) Clock->AdvanceTimeByHours(Hours);
    // Set before the broadcasts so that listeners can read where the rest took place; it is empty
    // for the yard.
    LastRestPlaceName = PlaceName;
    CurrentTiredness = 0.f;
    ImmunitySecondsLeft = 0.f;
    SleepCheckElapsed = 0.f;
    OnTirednessChanged.Broadcast(0.f, MaxTiredness);
    OnDriverRested.Broadcast(Hours);
    SaveState();
    return Hours;
}

void UTirednessSubsystem::SaveState()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save) return;
    // Copied into locals so that the lambda captures plain values and not this object.
    const float Value = CurrentTiredness;
    const int32 Strikes = StrikeCount;
    const int32 LastDay = LastStrikeDayNumber;
    Save->ModifySave(TEXT("tiredness data"), [Value, Strikes, LastDay](USorvoSaveGame* Object) {
        Object->Tiredness = Value;
        Object->TirednessStrikeCount = Strikes;
        Object->TirednessLastStrikeDayNumber = LastDay;
    });
}

void UTirednessSubsystem::LoadPersistedState()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    // Set even when there is no save object, so that a new career is included in batched saves
    // too.
    bStateLoaded = true;
    if (const USorvoSaveGame* Object = Save ? Save->LoadSaveGameObject() : nullptr)
    {
        CurrentTiredness = Object->Tiredness;
        StrikeCount = Object->TirednessStrikeCount;
        LastStrikeDayNumber = Object->TirednessLastStrikeDayNumber;
    }
}

#pragma once
// The driver's tiredness: it rises while the player drives, from a threshold the driver may fall asleep at
// the wheel (hours lost, the vehicle recovered to the yard, sometimes a strike with a fine and a reputation
// loss), the strikes clear after some clean days, and resting sets it back to 0. Saved as "tiredness data".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class ASorvoVanPawn;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTirednessChanged, float, NewTiredness, float, MaxTiredness);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDriverFellAsleep, float, SleepDurationHours);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnSleepStrikeIssued, int32, StrikeNumber, float, FineAmount, float,
                                               ReputationPenalty);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnSleepStrikesReset);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDriverRested, float, HoursRested);

class UTirednessSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UTirednessSubsystem, UGameInstanceSubsystem)

public:
    static constexpr float MaxTiredness = 100.f;

    FOnTirednessChanged OnTirednessChanged;
    FOnDriverFellAsleep OnDriverFellAsleep;
    FOnSleepStrikeIssued OnSleepStrikeIssued;
    FOnSleepStrikesReset OnSleepStrikesReset;
    FOnDriverRested OnDriverRested;

    // 0 (fresh) to 100.
    float CurrentTiredness = 0.f;
    // Strikes since the last reset.
    int32 StrikeCount = 0;
    // Game day of the last strike, or of the last reset.
    int32 LastStrikeDayNumber = 0;
    // Seconds left without sleep rolls after waking.
    float ImmunitySecondsLeft = 0.f;
    // Seconds gathered towards the next sleep roll.
    float SleepCheckElapsed = 0.f;
    // Where the driver last rested; empty for the truck yard.
    FString LastRestPlaceName;
    // The draws of the rolls, uniform in [0, 1]; a test may put its own here.
    TFunction<float()> RandomUnit;

    // Every frame while a player controls the van: tiredness rises, and above the threshold the driver may
    // fall asleep.
    // Below this speed (cm/s, about 5 km/h) the truck counts as parked.
    static constexpr float ParkedSpeedCms = 150.f;
    void TickTiredness(float DeltaTime, ASorvoVanPawn* PossessedVan);
    // The driver falls asleep at the wheel of the van now.
    void TriggerFallAsleep(ASorvoVanPawn* Van);
    // The day roll-over, last of the daily updates: clears the strikes StrikeResetDays after the last one.
    void AdvanceTirednessDay(int32 NewDayNumber);
    // A full rest at the truck yard; the game hours it took (0 when not tired at all).
    float RestAtTruckYard(UWorld* World);
    // A full rest at a rest area, the hours times HoursMultiplier; the game hours it took.
    float RestFully(UWorld* World, float HoursMultiplier, const FString& RestPlaceName);

    // Puts the driver back to a tiredness kept for them (0..100), as when they come back to a crew session.
    void RestoreTiredness(float Tiredness);

    // Game hours a full rest would take now: tiredness x 0.01 x the hours from full tiredness.
    float GetHoursNeededToFullyRest() const;
    float GetCurrentTiredness() const { return CurrentTiredness; }
    // 0 to 1.
    float GetTirednessPercent() const { return CurrentTiredness * 0.01f; }
    int32 GetStrikeCount() const { return StrikeCount; }
    const FString& GetLastRestPlaceName() const { return LastRestPlaceName; }

    // Answers every batched save (autosave, menu save, leaving a level) with the tiredness as it is.
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Copies the saved values in (at the start of play), firing nothing.
    void LoadPersistedState();
    // Writes the save part "tiredness data".
    void SaveState();

protected:
    float Draw() const;
    float Rest(UWorld* World, float Hours, const FString& PlaceName);
    // The batched save's answer: only once a level has read the saved state in, so that a level that
    // never does (a bare test level) cannot write a fresh driver over a tired one.
    void HandleBatchedSave();

    FDelegateHandle SaveBinding;
    bool bStateLoaded = false;
};

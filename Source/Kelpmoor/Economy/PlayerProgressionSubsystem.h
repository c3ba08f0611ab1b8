#pragma once
// The player's career: total experience and the level it reaches, and the company's reputation with its
// environmental rating, saved as the "progression" part.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(EEnvironmentalRating, uint8, Poor, Fair, Good, Excellent)

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEXPChanged, float, NewTotalEXP, float, Delta);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnLevelUp, int32, NewLevel);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnReputationChanged, float, NewReputation, float, Delta);

class UPlayerProgressionSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPlayerProgressionSubsystem, UGameInstanceSubsystem)

public:
    static UPlayerProgressionSubsystem* Get(const UObject* WorldContext);

    FOnEXPChanged OnEXPChanged;
    FOnLevelUp OnLevelUp;
    FOnReputationChanged OnReputationChanged;

    // No level beyond this: the level-up loops stop there whatever the experience (or a setting that
    // makes the steps stop growing) says.
    static constexpr int32 MaxLevel = 1000;

    // Total over the whole game; never reset at a level-up.
    float CurrentEXP = 0.f;
    int32 CurrentLevel = 1;
    float Reputation = 0.f;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Adds experience (nothing for a non-positive amount) and raises the level, several times if need be.
    void AddEXP(float Amount);
    // Through the context's game instance; nothing happens without one.
    static void AddEXP(const UObject* WorldContext, float Amount);
    // Changes reputation, enlarged (or, for a loss, deepened) by running reputation cards.
    void AddReputation(float Amount);
    float GetCurrentEXP() const { return CurrentEXP; }
    int32 GetCurrentLevel() const { return CurrentLevel; }
    float GetReputation() const { return Reputation; }
    // Total experience at which Level is reached.
    float GetEXPRequiredForLevel(int32 Level) const;
    EEnvironmentalRating GetEnvironmentalRating() const;

    void FlushPendingSave();
    bool IsSavePending() const { return bProgressionSavePending; }

protected:
    void MarkProgressionDirty();

    bool bProgressionSavePending = false;
    FTimerHandle ProgressionSaveTimer;
};

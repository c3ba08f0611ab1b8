#pragma once
// Collection feedback on a collection vehicle the local player drives: camera shakes, streaks of bins
// emptied in quick succession with their bonuses and milestones, cleared streets, the streak pitch of
// pickup sounds, and the rate-limited thump and crunch shakes of the bin-emptying sequence.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class ACollectibleItem;
class UCameraShakeBase;
class UCollectionComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FOnCollectFeedback, const FVector&, WorldLocation, float, CargoValue,
                                              float, WeightKg, int32, StreakCount, float, StreakBonus);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FOnStreakBanner, const FText&, Title, const FText&, Detail, float, Bonus,
                                              float, EXP);

class UBinCollectFeedbackComponent : public UActorComponent
{
    KP_CLASS(UBinCollectFeedbackComponent, UActorComponent)

public:
    UBinCollectFeedbackComponent();

    TSubclassOf<UCameraShakeBase> CollectShake;
    float ShakeScale = 1.0f;
    float StreakWindowSeconds = 20.f;
    int32 StreakStartsAt = 3;
    float StreakBonusStep = 1.f;
    float MaxStreakBonus = 5.f;
    int32 MilestoneEvery = 5;
    float MilestoneBonusStep = 10.f;
    float MaxMilestoneBonus = 60.f;
    float MilestoneEXPStep = 5.f;
    float StreakPitchStep = 0.03f;
    float MaxStreakPitch = 1.3f;
    FSoftObjectPath MilestoneSound;
    float StreetRadiusCm = 4000.f;
    int32 StreetMinBins = 4;
    float StreetClearedBonus = 15.f;
    float StreetClearedEXP = 10.f;
    float StreetCooldownSeconds = 600.f;
    UCollectionComponent* Collection = nullptr;

    FOnCollectFeedback OnCollectFeedback;
    FOnStreakBanner OnStreakBanner;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    void HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg);
    void HandleLooseWasteSwept(const FVector& WorldLocation, float SellValue, float WeightKg);

    int32 GetStreakCount() const { return StreakCount; }
    double GetLastThumpTime() const { return LastThumpTime; }
    double GetLastCrunchTime() const { return LastCrunchTime; }
    float GetStreakPitch() const;
    float GetStreakTimeFraction() const;
    bool IsLocalPlayerVehicle() const;
    void PlayCollectShake(float Scale);
    bool TryThumpShake(float Scale);
    bool TryCrunchShake(float Scale);
    // Pays a cleared street around Location. The collected bin counts with its fill after the collection:
    // the announcement comes before the bin is emptied.
    void CheckStreetCleared(const FVector& Location, const ACollectibleItem* CollectedBin = nullptr,
                            float CollectedValue = 0.f);
    void AwardStreakMilestone();
    void AwardBonusAndExp(float Money, float Exp, const FString& Description);

    // The milestone title of a level ("ON A ROLL!" ... "LEGENDARY ROUND!").
    static FText GetMilestoneTitle(int32 Level);

protected:
    struct FStreetClear
    {
        FVector Location = FVector(0.0, 0.0, 0.0);
        double Time = 0.0;
    };

    int32 StreakCount = 0;
    double LastCollectTime = -1e9;
    double LastThumpTime = -1e9;
    double LastCrunchTime = -1e9;
    TArray<FStreetClear> RecentStreetClears;
};

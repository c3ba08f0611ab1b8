/*
 * Turns the collection events of the owning vehicle into shakes, money, EXP and banners, but only
 * while a local player drives it. HandleItemCollected is the main path: it shakes the camera,
 * advances the streak, pays the streak bonus, then checks for a milestone and a cleared street,
 * and last broadcasts OnCollectFeedback. Milestones and cleared streets announce themselves
 * separately through OnStreakBanner. StreakCount and LastCollectTime are shared with the pitch and
 * time queries, while the thump and crunch shakes keep timers of their own.
 */
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Audio/SoundBase.h"
#include "Kelpmoor/Collection/BinCollectCameraShake.h"
#include "Kelpmoor/Collection/BinEmptySettings.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"

KP_BEGIN_CLASS(UBinCollectFeedbackComponent)
KP_PROPERTY(CollectShake, Editable)
KP_PROPERTY(ShakeScale, Editable)
KP_PROPERTY(StreakWindowSeconds, Editable)
KP_PROPERTY(StreakStartsAt, Editable)
KP_PROPERTY(StreakBonusStep, Editable)
KP_PROPERTY(MaxStreakBonus, Editable)
KP_PROPERTY(MilestoneEvery, Editable)
KP_PROPERTY(MilestoneBonusStep, Editable)
KP_PROPERTY(MaxMilestoneBonus, Editable)
KP_PROPERTY(MilestoneEXPStep, Editable)
KP_PROPERTY(StreakPitchStep, Editable)
KP_PROPERTY(MaxStreakPitch, Editable)
KP_PROPERTY(MilestoneSound, Editable)
KP_PROPERTY(StreetRadiusCm, Editable)
KP_PROPERTY(StreetMinBins, Editable)
KP_PROPERTY(StreetClearedBonus, Editable)
KP_PROPERTY(StreetClearedEXP, Editable)
KP_PROPERTY(StreetCooldownSeconds, Editable)
KP_END_CLASS()

namespace {
// An empty path, a failed load or an asset of another type gives null, and the callers then just
// play no sound.
USoundBase* BinFeedbackLoadSound(const FSoftObjectPath& Path)
{
    return Path.IsNull() ? nullptr : Cast<USoundBase>(Path.TryLoad());
}
} // namespace

UBinCollectFeedbackComponent::UBinCollectFeedbackComponent()
{
    // No tick is needed: the work starts from events and calls, and a streak runs out by comparing
    // times when the next bin comes.
    PrimaryComponentTick.bCanEverTick = false;
    CollectShake = UBinCollectCameraShake::StaticClass();
    MilestoneSound = FSoftObjectPath(TEXT("/Game/SFX/Contract_Complete.Contract_Complete"));
}

void UBinCollectFeedbackComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    Collection = Owner ? Owner->FindComponentByClass<UCollectionComponent>() : nullptr;
    if (Collection)
    {
        // Adding uniquely keeps a repeated BeginPlay from binding twice, which would count and pay
        // each bin double. EndPlay removes the same two bindings.
        Collection->OnItemCollected.AddUniqueDynamic(this, &UBinCollectFeedbackComponent::HandleItemCollected);
        Collection->OnLooseWasteSwept.AddUniqueDynamic(this, &UBinCollectFeedbackComponent::HandleLooseWasteSwept);
    }
}

void UBinCollectFeedbackComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (Collection)
    {
        Collection->OnItemCollected.RemoveDynamic(this, &UBinCollectFeedbackComponent::HandleItemCollected);
        Collection->OnLooseWasteSwept.RemoveDynamic(this, &UBinCollectFeedbackComponent::HandleLooseWasteSwept);
    }
    Super::EndPlay(EndPlayReason);
}

bool UBinCollectFeedbackComponent::IsLocalPlayerVehicle() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    // A pawn driven by an AI can also be locally controlled, so the controller has to be a
    // player's as well.
    return Pawn && Pawn->IsLocallyControlled() && Cast<APlayerController>(Pawn->GetController()) != nullptr;
}

void UBinCollectFeedbackComponent::HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg)
{
    if (!Item || !IsLocalPlayerVehicle() || Item->IsRewardOnly())
    {
        return;
    }
    const AWasteBin* Bin = Cast<AWasteBin>(Item);
    // A bin that tips gets no shake at this point; TryThumpShake and TryCrunchShake serve its
    // emptying sequence.
    if (!(Bin && Bin->bTipOnCollect))
    {
        PlayCollectShake(1.f);
    }
    float Bonus = 0.f;
    if (Item->bIsBin)
    {
        const UWorld* World = GetWorld();
        const double Now = World ? World->GetUnpausedTimeSeconds() : 0.0;
        // With the 20 s window, bins at 100 s, 115 s and 140 s give streaks of 1, 2 and again 1. A
        // gap of exactly the window still continues the streak, and the very early initial
        // LastCollectTime makes the first bin start at 1.
        StreakCount = Now - LastCollectTime > StreakWindowSeconds ? 1 : StreakCount + 1;
        LastCollectTime = Now;
        if (UDaySummarySubsystem* Summary = UDaySummarySubsystem::Get(this))
        {
            Summary->NotifyStreak(StreakCount);
        }
        if (StreakCount >= StreakStartsAt)
        {
            // With the defaults the third bin pays 1, the fourth 2 and the seventh 5, where the
            // cap holds it for the rest of the streak.
            Bonus = FMath::Min(float(StreakCount - StreakStartsAt + 1) * StreakBonusStep, MaxStreakBonus);
            if (USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this))
            {
                Economy->AddCreditsWithCategory(Bonus, ECompanyTransactionCategory::Bonus,
                                                FString::Printf(TEXT("Collection streak x%d"), StreakCount));
            }
        }
        // The first test must stay in front: it keeps the modulo from dividing by zero and lets 0
        // switch milestones off. A milestone comes on top of the streak bonus, so by default the
        // fifth bin pays both.
        if (MilestoneEvery >= 1 && StreakCount >= MilestoneEvery && StreakCount % MilestoneEvery == 0)
        {
            AwardStreakMilestone();
        }
        CheckStreetCleared(Item->GetActorLocation(), Item, SellValue);
    }
    // Bonus holds the streak bonus alone, since milestone and street money go out with their
    // banners. Items that are not bins report a streak of 0 and leave the running streak
    // untouched.
    OnCollectFeedback.Broadcast(Item->GetActorLocation(), SellValue, WeightKg, Item->bIsBin ? StreakCount : 0, Bonus);
}

void UBinCollectFeedbackComponent::HandleLooseWasteSwept(const FVector& WorldLocation, float SellValue, float WeightKg)
{
    if (IsLocalPlayerVehicle())
    {
        OnCollectFeedback.Broadcast(WorldLocation, SellValue, WeightKg, 0, 0.f);
    }
}

float UBinCollectFeedbackComponent::GetStreakPitch() const
{
    // The first bin plays at pitch 1, the fifth at 1.12 by default, and from the eleventh on the
    // cap of 1.3 applies.
    return FMath::Min(float(FMath::Max(StreakCount - 1, 0)) * StreakPitchStep + 1.f, MaxStreakPitch);
}

float UBinCollectFeedbackComponent::GetStreakTimeFraction() const
{
    const UWorld* World = GetWorld();
    if (!World || StreakCount < 2 || StreakWindowSeconds <= 0.f)
    {
        return 0.f;
    }
    // The share of the window still left: 5 s after the last bin with a 20 s window it is 0.75.
    // StreakCount keeps its value until the next bin, so a streak that ran out shows here as 0.
    // The clock must be the one that stamps LastCollectTime.
    return FMath::Clamp(float(1.0 - (World->GetUnpausedTimeSeconds() - LastCollectTime) / StreakWindowSeconds), 0.f, 1.f);
}

FText UBinCollectFeedbackComponent::GetMilestoneTitle(int32 Level)
{
    switch (Level)
    {
    case 1:
        return FText::FromString(TEXT("ON A ROLL!"));
    case 2:
        return FText::FromString(TEXT("BIN BLITZ!"));
    case 3:
        return FText::FromString(TEXT("ROUND RUNNER!"));
    case 4:
        return FText::FromString(TEXT("UNSTOPPABLE!"));
    // Level 5 and above end here, which by default means 25 bins or more.
    default:
        return FText::FromString(TEXT("LEGENDARY ROUND!"));
    }
}

void UBinCollectFeedbackComponent::AwardStreakMilestone()
{
    // Guards the division below, because this method can also be called directly.
    if (MilestoneEvery < 1)
    {
        return;
    }
    const int32 Level = StreakCount / MilestoneEvery;
    const FText Title = GetMilestoneTitle(Level);
    const FText Detail = FText::FromString(FString::Printf(TEXT("%d bins in a row"), StreakCount));
    // By default 15 bins are level 3 and give 30 money and 15 EXP. The money stops growing at 60,
    // reached at level 6, while the EXP has no cap.
    const float Money = FMath::Min(float(Level) * MilestoneBonusStep, MaxMilestoneBonus);
    const float Exp = float(Level) * MilestoneEXPStep;
    AwardBonusAndExp(Money, Exp, FString::Printf(TEXT("Streak milestone x%d"), StreakCount));
    if (USoundBase* Sound = BinFeedbackLoadSound(MilestoneSound))
    {
        // Each level raises the pitch by 0.08, from 1 at level 1 to 1.48 at level 7, and the cap
        // of 1.5 holds from level 8.
        UGameplayStatics::PlaySound2D(this, Sound, 0.8f, FMath::Min(1.f + float(Level - 1) * 0.08f, 1.5f));
    }
    OnStreakBanner.Broadcast(Title, Detail, Money, Exp);
}

void UBinCollectFeedbackComponent::AwardBonusAndExp(float Money, float Exp, const FString& Description)
{
    const UWorld* World = GetWorld();
    if (!World || !World->GetGameInstance())
    {
        return;
    }
    // Money and EXP are independent: an amount of 0 or less skips its own part only.
    if (Money > 0.f)
    {
        if (USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this))
        {
            Economy->AddCreditsWithCategory(Money, ECompanyTransactionCategory::Bonus, Description);
        }
    }
    if (Exp > 0.f)
    {
        if (UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(this))
        {
            Progression->AddEXP(Exp);
        }
    }
}

void UBinCollectFeedbackComponent::CheckStreetCleared(const FVector& Location, const ACollectibleItem* CollectedBin,
                                                      float CollectedValue)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    const double Now = World->GetUnpausedTimeSeconds();
    // Expired entries go first, so whatever is left in the list still blocks its surroundings.
    // Without this a street could pay only once.
    RecentStreetClears.RemoveAll([this, Now](const FStreetClear& Clear) { return Now - Clear.Time > StreetCooldownSeconds; });
    for (const FStreetClear& Clear : RecentStreetClears)
    {
        if (FVector::Dist(Clear.Location, Location) < StreetRadiusCm)
        {
            return;
        }
    }
    // The collected bin is announced before it is emptied: it counts with what this collection leaves in it.
    // The collection took the share CollectedValue / SellValue of its fill (all of it when it has no value).
    const AWasteBin* Collected = Cast<AWasteBin>(CollectedBin);
    float CollectedFillAfter = 0.f;
    if (Collected)
    {
        // If the bin is worth 20 and 5 was collected, the share is 0.25, and a fill of 40 kg
        // counts as 30 kg below. The lower limit on SellValue avoids a division by zero.
        const float Share = Collected->SellValue > 0.0001f ? FMath::Clamp(CollectedValue / Collected->SellValue, 0.f, 1.f) : 1.f;
        CollectedFillAfter = Collected->CurrentFillKg * (1.f - Share);
    }
    int32 Count = 0;
    const double RadiusSquared = double(StreetRadiusCm) * double(StreetRadiusCm);
    for (TActorIterator<AWasteBin> It(World); It; ++It)
    {
        const AWasteBin* Bin = *It;
        // Hidden, distant and non-bin actors neither count towards the street nor hold it back.
        if (!IsValid(Bin) || !Bin->bIsBin || Bin->IsHidden() ||
            FVector::DistSquared(Bin->GetActorLocation(), Location) > RadiusSquared)
        {
            continue;
        }
        const float FillKg = Bin == Collected ? CollectedFillAfter : Bin->CurrentFillKg;
        // One bin above a tenth of its capacity ends the whole check: of 100 kg, 9 kg passes and
        // 12 kg does not. A bin without capacity counts as empty.
        if (Bin->MaxCapacityKg > 0.0001f && FMath::Clamp(FillKg / Bin->MaxCapacityKg, 0.f, 1.f) > 0.1f)
        {
            return;
        }
        ++Count;
    }
    // Nothing is recorded for too small a group, so the next bin collected there runs the check
    // afresh.
    if (Count < StreetMinBins)
    {
        return;
    }
    // Starts the cooldown around the bin that completed the street, even if both rewards are set
    // to 0.
    RecentStreetClears.Add({Location, Now});
    if (StreetClearedBonus > 0.f)
    {
        if (USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this))
        {
            Economy->AddCreditsWithCategory(StreetClearedBonus, ECompanyTransactionCategory::Bonus, TEXT("Street cleared"));
        }
    }
    if (StreetClearedEXP > 0.f)
    {
        if (UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(this))
        {
            Progression->AddEXP(StreetClearedEXP);
        }
    }
    if (USoundBase* Sound = BinFeedbackLoadSound(MilestoneSound))
    {
        UGameplayStatics::PlaySound2D(this, Sound, 0.8f, 1.2f);
    }
    OnStreakBanner.Broadcast(FText::FromString(TEXT("STREET CLEARED!")),
                             FText::FromString(FString::Printf(TEXT("All %d bins done"), Count)), StreetClearedBonus,
                             StreetClearedEXP);
}

void UBinCollectFeedbackComponent::PlayCollectShake(float Scale)
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    APlayerController* Controller = Pawn ? Cast<APlayerController>(Pawn->GetController()) : nullptr;
    // A ShakeScale of 0 turns off the shakes of collections, thumps and crunches together, as they
    // all pass through here. There is no rate limit at this point; the two Try methods bring their
    // own.
    if (!Controller || !CollectShake || ShakeScale <= 0.f || Scale <= 0.f || !Controller->PlayerCameraManager)
    {
        return;
    }
    Controller->PlayerCameraManager->StartCameraShake(CollectShake, ShakeScale * Scale, ECameraShakePlaySpace::CameraLocal,
                                                      FRotator(0.0, 0.0, 0.0));
}

bool UBinCollectFeedbackComponent::TryThumpShake(float Scale)
{
    const UWorld* World = GetWorld();
    if (!World || !IsLocalPlayerVehicle())
    {
        return false;
    }
    const double Now = World->GetTimeSeconds();
    if (Now - LastThumpTime < GetDefault<UBinEmptySettings>()->MinSecondsBetweenThumps)
    {
        return false;
    }
    // The time is stamped before the shake and whatever PlayCollectShake decides, so true means
    // that the interval had passed, not that the camera moved.
    LastThumpTime = Now;
    PlayCollectShake(Scale);
    return true;
}

bool UBinCollectFeedbackComponent::TryCrunchShake(float Scale)
{
    const UWorld* World = GetWorld();
    if (!World || !IsLocalPlayerVehicle())
    {
        return false;
    }
    const double Now = World->GetTimeSeconds();
    // Crunches have their own timer and interval, so a crunch right after a thump is not held back
    // by it.
    if (Now - LastCrunchTime < GetDefault<UBinEmptySettings>()->MinSecondsBetweenCrunches)
    {
        return false;
    }
    LastCrunchTime = Now;
    PlayCollectShake(Scale);
    return true;
}

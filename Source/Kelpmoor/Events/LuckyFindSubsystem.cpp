/*
 * Turns an occasional collected item into a cash bonus. Each notification raises a counter, and
 * once the counter reaches the configured minimum every further item makes a random draw. A win
 * resets the counter, picks a name by weight, draws an amount, books it and broadcasts the result.
 * The counter is loaded at start-up and written back on save requests and at shutdown.
 */
#include "Kelpmoor/Events/LuckyFindSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/LuckyFindSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Types/GameRandom.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "LuckyFind"

KP_BEGIN_CLASS(ULuckyFindSubsystem)
KP_PROPERTY(ItemsSinceLastFind, Plain)
KP_END_CLASS()

namespace {
bool LuckyFindIsLitter(const ACollectibleItem* Item)
{
    // Compares class names up the inheritance chain, so classes derived from WasteLitter count as
    // litter too. A null item is not litter and keeps the full chance.
    static const FName LitterClassName(TEXT("WasteLitter"));
    for (const UClass* Class = Item ? Item->GetClass() : nullptr; Class; Class = Class->GetSuperClass())
        if (Class->GetFName() == LitterClassName)
            return true;
    return false;
}
} // namespace

void ULuckyFindSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    Collection.InitializeDependency<USorvoEconomySubsystem>();
    // Brought up first, so that the stored count can be read here; a negative one is taken as 0.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        int32 Loaded = 0;
        if (Save->LoadLuckyFindCount(Loaded))
            ItemsSinceLastFind = Loaded < 1 ? 0 : Loaded;
        SaveBinding = Save->OnSaveRequested.AddUObject(this, &ULuckyFindSubsystem::SaveState);
    }
}

void ULuckyFindSubsystem::Deinitialize()
{
    // Written while the save subsystem can still be fetched from the game instance.
    SaveState();
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->OnSaveRequested.Remove(SaveBinding);
    SaveBinding.Reset();
    Super::Deinitialize();
}

void ULuckyFindSubsystem::SaveState()
{
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->SaveLuckyFindCount(ItemsSinceLastFind);
}

float ULuckyFindSubsystem::Draw() const
{
    return RandomUnit ? RandomUnit() : FGameRandom::Unit();
}

void ULuckyFindSubsystem::NotifyItemCollected(ACollectibleItem* Item)
{
    const ULuckyFindSettings* Settings = GetDefault<ULuckyFindSettings>();
    if (!Settings || !Settings->bEnabled)
        return;
    ++ItemsSinceLastFind;
    // With the default of 25, the first 24 items after a find cannot win and the 25th is the first
    // to draw.
    if (ItemsSinceLastFind < Settings->MinItemsBetweenFinds)
        return;
    // By default 0.02, or 1 in 50; for litter 0.02 * 0.025 = 0.0005, or 1 in 2000.
    const float Chance = Settings->ChancePerItem * (LuckyFindIsLitter(Item) ? Settings->LitterChanceMultiplier : 1.f);
    // Strictly less, so a chance of 0 does not win even on a draw of 0.
    if (Draw() < Chance)
        TriggerLuckyFind();
}

void ULuckyFindSubsystem::TriggerLuckyFind()
{
    const ULuckyFindSettings* Settings = GetDefault<ULuckyFindSettings>();
    UGameInstance* Instance = GetGameInstance();
    if (!Settings || !Instance)
        return;
    // Changes the count in memory; the save gets it with the next SaveState.
    ItemsSinceLastFind = 0;

    // Stays in use when the list is empty or has no positive weight.
    FText ItemName = LOCTEXT("Valuable", "something valuable");
    float TotalWeight = 0.f;
    for (const FLuckyFindItem& Item : Settings->Items)
        TotalWeight += FMath::Max(Item.Weight, 0.f);
    if (TotalWeight > 1e-4f)
    {
        // The roll walks down the list until the weights use it up. With the default list a draw
        // of 0.2 gives 3.8; the ring takes 3 and leaves 0.8, the necklace takes 2 and is chosen.
        float Roll = Draw() * TotalWeight;
        for (const FLuckyFindItem& Item : Settings->Items)
        {
            Roll -= FMath::Max(Item.Weight, 0.f);
            if (Roll <= 0.f)
            {
                ItemName = Item.Name;
                break;
            }
        }
    }

    // Sorted here, so swapped limits in the settings still give a valid range.
    const float Low = FMath::Min(Settings->MinCash, Settings->MaxCash);
    const float High = FMath::Max(Settings->MinCash, Settings->MaxCash);
    // Rounded to the nearest 5: 652 becomes 650 and 653 becomes 655.
    const float Cash = float(std::floor((Low + Draw() * (High - Low)) / 5.f + 0.5f) * 5.0);
    const FString Description = FString::Printf("Lucky find: %s", *ItemName.ToString());
    if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
    {
        Economy->AddCreditsWithCategory(Cash, ECompanyTransactionCategory::Bonus, Description);
        if (Cash > 0.f)
            UGameAudioSubsystem::PlayMoneyEarned(this);
    }
    if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
        Fleet->RecordRevenueInternal(ERevenueType::Other, Cash, Description, true);

    FLuckyFindResult Result;
    Result.ItemName = ItemName;
    Result.Cash = Cash;
    OnLuckyFind.Broadcast(Result);
}

void ULuckyFindSubsystem::HandleTriggerCommand(const TArray<FString>& Args, UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (ULuckyFindSubsystem* Finds = Instance ? Instance->GetSubsystem<ULuckyFindSubsystem>() : nullptr)
        Finds->TriggerLuckyFind();
}

#undef LOCTEXT_NAMESPACE

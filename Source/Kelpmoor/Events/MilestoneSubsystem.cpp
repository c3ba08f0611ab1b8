/*
 * Decides when milestones are reached, pays their rewards and announces them. Named milestones
 * come in through notifications and the vehicle check, count milestones through comparing
 * statistics with thresholds; both end in one granting method that records the id, pays,
 * broadcasts and queues spoken lines. The list of reached ids is what prevents a second reward, so
 * it is loaded before any check runs and saved when it changes. At start-up the checks run
 * silently: goals already met are recorded without reward. Queued lines are played later by a
 * repeating timer, once the player is free to listen.
 */
#include "Kelpmoor/Events/MilestoneSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_CLASS(UMilestoneSubsystem)
KP_PROPERTY(ReachedMilestones, Plain)
KP_PROPERTY(NightHornHonks, Plain)
KP_PROPERTY(LaunchCounts, Plain)
KP_PROPERTY(BoughtVehicleTypes, Plain)
KP_END_CLASS()

namespace {
// Gives the static entry points their instance. The result is null without a game instance, so
// callers test it and do nothing then.
UMilestoneSubsystem* MilestonesOf(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr;
}

const TCHAR* const MilestoneRewardSeparator = TEXT("   ");
} // namespace

// ---- life ----

void UMilestoneSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // These three are brought up first because the checks at the end of this method read region
    // gates and company records.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    URegionSubsystem* Regions = Collection.InitializeDependency<URegionSubsystem>();
    UCompanyRecordsSubsystem* Records = Collection.InitializeDependency<UCompanyRecordsSubsystem>();
    if (Save)
    {
        // All progress is loaded before the silent checks, since these may save the reached list
        // and would otherwise replace the stored one with a shorter one.
        Save->LoadMilestones(ReachedMilestones);
        Save->LoadNightHorn(NightHornHonks);
        Save->LoadLaunchCounts(LaunchCounts);
        Save->LoadBoughtVehicleTypes(BoughtVehicleTypes);
    }
    if (Regions && !bRegionBound)
    {
        Regions->OnRegionUnlocked.AddUniqueDynamic(this, &UMilestoneSubsystem::HandleRegionUnlocked);
        bRegionBound = true;
    }
    if (Records)
    {
        RecordsChangedBinding = Records->OnRecordsChanged.AddUObject(this, &UMilestoneSubsystem::HandleRecordsChanged);
    }
    // Silent, so that goals the loaded game already meets, such as a newly added definition, are
    // marked as reached without paying out or showing anything at start-up.
    EvaluateCountMilestones(true);
    CheckVehicleMilestones(true);
}

void UMilestoneSubsystem::Deinitialize()
{
    if (UGameInstance* Instance = GetGameInstance())
    {
        // The timer calls back into this object, so it must be stopped before the subsystem goes
        // away.
        Instance->GetTimerManager().ClearTimer(DialogueTimer);
        if (URegionSubsystem* Regions = Instance->GetSubsystem<URegionSubsystem>())
        {
            Regions->OnRegionUnlocked.RemoveDynamic(this, &UMilestoneSubsystem::HandleRegionUnlocked);
        }
        if (UCompanyRecordsSubsystem* Records = Instance->GetSubsystem<UCompanyRecordsSubsystem>())
        {
            Records->OnRecordsChanged.Remove(RecordsChangedBinding);
        }
    }
    bRegionBound = false;
    Super::Deinitialize();
}

// ---- ids ----

FName UMilestoneSubsystem::GetMilestoneId(EMilestone Milestone)
{
    // The name of the enum value is the id that gets saved, so renaming a value makes its stored
    // entry unknown and the milestone can be reached again.
    return FName(*StaticEnum<EMilestone>()->GetNameStringByValue(static_cast<int64>(Milestone)));
}

FName UMilestoneSubsystem::ResolveCountMilestoneId(const FStatMilestoneDefinition& Definition)
{
    // An explicit id wins. Without one, BinsCollected with a threshold of 500 becomes
    // "BinsCollected_500", so a changed threshold then counts as a new milestone.
    if (!Definition.Id.IsNone())
    {
        return Definition.Id;
    }
    return FName(*FString::Printf(
        TEXT("%s_%d"), *StaticEnum<EMilestoneStat>()->GetNameStringByValue(static_cast<int64>(Definition.Stat)),
        Definition.Threshold));
}

bool UMilestoneSubsystem::HasReached(EMilestone Milestone) const
{
    return HasReachedId(GetMilestoneId(Milestone));
}

bool UMilestoneSubsystem::HasReachedId(FName Id) const
{
    return ReachedMilestones.Contains(Id);
}

// ---- reaching and granting ----

void UMilestoneSubsystem::NotifyMilestone(const UObject* WorldContext, EMilestone Milestone)
{
    if (UMilestoneSubsystem* Milestones = MilestonesOf(WorldContext))
    {
        Milestones->ReachMilestone(Milestone, false);
    }
}

void UMilestoneSubsystem::NotifyNightHornHonk(const UObject* WorldContext)
{
    UMilestoneSubsystem* Milestones = MilestonesOf(WorldContext);
    // Once the milestone is reached, honks are no longer counted or saved.
    if (!Milestones || Milestones->HasReached(EMilestone::LetSleepingBinsLie))
    {
        return;
    }
    ++Milestones->NightHornHonks;
    if (USorvoSaveSubsystem* Save = Milestones->GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>())
    {
        Save->SaveNightHorn(Milestones->NightHornHonks);
    }
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    // At least, not exactly, the goal: a count that went past it while milestones were switched
    // off, or before the goal was lowered, still succeeds on the next honk.
    if (Milestones->NightHornHonks >= (Settings ? Settings->NightHornHonksNeeded : 10))
    {
        Milestones->ReachMilestone(EMilestone::LetSleepingBinsLie, false);
    }
}

void UMilestoneSubsystem::NotifyVehiclePurchased(const UObject* WorldContext, EVehicleType Type)
{
    UMilestoneSubsystem* Milestones = MilestonesOf(WorldContext);
    if (!Milestones)
    {
        return;
    }
    // Types are kept by enum name, each once. A type bought earlier thus still counts as owned
    // when the fleet no longer has such a vehicle.
    const FName Name(*StaticEnum<EVehicleType>()->GetNameStringByValue(static_cast<int64>(Type)));
    if (!Milestones->BoughtVehicleTypes.Contains(Name))
    {
        Milestones->BoughtVehicleTypes.Add(Name);
        if (USorvoSaveSubsystem* Save = Milestones->GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>())
        {
            Save->SaveBoughtVehicleTypes(Milestones->BoughtVehicleTypes);
        }
    }
    Milestones->CheckVehicleMilestones(false);
}

// Compares the types on offer in the truck yard with those owned and unlocked, and settles the
// four "all vehicles" milestones. Called at start-up, after a purchase and after a region is
// unlocked; bSilent records without reward.
void UMilestoneSubsystem::CheckVehicleMilestones(bool bSilent)
{
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    if (!Yard)
    {
        return;
    }
    TArray<EVehicleType> OnOffer;
    for (const TPair<EVehicleType, float>& Entry : Yard->BasePurchasePriceByType)
    {
        // This type does not have to be owned or unlocked for any of the four milestones.
        if (Entry.Key != EVehicleType::RetiredContainerHaulageTruck)
        {
            OnOffer.Add(Entry.Key);
        }
    }
    // The flags below start as true, so an empty offer would otherwise count as everything bought.
    if (OnOffer.Num() == 0)
    {
        return;
    }
    UGameInstance* Instance = GetGameInstance();
    TSet<EVehicleType> Owned;
    const UEnum* Types = StaticEnum<EVehicleType>();
    for (const FName& Name : BoughtVehicleTypes)
    {
        // Stored names that match no enum value are skipped.
        const int64 Value = Types->GetValueByNameString(Name.ToString());
        if (Value != INDEX_NONE)
        {
            Owned.Add(static_cast<EVehicleType>(Value));
        }
    }
    // Ownership is the union of purchases on record and vehicles in the fleet, so vehicles that
    // came without a recorded purchase count too.
    if (const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
    {
        for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        {
            Owned.Add(Vehicle.VehicleType);
        }
    }
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    const URegionSettings* RegionCatalogue = GetDefault<URegionSettings>();
    bool bAllTrucksUnlocked = true;
    bool bAllTrucksOwned = true;
    bool bAllVansOwned = true;
    for (const EVehicleType Type : OnOffer)
    {
        const float* Price = Yard->BasePurchasePriceByType.Find(Type);
        // A type priced at zero or below counts as owned, as there is nothing to buy.
        const bool bOwned = Owned.Contains(Type) || (Price && *Price <= 0.f);
        const TSubclassOf<ASorvoVanPawn>* Class = Yard->VehicleClassByType.Find(Type);
        // Vans are told apart by the prefix of their class name. Renaming such a class, or leaving
        // a type without a class, puts the type among the trucks.
        const bool bVan = Class && Class->Get() && Class->Get()->GetName().StartsWith(TEXT("BP_Van_"), ESearchCase::IgnoreCase);
        if (bVan)
        {
            bAllVansOwned = bAllVansOwned && bOwned;
            continue;
        }
        bAllTrucksOwned = bAllTrucksOwned && bOwned;
        if (Regions)
        {
            // Unlocking is tested for trucks alone, as vans have left the loop by now. A type
            // without an entry is checked with NAME_None, and after the first locked truck the
            // gate is no longer asked.
            const FName* Gate = RegionCatalogue ? RegionCatalogue->VehicleFeatureGates.Find(Type) : nullptr;
            FString Reason;
            bAllTrucksUnlocked = bAllTrucksUnlocked && Regions->CheckFeatureGate(Gate ? *Gate : NAME_None, Reason);
        }
    }
    // Worked through in this order, so a purchase that completes the whole range grants the truck
    // or van milestone before the one for all vehicles.
    const struct
    {
        EMilestone Milestone;
        bool bHolds;
    } Checks[] = {
        {EMilestone::AllTrucksUnlocked, bAllTrucksUnlocked},
        {EMilestone::AllTrucksBought, bAllTrucksOwned},
        {EMilestone::AllVansBought, bAllVansOwned},
        {EMilestone::AllVehiclesBought, bAllTrucksOwned && bAllVansOwned},
    };
    bool bRecorded = false;
    for (const auto& Check : Checks)
    {
        if (!Check.bHolds || HasReached(Check.Milestone))
        {
            continue;
        }
        if (bSilent)
        {
            // Bypasses ReachMilestone and with it the reward; the list is saved once after the
            // loop.
            ReachedMilestones.AddUnique(GetMilestoneId(Check.Milestone));
            bRecorded = true;
        }
        else
        {
            ReachMilestone(Check.Milestone, false);
        }
    }
    if (bRecorded)
    {
        SaveReached();
    }
}

void UMilestoneSubsystem::RecordLaunch(ELaunchKind Kind, float Metres)
{
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    const float Short = Settings ? Settings->LaunchShortMetres : 50.f;
    const float Long = Settings ? Settings->LaunchLongMetres : 100.f;
    if (Metres < Short)
    {
        return;
    }
    // Prefix and suffix together must spell the matching EMilestoneStat name, because GetStatValue
    // looks the counter up by that name.
    const TCHAR* Prefix = Kind == ELaunchKind::Scrap ? TEXT("Scrap") : Kind == ELaunchKind::Cone ? TEXT("Cone") : TEXT("Bin");
    // A long launch raises both counters: at the default distances a bin thrown 120 m adds one to
    // BinLaunches50 and one to BinLaunches100. The names stay the same when the settings change
    // the distances.
    LaunchCounts.FindOrAdd(FName(*FString::Printf(TEXT("%sLaunches50"), Prefix))) += 1;
    if (Metres >= Long)
    {
        LaunchCounts.FindOrAdd(FName(*FString::Printf(TEXT("%sLaunches100"), Prefix))) += 1;
    }
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveLaunchCounts(LaunchCounts);
    }
    // Comes after the counters are raised, so this very launch can reach a threshold.
    EvaluateCountMilestones(false);
}

// Looks up the definition of a named milestone and grants it once. bForce allows a repeat with
// full reward, but does not get past the switch or a missing definition.
void UMilestoneSubsystem::ReachMilestone(EMilestone Milestone, bool bForce)
{
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    if (!Settings || !Settings->bEnableMilestones)
    {
        return;
    }
    const FMilestoneDefinition* Definition = Settings->Milestones.FindByPredicate(
        [Milestone](const FMilestoneDefinition& D) { return D.Milestone == Milestone; });
    if (!Definition || (HasReached(Milestone) && !bForce))
    {
        return;
    }
    GrantMilestone(GetMilestoneId(Milestone), Definition->Title, Definition->Description, Definition->CashBonus,
                   Definition->XPBonus, Definition->Lines, true);
}

void UMilestoneSubsystem::GrantMilestone(FName Id, const FText& Title, const FText& Description, float CashBonus,
                                         float XPBonus, const TArray<FText>& Lines, bool bOfferShiftHighlight)
{
    UGameInstance* Instance = GetGameInstance();
    // In a co-op world nothing is recorded or paid. The id stays open, so the milestone can still
    // be granted later outside co-op.
    if (KPCoop::IsCoopWorld(Instance ? Instance->GetWorld() : nullptr))
    {
        return;
    }
    // Recorded before the rewards are paid, so a check set off by the payment already finds the id
    // and does not grant it again. AddUnique keeps a forced repeat from entering it twice.
    ReachedMilestones.AddUnique(Id);
    SaveReached();
    if (CashBonus > 0.f)
    {
        if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        {
            Economy->AddCreditsWithCategory(CashBonus, ECompanyTransactionCategory::Bonus,
                                            FString::Printf(TEXT("Milestone: %s"), *Title.ToString()));
        }
    }
    if (XPBonus > 0.f)
    {
        if (UPlayerProgressionSubsystem* Progression =
                Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
        {
            Progression->AddEXP(XPBonus);
        }
    }

    FString Reward;
    // Empty before the first part, so the gap appears just between parts: a reward of 250 XP alone
    // reads "+250 XP".
    auto Separator = [&Reward]() { return Reward.IsEmpty() ? TEXT("") : MilestoneRewardSeparator; };
    if (CashBonus > 0.f)
    {
        Reward += FormatMoneySigned(CashBonus, 0);
    }
    if (XPBonus > 0.f)
    {
        Reward += FString::Printf(TEXT("%s+%.0f XP"), Separator(), XPBonus);
    }
    if (UPremiumWalletSubsystem* Wallet = Instance ? Instance->GetSubsystem<UPremiumWalletSubsystem>() : nullptr)
    {
        // The text shows the number the wallet returns; with 0 the part is left out.
        const int32 Lids = Wallet->AwardLids(FName(TEXT("Milestone")), Id);
        if (Lids > 0)
        {
            const UPremiumShopSettings* Shop = GetDefault<UPremiumShopSettings>();
            Reward +=
                FString::Printf(TEXT("%s+%d %s"), Separator(), Lids, Shop ? *Shop->CurrencyName.ToString() : TEXT(""));
        }
    }
    const FString Message = FString::Printf(TEXT("MILESTONE: %s%s%s"), *Title.ToString(),
                                            Reward.IsEmpty() ? TEXT("") : MilestoneRewardSeparator, *Reward);

    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    // One of two events goes out, depending on the setting: the stamp overlay gets the separate
    // fields, the message line gets the finished text.
    if (Settings && Settings->bUseStampPresentation)
    {
        FMilestonePresentation Presentation;
        Presentation.Id = Id;
        Presentation.Title = Title;
        Presentation.Description = Description;
        Presentation.RewardText = FText::FromString(Reward);
        Presentation.bOfferShiftHighlight = bOfferShiftHighlight;
        OnMilestonePresented.Broadcast(Presentation);
    }
    else
    {
        OnMilestoneReached.Broadcast(Message);
    }

    if (Lines.Num() > 0)
    {
        // Queued, not spoken at once, as several milestones can fall together or come while a menu
        // is open.
        PendingDialogues.Add(Lines);
        // A timer that is already running is left alone; setting it again would push back the next
        // attempt.
        if (Instance && !Instance->GetTimerManager().IsTimerActive(DialogueTimer))
        {
            Instance->GetTimerManager().SetTimer(DialogueTimer, this, &UMilestoneSubsystem::TryPlayPendingDialogue,
                                                 DialogueRetrySeconds, true, DialogueRetrySeconds);
        }
    }
}

void UMilestoneSubsystem::ForgetMilestone(EMilestone Milestone)
{
    // Removes the id but leaves the counters, so the milestone can be earned again at the next
    // occasion.
    if (ReachedMilestones.Remove(GetMilestoneId(Milestone)) > 0)
    {
        SaveReached();
    }
}

void UMilestoneSubsystem::SaveReached()
{
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveMilestones(ReachedMilestones);
    }
}

// ---- count milestones ----

int32 UMilestoneSubsystem::GetStatValue(EMilestoneStat Stat) const
{
    const UCompanyRecordsSubsystem* Records =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
    switch (Stat)
    {
    case EMilestoneStat::BinsCollected:
        return Records ? Records->GetTotalBinsCollected() : 0;
    case EMilestoneStat::ItemsCollected:
        return Records ? Records->GetTotalItemsCollected() : 0;
    case EMilestoneStat::WasteTonnes:
        // Full tonnes, rounded down: 12,900 kg counts as 12.
        return Records ? static_cast<int32>(std::floor(Records->GetTotalWeightKg() * 0.001)) : 0;
    case EMilestoneStat::ContractsCompleted:
        return Records ? Records->RecordsData.TotalContractsCompleted : 0;
    default: {
        // The remaining statistics are launch counters, stored under the enum value's name by
        // RecordLaunch. No entry means no such launch yet.
        const int32* Count =
            LaunchCounts.Find(FName(*StaticEnum<EMilestoneStat>()->GetNameStringByValue(static_cast<int64>(Stat))));
        return Count ? *Count : 0;
    }
    }
}

void UMilestoneSubsystem::EvaluateCountMilestones(bool bSilent)
{
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    if (!Settings || !Settings->bEnableMilestones || Settings->CountMilestones.Num() == 0)
    {
        return;
    }
    TArray<const FStatMilestoneDefinition*> Ordered;
    for (const FStatMilestoneDefinition& Definition : Settings->CountMilestones)
    {
        Ordered.Add(&Definition);
    }
    // Lowest threshold first, so when one change passes 100 and 500 together, the 100 is announced
    // first. The sort is stable and keeps the table's order for equal thresholds. The pointers
    // lead into the settings' own array, which must not change during the loop.
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](const FStatMilestoneDefinition* A, const FStatMilestoneDefinition* B) {
                         return A->Threshold < B->Threshold;
                     });
    bool bAddedSilently = false;
    for (const FStatMilestoneDefinition* Definition : Ordered)
    {
        const FName Id = ResolveCountMilestoneId(*Definition);
        // A threshold of zero or below switches a definition off; it would otherwise be met from
        // the start.
        if (Definition->Threshold <= 0 || HasReachedId(Id) || GetStatValue(Definition->Stat) < Definition->Threshold)
        {
            continue;
        }
        if (bSilent)
        {
            ReachedMilestones.AddUnique(Id);
            bAddedSilently = true;
        }
        else
        {
            GrantMilestone(Id, Definition->Title, Definition->Description, Definition->CashBonus, Definition->XPBonus,
                           Definition->Lines, Definition->bOfferShiftHighlight);
        }
    }
    if (bAddedSilently)
    {
        SaveReached();
    }
}

// Runs on every change of the records; ids already reached are filtered out during evaluation, so
// repeated calls do not pay twice.
void UMilestoneSubsystem::HandleRecordsChanged()
{
    EvaluateCountMilestones(false);
}

void UMilestoneSubsystem::HandleRegionUnlocked(FName RegionId)
{
    // Requested on each unlock; the reached list lets just the first one through.
    ReachMilestone(EMilestone::FirstNewRegion, false);
    // A new region can unlock vehicles.
    CheckVehicleMilestones(false);
}

// ---- the mentor's lines ----

void UMilestoneSubsystem::TryPlayPendingDialogue()
{
    UGameInstance* Instance = GetGameInstance();
    if (!Instance)
    {
        return;
    }
    // The timer stops itself here, on the first call that finds the queue empty.
    if (PendingDialogues.Num() == 0)
    {
        Instance->GetTimerManager().ClearTimer(DialogueTimer);
        return;
    }
    UWorld* World = Instance->GetWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    UDialogueComponent* Dialogue = Controller ? Controller->FindComponentByClass<UDialogueComponent>() : nullptr;
    const USorvoUISubsystem* UI = Instance->GetSubsystem<USorvoUISubsystem>();
    UNewGameIntroSubsystem* Intro = Instance->GetSubsystem<UNewGameIntroSubsystem>();
    // Lines wait until there is a pawn, the game runs, no dialogue or menu is open and the intro
    // has been seen. Returning leaves the queue as it is, and the timer tries again.
    if (!Dialogue || !Controller->GetPawn() || World->IsPaused() || Dialogue->IsDialogueActive() ||
        (UI && UI->IsMenuScreenActive()) || !Intro || !Intro->HasSeenIntro())
    {
        return;
    }
    // Copied before RemoveAt destroys the entry. One set is played per call; the next waits until
    // this dialogue is no longer active.
    const TArray<FText> Lines = PendingDialogues[0];
    PendingDialogues.RemoveAt(0);

    ActiveDialogue = NewObject<UDialogueAsset>(this);
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    // The speaker's name comes from the intro dialogue, so both show the same one. The fixed name
    // further down steps in when that asset is missing or has no name.
    if (const UDialogueAsset* IntroAsset = Settings ? Settings->IntroDialogue.LoadSynchronous() : nullptr)
    {
        ActiveDialogue->DefaultSpeakerName = IntroAsset->DefaultSpeakerName;
    }
    ActiveDialogue->DefaultPortrait = UDialogueSettings::LoadRayPortrait(EZedivIvaMood::Happy);
    if (ActiveDialogue->DefaultSpeakerName.IsEmpty())
    {
        ActiveDialogue->DefaultSpeakerName = NSLOCTEXT("Milestones", "ZedivIva", "Zediv Iva");
    }
    for (const FText& Text : Lines)
    {
        FDialogueLine& Line = ActiveDialogue->Lines.AddDefaulted_GetRef();
        Line.LineText = Text;
    }
    Dialogue->StartDialogue(ActiveDialogue, nullptr);
}

// ---- console ----

void UMilestoneSubsystem::ResetMilestones()
{
    // Clears the progress in memory, then writes the empty state, as the next start would
    // otherwise load the old one. Company records are untouched, so count milestones they already
    // meet are granted anew, with reward, at the next change of the records.
    ReachedMilestones.Reset();
    NightHornHonks = 0;
    LaunchCounts.Reset();
    BoughtVehicleTypes.Reset();
    // A timer still running finds the empty queue and stops itself.
    PendingDialogues.Reset();
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveMilestones(ReachedMilestones);
        Save->SaveNightHorn(NightHornHonks);
        Save->SaveLaunchCounts(LaunchCounts);
        Save->SaveBoughtVehicleTypes(BoughtVehicleTypes);
    }
}

void UMilestoneSubsystem::TriggerMilestone(const FString& Argument)
{
    if (Argument.IsEmpty())
    {
        return;
    }
    // Names of named milestones are tried first, so they win over a count milestone with the same
    // id.
    const int64 Value = StaticEnum<EMilestone>()->GetValueByNameString(Argument);
    if (Value != INDEX_NONE)
    {
        // Forced, so a milestone already reached can be shown and paid again.
        ReachMilestone(static_cast<EMilestone>(Value), true);
        return;
    }
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    if (!Settings)
    {
        return;
    }
    const FName Id(*Argument);
    for (const FStatMilestoneDefinition& Definition : Settings->CountMilestones)
    {
        // Compares resolved ids, so a definition without its own Id answers to the built one, such
        // as "ItemsCollected_1000".
        if (ResolveCountMilestoneId(Definition) == Id)
        {
            // GrantMilestone does not look at the switch itself, so it is tested here. The reached
            // list is not consulted, which makes a repeat possible.
            if (Settings->bEnableMilestones)
            {
                GrantMilestone(Id, Definition.Title, FText::GetEmpty(), Definition.CashBonus, Definition.XPBonus,
                               Definition.Lines, Definition.bOfferShiftHighlight);
            }
            return;
        }
    }
}

void UMilestoneSubsystem::ConsoleReset(const TArray<FString>& Args, UWorld* World)
{
    if (UMilestoneSubsystem* Milestones = MilestonesOf(World))
    {
        Milestones->ResetMilestones();
    }
}

void UMilestoneSubsystem::ConsoleTrigger(const TArray<FString>& Args, UWorld* World)
{
    if (UMilestoneSubsystem* Milestones = MilestonesOf(World))
    {
        // Without an argument an empty string is passed on, which TriggerMilestone ignores.
        Milestones->TriggerMilestone(Args.Num() > 0 ? Args[0] : FString());
    }
}

/*
 * Keeps the player's progress through regions: which are open, what has been cleared, delivered
 * and restored, and where the player is now. The fixed rules come from the settings catalogue; the
 * changing state sits in sets and maps keyed by id, which are copied to and from one save struct.
 * Public actions usually check, change the state, rebuild the derived features, save, and then
 * broadcast, so listeners see finished state. Tick advances repairs and recovery each frame and
 * compares a digest of the whole picture about once a second. The Console methods at the end drive
 * the same state through ForConsole.
 */
#include "Kelpmoor/Regions/RegionSubsystem.h"

#include "Engine/Core/Hash.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/DistrictRecoverySettings.h"

#include <cmath>
#include <limits>

KP_IMPLEMENT_CLASS(URegionSubsystem)

namespace {
// Hands out the settings' class default object. The code here reads it without changing it, and
// the region, project and resource pointers found through it are used within one call, not stored.
const URegionSettings& RegionCatalogue()
{
    return *GetDefault<URegionSettings>();
}

// A region's name for the player: its display name, or the id when it is not in the catalogue.
FString RegionNameForText(FName RegionId)
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    return Region && !Region->DisplayName.IsEmpty() ? Region->DisplayName.ToString() : RegionId.ToString();
}

uint32 RegionDigestFold(uint32 Digest, uint32 Value)
{
    return HashCombine(Digest, Value);
}

// Gives null for a missing instance as well as a missing subsystem, so callers need one null check
// to cover both cases.
template <typename T> T* RegionInstanceSubsystem(UGameInstance* Instance)
{
    return Instance ? Instance->GetSubsystem<T>() : nullptr;
}
} // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------------------

void URegionSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The contract subsystem is brought up as a dependency so that its completion event exists by
    // the time this method subscribes to it below.
    UFactoryContractSubsystem* Contracts = Collection.InitializeDependency<UFactoryContractSubsystem>();
    Collection.InitializeDependency<UFleetManagementSubsystem>();
    LoadRegionState();
    // Adding the starting regions after the load also covers an old save: a region newly marked as
    // open from the start becomes open even though the save doesn't list it. Entries already
    // present are unaffected, as this is a set.
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        if (Region.bUnlockedFromStart)
        {
            UnlockedRegions.Add(Region.RegionId);
        }
    }
    RebuildUnlockedFeatures();
    if (Contracts)
    {
        Contracts->OnContractCompleted.AddUObject(this, &URegionSubsystem::HandleContractCompleted);
    }
    // Set last, because IsTickable reads it: no tick can work on state that is only partly loaded.
    bInitialized = true;
}

void URegionSubsystem::Deinitialize()
{
    // Cleared first so that ticking stops before the subscription is taken down.
    bInitialized = false;
    // The subsystem is looked up again instead of being remembered from Initialize, and may be
    // gone by now, in which case there is nothing left to unsubscribe from.
    if (UFactoryContractSubsystem* Contracts = RegionInstanceSubsystem<UFactoryContractSubsystem>(GetGameInstance()))
    {
        Contracts->OnContractCompleted.RemoveAll(this);
    }
    Super::Deinitialize();
}

bool URegionSubsystem::IsTickable() const
{
    return bInitialized && !IsTemplate();
}

// Repairs and recovery need the true frame time, so they run each tick. Evaluating every
// requirement of every closed region costs more and is held to about once a second.
void URegionSubsystem::Tick(float DeltaTime)
{
    TickRepairsAndRecovery(DeltaTime);
    RefreshTimer += DeltaTime;
    if (RefreshTimer >= 1.f)
    {
        // The timer restarts from zero and drops the overshoot. After a frame that takes it to 1.4
        // the next pass is a full second away, and one long frame causes one pass, not several.
        RefreshTimer = 0.f;
        EvaluateRegionStates(true);
    }
}

// Without a save subsystem or stored data the members keep their current values, which on a first
// start means empty sets. The features and the two lists of announced unlocks and prerequisite
// waits aren't loaded: features are derived again, and those two kinds of message may appear once
// more in a new session.
void URegionSubsystem::LoadRegionState()
{
    USorvoSaveSubsystem* Save = RegionInstanceSubsystem<USorvoSaveSubsystem>(GetGameInstance());
    FRegionSaveData Data;
    if (!Save || !Save->LoadRegionData(Data))
    {
        return;
    }
    UnlockedRegions = TSet<FName>(Data.UnlockedRegions);
    CompletedSpecialContracts = TSet<FName>(Data.CompletedSpecialContracts);
    RestoredProjects = TSet<FName>(Data.RestoredProjects);
    CleanupOperationsByRegion = Data.CleanupOperationsByRegion;
    ClearedWastePiles = TSet<FName>(Data.ClearedWastePiles);
    ClearedLitterPatches = TSet<FName>(Data.ClearedLitterPatches);
    CurrentRegionId = Data.CurrentRegionId;
    DeliveredResources = TSet<FName>(Data.DeliveredResources);
    RepairSecondsLeft = Data.RepairSecondsLeft;
    RegionRecovery = Data.RegionRecovery;
    AnnouncedGoals = TSet<FName>(Data.AnnouncedGoals);
    // Recovery is written to disk in steps, and this is the value the next step is measured from,
    // so it has to start at what the save holds.
    RecoveryAtLastSave = Data.RegionRecovery;
}

// Must stay in step with LoadRegionState: a field added to one and not the other is lost on the
// next load. Sets are flattened to arrays for the save struct.
FRegionSaveData URegionSubsystem::MakeSaveData() const
{
    FRegionSaveData Save;
    Save.UnlockedRegions = UnlockedRegions.Array();
    Save.CompletedSpecialContracts = CompletedSpecialContracts.Array();
    Save.RestoredProjects = RestoredProjects.Array();
    Save.CleanupOperationsByRegion = CleanupOperationsByRegion;
    Save.ClearedWastePiles = ClearedWastePiles.Array();
    Save.ClearedLitterPatches = ClearedLitterPatches.Array();
    Save.CurrentRegionId = CurrentRegionId;
    Save.DeliveredResources = DeliveredResources.Array();
    Save.RepairSecondsLeft = RepairSecondsLeft;
    Save.RegionRecovery = RegionRecovery;
    Save.AnnouncedGoals = AnnouncedGoals.Array();
    return Save;
}

void URegionSubsystem::SaveRegionState()
{
    if (USorvoSaveSubsystem* Save = RegionInstanceSubsystem<USorvoSaveSubsystem>(GetGameInstance()))
    {
        Save->SaveRegionData(MakeSaveData());
    }
}

// ---- Requirements and state ---------------------------------------------------------------------------------

ERegionState URegionSubsystem::GetRegionState(FName RegionId) const
{
    if (IsRegionUnlocked(RegionId))
    {
        return ERegionState::Unlocked;
    }
    return AreRequirementsMet(RegionId) ? ERegionState::Unlockable : ERegionState::Locked;
}

// An unknown region fails, while a known region with no requirements passes because the loop finds
// nothing unmet. The same progress struct is reused, as MeasureRequirement resets it on each call.
bool URegionSubsystem::AreRequirementsMet(FName RegionId) const
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    if (!Region)
    {
        return false;
    }
    FRegionRequirementProgress Progress;
    for (const FRegionRequirement& Requirement : Region->Requirements)
    {
        if (!MeasureRequirement(Requirement, Progress))
        {
            return false;
        }
    }
    return true;
}

// None means the sum over the whole map; a named region that has no entry yet counts as 0. With 3
// operations in one region and 2 in another, None gives 5.
int32 URegionSubsystem::GetCleanupOperationsCompleted(FName RegionId) const
{
    if (!RegionId.IsNone())
    {
        return CleanupOperationsByRegion.FindRef(RegionId);
    }
    int32 Total = 0;
    for (const auto& Pair : CleanupOperationsByRegion)
    {
        Total += Pair.Value;
    }
    return Total;
}

// Adds the readable text to the plain measurement. The once-a-second evaluation calls
// MeasureRequirement directly and so avoids building strings that nobody reads.
bool URegionSubsystem::EvaluateRequirement(const FRegionRequirement& Requirement,
                                           FRegionRequirementProgress& OutProgress) const
{
    MeasureRequirement(Requirement, OutProgress);
    OutProgress.Description = DescribeRequirement(Requirement);
    return OutProgress.bMet;
}

// Turns each kind of requirement into a Current and a Target number, so one comparison at the end
// decides them all. Yes-or-no kinds set Current to 1 or 0 and leave Target at the struct's
// default; counting kinds set both. A missing subsystem counts as 0 or not owned.
bool URegionSubsystem::MeasureRequirement(const FRegionRequirement& Requirement,
                                          FRegionRequirementProgress& OutProgress) const
{
    OutProgress = FRegionRequirementProgress();
    UGameInstance* Instance = GetGameInstance();
    switch (Requirement.Type)
    {
    case ERegionRequirementType::OwnVehicleType: {
        const UFleetManagementSubsystem* Fleet = RegionInstanceSubsystem<UFleetManagementSubsystem>(Instance);
        const bool bOwned = Fleet && Fleet->Vehicles.ContainsByPredicate([&Requirement](const FFleetVehicleData& V) {
            return V.VehicleType == Requirement.Vehicle;
        });
        OutProgress.Current = bOwned ? 1 : 0;
        break;
    }
    case ERegionRequirementType::CleanupOperations:
        OutProgress.Current = GetCleanupOperationsCompleted(Requirement.RegionScope);
        OutProgress.Target = Requirement.Count;
        break;
    case ERegionRequirementType::RestoreInfrastructure:
        // This kind has two forms. With a project id it asks about that one project; without one
        // it counts restored projects, either in the scoped region or, if the scope is None, in
        // all regions.
        if (!Requirement.Id.IsNone())
        {
            OutProgress.Current = IsProjectRestored(Requirement.Id) ? 1 : 0;
        }
        else
        {
            OutProgress.Current = GetRestoredProjectCount(Requirement.RegionScope);
            OutProgress.Target = Requirement.Count;
        }
        break;
    case ERegionRequirementType::CompleteSpecialContract:
        OutProgress.Current = IsSpecialContractCompleted(Requirement.Id) ? 1 : 0;
        break;
    case ERegionRequirementType::PlayerLevel: {
        const UPlayerProgressionSubsystem* Progression = RegionInstanceSubsystem<UPlayerProgressionSubsystem>(Instance);
        OutProgress.Current = Progression ? Progression->CurrentLevel : 0;
        OutProgress.Target = Requirement.Count;
        break;
    }
    case ERegionRequirementType::Reputation: {
        const UPlayerProgressionSubsystem* Progression = RegionInstanceSubsystem<UPlayerProgressionSubsystem>(Instance);
        // The player's value is rounded down and the goal up, so whole numbers never show a goal
        // as reached too early: 49.9 reputation against a goal of 50 reads 49 of 50 and isn't met.
        OutProgress.Current = Progression ? static_cast<int32>(std::floor(Progression->Reputation)) : 0;
        OutProgress.Target = static_cast<int32>(std::ceil(Requirement.Amount));
        break;
    }
    case ERegionRequirementType::RegionUnlocked:
        OutProgress.Current = IsRegionUnlocked(Requirement.Id) ? 1 : 0;
        break;
    case ERegionRequirementType::FeatureUnlocked:
        OutProgress.Current = IsFeatureUnlocked(Requirement.Id) ? 1 : 0;
        break;
    default:
        break;
    }
    OutProgress.bMet = OutProgress.Current >= OutProgress.Target;
    return OutProgress.bMet;
}

// A label written in the settings wins over the generated text. Otherwise the sentence is built
// from the type, and where a project or contract can't be found its id stands in for the name.
FString URegionSubsystem::DescribeRequirement(const FRegionRequirement& Requirement) const
{
    if (!Requirement.Label.IsEmpty())
    {
        return Requirement.Label.ToString();
    }
    const URegionSettings& Catalogue = RegionCatalogue();
    switch (Requirement.Type)
    {
    case ERegionRequirementType::OwnVehicleType:
        return FString::Printf(TEXT("Own a %s"),
                               *UTruckYardSettings::GetVehicleTypeDisplayName(Requirement.Vehicle).ToString());
    case ERegionRequirementType::CleanupOperations:
        if (Requirement.RegionScope.IsNone())
        {
            return FString::Printf(TEXT("Complete %d cleanup operations"), Requirement.Count);
        }
        return FString::Printf(TEXT("Complete %d cleanup operations in %s"), Requirement.Count,
                               *RegionNameForText(Requirement.RegionScope));
    case ERegionRequirementType::RestoreInfrastructure:
        if (!Requirement.Id.IsNone())
        {
            const FRegionRestorationProject* Project = Catalogue.FindProject(Requirement.Id);
            return FString::Printf(TEXT("Restore: %s"),
                                   Project ? *Project->DisplayName.ToString() : *Requirement.Id.ToString());
        }
        if (!Requirement.RegionScope.IsNone())
        {
            return FString::Printf(TEXT("Restore %d infrastructure projects in %s"), Requirement.Count,
                                   *RegionNameForText(Requirement.RegionScope));
        }
        return FString::Printf(TEXT("Restore %d infrastructure projects"), Requirement.Count);
    case ERegionRequirementType::CompleteSpecialContract: {
        const FContractTemplate* Template = GetDefault<UContractSettings>()->FindTemplate(Requirement.Id);
        return FString::Printf(TEXT("Complete the contract: %s"),
                               Template ? *Template->ContractName : *Requirement.Id.ToString());
    }
    case ERegionRequirementType::PlayerLevel:
        return FString::Printf(TEXT("Reach level %d"), Requirement.Count);
    case ERegionRequirementType::Reputation:
        return FString::Printf(TEXT("Reach %.0f reputation"), Requirement.Amount);
    case ERegionRequirementType::RegionUnlocked:
        return FString::Printf(TEXT("Unlock %s"), *RegionNameForText(Requirement.Id));
    case ERegionRequirementType::FeatureUnlocked:
        return FString::Printf(TEXT("Unlock %s"), *Catalogue.GetFeatureDisplayName(Requirement.Id).ToString());
    default:
        return TEXT("?");
    }
}

// ---- Feature gates ------------------------------------------------------------------------------------------

bool URegionSubsystem::CheckFeatureGate(FName Tag, FString& OutReason) const
{
    const URegionSettings& Catalogue = RegionCatalogue();
    if (Tag.IsNone() || !Catalogue.bEnforceFeatureGates || IsFeatureUnlocked(Tag))
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Requires %s (expand into a new region to unlock it)."),
                                *Catalogue.GetFeatureDisplayName(Tag).ToString());
    return false;
}

bool URegionSubsystem::CheckVehicleTypeGate(EVehicleType Type, FString& OutReason) const
{
    // A vehicle type missing from the map yields None, which CheckFeatureGate lets through. Types
    // are therefore free to use unless the settings list them.
    const FName* Tag = RegionCatalogue().VehicleFeatureGates.Find(Type);
    return CheckFeatureGate(Tag ? *Tag : NAME_None, OutReason);
}

bool URegionSubsystem::CheckDestinationTypeGate(EHaulageDestinationType Type, FString& OutReason) const
{
    // Works as for vehicles: a destination type without an entry has no gate.
    const FName* Tag = RegionCatalogue().DestinationFeatureGates.Find(Type);
    return CheckFeatureGate(Tag ? *Tag : NAME_None, OutReason);
}

// ---- Opening regions ----------------------------------------------------------------------------------------

bool URegionSubsystem::CanUnlockRegion(FName RegionId, FString& OutReason) const
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    if (!Region)
    {
        OutReason = TEXT("Unknown region.");
        return false;
    }
    if (IsRegionUnlocked(RegionId))
    {
        OutReason = TEXT("Already unlocked.");
        return false;
    }
    if (!AreRequirementsMet(RegionId))
    {
        OutReason = TEXT("Requirements not yet met.");
        return false;
    }
    const USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(GetGameInstance());
    // Without an economy subsystem the region can't be opened here, not even at a fee of 0,
    // because there are no funds to compare with.
    if (Economy && Region->UnlockFee <= Economy->GetFunds())
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Needs %s to open."), *FormatMoney(Region->UnlockFee, 0));
    return false;
}

bool URegionSubsystem::UnlockRegion(FName RegionId, FString& OutReason)
{
    if (!CanUnlockRegion(RegionId, OutReason))
    {
        return false;
    }
    // The lookup can be dereferenced without a check because CanUnlockRegion has just found the
    // same id.
    const FRegionDefinition& Region = *RegionCatalogue().FindRegion(RegionId);
    OutReason.Empty();
    const FString Description = FString::Printf(TEXT("Opened region: %s"), *Region.DisplayName.ToString());
    UGameInstance* Instance = GetGameInstance();
    if (USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(Instance))
    {
        // The fee goes in as a negative credit. It is charged before OpenRegion runs, so listeners
        // of the unlock broadcasts already see the reduced funds.
        Economy->AddCreditsWithCategory(-Region.UnlockFee, ECompanyTransactionCategory::Region, Description);
        if (Region.UnlockFee > 0.f)
        {
            UGameAudioSubsystem::PlayMoneySpent(Instance);
        }
    }
    UFleetManagementSubsystem* Fleet = RegionInstanceSubsystem<UFleetManagementSubsystem>(Instance);
    // The same amount is also entered with the fleet as a facility expense under the same
    // description. A free region leaves no entry.
    if (Fleet && Region.UnlockFee > 0.f)
    {
        Fleet->AddExpense(EExpenseType::Facility, Region.UnlockFee, FGuid(), Description);
    }
    OpenRegion(Region);
    return true;
}

// Opens a region without looking at requirements or charging a fee. False means that nothing
// changed, so calling it twice doesn't repeat the unlock messages.
bool URegionSubsystem::GrantRegionAccess(FName RegionId)
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    if (!Region || IsRegionUnlocked(RegionId))
    {
        return false;
    }
    OpenRegion(*Region);
    return true;
}

// The shared last step of paid and granted unlocks. The caller must have checked that the region
// is still closed, since the messages go out regardless. Set, features and save are all updated
// before the first broadcast, so a listener that asks about the region finds it open.
void URegionSubsystem::OpenRegion(const FRegionDefinition& Region)
{
    UnlockedRegions.Add(Region.RegionId);
    RebuildUnlockedFeatures();
    SaveRegionState();
    FString Unlocks;
    if (Region.GrantedFeatures.Num() > 0)
    {
        TArray<FString> Names;
        for (const FName& Tag : Region.GrantedFeatures)
        {
            Names.Add(RegionCatalogue().GetFeatureDisplayName(Tag).ToString());
        }
        Unlocks = FString::Printf(TEXT(" -- unlocks %s"), *FString::Join(Names, TEXT(", ")));
    }
    OnRegionMessage.Broadcast(FString::Printf(TEXT("REGION UNLOCKED: %s%s"), *Region.DisplayName.ToString(), *Unlocks),
                              false);
    OnRegionUnlocked.Broadcast(Region.RegionId);
    // Opening this region may satisfy another region's requirement, so the rest are evaluated at
    // once instead of waiting for the next timed pass.
    EvaluateRegionStates(true);
}

// Starts from empty instead of adding or removing single tags, because a region and a project may
// grant the same tag. If one of them is taken away, the tag survives as long as the other still
// grants it. It must run after any change to the unlocked regions or restored projects. Ids no
// longer in the catalogue grant nothing.
void URegionSubsystem::RebuildUnlockedFeatures()
{
    const URegionSettings& Catalogue = RegionCatalogue();
    UnlockedFeatures.Empty();
    for (const FName& RegionId : UnlockedRegions)
    {
        if (const FRegionDefinition* Region = Catalogue.FindRegion(RegionId))
        {
            for (const FName& Tag : Region->GrantedFeatures)
            {
                UnlockedFeatures.Add(Tag);
            }
        }
    }
    for (const FName& ProjectId : RestoredProjects)
    {
        const FRegionRestorationProject* Project = Catalogue.FindProject(ProjectId);
        if (Project && !Project->GrantedFeature.IsNone())
        {
            UnlockedFeatures.Add(Project->GrantedFeature);
        }
    }
}

// One contract can be both a cleanup and a special contract, so the two checks are independent and
// the save and evaluation follow once for both. An ordinary contract changes nothing here and
// causes no save.
void URegionSubsystem::HandleContractCompleted(const FFactoryContract& Contract)
{
    bool bApplied = false;
    if (Contract.bIsCleanupContract)
    {
        // The operation is credited to the region the player is in at completion. FindOrAdd starts
        // a region's first count at 0, so it becomes 1.
        CleanupOperationsByRegion.FindOrAdd(CurrentRegionId) += 1;
        bApplied = true;
    }
    if (Contract.bIsSpecial && !Contract.TemplateId.IsNone())
    {
        CompletedSpecialContracts.Add(Contract.TemplateId);
        OnRegionMessage.Broadcast(FString::Printf(TEXT("Special contract complete: %s"), *Contract.ContractName),
                                  false);
        bApplied = true;
    }
    if (bApplied)
    {
        SaveRegionState();
        EvaluateRegionStates(true);
    }
}

// True is returned just the first time a patch is cleared, so a caller can tie a one-time effect
// to it. Repeats and None are turned away without a save.
bool URegionSubsystem::MarkLitterPatchCleared(FName PatchId)
{
    if (PatchId.IsNone() || ClearedLitterPatches.Contains(PatchId))
    {
        return false;
    }
    ClearedLitterPatches.Add(PatchId);
    SaveRegionState();
    return true;
}

void URegionSubsystem::DebugForgetLitterPatch(FName PatchId)
{
    // Remove returns how many entries went, so an unknown patch doesn't cost a save.
    if (ClearedLitterPatches.Remove(PatchId) > 0)
    {
        SaveRegionState();
    }
}

// Follows the same first-time rule as litter patches. The key's text matters too, as
// CountClearedPilesInRegion reads the region from its prefix.
bool URegionSubsystem::MarkWastePileCleared(FName PileKey)
{
    if (PileKey.IsNone() || ClearedWastePiles.Contains(PileKey))
    {
        return false;
    }
    ClearedWastePiles.Add(PileKey);
    SaveRegionState();
    return true;
}

void URegionSubsystem::ForgetWastePile(FName PileKey)
{
    if (ClearedWastePiles.Remove(PileKey) > 0)
    {
        SaveRegionState();
    }
}

// Sets the state directly, without fee, requirements or an unlock message. A region that is open
// from the start can be locked this way for the session, but Initialize adds it again on the next
// start.
void URegionSubsystem::SetRegionUnlocked(FName RegionId, bool bUnlocked)
{
    if (bUnlocked)
    {
        UnlockedRegions.Add(RegionId);
    }
    else
    {
        UnlockedRegions.Remove(RegionId);
    }
    RebuildUnlockedFeatures();
    SaveRegionState();
    OnRegionsChanged.Broadcast();
    // Passing false keeps quiet for this pass without marking newly ready regions as announced.
    // The next timed pass from Tick announces them.
    EvaluateRegionStates(false);
}

// Offers the contracts a closed region asks for, but not before the regions it depends on are
// open. This keeps a far region's contract from turning up while the player can't get near that
// region.
void URegionSubsystem::OfferSpecialContracts(const FRegionDefinition& Region)
{
    UFactoryContractSubsystem* Contracts = RegionInstanceSubsystem<UFactoryContractSubsystem>(GetGameInstance());
    if (!Contracts)
    {
        return;
    }
    // The dependencies are checked in a loop of their own, so the result doesn't depend on whether
    // a contract stands before or after a region in the requirement list.
    for (const FRegionRequirement& Requirement : Region.Requirements)
    {
        if (Requirement.Type == ERegionRequirementType::RegionUnlocked && !IsRegionUnlocked(Requirement.Id))
        {
            return;
        }
    }
    for (const FRegionRequirement& Requirement : Region.Requirements)
    {
        if (Requirement.Type == ERegionRequirementType::CompleteSpecialContract &&
            !CompletedSpecialContracts.Contains(Requirement.Id))
        {
            Contracts->OfferContractFromTemplate(Requirement.Id);
        }
    }
}

// Folds everything that the region display depends on into one number and broadcasts a change when
// that number differs from the last one. While walking the closed regions it also offers their
// contracts and announces those that have become ready. Recovery values aren't part of the digest,
// so their slow rise doesn't trigger OnRegionsChanged.
void URegionSubsystem::EvaluateRegionStates(bool bAnnounce)
{
    uint32 Digest = 17;
    FRegionRequirementProgress Progress;
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        const bool bOpen = IsRegionUnlocked(Region.RegionId);
        // 2 is open, 1 is ready to open and 0 is locked. Open regions skip the requirement check
        // and, further down, the progress part of the digest.
        const uint32 State = bOpen ? 2u : (AreRequirementsMet(Region.RegionId) ? 1u : 0u);
        Digest = RegionDigestFold(Digest, GetTypeHash(Region.RegionId));
        Digest = RegionDigestFold(Digest, State);
        if (bOpen)
        {
            continue;
        }
        for (const FRegionRequirement& Requirement : Region.Requirements)
        {
            MeasureRequirement(Requirement, Progress);
            // Progress is capped at its target so that surplus doesn't count as a change: with a
            // target of 5, going from 4 to 5 alters the digest, going from 5 to 6 doesn't.
            Digest = RegionDigestFold(Digest, static_cast<uint32>(FMath::Min(Progress.Current, Progress.Target)));
        }
        OfferSpecialContracts(Region);
        if (State == 1u && bAnnounce && !AnnouncedUnlockableRegions.Contains(Region.RegionId))
        {
            // Marked before the broadcast, so a listener that leads back into this method can't
            // cause the same message twice.
            AnnouncedUnlockableRegions.Add(Region.RegionId);
            OnRegionMessage.Broadcast(FString::Printf(TEXT("%s can now be unlocked -- open the Regions screen."),
                                                      *Region.DisplayName.ToString()),
                                      false);
        }
    }
    Digest = RegionDigestFold(Digest, GetTypeHash(CurrentRegionId));
    Digest = RegionDigestFold(Digest, static_cast<uint32>(RestoredProjects.Num()));
    Digest = RegionDigestFold(Digest, static_cast<uint32>(DeliveredResources.Num()));
    for (const auto& Pair : RepairSecondsLeft)
    {
        Digest = RegionDigestFold(Digest, GetTypeHash(Pair.Key));
        // Rounded up to whole seconds, so a running repair changes the digest about once a second
        // and not with each fraction: 12.3 and 12.9 both fold in as 13.
        Digest = RegionDigestFold(Digest, static_cast<uint32>(static_cast<int32>(std::ceil(Pair.Value))));
    }
    if (Digest != StateDigest)
    {
        // Stored before broadcasting. A listener that triggers another evaluation then meets a
        // matching digest, which ends the chain.
        StateDigest = Digest;
        OnRegionsChanged.Broadcast();
    }
}

// ---- Restoration --------------------------------------------------------------------------------------------

ERestorationStage URegionSubsystem::GetProjectStage(FName ProjectId) const
{
    if (IsProjectRestored(ProjectId))
    {
        return ERestorationStage::Online;
    }
    if (const float* Left = RepairSecondsLeft.Find(ProjectId))
    {
        return *Left <= 0.f ? ERestorationStage::AwaitingPrerequisite : ERestorationStage::Repairing;
    }
    return ERestorationStage::Offline;
}

// Goes from 0 to 1. A project with no repair entry is at 0, and a 120-second repair with 30
// seconds left gives 1 - 30 / 120 = 0.75.
float URegionSubsystem::GetProjectRepairProgress(FName ProjectId) const
{
    if (IsProjectRestored(ProjectId))
    {
        return 1.f;
    }
    const float* Left = RepairSecondsLeft.Find(ProjectId);
    const FRegionRestorationProject* Project = RegionCatalogue().FindProject(ProjectId);
    if (!Left || !Project)
    {
        return 0.f;
    }
    // Guards the division below. A repair that takes no time counts as fully done once it has been
    // started.
    if (Project->RepairSeconds <= 0.0001f)
    {
        return 1.f;
    }
    // The clamp matters when StartProjectRepair was given more time than the project's own: 300
    // seconds left on a 120-second repair would give -1.5 and shows as 0.
    return FMath::Clamp(1.f - *Left / Project->RepairSeconds, 0.f, 1.f);
}

// An unknown project reports 0 of 0. The count comes from the delivered set on each call, so there
// is no separate counter to keep in step.
void URegionSubsystem::GetProjectDeliveryCounts(FName ProjectId, int32& OutDelivered, int32& OutTotal) const
{
    OutDelivered = 0;
    OutTotal = 0;
    const FRegionRestorationProject* Project = RegionCatalogue().FindProject(ProjectId);
    if (!Project)
    {
        return;
    }
    OutTotal = Project->RequiredResources.Num();
    for (const FRegionRestorationResource& Resource : Project->RequiredResources)
    {
        OutDelivered += DeliveredResources.Contains(Resource.ResourceId) ? 1 : 0;
    }
}

// None counts the restored projects of all regions. FindProject also returns the owning region,
// and a restored id that the catalogue no longer knows is left out.
int32 URegionSubsystem::GetRestoredProjectCount(FName RegionId) const
{
    int32 Count = 0;
    for (const FName& ProjectId : RestoredProjects)
    {
        const FRegionDefinition* Region = nullptr;
        if (RegionCatalogue().FindProject(ProjectId, &Region) && (RegionId.IsNone() || Region->RegionId == RegionId))
        {
            ++Count;
        }
    }
    return Count;
}

// Rounds to the nearest minute but never below 1, for use in messages: 90 seconds gives 2, and 20
// seconds gives 1 instead of 0.
int32 URegionSubsystem::GetRepairMinutes(float RepairSeconds)
{
    return FMath::Max(static_cast<int32>(std::floor(RepairSeconds / 60.f + 0.5f)), 1);
}

// Records one supply container and starts the repair when the last one arrives. Unknown or already
// delivered resources return false and change nothing, so a repeated delivery can't restart a
// repair.
bool URegionSubsystem::DeliverResource(FName ResourceId)
{
    const FRegionRestorationProject* Project = nullptr;
    const FRegionRestorationResource* Resource = RegionCatalogue().FindResource(ResourceId, &Project);
    if (!Resource || !Project || DeliveredResources.Contains(ResourceId))
    {
        return false;
    }
    DeliveredResources.Add(ResourceId);
    int32 Delivered = 0;
    int32 Total = 0;
    GetProjectDeliveryCounts(Project->ProjectId, Delivered, Total);
    FString Message;
    // Besides the full count, the project must be neither restored nor under repair, because
    // adding an entry again would reset its remaining time. For a project with three containers,
    // the third delivery gives 3 >= 3 and starts the clock.
    if (Delivered >= Total && !IsProjectRestored(Project->ProjectId) && !RepairSecondsLeft.Contains(Project->ProjectId))
    {
        // The clock is counted down by TickRepairsAndRecovery, which also completes the project.
        // Even a repair time of 0 goes through that path and finishes on a later tick.
        RepairSecondsLeft.Add(Project->ProjectId, Project->RepairSeconds);
        Message =
            FString::Printf(TEXT("%s delivered - every part is in. Repairs to the %s have started (about %d min)."),
                            *Resource->DisplayName.ToString(), *Project->DisplayName.ToString(),
                            GetRepairMinutes(Project->RepairSeconds));
    }
    else
    {
        Message =
            FString::Printf(TEXT("%s delivered to the %s (%d of %d supply containers)."),
                            *Resource->DisplayName.ToString(), *Project->DisplayName.ToString(), Delivered, Total);
    }
    OnRegionMessage.Broadcast(Message, false);
    SaveRegionState();
    OnRegionsChanged.Broadcast();
    EvaluateRegionStates(false);
    return true;
}

// The common end for funded and repaired projects. It charges nothing and doesn't check
// deliveries, which is left to the caller, and it returns early for a restored project so the
// messages and milestone aren't repeated.
void URegionSubsystem::CompleteProject(FName ProjectId)
{
    const FRegionRestorationProject* Project = RegionCatalogue().FindProject(ProjectId);
    if (!Project || IsProjectRestored(ProjectId))
    {
        return;
    }
    RestoredProjects.Add(ProjectId);
    // The repair entry has to go with the restoration, otherwise the tick would keep finding it at
    // zero and saving on its account.
    RepairSecondsLeft.Remove(ProjectId);
    AnnouncedPrerequisiteWaits.Remove(ProjectId);
    RebuildUnlockedFeatures();
    SaveRegionState();
    const FString Name = Project->DisplayName.ToString();
    // Projects that needed containers are machines brought back into service, so their text
    // differs from that of projects paid for with money.
    OnRegionMessage.Broadcast(Project->RequiredResources.Num() > 0
                                  ? FString::Printf(TEXT("ONLINE: the %s is running again."), *Name)
                                  : FString::Printf(TEXT("RESTORED: %s"), *Name),
                              false);
    OnRestorationProjectOnline.Broadcast(ProjectId);
    const EMilestone* Milestone = GetDefault<UDistrictRecoverySettings>()->ProjectMilestones.Find(ProjectId);
    UMilestoneSubsystem* Milestones = RegionInstanceSubsystem<UMilestoneSubsystem>(GetGameInstance());
    if (Milestone && Milestones)
    {
        Milestones->ReachMilestone(*Milestone, false);
    }
    OnRegionsChanged.Broadcast();
    // A restored project can meet a requirement or grant a feature that a closed region is waiting
    // for, so readiness is checked and announced straight away.
    EvaluateRegionStates(true);
}

// Only projects without supply containers can be paid for. Those with containers are refused
// whatever the funds, and the reason names the missing containers or, once all are in, says that
// repairs are running.
bool URegionSubsystem::CanFundProject(FName ProjectId, FString& OutReason) const
{
    const FRegionDefinition* Region = nullptr;
    const FRegionRestorationProject* Project = RegionCatalogue().FindProject(ProjectId, &Region);
    if (!Project)
    {
        OutReason = TEXT("Unknown project.");
        return false;
    }
    if (IsProjectRestored(ProjectId))
    {
        OutReason = TEXT("Already restored.");
        return false;
    }
    if (Project->RequiredResources.Num() > 0)
    {
        TArray<FString> Missing;
        for (const FRegionRestorationResource& Resource : Project->RequiredResources)
        {
            if (!DeliveredResources.Contains(Resource.ResourceId))
            {
                Missing.Add(Resource.DisplayName.ToString());
            }
        }
        OutReason = Missing.Num() > 0 ? FString::Printf(TEXT("Deliver its supply containers: %s."),
                                                        *FString::Join(Missing, TEXT(", ")))
                                      : FString(TEXT("Repairs are under way."));
        return false;
    }
    // Paying requires the player to be in the project's own region. As with opening a region, a
    // missing economy subsystem counts as not being able to pay.
    if (CurrentRegionId == Region->RegionId)
    {
        const USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(GetGameInstance());
        if (Economy && Project->Cost <= Economy->GetFunds())
        {
            OutReason.Empty();
            return true;
        }
        OutReason = FString::Printf(TEXT("Needs %s."), *FormatMoney(Project->Cost, 0));
        return false;
    }
    OutReason = FString::Printf(TEXT("You must be in %s to fund this."), *Region->DisplayName.ToString());
    return false;
}

bool URegionSubsystem::FundProject(FName ProjectId, FString& OutReason)
{
    if (!CanFundProject(ProjectId, OutReason))
    {
        return false;
    }
    // CanFundProject has just found this id, so the lookup can't come back null.
    const FRegionRestorationProject& Project = *RegionCatalogue().FindProject(ProjectId);
    const FString Description = FString::Printf(TEXT("Restored: %s"), *Project.DisplayName.ToString());
    UGameInstance* Instance = GetGameInstance();
    if (USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(Instance))
    {
        Economy->AddCreditsWithCategory(-Project.Cost, ECompanyTransactionCategory::Facility, Description);
        if (Project.Cost > 0.f)
        {
            UGameAudioSubsystem::PlayMoneySpent(Instance);
        }
    }
    UFleetManagementSubsystem* Fleet = RegionInstanceSubsystem<UFleetManagementSubsystem>(Instance);
    if (Fleet && Project.Cost > 0.f)
    {
        Fleet->AddExpense(EExpenseType::Facility, Project.Cost, FGuid(), Description);
    }
    // Payment comes first, so by the time the completion broadcasts go out the funds are already
    // reduced.
    CompleteProject(ProjectId);
    OutReason.Empty();
    return true;
}

// Lights are on unless a known region names a lighting project that isn't restored yet. Regions
// without such a project need no setup to be lit.
bool URegionSubsystem::IsRegionStreetLightingPowered(FName RegionId) const
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    return !Region || Region->StreetLightingProject.IsNone() || IsProjectRestored(Region->StreetLightingProject);
}

// Pile keys carry their region as a prefix in the form In.<region>/, and that text is the sole
// link between a pile and its region. Changing the format would drop earlier clearings from the
// count.
int32 URegionSubsystem::CountClearedPilesInRegion(FName RegionId) const
{
    if (ClearedWastePiles.Num() == 0)
    {
        return 0;
    }
    // The closing slash is part of the prefix so that a region called North doesn't also count the
    // piles of one called NorthBay.
    const FString Prefix = FString::Printf(TEXT("In.%s/"), *RegionId.ToString());
    int32 Count = 0;
    for (const FName& Pile : ClearedWastePiles)
    {
        Count += Pile.ToString().StartsWith(Prefix, ESearchCase::IgnoreCase) ? 1 : 0;
    }
    return Count;
}

// The level that recovery is heading for, from 0 to 1, as a sum of weighted parts. Say one project
// of weight 0.3 is restored, 5 of 10 piles are cleared at weight 0.2, and 1 of 2 rebuilds is done
// at weight 0.2: 0.3 + 0.1 + 0.1 = 0.5.
float URegionSubsystem::GetRegionRecoveryTarget(FName RegionId) const
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    if (!Region)
    {
        return 0.f;
    }
    float Target = 0.f;
    for (const FRegionRestorationProject& Project : Region->RestorationProjects)
    {
        Target += IsProjectRestored(Project.ProjectId) ? Project.RecoveryWeight : 0.f;
    }
    if (Region->RecoveryCleanupWeight > 0.f)
    {
        // At least 1, so a setting of 0 piles can't cause a division by zero. Clearing more piles
        // than asked for adds nothing, because the share is capped at 1.
        const float Piles = static_cast<float>(FMath::Max(Region->RecoveryCleanupPiles, 1));
        Target += FMath::Min(CountClearedPilesInRegion(RegionId) / Piles, 1.f) * Region->RecoveryCleanupWeight;
    }
    if (Region->RecoveryRebuildWeight > 0.f)
    {
        const int32 Rebuilds = GetDefault<UProductionSettings>()->CountRebuildProjects(RegionId);
        // With no rebuild projects configured there is nothing to divide by, and this part adds
        // nothing to the target.
        if (Rebuilds >= 1)
        {
            const UProductionSubsystem* Production = RegionInstanceSubsystem<UProductionSubsystem>(GetGameInstance());
            const int32 Completed = Production ? Production->CountCompletedRebuilds(RegionId) : 0;
            Target += FMath::Min(static_cast<float>(Completed) / static_cast<float>(Rebuilds), 1.f) *
                      Region->RecoveryRebuildWeight;
        }
    }
    return FMath::Clamp(Target, 0.f, 1.f);
}

// Runs in two halves: counting repairs down to completion, then moving each region's recovery
// towards its target. Repairs go first, so a project finished in this tick already raises the
// target used below.
void URegionSubsystem::TickRepairsAndRecovery(float DeltaTime)
{
    const URegionSettings& Catalogue = RegionCatalogue();
    if (RepairSecondsLeft.Num() > 0)
    {
        // The walk goes over the ids, as listeners of the messages below may change the repairs.
        TArray<FName> Repairs;
        RepairSecondsLeft.GenerateKeyArray(Repairs);
        TArray<FName> Ready;
        for (const FName& ProjectId : Repairs)
        {
            // Looked up afresh for each id, since a broadcast earlier in the walk may have removed
            // the entry or moved the map's storage.
            float* Left = RepairSecondsLeft.Find(ProjectId);
            if (!Left)
            {
                continue;
            }
            *Left = FMath::Max(*Left - DeltaTime, 0.f);
            if (*Left > 0.f)
            {
                continue;
            }
            const FRegionRestorationProject* Project = Catalogue.FindProject(ProjectId);
            if (!Project)
            {
                continue;
            }
            // A finished repair whose prerequisite is still down stays in the map at zero. Each
            // later tick comes back here, and the project completes once the prerequisite is
            // restored.
            if (!Project->PrerequisiteProject.IsNone() && !IsProjectRestored(Project->PrerequisiteProject))
            {
                if (AnnouncedPrerequisiteWaits.Contains(ProjectId))
                {
                    continue;
                }
                // Remembered so that the waiting message appears once and not on each tick.
                // CompleteProject removes the mark.
                AnnouncedPrerequisiteWaits.Add(ProjectId);
                const FRegionRestorationProject* Prerequisite = Catalogue.FindProject(Project->PrerequisiteProject);
                OnRegionMessage.Broadcast(
                    FString::Printf(TEXT("The %s is repaired, but it can't start until the %s is running."),
                                    *Project->DisplayName.ToString(),
                                    Prerequisite ? *Prerequisite->DisplayName.ToString()
                                                 : *Project->PrerequisiteProject.ToString()),
                    true);
                SaveRegionState();
                OnRegionsChanged.Broadcast();
                continue;
            }
            // Collected first and completed after the walk, because CompleteProject removes map
            // entries and broadcasts. As a result, a project whose prerequisite finishes in this
            // same tick is held until the next one.
            Ready.Add(ProjectId);
        }
        for (const FName& ReadyId : Ready)
        {
            CompleteProject(ReadyId);
        }
        // Remaining times are saved about every five seconds while repairs exist, which limits how
        // much repair time is repeated after an abrupt exit without writing a save each frame.
        RepairSaveTimer += DeltaTime;
        if (RepairSaveTimer >= 5.f)
        {
            RepairSaveTimer = 0.f;
            SaveRegionState();
        }
    }

    const float Rate = GetDefault<UDistrictRecoverySettings>()->RecoveryRisePerMinute;
    bool bSave = false;
    for (const FRegionDefinition& Region : Catalogue.Regions)
    {
        // Regions with neither projects nor a cleanup weight take no part in recovery and get no
        // entry in the map.
        if (Region.RestorationProjects.Num() == 0 && !(Region.RecoveryCleanupWeight > 0.f))
        {
            continue;
        }
        const float Target = GetRegionRecoveryTarget(Region.RegionId);
        // This reference points into the map, so nothing in the rest of the loop body may add to
        // or remove from RegionRecovery.
        float& Current = RegionRecovery.FindOrAdd(Region.RegionId);
        // Recovery doesn't fall here: if the target drops below the current value, the value stays
        // where it is until the target passes it again.
        if (Target <= Current)
        {
            continue;
        }
        // The rate is given per minute, hence the division by 60. At a rate of 0.06 a half-second
        // tick adds 0.06 * 0.5 / 60 = 0.0005, and the minimum stops it exactly at the target.
        Current = FMath::Min(Current + Rate * DeltaTime / 60.f, Target);
        const float* Saved = RecoveryAtLastSave.Find(Region.RegionId);
        // Holds back saving until recovery has risen by 0.02 since the last write or has reached
        // its target. From 0.40 the next save comes at about 0.42. A region with no recorded value
        // is saved on its first rise.
        if (Saved && Current < *Saved + 0.02f && Current < Target)
        {
            continue;
        }
        RecoveryAtLastSave.Add(Region.RegionId, Current);
        bSave = true;
    }
    // One save covers all regions that passed their step in this tick.
    if (bSave)
    {
        SaveRegionState();
    }
}

// Shows the current region's goal once per saved game, since the announced ids are stored. A
// region without a goal title isn't marked, so a title added to the settings later will still be
// announced.
void URegionSubsystem::AnnounceRegionGoal()
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(CurrentRegionId);
    if (!Region || Region->RestorationGoalTitle.IsEmpty() || AnnouncedGoals.Contains(CurrentRegionId))
    {
        return;
    }
    AnnouncedGoals.Add(CurrentRegionId);
    SaveRegionState();
    OnRegionMessage.Broadcast(FString::Printf(TEXT("NEW GOAL - %s: %s"), *Region->RestorationGoalTitle.ToString(),
                                              *Region->RestorationGoalIntro.ToString()),
                              false);
}

// ---- Travel and the current region --------------------------------------------------------------------------

bool URegionSubsystem::CanTravelToRegion(FName RegionId, FString& OutReason) const
{
    // In the demo setting any other region is refused before the catalogue is even consulted, so
    // the player sees the demo text and not a message about locks or fees.
    if (GetDefault<UVerticalSliceSettings>()->bVerticalSlice && RegionId != CurrentRegionId)
    {
        OutReason = TEXT("The other regions aren't part of this demo.");
        return false;
    }
    const URegionSettings& Catalogue = RegionCatalogue();
    const FRegionDefinition* Region = Catalogue.FindRegion(RegionId);
    if (!Region)
    {
        OutReason = TEXT("Unknown region.");
        return false;
    }
    if (!IsRegionUnlocked(RegionId))
    {
        OutReason = TEXT("That region is still locked.");
        return false;
    }
    if (RegionId == CurrentRegionId)
    {
        OutReason = TEXT("You are already there.");
        return false;
    }
    const FString Package = URegionSettings::GetMapPackageName(*Region);
    // The map counts as present if either a level file or a built level exists for the package, so
    // travel doesn't begin towards a level that neither source can provide.
    if (Package.IsEmpty() || !(FLevelFileLoader::DoesLevelFileExist(Package) || UWorld::HasBuiltLevel(Package)))
    {
        OutReason =
            FString::Printf(TEXT("The map for %s doesn't exist yet (%s)."), *Region->DisplayName.ToString(), *Package);
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    if (const UAIHelperSubsystem* Helpers = RegionInstanceSubsystem<UAIHelperSubsystem>(Instance))
    {
        // One helper in any phase other than Inactive is enough to block travel.
        if (Helpers->Slots.ContainsByPredicate(
                [](const FAIHelperSlot& S) { return S.Phase != EAIHelperPhase::Inactive; }))
        {
            OutReason = TEXT("Recall your AI helpers to the yard before leaving the region.");
            return false;
        }
    }
    // Free travel is settled before the economy is looked up, so unlike opening a region it
    // doesn't depend on that subsystem being there.
    if (Catalogue.TravelFee <= 0.f)
    {
        OutReason.Empty();
        return true;
    }
    const USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(Instance);
    if (Economy && Catalogue.TravelFee <= Economy->GetFunds())
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Travel costs %s."), *FormatMoney(Catalogue.TravelFee, 0));
    return false;
}

// Once the checks pass, everything that must outlive the level change is stored before OpenLevel
// is called: fleet, tiredness, the clock and the new region.
bool URegionSubsystem::TravelToRegion(FName RegionId, FString& OutReason)
{
    if (!CanTravelToRegion(RegionId, OutReason))
    {
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    // Checked before the fee is taken, so a journey that can't start costs nothing.
    if (!World)
    {
        OutReason = TEXT("No world to travel from.");
        return false;
    }
    const URegionSettings& Catalogue = RegionCatalogue();
    const FRegionDefinition& Region = *Catalogue.FindRegion(RegionId);
    USorvoEconomySubsystem* Economy = RegionInstanceSubsystem<USorvoEconomySubsystem>(Instance);
    if (Catalogue.TravelFee > 0.f && Economy)
    {
        Economy->AddCreditsWithCategory(-Catalogue.TravelFee, ECompanyTransactionCategory::Region, TEXT("Travel fee"));
        UGameAudioSubsystem::PlayMoneySpent(Instance);
    }
    if (UFleetManagementSubsystem* Fleet = RegionInstanceSubsystem<UFleetManagementSubsystem>(Instance))
    {
        Fleet->SaveFleet();
    }
    if (UTirednessSubsystem* Tiredness = RegionInstanceSubsystem<UTirednessSubsystem>(Instance))
    {
        Tiredness->SaveState();
    }
    // Day and time belong to an actor in the world being left. They are parked in this subsystem,
    // which belongs to the game instance, until ConsumePendingClock hands them over.
    if (const ADayNightCycleManager* Clock = FindDayNightCycleManager(World))
    {
        SetPendingClock(Clock->GetDayNumber(), Clock->GetTimeOfDay());
    }
    // Set and saved ahead of the level change, so the new level already finds the right current
    // region. SetCurrentRegionFromWorld then sees a match and has no need to save again.
    CurrentRegionId = RegionId;
    SaveRegionState();
    OnRegionMessage.Broadcast(FString::Printf(TEXT("Travelling to %s..."), *Region.DisplayName.ToString()), false);
    UGameplayStatics::OpenLevel(World, FName(*URegionSettings::GetMapPackageName(Region)), true);
    OutReason.Empty();
    return true;
}

// Hands the stored time out once. The flag is cleared on reading, so a second call returns false
// and leaves both outputs untouched.
bool URegionSubsystem::ConsumePendingClock(int32& OutDay, float& OutTimeOfDay)
{
    if (!bPendingClock)
    {
        return false;
    }
    bPendingClock = false;
    OutDay = PendingDay;
    OutTimeOfDay = PendingTimeOfDay;
    return true;
}

// A later call replaces a time not yet consumed. The values stay in memory and aren't part of
// MakeSaveData.
void URegionSubsystem::SetPendingClock(int32 Day, float TimeOfDay)
{
    bPendingClock = true;
    PendingDay = Day;
    PendingTimeOfDay = TimeOfDay;
}

// Works out the current region from the loaded map, which covers levels that were opened without
// TravelToRegion. If no region uses this map, the current region is kept.
void URegionSubsystem::SetCurrentRegionFromWorld(UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    // Playing in the editor puts a prefix on the package name, and with it the comparison against
    // the catalogue's map names would fail.
    const FString Package = UWorld::RemovePIEPrefix(World->GetPackageName());
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        if (Region.Map.IsNull() || !URegionSettings::GetMapPackageName(Region).Equals(Package, ESearchCase::IgnoreCase))
        {
            continue;
        }
        // The save is skipped when the region is already right, but the goal check and the
        // broadcast below still happen for each matching map.
        if (Region.RegionId != CurrentRegionId)
        {
            CurrentRegionId = Region.RegionId;
            SaveRegionState();
        }
        AnnounceRegionGoal();
        OnRegionsChanged.Broadcast();
        return;
    }
}

// Changes the current region without opening a level, charging a fee or checking that the region
// is unlocked. Ids outside the catalogue are ignored.
void URegionSubsystem::SetCurrentRegion(FName RegionId)
{
    if (RegionId.IsNone() || RegionId == CurrentRegionId || !RegionCatalogue().FindRegion(RegionId))
    {
        return;
    }
    CurrentRegionId = RegionId;
    SaveRegionState();
    AnnounceRegionGoal();
    OnRegionsChanged.Broadcast();
}

// ---- Console forcing ----------------------------------------------------------------------------------------

void URegionSubsystem::SetProjectRestored(FName ProjectId, bool bRestored)
{
    if (bRestored)
    {
        RestoredProjects.Add(ProjectId);
        RepairSecondsLeft.Remove(ProjectId);
    }
    else
    {
        RestoredProjects.Remove(ProjectId);
    }
    RebuildUnlockedFeatures();
    SaveRegionState();
    OnRegionsChanged.Broadcast();
    EvaluateRegionStates(false);
}

// Replaces the remaining time if a repair is already running. There is no save or broadcast here:
// the next ticks count it down, save it periodically and notice it through the digest.
void URegionSubsystem::StartProjectRepair(FName ProjectId, float Seconds)
{
    if (!IsProjectRestored(ProjectId))
    {
        RepairSecondsLeft.Add(ProjectId, Seconds);
    }
}

// The tag isn't tied to a region or project, so it lasts until the next RebuildUnlockedFeatures
// and isn't saved.
void URegionSubsystem::ForceGrantFeature(FName Tag)
{
    UnlockedFeatures.Add(Tag);
    OnRegionsChanged.Broadcast();
}

void URegionSubsystem::ForceCompleteSpecialContract(FName TemplateId)
{
    CompletedSpecialContracts.Add(TemplateId);
    SaveRegionState();
    EvaluateRegionStates(false);
}

void URegionSubsystem::ForceAddCleanupOperations(int32 Count)
{
    // Counts stay within the saved integer's range whatever the console is given.
    int32& Done = CleanupOperationsByRegion.FindOrAdd(CurrentRegionId);
    // The sum is formed in 64 bits because a 32-bit sum would overflow before the clamp could act:
    // 2147483647 plus 1 ends at 2147483647. A negative count lowers the total.
    Done = static_cast<int32>(
        FMath::Clamp<int64>(int64(Done) + Count, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    SaveRegionState();
    EvaluateRegionStates(false);
}

// Sets the clocks to zero instead of completing the projects, so the next tick finishes them along
// the normal path and prerequisites still apply.
void URegionSubsystem::ForceFinishRepairs()
{
    for (auto& Pair : RepairSecondsLeft)
    {
        Pair.Value = 0.f;
    }
}

void URegionSubsystem::ForceSetRecovery(FName RegionId, float Recovery)
{
    const float Value = FMath::Clamp(Recovery, 0.f, 1.f);
    RegionRecovery.Add(RegionId, Value);
    // The saved mark moves along with the value, so the next 0.02 step is counted from here. A
    // forced value above the target stays, while one below it begins to climb again.
    RecoveryAtLastSave.Add(RegionId, Value);
    SaveRegionState();
}

// Returns to the state of a new game, with the starting regions opened again as in Initialize. The
// current region is kept, because the player is still standing in it.
void URegionSubsystem::ResetAllRegions()
{
    UnlockedRegions.Empty();
    RestoredProjects.Empty();
    CompletedSpecialContracts.Empty();
    CleanupOperationsByRegion.Empty();
    ClearedWastePiles.Empty();
    ClearedLitterPatches.Empty();
    // The lists of announced messages are cleared too, otherwise goals and ready regions reached a
    // second time would pass in silence.
    AnnouncedUnlockableRegions.Empty();
    DeliveredResources.Empty();
    RepairSecondsLeft.Empty();
    RegionRecovery.Empty();
    RecoveryAtLastSave.Empty();
    AnnouncedGoals.Empty();
    AnnouncedPrerequisiteWaits.Empty();
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        if (Region.bUnlockedFromStart)
        {
            UnlockedRegions.Add(Region.RegionId);
        }
    }
    RebuildUnlockedFeatures();
    SaveRegionState();
    OnRegionsChanged.Broadcast();
    EvaluateRegionStates(false);
}

// Puts a region's container projects back to undelivered. Projects without containers keep their
// state, and so do cleared piles, so the recovery target may stay above zero and recovery can
// start rising again right away.
void URegionSubsystem::ResetRegionRestoration(FName RegionId)
{
    const FRegionDefinition* Region = RegionCatalogue().FindRegion(RegionId);
    if (!Region)
    {
        return;
    }
    for (const FRegionRestorationProject& Project : Region->RestorationProjects)
    {
        if (Project.RequiredResources.Num() == 0)
        {
            continue;
        }
        RestoredProjects.Remove(Project.ProjectId);
        RepairSecondsLeft.Remove(Project.ProjectId);
        AnnouncedPrerequisiteWaits.Remove(Project.ProjectId);
        for (const FRegionRestorationResource& Resource : Project.RequiredResources)
        {
            DeliveredResources.Remove(Resource.ResourceId);
        }
    }
    RegionRecovery.Remove(RegionId);
    RecoveryAtLastSave.Remove(RegionId);
    // Lets the goal message appear again the next time this region is set as the current one.
    AnnouncedGoals.Remove(RegionId);
    RebuildUnlockedFeatures();
    SaveRegionState();
    OnRegionsChanged.Broadcast();
    EvaluateRegionStates(false);
}

// ---- Console commands ---------------------------------------------------------------------------------------

URegionSubsystem* URegionSubsystem::ForConsole(UWorld* World, const TCHAR* Command, bool bChangesProgress)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    URegionSubsystem* Regions = RegionInstanceSubsystem<URegionSubsystem>(Instance);
    if (!Regions)
    {
        return nullptr;
    }
    // Saved progress belongs to the host of a crew session; a crew member's console may only look.
    if (bChangesProgress && World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s: only the host can do that"), Command);
        return nullptr;
    }
    return Regions;
}

namespace {
// A missing argument gives the default, which is None unless the command supplies something
// better, such as the current region.
FName RegionConsoleId(const TArray<FString>& Args, int32 Index, FName Default = NAME_None)
{
    return Args.IsValidIndex(Index) ? FName(*Args[Index]) : Default;
}
} // namespace

// Changes nothing, so it is open to crew members as well. Requirements are listed just for regions
// that are still closed.
void URegionSubsystem::ConsoleDump(const TArray<FString>& Args, UWorld* World)
{
    URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Dump"), false);
    if (!Regions)
    {
        return;
    }
    const URegionSettings& Catalogue = RegionCatalogue();
    UE_LOG(LogKelpmoor, Display, TEXT("Regions: current = %s, gates %s, %d feature(s) unlocked"),
           *Regions->CurrentRegionId.ToString(), Catalogue.bEnforceFeatureGates ? TEXT("ON") : TEXT("off"),
           Regions->UnlockedFeatures.Num());
    FRegionRequirementProgress Progress;
    for (const FRegionDefinition& Region : Catalogue.Regions)
    {
        const ERegionState State = Regions->GetRegionState(Region.RegionId);
        UE_LOG(LogKelpmoor, Display, TEXT("  [%s] %s (%s)"),
               State == ERegionState::Unlocked     ? TEXT("OPEN")
               : State == ERegionState::Unlockable ? TEXT("READY")
                                                   : TEXT("locked"),
               *Region.DisplayName.ToString(), *Region.RegionId.ToString());
        if (State == ERegionState::Unlocked)
        {
            continue;
        }
        for (const FRegionRequirement& Requirement : Region.Requirements)
        {
            Regions->EvaluateRequirement(Requirement, Progress);
            UE_LOG(LogKelpmoor, Display, TEXT("      %s %s (%d/%d)"), Progress.bMet ? TEXT("[x]") : TEXT("[ ]"),
                   *Progress.Description, FMath::Min(Progress.Current, Progress.Target), Progress.Target);
        }
    }
}

void URegionSubsystem::ConsoleUnlock(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Unlock"), true))
    {
        Regions->SetRegionUnlocked(RegionConsoleId(Args, 0), true);
    }
}

void URegionSubsystem::ConsoleLock(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Lock"), true))
    {
        Regions->SetRegionUnlocked(RegionConsoleId(Args, 0), false);
    }
}

// Uses the regular travel path, so locks, working helpers and the fee apply as they do in play. To
// reach a locked region, unlock it first.
void URegionSubsystem::ConsoleTravel(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Travel"), false))
    {
        FString Reason;
        Regions->TravelToRegion(RegionConsoleId(Args, 0), Reason);
    }
}

void URegionSubsystem::ConsoleGrant(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Grant"), true))
    {
        Regions->ForceGrantFeature(RegionConsoleId(Args, 0));
    }
}

void URegionSubsystem::ConsoleRestore(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Restore"), true))
    {
        Regions->SetProjectRestored(RegionConsoleId(Args, 0), true);
    }
}

void URegionSubsystem::ConsoleComplete(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Complete"), true))
    {
        Regions->ForceCompleteSpecialContract(RegionConsoleId(Args, 0));
    }
}

void URegionSubsystem::ConsoleCleanup(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Cleanup"), true))
    {
        // Without an argument one operation is added. Text that isn't a number reads as 0 and
        // leaves the count as it was.
        Regions->ForceAddCleanupOperations(Args.Num() > 0 ? FCString::Atoi(*Args[0]) : 1);
    }
}

void URegionSubsystem::ConsoleReset(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Region.Reset"), true))
    {
        Regions->ResetAllRegions();
    }
}

void URegionSubsystem::ConsoleStreamLoad(const TArray<FString>& Args, UWorld* World)
{
    if (!ForConsole(World, TEXT("Region.StreamLoad"), false) || Args.Num() == 0)
    {
        return;
    }
    // Streaming belongs to the world and not to the game instance, so it is fetched from World,
    // which ForConsole has already shown to be valid.
    if (URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>())
    {
        FText Reason;
        Streaming->RequestRegionLoad(FName(*Args[0]), Reason);
    }
}

void URegionSubsystem::ConsoleStreamLog(const TArray<FString>& Args, UWorld* World)
{
    if (!ForConsole(World, TEXT("Region.StreamLog"), false))
    {
        return;
    }
    if (URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>())
    {
        Streaming->DebugLogState();
    }
}

void URegionSubsystem::ConsoleRestorationStatus(const TArray<FString>& Args, UWorld* World)
{
    URegionSubsystem* Regions = ForConsole(World, TEXT("Restoration.Status"), false);
    if (!Regions)
    {
        return;
    }
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        // Regions are listed if they have at least one project with containers or a cleanup
        // weight. Once a region is listed, all its projects are printed, including those without
        // containers.
        const bool bHasContainerProject = Region.RestorationProjects.ContainsByPredicate(
            [](const FRegionRestorationProject& P) { return P.RequiredResources.Num() > 0; });
        if (!bHasContainerProject && !(Region.RecoveryCleanupWeight > 0.f))
        {
            continue;
        }
        UE_LOG(LogKelpmoor, Display, TEXT("Restoration: %s  recovery %.2f -> %.2f  (piles cleared %d)"),
               *Region.DisplayName.ToString(), Regions->GetRegionRecovery(Region.RegionId),
               Regions->GetRegionRecoveryTarget(Region.RegionId), Regions->CountClearedPilesInRegion(Region.RegionId));
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
        {
            const float* Left = Regions->RepairSecondsLeft.Find(Project.ProjectId);
            // The time left appears just for projects with a repair entry. A value of 0 there goes
            // with a finished repair that is waiting for its prerequisite or for the next tick.
            UE_LOG(LogKelpmoor, Display, TEXT("  %s (%s): %s%s"), *Project.DisplayName.ToString(),
                   *Project.ProjectId.ToString(),
                   *StaticEnum<ERestorationStage>()->GetNameStringByValue(
                       static_cast<int64>(Regions->GetProjectStage(Project.ProjectId))),
                   Left ? *FString::Printf(TEXT(", %.0f s left"), *Left) : TEXT(""));
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
            {
                UE_LOG(LogKelpmoor, Display, TEXT("      %s %s (%s)"),
                       Regions->IsRestorationResourceDelivered(Resource.ResourceId) ? TEXT("[x]") : TEXT("[ ]"),
                       *Resource.DisplayName.ToString(), *Resource.ResourceId.ToString());
            }
        }
    }
}

void URegionSubsystem::ConsoleRestorationDeliver(const TArray<FString>& Args, UWorld* World)
{
    URegionSubsystem* Regions = ForConsole(World, TEXT("Restoration.Deliver"), true);
    if (!Regions)
    {
        return;
    }
    // With no argument everything is delivered. Otherwise the id may name a project, which brings
    // in all its containers, or a single container.
    const FName Which = RegionConsoleId(Args, 0, FName(TEXT("All")));
    const bool bAll = Which == FName(TEXT("All"));
    for (const FRegionDefinition& Region : RegionCatalogue().Regions)
    {
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
        {
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
            {
                if (bAll || Which == Project.ProjectId || Which == Resource.ResourceId)
                {
                    // Goes through the normal delivery, so messages appear, containers already
                    // delivered are skipped, and a project's last container starts its repair.
                    Regions->DeliverResource(Resource.ResourceId);
                }
            }
        }
    }
}

void URegionSubsystem::ConsoleFinishRepairs(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Restoration.FinishRepairs"), true))
    {
        Regions->ForceFinishRepairs();
    }
}

void URegionSubsystem::ConsoleRecovery(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Restoration.Recovery"), true))
    {
        const float Read = Args.Num() > 0 ? FCString::Atof(*Args[0]) : 0.f;
        // Atof can return infinity or not-a-number. Not-a-number would slip through the later
        // clamp, as its comparisons are all false, so such input is turned into 0 here.
        const float Value = std::isfinite(Read) ? Read : 0.f;
        // The value comes first and the region second, so the region can be left out to mean the
        // current one.
        Regions->ForceSetRecovery(RegionConsoleId(Args, 1, Regions->CurrentRegionId), Value);
    }
}

void URegionSubsystem::ConsoleRestorationReset(const TArray<FString>& Args, UWorld* World)
{
    if (URegionSubsystem* Regions = ForConsole(World, TEXT("Restoration.Reset"), true))
    {
        Regions->ResetRegionRestoration(RegionConsoleId(Args, 0, Regions->CurrentRegionId));
    }
}

/*
 * Runs the contract board: offers wait in AvailableContracts, move to ActiveContracts when
 * accepted, and leave by completion, abandonment or expiry, after which a random offer may refill
 * the board. Delivered tons enter through DeliverToContracts or ReportCleanupProgress and end in
 * CompleteContract, which pays and awards cards. Deadlines are readings of a contract clock that
 * is saved with the board; they are checked when a call runs PruneExpiredContracts, not by a timer
 * here. In co-op, actions are forwarded to the host, checked and replayed by HostApplyCrewAction,
 * and the result comes back through CoopImportState.
 */
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/DeliveryTargets.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>
#include <limits>

KP_BEGIN_CLASS(UFactoryContractSubsystem)
KP_PROPERTY(AvailableContracts, Plain)
KP_PROPERTY(ActiveContracts, Plain)
KP_PROPERTY(ContractsCompletedCount, Plain)
KP_PROPERTY(NextContractId, Plain)
KP_END_CLASS()

namespace {
constexpr int32 ContractBoardDefaultMaxActive = 3;
constexpr int32 ContractBoardCardChoices = 3;

// An objective counts as met once it is within MinTons of its requirement, so float rounding
// cannot hold a contract open. A contract without objectives counts as met.
bool ContractObjectivesMet(const FFactoryContract& Contract)
{
    for (const FContractObjective& Objective : Contract.Objectives)
    {
        if (Objective.DeliveredTons < Objective.RequiredTons - UFactoryContractSubsystem::MinTons)
        {
            return false;
        }
    }
    return true;
}
} // namespace

// ---- life ----

void UFactoryContractSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Makes sure the save subsystem is initialized first, since the board is loaded from it a few
    // lines below.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    // Bound before the early return, so the clock is told about ending worlds even when there is
    // no save subsystem.
    TearDownBinding =
        FWorldDelegates::OnWorldBeginTearDown.AddUObject(this, &UFactoryContractSubsystem::HandleWorldTearDown);
    if (!Save)
    {
        return;
    }
    FContractBoardSaveData Data;
    if (Save->LoadContracts(Data))
    {
        LoadSaveData(Data);
    }
    SaveBinding = Save->OnSaveRequested.AddUObject(this, &UFactoryContractSubsystem::SaveBoard);
}

void UFactoryContractSubsystem::Deinitialize()
{
    FWorldDelegates::OnWorldBeginTearDown.Remove(TearDownBinding);
    // Stores the last state while the lists are still intact; after this the save request must no
    // longer reach this object, so the binding goes next.
    SaveBoard();
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->OnSaveRequested.Remove(SaveBinding);
    }
    Super::Deinitialize();
}

void UFactoryContractSubsystem::HandleWorldTearDown(UWorld* World)
{
    // World time starts over with the next world, so the clock gets its call while the old world
    // still exists.
    Clock.Bank(World, GetGameInstance());
}

UWorld* UFactoryContractSubsystem::GetBoardWorld() const
{
    return GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
}

// Other methods test the value. At 2 the board follows the host's clock and leaves expiry and
// random offers to the host; at 0 rewards go to this game's own economy and progression; with
// another value they go to the crew.
int32 UFactoryContractSubsystem::GetRole() const
{
    return KPCoop::GetRole(GetBoardWorld());
}

// ---- the clock ----

float UFactoryContractSubsystem::GetContractClockSeconds() const
{
    const UWorld* World = GetBoardWorld();
    // The host's clock arrives only with an import, so it is carried forward by the local world
    // time passed since. A reading of 600 that arrived at local time 40 gives 615 at local time
    // 55. A negative HostClockSeconds means that no reading has arrived, and the own clock is
    // used.
    if (GetRole() == 2 && HostClockSeconds >= 0.0)
    {
        return static_cast<float>(World ? HostClockSeconds + (World->GetTimeSeconds() - HostClockArrivalSeconds)
                                        : HostClockSeconds);
    }
    return static_cast<float>(Clock.GetSeconds(GetGameInstance()));
}

float UFactoryContractSubsystem::GetSecondsRemaining(const FFactoryContract& Contract) const
{
    // Negative once the deadline has passed. It is meaningful only for accepted contracts, because
    // AcceptContract sets the deadline.
    return Contract.ExpiryWorldTimeSeconds - GetContractClockSeconds();
}

float UFactoryContractSubsystem::GetTimeRemainingFraction(const FFactoryContract& Contract) const
{
    // MinTons serves here merely as a near-zero bound that prevents the division. A contract
    // without a time limit reports 0, so it reaches no early bonus tier with a positive threshold.
    if (Contract.TimeLimitSeconds <= MinTons)
    {
        return 0.f;
    }
    return FMath::Clamp(GetSecondsRemaining(Contract) / Contract.TimeLimitSeconds, 0.f, 1.f);
}

// ---- the board ----

int32 UFactoryContractSubsystem::GetMaxActiveContracts() const
{
    const UContractSettings* Settings = GetDefault<UContractSettings>();
    // A configured value of zero or less still allows one active contract.
    return Settings ? FMath::Max(Settings->MaxActiveContracts, 1) : ContractBoardDefaultMaxActive;
}

bool UFactoryContractSubsystem::IsExternalContract(const FFactoryContract& Contract)
{
    // These offers do not count against the random offer limit, and FillAvailableContracts keeps
    // them even when their target is locked.
    return Contract.bIsCleanupContract || Contract.bIsSpecial || Contract.bIsServiceContract;
}

bool UFactoryContractSubsystem::AcceptContract(int32 ContractId)
{
    // A forwarded call changes nothing on this board. The result is that of the forwarding and
    // does not say that the host accepted; the change shows up with a later import.
    if (KPCoop::ShouldForwardToHost(GetBoardWorld()))
    {
        return KPCoop::ForwardCareerAction(GetBoardWorld(), EKPCareerAction::AcceptContract, ContractId, NAME_None,
                                           0.f);
    }
    // Expired contracts must go first, or they would still occupy active slots in the count below.
    PruneExpiredContracts();
    if (ActiveContracts.Num() >= GetMaxActiveContracts())
    {
        return false;
    }
    const int32 Index = AvailableContracts.IndexOfByPredicate(
        [ContractId](const FFactoryContract& C) { return C.ContractId == ContractId; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    // Copied because the removal destroys the entry. The copy also serves the broadcast, after the
    // lists have changed again.
    FFactoryContract Contract = AvailableContracts[Index];
    AvailableContracts.RemoveAt(Index);
    Contract.State = EContractState::Active;
    // The time limit starts now, so waiting on the board costs nothing. Accepted at clock 1000
    // with a limit of 600, the contract expires at 1600.
    Contract.ExpiryWorldTimeSeconds = GetContractClockSeconds() + Contract.TimeLimitSeconds;
    ActiveContracts.Add(Contract);
    // The accepted offer has left a free place, which is refilled before the broadcast, so
    // listeners see the finished board.
    GenerateRandomContract();
    OnContractAccepted.Broadcast(Contract);
    return true;
}

bool UFactoryContractSubsystem::AbandonContract(int32 ContractId)
{
    if (KPCoop::ShouldForwardToHost(GetBoardWorld()))
    {
        return KPCoop::ForwardCareerAction(GetBoardWorld(), EKPCareerAction::AbandonContract, ContractId, NAME_None,
                                           0.f);
    }
    // A contract whose deadline has already passed is reported as expired here; abandoning it then
    // finds nothing and returns false.
    PruneExpiredContracts();
    const int32 Index = ActiveContracts.IndexOfByPredicate(
        [ContractId](const FFactoryContract& C) { return C.ContractId == ContractId; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    FFactoryContract Contract = ActiveContracts[Index];
    // Abandoning shares OnContractExpired with real expiry. Listeners tell them apart by the
    // state: Failed here, Expired in PruneExpiredContracts.
    Contract.State = EContractState::Failed;
    ActiveContracts.RemoveAt(Index);
    GenerateRandomContract();
    OnContractExpired.Broadcast(Contract);
    return true;
}

// Not a pure query: the pruning can remove contracts, add offers and fire their events.
bool UFactoryContractSubsystem::CanAcceptMoreContracts()
{
    PruneExpiredContracts();
    return ActiveContracts.Num() < GetMaxActiveContracts();
}

// Credits the tons to the active contracts that want the commodity. They are not shared out: 5
// tons raise an open need of 3 by 3 and another of 8 by 5. On this board the result is the full
// amount passed in, even when no contract matched; 0 means that the amount was too small or, when
// forwarding, that it was not wanted.
float UFactoryContractSubsystem::DeliverToContracts(FName CommodityId, float Tons)
{
    // Written as a negation so that NaN is refused too.
    if (!(Tons > MinTons))
    {
        return 0.f;
    }
    if (KPCoop::ShouldForwardToHost(GetBoardWorld()))
    {
        // Only goods a crew contract wants go to the host (this board mirrors the host's): the rest would
        // only be refused there, one request per waste type of every unload.
        const bool bWanted = ActiveContracts.ContainsByPredicate([CommodityId](const FFactoryContract& Contract) {
            return Contract.Objectives.ContainsByPredicate(
                [CommodityId](const FContractObjective& Objective) { return Objective.CommodityId == CommodityId; });
        });
        if (!bWanted)
        {
            return 0.f;
        }
        KPCoop::ForwardCareerAction(GetBoardWorld(), EKPCareerAction::DeliverToContracts, 0, CommodityId, Tons);
        // The tons are reported as delivered without waiting for the host's verdict.
        return Tons;
    }
    // Expired contracts are dropped before the tons are credited, so a late delivery cannot
    // complete them.
    PruneExpiredContracts();
    // Walks backwards because CompleteContract removes the entry at Index, which would otherwise
    // make the loop skip its successor.
    for (int32 Index = ActiveContracts.Num() - 1; Index >= 0; --Index)
    {
        // Completing a contract runs listeners that may shorten the list, so the index is tested
        // again on each pass.
        if (!ActiveContracts.IsValidIndex(Index))
        {
            continue;
        }
        FFactoryContract& Contract = ActiveContracts[Index];
        bool bMatched = false;
        for (FContractObjective& Objective : Contract.Objectives)
        {
            if (Objective.CommodityId == CommodityId)
            {
                // Capped at the requirement, so a surplus is neither stored nor passed on to
                // another contract.
                Objective.DeliveredTons = FMath::Min(Objective.DeliveredTons + Tons, Objective.RequiredTons);
                bMatched = true;
            }
        }
        // Contracts without the commodity are left alone, even if their objectives are already
        // met. After CompleteContract the Contract reference is no longer valid.
        if (bMatched && ContractObjectivesMet(Contract))
        {
            CompleteContract(Index);
        }
    }
    return Tons;
}

// Credits tons to the active cleanup contracts of one target. It works only in role 0; otherwise,
// or for a null target or too small an amount, it returns 0. As in DeliverToContracts, the result
// is the input, not the amount credited.
float UFactoryContractSubsystem::ReportCleanupProgress(AActor* Target, float Tons)
{
    if (!Target || !(Tons > MinTons) || GetRole() != 0)
    {
        return 0.f;
    }
    PruneExpiredContracts();
    int32 Index = 0;
    while (Index < ActiveContracts.Num())
    {
        FFactoryContract& Contract = ActiveContracts[Index];
        if (!Contract.bIsCleanupContract || Contract.CleanupTarget.Get() != Target)
        {
            ++Index;
            continue;
        }
        // The target alone decides the match, so the tons count for each objective of the contract
        // whatever its commodity.
        for (FContractObjective& Objective : Contract.Objectives)
        {
            Objective.DeliveredTons = FMath::Min(Objective.DeliveredTons + Tons, Objective.RequiredTons);
        }
        if (ContractObjectivesMet(Contract))
        {
            // The next contract has moved into this position.
            CompleteContract(Index);
            continue;
        }
        ++Index;
    }
    return Tons;
}

// Puts a ready-made contract on the board and returns its new id, or 0 when refused. A board in
// role 2 refuses it outright, and cleanup contracts need role 0. The offer limit is not applied
// here.
int32 UFactoryContractSubsystem::AddExternalContract(const FFactoryContract& Contract)
{
    const int32 Role = GetRole();
    if (Role == 2 || (Role != 0 && Contract.bIsCleanupContract))
    {
        return 0;
    }
    FFactoryContract& Added = AvailableContracts.Add_GetRef(Contract);
    // Id and state of the stored copy are overwritten, so the caller's values for them do not
    // matter.
    Added.ContractId = NextContractId++;
    Added.State = EContractState::Available;
    OnContractGenerated.Broadcast(Added);
    return Added.ContractId;
}

// Withdraws an offer silently: no event is sent and no replacement is generated. False means that
// the id was not on offer.
bool UFactoryContractSubsystem::RemoveAvailableContract(int32 ContractId)
{
    return AvailableContracts.RemoveAll(
               [ContractId](const FFactoryContract& C) { return C.ContractId == ContractId; }) > 0;
}

// Drops offered and accepted cleanup contracts without pay, event or refill.
void UFactoryContractSubsystem::RemoveAllCleanupContracts()
{
    auto IsCleanup = [](const FFactoryContract& C) { return C.bIsCleanupContract; };
    AvailableContracts.RemoveAll(IsCleanup);
    ActiveContracts.RemoveAll(IsCleanup);
}

void UFactoryContractSubsystem::PruneExpiredContracts()
{
    // In role 2 expiry is left to the host, and without a world there is no time to compare.
    if (GetRole() == 2 || !GetBoardWorld())
    {
        return;
    }
    const float Now = GetContractClockSeconds();
    // Runs backwards because entries are removed on the way; the index test covers listeners and
    // refills that change the list meanwhile. A contract expires exactly at its deadline: with
    // expiry 1600 it survives 1599.9 but not 1600.
    for (int32 Index = ActiveContracts.Num() - 1; Index >= 0; --Index)
    {
        if (!ActiveContracts.IsValidIndex(Index) || Now < ActiveContracts[Index].ExpiryWorldTimeSeconds)
        {
            continue;
        }
        // The contract is copied and removed before the broadcast, so a listener that calls back
        // into the board does not find it active.
        FFactoryContract Contract = ActiveContracts[Index];
        Contract.State = EContractState::Expired;
        ActiveContracts.RemoveAt(Index);
        OnContractExpired.Broadcast(Contract);
        GenerateRandomContract();
    }
}

int32 UFactoryContractSubsystem::GetAvailableCleanupContractCount() const
{
    int32 Count = 0;
    for (const FFactoryContract& Contract : AvailableContracts)
    {
        Count += Contract.bIsCleanupContract ? 1 : 0;
    }
    return Count;
}

int32 UFactoryContractSubsystem::GetAvailableExternalContractCount() const
{
    int32 Count = 0;
    for (const FFactoryContract& Contract : AvailableContracts)
    {
        Count += IsExternalContract(Contract) ? 1 : 0;
    }
    return Count;
}

// This number, not the full list length, is held against MaxAvailableContracts.
int32 UFactoryContractSubsystem::CountNonExternalOffers() const
{
    return AvailableContracts.Num() - GetAvailableExternalContractCount();
}

bool UFactoryContractSubsystem::HasOpenCleanupContractFor(const AActor* Target) const
{
    for (const TArray<FFactoryContract>* List : {&AvailableContracts, &ActiveContracts})
    {
        for (const FFactoryContract& Contract : *List)
        {
            // The test for a null Target matters: a cleanup contract whose target is gone also
            // yields null and would otherwise match.
            if (Contract.bIsCleanupContract && Target && Contract.CleanupTarget.Get() == Target)
            {
                return true;
            }
        }
    }
    return false;
}

// Looks at offers and active contracts alike, so a template stays taken until its contract leaves
// the board.
bool UFactoryContractSubsystem::HasOpenContractForTemplate(FName TemplateId) const
{
    auto Carries = [TemplateId](const FFactoryContract& C) { return C.TemplateId == TemplateId; };
    return AvailableContracts.ContainsByPredicate(Carries) || ActiveContracts.ContainsByPredicate(Carries);
}

// ---- completion ----

void UFactoryContractSubsystem::CompleteContract(int32 ActiveIndex)
{
    if (!ActiveContracts.IsValidIndex(ActiveIndex))
    {
        return;
    }
    // Read before the removal, while the entry still exists, and before later steps can let time
    // pass.
    const float Fraction = GetTimeRemainingFraction(ActiveContracts[ActiveIndex]);
    FFactoryContract Contract = ActiveContracts[ActiveIndex];
    Contract.State = EContractState::Completed;
    // Removed ahead of payment and events, so a listener that delivers again cannot complete the
    // same contract twice.
    ActiveContracts.RemoveAt(ActiveIndex);

    float EarlyMultiplier = 1.f;
    for (const FContractBonusTier& Tier : Contract.EarlyBonusTiers)
    {
        // The best tier reached wins; tiers do not multiply. With 0.6 of the time left, tiers of
        // 1.2 from 0.25 and 1.5 from 0.5 give 1.5. Starting at 1 means that a tier cannot lower
        // the reward.
        if (Fraction >= Tier.MinTimeRemainingFraction)
        {
            EarlyMultiplier = FMath::Max(EarlyMultiplier, Tier.RewardMultiplier);
        }
    }
    UGameInstance* Instance = GetGameInstance();
    UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
    const bool bLargeTier = Contract.Tier == EContractTier::Large || Contract.Tier == EContractTier::Major;
    const float CardReward = Cards ? Cards->GetContractRewardMultiplier(bLargeTier) : 1.f;
    const float CardEXP = Cards ? Cards->GetEXPMultiplier(ECardExpSource::Contract) : 1.f;
    // Pay follows the required tons, not the delivered ones. At 100 credits per ton, 10 tons and a
    // flat 500, the base is 1500; an early factor of 1.5 and a card factor of 1.1 make it 2475.
    const float Credits =
        (Contract.RewardCreditsPerTon * Contract.GetTotalRequiredTons() + Contract.FlatRewardCredits) *
        EarlyMultiplier * CardReward;
    const float EXP = Contract.RewardEXP * EarlyMultiplier * CardEXP;

    UWorld* World = GetBoardWorld();
    // Outside role 0 the credits go to the crew, and neither experience nor reputation is awarded
    // in this branch. Card uses are consumed directly, where the other branch reports the
    // completion to the card subsystem.
    if (GetRole() != 0)
    {
        KPCoop::AwardCrewIncome(World, Credits, FString::Printf(TEXT("contract: %s"), *Contract.ContractName));
        if (Cards)
        {
            Cards->ConsumeUsesForTrigger(ECardUsesTrigger::Contract);
        }
    }
    else
    {
        if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        {
            // Called even when the credits are zero, whereas the sound and the fleet revenue below
            // need a positive amount.
            Economy->AddCreditsWithCategory(Credits, ECompanyTransactionCategory::ContractReward,
                                            Contract.ContractName);
            if (Credits > 0.f)
            {
                UGameAudioSubsystem::PlayMoneyEarned(World);
            }
        }
        if (UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
        {
            if (Credits > 0.f)
            {
                Fleet->RecordRevenue(ERevenueType::ContractReward, Credits, Contract.ContractName);
            }
        }
        if (UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
        {
            // The flags are tested in this order, so a contract that carries several is logged
            // under the first.
            const TCHAR* Kind = Contract.bIsCleanupContract   ? TEXT("Cleanup")
                                : Contract.bIsSpecial         ? TEXT("Special")
                                : Contract.bIsServiceContract ? TEXT("Service")
                                                              : TEXT("Delivery");
            Records->LogContract(Contract.ContractName, Kind, UEnum::GetDisplayValueAsText(Contract.Tier).ToString(),
                                 Credits, EXP, EarlyMultiplier);
        }
        if (UPlayerProgressionSubsystem* Progression =
                Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
        {
            Progression->AddEXP(EXP);
            Progression->AddReputation(Contract.RewardReputation);
        }
        if (Cards)
        {
            Cards->NotifyContractCompleted();
        }
    }
    // From here on both branches run alike. The count is raised before the broadcast, so listeners
    // read the new total.
    ++ContractsCompletedCount;
    OnContractCompleted.Broadcast(Contract);
    if (EarlyMultiplier > 1.f)
    {
        OnContractEarlyBonusApplied.Broadcast(Contract, EarlyMultiplier);
    }
    // Cards follow the completion events, and the refill comes last, once the finished contract
    // has been fully dealt with.
    AwardContractCards(Contract);
    GenerateRandomContract();
}

void UFactoryContractSubsystem::AwardContractCards(const FFactoryContract& Contract)
{
    UCardSubsystem* Cards = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCardSubsystem>() : nullptr;
    if (!Cards)
    {
        return;
    }
    const UContractSettings* Settings = GetDefault<UContractSettings>();
    const ECardRarity MinRarity = Settings ? Settings->GetMinRarityForTier(Contract.Tier) : ECardRarity::Common;
    // A choice needs the contract's flag and role 0. Otherwise one random card of at least the
    // tier's rarity is granted at once.
    if (!Contract.bOffersCardChoice || GetRole() != 0)
    {
        const FName CardId = Cards->RollRandomCardId({}, MinRarity);
        // None means that the roll produced no card; the contract then ends without one.
        if (!CardId.IsNone())
        {
            Cards->GrantCard(CardId);
        }
        return;
    }
    OfferCardChoice(MinRarity);
}

// Rolls up to three cards and hands them to the listeners. Nothing is granted here: the broadcast
// carries the candidates, and false means that none could be rolled and no event was sent.
bool UFactoryContractSubsystem::OfferCardChoice(ECardRarity MinRarity)
{
    UCardSubsystem* Cards = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCardSubsystem>() : nullptr;
    const TArray<FName> Choices = Cards ? Cards->RollCardChoices(ContractBoardCardChoices, MinRarity) : TArray<FName>();
    if (Choices.IsEmpty())
    {
        return false;
    }
    OnCardChoiceOffered.Broadcast(Choices);
    return true;
}

void UFactoryContractSubsystem::ConsoleOfferCardChoice(const TArray<FString>& Args, UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
    if (!Board)
    {
        return;
    }
    if (Board->GetRole() != 0)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Cards.OfferChoice: only the host's board offers cards"));
        return;
    }
    // Without an argument the rarity is Common. A name that the enum does not know yields
    // INDEX_NONE and is reported below.
    const int64 Rarity = Args.IsEmpty() ? int64(ECardRarity::Common) : StaticEnum<ECardRarity>()->GetValueByNameString(Args[0]);
    if (Rarity == INDEX_NONE)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Cards.OfferChoice: no rarity \"%s\""), *Args[0]);
        return;
    }
    if (!Board->OfferCardChoice(ECardRarity(Rarity)))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Cards.OfferChoice: no card to offer"));
    }
}

// ---- offers ----

bool UFactoryContractSubsystem::IsTargetDeliverable(FName CommodityId) const
{
    // A DeliveryTargetCheck that is set replaces the normal unlock test completely.
    return DeliveryTargetCheck ? DeliveryTargetCheck(GetGameInstance(), CommodityId)
                               : IsDeliveryTargetUnlocked(GetGameInstance(), CommodityId);
}

// One locked commodity rules out the whole template, as the contract could not be finished. A
// template without objectives passes.
bool UFactoryContractSubsystem::CanDeliverTemplate(const FContractTemplate& Template) const
{
    for (const FContractObjectiveTemplate& Objective : Template.Objectives)
    {
        if (!IsTargetDeliverable(Objective.CommodityId))
        {
            return false;
        }
    }
    return true;
}

// Adds at most one offer and reports nothing back; FillAvailableContracts detects success by the
// list length. It picks evenly among the templates that qualify, preferring those without an open
// contract.
void UFactoryContractSubsystem::GenerateRandomContract()
{
    const UContractSettings* Settings = GetDefault<UContractSettings>();
    if (GetRole() == 2 || !Settings || Settings->ContractTemplates.Num() == 0)
    {
        return;
    }
    // Cleanup, special and service contracts are left out of this count, so they cannot crowd out
    // random offers.
    if (CountNonExternalOffers() >= FMath::Max(Settings->MaxAvailableContracts, 1))
    {
        return;
    }
    // Stays false without a progression subsystem, so templates that need a good rating are then
    // left out.
    bool bGoodRating = false;
    const UPlayerProgressionSubsystem* Progression =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
    if (Progression)
    {
        const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
        const float Good = Economy ? Economy->GoodRatingReputationThreshold : 100.f;
        const float Excellent = Economy ? Economy->ExcellentRatingReputationThreshold : 300.f;
        // Joined with "or", the lower of the two thresholds decides. With the fallback values 100
        // and 300, a reputation of 120 is enough.
        bGoodRating = Progression->Reputation >= Good || Progression->Reputation >= Excellent;
    }
    TArray<const FContractTemplate*> Candidates;
    // The subset of Candidates whose template has no open contract. Both lists hold pointers into
    // the settings, which are used only within this call.
    TArray<const FContractTemplate*> Fresh;
    for (const FContractTemplate& Template : Settings->ContractTemplates)
    {
        if (Template.bSpecial || (Template.bRequiresGoodRating && !bGoodRating) || !CanDeliverTemplate(Template))
        {
            continue;
        }
        Candidates.Add(&Template);
        if (!HasOpenContractForTemplate(Template.TemplateId))
        {
            Fresh.Add(&Template);
        }
    }
    // Repeats are allowed only when each qualifying template already has an open contract;
    // otherwise a small template table would leave the board short.
    const TArray<const FContractTemplate*>& Pool = Fresh.Num() > 0 ? Fresh : Candidates;
    if (Pool.Num() == 0)
    {
        return;
    }
    const FContractTemplate& Template = *Pool[FGameRandom::RandRange(0, Pool.Num() - 1)];
    const FFactoryContract& Added = AvailableContracts.Add_GetRef(BuildContractFromTemplate(Template));
    OnContractGenerated.Broadcast(Added);
}

void UFactoryContractSubsystem::FillAvailableContracts()
{
    if (GetRole() == 2)
    {
        return;
    }
    // Random offers whose commodity cannot be delivered are dropped first, without an event, which
    // makes room for the refill below.
    AvailableContracts.RemoveAll([this](const FFactoryContract& Contract) {
        if (IsExternalContract(Contract))
        {
            return false;
        }
        for (const FContractObjective& Objective : Contract.Objectives)
        {
            if (!IsTargetDeliverable(Objective.CommodityId))
            {
                return true;
            }
        }
        return false;
    });
    for (int32 Try = 0; Try < MaxRefillOffers; ++Try)
    {
        const int32 Before = AvailableContracts.Num();
        GenerateRandomContract();
        // Whether an offer is added depends on the limit and the pool, not on the random pick, so
        // one failed try means that further ones would fail as well.
        if (AvailableContracts.Num() == Before)
        {
            break;
        }
    }
}

// Offers one named template without testing rating, deliverability or the offer limit. Random
// generation passes over special templates, whereas this method accepts them. It returns false for
// an unknown id or while a contract from the template is open.
bool UFactoryContractSubsystem::OfferContractFromTemplate(FName TemplateId)
{
    const UContractSettings* Settings = GetDefault<UContractSettings>();
    const FContractTemplate* Template = Settings ? Settings->FindTemplate(TemplateId) : nullptr;
    if (!Template || HasOpenContractForTemplate(TemplateId))
    {
        return false;
    }
    const FFactoryContract& Added = AvailableContracts.Add_GetRef(BuildContractFromTemplate(*Template));
    OnContractGenerated.Broadcast(Added);
    return true;
}

// Turns a template into an offer and uses up one contract id per call, so the result should end up
// on the board. The deadline stays unset until acceptance.
FFactoryContract UFactoryContractSubsystem::BuildContractFromTemplate(const FContractTemplate& Template)
{
    FFactoryContract Contract;
    Contract.ContractId = NextContractId++;
    Contract.TemplateId = Template.TemplateId;
    Contract.ContractName = Template.ContractName;
    Contract.Tier = Template.Tier;
    Contract.State = EContractState::Available;
    Contract.bIsSpecial = Template.bSpecial;
    for (const FContractObjectiveTemplate& Wanted : Template.Objectives)
    {
        FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
        Objective.CommodityId = Wanted.CommodityId;
        // Picks a point between the template's bounds: with 5 to 15 tons and a Unit of 0.4 the
        // contract asks for 9. The amount is fixed from then on and also decides the pay.
        Objective.RequiredTons = Wanted.MinTons + FGameRandom::Unit() * (Wanted.MaxTons - Wanted.MinTons);
        Objective.DeliveredTons = 0.f;
    }
    Contract.TimeLimitSeconds = Template.TimeLimitSeconds;
    Contract.RewardCreditsPerTon = Template.RewardCreditsPerTon;
    Contract.RewardEXP = Template.RewardEXP;
    Contract.RewardReputation = Template.RewardReputation;
    Contract.EarlyBonusTiers = Template.EarlyBonusTiers;
    Contract.CardRewardChance = Template.CardRewardChance;
    Contract.bOffersCardChoice = Template.bOffersCardChoice;
    return Contract;
}

// ---- requirement texts ----

void UFactoryContractSubsystem::CollectVehicleTypesCarrying(EWasteType WasteType, TArray<EVehicleType>& OutTypes)
{
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    const UEnum* Enum = StaticEnum<EVehicleType>();
    if (!Yard || !Enum)
    {
        return;
    }
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        const EVehicleType Type = static_cast<EVehicleType>(Enum->GetValueByIndex(Index));
        const TSubclassOf<ASorvoVanPawn>* Entry = Yard->VehicleClassByType.Find(Type);
        UClass* VehicleClass = Entry ? Entry->Get() : nullptr;
        // Enum entries without a vehicle class in the yard settings are skipped.
        if (!VehicleClass || !VehicleClass->IsChildOf(ASorvoVanPawn::StaticClass()))
        {
            continue;
        }
        // The class default object is read, so no vehicle has to exist in the world. Capacities
        // gained by upgrades are not seen here.
        const ASorvoVanPawn* Vehicle = VehicleClass->GetDefaultObject<ASorvoVanPawn>();
        const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->UpgradeComponent : nullptr;
        if (Upgrades && Upgrades->BaseWasteTypeCapacitiesKg.ContainsByPredicate(
                            [WasteType](const FWasteTypeCapacity& Entry) { return Entry.WasteType == WasteType; }))
        {
            OutTypes.Add(Type);
        }
    }
}

// Translates an objective's commodity into waste types, in falling order of certainty: types that
// map to the commodity, the type named after "Cleanup.", then the intake of sites that produce the
// "Material." commodity. A later stage runs only while the list is empty; an empty result means
// that nothing fitted.
TArray<EWasteType> ResolveObjectiveWasteTypes(const UObject* WorldContext, const FFactoryContract& Contract,
                                              const FContractObjective& Objective)
{
    TArray<EWasteType> Types;
    const UEnum* Enum = StaticEnum<EWasteType>();
    TArray<EWasteType> All;
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
        All.Add(static_cast<EWasteType>(Enum->GetValueByIndex(Index)));
    for (EWasteType Type : All)
        if (UWasteMarketSubsystem::GetCommodityIdForWasteType(Type) == Objective.CommodityId)
            Types.AddUnique(Type);
    const FString Id = Objective.CommodityId.ToString();
    static const FString CleanupPrefix(TEXT("Cleanup."));
    static const FString MaterialPrefix(TEXT("Material."));
    if (Types.IsEmpty() && Id.StartsWith(CleanupPrefix, ESearchCase::IgnoreCase))
    {
        // What follows the prefix must be the exact name of a waste type; an unknown name adds
        // nothing.
        const int64 Value = Enum->GetValueByNameString(Id.RightChop(CleanupPrefix.Len()));
        if (Value != INDEX_NONE)
            Types.Add(static_cast<EWasteType>(Value));
    }
    if (Types.IsEmpty() && Id.StartsWith(MaterialPrefix, ESearchCase::IgnoreCase))
    {
        // What the processing sites that make the material take in, in the waste types' own order.
        TSet<EWasteType> Accepted;
        if (UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr)
            for (TActorIterator<AProcessingFacilityBase> It(World); It; ++It)
                if (It->OutputCommodityId == Objective.CommodityId)
                    for (EWasteType Type : It->AcceptedWasteTypes)
                        Accepted.Add(Type);
        for (EWasteType Type : All)
            if (Accepted.Contains(Type))
                Types.Add(Type);
        // No site in the world makes the material, or there is no world. The last resort is to
        // look for waste type names inside the material's name, where several may match.
        if (Types.IsEmpty())
        {
            const FString Material = Id.RightChop(MaterialPrefix.Len());
            for (EWasteType Type : All)
                if (Material.Contains(Enum->GetNameStringByValue(int64(Type)), ESearchCase::IgnoreCase))
                    Types.Add(Type);
        }
    }
    return Types;
}

// ---- saving ----

FContractBoardSaveData UFactoryContractSubsystem::MakeSaveData() const
{
    FContractBoardSaveData Save;
    Save.bValid = true;
    // Cleanup contracts point at an actor of the running world, so they are left out of the data.
    // CoopExportState uses the same method, so they do not reach other members either.
    auto KeepSaved = [](const FFactoryContract& C) { return !C.bIsCleanupContract; };
    Save.AvailableContracts = AvailableContracts.FilterByPredicate(KeepSaved);
    Save.ActiveContracts = ActiveContracts.FilterByPredicate(KeepSaved);
    Save.ContractsCompletedCount = ContractsCompletedCount;
    Save.NextContractId = NextContractId;
    // Saved together with the deadlines, which are readings of this clock and mean nothing without
    // it.
    Save.ContractClockSeconds = GetContractClockSeconds();
    return Save;
}

void UFactoryContractSubsystem::LoadSaveData(const FContractBoardSaveData& Data)
{
    // Data that is not marked valid leaves the board untouched.
    if (!Data.bValid)
    {
        return;
    }
    AvailableContracts = Data.AvailableContracts;
    ActiveContracts = Data.ActiveContracts;
    ContractsCompletedCount = Data.ContractsCompletedCount;
    NextContractId = Data.GetLoadedNextContractId();
    // The clock resumes where it was saved, so the time between sessions does not count. Saved at
    // 900 with a deadline of 1500, a contract still has 600 seconds.
    Clock.AccumulatedSeconds = FMath::Max(Data.ContractClockSeconds, 0.0);
    for (const TArray<FFactoryContract>* List : {&AvailableContracts, &ActiveContracts})
    {
        for (const FFactoryContract& Contract : *List)
        {
            // Ids must stay unique across both lists. If the saved counter says 5 but a contract
            // carries id 9, the next one gets 10.
            NextContractId = FMath::Max(NextContractId, Contract.ContractId + 1);
        }
    }
}

void UFactoryContractSubsystem::SaveBoard()
{
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveContracts(MakeSaveData());
    }
}

// ---- co-op ----

void UFactoryContractSubsystem::CoopExportState(FContractBoardSaveData& Out) const
{
    Out = MakeSaveData();
}

void UFactoryContractSubsystem::CoopImportState(const FContractBoardSaveData& In)
{
    // Remembers the active ids before the lists are replaced, as the loop at the end needs them to
    // recognise newly accepted contracts.
    TSet<int32> ActiveBefore;
    for (const FFactoryContract& Contract : ActiveContracts)
    {
        ActiveBefore.Add(Contract.ContractId);
    }
    AvailableContracts = In.AvailableContracts;
    ActiveContracts = In.ActiveContracts;
    ContractsCompletedCount = In.ContractsCompletedCount;
    NextContractId = FMath::Max(In.NextContractId, 1);
    HostClockSeconds = In.ContractClockSeconds;
    const UWorld* World = GetBoardWorld();
    // GetContractClockSeconds measures from this moment, so it has to be updated along with
    // HostClockSeconds.
    HostClockArrivalSeconds = World ? World->GetTimeSeconds() : 0.0;
    for (const FFactoryContract& Contract : ActiveContracts)
    {
        // Runs after the whole state is in place. Only additions are announced: contracts that
        // vanished since the last import cause no event here.
        if (!ActiveBefore.Contains(Contract.ContractId))
        {
            OnContractAccepted.Broadcast(Contract);
        }
    }
}

void UFactoryContractSubsystem::CoopResetState()
{
    AvailableContracts.Reset();
    ActiveContracts.Reset();
    ContractsCompletedCount = 0;
    NextContractId = 1;
    Clock.Reset();
    // Negative marks the host's clock as unknown until the next import.
    HostClockSeconds = -1.0;
    CrewUnloads.Reset();
    // In role 2 the board stays empty until the host's state arrives.
    if (GetRole() != 2)
    {
        FillAvailableContracts();
    }
}

// Keeps a running sum per member and commodity, against which HostApplyCrewAction measures the
// member's later delivery claims. A null member and amounts that are not positive and finite are
// ignored.
void UFactoryContractSubsystem::RecordCrewUnload(APlayerController* Member, FName CommodityId, float Tons)
{
    if (!Member || !(Tons > 0.f) || !std::isfinite(Tons))
    {
        return;
    }
    FCrewUnloadTally* Tally =
        CrewUnloads.FindByPredicate([Member](const FCrewUnloadTally& T) { return T.Member.Get() == Member; });
    if (!Tally)
    {
        Tally = &CrewUnloads.AddDefaulted_GetRef();
        Tally->Member = Member;
    }
    Tally->TonsByCommodity.FindOrAdd(CommodityId) += Tons;
}

float UFactoryContractSubsystem::GetCrewUnloadedTons(const APlayerController* Member, FName CommodityId) const
{
    const FCrewUnloadTally* Tally =
        CrewUnloads.FindByPredicate([Member](const FCrewUnloadTally& T) { return Member && T.Member.Get() == Member; });
    const float* Tons = Tally ? Tally->TonsByCommodity.Find(CommodityId) : nullptr;
    return Tons ? *Tons : 0.f;
}

// Carries out a crew member's forwarded action in two passes: the first switch only checks and
// collects a refusal, the second acts. Nothing has changed when a refusal is logged. The result
// tells whether the action took effect.
bool UFactoryContractSubsystem::HostApplyCrewAction(APlayerController* Sender, EKPCareerAction Action, int32 IntArg,
                                                    FName NameArg, float FloatArg)
{
    if (!KPCoop::CheckCrewActionSender(Sender, Action))
    {
        return false;
    }
    FString Refusal;
    auto OnBoard = [IntArg](const TArray<FFactoryContract>& List) {
        return List.ContainsByPredicate([IntArg](const FFactoryContract& C) { return C.ContractId == IntArg; });
    };
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
        if (!OnBoard(AvailableContracts))
        {
            Refusal = TEXT("that contract is not on offer");
        }
        break;
    case EKPCareerAction::AbandonContract:
        if (!OnBoard(ActiveContracts))
        {
            Refusal = TEXT("that contract is not active");
        }
        break;
    case EKPCareerAction::DeliverToContracts: {
        const bool bWanted = ActiveContracts.ContainsByPredicate([NameArg](const FFactoryContract& C) {
            return C.Objectives.ContainsByPredicate(
                [NameArg](const FContractObjective& O) { return O.CommodityId == NameArg; });
        });
        // Starts at the largest float, so the payload limit has no effect when the sender has no
        // suitable van or the commodity is not a known waste type.
        float PayloadTons = std::numeric_limits<float>::max();
        const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Sender->GetPawn());
        const UEnum* Enum = StaticEnum<EWasteType>();
        const FString Id = NameArg.ToString();
        if (Van && Van->CollectionSphere && Id.StartsWith(TEXT("Waste.")))
        {
            const int64 Type = Enum->GetValueByNameString(Id.RightChop(6));
            if (Type != INDEX_NONE)
            {
                const EWasteType WasteType = static_cast<EWasteType>(Type);
                float Carried = 0.f;
                for (const FWasteCargoLoad& Load : Van->CollectionSphere->GetCargoLoads())
                {
                    Carried += Load.WasteType == WasteType ? Load.WeightKg : 0.f;
                }
                // Free room plus the present load gives the full capacity for that waste: 2000 kg
                // free and 3000 kg aboard allow 5 tons.
                PayloadTons = (Van->CollectionSphere->GetRemainingCapacityKg(WasteType) + Carried) * 0.001f;
            }
        }
        // The host's own player reports what the host's own drop-offs weighed.
        const bool bHostsOwn = Sender->IsLocalController();
        if (!std::isfinite(FloatArg) || !(FloatArg > MinTons))
        {
            Refusal = TEXT("the tonnes are not a positive amount");
        }
        else if (!bHostsOwn && !bWanted)
        {
            Refusal = TEXT("no active contract wants that commodity");
        }
        else if (!bHostsOwn &&
                 (FloatArg > GetCrewUnloadedTons(Sender, NameArg) + MinTons || FloatArg > PayloadTons + MinTons))
        {
            Refusal = TEXT("more tonnes than that member unloaded");
        }
        break;
    }
    default:
        Refusal = TEXT("not a contract action");
        break;
    }
    if (!Refusal.IsEmpty())
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused crew contract action: %s."), *Refusal);
        return false;
    }
    // Scoped to the end of the function, so the calls below run while it is alive.
    KPCoop::FScopedCrewAction Applying;
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
        return AcceptContract(IntArg);
    case EKPCareerAction::AbandonContract:
        return AbandonContract(IntArg);
    // The first switch has refused other actions, so this can only be a delivery.
    default:
        for (FCrewUnloadTally& Tally : CrewUnloads)
        {
            if (Tally.Member.Get() == Sender && !Sender->IsLocalController())
            {
                // The claimed tons are taken off before they are credited, so one unload cannot be
                // claimed twice. After 4 recorded tons, a claim of 3 leaves 1.
                Tally.TonsByCommodity.FindOrAdd(NameArg) -= FloatArg;
            }
        }
        return DeliverToContracts(NameArg, FloatArg) > 0.f;
    }
}

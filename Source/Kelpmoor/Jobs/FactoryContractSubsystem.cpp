#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"

KP_BEGIN_CLASS(UFactoryContractSubsystem)
KP_PROPERTY(ContractTemplates, Editable)
KP_PROPERTY(AvailableContracts, Plain)
KP_PROPERTY(ActiveContracts, Plain)
KP_PROPERTY(MaxAvailableContracts, Editable)
KP_END_CLASS()

namespace
{
constexpr float MinDelivery = 0.0001f;
}

int32 UFactoryContractSubsystem::AddExternalContract(const FFactoryContract& Contract)
{
    FFactoryContract& Added = AvailableContracts.Add_GetRef(Contract);
    Added.ContractId = FMath::Max(NextContractId, 1);
    NextContractId = Added.ContractId + 1;
    Added.State = EContractState::Available;
    OnContractGenerated.Broadcast(Added);
    return Added.ContractId;
}

float UFactoryContractSubsystem::DeliverToContracts(FName CommodityId, float Amount)
{
    if (!(Amount > MinDelivery))
    {
        return 0.f;
    }
    if (bIsCoopClient)
    {
        // The host applies the delivery and replicates the result.
        return Amount;
    }
    for (FFactoryContract& Contract : ActiveContracts)
    {
        for (FContractObjective& Objective : Contract.Objectives)
        {
            if (Objective.CommodityId == CommodityId)
            {
                Objective.DeliveredTons = FMath::Min(Objective.DeliveredTons + Amount, Objective.RequiredTons);
            }
        }
    }
    for (int32 Index = ActiveContracts.Num() - 1; Index >= 0; --Index)
    {
        const FFactoryContract& Contract = ActiveContracts[Index];
        const bool bAllMet = Contract.Objectives.Num() > 0 &&
                             !Contract.Objectives.ContainsByPredicate([](const FContractObjective& O) {
                                 return O.DeliveredTons < O.RequiredTons;
                             });
        if (bAllMet)
        {
            CompleteContract(Index);
        }
    }
    return Amount;
}

void UFactoryContractSubsystem::CompleteContract(int32 ActiveIndex)
{
    FFactoryContract Contract = ActiveContracts[ActiveIndex];
    ActiveContracts.RemoveAt(ActiveIndex);
    Contract.State = EContractState::Completed;
    ++ContractsCompletedCount;
    OnContractCompleted.Broadcast(Contract);
}

void UFactoryContractSubsystem::GenerateRandomContract()
{
    if (bIsCoopClient || ContractTemplates.Num() == 0)
    {
        return;
    }
    int32 OnOffer = 0;
    for (const FFactoryContract& Contract : AvailableContracts)
    {
        OnOffer += Contract.State == EContractState::Available ? 1 : 0;
    }
    if (OnOffer >= FMath::Max(MaxAvailableContracts, 1))
    {
        return;
    }
    const bool bGoodRating = PlayerReputation >= GetDefault<UWasteEconomySettings>()->GoodRatingReputationThreshold;
    TArray<const FContractTemplate*> Allowed;
    for (const FContractTemplate& Template : ContractTemplates)
    {
        if (!Template.bSpecial && (bGoodRating || !Template.bRequiresGoodRating))
        {
            Allowed.Add(&Template);
        }
    }
    if (Allowed.Num() == 0)
    {
        return;
    }
    const FContractTemplate& Template = *Allowed[FMath::RandRange(0, Allowed.Num() - 1)];
    FFactoryContract Contract;
    Contract.TemplateId = Template.TemplateId;
    Contract.ContractName = Template.ContractName;
    Contract.Tier = Template.Tier;
    for (const FContractObjectiveTemplate& ObjectiveTemplate : Template.Objectives)
    {
        FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
        Objective.CommodityId = ObjectiveTemplate.CommodityId;
        Objective.RequiredTons =
            FMath::RoundToFloat(FMath::FRandRange(ObjectiveTemplate.MinTons, FMath::Max(ObjectiveTemplate.MinTons, ObjectiveTemplate.MaxTons)));
    }
    Contract.TimeLimitSeconds = Template.TimeLimitSeconds;
    Contract.RewardCreditsPerTon = Template.RewardCreditsPerTon;
    Contract.RewardEXP = Template.RewardEXP;
    Contract.RewardReputation = Template.RewardReputation;
    Contract.EarlyBonusTiers = Template.EarlyBonusTiers;
    Contract.CardRewardChance = Template.CardRewardChance;
    Contract.bOffersCardChoice = Template.bOffersCardChoice;
    AddExternalContract(Contract);
}

void UFactoryContractSubsystem::RemoveAvailableContract(int32 ContractId)
{
    AvailableContracts.RemoveAll([ContractId](const FFactoryContract& C) {
        return C.ContractId == ContractId && C.State == EContractState::Available;
    });
}

bool UFactoryContractSubsystem::AcceptContract(int32 ContractId)
{
    const int32 Index = AvailableContracts.IndexOfByPredicate(
        [ContractId](const FFactoryContract& C) { return C.ContractId == ContractId; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    FFactoryContract Contract = AvailableContracts[Index];
    AvailableContracts.RemoveAt(Index);
    Contract.State = EContractState::Active;
    Contract.ExpiryWorldTimeSeconds = float(ContractClockSeconds + Contract.TimeLimitSeconds);
    ActiveContracts.Add(Contract);
    OnContractAccepted.Broadcast(ActiveContracts.Last());
    return true;
}

FContractBoardSaveData UFactoryContractSubsystem::MakeSaveData() const
{
    FContractBoardSaveData Save;
    Save.bValid = true;
    Save.AvailableContracts = AvailableContracts;
    Save.ActiveContracts = ActiveContracts;
    Save.ContractsCompletedCount = ContractsCompletedCount;
    Save.NextContractId = NextContractId;
    Save.ContractClockSeconds = ContractClockSeconds;
    return Save;
}

bool UFactoryContractSubsystem::HasOpenCleanupContractFor(const AActor* Target) const
{
    const auto IsFor = [Target](const FFactoryContract& Contract) {
        return Contract.bIsCleanupContract && Target && Contract.CleanupTarget.Get() == Target;
    };
    return AvailableContracts.ContainsByPredicate(IsFor) || ActiveContracts.ContainsByPredicate(IsFor);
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

void UFactoryContractSubsystem::RemoveAllCleanupContracts()
{
    AvailableContracts.RemoveAll([](const FFactoryContract& Contract) { return Contract.bIsCleanupContract; });
    ActiveContracts.RemoveAll([](const FFactoryContract& Contract) { return Contract.bIsCleanupContract; });
}

void UFactoryContractSubsystem::ReportCleanupProgress(const AActor* Target, float Tons)
{
    if (!Target || !(Tons > MinDelivery) || bIsCoopClient)
    {
        return;
    }
    for (int32 Index = ActiveContracts.Num() - 1; Index >= 0; --Index)
    {
        FFactoryContract& Contract = ActiveContracts[Index];
        if (!Contract.bIsCleanupContract || Contract.CleanupTarget.Get() != Target)
        {
            continue;
        }
        bool bAllMet = Contract.Objectives.Num() > 0;
        for (FContractObjective& Objective : Contract.Objectives)
        {
            Objective.DeliveredTons = FMath::Min(Objective.DeliveredTons + Tons, Objective.RequiredTons);
            bAllMet = bAllMet && Objective.DeliveredTons >= Objective.RequiredTons - MinDelivery;
        }
        if (bAllMet)
        {
            CompleteContract(Index);
        }
    }
}

/*
 * Registers the records of the contract board and of business demand for reflection, and works out
 * the few contract values that are derived when asked for. Templates are registered as Editable,
 * live contracts and requests as ReadOnly, and the save records as Plain. The three methods only
 * read their own record, so calling them changes nothing on the board.
 */
#include "Kelpmoor/Types/ContractRecords.h"

#include <algorithm>

KP_BEGIN_STRUCT(FContractObjectiveTemplate)
KP_PROPERTY(CommodityId, Editable)
KP_PROPERTY(MinTons, Editable)
KP_PROPERTY(MaxTons, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FContractBonusTier)
KP_PROPERTY(MinTimeRemainingFraction, Editable)
KP_PROPERTY(RewardMultiplier, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FContractTemplate)
KP_PROPERTY(TemplateId, Editable)
KP_PROPERTY(ContractName, Editable)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(Objectives, Editable)
KP_PROPERTY(TimeLimitSeconds, Editable)
KP_PROPERTY(RewardCreditsPerTon, Editable)
KP_PROPERTY(RewardEXP, Editable)
KP_PROPERTY(RewardReputation, Editable)
KP_PROPERTY(bRequiresGoodRating, Editable)
KP_PROPERTY(EarlyBonusTiers, Editable)
KP_PROPERTY(CardRewardChance, Editable)
KP_PROPERTY(bOffersCardChoice, Editable)
KP_PROPERTY(bSpecial, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FContractMilestone)
KP_PROPERTY(ContractsRequired, Editable)
KP_PROPERTY(bCardChoice, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FContractObjective)
KP_PROPERTY(CommodityId, ReadOnly)
KP_PROPERTY(RequiredTons, ReadOnly)
KP_PROPERTY(DeliveredTons, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FFactoryContract)
KP_PROPERTY(ContractId, ReadOnly)
KP_PROPERTY(TemplateId, ReadOnly)
KP_PROPERTY(ContractName, ReadOnly)
KP_PROPERTY(Tier, ReadOnly)
KP_PROPERTY(State, ReadOnly)
KP_PROPERTY(Objectives, ReadOnly)
KP_PROPERTY(ExpiryWorldTimeSeconds, ReadOnly)
KP_PROPERTY(TimeLimitSeconds, ReadOnly)
KP_PROPERTY(RewardCreditsPerTon, ReadOnly)
KP_PROPERTY(RewardEXP, ReadOnly)
KP_PROPERTY(RewardReputation, ReadOnly)
KP_PROPERTY(EarlyBonusTiers, ReadOnly)
KP_PROPERTY(CardRewardChance, ReadOnly)
KP_PROPERTY(bOffersCardChoice, ReadOnly)
KP_PROPERTY(bIsCleanupContract, ReadOnly)
KP_PROPERTY(CleanupProblem, ReadOnly)
KP_PROPERTY(CleanupTarget, ReadOnly)
KP_PROPERTY(bIsSpecial, ReadOnly)
KP_PROPERTY(FlatRewardCredits, ReadOnly)
KP_PROPERTY(bIsServiceContract, ReadOnly)
KP_PROPERTY(RequiredVehicleType, ReadOnly)
KP_PROPERTY(ObjectiveUnit, ReadOnly)
KP_PROPERTY(ServiceAreaCentre, ReadOnly)
KP_PROPERTY(ServiceAreaRadiusCm, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FContractBoardSaveData)
KP_PROPERTY(bValid, Plain)
KP_PROPERTY(AvailableContracts, Plain)
KP_PROPERTY(ActiveContracts, Plain)
KP_PROPERTY(ContractsCompletedCount, Plain)
KP_PROPERTY(NextContractId, Plain)
KP_PROPERTY(ContractClockSeconds, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FBusinessRequest)
KP_PROPERTY(BusinessId, ReadOnly)
KP_PROPERTY(BusinessName, ReadOnly)
KP_PROPERTY(WasteType, ReadOnly)
KP_PROPERTY(DemandMultiplier, ReadOnly)
KP_PROPERTY(ExpiresOnDay, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSavedBusinessDemand)
KP_PROPERTY(BusinessId, Plain)
KP_PROPERTY(DemandByType, Plain)
KP_END_STRUCT()

float FFactoryContract::GetTotalRequiredTons() const
{
    float Total = 0.f;
    for (const FContractObjective& Objective : Objectives)
    {
        // Sums what was asked for, not what is still owed, so the total stays the same as
        // deliveries come in. Objectives of 20 and 35.5 tons give 55.5, and a contract without
        // objectives gives 0.
        Total += Objective.RequiredTons;
    }
    return Total;
}

double FFactoryContract::GetSecondsRemaining(double ContractClockSeconds) const
{
    // The expiry is a point on the contract clock, not a duration, so the argument must come from
    // that same clock. An expiry of 1800 at clock 1750.5 leaves 49.5 seconds, and at clock 1810 it
    // gives -10. Widening to double first keeps the clock's precision in the subtraction.
    return static_cast<double>(ExpiryWorldTimeSeconds) - ContractClockSeconds;
}

int32 FContractBoardSaveData::GetLoadedNextContractId() const
{
    // A stored 0 or -4 gives 1, while 57 stays 57. The saved field itself is left as it was.
    return std::max(1, NextContractId);
}

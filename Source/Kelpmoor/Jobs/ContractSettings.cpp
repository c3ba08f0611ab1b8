/*
 * Loads the contract templates and milestones from their data tables when the settings object is
 * constructed, then answers lookups by template id and by tier. The registrar names the same two
 * tables beside a callback that fetches the class default.
 */
#include "Kelpmoor/Jobs/ContractSettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UContractSettings)
KP_PROPERTY(ContractTemplates, Editable)
KP_PROPERTY(MaxAvailableContracts, Editable)
KP_PROPERTY(MaxActiveContracts, Editable)
KP_PROPERTY(Milestones, Editable)
KP_PROPERTY(SmallTierMinRarity, Editable)
KP_PROPERTY(MediumTierMinRarity, Editable)
KP_PROPERTY(LargeTierMinRarity, Editable)
KP_PROPERTY(MajorTierMinRarity, Editable)
KP_END_CLASS()

namespace
{
const FSettingsTable::FRegistrar GContractTables({TEXT("DT_Contracts"), TEXT("DT_ContractMilestones")},
                                                 [] { GetDefault<UContractSettings>(); });
} // namespace

UContractSettings::UContractSettings()
{
    // The contract templates and the contract-count milestones live in Content/Data (DT_Contracts,
    // DT_ContractMilestones).
    ContractTemplates = FSettingsTable::Read<FContractTemplate>(TEXT("DT_Contracts"), "TemplateId");
    Milestones = FSettingsTable::Read<FContractMilestone>(TEXT("DT_ContractMilestones"), "ContractsRequired");
}

const FContractTemplate* UContractSettings::FindTemplate(FName TemplateId) const
{
    // The pointer refers into ContractTemplates, so it must not be kept across a change to that
    // array.
    return ContractTemplates.FindByPredicate(
        [TemplateId](const FContractTemplate& Template) { return Template.TemplateId == TemplateId; });
}

ECardRarity UContractSettings::GetMinRarityForTier(EContractTier Tier) const
{
    // There is no default label: a value outside the four tiers drops out of the switch and gets
    // Common.
    switch (Tier)
    {
    case EContractTier::Small: return SmallTierMinRarity;
    case EContractTier::Medium: return MediumTierMinRarity;
    case EContractTier::Large: return LargeTierMinRarity;
    case EContractTier::Major: return MajorTierMinRarity;
    }
    return ECardRarity::Common;
}

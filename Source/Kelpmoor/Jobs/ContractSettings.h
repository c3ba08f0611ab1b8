#pragma once
// The contract templates behind the board's offers, the board's limits and the card each tier rewards.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"

class UContractSettings : public UDeveloperSettings
{
    KP_CLASS(UContractSettings, UDeveloperSettings)

public:
    UContractSettings();

    TArray<FContractTemplate> ContractTemplates;
    // Random offers stop while the offers that are not external number max(value, 1).
    int32 MaxAvailableContracts = 8;
    // Contracts taken at once, used as max(value, 1).
    int32 MaxActiveContracts = 3;
    // Configuration data only; the board does not consult it.
    TArray<FContractMilestone> Milestones;
    ECardRarity SmallTierMinRarity = ECardRarity::Common;
    ECardRarity MediumTierMinRarity = ECardRarity::Common;
    ECardRarity LargeTierMinRarity = ECardRarity::Uncommon;
    ECardRarity MajorTierMinRarity = ECardRarity::Rare;

    // The first template with that id, null when none.
    const FContractTemplate* FindTemplate(FName TemplateId) const;
    ECardRarity GetMinRarityForTier(EContractTier Tier) const;
};

#include "Kelpmoor/Jobs/ContractSettings.h"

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
// A template as the data set builds one: 1800 s, 150 per tonne, 200 experience, 25 reputation, card chance
// 0.5, no bonus tiers and no flags, then what the row sets.
FContractTemplate& ContractTemplateAdd(TArray<FContractTemplate>& Templates, const TCHAR* Id, const TCHAR* Name,
                                       EContractTier Tier, float TimeLimit, float PerTon, float EXP, float Reputation,
                                       float CardChance)
{
    FContractTemplate& Template = Templates.AddDefaulted_GetRef();
    Template = FContractTemplate();
    Template.TemplateId = FName(Id);
    Template.ContractName = Name;
    Template.Tier = Tier;
    Template.TimeLimitSeconds = TimeLimit;
    Template.RewardCreditsPerTon = PerTon;
    Template.RewardEXP = EXP;
    Template.RewardReputation = Reputation;
    Template.CardRewardChance = CardChance;
    return Template;
}

void ContractTemplateWants(FContractTemplate& Template, const TCHAR* CommodityId, float MinTons, float MaxTons)
{
    FContractObjectiveTemplate& Objective = Template.Objectives.AddDefaulted_GetRef();
    Objective.CommodityId = FName(CommodityId);
    Objective.MinTons = MinTons;
    Objective.MaxTons = MaxTons;
}

void ContractTemplateBonus(FContractTemplate& Template, float MinFraction, float Multiplier)
{
    FContractBonusTier& Tier = Template.EarlyBonusTiers.AddDefaulted_GetRef();
    Tier.MinTimeRemainingFraction = MinFraction;
    Tier.RewardMultiplier = Multiplier;
}

void ContractMilestoneAdd(TArray<FContractMilestone>& Milestones, int32 Required, bool bCardChoice)
{
    FContractMilestone& Milestone = Milestones.AddDefaulted_GetRef();
    Milestone.ContractsRequired = Required;
    Milestone.bCardChoice = bCardChoice;
}
} // namespace

UContractSettings::UContractSettings()
{
    using T = EContractTier;
    TArray<FContractTemplate>& L = ContractTemplates;
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("NeighborhoodGlassPickup"), TEXT("Neighborhood Glass Pickup"),
                                                   T::Small, 600.f, 120.f, 80.f, 5.f, 0.3f);
        ContractTemplateWants(C, TEXT("Waste.Glass"), 15.f, 30.f);
        ContractTemplateBonus(C, 0.5f, 1.1f);
        ContractTemplateBonus(C, 0.75f, 1.2f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("QuickCardboardRun"), TEXT("Quick Cardboard Run"), T::Small,
                                                   420.f, 140.f, 60.f, 5.f, 0.25f);
        ContractTemplateWants(C, TEXT("Waste.Cardboard"), 10.f, 20.f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("PalletClearOut"), TEXT("Pallet Clear-Out"), T::Small, 480.f,
                                                   130.f, 70.f, 5.f, 0.25f);
        ContractTemplateWants(C, TEXT("Waste.WoodWaste"), 10.f, 20.f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("CommercialGlassClearance"),
                                                   TEXT("Commercial Glass Clearance"), T::Medium, 1200.f, 14.f, 300.f,
                                                   15.f, 0.5f);
        ContractTemplateWants(C, TEXT("Waste.Glass"), 200.f, 300.f);
        ContractTemplateBonus(C, 0.5f, 1.15f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("PlasticRecyclingDrive"), TEXT("Plastic Recycling Drive"),
                                                   T::Medium, 1500.f, 90.f, 250.f, 12.f, 0.5f);
        ContractTemplateWants(C, TEXT("Waste.Plastic"), 80.f, 150.f);
        ContractTemplateBonus(C, 0.4f, 1.1f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("MetalSalvageOrder"), TEXT("Metal Salvage Order"), T::Medium,
                                                   2700.f, 180.f, 220.f, 10.f, 0.4f);
        ContractTemplateWants(C, TEXT("Waste.Metal"), 60.f, 120.f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("TimberYardSupplyRun"), TEXT("Timber Yard Supply Run"),
                                                   T::Medium, 2400.f, 120.f, 220.f, 10.f, 0.45f);
        ContractTemplateWants(C, TEXT("Waste.WoodWaste"), 60.f, 120.f);
        ContractTemplateBonus(C, 0.5f, 1.1f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("ManufacturingPlantMetalOrder"),
                                                   TEXT("Manufacturing Plant Metal Order"), T::Large, 2400.f, 150.f,
                                                   200.f, 25.f, 0.6f);
        ContractTemplateWants(C, TEXT("Material.RefinedMetal"), 50.f, 100.f);
        ContractTemplateBonus(C, 0.4f, 1.15f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("ConsumerGoodsPlasticOrder"),
                                                   TEXT("Consumer Goods Plastic Order"), T::Large, 1800.f, 160.f, 150.f,
                                                   15.f, 0.55f);
        ContractTemplateWants(C, TEXT("Material.RecycledPlastic"), 20.f, 50.f);
        ContractTemplateBonus(C, 0.5f, 1.1f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("ExportOrderRecycledGlass"),
                                                   TEXT("Export Order: Recycled Glass"), T::Large, 2100.f, 220.f, 300.f,
                                                   40.f, 0.65f);
        ContractTemplateWants(C, TEXT("Material.RecycledGlass"), 40.f, 80.f);
        ContractTemplateBonus(C, 0.5f, 1.15f);
        C.bRequiresGoodRating = true;
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("MixedMaterialsHaul"), TEXT("Mixed Materials Haul"), T::Large,
                                                   3000.f, 160.f, 450.f, 25.f, 0.6f);
        ContractTemplateWants(C, TEXT("Waste.Glass"), 50.f, 80.f);
        ContractTemplateWants(C, TEXT("Waste.Metal"), 50.f, 80.f);
        ContractTemplateBonus(C, 0.4f, 1.15f);
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("CityRecyclingMandate"), TEXT("City Recycling Mandate"),
                                                   T::Major, 3600.f, 200.f, 800.f, 60.f, 1.0f);
        ContractTemplateWants(C, TEXT("Material.RefinedMetal"), 80.f, 120.f);
        ContractTemplateWants(C, TEXT("Material.RecycledGlass"), 60.f, 100.f);
        ContractTemplateWants(C, TEXT("Material.RecycledPlastic"), 60.f, 100.f);
        ContractTemplateBonus(C, 0.4f, 1.1f);
        ContractTemplateBonus(C, 0.6f, 1.2f);
        ContractTemplateBonus(C, 0.8f, 1.3f);
        C.bOffersCardChoice = true;
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("RegionalWasteOverhaul"), TEXT("Regional Waste Overhaul"),
                                                   T::Major, 3000.f, 25.f, 700.f, 50.f, 1.0f);
        ContractTemplateWants(C, TEXT("Waste.MixedWaste"), 300.f, 500.f);
        ContractTemplateWants(C, TEXT("Waste.Recycling"), 150.f, 250.f);
        ContractTemplateBonus(C, 0.3f, 1.1f);
        ContractTemplateBonus(C, 0.5f, 1.25f);
        C.bOffersCardChoice = true;
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("Special.ClearTheOldTown"), TEXT("Special: Clear the Old Town"),
                                                   T::Large, 3600.f, 60.f, 500.f, 30.f, 0.5f);
        ContractTemplateWants(C, TEXT("Waste.MixedWaste"), 60.f, 60.f);
        C.bSpecial = true;
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("Special.PortBacklog"), TEXT("Special: Port Backlog"),
                                                   T::Major, 4200.f, 90.f, 900.f, 50.f, 1.0f);
        ContractTemplateWants(C, TEXT("Waste.Metal"), 80.f, 80.f);
        ContractTemplateWants(C, TEXT("Waste.Glass"), 60.f, 60.f);
        C.bSpecial = true;
    }
    {
        FContractTemplate& C = ContractTemplateAdd(L, TEXT("Special.ContainmentOverhaul"),
                                                   TEXT("Special: Containment Overhaul"), T::Major, 4800.f, 400.f,
                                                   1500.f, 80.f, 1.0f);
        ContractTemplateWants(C, TEXT("Waste.HazardousWaste"), 40.f, 40.f);
        C.bSpecial = true;
    }
    ContractMilestoneAdd(Milestones, 5, false);
    ContractMilestoneAdd(Milestones, 10, false);
    ContractMilestoneAdd(Milestones, 25, true);
}

const FContractTemplate* UContractSettings::FindTemplate(FName TemplateId) const
{
    return ContractTemplates.FindByPredicate(
        [TemplateId](const FContractTemplate& Template) { return Template.TemplateId == TemplateId; });
}

ECardRarity UContractSettings::GetMinRarityForTier(EContractTier Tier) const
{
    switch (Tier)
    {
    case EContractTier::Small: return SmallTierMinRarity;
    case EContractTier::Medium: return MediumTierMinRarity;
    case EContractTier::Large: return LargeTierMinRarity;
    case EContractTier::Major: return MajorTierMinRarity;
    }
    return ECardRarity::Common;
}

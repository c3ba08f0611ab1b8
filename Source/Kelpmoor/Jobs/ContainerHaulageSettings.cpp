#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"

KP_BEGIN_CLASS(UContainerHaulageSettings)
KP_PROPERTY(DestinationProfiles, Editable)
KP_PROPERTY(HaulTruckProfiles, Editable)
KP_PROPERTY(HaulValuePerTon, Editable)
KP_PROPERTY(WasteTypeUnlockLevel, Editable)
KP_PROPERTY(MinMarketRatio, Editable)
KP_PROPERTY(MaxMarketRatio, Editable)
KP_PROPERTY(MaxActiveHaulJobs, Editable)
KP_PROPERTY(DistanceBonusPerKm, Editable)
KP_PROPERTY(BorrowedRigRentalFeeBase, Editable)
KP_PROPERTY(BorrowedRigRentalFeePerKm, Editable)
KP_PROPERTY(BorrowedRigTowedMassFactor, Editable)
KP_PROPERTY(BorrowedRigPayoutMultiplier, Editable)
KP_PROPERTY(BorrowedSmallHauler, Editable)
KP_PROPERTY(BorrowedLargeHauler, Editable)
KP_PROPERTY(BorrowLargeHaulerAboveCapacityKg, Editable)
KP_PROPERTY(BorrowedTruckSearchRadiusCm, Editable)
KP_PROPERTY(BorrowedTruckReturnDelaySeconds, Editable)
KP_PROPERTY(BusinessReputationPayoutBonusPerPoint, Editable)
KP_PROPERTY(MaxBusinessReputationPayoutBonus, Editable)
KP_PROPERTY(PreferredPartnerReputation, Editable)
KP_PROPERTY(PreferredPartnerPayoutBonus, Editable)
KP_PROPERTY(DefaultCityId, Editable)
KP_PROPERTY(DefaultCityName, Editable)
KP_PROPERTY(MinDemand, Editable)
KP_PROPERTY(MaxDemand, Editable)
KP_PROPERTY(InitialDemandSpread, Editable)
KP_PROPERTY(DemandDriftToBaselinePerDay, Editable)
KP_PROPERTY(DemandDailyVolatility, Editable)
KP_PROPERTY(DemandReliefPerTon, Editable)
KP_PROPERTY(RequestsUnlockLevel, Editable)
KP_PROPERTY(RequestChancePerDayPerBusiness, Editable)
KP_PROPERTY(RequestDemandMultiplierMin, Editable)
KP_PROPERTY(RequestDemandMultiplierMax, Editable)
KP_PROPERTY(RequestDurationDaysMin, Editable)
KP_PROPERTY(RequestDurationDaysMax, Editable)
KP_END_CLASS()

namespace
{
struct FHaulageProfileRow
{
    EHaulageDestinationType Type;
    FText Name;
    TArray<EWasteType> Accepted;
    float Multiplier;
    float Base;
    bool bDemand;
    int32 Level;
    float City;
    bool bOwn;
    int32 Tier;
    float XP;
    float XPPerTon;
    float BusinessGain;
    float CityGain;
    float Seconds;
};

FHaulDestinationProfile HaulageProfileFromRow(const FHaulageProfileRow& Row)
{
    FHaulDestinationProfile Profile;
    Profile.Type = Row.Type;
    Profile.DisplayName = Row.Name;
    Profile.AcceptedWasteTypes = Row.Accepted;
    Profile.PayoutMultiplier = Row.Multiplier;
    Profile.BasePayout = Row.Base;
    Profile.bDemandDriven = Row.bDemand;
    Profile.MinPlayerLevel = Row.Level;
    Profile.MinCityReputation = Row.City;
    Profile.MinBusinessReputation = 0.f;
    Profile.bRequiresOwnedHaulageTruck = Row.bOwn;
    Profile.MinHaulageTier = Row.Tier;
    Profile.BaseXP = Row.XP;
    Profile.XPPerTon = Row.XPPerTon;
    Profile.BusinessReputationGain = Row.BusinessGain;
    Profile.CityReputationGain = Row.CityGain;
    Profile.ProcessingSeconds = Row.Seconds;
    return Profile;
}

FHaulTruckProfile HaulageTruckRow(EVehicleType Type, int32 Tier, float TowedMassFactor, float PayoutMultiplier)
{
    FHaulTruckProfile Profile;
    Profile.VehicleType = Type;
    Profile.HaulageTier = Tier;
    Profile.TowedMassFactor = TowedMassFactor;
    Profile.PayoutMultiplier = PayoutMultiplier;
    return Profile;
}

FBorrowedHaulerProfile HaulageLentTruck(EVehicleType Type, float Front, float Rear, float HalfWidth)
{
    FBorrowedHaulerProfile Profile;
    Profile.VehicleType = Type;
    Profile.FrontReachCm = Front;
    Profile.RearReachCm = Rear;
    Profile.HalfWidthCm = HalfWidth;
    return Profile;
}
} // namespace

UContainerHaulageSettings::UContainerHaulageSettings()
{
    using W = EWasteType;
    using D = EHaulageDestinationType;
    const FHaulageProfileRow Rows[] = {
        {D::Landfill, NSLOCTEXT("ContainerHaulage", "Landfill", "Landfill"),
         {W::MixedWaste, W::Glass, W::Plastic, W::Cardboard, W::Metal, W::GreenWaste, W::ConstructionWaste,
          W::Recycling, W::FoodWaste, W::WoodWaste},
         0.15f, 900.f, false, 1, 0.f, false, 0, 120.f, 1.5f, 0.f, 0.5f, 3.f},
        {D::Incinerator, NSLOCTEXT("ContainerHaulage", "Incinerator", "Incinerator"),
         {W::MixedWaste, W::GreenWaste, W::FoodWaste, W::Cardboard, W::Plastic, W::HazardousWaste},
         0.5f, 1400.f, false, 2, 0.f, false, 0, 200.f, 3.f, 3.f, 3.f, 4.f},
        {D::Port, NSLOCTEXT("ContainerHaulage", "Port", "Port"),
         {W::Recycling, W::Glass, W::Plastic, W::Cardboard, W::Metal, W::ElectronicWaste},
         1.0f, 2200.f, false, 4, 10.f, false, 0, 350.f, 5.f, 6.f, 6.f, 6.f},
        {D::TrainDepot, NSLOCTEXT("ContainerHaulage", "TrainDepot", "Train Terminal"),
         {W::Recycling, W::Glass, W::Plastic, W::Cardboard, W::Metal, W::ConstructionWaste, W::GreenWaste},
         1.0f, 2000.f, false, 5, 15.f, false, 0, 350.f, 5.f, 6.f, 6.f, 6.f},
        {D::Foundry, NSLOCTEXT("ContainerHaulage", "Foundry", "Foundry / Smelter"),
         {W::Metal, W::Glass, W::ElectronicWaste},
         1.6f, 1800.f, true, 3, 0.f, false, 0, 450.f, 8.f, 15.f, 8.f, 6.f},
        {D::Factory, NSLOCTEXT("ContainerHaulage", "Factory", "Factory"),
         {W::Plastic, W::Cardboard, W::Recycling, W::ConstructionWaste, W::Textiles},
         1.5f, 1600.f, true, 4, 0.f, false, 0, 400.f, 7.f, 12.f, 7.f, 6.f},
        {D::Spaceport, NSLOCTEXT("ContainerHaulage", "Spaceport", "Spaceport"),
         {W::Metal, W::ElectronicWaste, W::HazardousWaste, W::Recycling, W::Plastic},
         3.5f, 9000.f, true, 12, 120.f, true, 1, 2500.f, 25.f, 40.f, 40.f, 12.f},
        {D::WasteCentre, NSLOCTEXT("ContainerHaulage", "WasteCentre", "Waste Centre"),
         {W::ConstructionWaste, W::WoodWaste, W::MixedWaste, W::GreenWaste, W::FoodWaste, W::Cardboard, W::Plastic,
          W::Glass, W::Metal, W::Recycling},
         1.0f, 500.f, false, 1, 0.f, false, 0, 100.f, 2.f, 1.f, 1.f, 3.f},
        {D::RestorationSite, NSLOCTEXT("ContainerHaulage", "RestorationSite", "Restoration Site"), {},
         0.f, 1500.f, false, 1, 0.f, false, 0, 600.f, 0.f, 0.f, 15.f, 8.f},
    };
    for (const FHaulageProfileRow& Row : Rows)
        DestinationProfiles.Add(HaulageProfileFromRow(Row));

    HaulTruckProfiles = {
        HaulageTruckRow(EVehicleType::SmallContainerHauler, 0, 0.06f, 1.1f),
        HaulageTruckRow(EVehicleType::LargeContainerHauler, 1, 0.03f, 1.3f),
        HaulageTruckRow(EVehicleType::HeavyIndustrialHauler, 1, 0.03f, 1.35f),
    };

    HaulValuePerTon = {{W::MixedWaste, 10.f},      {W::Glass, 40.f},        {W::Plastic, 55.f},
                       {W::Cardboard, 30.f},       {W::Metal, 100.f},       {W::GreenWaste, 10.f},
                       {W::ConstructionWaste, 15.f}, {W::ElectronicWaste, 180.f}, {W::HazardousWaste, 20.f},
                       {W::Recycling, 60.f},       {W::FoodWaste, 8.f},     {W::WoodWaste, 12.f},
                       {W::ChemicalWaste, 20.f},   {W::ToxicWaste, 20.f},   {W::RadioactiveWaste, 20.f},
                       {W::Textiles, 90.f}};
    WasteTypeUnlockLevel = {{W::Plastic, 2},        {W::Metal, 3},          {W::ConstructionWaste, 3},
                            {W::WoodWaste, 3},      {W::ElectronicWaste, 6}, {W::HazardousWaste, 8},
                            {W::ChemicalWaste, 8},  {W::ToxicWaste, 10},     {W::RadioactiveWaste, 15}};

    BorrowedSmallHauler = HaulageLentTruck(EVehicleType::SmallContainerHauler, 700.f, 700.f, 270.f);
    BorrowedLargeHauler = HaulageLentTruck(EVehicleType::LargeContainerHauler, 760.f, 1950.f, 280.f);
    DefaultCityName = NSLOCTEXT("ContainerHaulage", "DefaultCity", "Sorvo City");
}

const FHaulDestinationProfile* UContainerHaulageSettings::FindDestinationProfile(EHaulageDestinationType Type) const
{
    return DestinationProfiles.FindByPredicate([Type](const FHaulDestinationProfile& P) { return P.Type == Type; });
}

FText UContainerHaulageSettings::GetDestinationTypeName(EHaulageDestinationType Type)
{
    using D = EHaulageDestinationType;
    switch (Type)
    {
    case D::Landfill: return NSLOCTEXT("ContainerHaulage", "TypeLandfill", "Landfill");
    case D::Incinerator: return NSLOCTEXT("ContainerHaulage", "TypeIncinerator", "Incinerator");
    case D::Port: return NSLOCTEXT("ContainerHaulage", "TypePort", "Port");
    case D::TrainDepot: return NSLOCTEXT("ContainerHaulage", "TypeTrainDepot", "Train Terminal");
    case D::Foundry: return NSLOCTEXT("ContainerHaulage", "TypeFoundry", "Foundry / Smelter");
    case D::Factory: return NSLOCTEXT("ContainerHaulage", "TypeFactory", "Factory");
    case D::Spaceport: return NSLOCTEXT("ContainerHaulage", "TypeSpaceport", "Spaceport");
    case D::WasteCentre: return NSLOCTEXT("ContainerHaulage", "TypeWasteCentre", "Waste Centre");
    case D::RestorationSite: return NSLOCTEXT("ContainerHaulage", "TypeRestorationSite", "Restoration Site");
    }
    return FText::GetEmpty();
}

/*
 * Fills one settings object for container haulage and answers two questions about destination
 * types. The constructor reads four data tables: two become arrays of destination and truck
 * profiles, and two are turned row by row into maps from waste type to value and to unlock level.
 * It also sets the two lendable trucks and the city's display name. The haulage subsystem reads
 * everything through the class default object, so the constructor has to have filled these
 * containers before a payout or an eligibility test can give the right answer.
 */
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"

#include "Engine/Framework/SettingsTable.h"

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

KP_BEGIN_STRUCT(FHaulWasteValueRow)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(ValuePerTon, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FHaulWasteUnlockRow)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(Level, Editable)
KP_END_STRUCT()

namespace
{
// The four names have to stay in step with the Read calls in the constructor below. The lambda
// asks for the class default object, and building that object is what runs the constructor and so
// reads the tables.
const FSettingsTable::FRegistrar GContainerHaulageTables({TEXT("DT_HaulageDestinations"), TEXT("DT_HaulTrucks"),
                                                          TEXT("DT_HaulWasteValues"), TEXT("DT_HaulWasteUnlockLevels")},
                                                         [] { GetDefault<UContainerHaulageSettings>(); });

// Front and rear reach are measured separately from the truck's origin, because the origin need
// not lie midway along it. The spot search derives the footprint from them: reaches of 760 and
// 1950 give a length of 2710 cm.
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

// Members that are not set here, such as the market ratios and the rental fees, keep the defaults
// from their declarations.
UContainerHaulageSettings::UContainerHaulageSettings()
{
    // The destinations and the haulage trucks live in Content/Data (DT_HaulageDestinations, DT_HaulTrucks).
    DestinationProfiles = FSettingsTable::Read<FHaulDestinationProfile>(TEXT("DT_HaulageDestinations"), "Type");
    HaulTruckProfiles = FSettingsTable::Read<FHaulTruckProfile>(TEXT("DT_HaulTrucks"), "VehicleType");

    // The waste types' values per tonne and unlock levels live in Content/Data (DT_HaulWasteValues,
    // DT_HaulWasteUnlockLevels).
    for (const FHaulWasteValueRow& Row :
         FSettingsTable::Read<FHaulWasteValueRow>(TEXT("DT_HaulWasteValues"), "WasteType"))
        HaulValuePerTon.Add(Row.WasteType, Row.ValuePerTon);
    for (const FHaulWasteUnlockRow& Row :
         FSettingsTable::Read<FHaulWasteUnlockRow>(TEXT("DT_HaulWasteUnlockLevels"), "WasteType"))
        WasteTypeUnlockLevel.Add(Row.WasteType, Row.Level);

    BorrowedSmallHauler = HaulageLentTruck(EVehicleType::SmallContainerHauler, 700.f, 700.f, 270.f);
    // The origin sits well forward here: half the length is 1355 cm, so the middle of the truck
    // lies 595 cm behind the origin. The small hauler has equal reaches, so its origin and middle
    // coincide.
    BorrowedLargeHauler = HaulageLentTruck(EVehicleType::LargeContainerHauler, 760.f, 1950.f, 280.f);
    DefaultCityName = NSLOCTEXT("ContainerHaulage", "DefaultCity", "Sorvo City");
}

// The result points into DestinationProfiles, so it must not be kept across a change to that
// array.
const FHaulDestinationProfile* UContainerHaulageSettings::FindDestinationProfile(EHaulageDestinationType Type) const
{
    return DestinationProfiles.FindByPredicate([Type](const FHaulDestinationProfile& P) { return P.Type == Type; });
}

FText UContainerHaulageSettings::GetDestinationTypeName(EHaulageDestinationType Type)
{
    using D = EHaulageDestinationType;
    // There is no default label, so a value without a case drops out of the switch to the empty
    // text below. A new destination type needs its own case to get a name.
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

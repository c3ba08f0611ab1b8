#include "Kelpmoor/Sites/WasteFacilitySettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UWasteFacilitySettings)
KP_PROPERTY(bEnforceRegionalWasteAccess, Editable)
KP_PROPERTY(WasteTypeRegions, Editable)
KP_PROPERTY(Facilities, Editable)
KP_PROPERTY(PlaceholderMesh, Editable)
KP_PROPERTY(PlaceholderMeshScale, Editable)
KP_END_CLASS()

namespace {
FWasteFacilityDefinition WasteFacilityCatalogueEntry(const TCHAR* Id, const TCHAR* Name, const TCHAR* Region,
                                                     EWasteFacilityKind Kind, TArray<EWasteType> Accepted,
                                                     const TCHAR* RequiredFeature, const TCHAR* Description)
{
    FWasteFacilityDefinition Facility;
    Facility.FacilityId = FName(Id);
    Facility.DisplayName = FText::FromString(FString(Name));
    Facility.Description = FText::FromString(FString(Description));
    Facility.Kind = Kind;
    Facility.Status = EWasteFacilityStatus::Available;
    Facility.RegionId = FName(Region);
    Facility.AcceptedWasteTypes = MoveTemp(Accepted);
    Facility.RequiredFeature = RequiredFeature ? FName(RequiredFeature) : NAME_None;
    return Facility;
}
} // namespace

UWasteFacilitySettings::UWasteFacilitySettings()
{
    const TPair<const TCHAR*, TArray<EWasteType>> RegionRules[] = {
        {TEXT("StarterTown"),
         {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Cardboard, EWasteType::Metal,
          EWasteType::FoodWaste, EWasteType::Glass, EWasteType::GreenWaste, EWasteType::Textiles}},
        {TEXT("UrbanDecayDistrict"), {EWasteType::Plastic, EWasteType::ConstructionWaste, EWasteType::HazardousWaste}},
        {TEXT("IndustrialSector"),
         {EWasteType::WoodWaste, EWasteType::ChemicalWaste, EWasteType::ElectronicWaste, EWasteType::ToxicWaste,
          EWasteType::RadioactiveWaste}},
    };
    for (const auto& Rule : RegionRules)
    {
        for (EWasteType Type : Rule.Value)
        {
            FWasteTypeRegionRule& Added = WasteTypeRegions.AddDefaulted_GetRef();
            Added.WasteType = Type;
            Added.RegionId = FName(Rule.Key);
        }
    }

    Facilities = {
        WasteFacilityCatalogueEntry(TEXT("StarterTown.TransferStation"), TEXT("General Waste Transfer Station"),
                                    TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste}, nullptr,
                                    TEXT("Takes mixed general waste from the town's black bins.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.RecyclingCentre"), TEXT("Recycling Centre"), TEXT("StarterTown"),
                                    EWasteFacilityKind::DropOff, {EWasteType::Recycling}, nullptr,
                                    TEXT("Sorts commingled kerb-side recycling.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.CardboardDepot"), TEXT("Cardboard & Paper Depot"),
                                    TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard}, nullptr,
                                    TEXT("Bales cardboard and paper.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.ScrapYard"), TEXT("Scrap Metal Yard"), TEXT("StarterTown"),
                                    EWasteFacilityKind::DropOff, {EWasteType::Metal}, nullptr,
                                    TEXT("Buys scrap metal and old appliances.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.FoodWastePlant"), TEXT("Food Waste Digester"),
                                    TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::FoodWaste}, nullptr,
                                    TEXT("Anaerobic digestion of kitchen and food waste.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.GlassDepot"), TEXT("Glass Recycling Depot"), TEXT("StarterTown"),
                                    EWasteFacilityKind::DropOff, {EWasteType::Glass}, nullptr,
                                    TEXT("Takes bottles and jars.")),
        WasteFacilityCatalogueEntry(TEXT("StarterTown.GreenWasteSite"), TEXT("Green Waste Composting Site"),
                                    TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::GreenWaste}, nullptr,
                                    TEXT("Composts garden waste from the brown bins.")),
        WasteFacilityCatalogueEntry(TEXT("UrbanDecay.PlasticDepot"), TEXT("Plastic Recycling Depot"),
                                    TEXT("UrbanDecayDistrict"), EWasteFacilityKind::DropOff, {EWasteType::Plastic},
                                    nullptr, TEXT("Plastic from the fly-tipped streets.")),
        WasteFacilityCatalogueEntry(TEXT("UrbanDecay.RubbleYard"), TEXT("Construction & Demolition Yard"),
                                    TEXT("UrbanDecayDistrict"), EWasteFacilityKind::DropOff,
                                    {EWasteType::ConstructionWaste}, nullptr,
                                    TEXT("Rubble from the collapsed blocks.")),
        WasteFacilityCatalogueEntry(TEXT("UrbanDecay.HazardousStore"), TEXT("Hazardous Waste Transfer Store"),
                                    TEXT("UrbanDecayDistrict"), EWasteFacilityKind::Disposal,
                                    {EWasteType::HazardousWaste}, TEXT("Ops.HazardousWaste"),
                                    TEXT("First hazardous-waste handling. Needs Hazardous Waste Operations.")),
        WasteFacilityCatalogueEntry(TEXT("Industrial.TimberRecycler"), TEXT("Timber Recycling Yard"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::WoodWaste},
                                    nullptr, TEXT("Pallets, offcuts and timber.")),
        WasteFacilityCatalogueEntry(TEXT("Industrial.ChemicalWorks"), TEXT("Chemical Treatment Works"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::Disposal, {EWasteType::ChemicalWaste},
                                    TEXT("Ops.HazardousWaste"), TEXT("Neutralises industrial chemicals.")),
        WasteFacilityCatalogueEntry(
            TEXT("Industrial.MetalSmelter"), TEXT("Ashcombe Metalworks - Scrap Bay"), TEXT("IndustrialSector"),
            EWasteFacilityKind::DropOff, {EWasteType::Metal}, TEXT("Ops.AdvancedProcessing"),
            TEXT("The steel mill's scrap bay. Scrap and appliances for the Metalworks furnace.")),
        WasteFacilityCatalogueEntry(TEXT("Industrial.GlassPlant"), TEXT("Binley Glass Works - Cullet Bay"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Glass},
                                    TEXT("Ops.AdvancedProcessing"), TEXT("Bottles and jars for the glass furnace.")),
        WasteFacilityCatalogueEntry(TEXT("Industrial.PaperMill"), TEXT("Binley Paper Mill - Bale Bay"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard},
                                    TEXT("Ops.AdvancedProcessing"), TEXT("Cardboard and paper for the pulper.")),
        WasteFacilityCatalogueEntry(TEXT("Industrial.PlasticPlant"), TEXT("Ashcombe Plastics - Intake Bay"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Plastic},
                                    TEXT("Ops.AdvancedProcessing"), TEXT("Plastic for the wash line and extruders.")),
        WasteFacilityCatalogueEntry(TEXT("Port.ElectronicsRecovery"), TEXT("Electronics Recovery Centre"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::DropOff,
                                    {EWasteType::ElectronicWaste}, nullptr,
                                    TEXT("Strips WEEE for export-grade metals.")),
        WasteFacilityCatalogueEntry(
            TEXT("Port.ExportTerminal"), TEXT("Container Export Terminal"), TEXT("PortArea"),
            EWasteFacilityKind::ExportTerminal, {}, TEXT("Ops.ExportLogistics"),
            TEXT("Ships full containers abroad (the Port / Train Depot haulage destinations).")),
        WasteFacilityCatalogueEntry(
            TEXT("Port.WasteCentre.General"), TEXT("Saltmouth Waste Centre - General"), TEXT("PortArea"),
            EWasteFacilityKind::DropOff,
            {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste}, nullptr,
            TEXT("General waste, mixed recycling, food and garden waste.")),
        WasteFacilityCatalogueEntry(
            TEXT("Port.WasteCentre.Recycling"), TEXT("Saltmouth Waste Centre - Recycling"), TEXT("PortArea"),
            EWasteFacilityKind::DropOff,
            {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Metal, EWasteType::Plastic, EWasteType::Textiles},
            nullptr, TEXT("Cardboard, glass, metal, plastic and textiles.")),
        WasteFacilityCatalogueEntry(TEXT("Port.WasteCentre.Bulky"), TEXT("Saltmouth Waste Centre - Bulky"),
                                    TEXT("PortArea"), EWasteFacilityKind::DropOff,
                                    {EWasteType::ConstructionWaste, EWasteType::WoodWaste}, nullptr,
                                    TEXT("Rubble and timber.")),
        WasteFacilityCatalogueEntry(
            TEXT("Port.WasteCentre.Specialist"), TEXT("Saltmouth Waste Centre - Specialist"), TEXT("PortArea"),
            EWasteFacilityKind::DropOff,
            {EWasteType::HazardousWaste, EWasteType::ChemicalWaste, EWasteType::ElectronicWaste},
            TEXT("Ops.HazardousWaste"),
            TEXT("Hazardous, chemical and electronic waste. Needs Hazardous Waste Operations.")),
        WasteFacilityCatalogueEntry(TEXT("Research.ToxicContainment"), TEXT("Toxic Waste Containment"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::Disposal, {EWasteType::ToxicWaste},
                                    TEXT("Ops.HazardousWaste"), TEXT("Sealed storage for toxic residues.")),
        WasteFacilityCatalogueEntry(TEXT("Research.RadioactiveStore"), TEXT("Radioactive Waste Store"),
                                    TEXT("IndustrialSector"), EWasteFacilityKind::Disposal,
                                    {EWasteType::RadioactiveWaste}, TEXT("Ops.HazardousWaste"),
                                    TEXT("Shielded store for radioactive waste.")),
        WasteFacilityCatalogueEntry(
            TEXT("Research.KestrelFen.General"), TEXT("Kestrel Fen Transfer Station - General"), TEXT("ResearchZone"),
            EWasteFacilityKind::DropOff,
            {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste}, nullptr,
            TEXT("General waste, mixed recycling, food and garden waste.")),
        WasteFacilityCatalogueEntry(
            TEXT("Research.KestrelFen.Recycling"), TEXT("Kestrel Fen Transfer Station - Recycling"),
            TEXT("ResearchZone"), EWasteFacilityKind::DropOff,
            {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Metal, EWasteType::Plastic, EWasteType::Textiles},
            nullptr, TEXT("Cardboard, glass, metal, plastic and textiles.")),
        WasteFacilityCatalogueEntry(
            TEXT("Research.KestrelFen.Clinical"), TEXT("Kestrel Fen Transfer Station - Clinical & Chemical"),
            TEXT("ResearchZone"), EWasteFacilityKind::DropOff, {EWasteType::HazardousWaste, EWasteType::ChemicalWaste},
            TEXT("Ops.HazardousWaste"),
            TEXT("Clinical, hazardous and chemical waste from the labs. Needs Hazardous Waste Operations.")),
        WasteFacilityCatalogueEntry(TEXT("Research.KestrelFen.Electronics"),
                                    TEXT("Kestrel Fen Transfer Station - Electronics"), TEXT("ResearchZone"),
                                    EWasteFacilityKind::DropOff, {EWasteType::ElectronicWaste}, nullptr,
                                    TEXT("Old IT, lab instruments and data-centre hardware.")),
        WasteFacilityCatalogueEntry(TEXT("Research.HotZone.Radioactive"), TEXT("Kestrel Fen Radioactive Waste Store"),
                                    TEXT("ResearchZone"), EWasteFacilityKind::Disposal, {EWasteType::RadioactiveWaste},
                                    TEXT("Ops.RadioactiveContracts"),
                                    TEXT("The hot zone's shielded vault for the campus's radioactive waste.")),
        WasteFacilityCatalogueEntry(TEXT("Research.HotZone.Toxic"), TEXT("Kestrel Fen Toxic Waste Containment"),
                                    TEXT("ResearchZone"), EWasteFacilityKind::Disposal, {EWasteType::ToxicWaste},
                                    TEXT("Ops.HazardousWaste"), TEXT("Bunded tanks for toxic sludge and residues.")),
        WasteFacilityCatalogueEntry(
            TEXT("Mega.EnergyFromWaste"), TEXT("Doduduzado Energy Recovery"), TEXT("MegaIndustrialRegion"),
            EWasteFacilityKind::DropOff,
            {EWasteType::MixedWaste, EWasteType::GreenWaste, EWasteType::WoodWaste, EWasteType::FoodWaste},
            TEXT("Ops.LargeScaleManufacturing"),
            TEXT("Burns residual waste for power: general, garden, food and wood waste in bulk.")),
        WasteFacilityCatalogueEntry(TEXT("Mega.Doduduzado.General"), TEXT("Doduduzado Transfer Station - General"),
                                    TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff,
                                    {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste,
                                     EWasteType::GreenWaste, EWasteType::Textiles},
                                    nullptr, TEXT("General waste, mixed recycling, food, garden waste and textiles.")),
        WasteFacilityCatalogueEntry(
            TEXT("Mega.Doduduzado.Recycling"), TEXT("Doduduzado Transfer Station - Recycling"),
            TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff,
            {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Plastic, EWasteType::ElectronicWaste}, nullptr,
            TEXT("Cardboard, glass, plastic and electronics.")),
        WasteFacilityCatalogueEntry(TEXT("Mega.Doduduzado.Metals"), TEXT("Doduduzado Transfer Station - Metals"),
                                    TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::Metal},
                                    nullptr, TEXT("Scrap metal, swarf and offcuts for the foundry.")),
        WasteFacilityCatalogueEntry(TEXT("Mega.Doduduzado.Construction"),
                                    TEXT("Doduduzado Transfer Station - Rubble & Timber"), TEXT("MegaIndustrialRegion"),
                                    EWasteFacilityKind::DropOff, {EWasteType::ConstructionWaste, EWasteType::WoodWaste},
                                    nullptr, TEXT("Rubble, slag spills and timber.")),
        WasteFacilityCatalogueEntry(TEXT("Mega.ChemicalTreatment"), TEXT("Doduduzado Chemical Treatment"),
                                    TEXT("MegaIndustrialRegion"), EWasteFacilityKind::Disposal,
                                    {EWasteType::ChemicalWaste, EWasteType::ToxicWaste, EWasteType::HazardousWaste},
                                    TEXT("Ops.HazardousWaste"),
                                    TEXT("The chemical complex's treatment plant: chemical, toxic and hazardous waste. "
                                         "Needs Hazardous Waste Operations.")),
        WasteFacilityCatalogueEntry(TEXT("Mega.ManufacturingComplex"), TEXT("Doduduzado Automated Line"),
                                    TEXT("MegaIndustrialRegion"), EWasteFacilityKind::Factory, {},
                                    TEXT("Ops.LargeScaleManufacturing"),
                                    TEXT("The restarted car plant. Consumes steel coil, plastics, glass, rubber, "
                                         "electronics and batteries (Production screen, F4).")),
        WasteFacilityCatalogueEntry(
            TEXT("Mega.Spaceport"), TEXT("Spaceport"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::ExportTerminal,
            {}, TEXT("Ops.LargeScaleManufacturing"),
            TEXT("The Spaceport haulage destination, behind the spaceport gate (Restart the Automated Line).")),
    };
    // The energy-from-waste plant's output is power.
    Facilities[30].OutputCommodityId = FName(TEXT("Material.Power"));

    PlaceholderMesh = FSoftObjectPath(TEXT("/Game/Meshes/Houses/Factory.Factory"));
}

const FWasteFacilityDefinition* UWasteFacilitySettings::FindFacility(FName FacilityId) const
{
    if (FacilityId.IsNone())
    {
        return nullptr;
    }
    return Facilities.FindByPredicate(
        [FacilityId](const FWasteFacilityDefinition& F) { return F.FacilityId == FacilityId; });
}

FName UWasteFacilitySettings::FindWasteTypeRegion(EWasteType Type) const
{
    const FWasteTypeRegionRule* Rule =
        WasteTypeRegions.FindByPredicate([Type](const FWasteTypeRegionRule& R) { return R.WasteType == Type; });
    return Rule ? Rule->RegionId : NAME_None;
}

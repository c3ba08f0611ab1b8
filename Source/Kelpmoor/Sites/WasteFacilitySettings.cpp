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
void WasteFacilityRules(TArray<FWasteTypeRegionRule>& Rules, const TCHAR* Region, std::initializer_list<EWasteType> Types)
{
    for (EWasteType Type : Types)
    {
        FWasteTypeRegionRule& Rule = Rules.AddDefaulted_GetRef();
        Rule.WasteType = Type;
        Rule.RegionId = FName(Region);
    }
}

void WasteFacilityAdd(TArray<FWasteFacilityDefinition>& List, const TCHAR* Id, const TCHAR* Name, const TCHAR* Region,
                      EWasteFacilityKind Kind, std::initializer_list<EWasteType> Types, const TCHAR* Feature,
                      FName Output, const TCHAR* Description)
{
    FWasteFacilityDefinition& Entry = List.AddDefaulted_GetRef();
    Entry.FacilityId = FName(Id);
    Entry.DisplayName = FText::FromString(Name);
    Entry.Description = FText::FromString(Description);
    Entry.Kind = Kind;
    Entry.Status = EWasteFacilityStatus::Available;
    Entry.RegionId = FName(Region);
    for (EWasteType Type : Types) Entry.AcceptedWasteTypes.Add(Type);
    Entry.RequiredFeature = Feature ? FName(Feature) : NAME_None;
    Entry.OutputCommodityId = Output;
}
} // namespace

UWasteFacilitySettings::UWasteFacilitySettings()
{
    WasteFacilityRules(WasteTypeRegions, TEXT("StarterTown"),
                       {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Cardboard, EWasteType::Metal,
                        EWasteType::FoodWaste, EWasteType::Glass, EWasteType::GreenWaste, EWasteType::Textiles});
    WasteFacilityRules(WasteTypeRegions, TEXT("UrbanDecayDistrict"),
                       {EWasteType::Plastic, EWasteType::ConstructionWaste, EWasteType::HazardousWaste});
    WasteFacilityRules(WasteTypeRegions, TEXT("IndustrialSector"),
                       {EWasteType::WoodWaste, EWasteType::ChemicalWaste, EWasteType::ElectronicWaste,
                        EWasteType::ToxicWaste, EWasteType::RadioactiveWaste});

    WasteFacilityAdd(Facilities, TEXT("StarterTown.TransferStation"), TEXT("General Waste Transfer Station"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste},
                     nullptr, NAME_None, TEXT("Takes mixed general waste from the town's black bins."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.RecyclingCentre"), TEXT("Recycling Centre"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::Recycling},
                     nullptr, NAME_None, TEXT("Sorts commingled kerb-side recycling."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.CardboardDepot"), TEXT("Cardboard & Paper Depot"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard},
                     nullptr, NAME_None, TEXT("Bales cardboard and paper."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.ScrapYard"), TEXT("Scrap Metal Yard"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::Metal},
                     nullptr, NAME_None, TEXT("Buys scrap metal and old appliances."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.FoodWastePlant"), TEXT("Food Waste Digester"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::FoodWaste},
                     nullptr, NAME_None, TEXT("Anaerobic digestion of kitchen and food waste."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.GlassDepot"), TEXT("Glass Recycling Depot"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::Glass},
                     nullptr, NAME_None, TEXT("Takes bottles and jars."));
    WasteFacilityAdd(Facilities, TEXT("StarterTown.GreenWasteSite"), TEXT("Green Waste Composting Site"), TEXT("StarterTown"), EWasteFacilityKind::DropOff, {EWasteType::GreenWaste},
                     nullptr, NAME_None, TEXT("Composts garden waste from the brown bins."));
    WasteFacilityAdd(Facilities, TEXT("UrbanDecay.PlasticDepot"), TEXT("Plastic Recycling Depot"), TEXT("UrbanDecayDistrict"), EWasteFacilityKind::DropOff, {EWasteType::Plastic},
                     nullptr, NAME_None, TEXT("Plastic from the fly-tipped streets."));
    WasteFacilityAdd(Facilities, TEXT("UrbanDecay.RubbleYard"), TEXT("Construction & Demolition Yard"), TEXT("UrbanDecayDistrict"), EWasteFacilityKind::DropOff, {EWasteType::ConstructionWaste},
                     nullptr, NAME_None, TEXT("Rubble from the collapsed blocks."));
    WasteFacilityAdd(Facilities, TEXT("UrbanDecay.HazardousStore"), TEXT("Hazardous Waste Transfer Store"), TEXT("UrbanDecayDistrict"), EWasteFacilityKind::Disposal, {EWasteType::HazardousWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("First hazardous-waste handling. Needs Hazardous Waste Operations."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.TimberRecycler"), TEXT("Timber Recycling Yard"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::WoodWaste},
                     nullptr, NAME_None, TEXT("Pallets, offcuts and timber."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.ChemicalWorks"), TEXT("Chemical Treatment Works"), TEXT("IndustrialSector"), EWasteFacilityKind::Disposal, {EWasteType::ChemicalWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Neutralises industrial chemicals."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.MetalSmelter"), TEXT("Ashcombe Metalworks - Scrap Bay"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Metal},
                     TEXT("Ops.AdvancedProcessing"), NAME_None, TEXT("The steel mill's scrap bay. Scrap and appliances for the Metalworks furnace."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.GlassPlant"), TEXT("Binley Glass Works - Cullet Bay"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Glass},
                     TEXT("Ops.AdvancedProcessing"), NAME_None, TEXT("Bottles and jars for the glass furnace."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.PaperMill"), TEXT("Binley Paper Mill - Bale Bay"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard},
                     TEXT("Ops.AdvancedProcessing"), NAME_None, TEXT("Cardboard and paper for the pulper."));
    WasteFacilityAdd(Facilities, TEXT("Industrial.PlasticPlant"), TEXT("Ashcombe Plastics - Intake Bay"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::Plastic},
                     TEXT("Ops.AdvancedProcessing"), NAME_None, TEXT("Plastic for the wash line and extruders."));
    WasteFacilityAdd(Facilities, TEXT("Port.ElectronicsRecovery"), TEXT("Electronics Recovery Centre"), TEXT("IndustrialSector"), EWasteFacilityKind::DropOff, {EWasteType::ElectronicWaste},
                     nullptr, NAME_None, TEXT("Strips WEEE for export-grade metals."));
    WasteFacilityAdd(Facilities, TEXT("Port.ExportTerminal"), TEXT("Container Export Terminal"), TEXT("PortArea"), EWasteFacilityKind::ExportTerminal, {},
                     TEXT("Ops.ExportLogistics"), NAME_None, TEXT("Ships full containers abroad (the Port / Train Depot haulage destinations)."));
    WasteFacilityAdd(Facilities, TEXT("Port.WasteCentre.General"), TEXT("Saltmouth Waste Centre - General"), TEXT("PortArea"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste},
                     nullptr, NAME_None, TEXT("General waste, mixed recycling, food and garden waste."));
    WasteFacilityAdd(Facilities, TEXT("Port.WasteCentre.Recycling"), TEXT("Saltmouth Waste Centre - Recycling"), TEXT("PortArea"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Metal, EWasteType::Plastic, EWasteType::Textiles},
                     nullptr, NAME_None, TEXT("Cardboard, glass, metal, plastic and textiles."));
    WasteFacilityAdd(Facilities, TEXT("Port.WasteCentre.Bulky"), TEXT("Saltmouth Waste Centre - Bulky"), TEXT("PortArea"), EWasteFacilityKind::DropOff, {EWasteType::ConstructionWaste, EWasteType::WoodWaste},
                     nullptr, NAME_None, TEXT("Rubble and timber."));
    WasteFacilityAdd(Facilities, TEXT("Port.WasteCentre.Specialist"), TEXT("Saltmouth Waste Centre - Specialist"), TEXT("PortArea"), EWasteFacilityKind::DropOff, {EWasteType::HazardousWaste, EWasteType::ChemicalWaste, EWasteType::ElectronicWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Hazardous, chemical and electronic waste. Needs Hazardous Waste Operations."));
    WasteFacilityAdd(Facilities, TEXT("Research.ToxicContainment"), TEXT("Toxic Waste Containment"), TEXT("IndustrialSector"), EWasteFacilityKind::Disposal, {EWasteType::ToxicWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Sealed storage for toxic residues."));
    WasteFacilityAdd(Facilities, TEXT("Research.RadioactiveStore"), TEXT("Radioactive Waste Store"), TEXT("IndustrialSector"), EWasteFacilityKind::Disposal, {EWasteType::RadioactiveWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Shielded store for radioactive waste."));
    WasteFacilityAdd(Facilities, TEXT("Research.KestrelFen.General"), TEXT("Kestrel Fen Transfer Station - General"), TEXT("ResearchZone"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste},
                     nullptr, NAME_None, TEXT("General waste, mixed recycling, food and garden waste."));
    WasteFacilityAdd(Facilities, TEXT("Research.KestrelFen.Recycling"), TEXT("Kestrel Fen Transfer Station - Recycling"), TEXT("ResearchZone"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Metal, EWasteType::Plastic, EWasteType::Textiles},
                     nullptr, NAME_None, TEXT("Cardboard, glass, metal, plastic and textiles."));
    WasteFacilityAdd(Facilities, TEXT("Research.KestrelFen.Clinical"), TEXT("Kestrel Fen Transfer Station - Clinical & Chemical"), TEXT("ResearchZone"), EWasteFacilityKind::DropOff, {EWasteType::HazardousWaste, EWasteType::ChemicalWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Clinical, hazardous and chemical waste from the labs. Needs Hazardous Waste Operations."));
    WasteFacilityAdd(Facilities, TEXT("Research.KestrelFen.Electronics"), TEXT("Kestrel Fen Transfer Station - Electronics"), TEXT("ResearchZone"), EWasteFacilityKind::DropOff, {EWasteType::ElectronicWaste},
                     nullptr, NAME_None, TEXT("Old IT, lab instruments and data-centre hardware."));
    WasteFacilityAdd(Facilities, TEXT("Research.HotZone.Radioactive"), TEXT("Kestrel Fen Radioactive Waste Store"), TEXT("ResearchZone"), EWasteFacilityKind::Disposal, {EWasteType::RadioactiveWaste},
                     TEXT("Ops.RadioactiveContracts"), NAME_None, TEXT("The hot zone's shielded vault for the campus's radioactive waste."));
    WasteFacilityAdd(Facilities, TEXT("Research.HotZone.Toxic"), TEXT("Kestrel Fen Toxic Waste Containment"), TEXT("ResearchZone"), EWasteFacilityKind::Disposal, {EWasteType::ToxicWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("Bunded tanks for toxic sludge and residues."));
    WasteFacilityAdd(Facilities, TEXT("Mega.EnergyFromWaste"), TEXT("Doduduzado Energy Recovery"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste, EWasteType::GreenWaste, EWasteType::WoodWaste, EWasteType::FoodWaste},
                     TEXT("Ops.LargeScaleManufacturing"), FName("Material.Power"), TEXT("Burns residual waste for power: general, garden, food and wood waste in bulk."));
    WasteFacilityAdd(Facilities, TEXT("Mega.Doduduzado.General"), TEXT("Doduduzado Transfer Station - General"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste, EWasteType::Textiles},
                     nullptr, NAME_None, TEXT("General waste, mixed recycling, food, garden waste and textiles."));
    WasteFacilityAdd(Facilities, TEXT("Mega.Doduduzado.Recycling"), TEXT("Doduduzado Transfer Station - Recycling"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::Cardboard, EWasteType::Glass, EWasteType::Plastic, EWasteType::ElectronicWaste},
                     nullptr, NAME_None, TEXT("Cardboard, glass, plastic and electronics."));
    WasteFacilityAdd(Facilities, TEXT("Mega.Doduduzado.Metals"), TEXT("Doduduzado Transfer Station - Metals"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::Metal},
                     nullptr, NAME_None, TEXT("Scrap metal, swarf and offcuts for the foundry."));
    WasteFacilityAdd(Facilities, TEXT("Mega.Doduduzado.Construction"), TEXT("Doduduzado Transfer Station - Rubble & Timber"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::DropOff, {EWasteType::ConstructionWaste, EWasteType::WoodWaste},
                     nullptr, NAME_None, TEXT("Rubble, slag spills and timber."));
    WasteFacilityAdd(Facilities, TEXT("Mega.ChemicalTreatment"), TEXT("Doduduzado Chemical Treatment"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::Disposal, {EWasteType::ChemicalWaste, EWasteType::ToxicWaste, EWasteType::HazardousWaste},
                     TEXT("Ops.HazardousWaste"), NAME_None, TEXT("The chemical complex's treatment plant: chemical, toxic and hazardous waste. Needs Hazardous Waste Operations."));
    WasteFacilityAdd(Facilities, TEXT("Mega.ManufacturingComplex"), TEXT("Doduduzado Automated Line"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::Factory, {},
                     TEXT("Ops.LargeScaleManufacturing"), NAME_None, TEXT("The restarted car plant. Consumes steel coil, plastics, glass, rubber, electronics and batteries (Production screen, F4)."));
    WasteFacilityAdd(Facilities, TEXT("Mega.Spaceport"), TEXT("Spaceport"), TEXT("MegaIndustrialRegion"), EWasteFacilityKind::ExportTerminal, {},
                     TEXT("Ops.LargeScaleManufacturing"), NAME_None, TEXT("The Spaceport haulage destination, behind the spaceport gate (Restart the Automated Line)."));

    PlaceholderMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Houses/Factory.Factory")));
}

const FWasteFacilityDefinition* UWasteFacilitySettings::FindFacility(FName FacilityId) const
{
    if (FacilityId.IsNone()) return nullptr;
    return Facilities.FindByPredicate([FacilityId](const FWasteFacilityDefinition& D) { return D.FacilityId == FacilityId; });
}

FName UWasteFacilitySettings::FindHandlingRegion(EWasteType Type) const
{
    const FWasteTypeRegionRule* Rule =
        WasteTypeRegions.FindByPredicate([Type](const FWasteTypeRegionRule& R) { return R.WasteType == Type; });
    return Rule ? Rule->RegionId : NAME_None;
}

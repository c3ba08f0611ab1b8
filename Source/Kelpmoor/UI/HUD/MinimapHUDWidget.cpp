#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/WidgetTree.h"

#define LOCTEXT_NAMESPACE "Minimap"

KP_BEGIN_CLASS(UMinimapHUDWidget)
KP_PROPERTY(MapCamera, Editable)
KP_END_CLASS()

void UMinimapHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    MapFrame = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("MapFrame"));
    // The frame only holds the map's place on screen: with no map drawn in it, it paints nothing (a
    // plain border would be a bare white box in the corner).
    MapFrame->Background.DrawAs = ESlateBrushDrawType::NoDrawType;
    Root->AddChild(MapFrame);
}

bool UMinimapHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    if (!MapFrame || !IsVisible() || !MapFrame->IsVisible())
    {
        return false;
    }
    const FGeometry& Geometry = MapFrame->GetCachedGeometry();
    const FVector2D Size = Geometry.GetAbsoluteSize();
    if (Size.X <= 0.0 || Size.Y <= 0.0)
    {
        return false;
    }
    const FVector2D Position = Geometry.GetAbsolutePosition();
    OutRect = FBox2D(Position, Position + Size);
    return true;
}

FText UMinimapHUDWidget::CornerToText(EMinimapCorner Corner)
{
    switch (Corner)
    {
    case EMinimapCorner::TopLeft: return LOCTEXT("CornerTopLeft", "Top Left");
    case EMinimapCorner::BottomLeft: return LOCTEXT("CornerBottomLeft", "Bottom Left");
    case EMinimapCorner::BottomRight: return LOCTEXT("CornerBottomRight", "Bottom Right");
    default: return LOCTEXT("CornerTopRight", "Top Right");
    }
}

namespace
{
FMinimapCategoryInfo MakeInfo(const FText& Label, const FText& Description, const TCHAR* Glyph, float R, float G,
                              float B, int32 Shape)
{
    FMinimapCategoryInfo Info;
    Info.Label = Label;
    Info.Description = Description;
    Info.Glyph = Glyph;
    Info.Colour = FLinearColor(R, G, B, 1.f);
    Info.Shape = Shape;
    return Info;
}

TArray<FMinimapCategoryInfo> BuildCategoryTable()
{
    TArray<FMinimapCategoryInfo> T;
    T.Add(MakeInfo(LOCTEXT("CatObjective", "Current Objective"), LOCTEXT("CatObjectiveDesc", "Where to take your load, contract or container haul"), TEXT("!"), 1.f, 0.78f, 0.15f, 1));
    T.Add(MakeInfo(LOCTEXT("CatYard", "Truck Yard"), LOCTEXT("CatYardDesc", "Your base: fleet, office and depot"), TEXT("Y"), 0.2f, 0.55f, 1.f, 0));
    T.Add(MakeInfo(LOCTEXT("CatWasteCentre", "Waste Centre"), LOCTEXT("CatWasteCentreDesc", "Town waste centre and its containers"), TEXT("W"), 0.08f, 0.8f, 0.64f, 0));
    T.Add(MakeInfo(LOCTEXT("CatIncinerator", "Incinerators"), LOCTEXT("CatIncineratorDesc", "Burn combustible waste for energy"), TEXT("In"), 1.f, 0.4f, 0.12f, 1));
    T.Add(MakeInfo(LOCTEXT("CatLandfill", "Landfills"), LOCTEXT("CatLandfillDesc", "Takes nearly everything, low pay"), TEXT("L"), 0.66f, 0.47f, 0.26f, 1));
    T.Add(MakeInfo(LOCTEXT("CatIronworks", "Ironworks"), LOCTEXT("CatIronworksDesc", "Foundries and smelters buying metal and glass"), TEXT("Fe"), 0.6f, 0.68f, 0.8f, 1));
    T.Add(MakeInfo(LOCTEXT("CatFactory", "Factories"), LOCTEXT("CatFactoryDesc", "Manufacturers and processing plants"), TEXT("Fa"), 0.64f, 0.42f, 0.98f, 1));
    T.Add(MakeInfo(LOCTEXT("CatExport", "Ports & Depots"), LOCTEXT("CatExportDesc", "Port, train depot and spaceport exports"), TEXT("Ex"), 0.96f, 0.36f, 0.68f, 1));
    T.Add(MakeInfo(LOCTEXT("CatContainers", "Containers & Skips"), LOCTEXT("CatContainersDesc", "Drop-off containers and recycling points"), TEXT("C"), 0.38f, 0.86f, 0.36f, 1));
    T.Add(MakeInfo(LOCTEXT("CatFuel", "Fuel Stations"), LOCTEXT("CatFuelDesc", "Refuel your truck"), TEXT("P"), 0.25f, 0.82f, 0.95f, 1));
    T.Add(MakeInfo(LOCTEXT("CatServices", "Workshops & Showroom"), LOCTEXT("CatServicesDesc", "Upgrades, repairs and new vehicles"), TEXT("S"), 0.86f, 0.88f, 0.92f, 1));
    T.Add(MakeInfo(LOCTEXT("CatWeighbridge", "Weighbridges & Gates"), LOCTEXT("CatWeighbridgeDesc", "Tolls, weigh-ins and access gates"), TEXT("="), 0.8f, 0.9f, 0.3f, 1));
    T.Add(MakeInfo(LOCTEXT("CatRestoration", "Restoration Sites"), LOCTEXT("CatRestorationDesc", "Region restoration projects"), TEXT("R"), 1.f, 0.56f, 0.48f, 1));
    T.Add(MakeInfo(LOCTEXT("CatBins", "Bins"), LOCTEXT("CatBinsDesc", "Bins and other waste to collect"), TEXT(""), 0.75f, 0.78f, 0.82f, 2));
    T.Add(MakeInfo(LOCTEXT("CatTraffic", "Traffic"), LOCTEXT("CatTrafficDesc", "Other cars on the road"), TEXT(""), 0.55f, 0.75f, 1.f, 2));
    T.Add(MakeInfo(LOCTEXT("CatWasteArea", "Waste Area Overlay"), LOCTEXT("CatWasteAreaDesc", "Area status circle; bins and litter coloured by fill"), TEXT(""), 1.f, 0.8f, 0.15f, 2));
    T.Add(MakeInfo(LOCTEXT("CatBuildings", "Houses & Flats"), LOCTEXT("CatBuildingsDesc", "Outlines of houses, flats and other buildings"), TEXT(""), 0.93f, 0.88f, 0.8f, 2));
    T.Add(MakeInfo(LOCTEXT("CatTrees", "Trees"), LOCTEXT("CatTreesDesc", "Trees and woodland"), TEXT(""), 0.16f, 0.42f, 0.18f, 2));
    return T;
}
} // namespace

const FMinimapCategoryInfo& UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory Category)
{
    static const TArray<FMinimapCategoryInfo> Table = BuildCategoryTable();
    const int32 Index = int32(Category);
    return Table[Index < Table.Num() ? Index : Table.Num() - 1];
}

#undef LOCTEXT_NAMESPACE

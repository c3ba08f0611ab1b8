#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Object/ObjectIterator.h"
#include "Engine/Render/SceneCaptureComponent2D.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextureRenderTarget2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionFactory.h"
#include "Kelpmoor/Regions/RegionRestorationSite.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/LandfillSite.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Sites/RailFreightTerminal.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/SkipContainer.h"
#include "Kelpmoor/Sites/TextileFactory.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/UI/HUD/MinimapCamera.h"
#include "Kelpmoor/UI/HUD/MinimapPainter.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/SpaceportLaunch.h"
#include "Kelpmoor/World/TrafficCar.h"

#define LOCTEXT_NAMESPACE "Minimap"

KP_BEGIN_CLASS(UMinimapHUDWidget)
KP_PROPERTY(MapCamera, Editable)
KP_END_CLASS()

namespace
{
constexpr double GoldenPingRangeCm = 8000.0;
constexpr float GoldenPingCooldown = 4.f;
constexpr float GoldenCheckInterval = 0.5f;
constexpr float SingleRoadWidthCm = 800.f;
constexpr float DualRoadWidthCm = 1500.f;
// The map's light strokes (badge rims, the vehicle, the compass ring): a soft white, never a glare.
const FLinearColor MapLight(0.9f, 0.92f, 0.94f, 1.f);

const USorvoGameUserSettings* UserSettings() { return USorvoGameUserSettings::Get(); }

bool IsShown(EMinimapCategory Category)
{
    const USorvoGameUserSettings* User = UserSettings();
    return !User || User->IsMinimapCategoryShown(Category);
}

double GroundDistanceSquared(const FVector& A, const FVector& B)
{
    const double DX = A.X - B.X, DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

FSlateBrush RoundBrush(float OutlineWidth = 0.f, const FLinearColor& Outline = FLinearColor(0.f, 0.f, 0.f, 0.f),
                       const FLinearColor& Fill = FLinearColor::White)
{
    FSlateBrush Brush = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(1, 1, 1, 1), FSlateColor(Outline), OutlineWidth);
    Brush.OutlineSettings.RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
    return Brush;
}

FSlateBrush BadgeBrush(const FLinearColor& Fill)
{
    FSlateBrush Brush = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(6, 6, 6, 6), FSlateColor(MapLight), 2.f);
    return Brush;
}

FLinearColor Faded(FLinearColor Color, float Alpha)
{
    Color.A *= Alpha;
    return Color;
}

// The category a placed actor is marked under, or Count when it is not marked.
EMinimapCategory CategoryOf(const AActor* Actor)
{
    if (Actor->IsA(ATruckYardBase::StaticClass())) return EMinimapCategory::TruckYard;
    if (Actor->IsA(AAccessGate::StaticClass()) || Actor->IsA(AWeighbridgeCheckpoint::StaticClass()) ||
        Actor->IsA(AWasteWeighbridge::StaticClass()))
        return EMinimapCategory::Weighbridge;
    if (Actor->IsA(AWasteCenterGate::StaticClass())) return EMinimapCategory::WasteCentre;
    if (Actor->IsA(APetrolStationBase::StaticClass())) return EMinimapCategory::Fuel;
    if (Actor->IsA(AVehicleShowroom::StaticClass()) || Actor->IsA(AMechanicWorkshop::StaticClass()) ||
        Actor->IsA(ATruckYardWorkshop::StaticClass()))
        return EMinimapCategory::Services;
    if (Actor->IsA(AScrapyard::StaticClass())) return EMinimapCategory::Ironworks;
    if (Actor->IsA(ALandfillSite::StaticClass())) return EMinimapCategory::Landfill;
    if (Actor->IsA(ATextileFactory::StaticClass()) || Actor->IsA(AProductionFactory::StaticClass())) return EMinimapCategory::Factory;
    if (Actor->IsA(ASpaceportLaunch::StaticClass()) || Actor->IsA(AProductShipmentBay::StaticClass()) ||
        Actor->IsA(ARailFreightTerminal::StaticClass()))
        return EMinimapCategory::Export;
    if (Actor->IsA(ARegionRestorationSite::StaticClass())) return EMinimapCategory::Restoration;
    // The town's drop-off facilities and skips are its recycling points.
    if (Actor->IsA(AWasteFacility::StaticClass())) return EMinimapCategory::Containers;
    if (Actor->IsA(ASkipContainer::StaticClass())) return EMinimapCategory::Containers;
    if (Actor->IsA(AWasteBin::StaticClass())) return EMinimapCategory::CollectionPoints;
    return EMinimapCategory::Count;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Vocabulary

TArray<FMinimapCategoryInfo> BuildMinimapCategoryTable()
{
    struct FRow
    {
        FText Name;
        FText Description;
        const TCHAR* Glyph;
        float R, G, B;
        EMinimapMarkerShape Shape;
        float Size;
        bool bPin;
    };
    using S = EMinimapMarkerShape;
    const FRow Rows[] = {
        {LOCTEXT("CatObjective", "Current Objective"), LOCTEXT("CatObjectiveDesc", "Where to take your load, contract or container haul"), TEXT("!"), 1.f, 0.78f, 0.15f, S::Disc, 20.f, true},
        {LOCTEXT("CatYard", "Truck Yard"), LOCTEXT("CatYardDesc", "Your base: fleet, office and depot"), TEXT("Y"), 0.2f, 0.55f, 1.f, S::Badge, 24.f, true},
        {LOCTEXT("CatWasteCentre", "Waste Centre"), LOCTEXT("CatWasteCentreDesc", "Town waste centre and its containers"), TEXT("W"), 0.08f, 0.8f, 0.64f, S::Badge, 24.f, true},
        {LOCTEXT("CatIncinerator", "Incinerators"), LOCTEXT("CatIncineratorDesc", "Burn combustible waste for energy"), TEXT("In"), 1.f, 0.4f, 0.12f, S::Disc, 20.f, false},
        {LOCTEXT("CatLandfill", "Landfills"), LOCTEXT("CatLandfillDesc", "Takes nearly everything, low pay"), TEXT("L"), 0.66f, 0.47f, 0.26f, S::Disc, 20.f, false},
        {LOCTEXT("CatIronworks", "Ironworks"), LOCTEXT("CatIronworksDesc", "Foundries and smelters buying metal and glass"), TEXT("Fe"), 0.6f, 0.68f, 0.8f, S::Disc, 20.f, false},
        {LOCTEXT("CatFactory", "Factories"), LOCTEXT("CatFactoryDesc", "Manufacturers and processing plants"), TEXT("Fa"), 0.64f, 0.42f, 0.98f, S::Disc, 20.f, false},
        {LOCTEXT("CatExport", "Ports & Depots"), LOCTEXT("CatExportDesc", "Port, train depot and spaceport exports"), TEXT("Ex"), 0.96f, 0.36f, 0.68f, S::Disc, 20.f, false},
        {LOCTEXT("CatContainers", "Containers & Skips"), LOCTEXT("CatContainersDesc", "Drop-off containers and recycling points"), TEXT("C"), 0.38f, 0.86f, 0.36f, S::Disc, 16.f, false},
        {LOCTEXT("CatFuel", "Fuel Stations"), LOCTEXT("CatFuelDesc", "Refuel your truck"), TEXT("P"), 0.25f, 0.82f, 0.95f, S::Disc, 16.f, false},
        {LOCTEXT("CatServices", "Workshops & Showroom"), LOCTEXT("CatServicesDesc", "Upgrades, repairs and new vehicles"), TEXT("S"), 0.86f, 0.88f, 0.92f, S::Disc, 16.f, false},
        {LOCTEXT("CatWeighbridge", "Weighbridges & Gates"), LOCTEXT("CatWeighbridgeDesc", "Tolls, weigh-ins and access gates"), TEXT("="), 0.8f, 0.9f, 0.3f, S::Disc, 16.f, false},
        {LOCTEXT("CatRestoration", "Restoration Sites"), LOCTEXT("CatRestorationDesc", "Region restoration projects"), TEXT("R"), 1.f, 0.56f, 0.48f, S::Disc, 16.f, false},
        {LOCTEXT("CatBins", "Bins"), LOCTEXT("CatBinsDesc", "Bins and other waste to collect"), TEXT(""), 0.75f, 0.78f, 0.82f, S::Dot, 7.f, false},
        {LOCTEXT("CatTraffic", "Traffic"), LOCTEXT("CatTrafficDesc", "Other cars on the road"), TEXT(""), 0.55f, 0.75f, 1.f, S::Dot, 8.f, false},
        {LOCTEXT("CatWasteArea", "Waste Area Overlay"), LOCTEXT("CatWasteAreaDesc", "Area status circle; bins and litter coloured by fill"), TEXT(""), 1.f, 0.8f, 0.15f, S::Dot, 10.f, false},
        {LOCTEXT("CatBuildings", "Houses & Flats"), LOCTEXT("CatBuildingsDesc", "Outlines of houses, flats and other buildings"), TEXT(""), 0.93f, 0.88f, 0.8f, S::Dot, 10.f, false},
        {LOCTEXT("CatTrees", "Trees"), LOCTEXT("CatTreesDesc", "Trees and woodland"), TEXT(""), 0.16f, 0.42f, 0.18f, S::Dot, 10.f, false},
    };
    TArray<FMinimapCategoryInfo> Table;
    for (const FRow& Row : Rows)
    {
        FMinimapCategoryInfo& Info = Table.AddDefaulted_GetRef();
        Info.Name = Row.Name;
        Info.Description = Row.Description;
        Info.Glyph = Row.Glyph;
        Info.Color = FLinearColor(Row.R, Row.G, Row.B, 1.f);
        Info.Shape = Row.Shape;
        Info.Size = Row.Size;
        Info.bPinToRim = Row.bPin;
    }
    return Table;
}

const FMinimapCategoryInfo& UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory Category)
{
    static const TArray<FMinimapCategoryInfo> Table = BuildMinimapCategoryTable();
    const int32 Index = FMath::Min(int32(Category), int32(EMinimapCategory::Trees));
    return Table[Index];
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

bool UMinimapHUDWidget::IsMarkerDrawnBefore(const FMinimapPlace& A, const FMinimapPlace& B)
{
    // Dot 2 -> layer 0, Disc 1 -> layer 1, Badge 0 -> layer 2.
    auto LayerOf = [](const FMinimapPlace& P) { return 2 - int32(GetCategoryInfo(P.Category).Shape); };
    return LayerOf(A) < LayerOf(B);
}

bool MeshNameHasKeyword(const UObject* Object, const TArray<FString>& Keywords)
{
    return Object && URoadNetworkSubsystem::MeshNameMatchesKeywords(Object->GetName(), Keywords);
}

FString FormatDistanceMetres(double Metres)
{
    if (Metres >= 1000.0) return FString::Printf(TEXT("%.1f km"), Metres * 0.001);
    return FString::Printf(TEXT("%d m"), int32(std::floor(Metres + 0.5)));
}

bool PushOutOfObstacles(const FMinimapPushOut& Layout, bool bVertical, FVector2D& InOutCentre)
{
    constexpr double Margin = 10.0;
    const FVector2D H = Layout.HalfExtents;
    const double Direction = bVertical ? Layout.PushDirection.Y : Layout.PushDirection.X;
    int32 Moves = 0;
    for (;;)
    {
        const FVector2D Min = InOutCentre - H - FVector2D(Margin, Margin);
        const FVector2D Max = InOutCentre + H + FVector2D(Margin, Margin);
        double Depth = 0.0;
        for (const FBox2D& Obstacle : Layout.Obstacles)
        {
            if (Obstacle.Max.X < Min.X || Obstacle.Min.X > Max.X || Obstacle.Max.Y < Min.Y || Obstacle.Min.Y > Max.Y) continue;
            double D;
            if (bVertical)
                D = Direction < 0.0 ? Max.Y - Obstacle.Min.Y : Obstacle.Max.Y - Min.Y;
            else
                D = Direction < 0.0 ? Max.X - Obstacle.Min.X : Obstacle.Max.X - Min.X;
            Depth = FMath::Max(Depth, D);
        }
        if (Depth <= 0.0) break;
        if (Moves >= 24) return false;
        (bVertical ? InOutCentre.Y : InOutCentre.X) += Direction < 0.0 ? -Depth : Depth;
        ++Moves;
    }
    const FBox2D& S = Layout.ScreenBounds;
    return InOutCentre.X - H.X >= S.Min.X - 1.0 && InOutCentre.Y - H.Y >= S.Min.Y - 1.0 && InOutCentre.X + H.X <= S.Max.X + 1.0 &&
           InOutCentre.Y + H.Y <= S.Max.Y + 1.0;
}

// ---------------------------------------------------------------------------------------------------------------
// Life

void UMinimapHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    MapFrame = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("MapFrame"));
    // The frame only holds the map's place on screen; the map itself is painted by the widget.
    MapFrame->Background.DrawAs = ESlateBrushDrawType::NoDrawType;
    Root->AddChild(MapFrame);
    SetVisibility(ESlateVisibility::HitTestInvisible);

    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    ViewRadiusCm = Settings->ViewRadiusMetres * 100.f;
    MapRadiusPx = Settings->MapDiameter * 0.5f;
    MapYawDegrees = Settings->NorthYawDegrees;

    LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddWeakLambda(
        this, [this](ULevel*, UWorld* ChangedWorld) { MarkGeometryDirtyOnLevelChange(ChangedWorld); });
    LevelRemovedHandle = FWorldDelegates::LevelRemovedFromWorld.AddWeakLambda(
        this, [this](ULevel*, UWorld* ChangedWorld) { MarkGeometryDirtyOnLevelChange(ChangedWorld); });
}

void UMinimapHUDWidget::NativeDestruct()
{
    UnbindJobEvents();
    ReleaseMapCamera();
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    FWorldDelegates::LevelRemovedFromWorld.Remove(LevelRemovedHandle);
    LevelAddedHandle.Reset();
    LevelRemovedHandle.Reset();
    Super::NativeDestruct();
}

void UMinimapHUDWidget::MarkGeometryDirtyOnLevelChange(UWorld* ChangedWorld)
{
    if (ChangedWorld && ChangedWorld == GetWorld()) bGeometryDirty = true;
}

void UMinimapHUDWidget::BindJobEvents()
{
    UWorld* World = GetWorld();
    if (!World) return;
    if (!BoundContractSubsystem.IsValid())
    {
        if (UFactoryContractSubsystem* Contracts = World->GetSubsystem<UFactoryContractSubsystem>())
        {
            Contracts->OnContractGenerated.AddUniqueDynamic(this, &UMinimapHUDWidget::HandleContractGenerated);
            BoundContractSubsystem = Contracts;
        }
    }
    if (!BoundRandomEventSubsystem.IsValid())
    {
        if (URandomEventSubsystem* Events = World->GetSubsystem<URandomEventSubsystem>())
        {
            Events->OnRandomEventStarted.AddUniqueDynamic(this, &UMinimapHUDWidget::HandleRandomEventStarted);
            BoundRandomEventSubsystem = Events;
        }
    }
}

void UMinimapHUDWidget::UnbindJobEvents()
{
    if (UFactoryContractSubsystem* Contracts = BoundContractSubsystem.Get())
        Contracts->OnContractGenerated.RemoveDynamic(this, &UMinimapHUDWidget::HandleContractGenerated);
    if (URandomEventSubsystem* Events = BoundRandomEventSubsystem.Get())
        Events->OnRandomEventStarted.RemoveDynamic(this, &UMinimapHUDWidget::HandleRandomEventStarted);
    BoundContractSubsystem.Reset();
    BoundRandomEventSubsystem.Reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Pings

void UMinimapHUDWidget::AddPing(EMinimapPingKind Kind, const FVector& Location, bool bAtVehicle)
{
    for (const FMinimapPing& Ping : Pings)
    {
        if (Ping.Kind == Kind && Ping.bAtVehicle == bAtVehicle && GroundDistanceSquared(Ping.Location, Location) < 250000.0) return;
    }
    if (Kind == EMinimapPingKind::NewJob)
    {
        if (const UWorld* World = GetWorld())
        {
            const double Now = World->GetTimeSeconds();
            if (Now - LastNewJobPingTime < 2.5) return;
            LastNewJobPingTime = Now;
        }
    }
    if (Pings.Num() >= 6) Pings.RemoveAt(0);
    FMinimapPing& Ping = Pings.AddDefaulted_GetRef();
    Ping.Kind = Kind;
    Ping.Location = Location;
    Ping.bAtVehicle = bAtVehicle;
    Ping.AgeSeconds = 0.f;
}

void UMinimapHUDWidget::HandleContractGenerated(const FFactoryContract& Contract)
{
    if (const AWasteBin* Bin = Cast<AWasteBin>(Contract.CleanupTarget.Get()))
        AddPing(EMinimapPingKind::NewJob, Bin->GetHomeLocation(), false);
    else
        AddPing(EMinimapPingKind::NewJob, ViewCentre, true);
}

void UMinimapHUDWidget::HandleRandomEventStarted(const FActiveRandomEvent& Event)
{
    AddPing(EMinimapPingKind::NewJob, Event.Location, false);
}

void UMinimapHUDWidget::ShowTestPings()
{
    const APawn* Pawn = GetOwningPlayerPawn();
    const USceneComponent* Root = Pawn ? Pawn->GetRootComponent() : nullptr;
    if (!Pawn) return;
    auto Flat = [](FVector V) {
        V.Z = 0.0;
        const double Length = V.Size();
        if (Length < 1e-4) return FVector(0.0, 0.0, 0.0);
        return std::fabs(Length - 1.0) < 1e-9 ? V : V / Length;
    };
    const FVector Forward = Root ? Flat(Root->GetForwardVector()) : FVector(0.0, 0.0, 0.0);
    const FVector Right = Root ? Flat(Root->GetRightVector()) : FVector(0.0, 0.0, 0.0);
    LastNewJobPingTime = -100.0;
    AddPing(EMinimapPingKind::GoldenNearby, ViewCentre, true);
    AddPing(EMinimapPingKind::NewJob, ViewCentre + Forward * double(ViewRadiusCm) * 0.5, false);
    AddPing(EMinimapPingKind::Overflow, ViewCentre + Right * double(ViewRadiusCm) * 0.5, false);
}

void UMinimapHUDWidget::ConsoleTestPing(const TArray<FString>&, UWorld* World)
{
    int32 Shown = 0;
    for (TObjectIterator<UMinimapHUDWidget> It; It; ++It)
    {
        if (It->GetWorld() != World) continue;
        It->ShowTestPings();
        ++Shown;
    }
    UE_LOG(LogKelpmoor, Display, TEXT("Minimap.TestPing: pings shown on %d minimap(s)"), Shown);
}

void UMinimapHUDWidget::UpdatePings(float DeltaSeconds)
{
    for (int32 I = Pings.Num() - 1; I >= 0; --I)
    {
        Pings[I].AgeSeconds += DeltaSeconds;
        if (Pings[I].bAtVehicle) Pings[I].Location = ViewCentre;
        if (Pings[I].AgeSeconds >= PingLifetimeSeconds) Pings.RemoveAt(I);
    }
    GoldenPingCooldownSeconds = FMath::Max(0.f, GoldenPingCooldownSeconds - DeltaSeconds);
    GoldenCheckSeconds -= DeltaSeconds;
    if (GoldenCheckSeconds > 0.f) return;
    GoldenCheckSeconds = GoldenCheckInterval;
    if (GoldenPingCooldownSeconds > 0.f) return;
    for (const TWeakObjectPtr<AActor>& Weak : GoldenBins)
    {
        const AActor* Bin = Weak.Get();
        if (Bin && GroundDistanceSquared(Bin->GetActorLocation(), ViewCentre) <= GoldenPingRangeCm * GoldenPingRangeCm)
        {
            AddPing(EMinimapPingKind::GoldenNearby, ViewCentre, true);
            GoldenPingCooldownSeconds = GoldenPingCooldown;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Gathering

FLinearColor UMinimapHUDWidget::GetTrafficMarkerColor(const ATrafficCar* Car)
{
    UClass* Class = Car ? Car->GetClass() : nullptr;
    if (const FLinearColor* Cached = TrafficColorCache.Find(Class)) return *Cached;
    const FLinearColor Color = GetCategoryInfo(EMinimapCategory::Traffic).Color;
    TrafficColorCache.Add(Class, Color);
    return Color;
}

void UMinimapHUDWidget::GatherTrafficMarkers()
{
    TrafficMarkers.Reset();
    const USorvoGameUserSettings* User = UserSettings();
    if (User && !User->IsMinimapCategoryShown(EMinimapCategory::Traffic)) return;
    const UWorld* World = GetWorld();
    if (!World) return;
    const double Range = 1.2 * double(ViewRadiusCm);
    for (const TWeakObjectPtr<ATrafficCar>& Weak : TrafficCars)
    {
        const ATrafficCar* Car = Weak.Get();
        if (!Car) continue;
        const FVector Location = Car->GetActorLocation();
        if (GroundDistanceSquared(Location, ViewCentre) > Range * Range) continue;
        FMinimapTrafficMarker& Marker = TrafficMarkers.AddDefaulted_GetRef();
        Marker.Location = Location;
        Marker.YawDegrees = float(Car->GetActorRotation().Yaw);
        Marker.Color = GetTrafficMarkerColor(Car);
    }
}

void UMinimapHUDWidget::RefreshPlaces()
{
    Places.Reset();
    UWorld* World = GetWorld();
    if (!World) return;
    const bool bBins = IsShown(EMinimapCategory::CollectionPoints);
    for (int32 I = 0; I < PlaceActors.Num(); ++I)
    {
        AActor* Actor = PlaceActors[I].Get();
        if (!Actor) continue;
        const EMinimapCategory Category = PlaceCategories[I];
        if (Category == EMinimapCategory::CollectionPoints)
        {
            const AWasteBin* Bin = static_cast<const AWasteBin*>(Actor);
            if (Bin->bIsOverflowBin && !PingedOverflowBins.Contains(Actor))
            {
                PingedOverflowBins.Add(Actor);
                AddPing(EMinimapPingKind::Overflow, Actor->GetActorLocation(), false);
            }
            if (!bBins) continue;
        }
        if (!IsShown(Category)) continue;
        FMinimapPlace& Place = Places.AddDefaulted_GetRef();
        Place.Category = Category;
        Place.Actor = Actor;
        Place.Location = Actor->GetActorLocation();
    }
    if (IsShown(EMinimapCategory::Objective))
    {
        UWayfindingSubsystem* Wayfinding = World->GetSubsystem<UWayfindingSubsystem>();
        const APawn* Pawn = GetOwningPlayerPawn();
        if (Wayfinding && Pawn)
        {
            const TArray<FWayfindingTarget>& Targets = Wayfinding->GetTargets(Pawn);
            if (!Targets.IsEmpty())
            {
                FMinimapPlace& Place = Places.AddDefaulted_GetRef();
                Place.Category = EMinimapCategory::Objective;
                Place.Location = Targets[0].Location;
                Place.Actor = Targets[0].Actor;
                Place.Label = FText::AsCultureInvariant(FormatDistanceMetres(Targets[0].Distance * 0.01));
            }
        }
    }
    std::stable_sort(Places.begin(), Places.end(), &UMinimapHUDWidget::IsMarkerDrawnBefore);
    for (auto It = PingedOverflowBins.CreateIterator(); It; ++It)
        if (!It->IsValid()) It.RemoveCurrent();
}

void UMinimapHUDWidget::RefreshGeometry(bool bForce)
{
    UWorld* World = GetWorld();
    if (!World) return;
    // The walk over every actor: the actors the place and traffic passes read.
    PlaceActors.Reset();
    PlaceCategories.Reset();
    TrafficCars.Reset();
    GoldenBins.Reset();
    int32 ActorCount = 0;
    for (FActorIterator It(World); It; ++It)
    {
        AActor* Actor = *It;
        ++ActorCount;
        if (ATrafficCar* Car = Cast<ATrafficCar>(Actor))
        {
            TrafficCars.Add(Car);
            continue;
        }
        if (Actor->IsA(AGoldenCommercialWheelieBin::StaticClass())) GoldenBins.Add(Actor);
        if (ADayNightCycleManager* Clock = Cast<ADayNightCycleManager>(Actor)) ClockActor = Clock;
        const EMinimapCategory Category = CategoryOf(Actor);
        if (Category != EMinimapCategory::Count)
        {
            PlaceActors.Add(Actor);
            PlaceCategories.Add(Category);
        }
    }
    // The town's roads, buildings and trees stand still: their shapes are measured again only when a level
    // came or went or the world's actors changed in number.
    if (!bForce && ActorCount == GeometryActorCount) return;
    GeometryActorCount = ActorCount;
    MapShapes.Reset();
    RoadWorldLines.Reset();
    RoadWorldWidths.Reset();
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    if (URoadNetworkSubsystem* Roads = World->GetSubsystem<URoadNetworkSubsystem>())
    {
        Roads->EnsureBuilt();
        for (const FRoadPiece& Piece : Roads->Pieces)
        {
            TArray<FVector2D>& Line = RoadWorldLines.AddDefaulted_GetRef();
            for (const FVector& Point : Piece.Points) Line.Add(FVector2D(Point.X, Point.Y));
            RoadWorldWidths.Add(Piece.bDual ? DualRoadWidthCm : SingleRoadWidthCm);
        }
    }
    const double MinSize = Settings->BuildingMinSizeMetres * 100.0;
    const double MinHeight = Settings->BuildingMinHeightMetres * 100.0;
    for (FActorIterator It(World); It; ++It)
    {
        if (It->IsA(ATrafficCar::StaticClass())) continue;
        for (UActorComponent* Component : It->GetComponents())
        {
            const UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Component);
            UStaticMesh* Mesh = MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
            if (!Mesh || !MeshComponent->IsVisible()) continue;
            uint8 Class = 0;
            if (const uint8* Cached = MeshClassCache.Find(Mesh))
                Class = *Cached;
            else
            {
                Class = MeshNameHasKeyword(Mesh, Settings->RoadMeshKeywords) ? 1 : MeshNameHasKeyword(Mesh, Settings->TreeMeshKeywords) ? 2 : 0;
                MeshClassCache.Add(Mesh, Class);
            }
            const FBox Bounds = MeshComponent->GetComponentBounds();
            const FVector Size = Bounds.GetSize();
            if (Class == 0 && (!Settings->bDrawBuildings || FMath::Min(Size.X, Size.Y) < MinSize || Size.Z < MinHeight)) continue;
            // The footprint of the mesh's own box, turned with the component.
            const FVector Scale = MeshComponent->GetComponentScale();
            const FVector Local = Mesh->GetBounds().GetSize();
            FMinimapMapShape& Shape = MapShapes.AddDefaulted_GetRef();
            const FVector Centre = Bounds.GetCenter();
            Shape.X = Centre.X;
            Shape.Y = Centre.Y;
            Shape.SizeX = std::fabs(Local.X * Scale.X);
            Shape.SizeY = std::fabs(Local.Y * Scale.Y);
            Shape.YawDegrees = float(MeshComponent->GetComponentRotation().Yaw);
            Shape.bRoad = Class == 1;
            Shape.bTree = Class == 2;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Tick and layout

FVector2D UMinimapHUDWidget::WorldToMinimap(const FVector& WorldLocation) const
{
    const double DX = WorldLocation.X - ViewCentre.X;
    const double DY = WorldLocation.Y - ViewCentre.Y;
    // Turn so that the map's yaw points up the screen: world forward of that yaw maps to (0, -1).
    const double Yaw = FMath::DegreesToRadians(double(MapYawDegrees));
    const double Ahead = DX * std::cos(Yaw) + DY * std::sin(Yaw);
    const double Side = -DX * std::sin(Yaw) + DY * std::cos(Yaw);
    const double Scale = double(MapRadiusPx) / FMath::Max(double(ViewRadiusCm), 1.0);
    return FVector2D(Side * Scale, -Ahead * Scale);
}

void UMinimapHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const USorvoGameUserSettings* User = UserSettings();
    const bool bEnabled = Settings->bEnabled && (!User || User->bMinimapEnabled);
    const APawn* Pawn = GetOwningPlayerPawn();
    bHasVehicle = Pawn != nullptr;
    if (!bEnabled || !Pawn)
    {
        bScreenRectValid = false;
        if (MapCamera) ReleaseMapCamera();
        return;
    }
    UWorld* World = GetWorld();
    WorldTime = World ? World->GetTimeSeconds() : 0.0;

    ViewCentre = Pawn->GetActorLocation();
    VehicleYawDegrees = float(Pawn->GetActorRotation().Yaw);
    SpeedKmh = float(Pawn->GetVelocity().Size() * 0.036);
    const float TargetYaw = Settings->bRotateWithVehicle ? VehicleYawDegrees : Settings->NorthYawDegrees;
    const float YawStep = FMath::Clamp(12.f * InDeltaTime, 0.f, 1.f);
    MapYawDegrees += FMath::FindDeltaAngleDegrees(MapYawDegrees, TargetYaw) * YawStep;
    MapYawDegrees = FRotator::NormalizeAxis(MapYawDegrees);
    const float Zoom = Settings->AutoZoomFullSpeedKmh > 0.f ? FMath::Clamp(SpeedKmh / Settings->AutoZoomFullSpeedKmh, 0.f, 1.f) : 0.f;
    const float TargetRadius = 100.f * FMath::Lerp(Settings->ViewRadiusMetres, Settings->MaxViewRadiusMetres, Zoom);
    ViewRadiusCm += (TargetRadius - ViewRadiusCm) * FMath::Clamp(2.f * InDeltaTime, 0.f, 1.f);

    UpdatePings(InDeltaTime);
    BindJobEvents();
    if (bGeometryDirty || WorldTime - LastGeometryRefreshTime >= Settings->MapGeometryRefreshSeconds)
    {
        const bool bForce = bGeometryDirty;
        bGeometryDirty = false;
        LastGeometryRefreshTime = WorldTime;
        RefreshGeometry(bForce);
    }
    if (WorldTime - LastPlacesRefreshTime >= Settings->PlacesRefreshSeconds)
    {
        LastPlacesRefreshTime = WorldTime;
        RefreshPlaces();
    }
    TrafficGatherSeconds -= InDeltaTime;
    if (TrafficGatherSeconds <= 0.f)
    {
        TrafficGatherSeconds = TrafficGatherIntervalSeconds;
        GatherTrafficMarkers();
    }
    if (Settings->bUseSceneCapture)
    {
        EnsureMapCamera();
        if (MapCamera)
        {
            const float Height = FMath::Max(Settings->CameraHeightMetres * 100.f, 1000.f);
            MapCamera->SetActorLocationAndRotation(ViewCentre + FVector(0.0, 0.0, Height), FRotator(-90.0, MapYawDegrees, 0.0));
            if (USceneCaptureComponent2D* Capture = MapCamera->Capture)
            {
                Capture->OrthoWidth = 2.f * ViewRadiusCm;
                Capture->FOVAngle = FMath::RadiansToDegrees(2.f * std::atan(ViewRadiusCm / Height));
                Capture->HiddenActors.Reset();
                Capture->HiddenActors.Add(const_cast<APawn*>(Pawn));
            }
        }
    }
    UpdateLayout(MyGeometry);
}

void UMinimapHUDWidget::UpdateLayout(const FGeometry& MyGeometry)
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const USorvoGameUserSettings* User = UserSettings();
    const EMinimapCorner Corner = User ? User->MinimapCorner : EMinimapCorner::TopRight;
    MapRadiusPx = Settings->MapDiameter * 0.5f;
    const FVector2D Size = MyGeometry.GetLocalSize();
    if (Size.X < 1.0 || Size.Y < 1.0) return;
    const double R = MapRadiusPx;
    const double Now = FPlatformTime::Seconds();
    if (!bLayoutPlaced || Corner != LastLayoutCorner || Now - LastLayoutTime >= 0.25)
    {
        const bool bLeft = Corner == EMinimapCorner::TopLeft || Corner == EMinimapCorner::BottomLeft;
        const bool bTop = Corner == EMinimapCorner::TopLeft || Corner == EMinimapCorner::TopRight;
        const FVector2D Preferred(bLeft ? Settings->ScreenMargin.X + R : Size.X - Settings->ScreenMargin.X - R,
                                  bTop ? Settings->ScreenMargin.Y + R : Size.Y - Settings->ScreenMargin.Y - R);
        FVector2D Chosen = Preferred;
        if (Settings->bAvoidHUDReadouts)
        {
            FMinimapPushOut Push;
            Push.HalfExtents = FVector2D(R, R);
            Push.PushDirection = FVector2D(bLeft ? 1.0 : -1.0, bTop ? 1.0 : -1.0);
            Push.ScreenBounds = FBox2D(FVector2D(0.0, 0.0), Size);
            GatherVehicleHUDObstacles(this, MyGeometry, Push.Obstacles);
            FVector2D Horizontal = Preferred, Vertical = Preferred;
            const bool bHorizontal = PushOutOfObstacles(Push, false, Horizontal);
            const bool bVerticalOk = PushOutOfObstacles(Push, true, Vertical);
            if (bHorizontal && bVerticalOk)
                Chosen = FVector2D::DistSquared(Horizontal, Preferred) <= FVector2D::DistSquared(Vertical, Preferred) ? Horizontal : Vertical;
            else if (bHorizontal)
                Chosen = Horizontal;
            else if (bVerticalOk)
                Chosen = Vertical;
        }
        const bool bFirst = !bLayoutPlaced || Corner != LastLayoutCorner;
        LayoutCentre = Chosen;
        LastLayoutTime = Now;
        LastLayoutCorner = Corner;
        if (bFirst) MapCentre = Chosen;
        bLayoutPlaced = true;
    }
    const double Ease = FMath::Clamp(12.0 * double(GetWorld() ? GetWorld()->GetDeltaSeconds() : 1.0 / 60.0), 0.0, 1.0);
    MapCentre += (LayoutCentre - MapCentre) * Ease;
    ScreenRect = FBox2D(MapCentre - FVector2D(R, R), MapCentre + FVector2D(R, R));
    bScreenRectValid = true;
    if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(MapFrame->Slot))
    {
        Slot->SetPosition(ScreenRect.Min);
        Slot->SetSize(FVector2D(2.0 * R, 2.0 * R));
    }
}

bool UMinimapHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    if (!bHasVehicle || !bLayoutPlaced || !bScreenRectValid || !IsVisible()) return false;
    const FGeometry& Geometry = GetCachedGeometry();
    if (Geometry.GetLocalSize().X <= 0.0) return false;
    OutRect = FBox2D(Geometry.LocalToAbsolute(ScreenRect.Min), Geometry.LocalToAbsolute(ScreenRect.Max));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Map camera

void UMinimapHUDWidget::EnsureMapCamera()
{
    UWorld* World = GetWorld();
    if (MapCamera || !World) return;
    FActorSpawnParameters Params;
    // Spawned actors are named uniquely after their class ("MinimapCamera_<n>").
    Params.Owner = GetOwningPlayer();
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    MapCamera = World->SpawnActor<AMinimapCamera>(AMinimapCamera::StaticClass(), ViewCentre, FRotator(-90.0, MapYawDegrees, 0.0), Params);
    if (MapCamera && !MapCamera->RenderTarget)
    {
        ReleaseMapCamera();
        return;
    }
    if (MapCamera)
    {
        MapBrush = FSlateBrush();
        MapBrush.DrawAs = ESlateBrushDrawType::Image;
        MapBrush.SetResourceObject(MapCamera->RenderTarget);
        MapBrush.SetImageSize(FVector2D(MapCamera->RenderTarget->SizeX, MapCamera->RenderTarget->SizeY));
    }
}

void UMinimapHUDWidget::ReleaseMapCamera()
{
    if (MapCamera && IsValid(MapCamera)) MapCamera->Destroy();
    MapCamera = nullptr;
    MapBrush.SetResourceObject(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void UMinimapHUDWidget::PaintRoadLayerPass(FMinimapPainter& Painter, float WidthFactor, const FLinearColor& Tint, double PixelsPerCm,
                                           double ClipRadius) const
{
    static const FSlateBrush Cap = RoundBrush();
    static const FSlateBrush Box = MakeColorBrush(FLinearColor::White);
    for (const FMinimapRoadLine& Line : RoadLines)
    {
        if (Line.Points.Num() < 2) continue;
        const float Thickness = Line.WidthPx * WidthFactor;
        TArray<FVector2D> Points;
        Points.Reserve(Line.Points.Num());
        for (const FVector2D& P : Line.Points) Points.Add(MapCentre + P);
        Painter.PaintLines(Points, Tint, Thickness);
        Painter.PaintBox(Points[0], FVector2D(Thickness, Thickness), Cap, 0.f, Tint);
        Painter.PaintBox(Points.Last(), FVector2D(Thickness, Thickness), Cap, 0.f, Tint);
    }
    const double S = WidthFactor >= 1.f ? 1.0 : 0.86;
    for (const FMinimapMapShape& Shape : MapShapes)
    {
        if (!Shape.bRoad) continue;
        const FVector2D Offset = WorldToMinimap(FVector(Shape.X, Shape.Y, 0.0));
        const FVector2D Drawn(Shape.SizeX * PixelsPerCm * S, Shape.SizeY * PixelsPerCm * S);
        if (Offset.Size() - Drawn.Size() * 0.5 > ClipRadius) continue;
        Painter.PaintBox(MapCentre + Offset, Drawn, Box, Shape.YawDegrees - MapYawDegrees, Tint);
    }
    Painter.NextLayer();
}

int32 UMinimapHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    // A pass that only ticks the widgets draws nothing: the map is not built for it.
    if (OutDrawElements.IsDiscarding() || !bScreenRectValid || !bHasVehicle) return Layer;
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    UMinimapHUDWidget* Self = const_cast<UMinimapHUDWidget*>(this);
    FMinimapPainter Painter(AllottedGeometry, OutDrawElements, Layer + 1);
    const double R = MapRadiusPx;
    const double PixelsPerCm = R / FMath::Max(double(ViewRadiusCm), 1.0);
    const FVector2D Diameter(2.0 * R, 2.0 * R);

    // Background: a dark rim, then the ground or the captured picture.
    Painter.PaintBox(MapCentre, Diameter + FVector2D(6.0, 6.0), RoundBrush(), 0.f, FLinearColor(0.03f, 0.04f, 0.05f, 0.85f));
    Painter.NextLayer();
    if (Settings->bUseSceneCapture && MapBrush.GetResourceObject())
        Painter.PaintBox(MapCentre, Diameter, MapBrush, 0.f,
                         FLinearColor(Settings->MapBrightness, Settings->MapBrightness, Settings->MapBrightness, 1.f));
    else
        Painter.PaintBox(MapCentre, Diameter, RoundBrush(), 0.f, Settings->MapBackgroundColor);
    Painter.NextLayer();

    // Roads: the lines are clipped to the map's disc point by point.
    if (Settings->bDrawRoads && !Settings->bUseSceneCapture)
    {
        Self->RoadLines.Reset();
        for (int32 I = 0; I < RoadWorldLines.Num(); ++I)
        {
            FMinimapRoadLine Line;
            Line.WidthPx = float(RoadWorldWidths[I] * PixelsPerCm);
            auto Flush = [&]() {
                if (Line.Points.Num() >= 2) Self->RoadLines.Add(Line);
                Line.Points.Reset();
            };
            for (const FVector2D& P : RoadWorldLines[I])
            {
                const FVector2D M = WorldToMinimap(FVector(P.X, P.Y, 0.0));
                if (M.Size() <= R - Line.WidthPx * 0.5)
                    Line.Points.Add(M);
                else
                    Flush();
            }
            Flush();
        }
        PaintRoadLayerPass(Painter, 1.f, Settings->RoadEdgeColor, PixelsPerCm, R);
        PaintRoadLayerPass(Painter, Settings->RoadSurfaceFraction, Settings->RoadColor, PixelsPerCm, R);
    }

    // Buildings, then trees.
    static const FSlateBrush Box = MakeColorBrush(FLinearColor::White);
    static const FSlateBrush Dot = RoundBrush();
    const bool bBuildings = Settings->bDrawBuildings && IsShown(EMinimapCategory::Buildings);
    const bool bTrees = IsShown(EMinimapCategory::Trees);
    for (int32 Pass = 0; Pass < 2; ++Pass)
    {
        for (const FMinimapMapShape& Shape : MapShapes)
        {
            if (Shape.bRoad || Shape.bTree != (Pass == 1) || (Pass == 0 && !bBuildings) || (Pass == 1 && !bTrees)) continue;
            const FVector2D Offset = WorldToMinimap(FVector(Shape.X, Shape.Y, 0.0));
            FVector2D Drawn(Shape.SizeX * PixelsPerCm, Shape.SizeY * PixelsPerCm);
            if (Offset.Size() + Drawn.Size() * 0.5 > R) continue;
            if (Pass == 0)
                Painter.PaintBox(MapCentre + Offset, Drawn, Box, Shape.YawDegrees - MapYawDegrees, Settings->BuildingColor);
            else
            {
                const double D = FMath::Clamp(FMath::Max(Drawn.X, Drawn.Y), 3.0, 12.0);
                Painter.PaintBox(MapCentre + Offset, FVector2D(D, D), Dot, 0.f, Settings->TreeColor);
            }
        }
        Painter.NextLayer();
    }

    // Traffic.
    const float TrafficSize = GetCategoryInfo(EMinimapCategory::Traffic).Size;
    for (const FMinimapTrafficMarker& Marker : TrafficMarkers)
    {
        const FVector2D Offset = WorldToMinimap(Marker.Location);
        if (Offset.Size() > R - TrafficSize * 0.5) continue;
        Painter.PaintBox(MapCentre + Offset, FVector2D(TrafficSize, TrafficSize), RoundBrush(1.f, FLinearColor(0.f, 0.f, 0.f, 0.6f)), 0.f,
                         Marker.Color);
    }
    Painter.NextLayer();

    // Places, in their sorted order; the pinned ones on the rim.
    const FSlateFontInfo GlyphFont(nullptr, 11.f, FName(TEXT("Bold")));
    for (const FMinimapPlace& Place : Places)
    {
        const FMinimapCategoryInfo& Info = GetCategoryInfo(Place.Category);
        const AActor* Actor = Place.Actor.Get();
        FVector2D Offset = WorldToMinimap(Actor && Place.Category != EMinimapCategory::Objective ? Actor->GetActorLocation() : Place.Location);
        float Size = Info.Size;
        float Alpha = 1.f;
        const double Distance = Offset.Size();
        if (Distance > R - Size * 0.5)
        {
            if (!Info.bPinToRim) continue;
            Size *= 0.8f;
            Alpha = 0.85f;
            Offset = Distance > 1e-6 ? Offset * ((R - Size * 0.5) / Distance) : FVector2D(0.0, -(R - Size * 0.5));
        }
        const FVector2D C = MapCentre + Offset;
        const FLinearColor Fill = Faded(Info.Color, Alpha);
        switch (Info.Shape)
        {
        case EMinimapMarkerShape::Dot: Painter.PaintBox(C, FVector2D(Size, Size), RoundBrush(), 0.f, Fill); break;
        case EMinimapMarkerShape::Disc: Painter.PaintBox(C, FVector2D(Size, Size), RoundBrush(1.5f, FLinearColor(0.05f, 0.05f, 0.06f, Alpha)), 0.f, Fill); break;
        case EMinimapMarkerShape::Badge: Painter.PaintBox(C, FVector2D(Size, Size), BadgeBrush(FLinearColor::White), 0.f, Fill); break;
        }
        if (!Info.Glyph.IsEmpty())
        {
            const FLinearColor GlyphColor = Info.Color.GetLuminance() > 0.5f ? FLinearColor(0.04f, 0.05f, 0.06f, Alpha) : Faded(MapLight, Alpha);
            Painter.NextLayer();
            Painter.PaintText(Info.Glyph, C, GlyphFont, GlyphColor);
        }
        Painter.NextLayer();
    }

    // Pings: a ring that widens and fades.
    for (const FMinimapPing& Ping : Pings)
    {
        const FVector2D Offset = WorldToMinimap(Ping.Location);
        if (Offset.Size() > R) continue;
        const float T = FMath::Clamp(std::fmod(Ping.AgeSeconds, 1.2f) / 1.2f, 0.f, 1.f);
        const FLinearColor Color = Ping.Kind == EMinimapPingKind::GoldenNearby ? FLinearColor(1.f, 0.84f, 0.2f, 1.f)
                                   : Ping.Kind == EMinimapPingKind::NewJob    ? FLinearColor(0.3f, 0.85f, 1.f, 1.f)
                                                                              : FLinearColor(1.f, 0.32f, 0.22f, 1.f);
        const double D = 10.0 + 40.0 * T;
        Painter.PaintBox(MapCentre + Offset, FVector2D(D, D), RoundBrush(3.f, Faded(Color, 1.f - T), FLinearColor(0.f, 0.f, 0.f, 0.f)), 0.f,
                         FLinearColor::White);
        Painter.PaintBox(MapCentre + Offset, FVector2D(8.0, 8.0), RoundBrush(), 0.f, Color);
    }
    Painter.NextLayer();

    // The vehicle at the centre, pointing its way.
    const float Heading = VehicleYawDegrees - MapYawDegrees;
    Painter.PaintBox(MapCentre, FVector2D(12.0, 16.0), BadgeBrush(FLinearColor::White), Heading, MapLight);
    Painter.NextLayer();

    // Labels: the objective's distance under its marker.
    const FSlateFontInfo LabelFont(nullptr, 10.f, FName(TEXT("Bold")));
    for (const FMinimapPlace& Place : Places)
    {
        if (Place.Label.IsEmpty()) continue;
        FVector2D Offset = WorldToMinimap(Place.Location);
        if (Offset.Size() > R - 14.0) Offset = Offset * ((R - 14.0) / Offset.Size());
        Painter.PaintText(Place.Label.ToString(), MapCentre + Offset + FVector2D(0.0, 16.0), LabelFont, FLinearColor(1.f, 0.95f, 0.8f, 1.f));
    }
    Painter.NextLayer();

    // Compass: north on the rim.
    const double NorthAngle = FMath::DegreesToRadians(double(Settings->NorthYawDegrees - MapYawDegrees));
    const FVector2D North = MapCentre + FVector2D(std::sin(NorthAngle), -std::cos(NorthAngle)) * (R - 2.0);
    Painter.PaintBox(North, FVector2D(18.0, 18.0), RoundBrush(1.f, MapLight), 0.f, FLinearColor(0.75f, 0.12f, 0.1f, 1.f));
    Painter.NextLayer();
    Painter.PaintText(TEXT("N"), North, FSlateFontInfo(nullptr, 10.f, FName(TEXT("Bold"))), MapLight);
    Painter.NextLayer();

    // Clock: the town's time under the map.
    if (const ADayNightCycleManager* Clock = ClockActor.Get())
    {
        const float Hours = Clock->GetTimeOfDay();
        const int32 H = int32(Hours) % 24;
        const int32 M = FMath::Clamp(int32((Hours - std::floor(Hours)) * 60.f), 0, 59);
        const FVector2D At = MapCentre + FVector2D(0.0, R + 12.0);
        Painter.PaintBox(At, FVector2D(54.0, 20.0), BadgeBrush(FLinearColor(0.f, 0.f, 0.f, 0.f)), 0.f, FLinearColor(0.03f, 0.04f, 0.05f, 0.85f));
        Painter.NextLayer();
        Painter.PaintText(FString::Printf(TEXT("%02d:%02d"), H, M), At, FSlateFontInfo(nullptr, 11.f, FName(TEXT("Bold"))), MapLight);
        Painter.NextLayer();
    }
    return Painter.Layer;
}

#undef LOCTEXT_NAMESPACE

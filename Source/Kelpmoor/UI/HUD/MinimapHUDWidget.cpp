/*
 * Keeps a round minimap of the surroundings of the player's vehicle and draws it with its
 * readouts. NativeTick gathers: it updates the view first, then traffic, pings, geometry, places,
 * objectives, the route, area status and the clock, with the costly parts on timers, and last the
 * placement on screen and the capture camera. NativePaint mostly reads the members the tick left
 * behind and paints from the background up to the text. Both rely on the view centre, view radius
 * and map yaw, with which WorldToMinimap turns world centimetres into pixel offsets from the map's
 * centre.
 */
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Object/ObjectIterator.h"
#include "Engine/Render/SceneCaptureComponent2D.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextureRenderTarget2D.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/PlayerState.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Jobs/AIHelperTruckProxy.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Production/ProductionFactory.h"
#include "Kelpmoor/Regions/RegionRestorationSite.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/MinimapCamera.h"
#include "Kelpmoor/UI/HUD/MinimapPainter.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/Temperature.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"

#define LOCTEXT_NAMESPACE "Minimap"

KP_BEGIN_CLASS(UMinimapHUDWidget)
KP_PROPERTY(MapCamera, Editable)
KP_END_CLASS()

namespace
{
const FLinearColor PillFill(0.035f, 0.04f, 0.05f, 0.92f);
const FLinearColor Gold(1.f, 0.78f, 0.15f, 1.f);
const FLinearColor LightText(0.93f, 0.95f, 0.97f, 1.f);
const FLinearColor DimText(0.93f, 0.95f, 0.97f, 0.55f);
const FLinearColor NoFill(0.f, 0.f, 0.f, 0.f);
// The cosine of 45 degrees, used to set badges on the ring's diagonals: a reach of 127.5 px
// becomes about 90 px sideways and 90 px up or down.
constexpr double Diagonal = 0.7071068;

bool IsShown(EMinimapCategory Category)
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    return !User || User->IsMinimapCategoryShown(Category);
}

// Height is ignored and the result stays squared, so callers compare it with a squared limit, such
// as 6000.0 * 6000.0 for 60 m.
double GroundDistanceSquared(double AX, double AY, double BX, double BY)
{
    const double DX = AX - BX, DY = AY - BY;
    return DX * DX + DY * DY;
}

double GroundDistanceSquared(const FVector& A, const FVector& B) { return GroundDistanceSquared(A.X, A.Y, B.X, B.Y); }

// An angle brought into -180..180.
float Unwind(float Degrees) { return float(FMath::UnwindDegrees(double(Degrees))); }

// A share of the way from Value to Target; within 1e-4 of it, or where a step no longer changes a float,
// the target itself (so a settled value is exactly the target).
float EaseTowards(float Value, float Target, float Share)
{
    const float Gap = Target - Value;
    const float Next = Value + Share * Gap;
    // 1e-8 is the square of 1e-4. The Share > 0 test keeps a frame with no elapsed time from
    // jumping to the target, since such a step leaves the value unchanged as well.
    return Gap * Gap < 1e-8f || (Share > 0.f && Next == Value) ? Target : Next;
}

FVector MinimapRootLocation(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
}

// The first Count characters (code points) of a string.
FString LeftCharacters(const FString& Text, int32 Count)
{
    const std::string& Bytes = Text.Std();
    size_t End = 0;
    for (int32 Seen = 0; End < Bytes.size(); ++End)
    {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and aren't counted, so End stops
        // only at the start of a character or at the end of the text. For the bytes C3 A9 31 and a
        // Count of 1, the loop passes C3 and A9 and stops at index 2, which keeps the two-byte
        // character whole.
        if ((static_cast<unsigned char>(Bytes[End]) & 0xC0) == 0x80) continue;
        if (Seen == Count) break;
        ++Seen;
    }
    return FString(Bytes.substr(0, End).c_str());
}

// Where each kind of place comes from, in the order the places list is built.
enum class EPlaceSource : int8
{
    // None is negative so that the values from Haulage to Collectible can index FoundPlaces
    // directly, with Count as the number of lists. Reordering the values changes which of two
    // crowded places of one category RefreshPlaces keeps.
    None = -1,
    Haulage,
    TruckYard,
    DropOff,
    Production,
    Fuel,
    Services,
    Weighbridge,
    Restoration,
    Collectible,
    Count
};

EPlaceSource PlaceSourceOf(const UClass* Class)
{
    // The first match decides, so for a class that derives from two of these kinds the order of
    // the tests matters. A new kind needs its class in PlaceClasses as well, since
    // ForEachPlaceActor looks up only the classes listed there.
    if (Class->IsChildOf(AHaulageDestination::StaticClass())) return EPlaceSource::Haulage;
    if (Class->IsChildOf(ATruckYardBase::StaticClass())) return EPlaceSource::TruckYard;
    if (Class->IsChildOf(AWasteDropOffPointBase::StaticClass())) return EPlaceSource::DropOff;
    if (Class->IsChildOf(AProductionFactory::StaticClass())) return EPlaceSource::Production;
    if (Class->IsChildOf(APetrolStationBase::StaticClass())) return EPlaceSource::Fuel;
    if (Class->IsChildOf(AMechanicWorkshop::StaticClass()) || Class->IsChildOf(AVehicleShowroom::StaticClass()) ||
        Class->IsChildOf(ARestArea::StaticClass()))
        return EPlaceSource::Services;
    if (Class->IsChildOf(AWasteWeighbridge::StaticClass()) || Class->IsChildOf(AWeighbridgeCheckpoint::StaticClass()) ||
        Class->IsChildOf(AWasteCenterGate::StaticClass()))
        return EPlaceSource::Weighbridge;
    if (Class->IsChildOf(ARegionRestorationSite::StaticClass())) return EPlaceSource::Restoration;
    if (Class->IsChildOf(ACollectibleItem::StaticClass())) return EPlaceSource::Collectible;
    return EPlaceSource::None;
}

// Every class PlaceSourceOf gives a source is one of these.
const TArray<UClass*>& PlaceClasses()
{
    static const TArray<UClass*> Classes = {
        AHaulageDestination::StaticClass(), ATruckYardBase::StaticClass(),    AWasteDropOffPointBase::StaticClass(),
        AProductionFactory::StaticClass(),  APetrolStationBase::StaticClass(), AMechanicWorkshop::StaticClass(),
        AVehicleShowroom::StaticClass(),    ARestArea::StaticClass(),          AWasteWeighbridge::StaticClass(),
        AWeighbridgeCheckpoint::StaticClass(), AWasteCenterGate::StaticClass(), ARegionRestorationSite::StaticClass(),
        ACollectibleItem::StaticClass()};
    return Classes;
}

// The live actors of the place classes, in the order a walk over every actor meets them: level by level,
// through each level's index of where its actors of a class stand, rather than past all the others.
template <typename FVisit>
void ForEachPlaceActor(const UWorld* World, TArray<int32> (&Scratch)[2], FVisit&& Visit)
{
    for (const ULevel* Level : World->GetLevels())
    {
        // Each index is in order already: merged one into the next, an actor of two classes comes once.
        Scratch[0].Reset();
        for (const UClass* Class : PlaceClasses())
        {
            const TArray<int32>& Indices = Level->IndicesOf(Class);
            if (Indices.IsEmpty()) continue;
            Scratch[1].Reset();
            // std::set_union needs both ranges sorted and must write to a third, hence the two
            // buffers that are swapped after each class. {2, 5} joined with {3, 5} gives {2, 3,
            // 5}, so actor 5 is visited once.
            std::set_union(Scratch[0].begin(), Scratch[0].end(), Indices.begin(), Indices.end(), std::back_inserter(Scratch[1]));
            std::swap(Scratch[0], Scratch[1]);
        }
        for (const int32 Index : Scratch[0])
            if (AActor* Actor = Level->Actors[Index]; Actor && !Actor->IsActorBeingDestroyed()) Visit(Actor);
    }
}

EMinimapCategory HaulageCategory(EHaulageDestinationType Type)
{
    switch (Type)
    {
    case EHaulageDestinationType::Landfill: return EMinimapCategory::Landfill;
    case EHaulageDestinationType::Incinerator: return EMinimapCategory::Incinerator;
    case EHaulageDestinationType::Foundry: return EMinimapCategory::Ironworks;
    case EHaulageDestinationType::Factory: return EMinimapCategory::Factory;
    case EHaulageDestinationType::WasteCentre: return EMinimapCategory::WasteCentre;
    case EHaulageDestinationType::RestorationSite: return EMinimapCategory::Restoration;
    default: return EMinimapCategory::Export;
    }
}

// A drop-off point of a site of its own: owned by a haulage destination, or a processing facility.
bool IsSiteDropOff(const AWasteDropOffPointBase* Point)
{
    return Cast<AHaulageDestination>(Point->GetOwner()) != nullptr || Point->IsA(AProcessingFacilityBase::StaticClass());
}

// Per ping kind: lifetime, rings, ring delay, ring life, start and end diameter (a negative end is that many
// map radii), outline width from and to, colour.
struct FPingLook
{
    float Lifetime;
    int32 Rings;
    float RingDelay;
    float RingLife;
    float StartDiameter;
    float EndDiameter;
    float StartWidth;
    float EndWidth;
    FLinearColor Color;
};

const FPingLook& PingLook(EMinimapPingKind Kind)
{
    // Rows are picked by the enum's number. In each row the last ring ends before the lifetime
    // does: the first row starts its second ring at 0.35 s and runs it for 1.3 s, done at 1.65 s
    // of 1.7 s. A longer delay or ring life needs a longer lifetime too, or UpdatePings removes
    // the ping while a ring is still growing.
    static const FPingLook Looks[] = {
        {1.7f, 2, 0.35f, 1.3f, 16.f, -1.7f, 3.f, 1.f, FLinearColor(1.f, 0.82f, 0.2f, 1.f)},
        {1.8f, 3, 0.4f, 0.95f, 8.f, 60.f, 2.5f, 1.f, FLinearColor(0.35f, 0.85f, 1.f, 1.f)},
        {1.2f, 2, 0.28f, 0.7f, 6.f, 46.f, 3.f, 1.f, FLinearColor(1.f, 0.25f, 0.2f, 1.f)},
    };
    return Looks[FMath::Min(int32(Kind), 2)];
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Vocabulary

TArray<FMinimapCategoryInfo> BuildMinimapCategoryTable()
{
    auto Rgb = [](float R, float G, float B) { return FLinearColor(R, G, B, 1.f); };
    // The rows must stand in the order of EMinimapCategory, because GetCategoryInfo uses the
    // enum's number as the index. The three values after the colour are the shape (0 badge, 1
    // disc, 2 dot), the icon size in pixels and whether the icon is pinned to the rim when its
    // place is off the map.
    return TArray<FMinimapCategoryInfo>{
        {LOCTEXT("CatObjective", "Current Objective"), LOCTEXT("CatObjectiveDesc", "Where to take your load, contract or container haul"), TEXT("!"), Rgb(1.f, 0.78f, 0.15f), 1, 20.f, 1},
        {LOCTEXT("CatYard", "Truck Yard"), LOCTEXT("CatYardDesc", "Your base: fleet, office and depot"), TEXT("Y"), Rgb(0.2f, 0.55f, 1.f), 0, 24.f, 1},
        {LOCTEXT("CatWasteCentre", "Waste Centre"), LOCTEXT("CatWasteCentreDesc", "Town waste centre and its containers"), TEXT("W"), Rgb(0.08f, 0.8f, 0.64f), 0, 24.f, 1},
        {LOCTEXT("CatIncinerator", "Incinerators"), LOCTEXT("CatIncineratorDesc", "Burn combustible waste for energy"), TEXT("In"), Rgb(1.f, 0.4f, 0.12f), 1, 20.f, 0},
        {LOCTEXT("CatLandfill", "Landfills"), LOCTEXT("CatLandfillDesc", "Takes nearly everything, low pay"), TEXT("L"), Rgb(0.66f, 0.47f, 0.26f), 1, 20.f, 0},
        {LOCTEXT("CatIronworks", "Ironworks"), LOCTEXT("CatIronworksDesc", "Foundries and smelters buying metal and glass"), TEXT("Fe"), Rgb(0.6f, 0.68f, 0.8f), 1, 20.f, 0},
        {LOCTEXT("CatFactory", "Factories"), LOCTEXT("CatFactoryDesc", "Manufacturers and processing plants"), TEXT("Fa"), Rgb(0.64f, 0.42f, 0.98f), 1, 20.f, 0},
        {LOCTEXT("CatExport", "Ports & Depots"), LOCTEXT("CatExportDesc", "Port, train depot and spaceport exports"), TEXT("Ex"), Rgb(0.96f, 0.36f, 0.68f), 1, 20.f, 0},
        {LOCTEXT("CatContainers", "Containers & Skips"), LOCTEXT("CatContainersDesc", "Drop-off containers and recycling points"), TEXT("C"), Rgb(0.38f, 0.86f, 0.36f), 1, 16.f, 0},
        {LOCTEXT("CatFuel", "Fuel Stations"), LOCTEXT("CatFuelDesc", "Refuel your truck"), TEXT("P"), Rgb(0.25f, 0.82f, 0.95f), 1, 16.f, 0},
        {LOCTEXT("CatServices", "Workshops & Showroom"), LOCTEXT("CatServicesDesc", "Upgrades, repairs and new vehicles"), TEXT("S"), Rgb(0.86f, 0.88f, 0.92f), 1, 16.f, 0},
        {LOCTEXT("CatWeighbridge", "Weighbridges & Gates"), LOCTEXT("CatWeighbridgeDesc", "Tolls, weigh-ins and access gates"), TEXT("="), Rgb(0.8f, 0.9f, 0.3f), 1, 16.f, 0},
        {LOCTEXT("CatRestoration", "Restoration Sites"), LOCTEXT("CatRestorationDesc", "Region restoration projects"), TEXT("R"), Rgb(1.f, 0.56f, 0.48f), 1, 16.f, 0},
        {LOCTEXT("CatBins", "Bins"), LOCTEXT("CatBinsDesc", "Bins and other waste to collect"), TEXT(""), Rgb(0.75f, 0.78f, 0.82f), 2, 7.f, 0},
        {LOCTEXT("CatTraffic", "Traffic"), LOCTEXT("CatTrafficDesc", "Other cars on the road"), TEXT(""), Rgb(0.55f, 0.75f, 1.f), 2, 8.f, 0},
        {LOCTEXT("CatWasteArea", "Waste Area Overlay"), LOCTEXT("CatWasteAreaDesc", "Area status circle; bins and litter coloured by fill"), TEXT(""), Rgb(1.f, 0.8f, 0.15f), 2, 10.f, 0},
        {LOCTEXT("CatBuildings", "Houses & Flats"), LOCTEXT("CatBuildingsDesc", "Outlines of houses, flats and other buildings"), TEXT(""), Rgb(0.93f, 0.88f, 0.8f), 2, 10.f, 0},
        {LOCTEXT("CatTrees", "Trees"), LOCTEXT("CatTreesDesc", "Trees and woodland"), TEXT(""), Rgb(0.16f, 0.42f, 0.18f), 2, 10.f, 0},
    };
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

namespace
{
// Dot 2 -> layer 0, Disc 1 -> layer 1, Badge 0 -> layer 2.
int32 MarkerLayerOf(const FMinimapPlace& Place)
{
    return 2 - int32(UMinimapHUDWidget::GetCategoryInfo(Place.Category).Shape);
}
} // namespace

bool UMinimapHUDWidget::IsMarkerDrawnBefore(const FMinimapPlace& A, const FMinimapPlace& B)
{
    return MarkerLayerOf(A) < MarkerLayerOf(B);
}

bool MeshNameHasKeyword(const UObject* Object, const TArray<FString>& Keywords)
{
    return Object && URoadNetworkSubsystem::MeshNameMatchesKeywords(Object->GetName(), Keywords);
}

FString FormatDistanceMetres(double Metres)
{
    if (Metres >= 1000.0) return FString::Printf(TEXT("%.1f km"), Metres * 0.001);
    return FString::Printf(TEXT("%d m"), MinimapRoundHalfUp(Metres));
}

// Slides a box along one axis, in the sign of PushDirection, until it keeps the margin to every
// obstacle, and reports whether it then still lies on the screen. InOutCentre is moved even when
// the answer is false, so a caller should pass a copy, as ChooseClearCentre does for each axis.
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
            // Takes the deepest overlap of this round, so one move clears all the boxes hit now;
            // the next round catches those the box has slid into. With the box's right edge plus
            // margin at 500 and an obstacle starting at 460, a push to the left moves it by 40.
            Depth = FMath::Max(Depth, D);
        }
        if (Depth <= 0.0) break;
        // Bounds the search: after 24 moves this axis is given up, and the other axis or
        // FindFreeSpot has to serve.
        if (Moves >= 24) return false;
        (bVertical ? InOutCentre.Y : InOutCentre.X) += Direction < 0.0 ? -Depth : Depth;
        ++Moves;
    }
    const FBox2D& S = Layout.ScreenBounds;
    // The margin is left out here and one pixel of slack is allowed, so a box resting on the
    // screen's edge still counts as on screen despite rounding.
    return InOutCentre.X - H.X >= S.Min.X - 1.0 && InOutCentre.Y - H.Y >= S.Min.Y - 1.0 && InOutCentre.X + H.X <= S.Max.X + 1.0 &&
           InOutCentre.Y + H.Y <= S.Max.Y + 1.0;
}

FLinearColor UMinimapHUDWidget::TrafficCarColor(const UClass* Class)
{
    static TMap<const UClass*, FLinearColor> Known;
    // The answer is remembered per class, so the word search runs once for a class and not for
    // each car in each frame. A null class has an empty name and gets the Traffic colour.
    if (const FLinearColor* Cached = Known.Find(Class)) return *Cached;
    struct FWord
    {
        const TCHAR* Word;
        FLinearColor Color;
    };
    // The underscores on both sides make a word match only as a whole part of the name:
    // "Car_Red_01" is red, while "Car_DarkRed_01" has no "_Red_" in it. The first match in the
    // list wins.
    static const FWord Words[] = {
        {TEXT("_DarkPink_"), FLinearColor(0.85f, 0.30f, 0.55f, 1.f)}, {TEXT("_Black_"), FLinearColor(0.22f, 0.23f, 0.26f, 1.f)},
        {TEXT("_Blue_"), FLinearColor(0.25f, 0.50f, 0.95f, 1.f)},     {TEXT("_Brown_"), FLinearColor(0.55f, 0.38f, 0.24f, 1.f)},
        {TEXT("_Grey_"), FLinearColor(0.55f, 0.57f, 0.60f, 1.f)},     {TEXT("_Orange_"), FLinearColor(1.00f, 0.55f, 0.15f, 1.f)},
        {TEXT("_Red_"), FLinearColor(0.90f, 0.20f, 0.18f, 1.f)},      {TEXT("_Silver_"), FLinearColor(0.78f, 0.80f, 0.84f, 1.f)},
        {TEXT("_White_"), FLinearColor(0.95f, 0.95f, 0.95f, 1.f)},    {TEXT("_Yellow_"), FLinearColor(1.00f, 0.85f, 0.20f, 1.f)},
    };
    FLinearColor Color = GetCategoryInfo(EMinimapCategory::Traffic).Color;
    const FString Name = Class ? Class->GetName() : FString();
    for (const FWord& Word : Words)
        if (Name.Contains(Word.Word, ESearchCase::IgnoreCase))
        {
            Color = Word.Color;
            break;
        }
    Known.Add(Class, Color);
    return Color;
}

FLinearColor UMinimapHUDWidget::CrewColor(int32 JoinOrder)
{
    static const FLinearColor Palette[] = {FLinearColor(1.f, 0.42f, 0.2f, 1.f),  FLinearColor(0.35f, 0.9f, 0.45f, 1.f),
                                           FLinearColor(0.95f, 0.35f, 0.75f, 1.f), FLinearColor(0.3f, 0.85f, 0.95f, 1.f),
                                           FLinearColor(0.75f, 0.55f, 1.f, 1.f),  FLinearColor(1.f, 0.9f, 0.3f, 1.f)};
    // Join orders count from 1, and 0 or less is treated as 1. With six colours, order 7 gets the
    // first one again.
    return Palette[(FMath::Max(JoinOrder, 1) - 1) % 6];
}

FVector2D UMinimapHUDWidget::MeasureText(const FString& Text, const FSlateFontInfo& Font)
{
    return FUIFontMeasure::Get().Measure(Text, Font);
}

FString UMinimapHUDWidget::HeadingSectorText(float HeadingDegrees)
{
    static const TCHAR* Sectors[] = {TEXT("N"), TEXT("NE"), TEXT("E"), TEXT("SE"), TEXT("S"), TEXT("SW"), TEXT("W"), TEXT("NW")};
    double H = std::fmod(double(HeadingDegrees), 360.0);
    if (H < 0.0) H += 360.0;
    // Rounding to the nearest 45 degrees centres each sector on its direction. 350 gives 7.78,
    // rounded to 8, and the remainder by 8 brings it back to N; without the remainder the index
    // would leave the table.
    return Sectors[MinimapRoundHalfUp(H / 45.0) % 8];
}

FString UMinimapHUDWidget::HeadingDegreesText(float HeadingDegrees)
{
    double H = std::fmod(double(HeadingDegrees), 360.0);
    if (H < 0.0) H += 360.0;
    return FString::Printf(TEXT("%03d°"), MinimapRoundHalfUp(H) % 360);
}

FString UMinimapHUDWidget::ObjectiveLabelText(const FString& Label)
{
    // Twenty-one characters and the ellipsis make 22, the length that is let through whole, so a
    // shortened label is no longer than the longest unshortened one. Characters are counted and
    // not bytes, which matters for accented text.
    if (KpUtf8Length(Label) <= 22) return Label;
    return LeftCharacters(Label, 21) + TEXT("…");
}

FString UMinimapHUDWidget::DayText(int32 DayNumber)
{
    static const TCHAR* Days[] = {TEXT("MON"), TEXT("TUE"), TEXT("WED"), TEXT("THU"), TEXT("FRI"), TEXT("SAT"), TEXT("SUN")};
    // Day 1 is MON and day 8 is MON again. Adding 7 before the second remainder handles day
    // numbers below 1, because C++ keeps the sign: for day 0, -1 % 7 is -1, which becomes 6, SUN.
    return Days[((DayNumber - 1) % 7 + 7) % 7];
}

FString UMinimapHUDWidget::ClockText(float TimeOfDay)
{
    // Rounds down to the whole minute and holds the result within the day, so 24.0 shows as 23:59
    // and a negative time as 00:00. 13.75 gives 825 minutes, "13:45".
    const int32 Minutes = FMath::Clamp(int32(std::floor(double(TimeOfDay) * 60.0)), 0, 1439);
    return FString::Printf(TEXT("%02d:%02d"), Minutes / 60, Minutes % 60);
}

FLinearColor UMinimapHUDWidget::TemperatureColor(float DegreesC)
{
    if (DegreesC <= 0.f) return FLinearColor(0.55f, 0.82f, 1.f, 1.f);
    if (DegreesC < 8.f) return FLinearColor(0.76f, 0.9f, 1.f, 1.f);
    if (DegreesC < 19.f) return FLinearColor(0.95f, 0.96f, 0.95f, 1.f);
    if (DegreesC < 26.f) return FLinearColor(1.f, 0.8f, 0.42f, 1.f);
    return FLinearColor(1.f, 0.52f, 0.32f, 1.f);
}

FLinearColor UMinimapHUDWidget::SeasonColor(EGameSeason InSeason)
{
    switch (InSeason)
    {
    case EGameSeason::Spring: return FLinearColor(0.42f, 0.86f, 0.3f, 1.f);
    case EGameSeason::Summer: return FLinearColor(1.f, 0.8f, 0.18f, 1.f);
    case EGameSeason::Autumn: return FLinearColor(0.88f, 0.36f, 0.1f, 1.f);
    default: return FLinearColor(0.78f, 0.92f, 1.f, 1.f);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Life

void UMinimapHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    WidgetTree->RootWidget = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    SetVisibility(ESlateVisibility::HitTestInvisible);
    ViewRadiusCm = GetDefault<UMinimapSettings>()->ViewRadiusMetres * 100.f;
    // A level change only marks the geometry as stale. The handles are kept because NativeDestruct
    // needs them to take these bindings off the global delegates.
    LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddWeakLambda(this, [this](ULevel*, UWorld* ChangedWorld) { HandleLevelChanged(ChangedWorld); });
    LevelRemovedHandle =
        FWorldDelegates::LevelRemovedFromWorld.AddWeakLambda(this, [this](ULevel*, UWorld* ChangedWorld) { HandleLevelChanged(ChangedWorld); });
}

void UMinimapHUDWidget::NativeDestruct()
{
    // The camera is an actor in the world and doesn't go away with the widget, so it has to be
    // destroyed here, along with the bindings on subsystems that may live longer than the widget.
    UnwatchJobEvents();
    ReleaseMapCamera();
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    FWorldDelegates::LevelRemovedFromWorld.Remove(LevelRemovedHandle);
    LevelAddedHandle.Reset();
    LevelRemovedHandle.Reset();
    Super::NativeDestruct();
}

void UMinimapHUDWidget::HandleLevelChanged(UWorld* ChangedWorld)
{
    // Setting a flag instead of rebuilding lets a burst of streamed levels share one rebuild,
    // which NativeTick allows at most once a second. Changes in other worlds are ignored.
    if (ChangedWorld && ChangedWorld == GetWorld()) bGeometryDirty = true;
}

void UMinimapHUDWidget::UnwatchJobEvents()
{
    // The weak pointers may have lost their subsystem already, in which case there is nothing to
    // unbind. Resetting both also lets UpdatePings bind afresh should the widget tick again.
    if (UFactoryContractSubsystem* Contracts = BoundContractSubsystem.Get())
        Contracts->OnContractGenerated.RemoveDynamic(this, &UMinimapHUDWidget::HandleContractGenerated);
    if (URandomEventSubsystem* Events = BoundRandomEventSubsystem.Get())
        Events->OnRandomEventStarted.RemoveDynamic(this, &UMinimapHUDWidget::HandleRandomEventStarted);
    BoundContractSubsystem.Reset();
    BoundRandomEventSubsystem.Reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Tick

float UMinimapHUDWidget::TargetViewRadiusCm(float Speed)
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    // Blends from the standing radius to the largest one by speed. With 150 m, 300 m and a full
    // speed of 80 km/h, 40 km/h gives T = 0.5 and 225 m, returned as 22500 cm. The floor of 1
    // avoids a division by zero, and a maximum below the standing radius is raised to it, which
    // switches the zoom off.
    const float T = FMath::Clamp(Speed / FMath::Max(Settings->AutoZoomFullSpeedKmh, 1.f), 0.f, 1.f);
    const float Near = Settings->ViewRadiusMetres, Far = FMath::Max(Settings->MaxViewRadiusMetres, Settings->ViewRadiusMetres);
    return (Near + T * (Far - Near)) * 100.f;
}

// Has to run before the gathering steps of the tick, since traffic, pings and area status measure
// from the ViewCentre or ViewRadiusCm set here.
void UMinimapHUDWidget::UpdateView(const APawn* Pawn, float DeltaSeconds)
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const USceneComponent* Root = Pawn ? Pawn->GetRootComponent() : nullptr;
    ViewCentre = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
    VehicleYawDegrees = Root ? float(Root->GetComponentRotation().Yaw) : 0.f;
    const FVector Velocity = Pawn ? Pawn->GetVelocity() : FVector(0.0, 0.0, 0.0);
    // 0.036 turns cm/s into km/h: 1000 cm/s is 36 km/h. Vertical speed is left out, so a fall
    // doesn't zoom the map.
    SpeedKmh = float(std::sqrt(Velocity.X * Velocity.X + Velocity.Y * Velocity.Y) * 0.036);

    const float TargetYaw = Settings->bRotateWithVehicle ? VehicleYawDegrees : Settings->NorthYawDegrees;
    // Interpolating as a rotator turns the short way round: from 350 to 10 degrees the map goes 20
    // degrees through 0 instead of 340 degrees back.
    MapYawDegrees = float(FMath::RInterpTo(FRotator(0.0, MapYawDegrees, 0.0), FRotator(0.0, TargetYaw, 0.0), DeltaSeconds, 12.0).Yaw);

    const float Target = TargetViewRadiusCm(SpeedKmh);
    ViewRadiusCm = EaseTowards(ViewRadiusCm, Target, FMath::Clamp(DeltaSeconds * 1.2f, 0.f, 1.f));
}

void UMinimapHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const APawn* Pawn = GetOwningPlayerPawn();
    UWorld* World = GetWorld();
    if (!Settings->bEnabled || (User && !User->bMinimapEnabled) || !Pawn || !World)
    {
        // Clearing bHasVehicle is what hides the map, since NativePaint and GetScreenRect both
        // test it. The gathered lists stay as they were and are brought up to date by their timers
        // once the map is back.
        bHasVehicle = false;
        ReleaseMapCamera();
        return;
    }
    bHasVehicle = true;

    UpdateView(Pawn, InDeltaTime);
    GatherTrafficMarkers();
    UpdatePings(InDeltaTime);
    WorldTime = World->GetTimeSeconds();

    // There are two triggers: a level change rebuilds as soon as a second has passed since the
    // last rebuild, and otherwise the setting decides, but not more often than once a minute. A
    // setting of 20 s thus acts as 60 s.
    if ((bGeometryDirty && WorldTime - LastGeometryRefreshTime >= 1.0) ||
        WorldTime - LastGeometryRefreshTime >= FMath::Max(double(Settings->MapGeometryRefreshSeconds), 60.0))
    {
        LastGeometryRefreshTime = WorldTime;
        bGeometryDirty = false;
        RefreshMapGeometry();
    }
    if (WorldTime - LastPlacesRefreshTime >= Settings->PlacesRefreshSeconds)
    {
        LastPlacesRefreshTime = WorldTime;
        RefreshPlaces();
    }
    // Places are gathered on a timer but followed each frame, so an icon moves with its actor in
    // between. A place whose actor is gone, or that had none, keeps its last location.
    for (FMinimapPlace& Place : Places)
        if (const AActor* Actor = Place.Actor.Get()) Place.Location = MinimapRootLocation(Actor);

    ObjectiveTargets.Reset();
    if (UWayfindingSubsystem* Wayfinding = World->GetSubsystem<UWayfindingSubsystem>())
    {
        for (const FWayfindingTarget& Target : Wayfinding->GetTargets(Pawn))
        {
            // Only the first four targets are kept, and their order matters: PaintObjective gives
            // entry 0 the large marker and PaintReadouts names it below the map.
            if (ObjectiveTargets.Num() >= 4) break;
            FMinimapTarget& Entry = ObjectiveTargets.AddDefaulted_GetRef();
            Entry.Label = Target.Title;
            Entry.Location = Target.Location;
            Entry.DistanceCm = Target.Distance;
        }
    }

    // RoutePoints and RouteColors are filled side by side, one colour per stop, and PaintRoute
    // pairs them by index. Clearing both before the test makes a switched-off route vanish at
    // once.
    RoutePoints.Reset();
    RouteColors.Reset();
    const UCollectionRouteSubsystem* Route = World->GetSubsystem<UCollectionRouteSubsystem>();
    if (Route && Route->IsRouteEnabled())
    {
        RouteColor = GetDefault<UCollectionRouteSettings>()->RouteColor;
        for (const FRouteStop& Stop : Route->GetStops())
        {
            RoutePoints.Add(Stop.Location);
            switch (Stop.Kind)
            {
            case ERouteStopKind::Bins: RouteColors.Add(GetColorForWasteType(Stop.WasteType)); break;
            case ERouteStopKind::Litter: RouteColors.Add(FLinearColor(0.85f, 0.65f, 0.3f, 1.f)); break;
            default: RouteColors.Add(FLinearColor(0.72f, 0.74f, 0.78f, 1.f)); break;
            }
        }
    }

    if (WorldTime - LastAreaRefreshTime >= 0.5)
    {
        LastAreaRefreshTime = WorldTime;
        AreaItems.Reset();
        const UWasteAreaSubsystem* Areas = World->GetSubsystem<UWasteAreaSubsystem>();
        bHasAreaStatus = Areas != nullptr;
        // The status and its items are taken twice a second, while the score is eased each frame,
        // so the number in PaintAreaBadge runs towards a new value instead of jumping.
        AreaStatus = Areas ? Areas->GetAreaWasteStatus(ViewCentre, UWasteAreaSubsystem::GetPlayerAreaRadiusCm(), &AreaItems) : FAreaWasteStatus();
    }
    SmoothedAreaScore = EaseTowards(SmoothedAreaScore, AreaStatus.Score, FMath::Clamp(InDeltaTime * 4.f, 0.f, 1.f));

    if (WorldTime - LastClockRefreshTime >= 0.5)
    {
        LastClockRefreshTime = WorldTime;
        RefreshClockInfo();
    }
    UpdateMinimapLayout(MyGeometry, InDeltaTime);
    UpdateMapCamera(Pawn);
}

void UMinimapHUDWidget::RefreshClockInfo()
{
    UWorld* World = GetWorld();
    // The clock actor stays for the level's life: the walk runs only until one is found.
    if (!ClockManager.IsValid() && World)
    {
        TActorIterator<ADayNightCycleManager> It(World);
        ClockManager = It ? *It : nullptr;
    }
    bHasClock = ClockManager.IsValid();
    if (!bHasClock) return;
    // Season and temperature are stored here, but PaintReadouts asks the clock itself for the day
    // and time, so the minutes don't lag by the half second between refreshes.
    Season = UWinterRoadSubsystem::GetSeasonOf(World);
    TemperatureC = GetTemperatureNowC(World);
}

// ---------------------------------------------------------------------------------------------------------------
// Gathering

void UMinimapHUDWidget::GatherTrafficMarkers()
{
    TrafficMarkers.Reset();
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (User && !User->IsMinimapCategoryShown(EMinimapCategory::Traffic)) return;
    const UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(this);
    if (!Spawner) return;
    // Gathers a little beyond the rim; PaintTraffic makes the exact cut in pixels. As the list is
    // cleared before the tests above, hiding the category also empties the map of cars.
    const double Range = 1.2 * double(ViewRadiusCm);
    for (const TWeakObjectPtr<ATrafficCar>& Weak : Spawner->GetCars())
    {
        const ATrafficCar* Car = Weak.Get();
        if (!Car) continue;
        const USceneComponent* Root = Car->GetRootComponent();
        const FVector Location = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        if (GroundDistanceSquared(Location, ViewCentre) > Range * Range) continue;
        FMinimapTrafficMarker& Entry = TrafficMarkers.AddDefaulted_GetRef();
        Entry.Location = Location;
        Entry.YawDegrees = Root ? float(Root->GetComponentRotation().Yaw) : 0.f;
        Entry.Color = TrafficCarColor(Car->GetClass());
    }
}

// Walks over the mesh components of the world's actors and sorts them into RoadLines, for spline
// meshes, and MapShapes, for roads, trees and buildings drawn as footprints. Both lists hold world
// centimetres and not pixels, so they stay valid while the view moves, turns and zooms, and need a
// rebuild only when the world itself changes.
void UMinimapHUDWidget::RefreshMapGeometry()
{
    RoadLines.Reset();
    MapShapes.Reset();
    UWorld* World = GetWorld();
    if (!World) return;
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const double MinHeight = Settings->BuildingMinHeightMetres * 100.0;
    const double MinSize = Settings->BuildingMinSizeMetres * 100.0;
    for (FActorIterator It(World); It; ++It)
    {
        const AActor* Actor = *It;
        // Such actors can move or vanish during play, and a footprint stays in the list until the
        // next rebuild, so they would leave marks where they no longer stand. Cars reach the map
        // through GatherTrafficMarkers instead.
        if (Actor->IsA(APawn::StaticClass()) || Actor->IsA(ACollectibleItem::StaticClass()) || Actor->IsA(AMinimapCamera::StaticClass()) ||
            Actor->IsA(AAIHelperTruckProxy::StaticClass()) || Actor->IsA(ATrafficCar::StaticClass()))
            continue;
        for (UActorComponent* Component : Actor->GetComponents())
        {
            const UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Component);
            UStaticMesh* Mesh = MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
            if (!Mesh || !MeshComponent->IsRegistered() || !MeshComponent->IsVisible()) continue;
            const FBox Box = Mesh->GetBounds();
            const FVector Extent = Box.Max - Box.Min;
            const FTransform& Transform = MeshComponent->GetComponentTransform();
            const FVector Scale = Transform.GetScale3D();
            if (const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(MeshComponent))
            {
                if (!Settings->bDrawRoads) continue;
                const FSplineMeshParams& P = Spline->SplineParams;
                // The width runs across the mesh's forward axis. A mesh 400 cm wide with end
                // scales of 1.0 and 1.5 on an unscaled component gives 1.25 * 400 = 500 cm. Of the
                // component's two ground scales the larger is used.
                const double Across = Spline->ForwardAxis == ESplineMeshAxis::X ? Extent.Y : Extent.X;
                const float Width = float(FMath::Max(std::fabs(Scale.X), std::fabs(Scale.Y)) * std::fabs((P.StartScale.X + P.EndScale.X) / 2.0) * Across);
                if (Width <= 1.f) continue;
                FMinimapRoadLine Line;
                Line.WidthCm = Width;
                FVector2D Min(1e30, 1e30), Max(-1e30, -1e30);
                for (int32 I = 0; I <= 4; ++I)
                {
                    // Samples the cubic Hermite curve at five points. At S = 0 the weights leave
                    // StartPos alone and at S = 1 EndPos; at 0.5 they are one half for both
                    // positions, and 0.125 and -0.125 for the two tangents.
                    const double S = I * 0.25, S2 = S * S, S3 = S2 * S;
                    const FVector Local = P.StartPos * (2.0 * S3 - 3.0 * S2 + 1.0) + P.StartTangent * (S3 - 2.0 * S2 + S) +
                                          P.EndPos * (-2.0 * S3 + 3.0 * S2) + P.EndTangent * (S3 - S2);
                    const FVector World3 = Transform.TransformPosition(Local);
                    const FVector2D Point(World3.X, World3.Y);
                    Line.Points.Add(Point);
                    Min = FVector2D(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y));
                    Max = FVector2D(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y));
                }
                Line.BoundsCentre = (Min + Max) * 0.5;
                // Half the diagonal of the points' bounds plus half the width, so the circle
                // covers the polyline with its thickness and PaintRoadLayerPass can skip a whole
                // line with one distance test.
                Line.BoundsRadiusCm = float((Max - Min).Size() * 0.5 + Width / 2.0);
                RoadLines.Add(MoveTemp(Line));
                continue;
            }
            // Only what the actor was designed with: its default components, construction-script and placed ones.
            if (!MeshComponent->HasAnyFlags(RF_DefaultSubObject) && MeshComponent->CreationMethod == EComponentCreationMethod::Native) continue;
            const double SizeX = std::fabs(Scale.X) * Extent.X, SizeY = std::fabs(Scale.Y) * Extent.Y;
            const double Largest = FMath::Max(SizeX, SizeY);
            if (Largest > 20000.0) continue;
            uint8 Class = 0;
            if (const uint8* Cached = MeshClassCache.Find(Mesh))
                Class = *Cached;
            else
            {
                // 0 is a building, 1 a road piece and 2 a tree. The road words are tested first,
                // so a name that matches both lists becomes a road. The result is cached by mesh,
                // which spares the string search for further components that share it.
                Class = MeshNameHasKeyword(Mesh, Settings->RoadMeshKeywords) ? 1 : MeshNameHasKeyword(Mesh, Settings->TreeMeshKeywords) ? 2 : 0;
                MeshClassCache.Add(Mesh, Class);
            }
            const double Height = std::fabs(Scale.Z) * Extent.Z;
            // The height and size limits apply to buildings only; trees have a limit of their own,
            // 1 m across, and road pieces have no lower limit.
            if (Class == 0 && !(Settings->bDrawBuildings && Height >= MinHeight && Largest >= MinSize)) continue;
            if (Class == 2 && Largest < 100.0) continue;
            if (Class == 1 && !Settings->bDrawRoads) continue;
            // The middle of the mesh's bounds is used because a pivot may lie at a corner or an
            // edge, and the component's own location would then shift the footprint.
            const FVector Centre = Transform.TransformPosition((Box.Min + Box.Max) * 0.5);
            FMinimapMapShape& Shape = MapShapes.AddDefaulted_GetRef();
            Shape.Location = FVector2D(Centre.X, Centre.Y);
            Shape.SizeX = SizeX;
            Shape.SizeY = SizeY;
            Shape.YawDegrees = float(Transform.Rotator().Yaw);
            Shape.bRoad = Class == 1;
            Shape.bTree = Class == 2;
        }
    }
}

void UMinimapHUDWidget::RefreshPlaces()
{
    Places.Reset();
    UWorld* World = GetWorld();
    if (!World) return;

    // One walk fills a list per source; the lists are then joined in the sources' order.
    static TMap<const UClass*, EPlaceSource> SourceOfClass;
    TArray<TArray<FMinimapPlace>>& Found = FoundPlaces;
    Found.SetNum(int32(EPlaceSource::Count));
    for (TArray<FMinimapPlace>& List : Found) List.Reset();
    TArray<FVector>& LooseContainers = LooseContainerSpots;
    LooseContainers.Reset();
    ForEachPlaceActor(World, PlaceActorIndices, [&](AActor* Actor) {
        const UClass* Class = Actor->GetClass();
        const EPlaceSource* Known = SourceOfClass.Find(Class);
        const EPlaceSource Source = Known ? *Known : SourceOfClass.Add(Class, PlaceSourceOf(Class));
        if (Source == EPlaceSource::None) return;
        if (Source == EPlaceSource::DropOff)
        {
            const AWasteDropOffPointBase* Point = static_cast<const AWasteDropOffPointBase*>(Actor);
            // Runs before the hidden test, so a hidden loose container still counts towards a
            // computed waste centre although it gets no icon itself.
            if (Point->bHaulableContainer && !Point->bIsSiteSkip && !IsSiteDropOff(Point)) LooseContainers.Add(MinimapRootLocation(Actor));
        }
        if (Actor->IsHidden()) return;
        // Count stands for no icon: a drop-off point owned by a haulage destination and a
        // collectible that can't be collected leave it unchanged and are dropped after the switch.
        EMinimapCategory Category = EMinimapCategory::Count;
        switch (Source)
        {
        case EPlaceSource::Haulage: Category = HaulageCategory(static_cast<const AHaulageDestination*>(Actor)->DestinationType); break;
        case EPlaceSource::TruckYard: Category = EMinimapCategory::TruckYard; break;
        case EPlaceSource::DropOff:
        {
            const AWasteDropOffPointBase* Point = static_cast<const AWasteDropOffPointBase*>(Actor);
            if (Cast<AHaulageDestination>(Point->GetOwner())) break;
            Category = Point->IsA(AProcessingFacilityBase::StaticClass()) ? EMinimapCategory::Factory : EMinimapCategory::Containers;
            break;
        }
        case EPlaceSource::Production: Category = EMinimapCategory::Factory; break;
        case EPlaceSource::Fuel: Category = EMinimapCategory::Fuel; break;
        case EPlaceSource::Services: Category = EMinimapCategory::Services; break;
        case EPlaceSource::Weighbridge: Category = EMinimapCategory::Weighbridge; break;
        case EPlaceSource::Restoration: Category = EMinimapCategory::Restoration; break;
        case EPlaceSource::Collectible:
            if (static_cast<const ACollectibleItem*>(Actor)->CanBeCollected()) Category = EMinimapCategory::CollectionPoints;
            break;
        default: break;
        }
        if (Category == EMinimapCategory::Count) return;
        FMinimapPlace& Place = Found[int32(Source)].AddDefaulted_GetRef();
        Place.Category = Category;
        Place.Actor = Actor;
        Place.Location = MinimapRootLocation(Actor);
    });
    TArray<FMinimapPlace>& All = AllPlaces;
    All.Reset();
    for (TArray<FMinimapPlace>& List : Found) All.Append(List);

    // Without a waste centre of its own the town's loose containers make one where they stand together.
    bool bHasWasteCentre = false;
    for (const FMinimapPlace& Place : All) bHasWasteCentre |= Place.Category == EMinimapCategory::WasteCentre;
    if (!bHasWasteCentre)
    {
        TArray<bool> Used;
        Used.Init(false, LooseContainers.Num());
        // Groups by distance to the seed, under 60 m, and not from member to member. With
        // containers at 0, 50 and 100 m on a line, the seed at 0 takes itself and the one at 50 m,
        // and the centre goes to 25 m; the one at 100 m is then alone and gives no centre.
        for (int32 Seed = 0; Seed < LooseContainers.Num(); ++Seed)
        {
            if (Used[Seed]) continue;
            FVector Sum(0.0, 0.0, 0.0);
            int32 Members = 0;
            for (int32 I = 0; I < LooseContainers.Num(); ++I)
            {
                if (Used[I] || GroundDistanceSquared(LooseContainers[I], LooseContainers[Seed]) >= 6000.0 * 6000.0) continue;
                Used[I] = true;
                Sum += LooseContainers[I];
                ++Members;
            }
            if (Members < 2) continue;
            FMinimapPlace& Centre = All.AddDefaulted_GetRef();
            Centre.Category = EMinimapCategory::WasteCentre;
            Centre.Location = Sum / double(Members);
        }
    }

    // Thinning: nothing crowds the yard and the waste centres, and one icon stands for a cluster of its kind.
    auto IsHub = [](EMinimapCategory C) { return C == EMinimapCategory::TruckYard || C == EMinimapCategory::WasteCentre; };
    TArray<FVector>& Hubs = PlaceHubs;
    Hubs.Reset();
    // The hubs are collected in a pass of their own because a computed waste centre stands at the
    // end of the list, after the places it must clear away.
    for (const FMinimapPlace& Place : All)
        if (IsHub(Place.Category)) Hubs.Add(Place.Location);
    for (const FMinimapPlace& Place : All)
    {
        // Yards and waste centres clear away other icons within 40 m but not each other; the
        // same-kind test of 25 m below does apply to them. Collection points skip both tests, so
        // none is dropped however densely they stand.
        if (!IsHub(Place.Category) && Place.Category != EMinimapCategory::CollectionPoints)
        {
            bool bNearHub = false;
            for (const FVector& Hub : Hubs)
                if (GroundDistanceSquared(Hub, Place.Location) < 4000.0 * 4000.0)
                {
                    bNearHub = true;
                    break;
                }
            if (bNearHub) continue;
        }
        bool bCrowded = false;
        // The earlier entry of a category stays and a later one within 25 m goes, so a factory
        // from a haulage destination wins over one from a drop-off point or a production factory.
        if (Place.Category != EMinimapCategory::CollectionPoints)
            for (const FMinimapPlace& Kept : Places)
                if (Kept.Category == Place.Category && GroundDistanceSquared(Kept.Location, Place.Location) < 2500.0 * 2500.0)
                {
                    bCrowded = true;
                    break;
                }
        if (!bCrowded) Places.Add(Place);
    }
    // Drawn layer by layer, each in the order kept: what a stable sort by the layer gives.
    TArray<FMinimapPlace>& Sorted = SortedPlaces;
    Sorted.Reset();
    // With no places the two limits stay crossed, Lowest above Highest, and the layer loop doesn't
    // run.
    int32 Lowest = std::numeric_limits<int32>::max(), Highest = std::numeric_limits<int32>::min();
    for (const FMinimapPlace& Place : Places)
    {
        Lowest = FMath::Min(Lowest, MarkerLayerOf(Place));
        Highest = FMath::Max(Highest, MarkerLayerOf(Place));
    }
    for (int32 Layer = Lowest; Layer <= Highest; ++Layer)
        for (const FMinimapPlace& Place : Places)
            if (MarkerLayerOf(Place) == Layer) Sorted.Add(Place);
    std::swap(Places, Sorted);
}

// ---------------------------------------------------------------------------------------------------------------
// Pings

void UMinimapHUDWidget::AddPing(EMinimapPingKind Kind, const FVector& Location, bool bAtVehicle)
{
    // Drops a ping that repeats a live one: same kind, same anchoring, less than 5 m apart. Once
    // UpdatePings has aged the first one out, the same spot may ping again.
    for (const FMinimapPing& Ping : Pings)
        if (Ping.Kind == Kind && Ping.bAtVehicle == bAtVehicle && GroundDistanceSquared(Ping.Location, Location) < 500.0 * 500.0) return;
    if (Kind == EMinimapPingKind::NewJob)
        if (const UWorld* World = GetWorld())
        {
            const double Now = World->GetTimeSeconds();
            // New jobs also wait 2.5 s between pings, so several contracts made at once show one.
            // LastNewJobPingTime is set only for a ping that passes, so refused ones don't stretch
            // the wait.
            if (Now - LastNewJobPingTime < 2.5) return;
            LastNewJobPingTime = Now;
        }
    // Removes the oldest entry once six are present, so the list doesn't grow beyond six.
    if (Pings.Num() > 5) Pings.RemoveAt(0);
    FMinimapPing& Ping = Pings.AddDefaulted_GetRef();
    Ping.Kind = Kind;
    Ping.Location = Location;
    Ping.bAtVehicle = bAtVehicle;
    Ping.AgeSeconds = 0.f;
}

void UMinimapHUDWidget::HandleContractGenerated(const FFactoryContract& Contract)
{
    // A contract whose clean-up target is a bin pings at that bin's home location; other contracts
    // name no such spot, so their ring appears at the vehicle.
    if (const AWasteBin* Bin = Cast<AWasteBin>(Contract.CleanupTarget.Get()))
        AddPing(EMinimapPingKind::NewJob, Bin->GetHomeLocation(), false);
    else
        AddPing(EMinimapPingKind::NewJob, ViewCentre, true);
}

void UMinimapHUDWidget::HandleRandomEventStarted(const FActiveRandomEvent& Event) { AddPing(EMinimapPingKind::NewJob, Event.Location, false); }

void UMinimapHUDWidget::UpdatePings(float DeltaSeconds)
{
    UWorld* World = GetWorld();
    // A subsystem may not be there yet when the widget starts, so binding is tried each tick until
    // it succeeds, and again if the bound one goes away. The unique add keeps a repeated binding
    // from doubling the pings.
    if (!BoundContractSubsystem.IsValid())
    {
        UGameInstance* Game = World ? World->GetGameInstance() : nullptr;
        if (UFactoryContractSubsystem* Contracts = Game ? Game->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
        {
            Contracts->OnContractGenerated.AddUniqueDynamic(this, &UMinimapHUDWidget::HandleContractGenerated);
            BoundContractSubsystem = Contracts;
        }
    }
    if (!BoundRandomEventSubsystem.IsValid())
        if (URandomEventSubsystem* Events = World ? World->GetSubsystem<URandomEventSubsystem>() : nullptr)
        {
            Events->OnRandomEventStarted.AddUniqueDynamic(this, &UMinimapHUDWidget::HandleRandomEventStarted);
            BoundRandomEventSubsystem = Events;
        }

    // Runs backwards because RemoveAt shifts the later entries down; going forwards, the entry
    // after a removed one would be skipped.
    for (int32 I = Pings.Num() - 1; I >= 0; --I)
    {
        Pings[I].AgeSeconds += DeltaSeconds;
        if (Pings[I].AgeSeconds >= PingLook(Pings[I].Kind).Lifetime) Pings.RemoveAt(I);
    }
    GoldenCheckSeconds -= DeltaSeconds;
    GoldenPingCooldownSeconds -= DeltaSeconds;
    if (GoldenCheckSeconds > 0.f || !World) return;
    GoldenCheckSeconds = 1.f;

    if (GoldenPingCooldownSeconds <= 0.f)
        for (TActorIterator<AGoldenCommercialWheelieBin> It(World); It; ++It)
        {
            if (It->IsHidden() || !It->CanBeCollected()) continue;
            if (FVector::DistSquared(It->GetActorLocation(), ViewCentre) > 8000.0 * 8000.0) continue;
            // The ring is placed at the vehicle, so it tells that a golden bin is within 80 m
            // without giving away where. The break and the 4 s pause limit it to one ring at a
            // time, however many such bins are near.
            AddPing(EMinimapPingKind::GoldenNearby, ViewCentre, true);
            GoldenPingCooldownSeconds = 4.f;
            break;
        }

    if (const UWasteAreaSubsystem* Areas = World->GetSubsystem<UWasteAreaSubsystem>())
    {
        TSet<TWeakObjectPtr<AWasteBin>> Now;
        const double Range = 1.3 * double(ViewRadiusCm);
        for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
        {
            AWasteBin* Bin = Weak.Get();
            if (!Bin || !Bin->IsLocationAnchor() || !Bin->IsLocationOverflowing()) continue;
            Now.Add(Weak);
            // Pings only on the change to overflowing. The first pass merely records, or bins
            // already full at the start would ping together. Now also takes in bins out of range,
            // so one that overflowed far away doesn't ping when the vehicle later comes near.
            if (bOverflowSeeded && !OverflowingBins.Contains(Weak) &&
                GroundDistanceSquared(Bin->GetHomeLocation(), ViewCentre) <= Range * Range)
                AddPing(EMinimapPingKind::Overflow, Bin->GetHomeLocation(), false);
        }
        OverflowingBins = MoveTemp(Now);
        bOverflowSeeded = true;
    }
}

void UMinimapHUDWidget::ShowTestPings()
{
    const APawn* Pawn = GetOwningPlayerPawn();
    if (!Pawn) return;
    const USceneComponent* Root = Pawn->GetRootComponent();
    // Drops the height and restores unit length, so the test pings land half a view radius from
    // the centre even on a slope. A vector pointing straight up has no ground part and gives zero.
    auto Flat = [](FVector V) {
        V.Z = 0.0;
        const double Length = V.Size();
        return Length < 1e-4 ? FVector(0.0, 0.0, 0.0) : V / Length;
    };
    const FVector Forward = Root ? Flat(Root->GetForwardVector()) : FVector(1.0, 0.0, 0.0);
    const FVector Right = Root ? Flat(Root->GetRightVector()) : FVector(0.0, 1.0, 0.0);
    // Puts the last new-job ping far in the past so that the 2.5 s wait in AddPing doesn't swallow
    // the test ping.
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
        // The object iterator goes over widgets whatever world they belong to, so the command has
        // to pick out those of the world it was given.
        if (It->GetWorld() != World) continue;
        It->ShowTestPings();
        ++Shown;
    }
    UE_LOG(LogKelpmoor, Display, TEXT("Minimap.TestPing: pings shown on %d minimap(s)"), Shown);
}

// ---------------------------------------------------------------------------------------------------------------
// Placement and camera

FBox2D UMinimapHUDWidget::BoxAroundDisc(const FVector2D& DiscCentre) const
{
    // The disc isn't in the middle of its box: the box reaches R + 41 px above the disc's centre,
    // for the heading, and R + 93 px below it, for up to three rows of text, the lowest of which
    // ends at R + 90. The offset of 26 must match the one in UpdateMinimapLayout.
    const FVector2D Half(MapRadiusPx + 19.0, MapRadiusPx + 67.0);
    const FVector2D Centre = DiscCentre + FVector2D(0.0, 26.0);
    return FBox2D(Centre - Half, Centre + Half);
}

FVector2D UMinimapHUDWidget::ChooseClearCentre(const FMinimapPushOut& Push, const FVector2D& Preferred)
{
    // Tries each axis from the preferred spot on its own copy and takes the shorter move when both
    // work. Only when neither does is FindFreeSpot asked to search, and if that fails as well the
    // map stays at the preferred spot, overlapping what is there.
    FVector2D AlongX = Preferred, AlongY = Preferred;
    const bool bX = PushOutOfObstacles(Push, false, AlongX);
    const bool bY = PushOutOfObstacles(Push, true, AlongY);
    if (bX && bY) return FVector2D::DistSquared(AlongX, Preferred) < FVector2D::DistSquared(AlongY, Preferred) ? AlongX : AlongY;
    if (bX) return AlongX;
    if (bY) return AlongY;
    FVector2D Spot = Preferred;
    const FVector2D Screen = Push.ScreenBounds.GetSize();
    if (FindFreeSpot(Preferred, Push.HalfExtents, Push.ScreenBounds, Push.Obstacles, 10.0, FVector2D(1.0, 1.0), Screen.Size(), Spot)) return Spot;
    return Preferred;
}

void UMinimapHUDWidget::UpdateMinimapLayout(const FGeometry& MyGeometry, float DeltaSeconds)
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const EMinimapCorner Corner = User ? User->MinimapCorner : EMinimapCorner::TopRight;
    MapRadiusPx = Settings->MapDiameter * 0.5f;
    const FVector2D Size = MyGeometry.GetLocalSize();
    // The same half sizes as in BoxAroundDisc, so a change must go to both. On a screen 1920 px
    // wide, with a map of 240 px and margins of 24 px, the top right corner gives HW = 139 and HH
    // = 187, a box centre at (1757, 211) and, after the step of 26 px below, a disc centre at
    // (1757, 185).
    const double HW = MapRadiusPx + 19.0, HH = MapRadiusPx + 67.0;
    const bool bRight = Corner == EMinimapCorner::TopRight || Corner == EMinimapCorner::BottomRight;
    const bool bTop = Corner == EMinimapCorner::TopRight || Corner == EMinimapCorner::TopLeft;
    const FVector2D Preferred(bRight ? Size.X - Settings->ScreenMargin.X - HW : Settings->ScreenMargin.X + HW,
                              bTop ? Settings->ScreenMargin.Y + HH : Size.Y - Settings->ScreenMargin.Y - HH);
    const double Now = FPlatformTime::Seconds();
    // The target is worked out four times a second, or at once for a new corner, while the easing
    // towards it runs each frame. The wall clock is used, so a pause of the game time doesn't hold
    // it up.
    if (Now - LastLayoutTime >= 0.25 || Corner != LastLayoutCorner)
    {
        // A new corner clears bLayoutPlaced so that the map jumps there instead of sliding across
        // the screen.
        if (Corner != LastLayoutCorner) bLayoutPlaced = false;
        LastLayoutCorner = Corner;
        LastLayoutTime = Now;
        LayoutCentre = Preferred;
        if (Settings->bAvoidHUDReadouts)
        {
            FMinimapPushOut Push;
            Push.HalfExtents = FVector2D(HW, HH);
            Push.PushDirection = FVector2D(bRight ? -1.0 : 1.0, bTop ? 1.0 : -1.0);
            Push.ScreenBounds = FBox2D(FVector2D(0.0, 0.0), Size);
            GatherContainerBarRects(this, MyGeometry, Push.Obstacles);
            LayoutCentre = ChooseClearCentre(Push, Preferred);
        }
        LayoutCentre.Y -= 26.0;
    }
    if (bLayoutPlaced)
        MapCentre = FMath::Vector2DInterpTo(MapCentre, LayoutCentre, DeltaSeconds, 12.0);
    else
    {
        MapCentre = LayoutCentre;
        bLayoutPlaced = true;
    }
    ScreenRect = BoxAroundDisc(MapCentre);
    // Covers both where the map is and where it is heading, so others that keep clear of the
    // rectangle don't settle in its path.
    ScreenRect += BoxAroundDisc(LayoutCentre);
    bHasScreenRect = true;
}

bool UMinimapHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    // No rectangle is given while the map isn't drawn or not yet placed, nor before the widget has
    // a size; OutRect is then left untouched. The result is in absolute coordinates, while
    // ScreenRect is local to the widget.
    if (!bHasVehicle || !bLayoutPlaced || !bHasScreenRect) return false;
    const FGeometry& Geometry = GetCachedGeometry();
    if (Geometry.GetLocalSize().X <= 0.0) return false;
    OutRect = FBox2D(Geometry.LocalToAbsolute(ScreenRect.Min), Geometry.LocalToAbsolute(ScreenRect.Max));
    return true;
}

void UMinimapHUDWidget::UpdateMapCamera(const APawn* Pawn)
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    if (!Settings->bUseSceneCapture)
    {
        ReleaseMapCamera();
        return;
    }
    EnsureMapCamera();
    if (!MapCamera) return;
    const double Height = FMath::Max(double(Settings->CameraHeightMetres) * 100.0, 1000.0);
    MapCamera->SetActorLocationAndRotation(FVector(ViewCentre.X, ViewCentre.Y, ViewCentre.Z + Height), FRotator(-90.0, MapYawDegrees, 0.0));
    if (USceneCaptureComponent2D* Capture = MapCamera->Capture)
    {
        Capture->OrthoWidth = 2.f * ViewRadiusCm;
        // Gives a perspective camera the same ground width as the orthographic one: at a height
        // equal to the radius, atan(1) is 45 degrees and the full angle 90. This holds for ground
        // level with the view centre.
        Capture->FOVAngle = float(FMath::RadiansToDegrees(2.0 * std::atan(double(ViewRadiusCm) / Height)));
        if (MapCamera->HiddenPawn.Get() != Pawn)
        {
            MapCamera->HiddenPawn = const_cast<APawn*>(Pawn);
            Capture->HiddenActors.Reset();
            Capture->HiddenActors.Add(const_cast<APawn*>(Pawn));
        }
    }
}

void UMinimapHUDWidget::EnsureMapCamera()
{
    UWorld* World = GetWorld();
    if (MapCamera || !World) return;
    FActorSpawnParameters Params;
    // Spawned actors are named uniquely after their class ("MinimapCamera_<n>").
    Params.Owner = GetOwningPlayer();
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    MapCamera = World->SpawnActor<AMinimapCamera>(AMinimapCamera::StaticClass(), ViewCentre, FRotator(-90.0, MapYawDegrees, 0.0), Params);
    // AMinimapCamera makes its render target in BeginPlay. A camera without one is destroyed
    // again, and as MapCamera is then null, the next tick makes a new attempt.
    if (MapCamera && !MapCamera->RenderTarget) ReleaseMapCamera();
    if (!MapCamera) return;
    MapBrush = MakeMinimapBrush(FLinearColor::White, -1.f);
    MapBrush.SetResourceObject(MapCamera->RenderTarget);
    MapBrush.SetImageSize(FVector2D(MapCamera->RenderTarget->SizeX, MapCamera->RenderTarget->SizeY));
}

void UMinimapHUDWidget::ReleaseMapCamera()
{
    // Called without a camera, this does no more than clear the brush, so NativeTick and
    // UpdateMapCamera can call it in each tick in which the map or the capture is off.
    if (MapCamera && IsValid(MapCamera)) MapCamera->Destroy();
    MapCamera = nullptr;
    MapBrush.SetResourceObject(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

double UMinimapHUDWidget::PixelsPerCm() const { return double(MapRadiusPx) / FMath::Max(double(ViewRadiusCm), 1.0); }

FVector2D UMinimapHUDWidget::WorldToMinimap(const FVector& WorldLocation) const
{
    const double DX = WorldLocation.X - ViewCentre.X, DY = WorldLocation.Y - ViewCentre.Y;
    const double Yaw = FMath::DegreesToRadians(double(MapYawDegrees));
    const double S = std::sin(Yaw), C = std::cos(Yaw), K = PixelsPerCm();
    // With a map yaw of 0, world X points up the screen and world Y to the right; the minus is
    // there because screen Y grows downwards. A point 1000 cm along X at 0.008 px per cm lands at
    // (0, -8), and a yaw of 90 moves it to (-8, 0), the left side. The result is an offset, to
    // which callers add MapCentre.
    return FVector2D((C * DY - S * DX) * K, -(S * DY + C * DX) * K);
}

// Cuts a line, given relative to the circle's centre, into the runs that lie inside. A run starts
// at an inside point or where a segment comes in, and ends where one goes out. A run of a single
// point is dropped, as it has no length to draw.
TArray<TArray<FVector2D>> UMinimapHUDWidget::ClipPolylineToCircle(const TArray<FVector2D>& Points, double Radius)
{
    TArray<TArray<FVector2D>> Runs;
    TArray<FVector2D> Run;
    auto Crossing = [Radius](const FVector2D& P, const FVector2D& Q, bool bLeaving) {
        const FVector2D D = Q - P;
        const double A = D.SizeSquared();
        if (std::sqrt(A) < 0.01) return P;
        // Solves |P + D * T| = Radius for T. The smaller root is where the line enters the circle
        // and the larger where it leaves. From (0, 0) to (10, 0) with a radius of 5, A = 100, B =
        // 0 and C = -25, so T = 0.5 and the crossing is (5, 0).
        const double B = 2.0 * (P.X * D.X + P.Y * D.Y), C = P.SizeSquared() - Radius * Radius;
        const double Root = std::sqrt(FMath::Max(B * B - 4.0 * A * C, 0.0));
        const double T = FMath::Clamp((-B + (bLeaving ? Root : -Root)) / (2.0 * A), 0.0, 1.0);
        return P + D * T;
    };
    const double R2 = Radius * Radius;
    for (int32 I = 0; I < Points.Num(); ++I)
    {
        const FVector2D& Q = Points[I];
        const bool bInside = Q.SizeSquared() <= R2;
        if (I == 0)
        {
            if (bInside) Run.Add(Q);
            continue;
        }
        const FVector2D& P = Points[I - 1];
        const bool bWasInside = P.SizeSquared() <= R2;
        if (bWasInside && bInside)
            Run.Add(Q);
        else if (bWasInside)
        {
            Run.Add(Crossing(P, Q, true));
            if (Run.Num() >= 2) Runs.Add(Run);
            Run.Reset();
        }
        else if (bInside)
        {
            Run.Add(Crossing(P, Q, false));
            Run.Add(Q);
        }
    }
    if (Run.Num() >= 2) Runs.Add(Run);
    return Runs;
}

bool UMinimapHUDWidget::ClipSegmentToCircle(const FVector2D& From, const FVector2D& To, double Radius, FVector2D& OutFrom, FVector2D& OutTo)
{
    const FVector2D D = To - From;
    const double A = D.SizeSquared();
    if (A <= 0.0) return false;
    const double B = 2.0 * (From.X * D.X + From.Y * D.Y), C = From.SizeSquared() - Radius * Radius;
    const double Disc = B * B - 4.0 * A * C;
    // A negative discriminant means that the line misses the circle. If it meets the circle only
    // beyond the segment's ends, both T values are clamped to the same end, the length is 0 and
    // the result is false, though OutFrom and OutTo have been written.
    if (Disc < 0.0) return false;
    const double Root = std::sqrt(Disc);
    const double T0 = FMath::Clamp((-B - Root) / (2.0 * A), 0.0, 1.0), T1 = FMath::Clamp((-B + Root) / (2.0 * A), 0.0, 1.0);
    OutFrom = From + D * T0;
    OutTo = From + D * T1;
    // PaintRoute divides by this length, so the limit of 0.01 also guards that division.
    return (OutTo - OutFrom).Size() >= 0.01;
}

void UMinimapHUDWidget::PaintMapBackground(FMinimapPainter& Painter) const
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const double R = MapRadiusPx, K = PixelsPerCm();
    const FVector2D C = MapCentre;
    Painter.PaintCircle(C + FVector2D(0.0, 4.0), float(2.0 * R + 36.0), FLinearColor(0.f, 0.f, 0.f, 0.32f), NoFill, 0.f);
    Painter.PaintCircle(C, float(2.0 * R + 30.0), FLinearColor(0.035f, 0.04f, 0.05f, 0.92f), FLinearColor(1.f, 1.f, 1.f, 0.14f), 1.f);
    Painter.PaintCircle(C, float(2.0 * R), Settings->MapBackgroundColor, NoFill, 0.f);
    // The window back end renders no scene into a render target, so a captured image is never drawn over
    // the vector map here.
    if (K * 5000.0 <= 6.0) return;
    const FLinearColor GridColor(1.f, 1.f, 1.f, 0.07f);
    for (int32 Axis = 0; Axis < 2; ++Axis)
    {
        const double Centre = Axis == 0 ? ViewCentre.X : ViewCentre.Y;
        // Starts at the first multiple of 50 m inside the view, so the grid stays fixed to the
        // world while the vehicle drives. A centre at 12000 with a radius of 15000 gives lines
        // from 0 to 25000.
        for (double T = std::ceil((Centre - ViewRadiusCm) / 5000.0) * 5000.0; T <= Centre + ViewRadiusCm; T += 5000.0)
        {
            const double P = K * (T - Centre);
            const double H = std::sqrt(FMath::Max(R * R - P * P, 0.0));
            if (H < 2.0) continue;
            // The line X = T (or Y = T) on the map: its foot nearest the view centre and its direction.
            const FVector Foot = Axis == 0 ? FVector(T, ViewCentre.Y, 0.0) : FVector(ViewCentre.X, T, 0.0);
            const FVector Along = Axis == 0 ? FVector(T, ViewCentre.Y + 100.0, 0.0) : FVector(ViewCentre.X + 100.0, T, 0.0);
            const FVector2D F = WorldToMinimap(Foot);
            FVector2D Dir = WorldToMinimap(Along) - F;
            const double Length = Dir.Size();
            if (Length <= 0.0) continue;
            Dir = Dir / Length;
            Painter.PaintLine(C + F - Dir * H, C + F + Dir * H, GridColor, 1.f);
        }
    }
    Painter.NextLayer();
}

// NativePaint calls this twice, first at full width in the edge colour and then with the surface
// fraction in the road colour, so that the edge is left as a border. Doing the whole edge pass
// first lets surfaces join at a crossing without a border running across.
void UMinimapHUDWidget::PaintRoadLayerPass(FMinimapPainter& Painter, float WidthFactor, const FLinearColor& Tint) const
{
    const double R = MapRadiusPx, K = PixelsPerCm();
    const FVector2D C = MapCentre;
    const FSlateBrush Cap = MakeMinimapBrush(Tint, -1.f);
    const FSlateBrush Piece = MakeMinimapBrush(Tint, 1.f);
    Painter.bHoldLayer = true;
    TArray<FVector2D> Projected;
    for (const FMinimapRoadLine& Line : RoadLines)
    {
        const double Reach = 1.05 * ViewRadiusCm + Line.BoundsRadiusCm;
        if (GroundDistanceSquared(Line.BoundsCentre.X, Line.BoundsCentre.Y, ViewCentre.X, ViewCentre.Y) > Reach * Reach) continue;
        const float Thickness = float(FMath::Max(K * Line.WidthCm, 1.5)) * WidthFactor;
        Projected.Reset();
        for (const FVector2D& Point : Line.Points) Projected.Add(WorldToMinimap(FVector(Point.X, Point.Y, 0.0)));
        // Clips 2 px beyond the map's radius, so that the cut ends lie under the frame painted
        // later.
        for (TArray<FVector2D>& Run : ClipPolylineToCircle(Projected, R + 2.0))
        {
            for (FVector2D& Point : Run) Point += C;
            Painter.PaintPolyline(Run, Tint, Thickness);
            // The end pieces, as wide as the road, fill the notch where two separately stored road
            // lines meet at an angle.
            Painter.PaintBox(Run[0], FVector2D(Thickness, Thickness), Cap);
            Painter.PaintBox(Run.Last(), FVector2D(Thickness, Thickness), Cap);
        }
    }
    const double Shrink = WidthFactor >= 1.f ? 1.0 : 0.86;
    for (const FMinimapMapShape& Shape : MapShapes)
    {
        if (!Shape.bRoad) continue;
        const FVector2D Offset = WorldToMinimap(FVector(Shape.Location.X, Shape.Location.Y, 0.0));
        // SizeY comes first because an unturned map has world Y running across the screen and
        // world X up it. The box is then turned by the shape's yaw relative to the map's.
        const FVector2D Size(Shape.SizeY * K * Shrink, Shape.SizeX * K * Shrink);
        if (Offset.Size() - Size.Size() * 0.5 > R + 2.0) continue;
        Painter.PaintBox(C + Offset, Size, Piece, Shape.YawDegrees - MapYawDegrees);
    }
    Painter.bHoldLayer = false;
    Painter.NextLayer();
}

void UMinimapHUDWidget::PaintFootprints(FMinimapPainter& Painter) const
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    const double R = MapRadiusPx, K = PixelsPerCm();
    const FVector2D C = MapCentre;
    const bool bBuildings = IsShown(EMinimapCategory::Buildings), bTrees = IsShown(EMinimapCategory::Trees);
    const FLinearColor B = Settings->BuildingColor, T = Settings->TreeColor;
    const FSlateBrush Shadow = MakeMinimapBrush(FLinearColor(0.f, 0.f, 0.f, 0.28f), 1.5f);
    const FSlateBrush Building = MakeMinimapBrush(B, 1.5f, FLinearColor(B.R * 0.55f, B.G * 0.55f, B.B * 0.55f, 0.9f), 1.f);
    const FLinearColor TreeOutline(T.R * 0.6f, T.G * 0.6f, T.B * 0.6f, 0.9f);
    const double Reach = 1.15 * ViewRadiusCm;
    Painter.bHoldLayer = true;
    // Shadows, buildings and trees each get a pass, so a building's shadow doesn't fall on a
    // neighbour already drawn, and trees stay on top.
    for (int32 Pass = 0; Pass < 3; ++Pass)
    {
        const bool bTreePass = Pass == 2;
        if (bTreePass ? bTrees : bBuildings)
            for (const FMinimapMapShape& Shape : MapShapes)
            {
                if (Shape.bRoad || Shape.bTree != bTreePass) continue;
                const double Largest = FMath::Max(Shape.SizeX, Shape.SizeY);
                if (GroundDistanceSquared(Shape.Location.X, Shape.Location.Y, ViewCentre.X, ViewCentre.Y) > Largest * Largest + Reach * Reach) continue;
                const FVector2D Offset = WorldToMinimap(FVector(Shape.Location.X, Shape.Location.Y, 0.0));
                if (bTreePass)
                {
                    const double D = FMath::Max(K * Largest, 2.5);
                    if (Offset.Size() - D * 0.5 > R) continue;
                    Painter.PaintCircle(C + Offset, float(D), T, TreeOutline, 1.f);
                    continue;
                }
                const FVector2D Size(FMath::Max(K * Shape.SizeY, 2.0), FMath::Max(K * Shape.SizeX, 2.0));
                if (Offset.Size() - Size.Size() * 0.5 > R) continue;
                const float Angle = Shape.YawDegrees - MapYawDegrees;
                if (Pass == 0)
                    Painter.PaintBox(C + Offset + FVector2D(1.0, 2.0), Size, Shadow, Angle);
                else
                    Painter.PaintBox(C + Offset, Size, Building, Angle);
            }
        Painter.NextLayer();
    }
    Painter.bHoldLayer = false;
}

void UMinimapHUDWidget::PaintTraffic(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    const FSlateBrush Screen = MakeMinimapBrush(FLinearColor(0.75f, 0.9f, 1.f, 0.9f), 0.5f);
    Painter.bHoldLayer = true;
    for (int32 Pass = 0; Pass < 2; ++Pass)
    {
        for (const FMinimapTrafficMarker& Car : TrafficMarkers)
        {
            const FVector2D Offset = WorldToMinimap(Car.Location);
            if (Offset.Size() > R - 5.0) continue;
            const float A = Unwind(Car.YawDegrees - MapYawDegrees);
            const FVector2D P = MapCentre + Offset;
            if (Pass == 0)
                Painter.PaintBox(P, FVector2D(6.0, 11.0), MakeMinimapBrush(Car.Color, 2.f, FLinearColor(0.03f, 0.04f, 0.05f, 0.9f), 1.f), A);
            else
            {
                const double Rad = FMath::DegreesToRadians(double(A));
                // (sin, -cos) is the forward direction on screen: 0 degrees points up and 90 to
                // the right. The bar sits 2 px ahead of the middle and so shows which way the car
                // faces.
                Painter.PaintBox(P + FVector2D(std::sin(Rad), -std::cos(Rad)) * 2.0, FVector2D(4.0, 2.0), Screen, A);
            }
        }
        Painter.NextLayer();
    }
    Painter.bHoldLayer = false;
}

void UMinimapHUDWidget::PaintWasteArea(FMinimapPainter& Painter) const
{
    if (!bHasAreaStatus || !IsShown(EMinimapCategory::WasteArea)) return;
    const double R = MapRadiusPx, K = PixelsPerCm();
    const FVector2D C = MapCentre;
    const FLinearColor Q = AreaStatus.bHasWaste ? UWasteAreaSubsystem::GetRatingColor(AreaStatus.Rating) : FLinearColor(0.8f, 0.82f, 0.86f, 1.f);
    const double Radius = K * AreaStatus.RadiusCm;
    // An area larger than the map has no visible edge, so the whole disc is tinted and 36 ticks,
    // one per 10 degrees, stand just inside the rim in place of the circle's outline.
    if (Radius > R - 1.0)
    {
        Painter.PaintCircle(C, float(2.0 * R), MinimapWithAlpha(Q, 0.13f), NoFill, 0.f);
        const FSlateBrush Tick = MakeMinimapBrush(MinimapWithAlpha(Q, 0.55f), 1.f);
        for (int32 I = 0; I < 36; ++I) Painter.PaintBox(MinimapAtBearing(C, 10.0 * I, R - 3.0), FVector2D(6.0, 2.0), Tick, float(10 * I + 90));
    }
    else
        Painter.PaintCircle(C, float(2.0 * Radius), MinimapWithAlpha(Q, 0.13f), MinimapWithAlpha(Q, 0.85f), 2.f);
    const FLinearColor Litter = UWasteAreaSubsystem::GetRatingColor(EAreaWasteRating::Filthy);
    for (const FAreaWasteMarker& Item : AreaItems)
    {
        const FVector2D Offset = WorldToMinimap(FVector(Item.X, Item.Y, Item.Z));
        if (Offset.Size() > R - 4.0) continue;
        if (Item.bIsLitter)
            Painter.PaintCircle(C + Offset, 4.f, Litter, FLinearColor(0.f, 0.f, 0.f, 0.7f), 1.f);
        else
            Painter.PaintCircle(C + Offset, 6.f, UWasteAreaSubsystem::GetScoreColor(Item.Fill * 100.f), FLinearColor(0.f, 0.f, 0.f, 0.75f), 1.f);
    }
}

void UMinimapHUDWidget::PaintMapFrame(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;
    // Painted after the map's content so that the 15 px ring covers what sticks out over the rim,
    // such as road ends and building corners.
    Painter.PaintCircle(C, float(2.0 * R + 30.0), NoFill, FLinearColor(0.035f, 0.04f, 0.05f, 1.f), 15.f);
    Painter.PaintCircle(C, float(2.0 * R + 30.0), NoFill, FLinearColor(1.f, 1.f, 1.f, 0.14f), 1.f);
    Painter.PaintCircle(C, float(2.0 * R), NoFill, FLinearColor(0.f, 0.f, 0.f, 0.22f), 10.f);
    Painter.PaintCircle(C, float(2.0 * R), NoFill, FLinearColor(0.f, 0.f, 0.f, 0.35f), 4.f);
    Painter.PaintCircle(C, float(R), NoFill, FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f);
    // The label gives the distance of the inner circle, whose radius is R / 2: for a view radius
    // of 15000 cm, 15000 * 0.005 is 75 m. G sets it 9 px outside that circle at 45 degrees, down
    // and to the right.
    const double G = (R / 2.0 + 9.0) * 0.70710677;
    Painter.PaintText(FormatDistance(ViewRadiusCm * 0.005), C + FVector2D(G, G), MinimapFont(7.f, false), FLinearColor(1.f, 1.f, 1.f, 0.45f), true);
}

void UMinimapHUDWidget::PaintPlaces(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    for (const FMinimapPlace& Place : Places)
    {
        if (!IsShown(Place.Category)) continue;
        const FMinimapCategoryInfo& Info = GetCategoryInfo(Place.Category);
        const FVector2D Offset = WorldToMinimap(Place.Location);
        const double D = Offset.Size();
        // An icon has to fit wholly, with 2 px to spare, to be drawn in place. Otherwise the
        // pinned kinds slide along their direction to the rim, so the yard can be found from afar,
        // and the others disappear. The test on D avoids a division by zero.
        if (D <= R - Info.Size / 2.0 - 2.0)
            Painter.PaintCategoryIcon(Place.Category, MapCentre + Offset, 1.f, 1.f);
        else if (Info.bPinToRim && D > 1e-4)
            Painter.PaintCategoryIcon(Place.Category, MapCentre + Offset / D * (R + 2.0), 0.72f, 0.9f);
    }
}

void UMinimapHUDWidget::PaintRoute(FMinimapPainter& Painter) const
{
    if (RoutePoints.IsEmpty()) return;
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;
    const FLinearColor Line = MinimapWithAlpha(RouteColor, 0.85f), Shadow(0.f, 0.f, 0.f, 0.5f);
    TArray<FVector2D> Stops;
    for (const FVector& Point : RoutePoints) Stops.Add(WorldToMinimap(Point));
    // The first leg starts at the map's centre, where the vehicle is. From takes the unclipped
    // stop, so a leg that comes from a stop off the map still enters at the right point on the
    // rim.
    FVector2D From(0.0, 0.0);
    for (const FVector2D& To : Stops)
    {
        FVector2D A, B;
        if (ClipSegmentToCircle(From, To, R - 3.0, A, B))
        {
            const double Length = (B - A).Size();
            const FVector2D Dir = (B - A) / Length;
            // Dashes of 6 px with gaps of 4 px, counted from the clipped start; the last one is
            // cut at the leg's end.
            for (double S = 0.0; S < Length; S += 10.0)
            {
                const FVector2D P0 = C + A + Dir * S, P1 = C + A + Dir * FMath::Min(S + 6.0, Length);
                Painter.PaintLine(P0 + FVector2D(0.0, 1.0), P1 + FVector2D(0.0, 1.0), Shadow, 3.5f);
                // The line goes one layer above its shadow and the layer is then put back, so the
                // shadows of later dashes don't cover earlier lines. The step of 2 after the loops
                // lifts the stops above both.
                ++Painter.Layer;
                Painter.PaintLine(P0, P1, Line, 2.5f);
                --Painter.Layer;
            }
        }
        From = To;
    }
    Painter.Layer += 2;
    // Goes backwards so that the next stop, index 0, is painted last and lies over the others; it
    // also gets the larger disc with the white rim.
    for (int32 I = Stops.Num() - 1; I >= 0; --I)
    {
        if (Stops[I].Size() > R - 6.0) continue;
        const FLinearColor Fill = RouteColors.IsValidIndex(I) ? RouteColors[I] : RouteColor;
        if (I == 0)
            Painter.PaintCircle(C + Stops[I], 13.f, Fill, FLinearColor::White, 2.f);
        else
            Painter.PaintCircle(C + Stops[I], 9.f, Fill, FLinearColor(0.f, 0.f, 0.f, 0.75f), 1.5f);
    }
}

void UMinimapHUDWidget::PaintObjective(FMinimapPainter& Painter) const
{
    if (!IsShown(EMinimapCategory::Objective) || ObjectiveTargets.IsEmpty()) return;
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;
    const FLinearColor Fill(1.f, 0.78f, 0.15f, 1.f);
    const FSlateBrush Diamond = MakeMinimapBrush(Fill, 2.f, FLinearColor(0.06f, 0.05f, 0.02f, 0.9f), 1.5f);
    for (int32 I = ObjectiveTargets.Num() - 1; I >= 1; --I)
    {
        const FVector2D Offset = WorldToMinimap(ObjectiveTargets[I].Location);
        if (Offset.Size() <= R - 10.0) Painter.PaintBox(C + Offset, FVector2D(9.0, 9.0), Diamond, 45.f, FLinearColor(1.f, 1.f, 1.f, 0.8f));
    }
    const FMinimapTarget& First = ObjectiveTargets[0];
    const FVector2D Offset = WorldToMinimap(First.Location);
    const double D = Offset.Size();
    const FVector2D N = D > 1e-4 ? Offset / D : FVector2D(0.0, -1.0);
    const bool bInside = D <= R - 10.0;
    const FVector2D P = bInside ? C + Offset : C + N * (R + 1.0);
    // The fraction of WorldTime * 0.8 runs from 0 to 1 every 1.25 s and drives the ring from 16 to
    // 40 px as it fades out.
    const float F = float(FMath::Frac(WorldTime * 0.8));
    Painter.PaintCircle(P, 16.f + 24.f * F, NoFill, MinimapWithAlpha(Fill, (1.f - F) * 0.85f), 2.f);
    Painter.PaintCircle(P, 22.f, MinimapWithAlpha(Fill, 0.18f), MinimapWithAlpha(Fill, 0.9f), 1.5f);
    Painter.PaintBox(P + FVector2D(0.0, 1.5), FVector2D(15.0, 15.0), MakeMinimapBrush(FLinearColor(0.f, 0.f, 0.f, 0.45f), 2.f), 45.f);
    Painter.PaintBox(P, FVector2D(13.0, 13.0), Diamond, 45.f);
    Painter.PaintCircle(P, 4.f, FLinearColor(1.f, 1.f, 1.f, 0.95f), NoFill, 0.f);
    if (!bInside) Painter.PaintText(FormatDistance(First.DistanceCm * 0.01), C + N * (R - 24.0), MinimapFont(8.f, true), Fill, true);
}

void UMinimapHUDWidget::PaintPings(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    const bool bJobs = IsShown(EMinimapCategory::Objective);
    for (const FMinimapPing& Ping : Pings)
    {
        if (Ping.Kind == EMinimapPingKind::NewJob && !bJobs) continue;
        const FPingLook& Look = PingLook(Ping.Kind);
        FVector2D Offset = Ping.bAtVehicle ? FVector2D(0.0, 0.0) : WorldToMinimap(Ping.Location);
        const double D = Offset.Size();
        // Pings off the map are pulled to 8 px inside the rim along their direction, so the player
        // still learns which way to look.
        if (D > R - 8.0) Offset = Offset / D * (R - 8.0);
        const FVector2D P = MapCentre + Offset;
        // A negative end diameter scales with the map: -1.7 on a map of 120 px radius ends at 204
        // px, while a positive one is in plain pixels.
        const float End = Look.EndDiameter < 0.f ? -Look.EndDiameter * MapRadiusPx : Look.EndDiameter;
        for (int32 Ring = 0; Ring < Look.Rings; ++Ring)
        {
            // A is the ring's own progress, negative until its delay is over. The curve 1 - (1 -
            // A)^2 grows fast at first and then slows: at A = 0.5 the ring has covered 75 % of its
            // growth.
            const float A = (Ping.AgeSeconds - Ring * Look.RingDelay) / Look.RingLife;
            if (A < 0.f || A > 1.f) continue;
            const float Diameter = Look.StartDiameter + (1.f - (1.f - A) * (1.f - A)) * (End - Look.StartDiameter);
            Painter.PaintCircle(P, Diameter, NoFill, MinimapWithAlpha(Look.Color, (1.f - A) * 0.95f), Look.StartWidth + A * (Look.EndWidth - Look.StartWidth));
        }
        if (!Ping.bAtVehicle)
        {
            const float Left = 1.f - Ping.AgeSeconds / Look.Lifetime;
            Painter.PaintCircle(P, 7.f, MinimapWithAlpha(Look.Color, Left), FLinearColor(1.f, 1.f, 1.f, 0.8f * Left), 1.f);
        }
    }
}

void UMinimapHUDWidget::PaintCrewMarkers(FMinimapPainter& Painter) const
{
    const UWorld* World = GetWorld();
    if (!World || !KPCoop::IsCoopWorld(World) || !GetDefault<UKPCoopSettings>()->bShowCrewOnMinimap) return;
    const AGameStateBase* State = World->GetGameState();
    if (!State) return;
    const APawn* Own = GetOwningPlayerPawn();
    const FSlateFontInfo Font = MinimapFont(9.f, true);
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;
    const FLinearColor Ink(0.03f, 0.04f, 0.05f, 0.95f);
    for (const APlayerState* Entry : State->PlayerArray)
    {
        const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(Entry);
        const APawn* Pawn = Member ? Member->GetPawn() : nullptr;
        if (!Pawn || Pawn == Own || Pawn->IsHidden()) continue;
        const FLinearColor K = CrewColor(Member->JoinOrder);
        const FString Name = LeftCharacters(Member->GetPlayerName(), 14);
        const FVector Location = Pawn->GetActorLocation();
        const FVector2D Offset = WorldToMinimap(Location);
        const double D = Offset.Size();
        if (R - 8.0 >= D)
        {
            const FVector2D P = C + Offset;
            double A = std::fmod(Pawn->GetActorRotation().Yaw - double(MapYawDegrees), 360.0);
            if (A < 0.0) A += 360.0;
            if (A > 180.0) A -= 360.0;
            const double Rad = FMath::DegreesToRadians(A);
            const double Sin = std::sin(Rad), Cos = std::cos(Rad);
            Painter.PaintIcon(P, 22.f, MinimapWithAlpha(K, 0.16f), NoFill, 0.f);
            // The two boxes share one angle and lie 2.5 px behind and 6 px ahead of P along the
            // heading, which gives a small truck with a white cab in front.
            Painter.PaintBox(FVector2D(P.X - 2.5 * Sin, P.Y + 2.5 * Cos), FVector2D(10.0, 13.0), MakeMinimapBrush(K, 2.f, Ink, 1.2f), float(A));
            Painter.PaintBox(FVector2D(P.X + 6.0 * Sin, P.Y - 6.0 * Cos), FVector2D(10.0, 6.0), MakeMinimapBrush(FLinearColor::White, 2.f, Ink, 1.2f),
                             float(A));
            Painter.PaintText(Name, FVector2D(P.X, P.Y - 17.0), Font, K, true);
            continue;
        }
        const FVector2D U = D > 1e-4 ? Offset / D : FVector2D(0.0, -1.0);
        const FVector2D Q = C + U * (R - 12.0);
        Painter.PaintIcon(Q, 22.f, MinimapWithAlpha(K, 0.25f), NoFill, 0.f);
        Painter.PaintIcon(Q, 14.f, K, FLinearColor::White, 2.f);
        const double Metres = Own ? std::sqrt(GroundDistanceSquared(Location, Own->GetActorLocation())) * 0.01 : 0.0;
        const FString Label = FString::Printf(TEXT("%s %s"), *LeftCharacters(Name, 8), *FormatDistance(Metres));
        Painter.PaintText(Label, C + U * (R - 34.0), Font, K, true);
    }
}

void UMinimapHUDWidget::PaintPlayer(FMinimapPainter& Painter) const
{
    const FVector2D C = MapCentre;
    // The vehicle stays at the map's centre and only its angle to the map changes. On a map that
    // turns with the vehicle B settles at 0 and the symbol points up; on a fixed map the symbol
    // turns with the heading.
    const float B = Unwind(VehicleYawDegrees - MapYawDegrees);
    const double Rad = FMath::DegreesToRadians(double(B));
    const FVector2D H(std::sin(Rad), -std::cos(Rad));
    const FLinearColor Ink(0.03f, 0.04f, 0.05f, 0.95f);
    Painter.PaintCircle(C, 34.f, FLinearColor(1.f, 1.f, 1.f, 0.1f), NoFill, 0.f);
    Painter.PaintBox(C + H * 20.0, FVector2D(4.0, 16.0), MakeMinimapBrush(FLinearColor(1.f, 1.f, 1.f, 0.16f), 2.f), B);
    Painter.PaintBox(C - H * 1.5, FVector2D(14.0, 24.0), MakeMinimapBrush(FLinearColor(0.f, 0.f, 0.f, 0.45f), 3.f), B);
    Painter.PaintBox(C - H * 3.0, FVector2D(12.0, 16.0), MakeMinimapBrush(FLinearColor(0.96f, 0.97f, 0.98f, 1.f), 2.5f, Ink, 1.5f), B);
    Painter.PaintBox(C + H * 7.5, FVector2D(12.0, 7.0), MakeMinimapBrush(FLinearColor(0.2f, 0.55f, 1.f, 1.f), 2.5f, Ink, 1.5f), B);
    Painter.PaintBox(C + H * 9.0, FVector2D(8.0, 2.0), MakeMinimapBrush(FLinearColor(0.75f, 0.9f, 1.f, 0.95f), 1.f), B);
}

void UMinimapHUDWidget::PaintCompass(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;
    // The compass turns against the map: with north at yaw 0 and a map yaw of 90, the N stands at
    // -90, the left side.
    const float North = GetDefault<UMinimapSettings>()->NorthYawDegrees - MapYawDegrees;
    for (int32 I = 0; I < 24; ++I)
    {
        // Ticks stand every 15 degrees. Multiples of 90 are left to the letters, and the ones
        // halfway between them, at 45, 135 and so on, are longer and brighter.
        if (I % 6 == 0) continue;
        const bool bDiagonal = I % 3 == 0;
        const float A = 15.f * I + North;
        Painter.PaintBox(MinimapAtBearing(C, A, R + 7.5), bDiagonal ? FVector2D(2.0, 7.0) : FVector2D(1.5, 4.0),
                         MakeMinimapBrush(FLinearColor(1.f, 1.f, 1.f, bDiagonal ? 0.6f : 0.3f), 0.5f), A);
    }
    static const TCHAR* Letters[] = {TEXT("N"), TEXT("E"), TEXT("S"), TEXT("W")};
    for (int32 I = 0; I < 4; ++I)
    {
        const FVector2D P = MinimapAtBearing(C, 90.0 * I + North, R + 7.5);
        if (I == 0)
        {
            Painter.PaintCircle(P, 15.f, FLinearColor(1.f, 0.36f, 0.3f, 0.95f), NoFill, 0.f);
            Painter.PaintText(Letters[I], P, MinimapFont(9.f, true), FLinearColor::White, false);
        }
        else
            Painter.PaintText(Letters[I], P, MinimapFont(8.f, true), LightText, true);
    }
    const float Heading = VehicleYawDegrees - MapYawDegrees;
    Painter.PaintBox(MinimapAtBearing(C, Heading, R + 14.0), FVector2D(9.0, 9.0), MakeMinimapBrush(Gold, 1.5f, FLinearColor(0.f, 0.f, 0.f, 0.6f), 1.f),
                     Heading + 45.f);
}

void UMinimapHUDWidget::PaintAreaBadge(FMinimapPainter& Painter) const
{
    if (!bHasAreaStatus) return;
    const FVector2D P = MapCentre + FVector2D(-1.0, 1.0) * ((MapRadiusPx + 7.5) * Diagonal);
    const FLinearColor Q = AreaStatus.bHasWaste ? UWasteAreaSubsystem::GetRatingColor(AreaStatus.Rating) : FLinearColor(0.55f, 0.57f, 0.6f, 1.f);
    if (AreaStatus.bHasWaste && AreaStatus.Rating == EAreaWasteRating::Filthy)
    {
        // The sine goes through a full swing about every 1.26 s, taking the halo from 34 to 40 px
        // and its opacity from 0.18 to 0.38.
        const float W = float(std::sin(5.0 * WorldTime));
        Painter.PaintCircle(P, 37.f + 3.f * W, MinimapWithAlpha(Q, 0.28f + 0.1f * W), NoFill, 0.f);
    }
    Painter.PaintCircle(P + FVector2D(0.0, 1.5), 30.f, FLinearColor(0.f, 0.f, 0.f, 0.4f), NoFill, 0.f);
    Painter.PaintCircle(P, 28.f, PillFill, Q, 3.f);
    const FString Score = AreaStatus.bHasWaste ? FString::Printf(TEXT("%d"), MinimapRoundHalfUp(SmoothedAreaScore)) : FString(TEXT("-"));
    Painter.PaintText(Score, P, MinimapFont(9.f, true), Q, false);
}

void UMinimapHUDWidget::PaintSeasonAndTemperature(FMinimapPainter& Painter) const
{
    if (!bHasClock) return;
    const double Reach = (MapRadiusPx + 7.5) * Diagonal;
    const FVector2D S = MapCentre + FVector2D(-1.0, -1.0) * Reach;
    Painter.PaintCircle(S + FVector2D(0.0, 1.5), 30.f, FLinearColor(0.f, 0.f, 0.f, 0.4f), NoFill, 0.f);
    Painter.PaintCircle(S, 28.f, PillFill, SeasonColor(Season), 2.5f);
    Painter.PaintSeasonGlyph(Season, S, 17.f);

    const FVector2D T = MapCentre + FVector2D(1.0, -1.0) * Reach;
    const FString Text = FormatTemperature(TemperatureC);
    const FSlateFontInfo Font = MinimapFont(9.f, true);
    const double W = MeasureText(Text, Font).X;
    const FLinearColor K = TemperatureColor(TemperatureC);
    Painter.PaintPill(T, FVector2D(FMath::Max(W + 14.0, 34.0), 19.0), PillFill, MinimapWithAlpha(K, 0.85f));
    Painter.PaintText(Text, T, Font, K, false);
}

void UMinimapHUDWidget::PaintReadouts(FMinimapPainter& Painter) const
{
    const double R = MapRadiusPx;
    const FVector2D C = MapCentre;

    // The heading above the map.
    {
        const float H = VehicleYawDegrees - GetDefault<UMinimapSettings>()->NorthYawDegrees;
        const FString Sector = HeadingSectorText(H), Degrees = HeadingDegreesText(H);
        const FSlateFontInfo SectorFont = MinimapFont(10.f, true), DegreesFont = MinimapFont(9.f, false);
        const double A = MeasureText(Sector, SectorFont).X, B = MeasureText(Degrees, DegreesFont).X;
        // The two texts and the 6 px gap are centred as one block, and each text is placed by its
        // own middle. The pill is 28 px wider than the texts alone, which leaves 11 px at each
        // end.
        const double Y = C.Y - R - 24.0, Left = C.X - (A + 6.0 + B) / 2.0;
        Painter.PaintPill(FVector2D(C.X, Y), FVector2D(A + 28.0 + B, 20.0), PillFill, FLinearColor(1.f, 0.78f, 0.15f, 0.55f));
        Painter.PaintText(Sector, FVector2D(Left + A / 2.0, Y), SectorFont, Gold, false);
        Painter.PaintText(Degrees, FVector2D(Left + A + 6.0 + B / 2.0, Y), DegreesFont, LightText, false);
    }

    // The objective line, or how to open the filters.
    const FSlateFontInfo Bold9 = MinimapFont(9.f, true);
    {
        const double Y = C.Y + R + 28.0;
        if (!ObjectiveTargets.IsEmpty() && IsShown(EMinimapCategory::Objective))
        {
            const FString Text = FString::Printf(TEXT("%s  ·  %s"), *ObjectiveLabelText(ObjectiveTargets[0].Label.ToString()),
                                                 *FormatDistance(ObjectiveTargets[0].DistanceCm * 0.01));
            const double O = MeasureText(Text, Bold9).X;
            Painter.PaintPill(FVector2D(C.X, Y), FVector2D(O + 38.0, 20.0), PillFill, FLinearColor(1.f, 0.78f, 0.15f, 0.55f));
            Painter.PaintBox(FVector2D(C.X - 8.0 - O / 2.0 + 5.0, Y), FVector2D(8.0, 8.0), MakeMinimapBrush(Gold, 1.5f), 45.f);
            Painter.PaintText(Text, FVector2D(C.X + 8.0, Y), Bold9, LightText, false);
        }
        else
        {
            const FString Hint = LOCTEXT("FiltersHint", "N  ·  Map Filters").ToString();
            const double O = MeasureText(Hint, Bold9).X;
            Painter.PaintPill(FVector2D(C.X, Y), FVector2D(O + 22.0, 20.0), PillFill, FLinearColor(1.f, 1.f, 1.f, 0.14f));
            Painter.PaintText(Hint, FVector2D(C.X, Y), Bold9, DimText, false);
        }
    }

    // The day and the time.
    const ADayNightCycleManager* Clock = ClockManager.Get();
    if (Clock)
    {
        const double Y = C.Y + R + 54.0;
        const FString Day = DayText(Clock->GetDayNumber()), Time = ClockText(Clock->GetTimeOfDay());
        const FSlateFontInfo DayFont = MinimapFont(10.f, true), TimeFont = MinimapFont(11.f, true);
        // The width is taken from "00:00" and not from the real time, so the pill doesn't twitch
        // as the digits change.
        const double H = MeasureText(Day, DayFont).X, G = MeasureText(TEXT("00:00"), TimeFont).X;
        const double Left = C.X - (H + 7.0 + G) / 2.0;
        Painter.PaintPill(FVector2D(C.X, Y), FVector2D(H + 31.0 + G, 22.0), PillFill, FLinearColor(1.f, 1.f, 1.f, 0.14f));
        Painter.PaintText(Day, FVector2D(Left + H / 2.0, Y), DayFont, Gold, false);
        Painter.PaintText(Time, FVector2D(Left + H + 7.0 + G / 2.0, Y), TimeFont, LightText, false);
    }

    // The waste area round the vehicle.
    if (bHasAreaStatus)
    {
        // Without a clock this row moves up into the clock's place, 54 px below the rim instead of
        // 80.
        const double Y = C.Y + R + (Clock ? 80.0 : 54.0);
        const FLinearColor Q = AreaStatus.bHasWaste ? UWasteAreaSubsystem::GetRatingColor(AreaStatus.Rating) : DimText;
        const FString Label = AreaStatus.bHasWaste ? UWasteAreaSubsystem::GetRatingText(AreaStatus.Rating).ToString().ToUpper()
                                                   : LOCTEXT("AreaNoBins", "NO BINS").ToString();
        const FString Reach = FString::Printf(TEXT("·  %s"), *FormatDistance(AreaStatus.RadiusCm * 0.01));
        const FSlateFontInfo ReachFont = MinimapFont(8.f, false);
        const double D = MeasureText(Label, Bold9).X, E = MeasureText(Reach, ReachFont).X;
        // From X0 on there are a dot 8 px wide, a gap of 5 px, the label, a gap of 6 px and the
        // reach: 19 px besides the two texts. The pill adds 11 px at each end.
        const double X0 = C.X - (D + 19.0 + E) / 2.0;
        Painter.PaintPill(FVector2D(C.X, Y), FVector2D(D + E + 41.0, 20.0), PillFill, MinimapWithAlpha(Q, 0.6f));
        Painter.PaintCircle(FVector2D(X0 + 4.0, Y), 8.f, Q, FLinearColor(0.f, 0.f, 0.f, 0.6f), 1.f);
        Painter.PaintText(Label, FVector2D(X0 + 13.0 + D / 2.0, Y), Bold9, Q, false);
        Painter.PaintText(Reach, FVector2D(X0 + 19.0 + D + E / 2.0, Y), ReachFont, DimText, false);
    }
}

int32 UMinimapHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                     FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    const int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    // A pass that only ticks the widgets keeps nothing it is given: the map is not drawn for it.
    if (!bHasVehicle || OutDrawElements.IsDiscarding()) return Layer;
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    FMinimapPainter Painter(AllottedGeometry, OutDrawElements, Layer + 1);
    // The order of the calls is the stacking order: map content first, then the frame that covers
    // its ragged edge, then icons that may lie on the rim, and near the end the player, the
    // compass and the readouts. Moving a call above PaintMapFrame puts its marks under the ring.
    PaintMapBackground(Painter);
    PaintRoadLayerPass(Painter, 1.f, Settings->RoadEdgeColor);
    PaintRoadLayerPass(Painter, Settings->RoadSurfaceFraction, Settings->RoadColor);
    PaintFootprints(Painter);
    PaintTraffic(Painter);
    PaintWasteArea(Painter);
    PaintMapFrame(Painter);
    PaintPlaces(Painter);
    PaintRoute(Painter);
    PaintObjective(Painter);
    PaintPings(Painter);
    PaintCrewMarkers(Painter);
    PaintPlayer(Painter);
    PaintCompass(Painter);
    PaintAreaBadge(Painter);
    PaintSeasonAndTemperature(Painter);
    PaintReadouts(Painter);
    return Painter.Layer;
}

#undef LOCTEXT_NAMESPACE

// The minimap's view, gathered data, painting, readouts, pings and placement: zoom and yaw, loose containers
// making a waste centre and the thinning of places, mesh classes and footprints, clipping and the paint
// layers, the readout texts and colours, the ping scans and the corner layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Render/SceneCaptureComponent2D.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextureRenderTarget2D.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/UI/HUD/MinimapCamera.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapPainter.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Support/PlayTest.h"

namespace
{
using Cat = EMinimapCategory;

// Puts a setting back when the test leaves.
template <typename T>
struct FKeep
{
    // The reference must outlive this object, so a setting of a lasting default object or a
    // variable of an outer scope suits it, but not a temporary.
    T& Value;
    T Old;
    explicit FKeep(T& InValue) : Value(InValue), Old(InValue) {}
    // An ASSERT_ macro leaves a failing test by returning, and a return still runs destructors, so
    // the old value comes back on that path too. Two keepers in one scope are undone in reverse
    // order.
    ~FKeep() { Value = Old; }
};

// Compares channel by channel with a tolerance of 1e-4, because blended colours such as the one
// for a score of 75 come out of float arithmetic and need not match to the last bit.
void ExpectNearColor(const FLinearColor& A, const FLinearColor& B)
{
    EXPECT_NEAR(A.R, B.R, 1e-4);
    EXPECT_NEAR(A.G, B.G, 1e-4);
    EXPECT_NEAR(A.B, B.B, 1e-4);
    EXPECT_NEAR(A.A, B.A, 1e-4);
}

// A minimap laid out in the default top-right place of a 1920 x 1080 view, painted by one step.
struct FPainted
{
    FSlateWindowElementList List;
    // The pointers lead into this object's own List, so the FPainted must stay alive and unchanged
    // while they are used. Keep the result of Paint in a local before calling this. The order is
    // that of the list, which lets a test tell a first line from a second.
    TArray<const FSlateDrawElement*> Of(ESlateDrawElementType Type) const
    {
        TArray<const FSlateDrawElement*> Out;
        for (const FSlateDrawElement& E : List.GetElements())
            if (E.Type == Type) Out.Add(&E);
        return Out;
    }
    // Returns copies of the strings, so unlike Of it may be called straight on the temporary that
    // Paint returns. A text drawn with a shadow is two elements and appears twice here.
    TArray<FString> Texts() const
    {
        TArray<FString> Out;
        for (const FSlateDrawElement* E : Of(ESlateDrawElementType::Text)) Out.Add(E->Text);
        return Out;
    }
    int32 Layer = 0;
};

// Runs one paint step by itself against an empty list, starting at layer 0, so counts and layers
// belong to that step alone. The geometry is the full 1920 x 1080 root at scale 1; where the map
// sits comes from MapCentre, which the caller has to set beforehand.
FPainted Paint(const UMinimapHUDWidget* Map, const std::function<void(FMinimapPainter&)>& Step)
{
    FPainted Out;
    const FGeometry Root = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), 1.f);
    FMinimapPainter Painter(Root, Out.List, 0);
    Step(Painter);
    Out.Layer = Painter.Layer;
    (void)Map;
    return Out;
}

// Sets by hand the fields that layout and view updates would otherwise fill, so paint steps work
// without a tick. The centre is what the layout test expects for the top-right corner. 115 px for
// 20000 cm gives 0.00575 px per cm, so a place 100 m away lies 57.5 px from the centre.
UMinimapHUDWidget* MakeMap(UWorld* World)
{
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>(World);
    Map->MapCentre = FVector2D(1758.0, 176.0);
    Map->MapRadiusPx = 115.f;
    Map->ViewRadiusCm = 20000.f;
    Map->bHasVehicle = true;
    return Map;
}

// Turns the top-left corner and size of an element into its middle, which is the point the
// expected map positions are given for.
FVector2D CentreOf(const FSlateDrawElement* E) { return E->GetPosition() + E->GetSize() / 2.0; }

TEST(MinimapView, ZoomTargetsTheRadiusSettlesExactlyAndANorthUpViewStays)
{
    UMinimapSettings* Settings = GetMutableDefault<UMinimapSettings>();
    {
        // The inner scope ends the override before the next checks, which need the normal full
        // speed again. With 0 taken as 1 km/h, 0.5 km/h is halfway: 20000 + 0.5 * (32000 - 20000)
        // = 26000. It also means there is no division by zero.
        FKeep<float> Keep(Settings->AutoZoomFullSpeedKmh);
        Settings->AutoZoomFullSpeedKmh = 0.f;
        EXPECT_FLOAT_EQ(UMinimapHUDWidget::TargetViewRadiusCm(0.5f), 26000.f) << "a full speed of 0 acts as 1 km/h";
    }
    // 26000 is the midpoint between 20000 when standing and 32000 at the top, and 140 km/h checks
    // that the radius stops growing once full speed is passed.
    EXPECT_FLOAT_EQ(UMinimapHUDWidget::TargetViewRadiusCm(35.f), 26000.f);
    EXPECT_FLOAT_EQ(UMinimapHUDWidget::TargetViewRadiusCm(140.f), 32000.f);
    {
        FKeep<float> Keep(Settings->MaxViewRadiusMetres);
        Settings->MaxViewRadiusMetres = 150.f;
        // 150 m is less than the 200 m view radius. The larger of the two has to win at both
        // speeds, otherwise the map would zoom in as the truck speeds up.
        EXPECT_FLOAT_EQ(UMinimapHUDWidget::TargetViewRadiusCm(0.f), 20000.f);
        EXPECT_FLOAT_EQ(UMinimapHUDWidget::TargetViewRadiusCm(90.f), 20000.f) << "a maximum below the view radius keeps it constant";
    }

    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>();
    EXPECT_FLOAT_EQ(Map->ViewRadiusCm, 9000.f);
    // Without a pawn the speed counts as standing. 1200 steps of 1/60 s are 20 s, and the check
    // after them is an exact comparison: an approach that only creeps closer and never snaps to
    // the target would fail it.
    for (int32 I = 0; I < 1200; ++I) Map->UpdateView(nullptr, 1.f / 60.f);
    EXPECT_EQ(Map->ViewRadiusCm, 20000.f) << "settles at exactly 200 m standing";

    FKeep<bool> KeepRotate(Settings->bRotateWithVehicle);
    FKeep<float> KeepNorth(Settings->NorthYawDegrees);
    Settings->bRotateWithVehicle = false;
    Settings->NorthYawDegrees = -150.f;
    // From 170 to -150 the short way is +40 degrees, through 180 to 210, and the long way is -320.
    // One step must therefore raise the yaw; falling below 170 would mean the map spins almost a
    // full turn.
    Map->MapYawDegrees = 170.f;
    Map->UpdateView(nullptr, 1.f / 60.f);
    EXPECT_GT(Map->MapYawDegrees, 170.f) << "the short way round, over 180";
    for (int32 I = 0; I < 600; ++I) Map->UpdateView(nullptr, 1.f / 60.f);
    // The yaw may have run on to 210 instead of wrapping, so it is unwound into the -180 to 180
    // range before it is compared with -150.
    EXPECT_NEAR(FMath::UnwindDegrees(double(Map->MapYawDegrees)), -150.0, 1e-2) << "north-up view turns to the north yaw and stays";
}

TEST(MinimapPlaces, LooseContainersMakeAWasteCentreAndNeighboursAreThinned)
{
    UseOwnSavedDir();
    FPlayTest Play;
    // Positions are in centimetres, so 5000 is 50 m. The groups stand far enough apart along X not
    // to affect each other: the container pair at 0, a yard with a fuel station beside it at
    // 100000, two fuel stations at 200000 and a lone container at 300000.
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld& World) {
        World.SpawnActor<AWasteDropOffPointBase>(AWasteDropOffPointBase::StaticClass(), FVector(0.0, 0.0, 0.0), FRotator());
        World.SpawnActor<AWasteDropOffPointBase>(AWasteDropOffPointBase::StaticClass(), FVector(5000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<AWasteDropOffPointBase>(AWasteDropOffPointBase::StaticClass(), FVector(300000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<ATruckYardBase>(ATruckYardBase::StaticClass(), FVector(100000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<APetrolStationBase>(APetrolStationBase::StaticClass(), FVector(103000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<APetrolStationBase>(APetrolStationBase::StaticClass(), FVector(200000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<APetrolStationBase>(APetrolStationBase::StaticClass(), FVector(202000.0, 0.0, 0.0), FRotator());
    }), nullptr);
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    Map->RefreshPlaces();
    TArray<FVector> Centres, Containers, Fuel;
    int32 Yards = 0;
    for (const FMinimapPlace& Place : Map->Places)
    {
        if (Place.Category == Cat::WasteCentre) Centres.Add(Place.Location);
        if (Place.Category == Cat::Containers) Containers.Add(Place.Location);
        if (Place.Category == Cat::Fuel) Fuel.Add(Place.Location);
        Yards += Place.Category == Cat::TruckYard;
    }
    ASSERT_EQ(Centres.Num(), 1) << "the two containers 50 m apart make one waste centre";
    // (0 + 5000) / 2 = 2500. Each container of the pair is then 25 m from the centre, inside the
    // 40 m within which single containers are left out.
    EXPECT_NEAR(Centres[0].X, 2500.0, 1.0) << "halfway between them";
    ASSERT_EQ(Containers.Num(), 1) << "the pair lies within 40 m of the centre; the lone one shows as a container";
    EXPECT_NEAR(Containers[0].X, 300000.0, 1.0);
    EXPECT_EQ(Yards, 1);
    // Of the two stations 20 m apart the one at 200000 stays, which is the one spawned first. The
    // station at 103000 gives way to the yard although it is of another category.
    ASSERT_EQ(Fuel.Num(), 1) << "30 m from the yard: hidden; two 20 m apart: one";
    EXPECT_NEAR(Fuel[0].X, 200000.0, 1.0);
    // Badges draw last: the list runs dots, discs, badges.
    EXPECT_TRUE(Map->Places.Last().Category == Cat::TruckYard || Map->Places.Last().Category == Cat::WasteCentre);
}

// Places of one kind from different classes meet the thinning in the order the level holds them, and a
// place spawned or destroyed after a refresh is found or dropped by the next.
TEST(MinimapPlaces, PlacesAreTakenInTheLevelsOrderAndFollowSpawnsAndDestroys)
{
    // Both pairs stand 10 m apart and share a category within the pair, so just one of each can
    // remain. Collecting class by class instead of in level order could keep the wrong one.
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld& World) {
        World.SpawnActor<ARestArea>(ARestArea::StaticClass(), FVector(0.0, 0.0, 0.0), FRotator());
        World.SpawnActor<AMechanicWorkshop>(AMechanicWorkshop::StaticClass(), FVector(1000.0, 0.0, 0.0), FRotator());
        World.SpawnActor<AWasteCenterGate>(AWasteCenterGate::StaticClass(), FVector(0.0, 100000.0, 0.0), FRotator());
        World.SpawnActor<AWasteWeighbridge>(AWasteWeighbridge::StaticClass(), FVector(1000.0, 100000.0, 0.0), FRotator());
    }), nullptr);
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    // Refreshes before it reads, so each call sees the level as it is at that moment, including
    // actors spawned or destroyed since the last call. Only X is returned, because that is where
    // the two places of a pair differ.
    auto Found = [Map](Cat Category) {
        TArray<double> Xs;
        Map->RefreshPlaces();
        for (const FMinimapPlace& Place : Map->Places)
            if (Place.Category == Category) Xs.Add(Place.Location.X);
        return Xs;
    };
    EXPECT_EQ(Found(Cat::Services), TArray<double>({0.0})) << "the rest area stands first, the workshop 10 m on is thinned";
    EXPECT_EQ(Found(Cat::Weighbridge), TArray<double>({0.0})) << "the gate stands before the weighbridge";
    APetrolStationBase* Fuel = Play.Spawn<APetrolStationBase>(FVector(-50000.0, 0.0, 0.0));
    EXPECT_EQ(Found(Cat::Fuel), TArray<double>({-50000.0}));
    // The refresh after this must neither keep the old entry nor trip over an actor that is gone.
    Fuel->Destroy();
    EXPECT_TRUE(Found(Cat::Fuel).IsEmpty());
}

TEST(MinimapPlaces, OneLooseContainerMakesNoWasteCentre)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld& World) {
        World.SpawnActor<AWasteDropOffPointBase>(AWasteDropOffPointBase::StaticClass(), FVector(0.0, 0.0, 0.0), FRotator());
    }), nullptr);
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    // Refreshed again, as the map does every little while: the container is still one, not a pair that
    // stands together.
    for (int32 Refresh = 0; Refresh < 2; ++Refresh)
    {
        Map->RefreshPlaces();
        // A count of exactly one also rules out a waste centre added beside the container. A
        // container carried over from the refresh before would find itself 0 m away and count as a
        // pair on the second pass.
        ASSERT_EQ(Map->Places.Num(), 1) << "refresh " << Refresh;
        EXPECT_EQ(Map->Places[0].Category, Cat::Containers) << "refresh " << Refresh;
    }
}

// Builds a mesh that has bounds and a name but no triangles, which is what the footprint code is
// tested on here. The box is centred on the actor in X and Y and stands on Z = 0, so the
// footprint's location equals the actor's location.
UStaticMesh* MakeMesh(const TCHAR* Name, const FVector& Size)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, FName(Name));
    Mesh->SetBounds(FBox(FVector(-Size.X / 2.0, -Size.Y / 2.0, 0.0), FVector(Size.X / 2.0, Size.Y / 2.0, Size.Z)));
    return Mesh;
}

TEST(MinimapGeometry, RoadTreeAndBuildingClassesAndAFourToOneFootprint)
{
    UseOwnSavedDir();
    FPlayTest Play;
    struct FMeshAt
    {
        const TCHAR* Name;
        FVector Size;
        FVector At;
    };
    const FMeshAt Meshes[] = {
        {TEXT("SM_LongRoad_Test"), FVector(4000.0, 1000.0, 400.0), FVector(0.0, 0.0, 0.0)},
        {TEXT("SM_Hall_Test"), FVector(4000.0, 1000.0, 400.0), FVector(10000.0, 0.0, 0.0)},
        {TEXT("SM_BIG_TREE_Test"), FVector(600.0, 600.0, 900.0), FVector(0.0, 10000.0, 0.0)},
        {TEXT("SM_Shed_Test"), FVector(300.0, 300.0, 400.0), FVector(0.0, -10000.0, 0.0)},
        {TEXT("SM_Kerb_Test"), FVector(900.0, 900.0, 100.0), FVector(-10000.0, 0.0, 0.0)},
    };
    // The meshes are set while the level is being built, before play begins, and that makes them
    // part of the placed design.
    ASSERT_NE(Play.OpenBuiltLevel([&](UWorld& World) {
        for (const FMeshAt& M : Meshes)
        {
            AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), M.At, FRotator());
            Actor->GetStaticMeshComponent()->SetStaticMesh(MakeMesh(M.Name, M.Size));
        }
    }), nullptr);
    // Play has to be running before the next loop adds its components, or they would count as part
    // of the level's design as well.
    Play.Step(1);
    // A mesh that code adds to a placed actor once it plays is no part of its design: no footprint.
    for (TActorIterator<AStaticMeshActor> It(Play.World()); It; ++It)
    {
        UStaticMeshComponent* Added = NewObject<UStaticMeshComponent>(*It);
        // 2000 x 2000 covers the same floor area as the hall and 600 is taller than its 400, so
        // size cannot be what keeps the annex out. The only difference is that it arrives during
        // play.
        Added->SetStaticMesh(MakeMesh(TEXT("SM_Annex_Test"), FVector(2000.0, 2000.0, 600.0)));
        Added->SetupAttachment(It->GetRootComponent());
        Added->RegisterComponent();
        It->AddOwnedComponent(Added);
    }
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    Map->RefreshMapGeometry();
    // These point into Map->MapShapes and hold until the next geometry refresh rebuilds that
    // array.
    const FMinimapMapShape* Road = nullptr;
    const FMinimapMapShape* Hall = nullptr;
    const FMinimapMapShape* Tree = nullptr;
    for (const FMinimapMapShape& Shape : Map->MapShapes)
    {
        // Shapes are told apart by where they stand: the road at the origin, the hall at X 10000,
        // the tree at Y 10000. The shed at Y -10000 and the kerb at X -10000 match none of these
        // and would show up in the count instead.
        if (std::fabs(Shape.Location.X) < 1.0 && std::fabs(Shape.Location.Y) < 1.0) Road = &Shape;
        if (std::fabs(Shape.Location.X - 10000.0) < 1.0) Hall = &Shape;
        if (std::fabs(Shape.Location.Y - 10000.0) < 1.0) Tree = &Shape;
    }
    ASSERT_TRUE(Road && Hall && Tree);
    EXPECT_EQ(Map->MapShapes.Num(), 3) << "too small and too low, or added in play: no footprint";
    EXPECT_TRUE(Road->bRoad) << "a long building named with Road is a road piece";
    EXPECT_FALSE(Hall->bRoad || Hall->bTree);
    EXPECT_TRUE(Tree->bTree) << "TREE in any case";
    EXPECT_DOUBLE_EQ(Hall->SizeX, 4000.0);
    EXPECT_DOUBLE_EQ(Hall->SizeY, 1000.0);

    // Under a north-up view the hall facing world +X is a box four times taller than wide.
    Map->ViewCentre = FVector(10000.0, 0.0, 0.0);
    // At yaw 0 world +X points up the screen and +Y to the right, so the hall's 4000 cm length
    // becomes the box's height: 4000 * 0.00575 = 23 px high and 5.75 px wide.
    Map->MapYawDegrees = 0.f;
    const FPainted Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintFootprints(P); });
    const double K = 115.0 / 20000.0;
    bool bFound = false;
    // The view is centred on the hall, so its box is the one whose middle lies on MapCentre. The
    // road piece, 10000 cm away, is 57.5 px off and fails the half-pixel test.
    for (const FSlateDrawElement* E : Painted.Of(ESlateDrawElementType::Box))
        if ((CentreOf(E) - Map->MapCentre).Size() < 0.5)
        {
            bFound = true;
            EXPECT_NEAR(E->GetSize().X, 1000.0 * K, 1e-3);
            EXPECT_NEAR(E->GetSize().Y, 4000.0 * K, 1e-3);
        }
    EXPECT_TRUE(bFound);
}

TEST(MinimapPainting, ClippingScaleAndTheRouteStartAtTheVan)
{
    // A segment whose two ends lie outside the circle draws nothing, even across the middle.
    EXPECT_TRUE(UMinimapHUDWidget::ClipPolylineToCircle({FVector2D(-200.0, 0.0), FVector2D(200.0, 0.0)}, 100.0).IsEmpty());
    // A polyline that enters and leaves keeps its inner run, ending exactly on the circle.
    const TArray<TArray<FVector2D>> Runs =
        UMinimapHUDWidget::ClipPolylineToCircle({FVector2D(-200.0, 10.0), FVector2D(0.0, 10.0), FVector2D(200.0, 10.0)}, 100.0);
    ASSERT_EQ(Runs.Num(), 1);
    // The three points are the entry, the middle vertex at (0, 10) and the exit. On the line y =
    // 10 the circle of 100 is crossed at x = -99.5 and +99.5, and the run keeps the direction of
    // the input, entry first.
    ASSERT_EQ(Runs[0].Num(), 3);
    EXPECT_NEAR(Runs[0][0].Size(), 100.0, 1e-9);
    EXPECT_NEAR(Runs[0][2].Size(), 100.0, 1e-9);
    EXPECT_LT(Runs[0][0].X, 0.0);

    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>();
    Map->MapRadiusPx = 115.f;
    // The divisor is held at 1 or more, so 0 gives no infinite scale and -5 does not mirror the
    // map.
    for (const float Radius : {1.f, 0.f, -5.f})
    {
        Map->ViewRadiusCm = Radius;
        EXPECT_DOUBLE_EQ(Map->PixelsPerCm(), 115.0) << "a view radius at or below 1 takes R pixels per cm";
    }

    // The route's first dash starts at the van; one stop: one 13 px stop.
    Map->MapCentre = FVector2D(1758.0, 176.0);
    // The scale must be put back to a normal view, since the loop above leaves a radius of -5. The
    // stop at 10000 cm then lies 57.5 px ahead, well inside the circle.
    Map->ViewRadiusCm = 20000.f;
    Map->RoutePoints = {FVector(10000.0, 0.0, 0.0)};
    Map->RouteColors = {FLinearColor(1.f, 0.f, 0.f, 1.f)};
    const FPainted Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintRoute(P); });
    const TArray<const FSlateDrawElement*> Lines = Painted.Of(ESlateDrawElementType::Lines);
    // Each dash is drawn as a shadow line followed by the coloured line, so index 0 is the first
    // shadow and index 1 the first dash. Fewer than two lines would make the reads below run past
    // the array.
    ASSERT_GE(Lines.Num(), 2);
    EXPECT_NEAR((Lines[1]->Points[0] - Map->MapCentre).Size(), 0.0, 1e-6) << "the first dash starts at the van";
    EXPECT_EQ(Lines[1]->Layer, Lines[0]->Layer + 1) << "the dash over its shadow";
    const TArray<const FSlateDrawElement*> Stops = Painted.Of(ESlateDrawElementType::Box);
    ASSERT_EQ(Stops.Num(), 1);
    EXPECT_NEAR(Stops[0]->GetSize().X, 13.0, 1e-6);
}

TEST(MinimapPainting, PinnedPlacesObjectiveDistancesAndTheHiddenOverlay)
{
    UseOwnSavedDir();
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    // MapRadiusPx is not set here, so the checks against R below depend on the widget's own
    // default being 115 px.
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>();
    Map->MapCentre = FVector2D(1758.0, 176.0);
    Map->ViewRadiusCm = 20000.f;
    const double R = 115.0;

    // A yard beyond the rim shows on it at 0.72; a fuel station there is not drawn.
    Map->Places = {{Cat::TruckYard, nullptr, FVector(50000.0, 0.0, 0.0)}, {Cat::Fuel, nullptr, FVector(0.0, 50000.0, 0.0)}};
    // At 0.00575 px per cm both places lie 287.5 px from the centre, far beyond the 115 px rim.
    FPainted Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintPlaces(P); });
    bool bBody = false;
    for (const FSlateDrawElement* E : Painted.Of(ESlateDrawElementType::Box))
        if (std::fabs(E->GetSize().X - 24.0 * 0.72) < 1e-3)
        {
            bBody = true;
            EXPECT_NEAR((CentreOf(E) - Map->MapCentre).Size(), R + 2.0, 1e-3) << "at R + 2";
            // Screen Y grows downwards, so a smaller Y means above the centre, which is ahead.
            EXPECT_LT(CentreOf(E).Y, Map->MapCentre.Y) << "straight ahead";
        }
    EXPECT_TRUE(bBody);
    EXPECT_EQ(Painted.Texts(), (TArray<FString>{TEXT("Y"), TEXT("Y")})) << "the yard's letter and its shadow; the fuel station disappears";

    // An objective beyond the rim: its marker on the rim and its distance inside.
    for (const auto& [Cm, Text] : {std::pair<float, const TCHAR*>{85000.f, TEXT("850 m")}, {123400.f, TEXT("1.2 km")}})
    {
        // Starts each pass with a single target, so the text count below is not raised by the one
        // before. 85000 cm reads 850 m, and 123400 cm is 1234 m and reads 1.2 km.
        Map->ObjectiveTargets.Reset();
        FMinimapTarget& Target = Map->ObjectiveTargets.AddDefaulted_GetRef();
        Target.Location = FVector(Cm, 0.0, 0.0);
        Target.DistanceCm = Cm;
        Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintObjective(P); });
        // One distance drawn twice, once as its shadow.
        EXPECT_EQ(Painted.Texts().Num(), 2);
        EXPECT_TRUE(Painted.Texts().Contains(FString(Text))) << Text;
    }
    // 5000 cm is 28.75 px from the centre. DistanceCm still holds 123400 from the last pass, so it
    // is the target's place against the rim, not its stored distance, that decides whether a text
    // is drawn.
    Map->ObjectiveTargets[0].Location = FVector(5000.0, 0.0, 0.0);
    EXPECT_TRUE(Paint(Map, [&](FMinimapPainter& P) { Map->PaintObjective(P); }).Texts().IsEmpty()) << "inside: no distance";

    // The waste-area overlay hidden: no circle, ticks or dots.
    Map->bHasAreaStatus = true;
    // 50000 cm around the view centre is more than the 20000 cm the map shows, so the boundary
    // circle itself lies outside the disc.
    Map->AreaStatus.RadiusCm = 50000.f;
    Map->AreaStatus.bHasWaste = true;
    Map->AreaItems.AddDefaulted();
    EXPECT_GT(Paint(Map, [&](FMinimapPainter& P) { Map->PaintWasteArea(P); }).List.Num(), 36) << "the whole map inside: a disc and 36 ticks";
    User->SetMinimapCategoryShown(Cat::WasteArea, false);
    EXPECT_EQ(Paint(Map, [&](FMinimapPainter& P) { Map->PaintWasteArea(P); }).List.Num(), 0);
    EXPECT_FALSE(Paint(Map, [&](FMinimapPainter& P) { Map->PaintAreaBadge(P); }).Texts().IsEmpty()) << "the badge stays";
    // The settings object is shared by whoever calls Get, so the category is switched on again for
    // tests that run later in the same process.
    User->SetMinimapCategoryShown(Cat::WasteArea, true);
}

TEST(MinimapReadouts, HeadingsLabelsDaysTimesTemperaturesAndRatings)
{
    // Sectors are 45 degrees wide with borders halfway between the names: 337.4 is just short of
    // 337.5 and stays NW, while 22.5 falls exactly on a border and goes to NE. Degrees are rounded
    // and then wrapped, so 359.6 becomes 360 and prints as 000, and -90 becomes 270.
    const std::tuple<float, const TCHAR*, const TCHAR*> Headings[] = {
        {337.4f, TEXT("NW"), TEXT("337°")}, {359.6f, TEXT("N"), TEXT("000°")}, {22.5f, TEXT("NE"), TEXT("023°")}, {-90.f, TEXT("W"), TEXT("270°")}};
    for (const auto& [H, Sector, Degrees] : Headings)
    {
        EXPECT_EQ(UMinimapHUDWidget::HeadingSectorText(H), FString(Sector)) << H;
        EXPECT_EQ(UMinimapHUDWidget::HeadingDegreesText(H), FString(Degrees)) << H;
    }
    const FString Exactly22 = TEXT("Bins at Harbour Street");
    ASSERT_EQ(Exactly22.Len(), 22);
    EXPECT_EQ(UMinimapHUDWidget::ObjectiveLabelText(Exactly22), Exactly22);
    // The limit of 22 includes the ellipsis: a label of 23 characters keeps its first 21 and gets
    // the ellipsis as the 22nd.
    EXPECT_EQ(UMinimapHUDWidget::ObjectiveLabelText(Exactly22 + TEXT("s")), FString(TEXT("Bins at Harbour Stree…")));
    // Days repeat every seven with 0 as Sunday, so 8 and 1 both leave a remainder of 1, Monday.
    EXPECT_EQ(UMinimapHUDWidget::DayText(8), FString(TEXT("MON")));
    EXPECT_EQ(UMinimapHUDWidget::DayText(1), FString(TEXT("MON")));
    EXPECT_EQ(UMinimapHUDWidget::DayText(0), FString(TEXT("SUN")));
    // 0.999 h is 59.94 minutes. Minutes are cut off, not rounded, because rounding would give 60
    // and an impossible time.
    EXPECT_EQ(UMinimapHUDWidget::ClockText(23.999f), FString(TEXT("23:59")));
    EXPECT_EQ(UMinimapHUDWidget::ClockText(0.f), FString(TEXT("00:00")));
    EXPECT_EQ(UMinimapHUDWidget::ClockText(8.f), FString(TEXT("08:00")));
    ExpectNearColor(UMinimapHUDWidget::TemperatureColor(0.f), FLinearColor(0.55f, 0.82f, 1.f, 1.f));
    ExpectNearColor(UMinimapHUDWidget::TemperatureColor(8.f), FLinearColor(0.95f, 0.96f, 0.95f, 1.f));
    ExpectNearColor(UMinimapHUDWidget::TemperatureColor(26.f), FLinearColor(1.f, 0.52f, 0.32f, 1.f));
    EXPECT_EQ(UWasteAreaSubsystem::GetRatingText(EAreaWasteRating::Messy).ToString(), FString(TEXT("Messy")));
    // 77 is no value of the enum and gets the worst rating's text, so an out-of-range rating still
    // shows a word.
    EXPECT_EQ(UWasteAreaSubsystem::GetRatingText(EAreaWasteRating(77)).ToString(), FString(TEXT("Filthy")));
    ExpectNearColor(UWasteAreaSubsystem::GetScoreColor(-5.f), FLinearColor(0.18f, 0.85f, 0.42f, 1.f));
    ExpectNearColor(UWasteAreaSubsystem::GetScoreColor(50.f), FLinearColor(1.f, 0.8f, 0.15f, 1.f));
    // 75 lies halfway between the yellow at 50 and the red at the top, so each channel is the
    // mean: (1 + 0.95) / 2 = 0.975, (0.8 + 0.22) / 2 = 0.51, (0.15 + 0.2) / 2 = 0.175. Scores of
    // -5 and 250 take the colours of the two ends.
    ExpectNearColor(UWasteAreaSubsystem::GetScoreColor(75.f), FLinearColor(0.975f, 0.51f, 0.175f, 1.f));
    ExpectNearColor(UWasteAreaSubsystem::GetScoreColor(250.f), FLinearColor(0.95f, 0.22f, 0.2f, 1.f));
}

TEST(MinimapReadouts, NoBinsShowsADashAndThePillsCloseUpWithoutAClock)
{
    UseOwnSavedDir();
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>();
    Map->MapCentre = FVector2D(1758.0, 176.0);
    Map->bHasAreaStatus = true;
    Map->AreaStatus.bHasWaste = false;
    Map->AreaStatus.RadiusCm = 15000.f;
    EXPECT_EQ(Paint(Map, [&](FMinimapPainter& P) { Map->PaintAreaBadge(P); }).Texts(), TArray<FString>{TEXT("-")});
    const FPainted Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintReadouts(P); });
    const TArray<FString> Texts = Painted.Texts();
    EXPECT_TRUE(Texts.Contains(FString(TEXT("N  ·  Map Filters"))));
    // This also backs the loop further down, which checks a position only if it finds this text
    // and would otherwise pass without testing anything.
    EXPECT_TRUE(Texts.Contains(FString(TEXT("NO BINS"))));
    EXPECT_TRUE(Texts.Contains(FString(TEXT("·  150 m"))));
    EXPECT_FALSE(Texts.Contains(FString(TEXT("MON")))) << "no clock without a day/night manager";
    for (const FSlateDrawElement* E : Painted.Of(ESlateDrawElementType::Text))
        if (E->Text == TEXT("NO BINS")) { EXPECT_NEAR(CentreOf(E).Y, 176.0 + 115.0 + 54.0, 0.5) << "the area pill moves up to the clock's place"; }
}

TEST(MinimapPings, ScansOfGoldenBinsAndOverflowsAndPingsOnTheRim)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    AGoldenCommercialWheelieBin* Golden = nullptr;
    // Stops at the first golden bin that can be collected and is visible, since a hidden or
    // already collected one should not set off the ping this test waits for.
    for (TActorIterator<AGoldenCommercialWheelieBin> It(Play.World()); It && !Golden; ++It)
        if (It->CanBeCollected() && !It->IsHidden()) Golden = *It;
    ASSERT_NE(Golden, nullptr);
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    // 30 m from the bin, well within the 200 m view radius.
    Map->ViewCentre = Golden->GetActorLocation() + FVector(3000.0, 0.0, 0.0);
    // A ping counts as new while its age is exactly 0. Updates with a positive step age the older
    // pings, so only those added in that update match. After updates of length 0 the earlier ones
    // still match, which the overflow checks below rely on.
    auto NewPings = [&](EMinimapPingKind Kind) {
        int32 Count = 0;
        for (const FMinimapPing& Ping : Map->Pings) Count += Ping.Kind == Kind && Ping.AgeSeconds == 0.f;
        return Count;
    };
    int32 Golds = 0;
    for (int32 I = 0; I < 40; ++I)
    {
        Map->UpdatePings(0.25f);
        Golds += NewPings(EMinimapPingKind::GoldenNearby);
    }
    EXPECT_EQ(Golds, 3) << "10 s of scans near a golden bin: at 0, 4 and 8 s";
    Golden->bCollected = true;
    // Every golden bin in the level is marked, not just the chosen one, because another one in
    // range could go on pinging and spoil the count of zero.
    for (TActorIterator<AGoldenCommercialWheelieBin> It(Play.World()); It; ++It) It->bCollected = true;
    Golds = 0;
    for (int32 I = 0; I < 40; ++I)
    {
        Map->UpdatePings(0.25f);
        Golds += NewPings(EMinimapPingKind::GoldenNearby);
    }
    EXPECT_EQ(Golds, 0) << "never once collected";

    // Overflows: the first scan only learns; a bin 1.4 view radii away is remembered but never pinged.
    UWasteAreaSubsystem* Areas = Play.World()->GetSubsystem<UWasteAreaSubsystem>();
    ASSERT_NE(Areas, nullptr);
    TArray<AWasteBin*> Anchors;
    // Takes locations through their anchor bin and skips those put away or already overflowing:
    // the first scan would learn an overflowing one, and it could then never start to overflow
    // during the test.
    for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
        if (AWasteBin* Bin = Weak.Get(); Bin && Bin->IsLocationAnchor() && !Bin->bPutAway && !Bin->IsLocationOverflowing()) Anchors.Add(Bin);
    ASSERT_GE(Anchors.Num(), 2);
    // Overflow is judged for the location as a whole, so each bin found through the anchor is
    // filled to its own capacity.
    auto Overflow = [](AWasteBin* Anchor) {
        TArray<AWasteBin*> Bins;
        Anchor->GetLocationBins(Bins);
        for (AWasteBin* Bin : Bins) Bin->CurrentFillKg = Bin->MaxCapacityKg;
        Anchor->bCanSpawnAdditionalBins = false;
    };
    Map->Pings.Reset();
    // Zero makes the next scan due at once, so an update of length 0 scans without moving time on
    // or ageing any ping. It has to be set again before each scan, since a scan starts the wait
    // anew.
    Map->GoldenCheckSeconds = 0.f;
    Map->UpdatePings(0.f);
    EXPECT_TRUE(Map->bOverflowSeeded);
    const int32 Known = Map->OverflowingBins.Num();
    AWasteBin* Far = Anchors[0];
    // 1.4 * 20000 = 28000 cm from the bin, outside the range for pings although the scan still
    // sees it.
    Map->ViewCentre = Far->GetHomeLocation() + FVector(1.4 * Map->ViewRadiusCm, 0.0, 0.0);
    Overflow(Far);
    Map->GoldenCheckSeconds = 0.f;
    Map->UpdatePings(0.f);
    EXPECT_EQ(NewPings(EMinimapPingKind::Overflow), 0) << "1.4 radii away";
    EXPECT_EQ(Map->OverflowingBins.Num(), Known + 1) << "but remembered";
    Map->ViewCentre = Far->GetHomeLocation();
    Map->GoldenCheckSeconds = 0.f;
    Map->UpdatePings(0.f);
    // The bin entered OverflowingBins while far away, and a ping is raised only for a bin that is
    // not yet in there.
    EXPECT_EQ(NewPings(EMinimapPingKind::Overflow), 0) << "coming close later pings nothing";
    AWasteBin* Near = Anchors[1];
    Map->ViewCentre = Near->GetHomeLocation();
    Overflow(Near);
    Map->GoldenCheckSeconds = 0.f;
    Map->UpdatePings(0.f);
    // Confirms that the set-up really made the location overflow, so a missing ping below would
    // point at the scan and not at the bins.
    ASSERT_TRUE(Near->IsLocationOverflowing());
    EXPECT_EQ(NewPings(EMinimapPingKind::Overflow), 1) << "a bin starting to overflow in range";
    Map->AddPing(EMinimapPingKind::Overflow, Near->GetHomeLocation() + FVector(400.0, 0.0, 0.0), false);
    // AddPing merges by kind and distance. The first ping is still of age 0, so a second entry
    // would raise the count to 2.
    EXPECT_EQ(NewPings(EMinimapPingKind::Overflow), 1) << "a second one 4 m away adds none";

    // A far new-job ping rings on the inner rim; with the Objective category hidden it is kept but not drawn.
    Map->Pings.Reset();
    // New-job pings are held back for a while after the last one. A time far in the past makes
    // sure this one is accepted.
    Map->LastNewJobPingTime = -100.0;
    Map->AddPing(EMinimapPingKind::NewJob, Map->ViewCentre + FVector(900000.0, 0.0, 0.0), false);
    // Gives the ping some age so that its rings are under way when painted, as a ping that has
    // just begun may have little to show.
    Map->Pings[0].AgeSeconds = 0.5f;
    const FPainted Painted = Paint(Map, [&](FMinimapPainter& P) { Map->PaintPings(P); });
    ASSERT_FALSE(Painted.List.GetElements().IsEmpty());
    // The job is 9 km away, so the rings are centred on a circle 8 px inside the rim: 115 - 8 =
    // 107 px from the map's centre.
    for (const FSlateDrawElement* E : Painted.Of(ESlateDrawElementType::Box))
        EXPECT_NEAR((CentreOf(E) - Map->MapCentre).Size(), 115.0 - 8.0, 1e-3);
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    User->SetMinimapCategoryShown(Cat::Objective, false);
    EXPECT_EQ(Paint(Map, [&](FMinimapPainter& P) { Map->PaintPings(P); }).List.Num(), 0);
    // Hiding a category affects drawing only. The ping stays in the list and would appear again if
    // the category were switched on while it lasts.
    EXPECT_EQ(Map->Pings.Num(), 1);
    User->SetMinimapCategoryShown(Cat::Objective, true);
}

TEST(MinimapPlacement, DefaultBoxTheCornerJumpCameraCadenceAndRelease)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    UMinimapHUDWidget* Map = MakeMap(Play.World());
    const FGeometry Screen = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), 1.f);
    User->MinimapCorner = EMinimapCorner::TopRight;
    Map->UpdateMinimapLayout(Screen, 1.f / 60.f);
    // The whole box is 268 x 364 px with margins of 28 and 20: X is 1920 - 28 - 134 = 1758 and the
    // box centre's Y is 20 + 182 = 202. The disc's centre sits 26 px above the box centre, at 176,
    // which leaves room below for the readouts.
    EXPECT_NEAR(Map->MapCentre.X, 1758.0, 1e-9);
    EXPECT_NEAR(Map->MapCentre.Y, 176.0, 1e-9);
    EXPECT_NEAR(Map->ScreenRect.GetCenter().X, 1758.0, 1e-9) << "box centre";
    EXPECT_NEAR(Map->ScreenRect.GetCenter().Y, 202.0, 1e-9);
    User->MinimapCorner = EMinimapCorner::BottomLeft;
    Map->UpdateMinimapLayout(Screen, 1.f / 60.f);
    // A single step of 1/60 s has to reach the full position. A glide, as used when an obstacle
    // pushes the map, would still be near the old corner.
    EXPECT_NEAR(Map->MapCentre.X, 28.0 + 134.0, 1e-9) << "a new corner jumps";
    EXPECT_NEAR(Map->MapCentre.Y, 1080.0 - 20.0 - 182.0 - 26.0, 1e-9);
    User->MinimapCorner = EMinimapCorner::TopRight;

    // A container bar under the preferred box: pushed by the smaller move (here down, below the bar, rather
    // than the whole way left past it); the published box covers the old and the new place while gliding.
    FMinimapPushOut Push;
    Push.HalfExtents = FVector2D(134.0, 182.0);
    // From the top-right corner the box may move left and down, away from the screen's edges.
    Push.PushDirection = FVector2D(-1.0, 1.0);
    Push.ScreenBounds = FBox2D(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
    Push.Obstacles.Add(FBox2D(FVector2D(1400.0, 8.0), FVector2D(1912.0, 40.0)));
    const FVector2D Clear = UMinimapHUDWidget::ChooseClearCentre(Push, FVector2D(1758.0, 202.0));
    // The box would span X 1624 to 1892 and Y 20 to 384 and so overlaps the bar. Going below it
    // means Y 232, a move of 30 px. Going left past it means X 1256, a move of 502 px. The 10 px
    // are the gap kept to an obstacle.
    EXPECT_NEAR(Clear.X, 1758.0, 1e-9);
    EXPECT_NEAR(Clear.Y, 40.0 + 10.0 + 182.0, 1e-9);
    Push.Obstacles[0] = FBox2D(FVector2D(1700.0, 0.0), FVector2D(1720.0, 1080.0));
    const FVector2D Sideways = UMinimapHUDWidget::ChooseClearCentre(Push, FVector2D(1758.0, 202.0));
    // Going below a bar of full height would need Y 1272, off the screen, so the shorter-move rule
    // does not apply and X becomes 1556.
    EXPECT_NEAR(Sideways.X, 1700.0 - 10.0 - 134.0, 1e-9) << "a tall bar: only the sideways push fits";
    Map->MapCentre = FVector2D(1758.0, 176.0);
    Map->bLayoutPlaced = true;
    // Makes the last layout look long past, so that this call works the layout out again.
    Map->LastLayoutTime = -100.0;
    Map->UpdateMinimapLayout(Screen, 1.f / 60.f);
    EXPECT_LE(Map->ScreenRect.Min.X, Map->MapCentre.X - 134.0);
    // LayoutCentre is the disc centre the map is heading for, so the bottom of the box there is 26
    // + 182 px lower. Anything that keeps clear of ScreenRect then stays clear during the whole
    // glide.
    EXPECT_GE(Map->ScreenRect.Max.Y, Map->LayoutCentre.Y + 26.0 + 182.0 - 1e-9);

    // A level streamed in: the geometry is rebuilt on the first tick a second or more after the last one.
    const AKelpmoorPlayerController* Player = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Player && Player->MinimapHUDWidget);
    // From here on the checks use the widget that the running game ticks, not the one made above,
    // because the rebuild happens in its own tick.
    UMinimapHUDWidget* Own = Player->MinimapHUDWidget;
    Play.StepSeconds(1.2);
    const double Built = Own->LastGeometryRefreshTime;
    EXPECT_GE(Built, 0.0) << "built on the first active tick";
    EXPECT_FALSE(Own->RoadLines.IsEmpty()) << "the town's road splines";
    int32 Buildings = 0, Trees = 0, Pieces = 0;
    for (const FMinimapMapShape& Shape : Own->MapShapes)
    {
        Buildings += !Shape.bTree && !Shape.bRoad;
        Trees += Shape.bTree;
        Pieces += Shape.bRoad;
    }
    EXPECT_GT(Buildings, 20) << "the town's houses";
    EXPECT_GT(Trees, 5);
    EXPECT_GT(Pieces, 20) << "junctions";
    Own->HandleLevelChanged(Play.World());
    // The handler only marks the geometry as out of date and leaves the rebuild to a tick, so
    // several levels arriving together cost one rebuild.
    EXPECT_TRUE(Own->bGeometryDirty);
    Play.StepSeconds(0.1);
    const double Rebuilt = Own->LastGeometryRefreshTime;
    // About 1.2 s have passed since the first build, so the one-second wait is over and the next
    // tick rebuilds right away.
    EXPECT_GE(Rebuilt - Built, 1.0);
    EXPECT_FALSE(Own->bGeometryDirty);
    Own->HandleLevelChanged(Play.World());
    Play.StepSeconds(0.5);
    // Only half a second since the last rebuild, so the mark has to wait. The 0.6 s that follow
    // bring it to 1.1 s, and then the rebuild goes through.
    EXPECT_EQ(Own->LastGeometryRefreshTime, Rebuilt) << "not twice within a second";
    Play.StepSeconds(0.6);
    EXPECT_GT(Own->LastGeometryRefreshTime, Rebuilt);
    Play.StepSeconds(5.0);
    // Nothing is marked during these 5 s, so the time must still be that of the rebuild about one
    // second after Rebuilt.
    EXPECT_LT(Own->LastGeometryRefreshTime - Rebuilt, 1.2) << "otherwise only once a minute";

    // The capture camera: first tick captures, then every 2 s.
    UMinimapSettings* Settings = GetMutableDefault<UMinimapSettings>();
    FKeep<float> KeepInterval(Settings->CaptureInterval);
    FKeep<bool> KeepCapture(Settings->bUseSceneCapture);
    Settings->CaptureInterval = 2.f;
    AMinimapCamera* Camera = Play.Spawn<AMinimapCamera>();
    ASSERT_TRUE(Camera && Camera->RenderTarget);
    // Counts are compared with this start value, since spawning may already have captured
    // something.
    const int32 Start = Camera->RenderTarget->CaptureCount;
    Camera->Tick(0.1f);
    EXPECT_EQ(Camera->RenderTarget->CaptureCount, Start + 1) << "at once";
    // Ticked by hand, so the times are exact: 1.8 s after the first capture is still short of the
    // 2 s interval, and the next 0.25 s make it 2.05 s.
    Camera->Tick(1.8f);
    EXPECT_EQ(Camera->RenderTarget->CaptureCount, Start + 1);
    Camera->Tick(0.25f);
    EXPECT_EQ(Camera->RenderTarget->CaptureCount, Start + 2) << "2 s later";
    Camera->Destroy();

    // The player's own minimap spawns its camera while capture is on and drops it when it goes off.
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->MinimapHUDWidget);
    Settings->bUseSceneCapture = true;
    Play.Step(2);
    ASSERT_NE(Controller->MinimapHUDWidget->MapCamera, nullptr);
    // Held weakly, as the game holds what it does not own: the frame that destroys it may collect it.
    const TWeakObjectPtr<AMinimapCamera> Spawned = Controller->MinimapHUDWidget->MapCamera;
    Settings->bUseSceneCapture = false;
    // One step is enough for the widget to notice the setting, destroy the camera and clear its
    // own pointer, and both results are checked below.
    Play.Step(1);
    EXPECT_EQ(Controller->MinimapHUDWidget->MapCamera, nullptr);
    EXPECT_FALSE(Spawned.IsValid()) << "destroyed";
}
} // namespace

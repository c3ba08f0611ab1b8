// Exact query geometry: line traces and sphere overlaps against boxes, spheres and capsules answer as
// Bullet's general tests do (the reference path, bExactPrimitiveQueries off), including the cases at the
// edges of the shapes, rotated shapes, touches before a block, and shapes that fall back to Bullet.
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CapsuleComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
template <typename T>
T* AddShape(FPlayTest& Play, const FVector& Location, const FRotator& Rotation = FRotator(0, 0, 0))
{
    AActor* A = Play.Spawn<AActor>();
    T* C = NewObject<T>(A);
    C->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    A->SetRootComponent(C);
    C->SetWorldLocationAndRotation(Location, Rotation);
    C->RegisterComponent();
    return C;
}

// A small town: an axis-aligned box, a rotated box, a sphere, an upright and a tilted capsule, a box
// that only touches the visibility channel, and a simulating body with a welded child (a compound).
struct FShapeTown
{
    FPlayTest Play;
    TArray<UPrimitiveComponent*> Shapes;
    FShapeTown()
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        UBoxComponent* Box = AddShape<UBoxComponent>(Play, FVector(0, 0, 0));
        Box->SetBoxExtent(FVector(100, 50, 80), false);
        UBoxComponent* Turned = AddShape<UBoxComponent>(Play, FVector(400, 0, 50), FRotator(20, 35, 10));
        Turned->SetBoxExtent(FVector(60, 90, 40), false);
        USphereComponent* Ball = AddShape<USphereComponent>(Play, FVector(0, 400, 60));
        Ball->SetSphereRadius(70.f, false);
        UCapsuleComponent* Post = AddShape<UCapsuleComponent>(Play, FVector(400, 400, 100));
        Post->SetCapsuleSize(40.f, 120.f, false);
        UCapsuleComponent* Leaning = AddShape<UCapsuleComponent>(Play, FVector(-400, 200, 80), FRotator(60, 0, 30));
        Leaning->SetCapsuleSize(30.f, 100.f, false);
        UBoxComponent* Sensor = AddShape<UBoxComponent>(Play, FVector(200, 200, 50));
        Sensor->SetBoxExtent(FVector(40), false);
        Sensor->SetCollisionResponseToChannel(ECC_Visibility, ECR_Overlap);
        UBoxComponent* Crate = AddShape<UBoxComponent>(Play, FVector(-400, -300, 300));
        Crate->SetBoxExtent(FVector(50), false);
        Crate->SetEnableGravity(false);
        Crate->SetSimulatePhysics(true);
        UBoxComponent* Lid = NewObject<UBoxComponent>(Crate->GetOwner());
        Lid->SetupAttachment(Crate);
        Lid->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
        Lid->SetBoxExtent(FVector(60, 60, 10), false);
        Lid->SetRelativeLocation(FVector(0, 0, 60));
        Lid->RegisterComponent();
        Shapes = {Box, Turned, Ball, Post, Leaning, Sensor, Crate, Lid};
        Play.Step();
    }
    FPhysicsScene& Scene() { return *Play.World()->GetPhysicsScene(); }

    // Runs the query with the exact path and with Bullet's general path.
    template <typename FQuery>
    void Both(FQuery&& Query)
    {
        Scene().bExactPrimitiveQueries = true;
        Query(true);
        Scene().bExactPrimitiveQueries = false;
        Query(false);
        Scene().bExactPrimitiveQueries = true;
    }
};

// MinNormalDot: how near the normals must agree (Bullet's general test on a compound's child rounds the
// child's edges over a few centimetres, slanting its normal there).
void ExpectSameHit(const FHitResult& Exact, const FHitResult& General, double MinNormalDot = 0.98)
{
    EXPECT_EQ(Exact.bBlockingHit, General.bBlockingHit);
    EXPECT_EQ(Exact.GetComponent(), General.GetComponent());
    EXPECT_EQ(Exact.Item, General.Item);
    // Bullet's general convex cast stops within about a centimetre of the surface (further along a
    // ray that meets it at a slant) and rounds box edges by 2 mm; the exact answer is checked on its
    // own in the table.
    const FVector Dir = (Exact.TraceEnd - Exact.TraceStart).GetSafeNormal();
    const double Slack = 0.5 + 1.2 / FMath::Max(0.05, FMath::Abs(FVector::DotProduct(Dir, Exact.ImpactNormal)));
    EXPECT_NEAR(Exact.Distance, General.Distance, Slack);
    EXPECT_LT(FVector::Dist(Exact.ImpactPoint, General.ImpactPoint), Slack);
    EXPECT_GT(FVector::DotProduct(Exact.ImpactNormal, General.ImpactNormal), MinNormalDot);
}

// The normals' agreement to ask of a hit: looser on a part of a compound (here the crate and its welded lid),
// told by the welding itself, whatever the crate's simulation state.
double NormalAgreement(const FHitResult& Hit)
{
    const UPrimitiveComponent* C = Hit.GetComponent();
    return C && (C->GetAttachParent() || C->GetNumChildrenComponents() > 0) ? 0.95 : 0.98;
}

struct FRayCase
{
    const char* Name;
    FVector Start, End;
    // What the trace should report: the component index in FShapeTown::Shapes, or INDEX_NONE, and
    // how far along it is (when given).
    int32 Expected;
    double Distance = -1.0;
};

// One instanced component (a compound of boxes) of a mesh with the given bounds, an instance at each place.
UInstancedStaticMeshComponent* AddInstances(FPlayTest& Play, const FBox& Bounds, const TArray<FTransform>& Places)
{
    AActor* Host = Play.Spawn<AActor>();
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Host);
    Mesh->SetBounds(Bounds);
    UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Host);
    Instances->SetStaticMesh(Mesh);
    Instances->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    Host->SetRootComponent(Instances);
    for (const FTransform& Place : Places) Instances->AddInstance(Place);
    Instances->RegisterComponent();
    return Instances;
}

// A row of fence panels 2 m apart on one instanced component, every other one turned a quarter round
// when asked.
UInstancedStaticMeshComponent* AddPanelRow(FPlayTest& Play, int32 Count, bool bTurnEveryOther)
{
    TArray<FTransform> Places;
    for (int32 I = 0; I < Count; ++I)
        Places.Add(FTransform(FRotator(0, bTurnEveryOther && I % 2 == 0 ? 90 : 0, 0), FVector(200.0 * I, 0, 0)));
    return AddInstances(Play, FBox(FVector(-50, -5, 0), FVector(50, 5, 100)), Places);
}
} // namespace

TEST(PhysicsExactQuery, LineTraceCasesMatchBulletsGeneralTest)
{
    FShapeTown Town;
    const FRayCase Cases[] = {
        {"straight down onto the box top", FVector(10, 10, 500), FVector(10, 10, -500), 0, 420.0},
        {"along a face plane, just outside", FVector(-150, 50.5, 0), FVector(150, 50.5, 0), INDEX_NONE},
        {"along a face plane, just inside", FVector(-150, 49.5, 0), FVector(150, 49.5, 0), 0, 50.0},
        {"ends short of the box", FVector(10, 10, 500), FVector(10, 10, 81), INDEX_NONE},
        {"starts inside the box", FVector(0, 0, 0), FVector(0, 0, 500), INDEX_NONE},
        {"diagonal through a corner region", FVector(-300, -300, 300), FVector(300, 300, -300), 0, 250.0 * 1.7320508075688772},
        {"into the rotated box", FVector(400, -400, 50), FVector(400, 400, 50), 1},
        {"misses the rotated box's bounds corner", FVector(520, -120, 200), FVector(520, -120, -200), INDEX_NONE},
        {"centre of the sphere", FVector(0, 400, 500), FVector(0, 400, -500), 2, 370.0},
        {"grazes past the sphere", FVector(-500, 471, 60), FVector(500, 471, 60), INDEX_NONE},
        {"starts inside the sphere", FVector(0, 400, 60), FVector(0, 900, 60), INDEX_NONE},
        {"capsule side", FVector(400, 0, 100), FVector(400, 800, 100), 3, 360.0},
        {"capsule top cap", FVector(420, 410, 600), FVector(420, 410, 0), 3, 600.0 - 180.0 - 33.166247903554},
        {"tilted capsule", FVector(-400, -200, 80), FVector(-400, 600, 80), 4},
        {"through the sensor onto the box behind", FVector(200, 200, 50), FVector(-300, 200, 50), INDEX_NONE},
        {"sensor then the sphere", FVector(200, 400, 50), FVector(-300, 400, 50), 2},
        {"welded lid of the crate", FVector(-400, -300, 600), FVector(-400, -300, 0), 7, 230.0},
        {"crate side below the lid", FVector(-400, -600, 300), FVector(-400, 0, 300), 6, 250.0},
    };
    for (const FRayCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FHitResult Hits[2];
        TArray<FHitResult> Multi[2];
        bool bBlocked[2] = {false, false};
        Town.Both([&](bool bExact) {
            const int32 I = bExact ? 0 : 1;
            bBlocked[I] = Town.Play.World()->LineTraceSingleByChannel(Hits[I], Case.Start, Case.End, ECC_Visibility);
            Town.Play.World()->LineTraceMultiByChannel(Multi[I], Case.Start, Case.End, ECC_Visibility);
        });
        EXPECT_EQ(bBlocked[0], Case.Expected != INDEX_NONE);
        EXPECT_EQ(bBlocked[0], bBlocked[1]);
        if (Case.Expected != INDEX_NONE)
        {
            EXPECT_EQ(Hits[0].GetComponent(), Town.Shapes[Case.Expected]);
        }
        if (Case.Distance >= 0.0)
        {
            EXPECT_NEAR(Hits[0].Distance, Case.Distance, 0.02);
        }
        if (bBlocked[0] && bBlocked[1]) ExpectSameHit(Hits[0], Hits[1]);
        ASSERT_EQ(Multi[0].Num(), Multi[1].Num());
        for (int32 H = 0; H < Multi[0].Num(); ++H) ExpectSameHit(Multi[0][H], Multi[1][H]);
    }
}

// Bullet's general cast reports a ray that passes within about a centimetre of a shape as a hit, and
// near an edge gives a blend of the faces' normals; a ray counts as clear of edges when shifting it by
// 3 cm either way along each axis finds the same components with the same normals, and neither end
// lies within 3 cm of a shape.
bool PassesClearOfEdges(UWorld* World, const FVector& Start, const FVector& End, const TArray<FHitResult>& Hits)
{
    TArray<FOverlapResult> Near;
    for (const FVector& P : {Start, End})
        if (World->OverlapMultiByChannel(Near, P, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(3.f)) || !Near.IsEmpty())
            return false;
    for (int32 Axis = 0; Axis < 3; ++Axis)
        for (const double Shift : {-3.0, 3.0})
        {
            FVector Offset = FVector::ZeroVector;
            Offset[Axis] = Shift;
            TArray<FHitResult> Shifted;
            World->LineTraceMultiByChannel(Shifted, Start + Offset, End + Offset, ECC_Visibility);
            if (Shifted.Num() != Hits.Num()) return false;
            for (int32 H = 0; H < Hits.Num(); ++H)
                if (Shifted[H].GetComponent() != Hits[H].GetComponent() ||
                    FVector::DotProduct(Shifted[H].ImpactNormal, Hits[H].ImpactNormal) < 0.99)
                    return false;
        }
    return true;
}

TEST(PhysicsExactQuery, RandomTracesAndSphereOverlapsMatchBulletsGeneralTest)
{
    FShapeTown Town;
    UWorld* World = Town.Play.World();
    FRandomStream Random(3);
    int32 Compared = 0, Blocks = 0, Overlaps = 0;
    // Aimed near a random shape, so that most queries reach one, many near an edge.
    auto NearAShape = [&](double Spread) {
        const UPrimitiveComponent* Target = Town.Shapes[FMath::Min(int32(Random.FRand() * Town.Shapes.Num()), Town.Shapes.Num() - 1)];
        return Target->GetComponentLocation() + Random.GetUnitVector() * Random.FRandRange(0, Spread);
    };
    for (int32 N = 0; N < 1000; ++N)
    {
        const FVector Start(Random.FRandRange(-700, 700), Random.FRandRange(-700, 700), Random.FRandRange(-100, 500));
        const FVector End = Start + (NearAShape(150) - Start) * Random.FRandRange(0.5, 1.5);
        FHitResult Hits[2];
        bool bBlocked[2];
        TArray<FHitResult> Multi[2];
        Town.Both([&](bool bExact) {
            bBlocked[bExact ? 0 : 1] = World->LineTraceSingleByChannel(Hits[bExact ? 0 : 1], Start, End, ECC_Visibility);
            World->LineTraceMultiByChannel(Multi[bExact ? 0 : 1], Start, End, ECC_Visibility);
        });
        // The single trace gives the multi trace's block.
        ASSERT_EQ(bBlocked[0], !Multi[0].IsEmpty() && Multi[0].Last().bBlockingHit);
        if (bBlocked[0])
        {
            EXPECT_EQ(Hits[0].GetComponent(), Multi[0].Last().GetComponent());
        }
        if (!PassesClearOfEdges(World, Start, End, Multi[0])) continue;
        ++Compared;
        SCOPED_TRACE(FString::Printf("ray %d from %s to %s", N, *Start.ToString(), *End.ToString()).Std());
        ASSERT_EQ(bBlocked[0], bBlocked[1]);
        if (bBlocked[0]) ExpectSameHit(Hits[0], Hits[1], NormalAgreement(Hits[0]));
        ASSERT_EQ(Multi[0].Num(), Multi[1].Num());
        for (int32 H = 0; H < Multi[0].Num(); ++H) ExpectSameHit(Multi[0][H], Multi[1][H], NormalAgreement(Multi[0][H]));
        Blocks += bBlocked[0] ? 1 : 0;
    }
    for (int32 N = 0; N < 1000; ++N)
    {
        const FVector Centre = NearAShape(250);
        const FCollisionShape Sphere = FCollisionShape::MakeSphere(Random.FRandRange(5, 150));
        TArray<FOverlapResult> Found[2];
        bool bAny[2];
        Town.Both([&](bool bExact) {
            const int32 I = bExact ? 0 : 1;
            World->OverlapMultiByChannel(Found[I], Centre, FQuat::Identity, ECC_Visibility, Sphere);
            bAny[I] = World->OverlapAnyTestByObjectType(Centre, FQuat::Identity, FCollisionObjectQueryParams(ECC_WorldStatic), Sphere);
        });
        SCOPED_TRACE(FString::Printf("sphere %d at %s radius %.1f", N, *Centre.ToString(), Sphere.GetSphereRadius()).Std());
        EXPECT_EQ(bAny[0], bAny[1]);
        ASSERT_EQ(Found[0].Num(), Found[1].Num());
        for (int32 O = 0; O < Found[0].Num(); ++O)
        {
            EXPECT_EQ(Found[0][O].GetComponent(), Found[1][O].GetComponent());
            EXPECT_EQ(Found[0][O].bBlockingHit, Found[1][O].bBlockingHit);
        }
        Overlaps += Found[0].Num();
    }
    // Most rays pass clear of edges, and the samples reach the shapes often enough to mean something.
    EXPECT_GT(Compared, 700);
    EXPECT_GT(Blocks, 200);
    EXPECT_GT(Overlaps, 300);
}

TEST(PhysicsExactQuery, SphereOverlapAtShapeEdges)
{
    FShapeTown Town;
    UWorld* World = Town.Play.World();
    struct FCase
    {
        const char* Name;
        FVector Centre;
        float Radius;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"centre inside the box", FVector(10, 0, 0), 1.f, 0},
        {"just clear of a face", FVector(0, 0, 91), 10.f, INDEX_NONE},
        {"just into a face", FVector(0, 0, 89), 10.f, 0},
        // The corner is (100, 50, 80); 8.5 cm along the diagonal is clear of a 8 cm sphere.
        {"clear of a corner along its diagonal", FVector(100 + 4.9075, 50 + 4.9075, 80 + 4.9075), 8.f, INDEX_NONE},
        {"onto a corner along its diagonal", FVector(100 + 4.0, 50 + 4.0, 80 + 4.0), 8.f, 0},
        {"near the sphere", FVector(0, 400, 60 + 79), 10.f, 2},
        {"clear of the sphere", FVector(0, 400, 60 + 81), 10.f, INDEX_NONE},
        {"beside the capsule's straight part", FVector(400 + 49, 400, 100), 10.f, 3},
        {"over the capsule's top", FVector(400, 400, 100 + 120 + 11), 10.f, INDEX_NONE},
        {"inside the rotated box's bounds, outside the box", FVector(400 + 95, 95, 50), 5.f, INDEX_NONE},
        {"the crate's welded lid", FVector(-400, -300, 375), 10.f, 7},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<FOverlapResult> Found[2];
        Town.Both([&](bool bExact) {
            World->OverlapMultiByChannel(Found[bExact ? 0 : 1], Case.Centre, FQuat::Identity, ECC_WorldStatic,
                                         FCollisionShape::MakeSphere(Case.Radius));
        });
        ASSERT_EQ(Found[0].Num(), Case.Expected == INDEX_NONE ? 0 : 1);
        ASSERT_EQ(Found[1].Num(), Found[0].Num());
        if (Case.Expected != INDEX_NONE)
        {
            EXPECT_EQ(Found[0][0].GetComponent(), Town.Shapes[Case.Expected]);
            EXPECT_EQ(Found[1][0].GetComponent(), Town.Shapes[Case.Expected]);
        }
    }
}

// A row of fence panels on one instanced component (a compound of twelve boxes, found through its own
// tree): a sphere finds the component once, named by the panel it reaches, and nothing in the gaps,
// as Bullet's general test does.
TEST(PhysicsExactQuery, SphereOverlapOnInstancedPanels)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UInstancedStaticMeshComponent* Row = AddPanelRow(Play, 12, true);
    Play.Step();
    UWorld* World = Play.World();
    FPhysicsScene& Scene = *World->GetPhysicsScene();
    struct FCase
    {
        const char* Name;
        FVector Centre;
        float Radius;
        int32 Panel;
    };
    const FCase Cases[] = {
        {"on panel 7", FVector(1400, 0, 50), 20.f, 7},
        {"against panel 3's end", FVector(600 + 50 + 15, 0, 50), 20.f, 3},
        {"against panel 4's side (turned)", FVector(800 + 5 + 15, 0, 50), 20.f, 4},
        {"in the gap after panel 3", FVector(700, 0, 50), 20.f, INDEX_NONE},
        {"above panel 9", FVector(1800, 0, 125), 20.f, INDEX_NONE},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<FOverlapResult> Found[2];
        for (int32 Pass = 0; Pass < 2; ++Pass)
        {
            Scene.bExactPrimitiveQueries = Pass == 0;
            World->OverlapMultiByChannel(Found[Pass], Case.Centre, FQuat::Identity, ECC_WorldStatic, FCollisionShape::MakeSphere(Case.Radius));
        }
        Scene.bExactPrimitiveQueries = true;
        ASSERT_EQ(Found[0].Num(), Case.Panel == INDEX_NONE ? 0 : 1);
        ASSERT_EQ(Found[1].Num(), Found[0].Num());
        if (Case.Panel == INDEX_NONE) continue;
        EXPECT_EQ(Found[0][0].GetComponent(), Row);
        EXPECT_EQ(Found[0][0].ItemIndex, Case.Panel);
        EXPECT_EQ(Found[1][0].ItemIndex, Case.Panel);
    }
}

// A sweep that starts inside one of a few panels on one instanced component (a compound of four boxes)
// reports that panel as its start, and one that starts in a gap between them, or just clear of a face,
// reports none: whichever way the overlaps are looked for.
TEST(PhysicsExactQuery, SweepStartsInsideAPanelOfACompound)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UInstancedStaticMeshComponent* Row = AddPanelRow(Play, 4, false);
    Play.Step();
    UWorld* World = Play.World();
    FPhysicsScene& Scene = *World->GetPhysicsScene();
    struct FCase
    {
        const char* Name;
        FVector Start;
        int32 Panel;
    };
    const FCase Cases[] = {
        {"inside panel 2", FVector(400, 0, 50), 2},
        {"half a centimetre into panel 1's side", FVector(200, 5 + 10 - 0.5, 50), 1},
        {"in the gap after panel 0", FVector(100, 0, 50), INDEX_NONE},
        {"a centimetre clear of panel 3's side", FVector(600, 5 + 10 + 1, 50), INDEX_NONE},
    };
    const FCollisionShape Box = FCollisionShape::MakeBox(FVector(10, 10, 10));
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        for (int32 Pass = 0; Pass < 2; ++Pass)
        {
            Scene.bExactPrimitiveQueries = Pass == 0;
            TArray<FHitResult> Hits;
            World->SweepMultiByChannel(Hits, Case.Start, Case.Start + FVector(0, 0, 1), FQuat::Identity, ECC_WorldStatic, Box);
            const FHitResult* Start = Hits.FindByPredicate([](const FHitResult& H) { return H.bStartPenetrating; });
            if (Case.Panel == INDEX_NONE)
            {
                EXPECT_EQ(Start, nullptr);
                continue;
            }
            ASSERT_NE(Start, nullptr);
            EXPECT_EQ(Start->GetComponent(), Row);
            EXPECT_EQ(Start->Item, Case.Panel);
        }
    }
    Scene.bExactPrimitiveQueries = true;
}

// Very long thin boxes (a 200 m kerb or fence line only a few centimetres thick) against box queries, and a
// long thin query box against small boxes: an overlap anywhere along the length is found, and a box just
// clear of the thin side is not.
TEST(PhysicsExactQuery, BoxOverlapsWithVeryLongThinBoxes)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Line = AddShape<UBoxComponent>(Play, FVector(0, 0, 40));
    Line->SetBoxExtent(FVector(10000, 2, 40), false);
    UBoxComponent* Turned = AddShape<UBoxComponent>(Play, FVector(0, 5000, 40), FRotator(0, 37, 0));
    Turned->SetBoxExtent(FVector(12000, 1.5, 30), false);
    UBoxComponent* Post = AddShape<UBoxComponent>(Play, FVector(3000, -3000, 50));
    Post->SetBoxExtent(FVector(10, 10, 50), false);
    UBoxComponent* Slab = AddShape<UBoxComponent>(Play, FVector(0, 20000, 0.5));
    Slab->SetBoxExtent(FVector(50000, 100, 0.5), false);
    UBoxComponent* Wire = AddShape<UBoxComponent>(Play, FVector(0, 30000, 100), FRotator(0, 12, 0));
    Wire->SetBoxExtent(FVector(60000, 0.5, 0.5), false);
    // Kerb stones 100 m long and 4 cm thick on one instanced component (a compound), end to end.
    TArray<FTransform> Stones;
    for (int32 I = 0; I < 3; ++I) Stones.Add(FTransform(FRotator(0, 0, 0), FVector(10000.0 * I, 40000, 0)));
    UInstancedStaticMeshComponent* Kerb = AddInstances(Play, FBox(FVector(-5000, -2, 0), FVector(5000, 2, 15)), Stones);
    Play.Step();
    UWorld* World = Play.World();
    const FVector Car(225, 90, 60);
    const FQuat Along = FRotator(0, 37, 0).Quaternion();
    const FVector AlongX = Along.RotateVector(FVector(1, 0, 0));
    const FVector AcrossY = Along.RotateVector(FVector(0, 1, 0));
    struct FCase
    {
        const char* Name;
        FVector Centre;
        FQuat Rotation;
        FVector Half;
        UPrimitiveComponent* Expected;
    };
    const FCase Cases[] = {
        {"a car across the middle", FVector(0, 0, 60), FQuat::Identity, Car, Line},
        {"a car across it 95 m out", FVector(9500, 0, 60), FQuat::Identity, Car, Line},
        {"a car straddling its end", FVector(10100, 0, 60), FQuat::Identity, Car, Line},
        {"a car turned across it", FVector(-4000, 0, 60), FRotator(0, 70, 0).Quaternion(), Car, Line},
        {"a car just clear of its side", FVector(-4000, 93, 60), FQuat::Identity, Car, nullptr},
        {"a car just into its side", FVector(-4000, 91, 60), FQuat::Identity, Car, Line},
        {"a car past its end", FVector(10300, 0, 60), FQuat::Identity, Car, nullptr},
        {"a car across the turned line 100 m out", FVector(0, 5000, 60) + AlongX * 10000.0, Along, Car, Turned},
        {"a car beside the turned line", FVector(0, 5000, 60) + AlongX * 6000.0 + AcrossY * 93.0, Along, Car, nullptr},
        {"a thin query box along the ground through the post", FVector(0, -3000, 50), FQuat::Identity, FVector(8000, 1, 5), Post},
        {"a car on the long flat slab 400 m out", FVector(40000, 20000, 50), FQuat::Identity, Car, Slab},
        {"a car just over the slab", FVector(40000, 20000, 61.5), FQuat::Identity, Car, nullptr},
        {"a cone on the slab's far end", FVector(-49900, 20050, 10), FQuat::Identity, FVector(20, 20, 10), Slab},
        {"a car over the wire 500 m out", FVector(0, 30000, 100) + FRotator(0, 12, 0).Quaternion().RotateVector(FVector(50000, 0, 0)), FQuat::Identity, Car, Wire},
        {"a panel room test across the wire", FVector(0, 30000, 100) + FRotator(0, 12, 0).Quaternion().RotateVector(FVector(-30000, 0, 0)), FRotator(0, 100, 0).Quaternion(), FVector(40, 3, 20), Wire},
        {"a car across the second kerb stone", FVector(13000, 40000, 60), FQuat::Identity, Car, Kerb},
        {"a car turned across the third kerb stone", FVector(24000, 40000, 60), FRotator(0, 80, 0).Quaternion(), Car, Kerb},
        {"a car beside the kerb", FVector(13000, 40093, 60), FQuat::Identity, Car, nullptr},
        {"a thin query box crossing the line", FVector(-6000, 0, 40), FRotator(0, 90, 0).Quaternion(), FVector(300, 1, 5), Line},
        {"a thin query box crossing the line at a slant", FVector(7000, 0, 40), FRotator(0, 3, 0).Quaternion(), FVector(8000, 1, 5), Line},
        {"a thin query box along the line, 1 cm clear", FVector(0, 4, 40), FQuat::Identity, FVector(3000, 1, 5), nullptr},
        {"a thin query box along the line, 1 cm into it", FVector(0, 2, 40), FQuat::Identity, FVector(3000, 1, 5), Line},
        {"the thin query box beside the post", FVector(0, -3020, 50), FQuat::Identity, FVector(8000, 1, 5), nullptr},
    };
    // (Bullet's own box-box contact, the reference path with exact queries off, misses the thin query box
    // lying 1 cm into the line.)
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<FOverlapResult> Found;
        World->OverlapMultiByChannel(Found, Case.Centre, Case.Rotation, ECC_WorldStatic, FCollisionShape::MakeBox(Case.Half));
        EXPECT_EQ(Found.Num(), Case.Expected ? 1 : 0);
        if (Case.Expected && !Found.IsEmpty()) { EXPECT_EQ(Found[0].GetComponent(), Case.Expected); }
        EXPECT_EQ(World->OverlapAnyTestByChannel(Case.Centre, Case.Rotation, ECC_WorldStatic, FCollisionShape::MakeBox(Case.Half)),
                  Case.Expected != nullptr);
    }
}

// Kerb stones 139 m long, 3 m wide and 12 cm high on one instanced component (a compound, as the town lays
// its pavements), three side by side: a line trace onto them, straight down or leaning as a wheel's probes
// do on a rolling van, lands on the stone's top at 12 cm, named by its stone, and one into the kerb's face
// stops on the face; one in the gap between two stones passes through. Bullet's general test for a
// compound stopped up to 40 cm above such a stone's top.
TEST(PhysicsExactQuery, LineTracesOntoLongKerbStonesOfACompoundLandOnTheirTops)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    TArray<FTransform> Stones;
    for (int32 I = 0; I < 3; ++I) Stones.Add(FTransform(FRotator(0, 90, 0), FVector(40650.0 + 1000.0 * I, -1250, 0), FVector(139, 3, 1)));
    UInstancedStaticMeshComponent* Kerb = AddInstances(Play, FBox(FVector(-50, -50, 0), FVector(50, 50, 12)), Stones);
    Play.Step();
    UWorld* World = Play.World();
    FRandomStream Random(7);
    int32 Tops = 0;
    for (int32 N = 0; N < 500; ++N)
    {
        // Onto a random spot of a random stone, from up to 30 degrees off the vertical.
        const int32 Index = FMath::Min(int32(Random.FRand() * 3), 2);
        const FVector Spot(40650.0 + 1000.0 * Index + Random.FRandRange(-140, 140), Random.FRandRange(-7000, 4500), 12);
        const double Lean = FMath::DegreesToRadians(Random.FRandRange(0, 30)),
                     Round = FMath::DegreesToRadians(Random.FRandRange(0, 360));
        const FVector Down(FMath::Sin(Lean) * FMath::Cos(Round), FMath::Sin(Lean) * FMath::Sin(Round),
                           -FMath::Cos(Lean));
        const FVector Start = Spot - Down * 60.0;
        SCOPED_TRACE(FString::Printf("ray %d onto %s", N, *Spot.ToString()).Std());
        FHitResult Hit;
        ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, Start + Down * 120.0, ECC_WorldStatic));
        EXPECT_EQ(Hit.GetComponent(), Kerb);
        EXPECT_EQ(Hit.Item, Index);
        EXPECT_NEAR(Hit.ImpactPoint.Z, 12.0, 0.05);
        EXPECT_NEAR(Hit.ImpactNormal.Z, 1.0, 1e-4);
        TArray<FHitResult> Multi;
        World->LineTraceMultiByChannel(Multi, Start, Start + Down * 120.0, ECC_WorldStatic);
        ASSERT_EQ(Multi.Num(), 1);
        EXPECT_NEAR(Multi[0].ImpactPoint.Z, 12.0, 0.05);
        ++Tops;
    }
    EXPECT_EQ(Tops, 500);
    FHitResult Face;
    ASSERT_TRUE(
        World->LineTraceSingleByChannel(Face, FVector(40300, -1430, 6), FVector(40700, -1430, 6), ECC_WorldStatic));
    EXPECT_NEAR(Face.ImpactPoint.X, 40500.0, 0.05);
    EXPECT_NEAR(Face.ImpactNormal.X, -1.0, 1e-4);
    FHitResult Gap;
    EXPECT_FALSE(
        World->LineTraceSingleByChannel(Gap, FVector(41150, -1430, 100), FVector(41150, -1430, -100), ECC_WorldStatic));
}

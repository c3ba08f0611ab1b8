// Collision: overlap events between primitives (component and actor level), collision presets, and
// scene queries (traces, sweeps, overlap tests) by channel and object type.
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PhysicsVehiclePrimitives.h"
#include "Engine/Physics/SphereComponent.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
// A primitive of type T on Actor at a world location: the root if the actor has none, else under it.
template <typename T>
T* AddPrimitive(AActor* Actor, const FVector& Location, USceneComponent* Parent = nullptr)
{
    T* C = NewObject<T>(Actor);
    // A given Parent wins even when the actor has no root. Otherwise the first primitive becomes
    // the root and later ones hang below it, so the order of calls decides which one
    // SetActorLocation places.
    if (!Parent && !Actor->GetRootComponent()) Actor->SetRootComponent(C);
    else C->SetupAttachment(Parent ? Parent : Actor->GetRootComponent());
    // Set after attaching, so the place is meant in world space whatever the parent's own place
    // is: a second box at X -60 under a root at X 60 ends up 120 behind it, not at X 0.
    C->SetWorldLocation(Location);
    C->RegisterComponent();
    return C;
}

// Tallies overlap events of one watched primitive and of its owner. The handlers capture this
// object's address, so a copy made after Watch would stay at its old counts while the original
// goes on counting.
struct FOverlapCounts
{
    int32 Begins = 0, Ends = 0, ActorBegins = 0, ActorEnds = 0;
    // The component must already have an owner, since its actor-level events are bound too.
    // Watching two components of one actor with the same object would count each actor event
    // twice.
    void Watch(UPrimitiveComponent* C)
    {
        C->OnComponentBeginOverlap.AddLambda([this](UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32, bool, const FHitResult&) { ++Begins; });
        C->OnComponentEndOverlap.AddLambda([this](UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32) { ++Ends; });
        C->GetOwner()->OnActorBeginOverlap.AddLambda([this](AActor*, AActor*) { ++ActorBegins; });
        C->GetOwner()->OnActorEndOverlap.AddLambda([this](AActor*, AActor*) { ++ActorEnds; });
    }
};

// A solid box (BlockAll, static) at a place.
UBoxComponent* AddWall(FPlayTest& Play, const FVector& Location, const FVector& Extent)
{
    AActor* A = Play.Spawn<AActor>();
    UBoxComponent* Box = NewObject<UBoxComponent>(A);
    Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    // The extent is written straight to the field because the box isn't registered yet; boxes
    // already in the world are resized with SetBoxExtent. Extents are half sizes: a wall at X 200
    // with extent 20 has its faces at 180 and 220.
    Box->BoxExtent = Extent;
    A->SetRootComponent(Box);
    Box->SetWorldLocation(Location);
    Box->RegisterComponent();
    return Box;
}
} // namespace

TEST(PhysicsOverlap, BoxPassingThroughSensorBeginsAndEndsOnceUnlessEventsAreOff)
{
    for (bool bEvents : {true, false})
    {
        SCOPED_TRACE(bEvents);
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld&) {});
        AActor* SensorActor = Play.Spawn<AActor>();
        USphereComponent* Sensor = AddPrimitive<USphereComponent>(SensorActor, FVector::ZeroVector);
        Sensor->SetSphereRadius(50.f);
        Sensor->SetGenerateOverlapEvents(bEvents);
        FOverlapCounts Counts;
        Counts.Watch(Sensor);

        AActor* Mover = Play.Spawn<AActor>();
        UBoxComponent* Box = AddPrimitive<UBoxComponent>(Mover, FVector(-300, 0, 0));
        // This profile blocks, but the sensor's own response is only to overlap, and the pair
        // settles on the weaker of the two. The box can therefore pass through and raise overlap
        // events.
        Box->SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
        Box->SetBoxExtent(FVector(20));
        bool bSawInside = false;
        // The shapes touch at a centre distance of 50 + 20 = 70, so the box enters near X -70 and
        // leaves near X 70. Steps of 10 put it inside for many frames in a row, which is what
        // makes a begin repeated per frame show up in the counts.
        for (double X = -300; X <= 300; X += 10)
        {
            Box->SetWorldLocation(FVector(X, 0, 0));
            Play.Step();
            // Gathered over the whole pass, because by the end of the loop the box is outside
            // again and a single late query would say nothing about the middle.
            bSawInside |= Sensor->IsOverlappingActor(Mover);
        }
        EXPECT_EQ(Counts.Begins, bEvents ? 1 : 0);
        EXPECT_EQ(Counts.Ends, bEvents ? 1 : 0);
        EXPECT_EQ(Counts.ActorBegins, bEvents ? 1 : 0);
        EXPECT_EQ(Counts.ActorEnds, bEvents ? 1 : 0);
        // With events off the query is false even while the box sits at the sensor's centre:
        // overlaps are not tracked at all then, rather than tracked without being announced.
        EXPECT_EQ(bSawInside, bEvents);
        EXPECT_FALSE(Sensor->IsOverlappingComponent(Box));
    }
}

TEST(PhysicsOverlap, ActorStopsOverlappingOnlyWhenItsLastComponentLeaves)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AActor* Zone = Play.Spawn<AActor>();
    UBoxComponent* Sensor = AddPrimitive<UBoxComponent>(Zone, FVector::ZeroVector);
    Sensor->SetBoxExtent(FVector(100, 100, 100));
    FOverlapCounts Counts;
    Counts.Watch(Sensor);

    // Two boxes 120 apart along X on one actor, both inside the zone.
    AActor* Truck = Play.Spawn<AActor>();
    // Added first, so Front is the root and Truck's location is Front's location. Back follows it
    // at a fixed offset of -120 along X.
    UBoxComponent* Front = AddPrimitive<UBoxComponent>(Truck, FVector(60, 0, 0));
    UBoxComponent* Back = AddPrimitive<UBoxComponent>(Truck, FVector(-60, 0, 0));
    Front->SetBoxExtent(FVector(20));
    Back->SetBoxExtent(FVector(20));
    Play.Step();
    EXPECT_TRUE(Zone->IsOverlappingActor(Truck));
    // Front spans X 40 to 80 and Back -80 to -40, both within the zone's -100 to 100. Each
    // component raises its own begin, while the actor pair begins only with the first.
    EXPECT_EQ(Counts.Begins, 2);
    EXPECT_EQ(Counts.ActorBegins, 1);

    // The front leaves, the back stays: still overlapping, no actor-level end.
    Truck->SetActorLocation(FVector(180, 0, 0));
    // Front is now at 180 and spans 160 to 200, past the zone's face at 100. Back is at 60 and
    // spans 40 to 80, still inside.
    Play.Step();
    EXPECT_TRUE(Sensor->IsOverlappingComponent(Back));
    EXPECT_FALSE(Sensor->IsOverlappingComponent(Front));
    EXPECT_TRUE(Truck->IsOverlappingActor(Zone));
    EXPECT_EQ(Counts.Ends, 1);
    EXPECT_EQ(Counts.ActorEnds, 0);

    Truck->SetActorLocation(FVector(1000, 0, 0));
    Play.Step();
    EXPECT_FALSE(Zone->IsOverlappingActor(Truck));
    // Still 2: Back's move from -60 to 60 inside the zone neither ended its overlap nor began a
    // new one.
    EXPECT_EQ(Counts.Begins, 2);
    EXPECT_EQ(Counts.Ends, 2);
    EXPECT_EQ(Counts.ActorBegins, 1);
    EXPECT_EQ(Counts.ActorEnds, 1);
    TArray<AActor*> Overlapping;
    Zone->GetOverlappingActors(Overlapping);
    EXPECT_TRUE(Overlapping.IsEmpty());
}

TEST(PhysicsOverlap, ResizingAndDisablingRefreshOverlaps)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AActor* SensorActor = Play.Spawn<AActor>();
    USphereComponent* Sensor = AddPrimitive<USphereComponent>(SensorActor, FVector::ZeroVector);
    Sensor->SetSphereRadius(10.f);
    AActor* Other = Play.Spawn<AActor>();
    UBoxComponent* Box = AddPrimitive<UBoxComponent>(Other, FVector(100, 0, 0));
    Box->SetBoxExtent(FVector(20));
    Play.Step();
    // The box's near face is at X 100 - 20 = 80, out of reach of a radius of 10. A radius of 90
    // goes 10 past that face.
    EXPECT_FALSE(Sensor->IsOverlappingActor(Other));

    // Growing the sphere reaches the box at once (updated overlaps, no frame needed).
    Sensor->SetSphereRadius(90.f);
    EXPECT_TRUE(Sensor->IsOverlappingActor(Other));
    EXPECT_FLOAT_EQ(Sensor->GetScaledSphereRadius(), 90.f);

    // Turning the other actor's collision off ends the overlap; on again brings it back.
    Other->SetActorEnableCollision(false);
    Play.Step();
    EXPECT_FALSE(Sensor->IsOverlappingActor(Other));
    Other->SetActorEnableCollision(true);
    Play.Step();
    EXPECT_TRUE(Sensor->IsOverlappingActor(Other));

    // Ignoring the other's object type ends it too; destroying the other ends it as well.
    Sensor->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore);
    // WorldDynamic is the box's object type, so this response decides the pair even though the
    // box's own settings are untouched.
    Play.Step();
    EXPECT_FALSE(Sensor->IsOverlappingActor(Other));
    Sensor->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Overlap);
    Play.Step();
    // Must hold before the destroy step, or a missing end event there could just mean that nothing
    // was overlapping.
    ASSERT_TRUE(Sensor->IsOverlappingActor(Other));
    // Bound only now, so the ends caused by the collision and response changes above are not
    // counted and Destroy alone has to supply the one expected.
    int32 Ends = 0;
    Sensor->OnComponentEndOverlap.AddLambda([&](UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32) { ++Ends; });
    Other->Destroy();
    Play.Step();
    EXPECT_EQ(Ends, 1);
    EXPECT_TRUE(Sensor->GetOverlappingComponentList().IsEmpty());
}

TEST(PhysicsCollision, ProfilesSetTypeAndResponses)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AActor* A = Play.Spawn<AActor>();
    UBoxComponent* Box = AddPrimitive<UBoxComponent>(A, FVector::ZeroVector);
    struct FCase
    {
        const char* Profile;
        ECollisionEnabled::Type Enabled;
        ECollisionChannel Type;
        ECollisionResponse ToVisibility;
    };
    // Type is the object type the profile gives, and ToVisibility is its response to one sample
    // channel. NoCollision still carries a type and responses, so switching collision off is a
    // separate setting from both.
    const FCase Cases[] = {
        {"BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
        {"OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
        {"Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Ignore},
        {"PhysicsActor", ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block},
        {"Vehicle", ECollisionEnabled::QueryAndPhysics, ECC_Vehicle, ECR_Block},
        {"NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Profile);
        // The same box goes through all rows, so each profile has to overwrite what the last one
        // left: Pawn, for instance, must bring back QueryAndPhysics after OverlapAllDynamic set
        // QueryOnly.
        Box->SetCollisionProfileName(FName(C.Profile));
        EXPECT_EQ(Box->GetCollisionProfileName(), FName(C.Profile));
        EXPECT_EQ(Box->GetCollisionEnabled(), C.Enabled);
        EXPECT_EQ(Box->GetCollisionObjectType(), C.Type);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Visibility), C.ToVisibility);
    }
    // An unknown name keeps the settings it had.
    Box->SetCollisionProfileName(FName("Pawn"));
    // Pawn is in place first because its type differs from the WorldStatic left by the last table
    // row, so a fallback to that type would be noticed.
    Box->SetCollisionProfileName(FName("NoSuchProfile"));
    EXPECT_EQ(Box->GetCollisionObjectType(), ECC_Pawn);
    // Changing a response makes the settings custom.
    Box->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    EXPECT_EQ(Box->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);

    UCollisionProfile::Get()->SetChannelName(ECC_GameTraceChannel1, FName("Vehicle"));
    // The channel is still found under its built-in name after being given another one.
    EXPECT_EQ(UCollisionProfile::Get()->FindChannel(FName("GameTraceChannel1")), ECC_GameTraceChannel1);
    EXPECT_EQ(UCollisionProfile::Get()->FindChannel(FName("Visibility")), ECC_Visibility);
}

// The steps share one set of walls and change them as they go. The object type changes come last
// because the first object type trace relies on both walls being static and the sensor dynamic.
TEST(PhysicsQuery, LineTraceHitsFirstBlockerByChannelAndHonoursIgnores)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Near = AddWall(Play, FVector(200, 0, 0), FVector(20, 100, 100));
    UBoxComponent* Far = AddWall(Play, FVector(400, 0, 0), FVector(20, 100, 100));
    // A sensor before both: it only touches traces.
    AActor* SensorActor = Play.Spawn<AActor>();
    USphereComponent* Sensor = AddPrimitive<USphereComponent>(SensorActor, FVector(100, 0, 0));
    Sensor->SetSphereRadius(30.f);

    // The trace is 1000 long, so Time is the distance over 1000: the near wall's face at X 180
    // gives 0.18.
    const FVector Start(0, 0, 0), End(1000, 0, 0);
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), Near);
    EXPECT_EQ(Hit.GetActor(), Near->GetOwner());
    EXPECT_NEAR(Hit.ImpactPoint.X, 180.0, 0.1);
    EXPECT_NEAR(Hit.Distance, 180.0, 0.1);
    EXPECT_NEAR(Hit.Time, 0.18, 1e-3);
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1, 0, 0), 1e-3));
    EXPECT_TRUE(Hit.bBlockingHit);

    FCollisionQueryParams IgnoreNear;
    // Ignoring an actor leaves out the components it owns; the query after this one names the wall
    // components themselves instead.
    IgnoreNear.AddIgnoredActor(Near->GetOwner());
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, IgnoreNear));
    EXPECT_EQ(Hit.GetComponent(), Far);
    FCollisionQueryParams IgnoreComps;
    IgnoreComps.AddIgnoredComponent(Near);
    IgnoreComps.AddIgnoredComponent(Far);
    // The sensor is still on the line, but a touch alone doesn't make a single trace succeed.
    EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, IgnoreComps));
    // Hit still held the far wall from the trace before, so a miss has to clear the blocking flag.
    EXPECT_FALSE(Hit.bBlockingHit);

    // The near wall ignoring the channel lets it through; a game channel it blocks stops it.
    Near->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Camera));
    EXPECT_EQ(Hit.GetComponent(), Far);
    // Responses are kept per channel: ignoring Camera leaves the near wall blocking this one.
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_GameTraceChannel1));
    EXPECT_EQ(Hit.GetComponent(), Near);

    // Multi: the sensor's touch, then the blocking wall, and nothing behind it.
    TArray<FHitResult> Hits;
    EXPECT_TRUE(World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility));
    // Touches at X 70 and the block at 180 come in order along the line. The far wall at 380 is
    // left out because the trace ends at its first block.
    ASSERT_EQ(Hits.Num(), 2);
    EXPECT_EQ(Hits[0].GetComponent(), Sensor);
    EXPECT_FALSE(Hits[0].bBlockingHit);
    EXPECT_EQ(Hits[1].GetComponent(), Near);
    EXPECT_TRUE(Hits[1].bBlockingHit);

    // By object type: only dynamic objects, so the static walls are skipped and the sensor blocks.
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_WorldDynamic)));
    // Object type queries match on type and pass over channel responses, so a sensor that only
    // overlaps counts as a hit here, at X 100 - 30 = 70.
    EXPECT_EQ(Hit.GetComponent(), Sensor);
    EXPECT_NEAR(Hit.ImpactPoint.X, 70.0, 0.1);
    // Types changed while in the world count at once: the sensor made static drops out of the dynamic
    // trace and the near wall made dynamic comes in; a static trace now stops at the sensor.
    Sensor->SetCollisionObjectType(ECC_WorldStatic);
    Near->SetCollisionObjectType(ECC_WorldDynamic);
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_WorldDynamic)));
    EXPECT_EQ(Hit.GetComponent(), Near);
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_WorldStatic)));
    // The far wall is static too, but its face is at X 380, well behind the sensor's at 70.
    EXPECT_EQ(Hit.GetComponent(), Sensor);
    EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_Pawn)));
    // A trace that misses everything.
    EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 500), FVector(1000, 0, 500), ECC_Visibility));
}

TEST(PhysicsQuery, SweepsReportPlaceNormalAndStartPenetration)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    // Centre at -10 with half height 10 puts the top face at Z 0, which the expected heights below
    // are measured from.
    UBoxComponent* Floor = AddWall(Play, FVector(0, 0, -10), FVector(500, 500, 10));
    UPhysicalMaterial* Gravel = NewObject<UPhysicalMaterial>();
    Gravel->SurfaceType = SurfaceType3;
    Floor->SetPhysMaterialOverride(Gravel);

    FHitResult Hit;
    ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(0, 0, 200), FVector(0, 0, -200), FQuat::Identity, ECC_Visibility,
                                            FCollisionShape::MakeSphere(10.f)));
    // Location is the centre of the swept shape where it stops, one radius above the floor, while
    // ImpactPoint is the spot touched on the surface.
    EXPECT_NEAR(Hit.Location.Z, 10.0, 0.5);
    EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0, 0.5);
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-3));
    EXPECT_FALSE(Hit.bStartPenetrating);

    // A box tilted 45 degrees about X reaches the floor with its edge: higher than when flat.
    FHitResult Flat, Tilted;
    ASSERT_TRUE(World->SweepSingleByChannel(Flat, FVector(0, 0, 200), FVector(0, 0, -200), FQuat::Identity, ECC_Visibility,
                                            FCollisionShape::MakeBox(FVector(20))));
    ASSERT_TRUE(World->SweepSingleByChannel(Tilted, FVector(0, 0, 200), FVector(0, 0, -200), FQuat(FVector(1, 0, 0), 3.14159265 / 4),
                                            ECC_Visibility, FCollisionShape::MakeBox(FVector(20))));
    EXPECT_NEAR(Flat.Location.Z, 20.0, 0.5);
    // The tilted box's 40 by 40 cross-section stands on a corner, whose distance from the centre
    // is 20 times the square root of 2, about 28.3.
    EXPECT_NEAR(Tilted.Location.Z, 20.0 * 1.41421356, 0.5);

    // Starting inside the floor.
    ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(0, 0, -5), FVector(0, 0, 100), FQuat::Identity, ECC_Visibility,
                                            FCollisionShape::MakeSphere(10.f)));
    // The sphere spans Z -15 to 5 and so straddles the floor's top. It is reported at Time 0
    // although the sweep moves up and out of the floor.
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Time, 0.f);
    EXPECT_GT(Hit.PenetrationDepth, 0.f);

    // The wheel cast gives the contact and the surface's material.
    FWheelContact Contact;
    ASSERT_TRUE(FPhysicsVehiclePrimitives::CastWheel(World, FVector(0, 0, 60), FVector(0, 0, -1), 100.f, 30.f, nullptr, Contact));
    // Distance is how far the wheel's centre travels, not its height over the ground: from Z 60 it
    // drops 30 and then its radius of 30 reaches the floor at 0.
    EXPECT_NEAR(Contact.Distance, 30.0, 0.5);
    EXPECT_NEAR(Contact.ContactPoint.Z, 0.0, 0.5);
    EXPECT_EQ(Contact.PhysMaterial, Gravel);
    // From Z 300 a cast of 100 with no radius ends at Z 200, short of the floor. Contact is reused
    // from the hit above, so the miss must also reset bInContact.
    EXPECT_FALSE(FPhysicsVehiclePrimitives::CastWheel(World, FVector(0, 0, 300), FVector(0, 0, -1), 100.f, 0.f, nullptr, Contact));
    EXPECT_FALSE(Contact.bInContact);
}

TEST(PhysicsQuery, RotatedBoxOverlapTest)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    // A small post off the X axis, on the 45-degree diagonal.
    AActor* PostActor = Play.Spawn<AActor>();
    USphereComponent* Post = AddPrimitive<USphereComponent>(PostActor, FVector(70, 70, 0));
    Post->SetSphereRadius(5.f);
    const FCollisionShape Plank = FCollisionShape::MakeBox(FVector(120, 10, 10));
    const FCollisionObjectQueryParams Dynamic(ECC_WorldDynamic);

    // Unrotated, the plank covers Y -10 to 10 and the post Y 65 to 75, so they are apart.
    EXPECT_FALSE(World->OverlapAnyTestByObjectType(FVector::ZeroVector, FQuat::Identity, Dynamic, Plank));
    const FQuat Yaw45(FVector(0, 0, 1), 3.14159265 / 4);
    // The post is about 99 from the origin along the diagonal, within the plank's half length of
    // 120 once it is turned onto that line.
    EXPECT_TRUE(World->OverlapAnyTestByObjectType(FVector::ZeroVector, Yaw45, Dynamic, Plank));
    TArray<FOverlapResult> Overlaps;
    EXPECT_TRUE(World->OverlapMultiByObjectType(Overlaps, FVector::ZeroVector, Yaw45, Dynamic, Plank));
    ASSERT_EQ(Overlaps.Num(), 1);
    EXPECT_EQ(Overlaps[0].GetComponent(), Post);
    EXPECT_EQ(Overlaps[0].GetActor(), PostActor);
    // The post only overlaps (OverlapAllDynamic): it never blocks a channel query.
    EXPECT_FALSE(World->OverlapBlockingTestByChannel(FVector::ZeroVector, Yaw45, ECC_Visibility, Plank));
    // By channel the result is true only for a blocking overlap, yet touches are still listed. The
    // call runs before Num() is read, and a count of 1 rather than 2 shows that the entry from the
    // earlier query was not kept beside the new one.
    EXPECT_TRUE(World->OverlapMultiByChannel(Overlaps, FVector::ZeroVector, Yaw45, ECC_Visibility, Plank) == false &&
                Overlaps.Num() == 1);
}

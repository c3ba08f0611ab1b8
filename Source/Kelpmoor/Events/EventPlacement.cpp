/*
 * Picks a roadside position by random trial. FindEventSpot starts from the road point nearest the
 * wanted place, draws positions along and away from the road, and puts each through tests of road
 * clearance, ground, footprint and truck access until one passes them all. Up to 40 strict draws
 * come first, then up to 40 with looser clearance for cramped streets. No state is kept between
 * calls, and the draws are random, so two calls with the same input can differ.
 * ConsoleAuditPlacement runs the same search at the waste bins and logs how many succeed.
 */
#include "Kelpmoor/Events/EventPlacement.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Collection/BinCollectionSettings.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Events/RandomEventSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <cmath>
#include <limits>

namespace {
FVector EventPlacementFlatDir(const FVector& From, const FVector& To)
{
    FVector D(To.X - From.X, To.Y - From.Y, 0.0);
    const double SizeSq = D.X * D.X + D.Y * D.Y;
    // Points closer than 0.0001 cm (the limit is on the squared length) have no usable direction.
    // The zero vector returned is a signal that FindEventSpot checks for.
    if (SizeSq < 1e-8)
        return FVector(0.0, 0.0, 0.0);
    return D / std::sqrt(SizeSq);
}

double EventPlacementFlatDist(const FVector& A, const FVector& B)
{
    return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// Horizontal distance to the nearest road point within Radius; infinite when none lies that close.
double EventPlacementRoadClearance(URoadNetworkSubsystem* Roads, const FVector& At, float Radius)
{
    FVector Point;
    if (!Roads->FindNearestRoadPoint(At, Point, Radius))
        return std::numeric_limits<double>::infinity();
    // The distance is measured flat, so a road point above or below At counts by its horizontal
    // offset alone.
    return EventPlacementFlatDist(At, Point);
}

bool EventPlacementTagged(const AActor* Actor, const UPrimitiveComponent* Component, FName Tag)
{
    // An unset tag matches nothing, so leaving the blocked tag empty in the settings turns that
    // check off.
    if (Tag.IsNone())
        return false;
    return (Actor && Actor->ActorHasTag(Tag)) || (Component && Component->ComponentHasTag(Tag));
}

// A straight-down trace against static world objects.
bool EventPlacementGroundTrace(const UWorld* World, const FVector& Top, const FVector& Bottom, FHitResult& Hit)
{
    FCollisionQueryParams Params(FName("EventSpotGround"), false);
    return World->LineTraceSingleByObjectType(Hit, Top, Bottom, FCollisionObjectQueryParams(ECC_WorldStatic), Params);
}
} // namespace

bool FEventPlacement::FindEventSpot(const UObject* WorldContext, const FVector& Place, const FVector& HalfExtent,
                                    float ScatterRadius, const AActor* IgnoreActor, FSpot& OutSpot)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    URoadNetworkSubsystem* Roads = World ? URoadNetworkSubsystem::Get(World) : nullptr;
    if (!Roads)
        return false;
    // The network has to be built before the nearest-point queries below can find a road.
    Roads->EnsureBuilt();
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    const UWasteAreaSettings* AreaSettings = GetDefault<UWasteAreaSettings>();
    const double K = GetDefault<UBinCollectionSettings>()->KerbEdgeFromRoadCentreCm;

    FVector R;
    if (!Roads->FindNearestRoadPoint(Place, R, Settings->RoadSnapMaxCm))
        return false;
    // D points from the road towards the place and decides which side of the road is searched.
    FVector D = EventPlacementFlatDir(R, Place);
    // A place lying on the road point gives a zero D, so a random side is chosen. A unit vector
    // has a component of at least 0.7 and can't be caught here.
    if (std::fabs(D.X) <= 1e-4 && std::fabs(D.Y) <= 1e-4 && std::fabs(D.Z) <= 1e-4)
    {
        const double Yaw = FMath::DegreesToRadians(double(FMath::FRand()) * 360.0);
        D = FVector(std::cos(Yaw), std::sin(Yaw), 0.0);
    }
    const FVector S(-D.Y, D.X, 0.0);
    // MaxOffset is how far from the road centre the far edge of the footprint may reach: a little
    // beyond the place itself, but at least K + 300. With K at 400 and a limit of 1500, a place
    // 900 from the road gives 1000, and one 100 from it gives 700.
    const double MaxOffset = FMath::Clamp(EventPlacementFlatDist(R, Place) + 100.0, K + 300.0,
                                          FMath::Max(double(Settings->MaxFromRoadCentreCm), K + 300.0));
    const double X = HalfExtent.X, Y = HalfExtent.Y, Z = HalfExtent.Z;

    for (int32 Pass = 0; Pass < 2; ++Pass)
    {
        const bool bStrict = Pass == 0;
        // Strict keeps the whole footprint off the carriageway, its near edge 20 cm past K. The
        // looser pass holds the centre just 60 cm past K and checks the two far corners, so the
        // near edge may reach over the kerb line.
        const double M0 = bStrict ? K + Y + 20.0 : K + 60.0;
        const double CentreClearance = bStrict ? K : K + 40.0;
        const int32 CornersChecked = bStrict ? 4 : 2;
        const double M1 = MaxOffset - Y;
        // Deep footprints may not fit the strict band. With MaxOffset at its minimum of K + 300
        // and Y at 200, strict would need K + 220 but may go no further than K + 100, so the pass
        // is skipped; the looser one starts at K + 60 and still runs.
        if (M0 > M1)
            continue;
        for (int32 Try = 0; Try < 40; ++Try)
        {
            const double Q = (double(FMath::FRand()) * 2.0 - 1.0) * ScatterRadius;
            // C is a probe beside the straight line through R. The road may bend, so the nearest
            // road point is looked up again from C, and everything after this uses R2 and D2
            // instead of R and D.
            const FVector C = R + S * Q + D * M0;
            FVector R2;
            if (!Roads->FindNearestRoadPoint(C, R2, float(M0 + 500.0)))
                continue;
            const FVector D2 = EventPlacementFlatDir(R2, C);
            // Drops draws whose side direction turned more than 60 degrees from D, such as those
            // that landed across the road or by another one. A zero D2 gives 0 and is dropped too.
            if (D.X * D2.X + D.Y * D2.Y < 0.5)
                continue;
            const FVector S2(-D2.Y, D2.X, 0.0);
            const double Offset = M0 + double(FMath::FRand()) * (M1 - M0);
            const FVector P = R2 + D2 * Offset;
            // The first two corners are the ones away from the road, and the looser pass checks
            // just these.
            const FVector Corners[4] = {P + S2 * X + D2 * Y, P - S2 * X + D2 * Y, P + S2 * X - D2 * Y,
                                        P - S2 * X - D2 * Y};

            // The search radius of K + 100 is larger than either required clearance, so finding no
            // road point within it means the position is clear.
            if (EventPlacementRoadClearance(Roads, P, float(K + 100.0)) < CentreClearance)
                continue;
            bool bCornersClear = true;
            for (int32 i = 0; i < CornersChecked && bCornersClear; ++i)
                bCornersClear = EventPlacementRoadClearance(Roads, Corners[i], float(K + 100.0)) >= K;
            if (!bCornersClear)
                continue;

            FHitResult Ground;
            // The trace spans both the road's height and the place's, since the ground between
            // them may slope.
            const FVector Top(P.X, P.Y, FMath::Max(R2.Z, Place.Z) + 300.0);
            const FVector Bottom(P.X, P.Y, FMath::Min(R2.Z, Place.Z) - 400.0);
            if (!EventPlacementGroundTrace(World, Top, Bottom, Ground))
                continue;
            // The ground must be flat enough, within 2 m of the road's height so that a roof or a
            // ditch bottom is turned down, and not tagged as blocked.
            if (Ground.ImpactNormal.Z < AreaSettings->MinGroundNormalZ ||
                std::fabs(Ground.ImpactPoint.Z - R2.Z) > 200.0 ||
                EventPlacementTagged(Ground.HitActor.Get(), Ground.Component.Get(), AreaSettings->PlacementBlockedTag))
                continue;
            const FVector G = Ground.ImpactPoint;

            const FRotator Rotation = S2.Rotation();
            TArray<FOverlapResult> Overlaps;
            FCollisionObjectQueryParams Objects;
            for (ECollisionChannel Type : {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle})
                Objects.AddObjectTypesToQuery(Type);
            FCollisionQueryParams FootprintParams(FName("EventSpotFootprint"), false, IgnoreActor);
            // The box is lifted 6 cm so that the ground it stands on doesn't count as an obstacle.
            World->OverlapMultiByObjectType(Overlaps, FVector(G.X, G.Y, G.Z + Z + 6.0), Rotation.Quaternion(), Objects,
                                            FCollisionShape::MakeBox(HalfExtent), FootprintParams);
            bool bBlocked = false;
            for (const FOverlapResult& Overlap : Overlaps)
            {
                const UPrimitiveComponent* Component = Overlap.GetComponent();
                // Components that don't block physics bodies, such as trigger volumes, are ignored
                // unless they carry the blocked tag.
                if (EventPlacementTagged(Overlap.GetActor(), Component, AreaSettings->PlacementBlockedTag) ||
                    (Component && Component->GetCollisionResponseToChannel(ECC_PhysicsBody) == ECR_Block))
                {
                    bBlocked = true;
                    break;
                }
            }
            if (bBlocked)
                continue;

            // Reach test: a line from halfway between road centre and kerb to the spot, 45 cm
            // above the ground at both ends, must meet nothing that blocks vehicles. If no ground
            // is found at the road end, the road point's height stands in.
            const FVector Kerb = R2 + D2 * (K * 0.5);
            FHitResult KerbGround;
            const double KerbZ = EventPlacementGroundTrace(World, Kerb + FVector(0.0, 0.0, 300.0),
                                                           Kerb - FVector(0.0, 0.0, 400.0), KerbGround)
                                     ? KerbGround.ImpactPoint.Z
                                     : R2.Z;
            FCollisionQueryParams ReachParams(FName("EventSpotReach"), false, IgnoreActor);
            if (World->LineTraceTestByChannel(FVector(Kerb.X, Kerb.Y, KerbZ + 45.0), FVector(G.X, G.Y, G.Z + 45.0),
                                              ECC_Vehicle, ReachParams))
                continue;
            OutSpot.Location = G;
            OutSpot.Rotation = Rotation;
            return true;
        }
    }
    // OutSpot is left as the caller passed it when both passes fail.
    return false;
}

void FEventPlacement::ConsoleAuditPlacement(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = World ? UWasteAreaSubsystem::Get(World) : nullptr;
    if (!Areas)
        return;
    // Zero, a negative number or text that isn't a number turns the drawing off; the search and
    // the log line still run.
    const float Seconds = Words.Num() > 0 ? FCString::Atof(*Words[0]) : 60.f;
    const FVector HalfExtent(150.0, 120.0, 100.0);
    const float Scatter = GetDefault<URandomEventSettings>()->ItemScatterMaxCm + 200.f;
    int32 Places = 0, Found = 0;
    for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
    {
        const AWasteBin* Bin = Weak.Get();
        // Overflow bins and hidden bins aren't counted as event places.
        if (!Bin || Bin->bIsOverflowBin || Bin->IsHidden())
            continue;
        ++Places;
        FSpot Spot;
        const bool bFound = FindEventSpot(World, Bin->GetHomeLocation(), HalfExtent, Scatter, nullptr, Spot);
        Found += bFound ? 1 : 0;
        if (Seconds > 0.f)
        {
            // Location is the bottom of the footprint, so the box is raised by half its height to
            // be drawn where it would stand.
            if (bFound)
                DrawDebugBox(World, Spot.Location + FVector(0.0, 0.0, HalfExtent.Z), HalfExtent,
                             Spot.Rotation.Quaternion(), FColor::Green, false, Seconds, 0, 6.f);
            else
                DrawDebugSphere(World, Bin->GetHomeLocation(), 80.f, 12, FColor::Red, false, Seconds, 0, 4.f);
        }
    }
    UE_LOG(LogKelpmoor, Log, TEXT("Events.AuditPlacement: %d of %d event places have a reachable roadside spot."),
           Found, Places);
}

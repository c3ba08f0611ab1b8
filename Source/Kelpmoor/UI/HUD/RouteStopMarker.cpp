/*
 * Builds a glowing ground marker from basic-shape meshes and animates it. The constructor makes a
 * movable root and two cylinders; PlaceAt drops the actor onto the ground, creates the three
 * materials if there are none yet and calls BuildRing when the radius has changed. Tick then
 * writes colour, glow and opacity into those materials. The materials have to exist before
 * BuildRing, which assigns them to the meshes, and the radius stored there also scales the
 * distance fade in Tick.
 */
#include "Kelpmoor/UI/HUD/RouteStopMarker.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(ARouteStopMarker)
KP_PROPERTY(Glow, Editable)
KP_PROPERTY(BeaconHeightCm, Editable)
KP_REFERENCE(Root, Plain)
KP_REFERENCE(Fill, Plain)
KP_REFERENCE(Beacon, Plain)
KP_REFERENCE_ARRAY(RingSegments, Plain)
KP_REFERENCE(RingMaterial, Plain)
KP_REFERENCE(FillMaterial, Plain)
KP_REFERENCE(BeaconMaterial, Plain)
KP_END_CLASS()

namespace
{
const TCHAR* const HighlightMaterialPath = TEXT("/Game/UI/Wayfinding/M_DeliveryHighlight.M_DeliveryHighlight");
const TCHAR* const BasicMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");

// Makes a part purely visual, so the marker can neither block nor trigger anything in the world.
// Movable mobility lets the part follow the root when PlaceAt moves the actor during play.
void MakeInert(UStaticMeshComponent* Part)
{
    Part->SetMobility(EComponentMobility::Movable);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetGenerateOverlapEvents(false);
    Part->SetCanEverAffectNavigation(false);
    Part->CastShadow = false;
}
} // namespace

ARouteStopMarker::ARouteStopMarker()
{
    PrimaryActorTick.bCanEverTick = true;
    SetActorEnableCollision(false);
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    Root->SetMobility(EComponentMobility::Movable);
    RootComponent = Root;
    UStaticMesh* Cylinder = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    Fill = MakeMeshPart(FName("Fill"), Cylinder);
    Beacon = MakeMeshPart(FName("Beacon"), Cylinder);
}

UStaticMeshComponent* ARouteStopMarker::MakeMeshPart(FName Name, UStaticMesh* Mesh)
{
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Part->SetupAttachment(Root);
    Part->SetStaticMesh(Mesh);
    MakeInert(Part);
    return Part;
}

UMaterialInstanceDynamic* ARouteStopMarker::MakeMaterial(float Opacity)
{
    // The quiet flags keep a missing highlight material from logging a warning, since the basic
    // material stands in for it. The flag set next makes BuildRing hide the disc and the beacon,
    // and makes Tick leave the materials alone.
    UMaterialInterface* Parent = LoadObject<UMaterialInterface>(nullptr, HighlightMaterialPath, nullptr, LOAD_Quiet | LOAD_NoWarn);
    bUsingFallbackMaterial = Parent == nullptr;
    if (!Parent) Parent = LoadObject<UMaterialInterface>(nullptr, BasicMaterialPath);
    UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(Parent, this);
    if (!Material) return nullptr;
    Material->SetVectorParameterValue(FName("Color"), MarkerColor);
    Material->SetScalarParameterValue(FName("Glow"), Glow);
    Material->SetScalarParameterValue(FName("Opacity"), Opacity);
    return Material;
}

int32 ARouteStopMarker::GetSegmentCount(float RadiusCm)
{
    // Aims at one dash per 140 cm of circumference. A radius of 500 cm gives 3141.6 / 140 = 22.4,
    // rounded up to 23 dashes; a radius of 200 cm would give 9 and is raised to 12.
    const double Circumference = 2.0 * PI * double(RadiusCm);
    return FMath::Clamp(FMath::CeilToInt(float(Circumference / 140.0)), 12, 48);
}

void ARouteStopMarker::PlaceAt(const FVector& Location, float RadiusCm, const FLinearColor& Colour)
{
    SetActorHiddenInGame(false);
    // Stored before MakeMaterial reads it. On later calls the materials already exist, and with
    // the highlight material in use Tick carries the new colour to them.
    MarkerColor = Colour;
    float Height = float(Location.Z);
    if (UWorld* World = GetWorld())
    {
        FHitResult Hit;
        FCollisionQueryParams Params(FName("RouteMarkerGround"), false, this);
        const FCollisionObjectQueryParams Objects(ECC_WorldStatic);
        // Searches static objects from 4 m above to 20 m below Location, so a point slightly under
        // the surface or well above it still finds the ground. Without a hit the marker keeps
        // Location's own height.
        if (World->LineTraceSingleByObjectType(Hit, Location + FVector(0.0, 0.0, 400.0), Location - FVector(0.0, 0.0, 2000.0),
                                               Objects, Params))
            Height = float(Hit.ImpactPoint.Z);
    }
    SetActorLocationAndRotation(FVector(Location.X, Location.Y, double(Height)), FRotator(0.0, 0.0, 0.0));
    if (!RingMaterial)
    {
        RingMaterial = MakeMaterial(0.9f);
        FillMaterial = MakeMaterial(0.12f);
        BeaconMaterial = MakeMaterial(0.16f);
    }
    // The initial radius of -1 makes the first positive radius build the ring. Later changes of 1
    // cm or less keep the existing dashes.
    if (FMath::Abs(RadiusCm - RingRadiusCm) > 1.f) BuildRing(RadiusCm);
}

void ARouteStopMarker::BuildRing(float RadiusCm)
{
    for (UStaticMeshComponent* Segment : RingSegments)
        if (IsValid(Segment)) Segment->DestroyComponent();
    RingSegments.Reset();
    RingRadiusCm = RadiusCm;
    const double R = RadiusCm;
    const int32 Count = GetSegmentCount(RadiusCm);
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    // The stretch of circumference belonging to one dash and its gap. With a radius of 500 cm and
    // 23 dashes it is about 136.6 cm, of which the dash covers 60 percent, about 82 cm.
    const double Share = 2.0 * PI * R / Count;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const double Theta = Index * 2.0 * PI / Count;
        UStaticMeshComponent* Segment = NewObject<UStaticMeshComponent>(this, FName(*FString::Printf(TEXT("RouteRing_%d"), Index)));
        AddOwnedComponent(Segment);
        Segment->SetupAttachment(Root);
        Segment->SetStaticMesh(Cube);
        MakeInert(Segment);
        // The cube is 100 cm wide and centred on its origin, so a Z scale of 0.18 at height 13
        // spans 4 to 22 cm, just above the disc, which spans 2 to 4 cm.
        Segment->SetRelativeLocation(FVector(R * FMath::Cos(Theta), R * FMath::Sin(Theta), 13.0));
        // The extra 90 degrees turn the dash's long X axis from pointing outwards to lying along
        // the circle.
        Segment->SetRelativeRotation(FRotator(0.0, FMath::RadiansToDegrees(Theta) + 90.0, 0.0));
        Segment->SetRelativeScale3D(FVector(0.6 * Share / 100.0, 0.25, 0.18));
        Segment->SetMaterial(0, RingMaterial);
        Segment->RegisterComponent();
        RingSegments.Add(Segment);
    }
    if (Fill)
    {
        Fill->SetRelativeLocation(FVector(0.0, 0.0, 3.0));
        // The cylinder is 100 cm across, so 0.02 * R makes the disc's diameter 2 * R and its edge
        // meets the ring.
        Fill->SetRelativeScale3D(FVector(0.02 * R, 0.02 * R, 0.02));
        Fill->SetMaterial(0, FillMaterial);
        Fill->SetVisibility(!bUsingFallbackMaterial, true);
    }
    if (Beacon)
    {
        // The cylinder's origin is at its middle, so raising it by half the height puts its foot
        // on the ground: 1500 cm gives a centre at 750 and a Z scale of 15. A changed
        // BeaconHeightCm shows at the next ring build.
        Beacon->SetRelativeLocation(FVector(0.0, 0.0, BeaconHeightCm * 0.5));
        Beacon->SetRelativeScale3D(FVector(1.6, 1.6, BeaconHeightCm / 100.0));
        Beacon->SetMaterial(0, BeaconMaterial);
        Beacon->SetVisibility(!bUsingFallbackMaterial, true);
    }
}

void ARouteStopMarker::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bUsingFallbackMaterial || !RingMaterial || IsHidden()) return;
    PulseTime += DeltaSeconds;
    // Swings between 0.5 and 1, one cycle taking 2 * PI / 3.5, about 1.8 seconds.
    const float Pulse = 0.75f + 0.25f * FMath::Sin(3.5f * PulseTime);
    float Target = 1.f;
    if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
    {
        const FVector Offset = Pawn->GetActorLocation() - GetActorLocation();
        const float Distance = float(FMath::Sqrt(Offset.X * Offset.X + Offset.Y * Offset.Y));
        const float Near = RingRadiusCm;
        const float Far = 5.f * RingRadiusCm;
        // Runs from 0 at the ring's edge to 1 at five radii, measured horizontally. At three radii
        // U is 0.5 and the target 0.55. The comparison avoids dividing by zero when the radius is
        // 0.
        float U = FMath::Abs(Far - Near) > 1e-8f ? (Distance - Near) / (Far - Near) : (Distance >= Far ? 1.f : 0.f);
        U = FMath::Clamp(U, 0.f, 1.f);
        Target = 0.1f + 0.9f * U;
    }
    const float Gap = Target - BeaconFade;
    // Closes about 5 percent of the gap per frame at 60 frames a second. The clamp keeps a frame
    // longer than a third of a second from overshooting, and gaps under 0.0001 snap to the target.
    if (Gap * Gap >= 1e-8f)
        BeaconFade += FMath::Clamp(3.f * DeltaSeconds, 0.f, 1.f) * Gap;
    else
        BeaconFade = Target;
    auto Apply = [this](UMaterialInstanceDynamic* Material, float MaterialGlow, float Opacity) {
        if (!Material) return;
        Material->SetVectorParameterValue(FName("Color"), MarkerColor);
        Material->SetScalarParameterValue(FName("Glow"), MaterialGlow);
        Material->SetScalarParameterValue(FName("Opacity"), Opacity);
    };
    // These opacities repeat the ones PlaceAt passes to MakeMaterial, so change both together.
    // BeaconFade scales the beacon's alone, from 0.16 far away down to 0.016 inside the ring.
    Apply(RingMaterial, Glow * Pulse, 0.9f);
    Apply(FillMaterial, Glow * 0.3f * Pulse, 0.12f);
    Apply(BeaconMaterial, Glow * 0.45f * Pulse, BeaconFade * 0.16f);
}

/*
 * Places a ring, a disc and a column over the ground below a destination and animates their glow.
 * ShowForDestination does the one-off work: it finds the ground, derives the ring radius, creates
 * the materials on first use and rebuilds the ring segments. Tick then only rewrites material
 * parameters, using the radius and fade state left by the last show. When the highlight material
 * cannot be loaded, a plain substitute is used, the disc and column are hidden and the animation
 * stops.
 */
#include "Kelpmoor/Jobs/DeliveryZoneHighlight.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

#include <cmath>

KP_BEGIN_CLASS(ADeliveryZoneHighlight)
KP_PROPERTY(Color, Editable)
KP_PROPERTY(Glow, Editable)
KP_PROPERTY(BeaconHeightCm, Editable)
KP_END_CLASS()

namespace {
UStaticMesh* DeliveryHighlightMesh(const TCHAR* Path)
{
    return TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(Path)).LoadSynchronous();
}

void DeliveryHighlightPartSetup(UStaticMeshComponent* Part, UStaticMesh* Mesh)
{
    Part->SetStaticMesh(Mesh);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetGenerateOverlapEvents(false);
    Part->bCanEverAffectNavigation = false;
    Part->CastShadow = false;
}
} // namespace

ADeliveryZoneHighlight::ADeliveryZoneHighlight()
{
    PrimaryActorTick.bCanEverTick = true;
    SetActorEnableCollision(false);
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    UStaticMesh* Cylinder = DeliveryHighlightMesh(TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    Fill = CreatePart(FName(TEXT("Fill")), Cylinder);
    Beacon = CreatePart(FName(TEXT("Beacon")), Cylinder);
}

UStaticMeshComponent* ADeliveryZoneHighlight::CreatePart(FName Name, UStaticMesh* Mesh)
{
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Part->SetupAttachment(Root);
    DeliveryHighlightPartSetup(Part, Mesh);
    return Part;
}

UMaterialInstanceDynamic* ADeliveryZoneHighlight::CreateHighlightMaterial(float Opacity)
{
    UMaterialInterface* Base = TSoftObjectPtr<UMaterialInterface>(
                                   FSoftObjectPath(TEXT("/Game/UI/Wayfinding/M_DeliveryHighlight.M_DeliveryHighlight")))
                                   .LoadSynchronous();
    // Recorded before the substitute is loaded, because Base is no longer null afterwards.
    // ShowForDestination and Tick read the flag to drop the disc, the column and the pulse.
    bUsingFallbackMaterial = Base == nullptr;
    if (!Base)
        Base = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial")))
                   .LoadSynchronous();
    UMaterialInstanceDynamic* Material = Base ? UMaterialInstanceDynamic::Create(Base, this) : nullptr;
    ApplyMaterialParameters(Material, Glow, Opacity);
    return Material;
}

void ADeliveryZoneHighlight::ApplyMaterialParameters(UMaterialInstanceDynamic* Material, float InGlow, float Opacity)
{
    if (!Material) return;
    Material->SetVectorParameterValue(FName(TEXT("Color")), Color);
    Material->SetScalarParameterValue(FName(TEXT("Glow")), InGlow);
    Material->SetScalarParameterValue(FName(TEXT("Opacity")), Opacity);
}

void ADeliveryZoneHighlight::ShowForDestination(AHaulageDestination* Destination)
{
    // Stored before the null test, so hiding the marker also clears what GetShownDestination
    // returns.
    ShownDestination = Destination;
    if (!Destination)
    {
        SetActorHiddenInGame(true);
        return;
    }
    SetActorHiddenInGame(false);

    FVector Centre(0.0, 0.0, 0.0);
    float SphereRadius = 0.f;
    if (const USphereComponent* Sphere = Destination->ContainerDeliverySphere)
    {
        Centre = Sphere->GetComponentLocation();
        SphereRadius = Sphere->GetScaledSphereRadius();
    }
    else if (const USceneComponent* DestinationRoot = Destination->GetRootComponent())
    {
        Centre = DestinationRoot->GetComponentLocation();
    }

    // Used when the trace below hits nothing: the ground is then taken to lie 1 m under the
    // centre.
    double Ground = Centre.Z - 100.0;
    if (const UWorld* World = GetWorld())
    {
        FCollisionQueryParams Params(FName(TEXT("DeliveryHighlightGround")), false, this);
        // Without this the trace could stop on the destination's own geometry and lift the marker
        // off the ground.
        Params.AddIgnoredActor(Destination);
        FHitResult Hit;
        if (World->LineTraceSingleByObjectType(Hit, Centre + FVector(0.0, 0.0, 500.0), Centre - FVector(0.0, 0.0, 3000.0),
                                               FCollisionObjectQueryParams(ECC_WorldStatic), Params))
            Ground = Hit.ImpactPoint.Z;
    }
    SetActorLocationAndRotation(FVector(Centre.X, Centre.Y, Ground), FRotator(0.0, 0.0, 0.0));

    // Where the delivery sphere meets the ground, but never less than 60 % of its radius.
    const double M = FMath::Max(double(SphereRadius), 200.0);
    const double H = FMath::Max(Centre.Z - Ground, 0.0);
    // Sphere radius and height above ground are two sides of a right triangle. With M 500 and H
    // 300 the ring gets 400; with H 450 the root gives about 218, so the 60 % floor makes it 300.
    // The inner Max keeps the root valid when the sphere does not reach the ground. As M is at
    // least 200, the radius is at least 120.
    RingRadiusCm = float(FMath::Max(std::sqrt(FMath::Max(M * M - H * H, 0.0)), 0.6 * M));

    // The materials are created once and reused by later shows; if no base material could be
    // loaded, the next show tries again.
    if (!RingMaterial)
    {
        RingMaterial = CreateHighlightMaterial(0.95f);
        FillMaterial = CreateHighlightMaterial(0.18f);
        BeaconMaterial = CreateHighlightMaterial(0.22f);
    }

    for (UStaticMeshComponent* Segment : RingSegments)
        if (Segment) Segment->DestroyComponent();
    RingSegments.Reset();

    const double R = RingRadiusCm;
    const double Circumference = 2.0 * UE_DOUBLE_PI * R;
    // One piece per 160 cm of circumference, between 16 and 64. A radius of 500 gives 3142 / 160 =
    // 19.6, so 20 pieces.
    const int32 Pieces = FMath::Clamp(int32(std::ceil(Circumference / 160.0)), 16, 64);
    UStaticMesh* Cube = DeliveryHighlightMesh(TEXT("/Engine/BasicShapes/Cube.Cube"));
    for (int32 Index = 0; Index < Pieces; ++Index)
    {
        UStaticMeshComponent* Segment = NewObject<UStaticMeshComponent>(this, FName(*FString::Printf(TEXT("Ring_%d"), Index)));
        AddOwnedComponent(Segment);
        Segment->SetupAttachment(Root);
        DeliveryHighlightPartSetup(Segment, Cube);
        const double Angle = Index * 2.0 * UE_DOUBLE_PI / Pieces;
        // The cube is 25 cm high at this scale, so its underside lies at 4 cm, exactly on top of
        // the fill disc, which spans 2 to 4 cm.
        Segment->SetRelativeLocation(FVector(std::cos(Angle) * R, std::sin(Angle) * R, 16.5));
        // The extra 90 degrees turn the cube's long X axis from the radius to the tangent.
        Segment->SetRelativeRotation(FRotator(0.0, FMath::RadiansToDegrees(Angle) + 90.0, 0.0));
        // The engine cube is 100 cm wide, hence the division. A piece covers 72 % of its share of
        // the circle and leaves the rest as a gap: at radius 500 that is 113 of 157 cm.
        Segment->SetRelativeScale3D(FVector(0.72 * Circumference / Pieces / 100.0, 0.35, 0.25));
        Segment->SetMaterial(0, RingMaterial);
        Segment->RegisterComponent();
        RingSegments.Add(Segment);
    }

    if (Fill)
    {
        Fill->SetRelativeLocation(FVector(0.0, 0.0, 3.0));
        // The engine cylinder is 100 cm across, so 0.02 * R makes the disc's diameter 2 * R.
        Fill->SetRelativeScale3D(FVector(0.02 * R, 0.02 * R, 0.02));
        Fill->SetMaterial(0, FillMaterial);
        Fill->SetVisibility(!bUsingFallbackMaterial);
    }
    if (Beacon)
    {
        // The cylinder's origin is at its middle; raising it by half its height puts the foot on
        // the ground.
        Beacon->SetRelativeLocation(FVector(0.0, 0.0, BeaconHeightCm * 0.5));
        Beacon->SetRelativeScale3D(FVector(2.8, 2.8, BeaconHeightCm / 100.0));
        Beacon->SetMaterial(0, BeaconMaterial);
        Beacon->SetVisibility(!bUsingFallbackMaterial);
    }
    PulseSeconds = 0.f;
    BeaconFade = 1.f;
}

void ADeliveryZoneHighlight::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bUsingFallbackMaterial || !RingMaterial) return;
    PulseSeconds += DeltaSeconds;
    // Swings between 0.6 and 1.0, about once every 2.1 seconds.
    const float Pulse = FMath::Sin(3.f * PulseSeconds) * 0.2f + 0.8f;

    float Target = 1.f;
    if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
    {
        const double D = FVector::Dist2D(GetActorLocation(), Pawn->GetActorLocation());
        const double R = RingRadiusCm;
        const double Span = 4.0 * R - R;
        // Fades from full at four radii to 0.12 at the ring. At 2.5 radii the fraction is 0.5,
        // giving 0.56. The other branch avoids dividing by a span near zero.
        if (Span > 1e-8) Target = float(FMath::Clamp((D - R) / Span, 0.0, 1.0) * 0.88 + 0.12);
        else Target = D >= 4.0 * R ? 1.f : 0.12f;
    }
    const float Gap = Target - BeaconFade;
    // Closes a share of the gap per frame and snaps once it is below 0.0001. The clamp stops a
    // frame longer than a third of a second from overshooting the target.
    if (Gap * Gap < 1e-8f) BeaconFade = Target;
    else BeaconFade += FMath::Clamp(3.f * DeltaSeconds, 0.f, 1.f) * Gap;

    ApplyMaterialParameters(RingMaterial, Glow * Pulse, 0.95f);
    ApplyMaterialParameters(FillMaterial, Glow * 0.35f * Pulse, 0.18f);
    ApplyMaterialParameters(BeaconMaterial, Glow * 0.5f * Pulse, BeaconFade * 0.22f);
}

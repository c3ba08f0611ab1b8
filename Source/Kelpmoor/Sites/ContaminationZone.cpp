/*
 * Gives a dose rate that falls with horizontal distance and shows a marker when a restoration
 * project comes online. The zone registers with the contamination subsystem for as long as it is
 * in play, and that subsystem asks it for the rate. Its own tick serves only the marker.
 */
#include "Kelpmoor/Sites/ContaminationZone.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"

KP_BEGIN_CLASS(AContaminationZone)
KP_PROPERTY(RadiusCm, Editable)
KP_PROPERTY(PeakDosePerSecond, Editable)
KP_PROPERTY(RevealProjectId, Editable)
KP_END_CLASS()

AContaminationZone::AContaminationZone()
{
    PrimaryActorTick.bCanEverTick = true;
    // Polling the project stage twice a second is enough, as a marker may appear half a second
    // late.
    PrimaryActorTick.TickInterval = 0.5f;
    MarkerMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("MarkerMesh")));
    SetRootComponent(MarkerMesh);
    MarkerMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
    MarkerMesh->SetStaticMesh(TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(TEXT("/Game/Environment/Research/HotZone/SM_HotZone_Marker.SM_HotZone_Marker"))).LoadSynchronous());
}

void AContaminationZone::BeginPlay()
{
    Super::BeginPlay();
    // Registered whatever the marker's state, so a hotspot still hidden already adds to the dose.
    if (UContaminationSubsystem* Contamination = GetWorld() ? GetWorld()->GetSubsystem<UContaminationSubsystem>() : nullptr)
        Contamination->RegisterZone(this);
    if (RevealProjectId.IsNone())
        RevealMarker();
    else
        MarkerMesh->SetHiddenInGame(true);
}

void AContaminationZone::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UContaminationSubsystem* Contamination = GetWorld() ? GetWorld()->GetSubsystem<UContaminationSubsystem>() : nullptr)
        Contamination->UnregisterZone(this);
    Super::EndPlay(EndPlayReason);
}

void AContaminationZone::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bRevealed) return;
    UGameInstance* Instance = GetGameInstance();
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (Regions && Regions->GetProjectStage(RevealProjectId) == ERestorationStage::Online) RevealMarker();
}

void AContaminationZone::RevealMarker()
{
    bRevealed = true;
    MarkerMesh->SetHiddenInGame(false);
    // The reveal is one-way, so there is nothing left to poll for.
    SetActorTickEnabled(false);
}

// Falls in a straight line from the full peak at the centre to a quarter of it at the rim, then
// drops to 0. With radius 1200 and peak 1.5, that is 1.5 at the centre, 0.9375 at 600 cm and
// nearly 0.375 just inside the rim. Height is ignored.
float AContaminationZone::GetDoseRateAt(const FVector& Location) const
{
    if (RadiusCm <= 0.f) return 0.f;
    const double D = FVector::Dist2D(Location, GetActorLocation());
    if (D >= RadiusCm) return 0.f;
    return float(1.0 - 0.75 * D / RadiusCm) * PeakDosePerSecond;
}

#include "Kelpmoor/Sites/ContaminationZone.h"

#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(AContaminationZone)
KP_PROPERTY(RadiusCm, Editable)
KP_PROPERTY(PeakDosePerSecond, Editable)
KP_PROPERTY(RevealProjectId, Editable)
KP_END_CLASS()

AContaminationZone::AContaminationZone()
{
    MarkerMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("MarkerMesh")));
    SetRootComponent(MarkerMesh);
    MarkerMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
}

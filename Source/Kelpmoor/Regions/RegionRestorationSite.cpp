#include "Kelpmoor/Regions/RegionRestorationSite.h"

#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(ARegionRestorationSite)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(LabelFaceCameraRange, Editable)
KP_END_CLASS()

ARegionRestorationSite::ARegionRestorationSite()
{
    SiteMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("SiteMesh")));
    SetRootComponent(SiteMesh);
}

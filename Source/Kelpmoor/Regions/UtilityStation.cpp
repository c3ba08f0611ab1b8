#include "Kelpmoor/Regions/UtilityStation.h"

#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(AUtilityStation)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(RotorDegreesPerSecond, Editable)
KP_PROPERTY(RepairTestSpeed, Editable)
KP_PROPERTY(FlowRiseCm, Editable)
KP_PROPERTY(LightsBrightness, Editable)
KP_PROPERTY(PointLightCandelas, Editable)
KP_PROPERTY(PointLightRadiusCm, Editable)
KP_PROPERTY(PointLightColor, Editable)
KP_PROPERTY(SiteHalfExtent, Editable)
KP_PROPERTY(DeliveryLocal, Editable)
KP_PROPERTY(DeliveryRadius, Editable)
KP_PROPERTY(LabelHeightCm, Editable)
KP_END_CLASS()

AUtilityStation::AUtilityStation()
{
    BaseMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BaseMesh")));
    BaseMesh->SetupAttachment(GetRootComponent());
    DestinationType = EHaulageDestinationType::RestorationSite;
    bUseTypeFeatureGate = false;
}

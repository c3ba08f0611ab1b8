#include "Kelpmoor/Jobs/HaulageDestination.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(AHaulageDestination)
KP_PROPERTY(DestinationName, Editable)
KP_PROPERTY(DestinationType, Editable)
KP_PROPERTY(BusinessId, Editable)
KP_PROPERTY(BusinessName, Editable)
KP_PROPERTY(CityId, Editable)
KP_PROPERTY(AcceptedWasteTypesOverride, Editable)
KP_PROPERTY(PayoutMultiplierScale, Editable)
KP_PROPERTY(MinPlayerLevelOverride, Editable)
KP_PROPERTY(MinCityReputationOverride, Editable)
KP_PROPERTY(MinBusinessReputationOverride, Editable)
KP_PROPERTY(RequiresOwnedHaulageOverride, Editable)
KP_PROPERTY(MinHaulageTierOverride, Editable)
KP_PROPERTY(bUseTypeFeatureGate, Editable)
KP_PROPERTY(bAcceptsDirectTruckUnloading, Editable)
KP_PROPERTY(DirectUnloadFeePerTon, Editable)
KP_PROPERTY(DirectUnloadCapacityKg, Editable)
KP_END_CLASS()

AHaulageDestination::AHaulageDestination()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
    DestinationName = NSLOCTEXT("ContainerHaulage", "DefaultDestinationName", "Haulage Destination");
}

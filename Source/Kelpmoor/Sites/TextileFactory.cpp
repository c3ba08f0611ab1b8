#include "Kelpmoor/Sites/TextileFactory.h"

KP_IMPLEMENT_CLASS(ATextileFactory)

ATextileFactory::ATextileFactory()
{
    DestinationName = NSLOCTEXT("ContainerHaulage", "TextileFactoryName", "Textile Recycling Factory");
    BusinessName = DestinationName;
    BusinessId = FName(TEXT("TextileFactory"));
    DestinationType = EHaulageDestinationType::Factory;
    AcceptedWasteTypesOverride = {EWasteType::Textiles};
    MinPlayerLevelOverride = 1;
    MinCityReputationOverride = 0.f;
}

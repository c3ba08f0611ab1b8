#include "Kelpmoor/Sites/LandfillSite.h"

KP_IMPLEMENT_CLASS(ALandfillSite)

ALandfillSite::ALandfillSite()
{
    DestinationType = EHaulageDestinationType::Landfill;
    DestinationName = FText::FromString(TEXT("Landfill"));
}

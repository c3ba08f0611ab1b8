#include "Kelpmoor/Sites/Scrapyard.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(AScrapyard)
KP_PROPERTY(OwedKgByVehicle, Plain)
KP_END_CLASS()

AScrapyard::AScrapyard()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("ScrapyardRoot")));
}

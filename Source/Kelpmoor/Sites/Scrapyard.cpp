#include "Kelpmoor/Sites/Scrapyard.h"

#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"

KP_BEGIN_CLASS(AScrapyard)
KP_PROPERTY(OwedKgByVehicle, Plain)
KP_END_CLASS()

AScrapyard::AScrapyard()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("ScrapyardRoot")));
}

void AScrapyard::BeginPlay()
{
    Super::BeginPlay();
    UWorldStateSaveSubsystem::ApplySavedScrapyardState(this);
}

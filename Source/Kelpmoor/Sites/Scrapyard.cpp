#include "Kelpmoor/Sites/Scrapyard.h"

#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"

KP_BEGIN_CLASS(AScrapyard)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(bSpawnStock, Editable)
KP_PROPERTY(StockSpawnMin, Editable)
KP_PROPERTY(StockSpawnMax, Editable)
KP_PROPERTY(StockLineX, Editable)
KP_PROPERTY(YardLength, Editable)
KP_PROPERTY(YardHalfWidth, Editable)
KP_PROPERTY(GateArmLengthCm, Editable)
KP_PROPERTY(GateCloseSeconds, Editable)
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

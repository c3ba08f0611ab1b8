#include "Kelpmoor/Sites/RailFreightTerminal.h"

#include "Engine/Framework/SceneComponent.h"
#include "Engine/Render/SplineComponent.h"

KP_BEGIN_CLASS(ARailFreightTerminal)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(BulkWasteTypes, Editable)
KP_PROPERTY(BulkCapacityKg, Editable)
KP_PROPERTY(BulkFeePerTon, Editable)
KP_PROPERTY(bTrainStandingAtStart, Editable)
KP_PROPERTY(FirstTrainSeconds, Editable)
KP_PROPERTY(LoadingSeconds, Editable)
KP_PROPERTY(HoldAfterDeliverySeconds, Editable)
KP_PROPERTY(AwaySeconds, Editable)
KP_PROPERTY(DepartureBonusPerTon, Editable)
KP_PROPERTY(bBuildTrack, Editable)
KP_PROPERTY(LevelCrossingDistances, Editable)
KP_PROPERTY(StopMarkLocal, Editable)
KP_PROPERTY(bBufferStopAtEnd, Editable)
KP_PROPERTY(TrolleyBayY, Editable)
KP_PROPERTY(TrolleyTrackY, Editable)
KP_PROPERTY(TrolleySpeedCm, Editable)
KP_PROPERTY(TrolleyPauseSeconds, Editable)
KP_END_CLASS()

const FVector ARailFreightTerminal::TrackStartLocal = FVector(60000.0, 0.0, 0.0);
const FVector ARailFreightTerminal::TrackEndLocal = FVector(-14500.0, 0.0, 0.0);

ARailFreightTerminal::ARailFreightTerminal()
{
    BulkWasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::ConstructionWaste, EWasteType::WoodWaste};
    SiteRoot = CreateDefaultSubobject<USceneComponent>(FName(TEXT("SiteRoot")));
    SetRootComponent(SiteRoot);
    TrackSpline = CreateDefaultSubobject<USplineComponent>(FName(TEXT("TrackSpline")));
    TrackSpline->SetupAttachment(SiteRoot);
    TrackSpline->SetSplinePoints({TrackStartLocal, TrackEndLocal}, ESplineCoordinateSpace::Local);
}

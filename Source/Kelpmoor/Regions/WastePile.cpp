#include "Kelpmoor/Regions/WastePile.h"

#include "Engine/Framework/SceneComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(AWastePile)
KP_PROPERTY(UnlocksRegionId, Editable)
KP_PROPERTY(InsideRegionId, Editable)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(PileId, Editable)
KP_PROPERTY(ClearSeconds, Editable)
KP_PROPERTY(ClearReach, Editable)
KP_PROPERTY(CargoKgPerSecond, Editable)
KP_PROPERTY(SellValuePerKg, Editable)
KP_PROPERTY(Progress, Editable)
KP_PROPERTY(PileWasteTypes, Editable)
KP_PROPERTY(PieceCount, Editable)
KP_PROPERTY(MaxDistinctMeshes, Editable)
KP_PROPERTY(PileHeightCm, Editable)
KP_PROPERTY(BagShare, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_PROPERTY(ItemSizeRangeCm, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(MaxFlyingPieces, Editable)
KP_PROPERTY(FlyingPieceSeconds, Editable)
KP_PROPERTY(FlyingPieceArcCm, Editable)
KP_END_CLASS()

AWastePile::AWastePile()
{
    PileWasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::Recycling,        EWasteType::Plastic,
                                        EWasteType::Cardboard,  EWasteType::FoodWaste,        EWasteType::GreenWaste,
                                        EWasteType::WoodWaste,  EWasteType::ConstructionWaste};
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    PileMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("PileMesh")));
    PileMesh->SetupAttachment(Root);
    // The blocker box: a 100 cm cube scaled to the pile's full size, standing on the ground.
    PileMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    PileMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    PileMesh->SetRelativeScale3D(FVector(60.0, 8.0, 8.0));
    PileMesh->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * 8.0));
    PileVisual = CreateDefaultSubobject<USceneComponent>(FName(TEXT("PileVisual")));
    PileVisual->SetupAttachment(Root);
}

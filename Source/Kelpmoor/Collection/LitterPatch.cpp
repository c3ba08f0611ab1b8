#include "Kelpmoor/Collection/LitterPatch.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(ALitterPatch)
KP_PROPERTY(PatchId, Editable)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(bDecorative, Editable)
KP_PROPERTY(HalfSizeCm, Editable)
KP_PROPERTY(PieceCount, Editable)
KP_PROPERTY(WasteTypes, Editable)
KP_PROPERTY(KgPerPiece, Editable)
KP_PROPERTY(SellValuePerPiece, Editable)
KP_PROPERTY(ExpPerPiece, Editable)
KP_PROPERTY(ClearedRemainderFraction, Editable)
KP_PROPERTY(MaxDistinctMeshes, Editable)
KP_PROPERTY(BagShare, Editable)
KP_PROPERTY(ItemSizeRangeCm, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(CullDistanceCm, Editable)
KP_END_CLASS()

ALitterPatch::ALitterPatch()
{
    WasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Plastic, EWasteType::FoodWaste};
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}

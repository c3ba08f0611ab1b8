#pragma once
// A commercial recycling wheelie bin; lifted as a medium bin.
#include "Kelpmoor/Collection/CollectibleItem.h"

class ACommercialWheelieBinRecycling : public ACollectibleItem
{
    KP_CLASS(ACommercialWheelieBinRecycling, ACollectibleItem)

public:
    ACommercialWheelieBinRecycling();

    // Medium, not Commercial: the lifter takes it as a medium bin.
    bool GetBinMeshType(EBinMeshType& OutType) const override;
};

#pragma once
// A commercial wheelie bin of mixed waste behind a shop; lifted as a medium bin.
#include "Kelpmoor/Collection/CollectibleItem.h"

class ACommercialWheelieBin : public ACollectibleItem
{
    KP_CLASS(ACommercialWheelieBin, ACollectibleItem)

public:
    ACommercialWheelieBin();

    // Medium, not Commercial: the lifter takes it as a medium bin.
    bool GetBinMeshType(EBinMeshType& OutType) const override;
};

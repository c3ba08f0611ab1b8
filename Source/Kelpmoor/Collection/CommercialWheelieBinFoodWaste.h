#pragma once
// A commercial food-waste wheelie bin; lifted as a medium bin.
#include "Kelpmoor/Collection/CollectibleItem.h"

class ACommercialWheelieBinFoodWaste : public ACollectibleItem
{
    KP_CLASS(ACommercialWheelieBinFoodWaste, ACollectibleItem)

public:
    ACommercialWheelieBinFoodWaste();

    // Medium, not Commercial: the lifter takes it as a medium bin.
    bool GetBinMeshType(EBinMeshType& OutType) const override;
};

/*
 * Gives the collectible base cardboard values and a cube 40 cm on each side.
 */
#include "Kelpmoor/Collection/CardboardBox.h"

KP_IMPLEMENT_CLASS(ACardboardBox)

ACardboardBox::ACardboardBox()
{
    WasteType = EWasteType::Cardboard;
    CollectSeconds = 0.f;
    SellValue = 2.f;
    ExpReward = 2.f;
    WeightKg = 4.f;
    // Half the cube's 40 cm height, because its origin lies at its centre.
    GroundRestOffset = 20.f;
    SetPlaceholderMesh(FVector(0.4, 0.4, 0.4));
}

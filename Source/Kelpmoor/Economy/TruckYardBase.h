#pragma once
// The company's truck yard: parking, office and the spot where recovered vehicles are put back.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"

class ATruckYardBase : public AActor
{
    KP_CLASS(ATruckYardBase, AActor)

public:
    ATruckYardBase();

    // Where a vehicle brought back to the yard stands, relative to the yard.
    FTransform RetrievalOffset = FTransform::Identity;

    // The retrieval spot in world space.
    FTransform GetRetrievalTransform() const;
};

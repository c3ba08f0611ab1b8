#pragma once
// Fast travel between the destinations the player has reached.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

// One place fast travel can take the player.
struct FFastTravelDestination
{
    FText DisplayName;
    FText Description;
    FText ArrivalText;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector ArrivalFacing = FVector(0.0, 0.0, 0.0);
    TWeakObjectPtr<AActor> Target;
    float Fee = 0.f;
    float DistanceM = 0.f;
    int32 SortOrder = 0;
    bool bAvailable = false;
    bool bInOtherRegion = false;
};

class UFastTravelSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFastTravelSubsystem, UGameInstanceSubsystem)

public:
    TArray<FFastTravelDestination> Destinations;
};

#pragma once
// The collection route: a line through the nearby stops the player's vehicle can collect.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;

class UCollectionRouteSubsystem : public UWorldSubsystem
{
    KP_CLASS(UCollectionRouteSubsystem, UWorldSubsystem)

public:
    static UCollectionRouteSubsystem* Get(const UObject* WorldContext);

    // Set by the map filters screen; the route is rebuilt on the next update while it is on.
    bool bRebuildRequested = false;
    bool bTargetsStale = true;
    TArray<TWeakObjectPtr<ACollectibleItem>> Targets;
    TArray<TWeakObjectPtr<ACollectibleItem>> RouteStops;

    // True when the player's vehicle's truck-upgrade component can collect the type (or there is none).
    bool CanVehicleCollect(EWasteType WasteType) const;
    void ToggleRoute();
    void SetRouteEnabled(bool bEnabled);
    bool IsRouteEnabled() const;
    // Each waste type among the targets not yet collected, once, in type order.
    TArray<EWasteType> GetTargetWasteTypes();
    // The player's message of the last switch-on.
    FString LastRouteMessage;

protected:
    void RescanTargets();
    void RebuildRoute();
};

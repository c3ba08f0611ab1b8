#pragma once
// Tunables of the collection route: its key, size, cadence, search and grouping radii, and its colour.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Input/Key.h"

class UCollectionRouteSettings : public UDeveloperSettings
{
    KP_CLASS(UCollectionRouteSettings, UDeveloperSettings)

public:
    UCollectionRouteSettings();

    // The key the player controller binds to the route's toggle.
    FKey ToggleKey;
    // Most stops in the route.
    int32 MaxStops = 8;
    // Route rebuild period while the route is on, s.
    float RefreshSeconds = 2.f;
    // Horizontal search radius around the vehicle, cm.
    float SearchRadiusCm = 120000.f;
    // Nearest candidates kept before grouping (not negative).
    int32 MaxCandidates = 300;
    // Grouping radii, cm.
    float BinGroupRadiusCm = 1000.f;
    float ScrapGroupRadiusCm = 1500.f;
    float LitterGroupRadiusCm = 2500.f;
    // Least free capacity of a waste type for its targets to count, kg.
    float MinRoomKg = 2.f;
    // Period of the full rescan of the world's target actors, s.
    float ActorCacheRefreshSeconds = 30.f;
    // Colour of the stop marker and of the route on the minimap.
    FLinearColor RouteColor = FLinearColor(0.15f, 0.95f, 0.85f, 1.f);
    // Whether the ground marker is shown.
    bool bShowStopMarker = true;
};

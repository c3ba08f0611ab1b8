#pragma once
// Tunables of the town's animals: gulls at the waste centres and round a nearly full van, and the fox
// that knocks bins over at night.
#include "Engine/Config/DeveloperSettings.h"

class UWildlifeSettings : public UDeveloperSettings
{
    KP_CLASS(UWildlifeSettings, UDeveloperSettings)

public:
    FName GetCategoryName() const override { return FName("Game"); }

    bool bEnableWildlife = true;
    // Gulls kept circling each gull site while the vehicle is in range.
    int32 GullsPerWasteCentre = 6;
    // Horizontal reach (cm) from the vehicle within which a site's gulls are spawned.
    float GullSiteRangeCm = 30000.f;
    // Load fraction at which the vehicle starts attracting gulls, and below which they leave again.
    float FullTruckFill = 0.9f;
    float FullTruckLeaveFill = 0.75f;
    int32 GullsAroundFullTruck = 3;
    // Gull time, and the dusk slice before its end in which gulls fly away.
    float GullDayStartHour = 7.f;
    float GullDayEndHour = 19.f;
    float GullDuskLeaveHours = 0.15f;
    // Fox time (wraps past midnight), the roll and its chance.
    float FoxStartHour = 21.f;
    float FoxEndHour = 5.f;
    float FoxRollSeconds = 45.f;
    float FoxChance = 0.5f;
    // Distances (cm) from the vehicle of a bin the fox may choose.
    float FoxMinDistanceCm = 3000.f;
    float FoxMaxDistanceCm = 11000.f;
};

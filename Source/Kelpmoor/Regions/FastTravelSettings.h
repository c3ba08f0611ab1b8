#pragma once
// Fast travel: its screen's key, the fee and travel time of a trip, and how a landing spot is found.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Input/Key.h"

class UFastTravelSettings : public UDeveloperSettings
{
    KP_CLASS(UFastTravelSettings, UDeveloperSettings)

public:
    UFastTravelSettings();

    // Opens and closes the fast-travel screen during play (the player controller uses F8 when it is not valid).
    FKey ScreenKey;
    // Fixed part of every trip's fee.
    float BaseFee = 25.f;
    // Fee per kilometre of horizontal straight-line distance.
    float FeePerKm = 30.f;
    // Assumed road speed that turns distance into game time.
    float TravelSpeedMph = 30.f;
    float MinTravelMinutes = 10.f;
    // A destination nearer than this is "already here", cm.
    float MinDistanceCm = 15000.f;
    // The vehicle must not be faster than this.
    float MaxSpeedKmh = 8.f;
    // Plain drop-offs within this distance of a group's first one form one destination, cm.
    float DropOffGroupRadiusCm = 20000.f;
    // A drop-off group centred nearer than this to a waste-centre gate is that waste centre, cm.
    float WasteCentreGateRadiusCm = 30000.f;
    // How far in front of a place (or outside a gate) its own landing lies, cm.
    float ArrivalOffsetCm = 1500.f;
    float ArrivalRoadRadiusCm = 40000.f;
    // Road spots stay this far from junctions (searched again with 0 when none is found), cm.
    float ArrivalJunctionClearanceCm = 1800.f;
    float ArrivalCandidateSpacingCm = 800.f;
    int32 ArrivalMaxCandidates = 30;
};

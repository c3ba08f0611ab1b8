#pragma once
// Tunables of co-op play: the crew chat's history and word filter, the public session list, the checks
// the host makes of every truck's movement, and how other players' trucks are shown.
#include "Engine/Config/DeveloperSettings.h"

class UKPCoopSettings : public UDeveloperSettings
{
    KP_CLASS(UKPCoopSettings, UDeveloperSettings)

public:
    // Chat lines kept (at least 10 are kept whatever this says).
    int32 ChatHistoryLines = 100;
    // Words the chat filter masks, compared without case as whole words.
    TArray<FString> BlockedWords;
    // Age (whole seconds) after which a listed session counts as gone; 0: listings never age.
    float RegistryEntryExpirySeconds = 45.f;
    // Traffic, pedestrians, wildlife and the AI helpers stand down in a session.
    bool bHideAmbientAI = true;

    // Highest truck speed the host accepts from a driver, km/h.
    float MaxTruckSpeedKmh = 190.f;
    // Slack allowed on every truck move the host checks, cm.
    float MoveToleranceCm = 400.f;
    // Longest jump the host accepts for a vehicle recovery, cm (a crew member's own recovery stays below
    // 0.9 of it and asks the host for a respawn beyond that).
    float RecoveryTeleportAllowanceCm = 5000.f;
    // Least time between two accepted recovery jumps of one truck, s.
    float RecoveryCooldownSeconds = 20.f;
    // Players' trucks pass through each other (the session's own setting starts from this).
    bool bSoftPlayerCollisions = true;
    // Truck states a driver's machine sends per second.
    float TruckSyncRateHz = 20.f;
    // How far behind the newest state other players' trucks are shown, s.
    float RemoteInterpolationDelaySeconds = 0.15f;
    // Distance within which trucks replicate to a player, cm.
    float TruckNetCullDistanceCm = 40000.f;
    // Least time between two respawns of a player's truck, s, and what one costs the crew pool.
    float RespawnCooldownSeconds = 30.f;
    float RespawnCostCredits = 250.f;
};

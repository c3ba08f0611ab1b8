#pragma once
// The host's record of one player of a crew session, kept by the session state under the player's id on
// this host. Made at the player's first login and kept for the whole session.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Kelpmoor/Coop/KPChatLimiter.h"
#include "Kelpmoor/Types/CoopRecords.h"

struct FKPCrewMember
{
    // The id this host knows the player by (the map key): the id the player's game sent, or, when that id
    // already names another member and the login did not carry that member's token, one made from it.
    FString PlayerId;
    // The display name as made unique among the members.
    FString PlayerName;
    // The reconnect token: 32 lower-case hexadecimal digits made with the member, never changed. Only the
    // member's own game learns it (ClientRestoreSession); a login is this member only when it carries it.
    FString Token;
    // What the other players know the member by besides its name: "#<join order>" (no name holds a "#"),
    // made with the member. The player id stays on the host (and with the member's own game).
    FString CrewHandle;
    int32 JoinOrder = 0;
    double LastLoginTime = 0.0;
    bool bConnected = false;
    bool bBanned = false;
    // Where the member's latest login came from (a ban covers it for the rest of the session).
    FString Address;
    FKPContribution Contribution;
    // The member's day as booked here; kept with the member across a rejoin.
    FKPDayTally Day;
    // Value of validated load the member may still claim as delivery income, units.
    int64 ValidatedUnits = 0;
    // Personal truck upgrades bought from the pool: an EUpgradeCategory value -> tier index.
    TMap<uint8, int32> Upgrades;
    FTransform SavedTransform = FTransform::Identity;
    bool bHasSavedTransform = false;
    TArray<FKPCargoLoad> Cargo;
    // The truck's fuel and condition and the driver's tiredness and experience as last reported.
    FKPDriverState Driving;
    // Where the truck was put back, when that was not its kept place: told to the member on arrival.
    FString ReturnNote;
    int32 RecentLinesCapacity = 100;
    TArray<FString> RecentLines;
    double CollectWindowStart = 0.0;
    float CollectWindowKg = 0.f;
    double LastRespawnTime = -1000.0;
    int64 LastSpendId = 0;
    // Refused or impossible requests of this member; only counted and logged.
    int32 SuspicionCount = 0;
    // The crew truck the member drives; 0: their own.
    int32 CrewVehicleId = 0;
    double ContractWindowStart = 0.0;
    float ContractWindowTons = 0.f;

    // ---- Chat, pings and reports ----
    // The host's judge of the member's chat (the owner's mute lives here, across a rejoin).
    FKPChatLimiter ChatLimiter;
    // World time of the member's last accepted ping.
    double LastPingTime = -1000.0;
    // Reports this member filed this session, and when it last reported each target (by the target's id).
    int32 ReportsFiled = 0;
    TMap<FString, double> LastReportTimes;
    // Kicked by the owner: its logout keeps no place (a later login is a new arrival).
    bool bKicked = false;
    // Its latest connection was lost (not closed by the player): it may well come back.
    bool bConnectionLost = false;
    // The place kept for it went to a newcomer while it was away; told when it comes back.
    bool bKeptPlaceTaken = false;

    // Something of the member's truck is kept for a reconnect.
    bool HasKeptTruck() const { return bHasSavedTransform || !Upgrades.IsEmpty() || !Cargo.IsEmpty(); }
    // Drops the kept truck: its place, cargo, validated value, upgrades, fuel and condition, and the driver's state.
    void DropKeptTruck();
};

#pragma once
// The small enums and records of networking: failure and travel kinds with their texts, travel types,
// replication conditions, remote-call kinds and the player's unique id as the login carries it.
#include "Engine/Core/CoreMinimal.h"

namespace ENetworkFailure
{
enum Type : uint8
{
    NetDriverAlreadyExists,
    NetDriverCreateFailure,
    NetDriverListenFailure,
    ConnectionLost,
    ConnectionTimeout,
    FailureReceived,
    OutdatedClient,
    OutdatedServer,
    PendingConnectionFailure,
    NetGuidMismatch,
    NetChecksumMismatch
};
const TCHAR* ToString(Type FailureType);
} // namespace ENetworkFailure

namespace ETravelFailure
{
enum Type : uint8
{
    NoLevel,
    LoadMapFailure,
    InvalidURL,
    PackageMissing,
    PackageVersion,
    NoDownload,
    TravelFailure,
    CheatCommands,
    PendingNetGameCreateFailure,
    CloudSaveFailure,
    ServerTravelFailure,
    ClientTravelFailure
};
const TCHAR* ToString(Type FailureType);
} // namespace ETravelFailure

enum ETravelType : uint8
{
    TRAVEL_Absolute,
    TRAVEL_Partial,
    TRAVEL_Relative
};

// Who a replicated property goes to.
enum ELifetimeCondition : uint8
{
    COND_None,
    COND_InitialOnly,
    COND_OwnerOnly,
    COND_SkipOwner,
    COND_SimulatedOnly,
    COND_AutonomousOnly,
    COND_InitialOrOwner,
    COND_Never
};

enum class ERemoteCallKind : uint8
{
    Server,
    Client,
    NetMulticast
};

// The id a player logs in with (the engine's own online layer is not here: the id is a plain string).
struct FUniqueNetIdRepl
{
    FString Id;
    bool IsValid() const { return !Id.IsEmpty(); }
    FString ToString() const { return Id; }
};

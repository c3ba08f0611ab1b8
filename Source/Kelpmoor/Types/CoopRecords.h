#pragma once
// State of an online co-operative session: replicated truck snapshots, the crew pool's ledger and
// jobs, pending purchases, pings, chat, collected items, the crew fleet, career blobs, the session's
// settings and the public session list. Money is counted in whole units (fields ending in Units).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Net/FastArraySerializer.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"

class AKPGameStateCoop;

KP_ENUM(EKPChatKind, uint8, Player, System, Owner)
KP_ENUM(EKPSpendingMode, uint8, AnyoneOwnTruck, HostApproves, SharedItemsOnly)
KP_ENUM(EKPSharedItem, uint8, None, DeliveryBonus, RecoveryCrew, ExtraJobBoard)
KP_ENUM(EKPJoinError, uint8, None, SessionFull, UpdateRequired, SessionEnded, Unreachable, Timeout, Banned,
    WrongInviteCode, Kicked, HostLeft, BadAddress, ServiceUnavailable, RemovedForInactivity, CompatMissing, Unknown)
KP_ENUM(EKPChatDisplayMode, uint8, Docked, Popup, Hidden)
KP_ENUM(EKPSessionPhase, uint8, Starting, Running, Ending, Ended)
// The career actions a crew member's game sends to the host instead of applying them itself.
KP_ENUM(EKPCareerAction, uint8, AcceptContract, AbandonContract, DeliverToContracts, PlayCard, ConsumeCardUses,
        ConsumeCollectionCharge, BuyCrewVehicle, DriveCrewVehicle)
// What the session owner may tell the host to do.
KP_ENUM(EKPHostCommand, uint8, Kick, Ban, Mute, Unmute, EndSession, CancelEnd, SetPublic, SetPrivate, SetSpendingMode)
// What a player's truck is doing, as the crew panel shows it.
KP_ENUM(EKPTruckStatus, uint8, Spawning, Driving, Collecting, Unloading, Stuck, Disconnected)

// A chat display mode as stored in the user's co-op configuration, held to the known modes.
EKPChatDisplayMode KPChatDisplayModeFromStored(int32 Stored);

// The replicated state of a player's truck. Location and velocity travel quantised to one decimal.
struct FKPTruckSnapshot
{
    KP_STRUCT(FKPTruckSnapshot)

    FVector Location = FVector(0.0, 0.0, 0.0);
    FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    FVector Velocity = FVector(0.0, 0.0, 0.0);
    float ServerTime = 0.0f;
    int8 Steer = 0;
    TArray<uint8> Wheels;
};

// One waste-type portion of a truck's cargo in remote calls.
struct FKPCargoLoad
{
    KP_STRUCT(FKPCargoLoad)

    uint8 WasteType = 0; // an EWasteType value
    float WeightKg = 0.0f;
    float SellValue = 0.0f;
    float ContaminatedKg = 0.0f;
};

// What a player's game last said of its truck and driver beyond the load (a status report), kept by the
// host with the player's place and handed back when the player comes back within the reconnect window.
// Fuel is in litres; condition and the three damage tiers are the truck's wear (0..100) and damage (0..1);
// tiredness 0..100; experience the driver's total. bValid: nothing was said yet.
struct FKPDriverState
{
    KP_STRUCT(FKPDriverState)

    bool bValid = false;
    float FuelLitres = 0.0f;
    float Condition = 100.0f;
    float DamageMinor = 0.0f;
    float DamageModerate = 0.0f;
    float DamageMajor = 0.0f;
    float Tiredness = 0.0f;
    float Experience = 0.0f;
    // The best collection streak of the driver's day so far.
    int32 DayBestStreak = 0;

    // The state held to what a truck and driver can be; a report with a value that is not a number says
    // nothing (invalid).
    FKPDriverState Bounded() const;
};

// A crew member's purchase waiting for the session owner's decision.
struct FKPPendingPurchase
{
    KP_STRUCT(FKPPendingPurchase)

    int32 RequestId = 0;
    // The requester's player id on the host; the players receive its crew handle here instead.
    FString PlayerId;
    FString PlayerName;
    FString What;
    int64 CostUnits = 0;
    uint8 Category = 0;
    int32 TierIndex = 0;
};

// One world item collected in the session, an element of the replicated collected-item list.
// A copy counts as a new item for replication: copying resets the three replication counters to -1.
// Moving (an array growing or shifting) keeps them, since the item stays the same item.
struct FKPCollectedItem : FFastArraySerializerItem
{
    KP_STRUCT(FKPCollectedItem)

    // The item's key: its level's package name, a colon and the actor's name.
    FString Path;
    // The collector's crew handle ("#<join order>"), never a player id.
    FString CollectorId;
    float Fraction = 1.0f;
    // Times the host wrote this entry: 1 when made, one more for every later claim of the same item.
    int32 Serial = 0;
    // Taken whole (litter, scrap) rather than emptied in part (bins).
    bool bOneShot = true;

    FKPCollectedItem() = default;
    FKPCollectedItem(const FKPCollectedItem& Other);
    FKPCollectedItem& operator=(const FKPCollectedItem& Other);
    FKPCollectedItem(FKPCollectedItem&&) noexcept = default;
    FKPCollectedItem& operator=(FKPCollectedItem&&) noexcept = default;

    // Replication added or changed this entry on a client: the owning game state applies it to the world.
    void PostReplicatedAdd(const struct FKPCollectedItemArray& InArray);
    void PostReplicatedChange(const struct FKPCollectedItemArray& InArray) { PostReplicatedAdd(InArray); }
};

// The replicated list of collected items of the co-op game state; only changed entries travel.
struct FKPCollectedItemArray : FFastArraySerializer
{
    KP_STRUCT(FKPCollectedItemArray)

    TArray<FKPCollectedItem> Items;
    // The game state holding the list (set on every machine, never sent).
    AKPGameStateCoop* Owner = nullptr;

    bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
    {
        return FFastArraySerializer::FastArrayDeltaSerialize<FKPCollectedItem, FKPCollectedItemArray>(Items, DeltaParms,
                                                                                                      *this);
    }
};

// One line of the crew pool's ledger.
struct FKPLedgerEntry
{
    KP_STRUCT(FKPLedgerEntry)

    int32 Sequence = 0;
    float SessionSeconds = 0.0f;
    FString PlayerName;
    FString What;
    int64 AmountUnits = 0;
    int64 BalanceAfterUnits = 0;
};

// A player's contribution to the session.
// A member's day as the host booked it: the bins and kilograms it accepted, the income paid in for the
// member, and the fines and other running costs charged to it (units), with the best streak the member's
// game reported. DayNumber: the host's day it counts; a tally of an earlier day counts nothing.
struct FKPDayTally
{
    KP_STRUCT(FKPDayTally)

    int32 DayNumber = 0;
    int32 Bins = 0;
    float Kg = 0.0f;
    int64 EarnedUnits = 0;
    int64 FinedUnits = 0;
    int64 CostUnits = 0;
    int32 BestStreak = 0;
};

// A member who left with its place kept, as the crew sees it: by name, in join order, with its share so
// far and the host's time at which the kept place goes.
struct FKPAwayMember
{
    KP_STRUCT(FKPAwayMember)

    FString PlayerName;
    int32 JoinOrder = 0;
    float CollectedKg = 0.0f;
    int64 EarnedUnits = 0;
    float KeptUntilServerTime = 0.0f;
};

struct FKPContribution
{
    KP_STRUCT(FKPContribution)

    float CollectedKg = 0.0f;
    int32 ItemsCollected = 0;
    int32 Deliveries = 0;
    int64 EarnedUnits = 0;
    int64 SpentUnits = 0;
};

// The settings of a session as the host chose them.
struct FKPSessionSettings
{
    KP_STRUCT(FKPSessionSettings)

    FString SessionName;
    bool bPublic = true;
    FString InviteCode;
    int32 MaxPlayers = 6;
    FString Area;
    EKPSpendingMode SpendingMode = EKPSpendingMode::AnyoneOwnTruck;
    bool bSoftPlayerCollisions = true;
};

// A shared job of the crew.
struct FKPCrewJob
{
    KP_STRUCT(FKPCrewJob)

    int32 JobId = 0;
    FString Title;
    float TargetKg = 0.0f;
    float ProgressKg = 0.0f;
    int64 RewardUnits = 0;
    bool bComplete = false;
};

// A marker a player placed on the map. Its location is in whole centimetres: the host takes it from the ping
// call, which carries it quantised to whole units.
struct FKPMapPing
{
    KP_STRUCT(FKPMapPing)

    FVector Location = FVector(0.0, 0.0, 0.0);
    FString PlayerName;
    float ExpiresAtServerTime = 0.0f;
    int32 PingId = 0;
};

// One chat line as sent to the players.
struct FKPChatLine
{
    KP_STRUCT(FKPChatLine)

    int32 LineId = 0;
    EKPChatKind Kind = EKPChatKind::Player;
    FString SenderName;
    // The sender's crew handle ("#<join order>"), never a player id.
    FString SenderId;
    FString Text;
};

// A received chat line as the co-op client keeps it (runtime only; always built from a received line).
struct FKPChatHistoryEntry
{
    int32 LineId = 0;
    EKPChatKind Kind = EKPChatKind::Player;
    FString SenderName;
    // The sender's crew handle, as the line came.
    FString SenderId;
    FString Text;
    FString FilteredText; // Text with the blocked words masked
    double ReceivedAt = 0.0; // platform time of arrival, s

    static FKPChatHistoryEntry FromLine(const FKPChatLine& Line, const FString& FilteredText, double ReceivedAt);

    // Lines kept before the client is initialised, and the least a setting may ask for.
    static constexpr int32 UninitialisedHistoryLimit = 100;
    static constexpr int32 MinimumHistoryLimit = 10;
    // The history limit for a ChatHistoryLines setting: max(setting, 10).
    static int32 GetHistoryLimit(int32 ChatHistoryLines);
    // Appends the entry, first dropping as many of the oldest entries as keep the history within Limit.
    static void AppendToHistory(TArray<FKPChatHistoryEntry>& History, FKPChatHistoryEntry Entry, int32 Limit);
};

// One session in the public session list.
struct FKPSessionListing
{
    KP_STRUCT(FKPSessionListing)

    FString SessionId;
    FString Name;
    FString HostName;
    int32 Players = 0;
    int32 MaxPlayers = 6;
    FString Area;
    FString CompatId;
    FString Address;
    bool bPublic = true;
    int64 RunningSeconds = 0;
    int64 LastHeartbeatUnix = 0;
    FString GameId;
    bool bPlayerHosted = false;
};

// One career system's state as the host sends it to the crew: "contracts" (a ContractBoardSaveData) or
// "cards" (a CardCoopMirror), raised in Version each time the host writes it.
// Bytes: the uncompressed length as a little-endian int32, then the record (written field by field,
// by name) compressed with zlib.
struct FKPCareerBlob
{
    KP_STRUCT(FKPCareerBlob)

    FName System;
    int32 Version = 0;
    TArray<uint8> Bytes;
    // Host only (neither reflected nor sent): CRC-32 of the record last written, to skip rewriting it unchanged.
    uint32 Checksum = 0;

    // The most uncompressed bytes a reader takes (4 MiB).
    static constexpr int32 MaxUncompressedBytes = 4 * 1024 * 1024;

    // Writes Record (of Struct) in the blob format; false when it is too large or compression fails.
    static bool Encode(const UStruct* Struct, const void* Record, TArray<uint8>& OutBytes);
    // Reads Record (of Struct) from blob bytes. False, reading nothing, for 3 bytes or fewer or a length
    // outside 1..MaxUncompressedBytes; false when decompression fails or the record does not read cleanly.
    static bool Decode(const UStruct* Struct, void* Record, const TArray<uint8>& Bytes);
};

// A vehicle of the crew's shared fleet.
struct FKPCrewVehicle
{
    KP_STRUCT(FKPCrewVehicle)

    int32 Id = 0;
    uint8 VehicleType = 0; // an EVehicleType value
    FString Name;
    int64 PricePaidUnits = 0;
    FString BoughtBy;
    // The driver's player id on the host; the players receive the driver's crew handle here instead.
    FString DriverPlayerId;
};

// A place kept for a player who left, claimed back with the player's join token.
struct FKPReconnectSlot
{
    FString PlayerId;
    FString Token;
    double ExpiresAt = 0.0;

    // A reservation for a leaving player, or none when the window is off or the id is empty.
    static TOptional<FKPReconnectSlot> MakeFor(const FString& PlayerId, const FString& Token, double LeaveTime,
        double ReconnectWindowSeconds);
    // A join claims the place only before it expires and with the same non-empty token (case included).
    bool Accepts(const FString& JoinToken, double Now) const;
};

// A hosting request, as the host screen hands it over.
struct FKPHostOptions
{
    FString Name;         // may be empty
    bool bPublic = true;
    int32 MaxPlayers = 6;
    FString Area;         // a level name; may be empty
    EKPSpendingMode SpendingMode = EKPSpendingMode::AnyoneOwnTruck;
    bool bSoftPlayerCollisions = true;
    int32 Port = 7777;
};

#pragma once
// One peer of a net driver: on a server, a client's connection (with its player controller once it
// logged in); on a client, the connection to the server. It buffers what is sent in a frame and sends
// it at the frame's end (FlushNet sends it at once).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Logging.h"
#include "Engine/Net/FastArraySerializer.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/NetTypes.h"
#include "Engine/Framework/Player.h"
#include "Engine/Object/Object.h"

#include <string>
#include <unordered_map>
#include <vector>

class APlayerController;
class UNetDriver;

enum class ENetConnectionState : uint8
{
    // Transport connected; the handshake has not passed yet.
    Pending,
    // The versions matched; waiting for (server) or sending (client) the login.
    Welcomed,
    // Logged in: replication runs.
    Open,
    Closed
};

// Why a server's connection closed, as its game sees it when the player logs out: the player left, the
// connection was lost (the peer went silent), or the server cut the peer off (bad messages, too much sent).
enum class ENetCloseReason : uint8
{
    None,
    Left,
    Lost,
    CutOff
};

// What one connection was last sent of one object's replicated properties.
struct FNetObjectShadow
{
    std::vector<std::vector<uint8>> Props;
    std::vector<FFastArrayShadow> Deltas;
    bool bInitialSent = false;
};

// Movement last sent, quantised (location in 0.1 cm, velocity in cm/s, angles in 1/65536 turns).
struct FNetMovementShadow
{
    bool bSent = false;
    int64 Location[3] = {0, 0, 0};
    int64 Velocity[3] = {0, 0, 0};
    uint16 Rotation[3] = {0, 0, 0};
};

// One actor as a connection has it.
struct FNetActorChannel
{
    TWeakObjectPtr<AActor> Actor;
    uint32 OwnerGUID = 0;
    bool bNetOwner = false;
    FNetObjectShadow ActorShadow;
    std::unordered_map<std::string, FNetObjectShadow> ComponentShadows;
    FNetMovementShadow Movement;
};

class UNetConnection : public UPlayer
{
    KP_CLASS(UNetConnection, UPlayer)

public:
    UNetDriver* Driver = nullptr;
    ENetConnectionState State = ENetConnectionState::Pending;
    // The player controller it plays through (also in PlayerController of UPlayer, which is not weak).
    TWeakObjectPtr<APlayerController> PlayerControllerWeak;
    FString PlayerName;
    FUniqueNetIdRepl PlayerId;
    FString RequestURL;
    // Real time (FPlatformTime) the transport connected, and of the last message from the peer.
    double ConnectTime = 0.0;
    double LastReceiveTime = 0.0;
    double LastSendTime = 0.0;
    int32 MalformedMessages = 0;
    ENetCloseReason CloseReason = ENetCloseReason::None;
    // Set once the host's last words to the peer are on their way (the reason its session ends): a shutdown
    // that finds them not yet acknowledged leaves the peer to read them rather than sending a disconnect,
    // which a peer that reads both at once would lose them with.
    bool bClosingWordsSent = false;
    // What the peer sent in the current second (its budget), and messages dropped over it.
    double BudgetWindowStart = -1.0;
    int32 WindowMessages = 0;
    uint64 WindowBytes = 0;
    int64 DroppedOverBudget = 0;
    // Lines logged while its messages are handled (refusals, bad messages) count against this.
    FLogAllowance LogAllowance;
    // Bytes handed to the transport, for statistics.
    uint64 OutBytes = 0;
    uint64 InBytes = 0;

    UNetDriver* GetDriver() const { return Driver; }
    APlayerController* GetPlayerController() const { return PlayerControllerWeak.Get(); }
    void SetPlayerController(APlayerController* InController);
    // "127.0.0.1:54012", or just the address.
    FString LowLevelGetRemoteAddress(bool bAppendPort = false) const;
    // Round trip in seconds, as the transport measures it.
    double GetAverageRoundTripSeconds() const;
    // Sends what is buffered now instead of at the end of the frame.
    void FlushNet();
    // Closes the connection (a server logs the player out).
    void Close();

    // For the driver.
    void* Peer = nullptr;
    uint32 RemoteHost = 0;
    uint16 RemotePort = 0;
    std::vector<uint8> ReliableOut;
    std::vector<uint8> UnreliableOut;
    std::unordered_map<uint32, FNetActorChannel> Channels;
    bool bCloseAfterFlush = false;
    void QueueMessage(uint8 Type, const FNetWriter& Payload, bool bReliable = true);
    void QueueMessage(uint8 Type, const uint8* Data, size_t Size, bool bReliable = true);
};

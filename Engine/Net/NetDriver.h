#pragma once
// The net driver of a world, on ENet. A server driver listens on a port, takes clients through the
// handshake (network version), the log-in (the game mode's PreLogin, Login, PostLogin) and time-outs,
// replicates actors to them and carries remote calls. A client driver connects to a server, loads the
// server's level when welcomed, logs in, and applies what the server replicates.
//
// Every message from a peer is checked as it is read: malformed, truncated, oversized or out-of-order
// messages are dropped without touching game state, and a peer that keeps sending them is dropped.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/NetTypes.h"
#include "Engine/Net/URL.h"
#include "Engine/Object/Object.h"

#include <unordered_map>

class AActor;
class APlayerController;
class UActorComponent;
class UGameInstance;
class UWorld;
class FRemoteFunction;

namespace ENetMessage
{
enum Type : uint8
{
    Hello = 1,
    Welcome,
    Login,
    LoginAccepted,
    Failure,
    ActorOpen,
    ActorUpdate,
    ActorClose,
    Rpc,
    Heartbeat,
    Max
};
}

class UNetDriver : public UObject, public INetObjectResolver
{
    KP_CLASS(UNetDriver, UObject)

public:
    UNetDriver();
    ~UNetDriver() override;

    // Limits: the largest message a client may send, the largest the server may send, and the number
    // of malformed messages after which a peer is dropped.
    static constexpr size_t MaxClientMessageBytes = 16 * 1024;
    static constexpr size_t MaxServerMessageBytes = 1024 * 1024;
    static constexpr size_t MaxPacketBytes = 48 * 1024;
    static constexpr int32 MaxMalformedMessages = 8;
    // The longest player name (?Name=, and a crew's ?KPName=) a join may carry, in characters; the rule's
    // words, and the refusal of a name of Length characters in them. Every check of a name reads these.
    static constexpr int32 MaxPlayerNameLength = 64;
    static FString GetPlayerNameRule();
    static FString RefuseLongName(int32 Length);
    // The longest id a log-in may carry (its unique id, and a crew's ?KPPid=), in characters, and the
    // refusal of a longer one in its own words.
    static constexpr int32 MaxPlayerIdLength = 64;
    static FString RefuseLongId(int32 Length);
    // The most bytes of options a log-in may carry.
    static constexpr size_t MaxLoginOptionsBytes = 4096;
    // Why a log-in's options and id are refused before the game mode sees them (a NUL, a name past the
    // rule, options past their limit), or empty. (Broken UTF-8 never gets this far: the reader mends it.)
    static FString CheckLogin(const FString& Options, const FString& UniqueId);
    // What one client may send in a second: past it its messages are dropped, and past
    // DisconnectBudgetFactor times it the client is disconnected.
    static constexpr int32 MaxMessagesPerSecond = 600;
    static constexpr uint64 MaxBytesPerSecond = 512 * 1024;
    static constexpr int32 DisconnectBudgetFactor = 4;
    // Connections that have not logged in yet: at most this many in all, and from one address. Past
    // either, the oldest waiting connection of that address (or of the address holding the most) gives
    // way, so a player from an address with none waiting always finds a place.
    static constexpr int32 MaxPendingConnections = 32;
    static constexpr int32 MaxPendingPerAddress = 4;
    // Transport handshakes not yet finished (the peer never answered the server's reply): at most this
    // many in all and from one address, each for at most TransportHandshakeTimeout seconds.
    static constexpr int32 MaxHalfOpenHandshakes = 32;
    static constexpr int32 MaxHalfOpenPerAddress = 4;
    static constexpr double TransportHandshakeTimeout = 2.0;
    // The socket's receive buffer a server asks for, and the time a frame may spend draining it.
    static constexpr int32 ReceiveBufferBytes = 4 * 1024 * 1024;
    static constexpr double ReceiveBudgetSeconds = 0.015;

    // Seconds of silence after which a peer counts as gone, and the wait for a connection to a server.
    double ConnectionTimeout = 30.0;
    double InitialConnectTimeout = 10.0;
    // Seconds a client has from connecting to logging in (server); nothing but the handshake and the
    // log-in is taken before that, a heartbeat included.
    double HandshakeTimeout = 8.0;
    // Seconds between heartbeats when nothing else was sent.
    double KeepAliveTime = 1.0;
    // Most clients a server takes (logged in; a connection counts from its log-in).
    int32 MaxClients = 16;

    // Server: listens on the URL's port ("Port=" option; 0 picks a free one) on MultiHome (every address
    // when empty).
    bool InitListen(UWorld* InWorld, const FURL& ListenURL, FString& OutError, const FString& MultiHome = FString());
    // Client: starts connecting to the URL's host; the URL's options are the login options.
    bool InitConnect(UGameInstance* InGameInstance, const FURL& ConnectURL, FString& OutError);
    void SetWorld(UWorld* InWorld);
    UWorld* GetWorld() const override { return World; }
    UGameInstance* GetGameInstance() const;
    // Disconnects every peer (sending what is buffered first) and closes the socket.
    void Shutdown();

    bool IsServer() const { return bIsServer; }
    bool IsConnected() const;
    int32 GetLocalPort() const { return LocalPort; }
    // "127.0.0.1:7777" on a client (the server's address), ":7777" style on a server.
    FString LowLevelGetNetworkNumber() const;
    const FURL& GetURL() const { return URL; }

    // Receives and handles what the peers sent (start of the frame).
    void TickDispatch(float DeltaSeconds);
    // Replicates (server) and sends what the frame buffered (end of the frame).
    void TickFlush(float DeltaSeconds);

    UNetConnection* ServerConnection = nullptr;
    TArray<UNetConnection*> ClientConnections;

    // Client: the server welcomed this connection to a level; the game instance opens it, then calls
    // SendLogin.
    bool HasPendingWelcome() const { return bPendingWelcome; }
    FString TakePendingWelcomeMap();
    void SendLogin();
    bool HasFailed() const { return bFailed; }

    // Server side.
    void NotifyActorDestroyed(AActor* Actor);
    void AddNetworkActor(AActor* Actor);
    // Sends a failure and closes the connection once it has left.
    void SendFailureAndClose(UNetConnection* Connection, ENetworkFailure::Type Type, const FString& Message);
    UNetConnection* FindConnectionForPlayer(const APlayerController* PlayerController) const;

    // The connection that owns Actor on this server (the connection of the player controller at the top
    // of its owner chain), or the server connection on a client when this machine's player owns it.
    UNetConnection* GetOwningConnection(const AActor* Actor) const;

    // Remote calls.
    void SendRemoteCall(UObject* Target, const FRemoteFunction& Function, const FNetWriter& Parameters);

    // INetObjectResolver.
    uint32 GetNetGUID(const UObject* Object) override;
    UObject* GetObjectFromNetGUID(uint32 NetGUID) override;

    // Statistics of the last frame: seconds the server spent replicating, and totals.
    double LastReplicationSeconds = 0.0;
    uint64 TotalOutBytes = 0;
    uint64 TotalInBytes = 0;

    // The replicated properties of an object's class (listed once per class).
    static const TArray<FLifetimeProperty>& GetLifetimeProperties(const UObject* Object);

    // Sends a connection's buffered messages now; closes a connection (a server logs its player out).
    void FlushConnection(UNetConnection* Connection);
    void CloseConnection(UNetConnection* Connection);

    // For tests: hands raw bytes to the server as if the connection had sent them.
    void ReceiveRawPacketForTest(UNetConnection* Connection, const uint8* Data, size_t Size);

    // Connections logged in, and connections still in the handshake (server).
    int32 GetNumLoggedIn() const;
    int32 GetNumPending() const;
    // Server: whether a datagram from Address that opens a transport handshake may be taken (false counts
    // it refused). Called by the transport as it reads.
    bool AdmitHandshake(uint32 Address);
    // What strangers cost the server since it started (for the status line).
    struct FRefusalCounts
    {
        uint64 HandshakesRefused = 0;
        // Games of another network version, and log-ins the driver or the game mode turned away.
        uint64 VersionsRefused = 0;
        uint64 LoginsRefused = 0;
        uint64 HandshakesTimedOut = 0;
        uint64 WaitingDropped = 0;
        uint64 DatagramsUnread = 0;
    };
    const FRefusalCounts& GetRefusalCounts() const { return Refusals; }
    // One line for an operator: connections, traffic, live objects, names and the process's memory.
    FString GetStatusText() const;

private:
    struct FNetActorState
    {
        TWeakObjectPtr<AActor> Actor;
        uint32 GUID = 0;
        double NextUpdateTime = 0.0;
    };

    bool CreateHost(bool bServer, const FString& BindAddress, int32 Port, FString& OutError);
    UNetConnection* FindConnection(void* Peer) const;
    UNetConnection* AddConnection(void* Peer);
    void HandlePacket(UNetConnection* Connection, const uint8* Data, size_t Size);
    void HandleConnect(void* Peer);
    // Counts a packet against its sender's budget; false when it is to be dropped.
    bool AdmitPacket(UNetConnection* Connection, size_t Bytes, int32 Messages, double Now);
    // A closed connection leaves the list and is collected with everything it owned.
    void RetireConnection(UNetConnection* Connection);
    void ReportLeftOutLogLines(UNetConnection* Connection, bool bNow);
    bool HandleServerMessage(UNetConnection* Connection, uint8 Type, FNetReader& Reader);
    bool HandleClientMessage(UNetConnection* Connection, uint8 Type, FNetReader& Reader);
    void NoteMalformed(UNetConnection* Connection, const TCHAR* What);
    void HandleDisconnect(UNetConnection* Connection, bool bTimedOut);
    void ServerLogin(UNetConnection* Connection, const FString& Options, const FString& UniqueId);
    void ServerLogout(UNetConnection* Connection);
    void ClientFail(ENetworkFailure::Type Type, const FString& Message);
    void SendConnection(UNetConnection* Connection);
    void SendHeartbeats(double Now);
    void CheckTimeouts(double Now);
    // Ends transport handshakes left unfinished for too long.
    void DropStaleHandshakes(double Now);

    // Replication (server).
    void ServerReplicateActors();
    void GatherNetActors();
    bool IsRelevant(const AActor* Actor, UNetConnection* Connection, const FVector& ViewLocation) const;
    void OpenChannel(UNetConnection* Connection, AActor* Actor, uint32 GUID);
    void UpdateChannel(UNetConnection* Connection, FNetActorChannel& Channel, AActor* Actor, uint32 GUID, bool bInitial);
    bool WriteObjectProperties(FNetWriter& Writer, UObject* Object, FNetObjectShadow& Shadow, bool bInitial, bool bNetOwner);
    bool WriteMovement(FNetWriter& Writer, AActor* Actor, FNetMovementShadow& Shadow);
    void CloseChannel(UNetConnection* Connection, uint32 GUID, bool bDestroyed);
    uint32 AssignGUID(AActor* Actor);

    // Replication (client).
    bool ClientActorOpen(FNetReader& Reader);
    bool ClientActorUpdate(FNetReader& Reader);
    bool ClientActorClose(FNetReader& Reader);
    bool ClientReadActorBody(FNetReader& Reader, AActor* Actor, TArray<std::function<void()>>& Notifies);
    bool ClientReadProperties(FNetReader& Reader, UObject* Object, TArray<std::function<void()>>& Notifies);
    bool ClientReadMovement(FNetReader& Reader, AActor* Actor);
    AActor* FindPlacedActor(const FString& Name) const;

    // Remote calls arriving.
    bool ReceiveRemoteCall(UNetConnection* Connection, FNetReader& Reader);

    UWorld* World = nullptr;
    TWeakObjectPtr<UGameInstance> GameInstance;
    FURL URL;
    void* Host = nullptr;
    int32 LocalPort = 0;
    bool bIsServer = false;
    bool bPendingWelcome = false;
    bool bFailed = false;
    bool bLoginSent = false;
    FString WelcomeMap;
    double ConnectStartTime = 0.0;
    double LastKeepAlive = 0.0;
    uint32 NextGUID = 1;
    TArray<FNetActorState> NetActors;
    bool bNetActorsGathered = false;
    FDelegateHandle ActorSpawnedHandle;
    std::unordered_map<const AActor*, uint32> ActorToGUID;
    std::unordered_map<uint32, TWeakObjectPtr<AActor>> GUIDToActor;
    // Client: the movement last received per actor (deltas build on it); ids of actors this client
    // could not place (their updates are skipped).
    std::unordered_map<uint32, FNetMovementShadow> ReceivedMovement;
    std::unordered_map<uint32, bool> UnresolvedGUIDs;
    // Server: placed actors destroyed before a client joined (sent to each new client).
    TArray<FString> DestroyedPlacedActors;
    double ServerTimeSyncAccumulator = 0.0;
    // Lines about connections refused before they are anyone (too many pending, handshake late).
    FLogAllowance ConnectLogAllowance;
    FRefusalCounts Refusals;
    // Per transport peer slot: the handshake seen unfinished there (its connect id) and since when.
    struct FHalfOpen
    {
        uint32 ConnectId = 0;
        double Since = 0.0;
    };
    TArray<FHalfOpen> HalfOpen;
    double NextHandshakeCheck = 0.0;
};

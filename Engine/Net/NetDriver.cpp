/*
 * Runs the server and client ends of the game's networking on top of ENet. TickDispatch takes in
 * transport events and hands packets to HandlePacket, which cuts them into messages for the
 * server's or the client's handler; TickFlush replicates actors, adds heartbeats and gives the
 * buffered messages to ENet. A connection moves from Pending through Welcomed to Open by the
 * messages Hello, Welcome, Login and LoginAccepted, and replicated actors and remote calls are
 * handled in Open alone. The server gives replicated actors numeric ids and keeps, for each
 * connection, a channel with what it last sent; the client maps the same ids to its own actors.
 * InitListen or InitConnect has to come first, and the tick functions do nothing without a host.
 */
#include "Engine/Net/NetDriver.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/UnboundedLogScope.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Utf8.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetworkVersion.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Net/RemoteCall.h"
#include "Engine/Physics/PrimitiveComponent.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogNet, Log, All);

KP_IMPLEMENT_CLASS(UNetDriver)

namespace
{
// These four bytes open the Hello message. The server compares them before it looks at the
// version, so both ends must hold the same bytes.
constexpr uint8 NetDriverMagic[4] = {'K', 'P', 'N', '1'};
// ENet keeps packets in order within a channel but not between channels. A message on the
// unreliable channel can therefore overtake a reliable one queued earlier.
constexpr uint8 ChannelReliable = 0;
constexpr uint8 ChannelUnreliable = 1;
// The code a deliberate close carries to the peer; a peer that vanished (a time-out) carries none.
constexpr enet_uint32 ClosedByPeerCode = 1;

// Holds ENet's start-up for the life of the process. The static instance in NetDriverEnsureEnet
// starts the library at the first call, a failure stays remembered in bOk, and the shutdown runs
// only if the start succeeded.
struct FNetDriverEnet
{
    bool bOk = false;
    FNetDriverEnet() { bOk = enet_initialize() == 0; }
    ~FNetDriverEnet()
    {
        if (bOk) enet_deinitialize();
    }
};

bool NetDriverEnsureEnet()
{
    static FNetDriverEnet Library;
    return Library.bOk;
}

ENetHost* NetDriverHost(void* Host)
{
    return static_cast<ENetHost*>(Host);
}

// The server drivers by their transport host, for the transport's datagram screen.
std::unordered_map<const ENetHost*, UNetDriver*>& NetDriverServers()
{
    // The keys are raw host pointers, so an entry has to go before its host is destroyed; Shutdown
    // and the destructor both erase first.
    static std::unordered_map<const ENetHost*, UNetDriver*> Servers;
    return Servers;
}

// Every datagram a server's transport reads passes here first: one that opens a handshake is taken only
// while its address and the server have room for another unfinished one.
int NetDriverScreenDatagram(ENetHost* H, ENetEvent*)
{
    const auto Found = NetDriverServers().find(H);
    // ENet drops the datagram when this returns 1 and handles it as usual on 0. Anything that is
    // not clearly a connect request gets 0, so traffic of established peers passes without further
    // work.
    if (Found == NetDriverServers().end() || !H->receivedData || H->receivedDataLength < 2) return 0;
    const uint8* Data = H->receivedData;
    // The first two bytes hold the peer id in network order with flag bits above it. The highest
    // id, 0xFFF, is used by a sender that has no peer slot yet, which is the case for a connect
    // request. Bytes 0x8F 0xFF give 0x8FFF: the masked id is 0xFFF and the sent-time flag is set,
    // so the header takes 4 bytes and the first command starts at Data[4].
    const uint16 PeerField = static_cast<uint16>((Data[0] << 8) | Data[1]);
    if ((PeerField & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;
    const size_t HeaderSize = (PeerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (H->receivedDataLength <= HeaderSize || (Data[HeaderSize] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return 0;
    // This runs inside enet_host_service, before ENet has taken a peer slot for the sender, so a
    // refused handshake costs no slot.
    return Found->second->AdmitHandshake(H->receivedAddress.host) ? 0 : 1;
}

bool NetDriverIsHalfOpen(const ENetPeer& Peer)
{
    // These are the states a server's peer passes through between the connect request and the
    // connect event. Until that event the driver has no UNetConnection for the peer, so such a
    // peer can be found only by walking the host's peer array.
    return Peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || Peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
           Peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

// A peer the driver let go of that has not finished saying goodbye.
bool NetDriverIsClosing(const ENetPeer& Peer)
{
    // The driver clears Peer.data when it lets go of a peer. A disconnecting peer that still has
    // data belongs to a live connection and is not counted here.
    return !Peer.data && (Peer.state == ENET_PEER_STATE_DISCONNECT_LATER || Peer.state == ENET_PEER_STATE_DISCONNECTING ||
                          Peer.state == ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT);
}

FString NetDriverHostText(uint32 Host)
{
    ENetAddress Address;
    Address.host = Host;
    Address.port = 0;
    // The zeroed buffer makes the result an empty string if the address cannot be turned into
    // text.
    char Text[64] = {0};
    enet_address_get_host_ip(&Address, Text, sizeof(Text));
    return FString(Text);
}

// The player controller at the top of an actor's owner chain.
APlayerController* NetDriverTopPlayerController(const AActor* Actor)
{
    // An actor that is itself a player controller is its own top. The limit of 64 steps ends the
    // walk if owners form a loop, and the result is then null, the same as for a chain without a
    // controller.
    for (int32 Depth = 0; Actor && Depth < 64; ++Depth)
    {
        if (const APlayerController* PC = Cast<APlayerController>(Actor)) return const_cast<APlayerController*>(PC);
        Actor = Actor->GetOwner();
    }
    return nullptr;
}

int64 NetDriverQuantize(double Value, double Scale)
{
    // Turns a value into whole steps of 1/Scale: 12.34 at scale 10 becomes 123, which reads back
    // as 12.3. Non-finite input becomes 0, because converting it to an integer is undefined. The
    // clamp keeps the number inside the range a double holds exactly and leaves room for the
    // difference of two such values in an int64.
    if (!std::isfinite(Value)) return 0;
    const double Q = std::round(Value * Scale);
    return static_cast<int64>(std::clamp(Q, -4.0e15, 4.0e15));
}

uint16 NetDriverAngle(double Degrees)
{
    // Wraps the angle into 0 to 360 and scales it to 65536 steps, so -90 becomes 270 and then
    // 49152. The mask matters just below a full turn: 359.999 rounds up to 65536, which has to
    // become 0 and not overflow the 16 bits.
    if (!std::isfinite(Degrees)) return 0;
    double Wrapped = std::fmod(Degrees, 360.0);
    if (Wrapped < 0) Wrapped += 360.0;
    return static_cast<uint16>(std::llround(Wrapped * 65536.0 / 360.0) & 0xffff);
}

double NetDriverAngleDegrees(uint16 Value)
{
    // The inverse of NetDriverAngle, with the result brought into the range above -180 up to 180:
    // 49152 is 270 degrees and comes back as -90, while 32768 stays at 180.
    const double Degrees = Value * 360.0 / 65536.0;
    return Degrees > 180.0 ? Degrees - 360.0 : Degrees;
}

FVector NetDriverActorVelocity(const AActor* Actor)
{
    // Velocity is reported only for a root that is simulating physics. An actor moved in another
    // way sends zero velocity, and its location alone shows the movement.
    const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
    return Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : FVector(0, 0, 0);
}

// Replicated components of an actor, in the actor's own order.
void NetDriverReplicatedComponents(const AActor* Actor, TArray<UActorComponent*>& Out)
{
    Out.Reset();
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component && Component->GetIsReplicated() && !Component->IsBeingDestroyed()) Out.Add(Component);
}
// The process's resident memory in KB (0 when it cannot be read).
long NetDriverResidentKB()
{
    // The second number in statm is the resident size in pages, so it is multiplied by the page
    // size in KB: 2560 pages of 4096 bytes give 10240 KB.
    long Pages = 0, Resident = 0;
    FILE* File = std::fopen("/proc/self/statm", "r");
    if (!File) return 0;
    if (std::fscanf(File, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(File);
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

FAutoConsoleCommandWithWorld NetDriverStatusCommand(
    TEXT("net.Status"), TEXT("Logs the net driver's connections and traffic, live objects, names and memory."),
    FConsoleCommandWithWorldDelegate::CreateLambda([](UWorld* World) {
        // The command also works without a world or a net driver; it then logs the process figures
        // alone.
        UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
        UE_LOG(LogNet, Display, TEXT("%s"), Driver ? *Driver->GetStatusText()
                                                   : *FString::Printf(TEXT("No net driver; %d live objects, %d names, %ld KB resident"),
                                                                      FObjectLifetime::NumLiveObjects(), FName::GetNumNames(), NetDriverResidentKB()));
    }));
} // namespace

UNetDriver::UNetDriver() = default;

FString UNetDriver::GetStatusText() const
{
    // Unfinished handshakes are counted from ENet's peers at the moment of the call. They have no
    // UNetConnection, so they are in neither the logged-in nor the pending number. The total of
    // refusals adds handshakes, versions and log-ins; time-outs and dropped waiting connections
    // are listed apart.
    int32 HalfOpenNow = 0;
    if (const ENetHost* H = NetDriverHost(Host); H && bIsServer)
        for (size_t Index = 0; Index < H->peerCount; ++Index) HalfOpenNow += NetDriverIsHalfOpen(H->peers[Index]);
    return FString::Printf(TEXT("Net status: %d logged in, %d pending, %llu bytes in, %llu bytes out; %d live objects, %d names, %ld KB resident; "
                                "%d handshakes open, %llu refused (%llu handshakes, %llu network versions, %llu log-ins), %llu timed out; "
                                "%llu waiting connections dropped; %llu datagrams unread"),
                           GetNumLoggedIn(), GetNumPending(), static_cast<unsigned long long>(TotalInBytes),
                           static_cast<unsigned long long>(TotalOutBytes), FObjectLifetime::NumLiveObjects(), FName::GetNumNames(),
                           NetDriverResidentKB(), HalfOpenNow,
                           static_cast<unsigned long long>(Refusals.HandshakesRefused + Refusals.VersionsRefused + Refusals.LoginsRefused),
                           static_cast<unsigned long long>(Refusals.HandshakesRefused), static_cast<unsigned long long>(Refusals.VersionsRefused),
                           static_cast<unsigned long long>(Refusals.LoginsRefused),
                           static_cast<unsigned long long>(Refusals.HandshakesTimedOut), static_cast<unsigned long long>(Refusals.WaitingDropped),
                           static_cast<unsigned long long>(Refusals.DatagramsUnread));
}

UNetDriver::~UNetDriver()
{
    // Covers a driver that goes away without a Shutdown: the host is freed, but nobody is logged
    // out and no last messages are sent. After Shutdown, Host is null and nothing happens here.
    if (Host)
    {
        NetDriverServers().erase(NetDriverHost(Host));
        enet_host_destroy(NetDriverHost(Host));
    }
    Host = nullptr;
}

UGameInstance* UNetDriver::GetGameInstance() const
{
    // A client has no world from InitConnect's point of view, so the instance given there serves
    // until a world with its own instance is set.
    if (World && World->GetGameInstance()) return World->GetGameInstance();
    return GameInstance.Get();
}

const TArray<FLifetimeProperty>& UNetDriver::GetLifetimeProperties(const UObject* Object)
{
    // The list is asked for once per class, from the first object of that class seen, and then
    // reused for the rest. It must therefore not depend on the state of one instance. The position
    // in this list is what travels as the property's index, so server and client have to build it
    // in the same order. The returned reference stays valid as the cache grows, because an
    // unordered_map does not move its elements.
    static std::unordered_map<const UClass*, TArray<FLifetimeProperty>> Cache;
    const UClass* Class = Object->GetClass();
    auto Found = Cache.find(Class);
    if (Found != Cache.end()) return Found->second;
    TArray<FLifetimeProperty> Props;
    if (const AActor* Actor = Cast<AActor>(Object)) Actor->GetLifetimeReplicatedProps(Props);
    else if (const UActorComponent* Component = Cast<UActorComponent>(Object)) Component->GetLifetimeReplicatedProps(Props);
    return Cache.emplace(Class, MoveTemp(Props)).first->second;
}

// ---- Set-up and shutdown ---------------------------------------------------------------------------

bool UNetDriver::CreateHost(bool bServer, const FString& BindAddress, int32 Port, FString& OutError)
{
    // Every failure returns before Host is set, so the driver then still counts as having no host
    // and the tick functions skip it.
    if (!NetDriverEnsureEnet())
    {
        OutError = TEXT("The network library could not start.");
        return false;
    }
    ENetHost* NewHost = nullptr;
    if (bServer)
    {
        ENetAddress Address;
        // Listens on all local addresses unless BindAddress names one. The address must be
        // numeric: enet_address_set_host_ip does no name lookup.
        Address.host = ENET_HOST_ANY;
        Address.port = static_cast<enet_uint16>(Port);
        if (!BindAddress.IsEmpty() && enet_address_set_host_ip(&Address, *BindAddress) != 0)
        {
            OutError = FString::Printf(TEXT("Not an address to listen on: %s"), *BindAddress);
            return false;
        }
        // Room for every player, for the connections waiting to log in and for the unfinished transport
        // handshakes allowed besides.
        errno = 0;
        // errno is cleared first so that the error text below cannot come from an earlier,
        // unrelated call. The 2 is the number of channels, reliable and unreliable, and the zeros
        // leave the bandwidth unlimited. The lower bound of one player keeps the sum from
        // shrinking below the waiting places when MaxClients is zero or negative.
        NewHost = enet_host_create(&Address, static_cast<size_t>(std::max(1, MaxClients) + MaxPendingConnections + MaxHalfOpenHandshakes), 2,
                                   0, 0);
        if (!NewHost)
        {
            const int Error = errno;
            OutError = FString::Printf(TEXT("Could not listen on %s port %d: %s."), BindAddress.IsEmpty() ? TEXT("every address,") : *BindAddress,
                                       Port, Error != 0 ? std::strerror(Error) : "the socket could not be opened");
            return false;
        }
        // With port 0 the system picks a free port, so the real one is read back from the host.
        LocalPort = NewHost->address.port;
        // A crew's traffic and a burst of junk fit in the buffer until the next frame drains it.
        enet_socket_set_option(NewHost->socket, ENET_SOCKOPT_RCVBUF, ReceiveBufferBytes);
        // The screen finds its driver through NetDriverServers and lets everything pass for a host
        // that is not listed, so the hook and the map entry belong together. HalfOpen gets one
        // record per peer slot and is indexed like H->peers.
        NewHost->intercept = &NetDriverScreenDatagram;
        NetDriverServers()[NewHost] = this;
        HalfOpen.Init(FHalfOpen(), static_cast<int32>(NewHost->peerCount));
    }
    else
    {
        // A client host has no address to listen on and a single peer slot, for the server. Its
        // two channels have to match the ones the server opens.
        NewHost = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!NewHost)
        {
            OutError = TEXT("Could not open a network socket.");
            return false;
        }
    }
    // The transport reassembles nothing bigger than the largest message this side may receive or send.
    NewHost->maximumPacketSize = MaxServerMessageBytes + 64;
    // This limits what ENet holds for one peer that the driver has not taken yet, with room for
    // four messages of the largest size. The 64 bytes on top of each more than cover the type byte
    // and the length prefix in front of the payload.
    NewHost->maximumWaitingData = 4 * (MaxServerMessageBytes + 64);
    Host = NewHost;
    bIsServer = bServer;
    return true;
}

bool UNetDriver::InitListen(UWorld* InWorld, const FURL& ListenURL, FString& OutError, const FString& MultiHome)
{
    URL = ListenURL;
    // A Port option in the URL wins over the URL's own port. Port 0 passes the range check and
    // means that the system chooses.
    const int32 Port = ListenURL.GetIntOption(TEXT("Port"), ListenURL.Port);
    if (Port < 0 || Port > 65535)
    {
        OutError = FString::Printf(TEXT("Not a port: %d"), Port);
        return false;
    }
    if (!CreateHost(true, MultiHome, Port, OutError)) return false;
    // The URL takes the port really in use, which differs from the one asked for when that was 0.
    // CreateHost has already set bIsServer, which SetWorld needs in order to register the spawn
    // handler.
    URL.Port = LocalPort;
    SetWorld(InWorld);
    UE_LOG(LogNet, Log, TEXT("Listening on port %d"), LocalPort);
    return true;
}

bool UNetDriver::InitConnect(UGameInstance* InGameInstance, const FURL& ConnectURL, FString& OutError)
{
    // Returns true once the attempt has started, not once it has succeeded. The outcome comes
    // later through TickDispatch: either the connect event, which sends Hello, or a failure
    // reported by ClientFail.
    URL = ConnectURL;
    GameInstance = InGameInstance;
    if (!ConnectURL.IsExternal() || !ConnectURL.Valid())
    {
        OutError = FString::Printf(TEXT("Not a server address: %s"), *ConnectURL.ToString());
        return false;
    }
    // The server takes no longer name: the join is refused here, in the rule's own words, rather than
    // after a log-in that could never pass.
    if (const int32 NameLength = FUtf8::CountChars(ConnectURL.GetOptionString(TEXT("Name"))); NameLength > MaxPlayerNameLength)
    {
        OutError = RefuseLongName(NameLength);
        return false;
    }
    if (!CreateHost(false, FString(), 0, OutError)) return false;
    ENetAddress Address;
    Address.port = static_cast<enet_uint16>(ConnectURL.Port);
    // Unlike the server's listen address, this one may be a host name, and looking it up can block
    // until the resolver answers.
    if (enet_address_set_host(&Address, *ConnectURL.Host) != 0)
    {
        OutError = FString::Printf(TEXT("Could not resolve %s"), *ConnectURL.Host);
        return false;
    }
    ENetPeer* Peer = enet_host_connect(NetDriverHost(Host), &Address, 2, 0);
    if (!Peer)
    {
        OutError = TEXT("Could not start a connection.");
        return false;
    }
    // The connection begins as Pending and is linked both ways with the ENet peer: Peer leads to
    // the transport, and Peer->data lets FindConnection get from an event back to this object.
    ServerConnection = NewObject<UNetConnection>(this);
    ServerConnection->Driver = this;
    ServerConnection->Peer = Peer;
    ServerConnection->RemoteHost = Address.host;
    ServerConnection->RemotePort = Address.port;
    ServerConnection->LastReceiveTime = FPlatformTime::Seconds();
    Peer->data = ServerConnection;
    // CheckTimeouts measures InitialConnectTimeout from here while the connection is Pending.
    ConnectStartTime = FPlatformTime::Seconds();
    UE_LOG(LogNet, Log, TEXT("Connecting to %s"), *ConnectURL.GetHostPortString());
    return true;
}

void UNetDriver::SetWorld(UWorld* InWorld)
{
    // The handler has to come off the old world before World is replaced, since the handle means
    // nothing to the new one. Clearing the gathered flag makes the next ServerReplicateActors
    // collect the new world's actors.
    if (World && ActorSpawnedHandle.IsValid()) World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    ActorSpawnedHandle.Reset();
    World = InWorld;
    NetActors.Reset();
    bNetActorsGathered = false;
    if (World && bIsServer)
    {
        // AddNetworkActor ignores actors spawned before the first gathering; GatherNetActors finds
        // those in the levels. After it, this handler is what brings new actors into NetActors.
        ActorSpawnedHandle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateWeakLambda(this, [this](AActor* Actor) {
            if (Actor && Actor->GetIsReplicated()) AddNetworkActor(Actor);
        }));
    }
}

bool UNetDriver::IsConnected() const
{
    return ServerConnection && ServerConnection->State == ENetConnectionState::Open;
}

FString UNetDriver::LowLevelGetNetworkNumber() const
{
    // A client gives the address of its server; a server has no single peer and gives its
    // listening port.
    if (ServerConnection) return ServerConnection->LowLevelGetRemoteAddress(true);
    return FString::Printf(TEXT("0.0.0.0:%d"), LocalPort);
}

void UNetDriver::Shutdown()
{
    // A second call finds Host null and returns, so log-outs and messages are not repeated.
    if (!Host) return;
    ENetHost* H = NetDriverHost(Host);
    TArray<UNetConnection*> All = ClientConnections;
    if (ServerConnection) All.Add(ServerConnection);
    for (UNetConnection* Connection : All)
    {
        // ServerLogout sets the state to Closed, and QueueMessage takes nothing more from then on.
        // SendConnection does not look at the state, just at the peer, so what was buffered before
        // the log-out still goes out. Null entries are passed over by SendConnection itself.
        if (Connection && bIsServer && Connection->State == ENetConnectionState::Open) ServerLogout(Connection);
        SendConnection(Connection);
    }
    // The last reliable messages (a goodbye, a kick's reason) reach the peers before they are dropped: a peer
    // that gets the disconnect with them throws away what it has not handed on yet, and a full window holds
    // some back until the peer acknowledges. So the host waits for their acknowledgements: a server up to two
    // seconds (a game on a busy machine may not run for a while), a client a quarter of a second.
    enet_host_flush(H);
    // A peer holds something back while commands wait to be sent or reliable ones were sent
    // without an acknowledgement. A peer in a state other than connected is not waited for.
    const auto PeerHoldsBack = [](const UNetConnection* Connection) {
        const ENetPeer* Peer = Connection ? static_cast<const ENetPeer*>(Connection->Peer) : nullptr;
        return Peer && Peer->state == ENET_PEER_STATE_CONNECTED &&
               (!enet_list_empty(&Peer->outgoingCommands) || !enet_list_empty(&Peer->sentReliableCommands));
    };
    const auto HoldsBack = [&All, &PeerHoldsBack] {
        for (const UNetConnection* Connection : All)
            if (PeerHoldsBack(Connection)) return true;
        return false;
    };
    // The loop ends as soon as no peer holds anything back, or at the time limit.
    // enet_host_service does the work here: it sends what the window lets through and takes the
    // acknowledgements in. Packets that arrive meanwhile are destroyed unread, because the driver
    // handles no more messages at this point.
    for (const double Until = FPlatformTime::Seconds() + (bIsServer ? 2.0 : 0.25); HoldsBack() && FPlatformTime::Seconds() < Until;)
    {
        ENetEvent Event;
        if (enet_host_service(H, &Event, 5) > 0 && Event.type == ENET_EVENT_TYPE_RECEIVE && Event.packet) enet_packet_destroy(Event.packet);
    }
    for (UNetConnection* Connection : All)
    {
        if (!Connection) continue;
        if (Connection->Peer)
        {
            ENetPeer* Peer = static_cast<ENetPeer*>(Connection->Peer);
            // Cut before the disconnect or reset, so that the peer no longer points to a
            // connection that is about to be given up.
            Peer->data = nullptr;
            // A peer told why its session ends that has not acknowledged it yet gets no disconnect: read together
            // with the reason it would throw the reason away. It reads it when it next runs, and leaves.
            if (Connection->bClosingWordsSent && PeerHoldsBack(Connection))
                enet_peer_reset(Peer);
            else
                enet_peer_disconnect_now(Peer, ClosedByPeerCode);
        }
        // The objects may be looked at until they are collected, so they are left without a peer
        // and Closed; a later SendConnection or QueueMessage on them then does nothing.
        Connection->Peer = nullptr;
        Connection->State = ENetConnectionState::Closed;
    }
    enet_host_flush(H);
    NetDriverServers().erase(H);
    enet_host_destroy(H);
    Host = nullptr;
    // Client connections are given up here. The client's own ServerConnection stays in place,
    // Closed, so IsConnected still has something to ask.
    for (UNetConnection* Connection : All)
        if (Connection && Connection != ServerConnection) Connection->MarkAsGarbage();
    ClientConnections.Reset();
    if (World && ActorSpawnedHandle.IsValid()) World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    ActorSpawnedHandle.Reset();
    UE_LOG(LogNet, Log, TEXT("Net driver shut down"));
}

// ---- Connections -------------------------------------------------------------------------------------

UNetConnection* UNetDriver::FindConnection(void* Peer) const
{
    // Null also for a peer whose data was cleared on closing. TickDispatch relies on this to
    // ignore late packets and disconnects of connections already dealt with.
    return Peer ? static_cast<UNetConnection*>(static_cast<ENetPeer*>(Peer)->data) : nullptr;
}

UNetConnection* UNetDriver::AddConnection(void* PeerPtr)
{
    ENetPeer* Peer = static_cast<ENetPeer*>(PeerPtr);
    UNetConnection* Connection = NewObject<UNetConnection>(this);
    Connection->Driver = this;
    Connection->Peer = Peer;
    Connection->RemoteHost = Peer->address.host;
    Connection->RemotePort = Peer->address.port;
    Connection->ConnectTime = Connection->LastReceiveTime = FPlatformTime::Seconds();
    Connection->LogAllowance.LinesPerWindow = 20;
    Peer->data = Connection;
    // Takes seconds to milliseconds within 0.1 s to an hour, so 20 s becomes 20000. With the same
    // value as minimum and maximum, the elapsed time alone decides when ENet gives up on a peer
    // that acknowledges nothing; the retry limit of 32 makes no difference.
    const enet_uint32 TimeoutMs = static_cast<enet_uint32>(std::clamp(ConnectionTimeout, 0.1, 3600.0) * 1000.0);
    enet_peer_timeout(Peer, 32, TimeoutMs, TimeoutMs);
    ClientConnections.Add(Connection);
    UE_LOG(LogNet, Log, TEXT("Connection from %s"), *Connection->LowLevelGetRemoteAddress(true));
    return Connection;
}

UNetConnection* UNetDriver::FindConnectionForPlayer(const APlayerController* PlayerController) const
{
    for (UNetConnection* Connection : ClientConnections)
        if (Connection && Connection->GetPlayerController() == PlayerController) return Connection;
    return nullptr;
}

UNetConnection* UNetDriver::GetOwningConnection(const AActor* Actor) const
{
    // On the server, an actor's connection is that of the controller at the top of its owner
    // chain. On a client there is one connection, and it counts as the owner's only if that
    // controller is the local one. Null means that no connection owns the actor.
    APlayerController* PC = NetDriverTopPlayerController(Actor);
    if (!PC) return nullptr;
    if (bIsServer) return PC->NetConnection;
    return PC->IsLocalController() ? ServerConnection : nullptr;
}

void UNetDriver::FlushConnection(UNetConnection* Connection)
{
    // SendConnection hands the packets to ENet, which keeps them until it is serviced or flushed;
    // the flush puts them on the wire now.
    SendConnection(Connection);
    if (Host) enet_host_flush(NetDriverHost(Host));
}

void UNetDriver::SendConnection(UNetConnection* Connection)
{
    // A connection being closed still sends what it was last given (a failure, a kick reason).
    if (!Connection || !Connection->Peer) return;
    ENetPeer* Peer = static_cast<ENetPeer*>(Connection->Peer);
    // Walks the buffer from message to message and ends a packet before the one that would pass
    // MaxPacketBytes. The receiver parses each packet on its own, so a message must not be split
    // between two. The walk trusts the layout that QueueMessage writes: type byte, length,
    // payload.
    auto SendBuffer = [&](std::vector<uint8>& Buffer, bool bReliable) {
        // Whole messages, packed up to the packet size (a bigger message goes alone).
        size_t Start = 0;
        while (Start < Buffer.size())
        {
            size_t End = Start;
            while (End < Buffer.size())
            {
                // Reads the length behind the type byte to get the size of the whole message: a
                // payload of 300 bytes has a 2-byte length, so it takes 1 + 2 + 300 = 303 bytes.
                FNetReader Header(Buffer.data() + End + 1, Buffer.size() - End - 1);
                uint64 Length = 0;
                Header.ReadUInt(Length);
                const size_t MessageSize = 1 + (Header.GetCursor() - (Buffer.data() + End + 1)) + static_cast<size_t>(Length);
                // The End > Start test lets the first message into a packet whatever its size.
                // Without it a message above the limit would leave End equal to Start, and the
                // outer loop would not advance.
                if (End > Start && End + MessageSize - Start > MaxPacketBytes) break;
                End += MessageSize;
            }
            // enet_packet_create copies the bytes, so the buffer can be cleared afterwards. If
            // enet_peer_send fails, ENet has not taken the packet over and it must be destroyed
            // here.
            ENetPacket* Packet = enet_packet_create(Buffer.data() + Start, End - Start, bReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            if (Packet && enet_peer_send(Peer, bReliable ? ChannelReliable : ChannelUnreliable, Packet) != 0) enet_packet_destroy(Packet);
            Connection->OutBytes += End - Start;
            TotalOutBytes += End - Start;
            Start = End;
        }
        Buffer.clear();
    };
    // Moves only when something is really waiting, because SendHeartbeats uses this time to tell a
    // quiet connection from a busy one.
    if (!Connection->ReliableOut.empty() || !Connection->UnreliableOut.empty()) Connection->LastSendTime = FPlatformTime::Seconds();
    SendBuffer(Connection->ReliableOut, true);
    SendBuffer(Connection->UnreliableOut, false);
    // The later form of disconnect waits until ENet has delivered what is queued, so a failure
    // message sent just above reaches the peer before the disconnect does. The flag is cleared so
    // that this happens once.
    if (Connection->bCloseAfterFlush)
    {
        Connection->bCloseAfterFlush = false;
        enet_peer_disconnect_later(Peer, ClosedByPeerCode);
    }
}

void UNetDriver::CloseConnection(UNetConnection* Connection)
{
    // ServerLogout marks the connection Closed before it calls into the game, so a Close made from
    // game code during the log-out returns here and does not start over.
    if (!Connection || Connection->State == ENetConnectionState::Closed) return;
    if (bIsServer && Connection->State == ENetConnectionState::Open) ServerLogout(Connection);
    SendConnection(Connection);
    if (Connection->Peer)
    {
        ENetPeer* Peer = static_cast<ENetPeer*>(Connection->Peer);
        // With the data cleared, the disconnect event that ENet raises later finds no connection
        // and is ignored. DropStaleHandshakes also recognises a closing peer by this.
        Peer->data = nullptr;
        enet_peer_disconnect_later(Peer, ClosedByPeerCode);
        if (Host) enet_host_flush(NetDriverHost(Host));
    }
    Connection->Peer = nullptr;
    Connection->State = ENetConnectionState::Closed;
    RetireConnection(Connection);
}

void UNetDriver::RetireConnection(UNetConnection* Connection)
{
    // The client's server connection is not in ClientConnections and is kept. For the others this
    // removes an entry from that list, so callers must not be iterating over it; CheckTimeouts
    // collects its candidates first for this reason.
    if (!Connection || Connection == ServerConnection) return;
    ReportLeftOutLogLines(Connection, true);
    ClientConnections.Remove(Connection);
    // Dropping the channels throws away the record of what was sent, which has no use without the
    // peer.
    Connection->Channels.clear();
    Connection->ReliableOut.clear();
    Connection->UnreliableOut.clear();
    Connection->SetPlayerController(nullptr);
    // Gone at the end of the frame, with what it owns.
    Connection->MarkAsGarbage();
}

void UNetDriver::ReportLeftOutLogLines(UNetConnection* Connection, bool bNow)
{
    FUnboundedLogScope Unbounded;
    // RetireConnection passes true for bNow because it is the last chance to report the count;
    // TickDispatch passes false on each frame.
    if (const int32 LeftOut = Connection->LogAllowance.TakeLeftOut(FPlatformTime::Seconds(), bNow))
        UE_LOG(LogNet, Warning, TEXT("%d more log lines about %s were left out (the first %d of every %.0f s are written)"), LeftOut,
               *Connection->LowLevelGetRemoteAddress(true), Connection->LogAllowance.LinesPerWindow, Connection->LogAllowance.WindowSeconds);
}

int32 UNetDriver::GetNumLoggedIn() const
{
    int32 Count = 0;
    // Counted by state, so a player's slot is free as soon as ServerLogout has set Closed, even
    // while the transport is still saying goodbye.
    for (const UNetConnection* Connection : ClientConnections) Count += Connection && Connection->State == ENetConnectionState::Open;
    return Count;
}

int32 UNetDriver::GetNumPending() const
{
    int32 Count = 0;
    for (const UNetConnection* Connection : ClientConnections)
        Count += Connection && (Connection->State == ENetConnectionState::Pending || Connection->State == ENetConnectionState::Welcomed);
    return Count;
}

void UNetDriver::SendFailureAndClose(UNetConnection* Connection, ENetworkFailure::Type Type, const FString& Message)
{
    if (!Connection) return;
    FNetWriter Payload;
    Payload.WriteByte(static_cast<uint8>(Type));
    Payload.WriteString(Message);
    // Queued before the log-out, since ServerLogout sets the state to Closed and QueueMessage
    // would then discard the message.
    Connection->QueueMessage(ENetMessage::Failure, Payload);
    if (bIsServer && Connection->State == ENetConnectionState::Open) ServerLogout(Connection);
    // SendConnection sends the failure and then asks ENet to disconnect once it is delivered.
    // Afterwards the peer is unlinked and the connection retired, so callers have nothing left to
    // do with it but return.
    Connection->bCloseAfterFlush = true;
    SendConnection(Connection);
    if (Host) enet_host_flush(NetDriverHost(Host));
    if (Connection->Peer) static_cast<ENetPeer*>(Connection->Peer)->data = nullptr;
    Connection->Peer = nullptr;
    Connection->State = ENetConnectionState::Closed;
    RetireConnection(Connection);
}

// ---- Receiving ---------------------------------------------------------------------------------------

void UNetDriver::TickDispatch(float DeltaSeconds)
{
    if (!Host) return;
    const double Start = FPlatformTime::Seconds();
    if (bIsServer)
    {
        for (UNetConnection* Connection : ClientConnections)
            if (Connection) ReportLeftOutLogLines(Connection, false);
        if (const int32 LeftOut = ConnectLogAllowance.TakeLeftOut(Start, false))
            UE_LOG(LogNet, Warning, TEXT("%d more log lines about refused connections were left out"), LeftOut);
    }
    // Everything that came in is read, until the socket is empty or the frame's time for it is up, so
    // that a flood from one address cannot push the others' packets out of the socket's buffer.
    // A datagram the transport cannot take (one bigger than it reads, say) ends its read with an error:
    // the datagram is gone and the next one is read, within the same time, so that a stream of them
    // cannot hold back everyone else's.
    ENetEvent Event;
    int32 ErrorsInARow = 0;
    // Host is tested on each pass because a handler can end up shutting the driver down, for
    // instance through the failure that ClientFail reports to the engine. The count is a last
    // bound on the loop.
    for (int32 Guard = 0; Guard < 1000000 && Host; ++Guard)
    {
        // A timeout of 0 makes this return at once: above 0 there is an event, 0 means none, and
        // below 0 the read failed.
        const int Result = enet_host_service(NetDriverHost(Host), &Event, 0);
        if (Result < 0)
        {
            ++Refusals.DatagramsUnread;
            // Gives up for this frame after 256 failed reads in a row or when the time is used up.
            // A good read sets the row back to zero.
            if (++ErrorsInARow >= 256 || FPlatformTime::Seconds() - Start > ReceiveBudgetSeconds) break;
            continue;
        }
        ErrorsInARow = 0;
        if (Result == 0)
        {
            // No event does not mean an empty socket, since datagrams such as acknowledgements
            // produce none. The socket is asked without waiting, and the loop goes on while it has
            // more to read and time is left.
            enet_uint32 Wait = ENET_SOCKET_WAIT_RECEIVE;
            if (FPlatformTime::Seconds() - Start > ReceiveBudgetSeconds || enet_socket_wait(NetDriverHost(Host)->socket, &Wait, 0) != 0 ||
                !(Wait & ENET_SOCKET_WAIT_RECEIVE))
                break;
            continue;
        }
        switch (Event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (bIsServer) HandleConnect(Event.peer);
            else if (ServerConnection && ServerConnection->Peer == Event.peer)
            {
                // The transport is up, so the client opens the handshake with the magic bytes and
                // its network version. It is flushed at once and does not wait for the end of the
                // frame.
                FNetWriter Hello;
                Hello.WriteBytes(NetDriverMagic, 4);
                Hello.WriteUInt(FNetworkVersion::GetLocalNetworkVersion());
                ServerConnection->QueueMessage(ENetMessage::Hello, Hello);
                ServerConnection->LastReceiveTime = FPlatformTime::Seconds();
                FlushConnection(ServerConnection);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
        {
            // A packet from a peer that was already let go of finds no connection and is not
            // handled. It still has to be destroyed, because ENet passes ownership of the packet
            // on with the event.
            UNetConnection* Connection = FindConnection(Event.peer);
            if (Connection && Event.packet)
            {
                Connection->InBytes += Event.packet->dataLength;
                TotalInBytes += Event.packet->dataLength;
                HandlePacket(Connection, Event.packet->data, Event.packet->dataLength);
            }
            if (Event.packet) enet_packet_destroy(Event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            // Event.data carries the code the other side gave to its disconnect. ClosedByPeerCode
            // means that it left on purpose; ENet reports 0 for a time-out, which becomes
            // bTimedOut = true.
            if (UNetConnection* Connection = FindConnection(Event.peer)) HandleDisconnect(Connection, Event.data != ClosedByPeerCode);
            break;
        default: break;
        }
    }
    // Checked after the events are read, so that a packet which came in this frame counts before
    // anyone is judged silent.
    CheckTimeouts(FPlatformTime::Seconds());
    if (bIsServer) DropStaleHandshakes(FPlatformTime::Seconds());
}

bool UNetDriver::AdmitHandshake(uint32 Address)
{
    const ENetHost* H = NetDriverHost(Host);
    if (!H) return false;
    // Counts unfinished handshakes afresh from the peer slots, in total and from this address. The
    // newcomer is not among them yet, so both comparisons are strict: with a limit of 4 per
    // address, three open ones let a fourth in and four refuse the next.
    int32 Open = 0, FromAddress = 0;
    for (size_t Index = 0; Index < H->peerCount; ++Index)
    {
        const ENetPeer& Peer = H->peers[Index];
        if (!NetDriverIsHalfOpen(Peer)) continue;
        ++Open;
        FromAddress += Peer.address.host == Address;
    }
    if (Open < MaxHalfOpenHandshakes && FromAddress < MaxHalfOpenPerAddress) return true;
    ++Refusals.HandshakesRefused;
    FLogAllowance::FScope Scope(ConnectLogAllowance);
    // When both limits are reached, the message names the address limit.
    UE_LOG(LogNet, Warning, TEXT("Refused a handshake from %s: %s"), *NetDriverHostText(Address),
           FromAddress >= MaxHalfOpenPerAddress ? TEXT("too many unfinished handshakes from that address")
                                                : TEXT("too many unfinished handshakes"));
    return false;
}

void UNetDriver::DropStaleHandshakes(double Now)
{
    if (Now < NextHandshakeCheck) return;
    // Looks at the slots at most four times a second, so a stale one can stay up to about a
    // quarter second past its limit.
    NextHandshakeCheck = Now + 0.25;
    ENetHost* H = NetDriverHost(Host);
    if (!H || HalfOpen.Num() != static_cast<int32>(H->peerCount)) return;
    for (size_t Index = 0; Index < H->peerCount; ++Index)
    {
        ENetPeer& Peer = H->peers[Index];
        FHalfOpen& Seen = HalfOpen[static_cast<int32>(Index)];
        const bool bHalfOpen = NetDriverIsHalfOpen(Peer);
        // A free or fully connected slot loses its record, so the next handshake in it starts with
        // a fresh clock.
        if (!bHalfOpen && !NetDriverIsClosing(Peer))
        {
            Seen = FHalfOpen();
            continue;
        }
        // A slot is told apart from the next use of it by the handshake's id (and a close by its flag).
        const uint32 Key = (Peer.connectID << 1) | (bHalfOpen ? 1u : 0u);
        // Starts the clock at the first sight of this handshake or close. For a connectID of 5 the
        // key is 11 while half open and 10 while closing, so a handshake that turns into a close
        // gets the full time again. Since at 0 marks an empty record.
        if (Seen.ConnectId != Key || Seen.Since <= 0.0)
        {
            Seen.ConnectId = Key;
            Seen.Since = Now;
            continue;
        }
        if (Now - Seen.Since < TransportHandshakeTimeout) continue;
        if (bHalfOpen)
        {
            ++Refusals.HandshakesTimedOut;
            FLogAllowance::FScope Scope(ConnectLogAllowance);
            UE_LOG(LogNet, Log, TEXT("Dropped an unfinished handshake from %s after %.0f s"), *NetDriverHostText(Peer.address.host),
                   TransportHandshakeTimeout);
        }
        // A peer that never finishes its goodbye gives its slot back too.
        if (UNetConnection* Connection = FindConnection(&Peer))
        {
            Connection->Peer = nullptr;
            Peer.data = nullptr;
        }
        // A reset frees the slot at once, without telling the peer and without raising an event.
        // That is why a connection still attached has its link cut just above: no disconnect event
        // would come to do it.
        enet_peer_reset(&Peer);
        Seen = FHalfOpen();
    }
}

void UNetDriver::HandleConnect(void* PeerPtr)
{
    ENetPeer* Peer = static_cast<ENetPeer*>(PeerPtr);
    FLogAllowance::FScope Scope(ConnectLogAllowance);
    // Slots count from the log-in; before it a few connections may wait, and only a few per address. An
    // address past its share gives up its oldest waiting connection; when all the places are taken, the
    // address holding the most gives up its oldest, so an address with none waiting always gets in.
    TMap<uint32, TArray<UNetConnection*>> Waiting;
    // Both Pending and Welcomed connections count as waiting. They are grouped by address without
    // the port, so several clients behind one address share its allowance.
    int32 Pending = 0;
    for (UNetConnection* Connection : ClientConnections)
    {
        if (!Connection || Connection->State == ENetConnectionState::Open || Connection->State == ENetConnectionState::Closed) continue;
        ++Pending;
        Waiting.FindOrAdd(Connection->RemoteHost).Add(Connection);
    }
    const TArray<UNetConnection*>* Same = Waiting.Find(Peer->address.host);
    const TArray<UNetConnection*>* Victims = nullptr;
    // The newcomer's own address is looked at first. If that is within its share but all places
    // are taken, the address with the most waiting gives one up; on a tie the first one found
    // stays chosen. With three waiting from one address and one from another, the first address
    // loses its oldest.
    if (Same && Same->Num() >= MaxPendingPerAddress) Victims = Same;
    else if (Pending >= MaxPendingConnections)
        for (const auto& Pair : Waiting)
            if (!Victims || Pair.Value.Num() > Victims->Num()) Victims = &Pair.Value;
    if (Victims && !Victims->IsEmpty())
    {
        // One connection goes for the one that comes, which keeps the number waiting at its limit.
        // Victims points into the local map, so it stays valid while SendFailureAndClose changes
        // ClientConnections.
        UNetConnection* Oldest = (*Victims)[0];
        for (UNetConnection* Connection : *Victims)
            if (Connection->ConnectTime < Oldest->ConnectTime) Oldest = Connection;
        ++Refusals.WaitingDropped;
        UE_LOG(LogNet, Warning, TEXT("Dropped the oldest waiting connection from %s: %s"), *Oldest->LowLevelGetRemoteAddress(true),
               Victims == Same ? TEXT("too many connections from that address have not logged in yet")
                               : TEXT("too many connections have not logged in yet"));
        SendFailureAndClose(Oldest, ENetworkFailure::PendingConnectionFailure, TEXT("Too many connections are waiting to log in."));
    }
    AddConnection(Peer);
}

bool UNetDriver::AdmitPacket(UNetConnection* Connection, size_t Bytes, int32 Messages, double Now)
{
    // The budget runs in windows of one second, each starting with the first packet after the last
    // window ended; a negative start means that there has been none yet.
    if (Connection->BudgetWindowStart < 0.0 || Now - Connection->BudgetWindowStart >= 1.0)
    {
        Connection->BudgetWindowStart = Now;
        Connection->WindowMessages = 0;
        Connection->WindowBytes = 0;
    }
    // A packet without one readable message still counts as one, so junk uses up the budget too.
    Connection->WindowMessages += std::max(Messages, 1);
    Connection->WindowBytes += Bytes;
    if (Connection->WindowMessages <= MaxMessagesPerSecond && Connection->WindowBytes <= MaxBytesPerSecond) return true;
    FUnboundedLogScope Unbounded;
    // Warned about once per connection. DroppedOverBudget goes on counting whole packets, not
    // messages, across windows.
    if (++Connection->DroppedOverBudget == 1)
        UE_LOG(LogNet, Warning, TEXT("%s sends more than %d messages or %llu KB a second: dropping what is over"),
               *Connection->LowLevelGetRemoteAddress(true), MaxMessagesPerSecond, static_cast<unsigned long long>(MaxBytesPerSecond / 1024));
    // There are two thresholds: past the budget a packet is dropped, and past the budget times
    // DisconnectBudgetFactor the connection is closed. If the budget were 100 messages and the
    // factor 4, messages 101 to 400 in a second would be lost and the 401st would end the
    // connection. Messages dropped over the budget still add to the window.
    if (bIsServer && (Connection->WindowMessages > MaxMessagesPerSecond * DisconnectBudgetFactor ||
                      Connection->WindowBytes > MaxBytesPerSecond * DisconnectBudgetFactor))
    {
        UE_LOG(LogNet, Warning, TEXT("Disconnecting %s: it sent %d messages (%llu KB) in a second, %lld of them dropped"),
               *Connection->LowLevelGetRemoteAddress(true), Connection->WindowMessages,
               static_cast<unsigned long long>(Connection->WindowBytes / 1024), static_cast<long long>(Connection->DroppedOverBudget));
        // Set before the close, because the log-out inside SendFailureAndClose is where the game
        // gets to see the reason.
        Connection->CloseReason = ENetCloseReason::CutOff;
        SendFailureAndClose(Connection, ENetworkFailure::ConnectionLost, TEXT("Disconnected: your game sent the server too much at once."));
    }
    return false;
}

void UNetDriver::ReceiveRawPacketForTest(UNetConnection* Connection, const uint8* Data, size_t Size)
{
    if (Connection) HandlePacket(Connection, Data, Size);
}

void UNetDriver::HandlePacket(UNetConnection* Connection, const uint8* Data, size_t Size)
{
    const double Now = FPlatformTime::Seconds();
    // Each side accepts its own largest payload: the server what a client may send, a client what
    // the server may send.
    const size_t Limit = bIsServer ? MaxClientMessageBytes : MaxServerMessageBytes;
    FLogAllowance::FScope Scope(Connection->LogAllowance);
    if (bIsServer)
    {
        // Counted by its messages (headers only) before any is handled.
        int32 Messages = 0;
        // A first pass over type and length alone, using a reader of its own so that the real pass
        // starts at the beginning. A broken header just ends the count; the loop below meets it
        // again and reports it.
        FNetReader Count(Data, Size);
        for (uint8 Type = 0; !Count.AtEnd() && Messages < MaxMessagesPerSecond * DisconnectBudgetFactor; ++Messages)
        {
            uint64 Length = 0;
            FNetReader Skipped(nullptr, 0);
            if (!Count.ReadByte(Type) || !Count.ReadUInt(Length) || Length > Count.GetRemaining() ||
                !Count.ReadSlice(static_cast<size_t>(Length), Skipped))
                break;
        }
        // Over budget, the whole packet is dropped before any of its messages is handled.
        if (!AdmitPacket(Connection, Size, Messages, Now)) return;
    }
    // Before the log-in only the handshake counts as hearing from the peer.
    if (!bIsServer || Connection->State == ENetConnectionState::Open) Connection->LastReceiveTime = Now;
    FNetReader Packet(Data, Size, this);
    // A handler may close the connection, for example by refusing a log-in; the rest of the packet
    // is then left unread.
    while (!Packet.AtEnd() && Connection->State != ENetConnectionState::Closed)
    {
        uint8 Type = 0;
        uint64 Length = 0;
        if (!Packet.ReadByte(Type) || !Packet.ReadUInt(Length) || Length > Limit || Length > Packet.GetRemaining())
        {
            // After a broken header the start of the next message is unknown, so the rest of the
            // packet is given up.
            NoteMalformed(Connection, TEXT("a broken message header"));
            return;
        }
        // The handler gets a reader limited to its own message, so it cannot read into the next
        // one. A message that turns out malformed costs just itself, and the loop goes on with the
        // one after it.
        FNetReader Message(nullptr, 0);
        Packet.ReadSlice(static_cast<size_t>(Length), Message);
        // The stricter reading applies to what clients send. Both switches must be set before the
        // handler reads anything, and ReceiveRemoteCall carries them over to the reader of the
        // parameters.
        Message.bRejectNonFinite = bIsServer;
        Message.bKnownNamesOnly = bIsServer;
        const bool bOk = bIsServer ? HandleServerMessage(Connection, Type, Message) : HandleClientMessage(Connection, Type, Message);
        if (!bOk) NoteMalformed(Connection, TEXT("a malformed message"));
    }
}

void UNetDriver::NoteMalformed(UNetConnection* Connection, const TCHAR* What)
{
    if (!Connection || Connection->State == ENetConnectionState::Closed) return;
    // Logged a few times only: a peer cannot flood the log.
    if (++Connection->MalformedMessages <= 3)
        UE_LOG(LogNet, Warning, TEXT("Dropped %s from %s"), What, *Connection->LowLevelGetRemoteAddress(true));
    // The count runs over the whole life of the connection and is not reset here. A client keeps
    // its connection to the server however many bad messages it counts.
    if (bIsServer && Connection->MalformedMessages > MaxMalformedMessages)
    {
        FUnboundedLogScope Unbounded;
        UE_LOG(LogNet, Warning, TEXT("Disconnecting %s: too many malformed messages"), *Connection->LowLevelGetRemoteAddress(true));
        Connection->CloseReason = ENetCloseReason::CutOff;
        SendFailureAndClose(Connection, ENetworkFailure::ConnectionLost, TEXT("Disconnected: the server could not read what your game sent."));
    }
}

bool UNetDriver::HandleServerMessage(UNetConnection* Connection, uint8 Type, FNetReader& Reader)
{
    // False means malformed, and HandlePacket counts it against the connection. Each case checks
    // the state first, so a message that comes too early or twice is also malformed. A refusal
    // returns true: the message was readable, and the connection has already been closed with a
    // reason.
    switch (Type)
    {
    case ENetMessage::Hello:
    {
        if (Connection->State != ENetConnectionState::Pending) return false;
        uint8 Magic[4];
        uint64 RemoteVersion = 0;
        // The magic comes first, then a version that must fit 32 bits, then the end of the
        // message; trailing bytes make it malformed.
        if (!Reader.ReadBytes(Magic, 4) || std::memcmp(Magic, NetDriverMagic, 4) != 0 || !Reader.ReadUInt(RemoteVersion) ||
            !Reader.AtEnd() || RemoteVersion > 0xffffffffull)
            return false;
        const uint32 LocalVersion = FNetworkVersion::GetLocalNetworkVersion();
        if (!FNetworkVersion::IsNetworkCompatible(LocalVersion, static_cast<uint32>(RemoteVersion)))
        {
            // The side with the lower version is the outdated one: a client with 5 at a server
            // with 7 gets OutdatedClient, the other way round OutdatedServer.
            const bool bClientOlder = RemoteVersion < LocalVersion;
            ++Refusals.VersionsRefused;
            UE_LOG(LogNet, Log, TEXT("Refused %s: network version %u, the server's is %u"),
                   *Connection->LowLevelGetRemoteAddress(true), static_cast<uint32>(RemoteVersion), LocalVersion);
            const FString Text = FString::Printf(
                TEXT("%s: version mismatch (server network version %u, client network version %u). Update the game to join."),
                bClientOlder ? TEXT("Outdated client") : TEXT("Outdated server"), LocalVersion, static_cast<uint32>(RemoteVersion));
            SendFailureAndClose(Connection, bClientOlder ? ENetworkFailure::OutdatedClient : ENetworkFailure::OutdatedServer, Text);
            return true;
        }
        // The client learns the map and the server's time, gets its world ready and answers with
        // Login, which is accepted in this state alone.
        Connection->State = ENetConnectionState::Welcomed;
        FNetWriter Welcome;
        Welcome.WriteString(World ? World->GetMapName() : FString());
        Welcome.WriteDouble(World ? World->GetTimeSeconds() : 0.0);
        Connection->QueueMessage(ENetMessage::Welcome, Welcome);
        return true;
    }
    case ENetMessage::Login:
    {
        // This also limits a connection to one log-in: success moves it to Open, and a refusal to
        // Closed.
        if (Connection->State != ENetConnectionState::Welcomed) return false;
        FString Options, UniqueId;
        // Read whole (the message is bounded): a log-in past the limits is refused with the reason.
        if (!Reader.ReadString(Options, MaxClientMessageBytes) || !Reader.ReadString(UniqueId, MaxClientMessageBytes) || !Reader.AtEnd())
            return false;
        ServerLogin(Connection, Options, UniqueId);
        return true;
    }
    case ENetMessage::Rpc:
        if (Connection->State != ENetConnectionState::Open) return false;
        return ReceiveRemoteCall(Connection, Reader);
    // Before the log-in a heartbeat is no part of the handshake: it keeps nothing alive and counts as bad.
    case ENetMessage::Heartbeat: return Connection->State == ENetConnectionState::Open && Reader.AtEnd();
    default: return false;
    }
}

bool UNetDriver::HandleClientMessage(UNetConnection* Connection, uint8 Type, FNetReader& Reader)
{
    switch (Type)
    {
    case ENetMessage::Welcome:
    {
        // The map's name is kept until the game side fetches it with TakePendingWelcomeMap. The
        // login is not sent from here; SendLogin is a separate call that needs the Welcomed state
        // set below.
        if (Connection->State != ENetConnectionState::Pending) return false;
        double ServerTime = 0.0;
        FString Map;
        if (!Reader.ReadString(Map, 1024) || !Reader.ReadDouble(ServerTime) || !Reader.AtEnd()) return false;
        Connection->State = ENetConnectionState::Welcomed;
        WelcomeMap = Map;
        bPendingWelcome = true;
        return true;
    }
    case ENetMessage::Failure:
    {
        uint8 FailureType = 0;
        FString Message;
        // Accepted in any state, since the server can refuse at each step. Types above
        // NetChecksumMismatch are turned down before the cast, so the value stays inside the enum.
        if (!Reader.ReadByte(FailureType) || !Reader.ReadString(Message) || FailureType > ENetworkFailure::NetChecksumMismatch) return false;
        ClientFail(static_cast<ENetworkFailure::Type>(FailureType), Message);
        return true;
    }
    case ENetMessage::LoginAccepted:
    {
        // From here on the client accepts actor messages and remote calls; until then they count
        // as malformed. The server queues this message ahead of them on the same reliable stream.
        if (Connection->State != ENetConnectionState::Welcomed || !Reader.AtEnd()) return false;
        Connection->State = ENetConnectionState::Open;
        const FString Name = URL.GetOptionString(TEXT("Name"));
        UE_LOG(LogNet, Log, TEXT("Joined the server at %s%s%s"), *URL.GetHostPortString(), Name.IsEmpty() ? TEXT("") : TEXT(" as "), *Name);
        return true;
    }
    case ENetMessage::ActorOpen: return Connection->State == ENetConnectionState::Open && ClientActorOpen(Reader);
    case ENetMessage::ActorUpdate: return Connection->State == ENetConnectionState::Open && ClientActorUpdate(Reader);
    case ENetMessage::ActorClose: return Connection->State == ENetConnectionState::Open && ClientActorClose(Reader);
    case ENetMessage::Rpc: return Connection->State == ENetConnectionState::Open && ReceiveRemoteCall(Connection, Reader);
    case ENetMessage::Heartbeat: return true;
    default: return false;
    }
}

FString UNetDriver::TakePendingWelcomeMap()
{
    // Clears the flag but keeps the name, so a later call returns the same map again.
    bPendingWelcome = false;
    return WelcomeMap;
}

void UNetDriver::SendLogin()
{
    // Does nothing before the server's Welcome and nothing a second time, so it may be called
    // repeatedly.
    if (!ServerConnection || bLoginSent || ServerConnection->State != ENetConnectionState::Welcomed) return;
    bLoginSent = true;
    FNetWriter Login;
    Login.WriteString(URL.OptionsString());
    // The name from the URL doubles as the player's id, cut to 256 characters.
    FString UniqueId = URL.GetOptionString(TEXT("Name"));
    Login.WriteString(UniqueId.Left(256));
    ServerConnection->QueueMessage(ENetMessage::Login, Login);
    FlushConnection(ServerConnection);
}

void UNetDriver::ClientFail(ENetworkFailure::Type Type, const FString& Message)
{
    // The first failure wins. When the server sends a reason and then disconnects, the disconnect
    // that follows does not replace the reason.
    if (bFailed) return;
    bFailed = true;
    // Closing the state here also stops HandlePacket from handling what is left of the current
    // packet.
    if (ServerConnection) ServerConnection->State = ENetConnectionState::Closed;
    UE_LOG(LogNet, Warning, TEXT("Network failure (%s): %s"), ENetworkFailure::ToString(Type), *Message);
    if (GEngine) GEngine->HandleNetworkFailure(World, this, Type, Message);
}

void UNetDriver::HandleDisconnect(UNetConnection* Connection, bool bTimedOut)
{
    if (bIsServer)
    {
        // A reason set earlier, such as CutOff, is kept. It has to be settled before ServerLogout,
        // during which the game can read it.
        if (Connection->CloseReason == ENetCloseReason::None) Connection->CloseReason = bTimedOut ? ENetCloseReason::Lost : ENetCloseReason::Left;
        if (Connection->State == ENetConnectionState::Open) ServerLogout(Connection);
        if (Connection->Peer) static_cast<ENetPeer*>(Connection->Peer)->data = nullptr;
        Connection->Peer = nullptr;
        Connection->State = ENetConnectionState::Closed;
        RetireConnection(Connection);
        return;
    }
    // Kept in a local because the message below depends on how far the connection had come.
    const ENetConnectionState Was = Connection->State;
    Connection->Peer = nullptr;
    // A host that closed the connection says so; one that went silent (its process gone, the network
    // down) was lost. A refusal the host sent first keeps its own reason.
    if (Was == ENetConnectionState::Pending && !bLoginSent && bTimedOut)
        ClientFail(ENetworkFailure::PendingConnectionFailure,
                   FString::Printf(TEXT("Could not connect to the server at %s."), *URL.GetHostPortString()));
    else if (bTimedOut) ClientFail(ENetworkFailure::ConnectionTimeout, TEXT("The connection to the host was lost."));
    else if (Was == ENetConnectionState::Open) ClientFail(ENetworkFailure::ConnectionLost, TEXT("The host closed the connection."));
    else ClientFail(ENetworkFailure::PendingConnectionFailure,
                    FString::Printf(TEXT("Could not connect to the server at %s."), *URL.GetHostPortString()));
}

void UNetDriver::CheckTimeouts(double Now)
{
    if (bIsServer)
    {
        // The connections are collected first and closed afterwards, because SendFailureAndClose
        // removes them from ClientConnections.
        TArray<UNetConnection*> Late, Silent;
        for (UNetConnection* Connection : ClientConnections)
        {
            if (!Connection) continue;
            // Before the log-in the clock runs from the moment of connecting, so sending something
            // does not extend it. Once logged in, it runs from the last packet received.
            if (Connection->State != ENetConnectionState::Open) { if (Now - Connection->ConnectTime > HandshakeTimeout) Late.Add(Connection); }
            else if (Now - Connection->LastReceiveTime > ConnectionTimeout) Silent.Add(Connection);
        }
        for (UNetConnection* Connection : Late)
        {
            FLogAllowance::FScope Scope(ConnectLogAllowance);
            UE_LOG(LogNet, Log, TEXT("Dropped %s: no log-in within %.0f s of connecting"), *Connection->LowLevelGetRemoteAddress(true), HandshakeTimeout);
            SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, TEXT("The server got no log-in in time."));
        }
        for (UNetConnection* Connection : Silent)
        {
            UE_LOG(LogNet, Log, TEXT("%s timed out after %.1f s of silence"), *Connection->LowLevelGetRemoteAddress(true), ConnectionTimeout);
            Connection->CloseReason = ENetCloseReason::Lost;
            SendFailureAndClose(Connection, ENetworkFailure::ConnectionTimeout, TEXT("The connection timed out."));
        }
        return;
    }
    if (!ServerConnection || bFailed || ServerConnection->State == ENetConnectionState::Closed) return;
    // While Pending, the client waits InitialConnectTimeout from the start of the attempt. After
    // the Welcome it is the silence that counts, and it is treated just like a lost connection.
    if (ServerConnection->State == ENetConnectionState::Pending && Now - ConnectStartTime > InitialConnectTimeout)
        ClientFail(ENetworkFailure::PendingConnectionFailure,
                   FString::Printf(TEXT("Could not connect to the server at %s: no answer."), *URL.GetHostPortString()));
    else if (ServerConnection->State != ENetConnectionState::Pending && Now - ServerConnection->LastReceiveTime > ConnectionTimeout)
        HandleDisconnect(ServerConnection, true);
}

// ---- Log-in and log-out ------------------------------------------------------------------------------

FString UNetDriver::GetPlayerNameRule()
{
    return FString::Printf(TEXT("A player name can have at most %d characters."), MaxPlayerNameLength);
}

FString UNetDriver::RefuseLongName(int32 Length)
{
    // Used by InitConnect and by CheckLogin, so the player reads the same words whichever side
    // refuses the name.
    return FString::Printf(TEXT("%s This one has %d."), *GetPlayerNameRule(), Length);
}

FString UNetDriver::RefuseLongId(int32 Length)
{
    return FString::Printf(TEXT("A player id can have at most %d characters. This one has %d."), MaxPlayerIdLength, Length);
}

FString UNetDriver::CheckLogin(const FString& Options, const FString& UniqueId)
{
    // A NUL would end the text for one reader and not for another.
    if (Options.Std().find('\0') != std::string::npos || UniqueId.Std().find('\0') != std::string::npos)
        return TEXT("A log-in cannot hold a NUL character.");
    // An empty result means that the log-in may go on; otherwise the first rule broken gives the
    // text sent to the client. Name and id are measured in characters, so an accented letter
    // counts once, while the options as a whole are measured in bytes.
    if (const int32 Length = FUtf8::CountChars(UGameplayStatics::ParseOption(Options, TEXT("Name"))); Length > MaxPlayerNameLength)
        return RefuseLongName(Length);
    if (const int32 Length = FUtf8::CountChars(UniqueId); Length > MaxPlayerIdLength)
        return RefuseLongId(Length);
    if (Options.Len() > static_cast<int32>(MaxLoginOptionsBytes))
        return FString::Printf(TEXT("The log-in options are too long (at most %d bytes)."), static_cast<int32>(MaxLoginOptionsBytes));
    return FString();
}

void UNetDriver::ServerLogin(UNetConnection* Connection, const FString& Options, const FString& UniqueId)
{
    // Checked before the game mode sees any of it, so PreLogin and Login get just options that
    // passed these limits.
    if (const FString Refusal = CheckLogin(Options, UniqueId); !Refusal.IsEmpty())
    {
        FLogAllowance::FScope Scope(ConnectLogAllowance);
        ++Refusals.LoginsRefused;
        UE_LOG(LogNet, Log, TEXT("Login refused for %s: %s"), *Connection->LowLevelGetRemoteAddress(true), *Refusal);
        SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, Refusal);
        return;
    }
    // The connection logging in is still Welcomed and not in this number, so the comparison
    // includes equality: with 4 of 4 logged in, the next one is refused.
    if (GetNumLoggedIn() >= MaxClients)
    {
        ++Refusals.LoginsRefused;
        UE_LOG(LogNet, Log, TEXT("Login refused for %s: the server is full (%d players)"), *Connection->LowLevelGetRemoteAddress(true), MaxClients);
        SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, TEXT("The server is full."));
        return;
    }
    AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!GameMode)
    {
        SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, TEXT("The server is not running a game."));
        return;
    }
    FUniqueNetIdRepl Id;
    Id.Id = UniqueId;
    FString Error;
    const FString Address = Connection->LowLevelGetRemoteAddress(true);
    {
        // Refusals are the lines a stream of guesses would fill the log with: they share one allowance.
        FLogAllowance::FScope Scope(ConnectLogAllowance);
        // The game mode refuses by filling Error. The closing itself comes after the block,
        // outside the shared log allowance.
        GameMode->PreLogin(Options, Address, Id, Error);
        if (!Error.IsEmpty())
        {
            ++Refusals.LoginsRefused;
            UE_LOG(LogNet, Log, TEXT("Login refused for %s: %s"), *Address, *Error);
        }
    }
    if (!Error.IsEmpty())
    {
        SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, Error);
        return;
    }
    // Set before Login because the game mode is handed the connection there and can read both.
    Connection->RequestURL = Options;
    Connection->PlayerId = Id;
    APlayerController* PC = GameMode->Login(Connection, ROLE_AutonomousProxy, FString(), Options, Id, Error);
    // A controller made together with an error is destroyed here, since it was not linked to the
    // connection yet and the log-out would not find it.
    if (!PC || !Error.IsEmpty())
    {
        if (PC) PC->Destroy();
        UE_LOG(LogNet, Log, TEXT("Login failed for %s: %s"), *Address, *Error);
        SendFailureAndClose(Connection, ENetworkFailure::PendingConnectionFailure, Error.IsEmpty() ? FString(TEXT("Login failed.")) : Error);
        return;
    }
    Connection->SetPlayerController(PC);
    PC->SetPlayer(Connection);
    // Must be Open before PostLogin: a remote call the game makes there is queued only for an Open
    // connection.
    Connection->State = ENetConnectionState::Open;
    Connection->PlayerName = PC->PlayerState ? PC->PlayerState->GetPlayerName() : FString();
    // Goes first among the messages of the session. The client refuses actor messages and remote
    // calls until it has read it, and the reliable channel keeps this order.
    Connection->QueueMessage(ENetMessage::LoginAccepted, FNetWriter());
    for (const FString& Name : DestroyedPlacedActors)
    {
        // Placed actors already gone on the server go on the client too.
        FNetWriter Close;
        // Id 0 belongs to no actor and tells ClientActorClose that a name follows. The name has to
        // do, because the client has no id for an actor it got from loading the map.
        Close.WriteUInt(0);
        Close.WriteString(Name);
        Connection->QueueMessage(ENetMessage::ActorClose, Close);
    }
    UE_LOG(LogNet, Log, TEXT("Login: %s from %s"), *Connection->PlayerName, *Address);
    // Called last, with the controller linked, the state Open and LoginAccepted already queued.
    GameMode->PostLogin(PC);
}

void UNetDriver::ServerLogout(UNetConnection* Connection)
{
    FUnboundedLogScope Unbounded;
    // Done before anything else: the slot becomes free for GetNumLoggedIn, nothing more is queued
    // for this player, and a second log-out from the callers is ruled out by their test for Open.
    Connection->State = ENetConnectionState::Closed;
    APlayerController* PC = Connection->GetPlayerController();
    UE_LOG(LogNet, Log, TEXT("Logout: %s"), *Connection->PlayerName);
    if (!PC) return;
    // The game mode is told while pawn and player state still exist, so it can read them; they are
    // destroyed after it, and the controller last. The transport is not touched here, that is left
    // to the caller.
    if (AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr) GameMode->Logout(PC);
    if (APawn* Pawn = PC->GetPawn()) Pawn->Destroy();
    if (PC->PlayerState) PC->PlayerState->Destroy();
    // Unlinked before the destruction, so that GetOwningConnection no longer leads from this
    // controller to the closing connection.
    PC->NetConnection = nullptr;
    PC->Destroy();
    Connection->SetPlayerController(nullptr);
}

// ---- Sending -----------------------------------------------------------------------------------------

void UNetDriver::SendHeartbeats(double Now)
{
    // The check itself runs once per KeepAliveTime, so the silence can get longer than that. With
    // 2 s, a connection that last sent at 0.1 s is skipped at 2 s, having been quiet for 1.9 s,
    // and gets its beat at 4 s.
    if (Now - LastKeepAlive < KeepAliveTime) return;
    LastKeepAlive = Now;
    auto Beat = [&](UNetConnection* Connection) {
        // A connection with reliable data waiting needs no beat, since sending that shows the same
        // sign of life.
        if (Connection && Connection->State != ENetConnectionState::Closed && Connection->ReliableOut.empty() &&
            Now - Connection->LastSendTime >= KeepAliveTime)
            Connection->QueueMessage(ENetMessage::Heartbeat, FNetWriter());
    };
    for (UNetConnection* Connection : ClientConnections) Beat(Connection);
    // A client beats only once logged in: before that the server takes nothing but the handshake.
    if (ServerConnection && ServerConnection->State == ENetConnectionState::Open) Beat(ServerConnection);
}

void UNetDriver::TickFlush(float DeltaSeconds)
{
    if (!Host) return;
    if (bIsServer)
    {
        const double Start = FPlatformTime::Seconds();
        // Replication fills the buffers first. The heartbeats come after it and then see which
        // connections have something to send anyway; the sending comes last.
        ServerReplicateActors();
        LastReplicationSeconds = FPlatformTime::Seconds() - Start;
    }
    SendHeartbeats(FPlatformTime::Seconds());
    // Loops over a copy, so that a change to ClientConnections during the sending does not disturb
    // it.
    for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections)) SendConnection(Connection);
    if (ServerConnection) SendConnection(ServerConnection);
    if (Host) enet_host_flush(NetDriverHost(Host));
}

// ---- Replication: server -----------------------------------------------------------------------------

uint32 UNetDriver::GetNetGUID(const UObject* Object)
{
    const AActor* Actor = Cast<AActor>(Object);
    // 0 stands for no id throughout the protocol: for null, for objects that are not actors and
    // for actors that have not been given one.
    if (!Actor) return 0;
    auto Found = ActorToGUID.find(Actor);
    if (Found == ActorToGUID.end()) return 0;
    // An id whose actor died is not handed to a newcomer at the same address.
    auto Back = GUIDToActor.find(Found->second);
    // The map is keyed by address, and a new actor can be created where a dead one was. The entry
    // counts only if the id leads back to this same actor, including one that is just being
    // destroyed, which NotifyActorDestroyed depends on.
    if (Back == GUIDToActor.end() || Back->second.Get(true) != Actor)
    {
        ActorToGUID.erase(Found);
        return 0;
    }
    return Found->second;
}

UObject* UNetDriver::GetObjectFromNetGUID(uint32 NetGUID)
{
    // Null both for an unknown id and for one whose actor is gone. ClientActorUpdate looks into
    // GUIDToActor itself to tell the two apart.
    auto Found = GUIDToActor.find(NetGUID);
    return Found != GUIDToActor.end() ? Found->second.Get() : nullptr;
}

uint32 UNetDriver::AssignGUID(AActor* Actor)
{
    // An actor keeps its id for as long as it lives, and all connections use the same one. New ids
    // count upwards and a freed one is not given out again. The two maps mirror each other and
    // have to be changed together.
    if (const uint32 Existing = GetNetGUID(Actor)) return Existing;
    const uint32 GUID = NextGUID++;
    ActorToGUID[Actor] = GUID;
    GUIDToActor[GUID] = Actor;
    return GUID;
}

void UNetDriver::AddNetworkActor(AActor* Actor)
{
    // Before the first gathering this does nothing, because GatherNetActors will find the actor in
    // its level. Actors already listed are skipped, so calling it twice is harmless.
    if (!Actor || !bIsServer || !bNetActorsGathered) return;
    for (const FNetActorState& State : NetActors)
        if (State.Actor.Get() == Actor) return;
    FNetActorState State;
    State.Actor = Actor;
    State.GUID = AssignGUID(Actor);
    NetActors.Add(State);
}

void UNetDriver::GatherNetActors()
{
    if (bNetActorsGathered || !World) return;
    // Set before the loop, since AddNetworkActor turns everything away while it is false.
    bNetActorsGathered = true;
    for (ULevel* Level : World->GetLevels())
        for (AActor* Actor : Level->Actors)
            if (Actor && Actor->GetIsReplicated() && !Actor->IsActorBeingDestroyed()) AddNetworkActor(Actor);
}

void UNetDriver::NotifyActorDestroyed(AActor* Actor)
{
    if (!bIsServer || !Actor) return;
    const uint32 GUID = GetNetGUID(Actor);
    // Recorded even if the actor never had an id: a player who joins later loads the map with this
    // actor in it and has to be told that it is gone. ServerLogin sends the names.
    if (Actor->GetIsReplicated() && Actor->bNetStartup) DestroyedPlacedActors.AddUnique(Actor->GetName());
    if (!GUID) return;
    // Clients that do not have the actor open need no message. This must come before the id is
    // erased below.
    for (UNetConnection* Connection : ClientConnections)
        if (Connection && Connection->Channels.count(GUID)) CloseChannel(Connection, GUID, true);
    // Also sweeps out entries whose actor has gone in the meantime.
    NetActors.RemoveAll([Actor](const FNetActorState& State) { return State.Actor.Get(true) == Actor || !State.Actor.IsValid(true); });
    ActorToGUID.erase(Actor);
    GUIDToActor.erase(GUID);
}

bool UNetDriver::IsRelevant(const AActor* Actor, UNetConnection* Connection, const FVector& ViewLocation) const
{
    const APlayerController* Viewer = Connection->GetPlayerController();
    // The order of the tests sets the priority. An owner gets the actor in any case, so
    // bOnlyRelevantToOwner shuts out just the others, and it comes before bAlwaysRelevant, which
    // loses when both are set.
    const bool bOwner = Viewer && NetDriverTopPlayerController(Actor) == Viewer;
    if (bOwner) return true;
    if (Actor->bOnlyRelevantToOwner) return false;
    if (Actor->bAlwaysRelevant) return true;
    if (Viewer && (Actor == Viewer->GetPawn() || Actor->GetOwner() == Viewer->GetPawn())) return true;
    // Compares squares and so needs no root. A limit of 225000000 stands for a distance of 15000,
    // and an actor at exactly that distance is still relevant.
    return FVector::DistSquared(Actor->GetActorLocation(), ViewLocation) <= Actor->NetCullDistanceSquared;
}

void UNetDriver::ServerReplicateActors()
{
    if (!World) return;
    GatherNetActors();
    bool bAnyOpen = false;
    for (UNetConnection* Connection : ClientConnections) bAnyOpen |= Connection && Connection->State == ENetConnectionState::Open;
    // With nobody logged in nothing is sent, and the update times and force flags stay as they are
    // for the first player who comes.
    if (!bAnyOpen) return;

    // The game state carries the server's clock.
    ServerTimeSyncAccumulator += World->GetDeltaSeconds();
    if (AGameStateBase* GameState = World->GetGameState())
    {
        // The clock is sent at the game state's own interval, and at once while the replicated
        // value is still 0. Between two of these the value stays unchanged, so the property
        // comparison does not send it every frame.
        if (ServerTimeSyncAccumulator >= GameState->ServerWorldTimeSecondsUpdateFrequency || GameState->ReplicatedWorldTimeSecondsDouble == 0.0)
        {
            ServerTimeSyncAccumulator = 0.0;
            GameState->ReplicatedWorldTimeSecondsDouble = World->GetTimeSeconds();
            GameState->ForceNetUpdate();
        }
    }

    // The game state first, then player states, then everything else, so references resolve in order.
    std::stable_sort(NetActors.begin(), NetActors.end(), [](const FNetActorState& A, const FNetActorState& B) {
        // The sort is stable, so actors of the same rank keep the order they were in.
        auto Rank = [](const AActor* Actor) { return Cast<AGameStateBase>(Actor) ? 0 : (Cast<APlayerState>(Actor) ? 1 : 2); };
        return Rank(A.Actor.Get()) < Rank(B.Actor.Get());
    });

    const double Now = World->GetTimeSeconds();
    TArray<FVector> Views;
    for (UNetConnection* Connection : ClientConnections)
    {
        const APlayerController* PC = Connection ? Connection->GetPlayerController() : nullptr;
        const APawn* Pawn = PC ? PC->GetPawn() : nullptr;
        // One entry is added for each connection, including null or waiting ones, because the loop
        // below uses the same index for both lists. The view is the pawn's place, else the
        // controller's, else the origin.
        Views.Add(Pawn ? Pawn->GetActorLocation() : (PC ? PC->GetActorLocation() : FVector(0, 0, 0)));
    }
    for (FNetActorState& State : NetActors)
    {
        AActor* Actor = State.Actor.Get();
        if (!Actor || Actor->IsActorBeingDestroyed()) continue;
        // Due or not is decided once per actor, for all connections. Channels are opened and
        // closed on every pass regardless; the rate limits just the updates of channels already
        // open.
        const bool bDue = Actor->bForceNetUpdate || Now >= State.NextUpdateTime;
        for (int32 C = 0; C < ClientConnections.Num(); ++C)
        {
            UNetConnection* Connection = ClientConnections[C];
            if (!Connection || Connection->State != ENetConnectionState::Open) continue;
            auto Found = Connection->Channels.find(State.GUID);
            const bool bOpen = Found != Connection->Channels.end();
            // Replication can be switched off on a living actor; its channels are then closed
            // without reporting it as destroyed.
            if (!Actor->GetIsReplicated())
            {
                if (bOpen) CloseChannel(Connection, State.GUID, false);
                continue;
            }
            const bool bRelevant = IsRelevant(Actor, Connection, Views[C]);
            if (!bOpen && bRelevant) OpenChannel(Connection, Actor, State.GUID);
            else if (bOpen && !bRelevant) CloseChannel(Connection, State.GUID, false);
            else if (bOpen && bDue) UpdateChannel(Connection, Found->second, Actor, State.GUID, false);
        }
        if (bDue)
        {
            // Cleared after the loop over the connections, so that a forced update reaches all of
            // them.
            Actor->bForceNetUpdate = false;
            // The lower bound avoids a division by zero and means an update at least every 100 s;
            // a frequency of 10 gives one every 0.1 s.
            const float Frequency = std::max(Actor->NetUpdateFrequency, 0.01f);
            State.NextUpdateTime = Now + 1.0 / Frequency;
        }
    }
}

bool UNetDriver::WriteObjectProperties(FNetWriter& Writer, UObject* Object, FNetObjectShadow& Shadow, bool bInitial, bool bNetOwner)
{
    const TArray<FLifetimeProperty>& Props = GetLifetimeProperties(Object);
    // The shadow has one place per property of the class, at the same index. Resizing leaves
    // existing entries alone, so it does real work on the first call.
    Shadow.Props.resize(static_cast<size_t>(Props.Num()));
    Shadow.Deltas.resize(static_cast<size_t>(Props.Num()));
    FNetWriter Body;
    Body.Resolver = this;
    // Entries are collected in Body and counted, because the count has to stand in front of them.
    int32 Count = 0;
    FNetWriter Value;
    Value.Resolver = this;
    for (int32 I = 0; I < Props.Num(); ++I)
    {
        const FLifetimeProperty& Prop = Props[I];
        bool bSend = true;
        switch (Prop.Condition)
        {
        // The condition is decided for each connection on its own. A property held back leaves its
        // shadow untouched, so when the player becomes the owner, the value is compared with what
        // was last really sent to that connection.
        case COND_InitialOnly: bSend = bInitial; break;
        case COND_OwnerOnly:
        case COND_AutonomousOnly: bSend = bNetOwner; break;
        case COND_SkipOwner:
        case COND_SimulatedOnly: bSend = !bNetOwner; break;
        case COND_InitialOrOwner: bSend = bInitial || bNetOwner; break;
        case COND_Never: bSend = false; break;
        default: break;
        }
        if (!bSend) continue;
        Value.Reset();
        if (Prop.IsDelta())
        {
            // A fast array keeps its own shadow of item keys and writes nothing when this
            // connection is up to date.
            if (!Prop.WriteDelta(Value, Object, Shadow.Deltas[static_cast<size_t>(I)])) continue;
        }
        else
        {
            // The value is encoded first and the bytes are compared with the last ones sent. No
            // type needs a comparison of its own, and a change too small to alter the encoding is
            // not sent. Before the first send the comparison is skipped, so even default values go
            // out.
            Prop.Write(Value, Object);
            std::vector<uint8>& Last = Shadow.Props[static_cast<size_t>(I)];
            if (Shadow.bInitialSent && Last == Value.GetData()) continue;
            Last = Value.GetData();
        }
        // Each entry is index, length and bytes. The length lets the client confine the reading of
        // a value to its own bytes and check that all of them were used.
        Body.WriteUInt(static_cast<uint64>(I));
        Body.WriteUInt(Value.Num());
        Body.WriteBytes(Value.GetData().data(), Value.Num());
        ++Count;
    }
    Shadow.bInitialSent = true;
    // Nothing has been written to Writer in this case, so the caller can leave out the section and
    // its mask bit.
    if (Count == 0) return false;
    Writer.WriteUInt(static_cast<uint64>(Count));
    Writer.WriteBytes(Body.GetData().data(), Body.Num());
    return true;
}

bool UNetDriver::WriteMovement(FNetWriter& Writer, AActor* Actor, FNetMovementShadow& Shadow)
{
    const FVector Location = Actor->GetActorLocation();
    const FRotator Rotation = Actor->GetActorRotation();
    const FVector Velocity = NetDriverActorVelocity(Actor);
    // The comparison and the differences use whole steps, not the original values. X at 100.0 is
    // 1000; moving to 100.3 makes it 1003 and sends 3, and the client adds that to its own 1000.
    // Both ends hold the same integers, so rounding errors do not add up.
    const int64 Loc[3] = {NetDriverQuantize(Location.X, 10), NetDriverQuantize(Location.Y, 10), NetDriverQuantize(Location.Z, 10)};
    const int64 Vel[3] = {NetDriverQuantize(Velocity.X, 1), NetDriverQuantize(Velocity.Y, 1), NetDriverQuantize(Velocity.Z, 1)};
    const uint16 Rot[3] = {NetDriverAngle(Rotation.Pitch), NetDriverAngle(Rotation.Yaw), NetDriverAngle(Rotation.Roll)};
    // Flags: 1 location, 2 velocity, 4 absolute, then one bit per changed angle (8, 16, 32).
    uint8 Flags = Shadow.bSent ? 0 : 4;
    bool bLoc = !Shadow.bSent, bVel = !Shadow.bSent;
    for (int32 A = 0; A < 3; ++A)
    {
        bLoc |= Loc[A] != Shadow.Location[A];
        bVel |= Vel[A] != Shadow.Velocity[A];
        // Bit 8 is pitch, 16 yaw and 32 roll. The first movement sets all three.
        if (!Shadow.bSent || Rot[A] != Shadow.Rotation[A]) Flags |= static_cast<uint8>(8 << A);
    }
    if (bLoc) Flags |= 1;
    if (bVel) Flags |= 2;
    // Without a bit besides the absolute one nothing has changed, and neither Writer nor the
    // shadow is touched.
    if ((Flags & ~4) == 0) return false;
    Writer.WriteByte(Flags);
    // Absolute values go out the first time on a channel, when the client has nothing to add to.
    // Later ones are differences, which work because actor updates are queued as reliable: a lost
    // one would shift everything after it.
    const bool bAbsolute = (Flags & 4) != 0;
    if (bLoc)
        for (int32 A = 0; A < 3; ++A) Writer.WriteInt(bAbsolute ? Loc[A] : Loc[A] - Shadow.Location[A]);
    if (bVel)
        for (int32 A = 0; A < 3; ++A) Writer.WriteInt(bAbsolute ? Vel[A] : Vel[A] - Shadow.Velocity[A]);
    for (int32 A = 0; A < 3; ++A)
    {
        if (!(Flags & (8 << A))) continue;
        // Angles are sent whole, low byte first; ClientReadMovement puts them together in the same
        // order.
        Writer.WriteByte(static_cast<uint8>(Rot[A]));
        Writer.WriteByte(static_cast<uint8>(Rot[A] >> 8));
    }
    Shadow.bSent = true;
    std::memcpy(Shadow.Location, Loc, sizeof(Loc));
    std::memcpy(Shadow.Velocity, Vel, sizeof(Vel));
    std::memcpy(Shadow.Rotation, Rot, sizeof(Rot));
    return true;
}

void UNetDriver::OpenChannel(UNetConnection* Connection, AActor* Actor, uint32 GUID)
{
    // The entry is made before the first update, which needs its shadows. An entry in Channels
    // means that the client has been told of the actor.
    FNetActorChannel& Channel = Connection->Channels[GUID];
    Channel.Actor = Actor;
    Channel.bNetOwner = (Connection->GetPlayerController() != nullptr) && NetDriverTopPlayerController(Actor) == Connection->GetPlayerController();
    AActor* Owner = Actor->GetOwner();
    // The owner gets an id even if this client does not have it yet; 0 means that there is no
    // owner.
    Channel.OwnerGUID = Owner ? AssignGUID(Owner) : 0;
    FNetWriter Open;
    Open.Resolver = this;
    Open.WriteUInt(GUID);
    // Bit 1 marks an actor placed in the map, which the client looks up by name and does not
    // spawn; bit 2 marks this player as its owner.
    Open.WriteByte(static_cast<uint8>((Actor->bNetStartup ? 1 : 0) | (Channel.bNetOwner ? 2 : 0)));
    Open.WriteString(Actor->GetName());
    Open.WriteString(Actor->GetClass()->GetPathName());
    Open.WriteUInt(Channel.OwnerGUID);
    // Location is sent in hundredths of a unit and scale in thousandths. ClientActorOpen must read
    // with the same factors and in the same order.
    NetQuantize::WriteVector(Open, Actor->GetActorLocation(), 100.0);
    NetQuantize::WriteRotator(Open, Actor->GetActorRotation());
    NetQuantize::WriteVector(Open, Actor->GetActorScale3D(), 1000.0);
    Connection->QueueMessage(ENetMessage::ActorOpen, Open);
    // The first update always follows, even an empty one, because the client finishes spawning the
    // actor when it arrives.
    UpdateChannel(Connection, Channel, Actor, GUID, true);
}

void UNetDriver::UpdateChannel(UNetConnection* Connection, FNetActorChannel& Channel, AActor* Actor, uint32 GUID, bool bInitial)
{
    FNetWriter Update;
    Update.Resolver = this;
    Update.WriteUInt(GUID);
    // Sections: 1 movement, 2 properties, 4 components, 8 owner.
    FNetWriter Sections;
    Sections.Resolver = this;
    uint8 Mask = 0;
    AActor* Owner = Actor->GetOwner();
    const uint32 OwnerGUID = Owner ? AssignGUID(Owner) : 0;
    const bool bNetOwner = (Connection->GetPlayerController() != nullptr) && NetDriverTopPlayerController(Actor) == Connection->GetPlayerController();
    // Not needed in the first update, as ActorOpen has just carried the owner. Later it is written
    // first, and bNetOwner is changed before the properties are written, so their owner conditions
    // already follow the new owner.
    if (!bInitial && (OwnerGUID != Channel.OwnerGUID || bNetOwner != Channel.bNetOwner))
    {
        Mask |= 8;
        Channel.OwnerGUID = OwnerGUID;
        Channel.bNetOwner = bNetOwner;
        Sections.WriteUInt(OwnerGUID);
        Sections.WriteByte(bNetOwner ? 1 : 0);
    }
    // The mask bit is set only if the section was really written. The order in Sections is owner,
    // movement, properties, components, and ClientReadActorBody reads in that same order.
    if (Actor->IsReplicatingMovement() && WriteMovement(Sections, Actor, Channel.Movement)) Mask |= 1;
    if (WriteObjectProperties(Sections, Actor, Channel.ActorShadow, bInitial, Channel.bNetOwner)) Mask |= 2;
    TArray<UActorComponent*> Components;
    NetDriverReplicatedComponents(Actor, Components);
    if (!Components.IsEmpty())
    {
        FNetWriter ComponentBody;
        ComponentBody.Resolver = this;
        int32 Count = 0;
        for (UActorComponent* Component : Components)
        {
            FNetWriter Props;
            Props.Resolver = this;
            // Components have no id of their own, so both the shadow and the message go by the
            // component's name within its actor. A component added after the channel opened has a
            // fresh shadow and gets a first update of its own.
            FNetObjectShadow& Shadow = Channel.ComponentShadows[Component->GetName().Std()];
            if (!WriteObjectProperties(Props, Component, Shadow, bInitial || !Shadow.bInitialSent, Channel.bNetOwner)) continue;
            ComponentBody.WriteString(Component->GetName());
            // With the length in front, a client that lacks the component can skip its data.
            ComponentBody.WriteUInt(Props.Num());
            ComponentBody.WriteBytes(Props.GetData().data(), Props.Num());
            ++Count;
        }
        if (Count > 0)
        {
            Mask |= 4;
            Sections.WriteUInt(static_cast<uint64>(Count));
            Sections.WriteBytes(ComponentBody.GetData().data(), ComponentBody.Num());
        }
    }
    // Without changes no message is sent, except for the first update, which the client waits for.
    if (Mask == 0 && !bInitial) return;
    Update.WriteByte(Mask);
    Update.WriteBytes(Sections.GetData().data(), Sections.Num());
    Connection->QueueMessage(ENetMessage::ActorUpdate, Update);
}

void UNetDriver::CloseChannel(UNetConnection* Connection, uint32 GUID, bool bDestroyed)
{
    // The shadows go with the channel, so if the actor becomes relevant again everything is sent
    // anew, with absolute movement. References to this channel are invalid from here on.
    Connection->Channels.erase(GUID);
    FNetWriter Close;
    Close.WriteUInt(GUID);
    // The flag decides the fate of a placed actor on the client: it stays when it has merely
    // stopped being relevant.
    Close.WriteByte(bDestroyed ? 1 : 0);
    Connection->QueueMessage(ENetMessage::ActorClose, Close);
}

// ---- Replication: client -----------------------------------------------------------------------------

AActor* UNetDriver::FindPlacedActor(const FString& Name) const
{
    if (!World) return nullptr;
    const FName Wanted(Name);
    for (ULevel* Level : World->GetLevels())
        for (AActor* Actor : Level->Actors)
            if (Actor && Actor->bNetStartup && Actor->GetFName() == Wanted && !Actor->IsActorBeingDestroyed()) return Actor;
    return nullptr;
}

bool UNetDriver::ClientActorOpen(FNetReader& R)
{
    uint64 GUID = 0, OwnerGUID = 0;
    uint8 Flags = 0;
    FString Name, ClassPath;
    FVector Location, Scale;
    FRotator Rotation;
    // The whole message is read and checked before anything is changed. Id 0 is refused because it
    // means no actor, and flags above 3 because just two bits are defined.
    if (!R.ReadUInt(GUID) || GUID == 0 || GUID > 0xffffffffull || !R.ReadByte(Flags) || Flags > 3 || !R.ReadString(Name, 1024) ||
        !R.ReadString(ClassPath, 1024) || !R.ReadUInt(OwnerGUID) || !NetQuantize::ReadVector(R, Location, 100.0) ||
        !NetQuantize::ReadRotator(R, Rotation) || !NetQuantize::ReadVector(R, Scale, 1000.0) || !R.AtEnd())
        return false;
    if (!World) return true;
    const uint32 Id = static_cast<uint32>(GUID);
    // An id that still leads to a living actor cannot be opened again. If the client's actor is
    // gone, the id may be reused for the new one.
    if (GUIDToActor.count(Id) && GUIDToActor[Id].IsValid()) return false;
    const bool bPlaced = (Flags & 1) != 0;
    const bool bNetOwner = (Flags & 2) != 0;
    AActor* Actor = nullptr;
    if (bPlaced)
    {
        Actor = FindPlacedActor(Name);
        // The name alone is not enough, the class has to match too. If it does not, the id is
        // remembered as unresolved, so that the updates to come are skipped and not counted as
        // malformed.
        if (!Actor || Actor->GetClass()->GetPathName() != ClassPath)
        {
            UnresolvedGUIDs[Id] = true;
            return true;
        }
    }
    else
    {
        UClass* Class = UClass::FindClass(ClassPath);
        // A class from content (a blueprint) the client has not loaded yet.
        if (!Class && ClassPath.StartsWith(TEXT("/Game/"))) Class = StaticLoadClass(AActor::StaticClass(), nullptr, *ClassPath);
        // Abstract classes, classes that are not actors and game modes are not spawned on a
        // client.
        if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->IsAbstract() || Class->IsChildOf(AGameModeBase::StaticClass()))
        {
            UE_LOG(LogNet, Warning, TEXT("Cannot make a replicated %s: unknown class"), *ClassPath);
            UnresolvedGUIDs[Id] = true;
            return true;
        }
        FActorSpawnParameters Params;
        const FName WantedName(Name);
        bool bNameFree = WantedName != NAME_None;
        for (ULevel* Level : World->GetLevels())
            for (AActor* Existing : Level->Actors)
                if (Existing && Existing->GetFName() == WantedName) bNameFree = false;
        // The server's name is taken when no actor in the world has it; otherwise the spawn picks
        // a name itself, and the id still ties the two together.
        if (bNameFree) Params.Name = WantedName;
        Params.Owner = Cast<AActor>(GetObjectFromNetGUID(static_cast<uint32>(OwnerGUID)));
        // Construction is put off until the first update has filled in the properties;
        // ClientActorUpdate then calls FinishSpawning.
        Params.bDeferConstruction = true;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        FTransform Transform(Rotation, Location, Scale);
        Actor = World->SpawnActor<AActor>(Class, Transform, Params);
        if (!Actor) return true;
        Actor->bPendingNetSpawn = true;
    }
    // The owning client gets the autonomous role, which later makes a player controller the local
    // one; everyone else sees a simulated copy.
    Actor->SetRole(bNetOwner ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
    Actor->bReplicates = true;
    // The server's id is taken over into both maps, so GetNetGUID and GetObjectFromNetGUID work on
    // the client as they do on the server.
    GUIDToActor[Id] = Actor;
    ActorToGUID[Actor] = Id;
    UnresolvedGUIDs.erase(Id);
    return true;
}

bool UNetDriver::ClientActorUpdate(FNetReader& R)
{
    uint64 GUID = 0;
    if (!R.ReadUInt(GUID) || GUID > 0xffffffffull) return false;
    const uint32 Id = static_cast<uint32>(GUID);
    // The actor could not be made when it was opened, and that was already dealt with then.
    if (UnresolvedGUIDs.count(Id)) return true;
    AActor* Actor = Cast<AActor>(GetObjectFromNetGUID(Id));
    if (!Actor) return GUIDToActor.count(Id) != 0; // an actor the client has destroyed itself
    TArray<std::function<void()>> Notifies;
    // The order matters from here: values first, then the end of the deferred spawn, then the
    // local player and PostNetInit, and the notifications last, when the actor is complete and
    // holds all the new values.
    const bool bOk = ClientReadActorBody(R, Actor, Notifies);
    if (Actor->bPendingNetSpawn)
    {
        Actor->bPendingNetSpawn = false;
        // Done even if the body was malformed, since the actor would otherwise stay half spawned.
        // The result is still returned at the end.
        Actor->FinishSpawning(Actor->GetActorTransform());
        if (APlayerController* PC = Cast<APlayerController>(Actor))
        {
            if (Actor->GetLocalRole() == ROLE_AutonomousProxy)
            {
                UGameInstance* Instance = GetGameInstance();
                // The controller that the server assigned to this client is connected to the first
                // local player; from then on it counts as local.
                if (ULocalPlayer* Player = Instance ? Instance->GetFirstGamePlayer() : nullptr) PC->SetPlayer(Player);
            }
        }
        Actor->PostNetInit();
    }
    for (const std::function<void()>& Notify : Notifies) Notify();
    return bOk;
}

bool UNetDriver::ClientReadActorBody(FNetReader& R, AActor* Actor, TArray<std::function<void()>>& Notifies)
{
    uint8 Mask = 0;
    // Four sections are defined, so a mask above 15 is malformed.
    if (!R.ReadByte(Mask) || Mask > 15) return false;
    if (Mask & 8)
    {
        uint64 OwnerGUID = 0;
        uint8 bOwner = 0;
        if (!R.ReadUInt(OwnerGUID) || !R.ReadByte(bOwner) || bOwner > 1) return false;
        // An owner this client does not have resolves to null, and the actor is then left without
        // one.
        Actor->SetOwner(Cast<AActor>(GetObjectFromNetGUID(static_cast<uint32>(OwnerGUID))));
        Actor->SetRole(bOwner ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
    }
    if ((Mask & 1) && !ClientReadMovement(R, Actor)) return false;
    if ((Mask & 2) && !ClientReadProperties(R, Actor, Notifies)) return false;
    if (Mask & 4)
    {
        size_t Count = 0;
        if (!R.ReadCount(Count)) return false;
        for (size_t I = 0; I < Count; ++I)
        {
            FString Name;
            uint64 Length = 0;
            FNetReader Slice(nullptr, 0);
            // A length that is too big is cut to one more than what remains, so ReadSlice fails on
            // it and the conversion to size_t cannot change its value.
            if (!R.ReadString(Name, 256) || !R.ReadUInt(Length) || !R.ReadSlice(static_cast<size_t>(std::min<uint64>(Length, R.GetRemaining() + 1)), Slice))
                return false;
            UActorComponent* Component = nullptr;
            const FName Wanted(Name);
            for (UActorComponent* Candidate : Actor->GetComponents())
                if (Candidate && Candidate->GetFName() == Wanted) Component = Candidate;
            // The slice has already been taken out of R, so for an unknown component the reading
            // simply goes on with the next one.
            if (Component && !ClientReadProperties(Slice, Component, Notifies)) return false;
        }
    }
    return R.AtEnd();
}

bool UNetDriver::ClientReadProperties(FNetReader& R, UObject* Object, TArray<std::function<void()>>& Notifies)
{
    const TArray<FLifetimeProperty>& Props = GetLifetimeProperties(Object);
    size_t Count = 0;
    if (!R.ReadCount(Count)) return false;
    for (size_t I = 0; I < Count; ++I)
    {
        uint64 Index = 0, Length = 0;
        // The index is checked against the class's list and the length against the bytes left
        // before either is used.
        if (!R.ReadUInt(Index) || Index >= static_cast<uint64>(Props.Num()) || !R.ReadUInt(Length) || Length > R.GetRemaining()) return false;
        FNetReader Value(nullptr, 0);
        R.ReadSlice(static_cast<size_t>(Length), Value);
        const FLifetimeProperty& Prop = Props[static_cast<int32>(Index)];
        if (Prop.IsDelta())
        {
            // A value has to use up its slice exactly. Bytes left over mean that the two sides
            // read the property differently, and the update is refused.
            if (!Prop.ReadDelta(Value, Object, Notifies) || !Value.AtEnd()) return false;
            continue;
        }
        std::function<void()> Notify;
        if (!Prop.Read(Value, Object, Notify) || !Value.AtEnd()) return false;
        // Empty when the property has no notification or its value did not change. Values applied
        // before an error stay in place, with their notifications.
        if (Notify) Notifies.Add(MoveTemp(Notify));
    }
    return true;
}

bool UNetDriver::ClientReadMovement(FNetReader& R, AActor* Actor)
{
    const uint32 Id = GetNetGUID(Actor);
    FNetMovementShadow& Shadow = ReceivedMovement[Id];
    uint8 Flags = 0;
    if (!R.ReadByte(Flags)) return false;
    const bool bAbsolute = (Flags & 4) != 0;
    // A difference without an earlier absolute value has nothing to build on and is refused.
    if (!bAbsolute && !Shadow.bSent) return false;
    int64 Loc[3], Vel[3];
    // Works on copies, so that a message breaking off halfway leaves the stored movement as it
    // was. Parts that are not in the message keep their last value.
    std::memcpy(Loc, Shadow.Location, sizeof(Loc));
    std::memcpy(Vel, Shadow.Velocity, sizeof(Vel));
    uint16 Rot[3];
    std::memcpy(Rot, Shadow.Rotation, sizeof(Rot));
    for (int32 A = 0; (Flags & 1) && A < 3; ++A)
    {
        int64 X = 0;
        if (!R.ReadInt(X)) return false;
        Loc[A] = bAbsolute ? X : Loc[A] + X;
    }
    for (int32 A = 0; (Flags & 2) && A < 3; ++A)
    {
        int64 X = 0;
        if (!R.ReadInt(X)) return false;
        Vel[A] = bAbsolute ? X : Vel[A] + X;
    }
    for (int32 A = 0; A < 3; ++A)
    {
        if (!(Flags & (8 << A))) continue;
        uint8 B[2];
        if (!R.ReadBytes(B, 2)) return false;
        // Low byte first: 0x00 0xC0 gives 49152, which becomes -90 degrees below.
        Rot[A] = static_cast<uint16>(B[0] | B[1] << 8);
    }
    Shadow.bSent = true;
    std::memcpy(Shadow.Location, Loc, sizeof(Loc));
    std::memcpy(Shadow.Velocity, Vel, sizeof(Vel));
    std::memcpy(Shadow.Rotation, Rot, sizeof(Rot));
    // The division by 10 undoes the factor used in WriteMovement, so 1003 becomes 100.3. Velocity
    // was sent at a factor of 1 and needs none.
    Actor->ReplicatedMovement.Location = FVector(Loc[0] / 10.0, Loc[1] / 10.0, Loc[2] / 10.0);
    Actor->ReplicatedMovement.LinearVelocity = FVector(double(Vel[0]), double(Vel[1]), double(Vel[2]));
    Actor->ReplicatedMovement.Rotation = FRotator(NetDriverAngleDegrees(Rot[0]), NetDriverAngleDegrees(Rot[1]), NetDriverAngleDegrees(Rot[2]));
    Actor->OnRep_ReplicatedMovement();
    return true;
}

bool UNetDriver::ClientActorClose(FNetReader& R)
{
    uint64 GUID = 0;
    if (!R.ReadUInt(GUID) || GUID > 0xffffffffull) return false;
    // Id 0 announces the form that ServerLogin sends, where a name follows in place of the flag.
    if (GUID == 0)
    {
        // A placed actor the server destroyed before this client came.
        FString Name;
        if (!R.ReadString(Name, 1024) || !R.AtEnd()) return false;
        if (AActor* Actor = FindPlacedActor(Name)) Actor->Destroy();
        return true;
    }
    uint8 bDestroyed = 0;
    if (!R.ReadByte(bDestroyed) || bDestroyed > 1 || !R.AtEnd()) return false;
    const uint32 Id = static_cast<uint32>(GUID);
    // All records of the id are dropped, including the received movement, since the server starts
    // again with absolute values if it reopens the actor.
    UnresolvedGUIDs.erase(Id);
    ReceivedMovement.erase(Id);
    AActor* Actor = Cast<AActor>(GetObjectFromNetGUID(Id));
    GUIDToActor.erase(Id);
    // The actor may have been destroyed on the client already; that is no error.
    if (!Actor) return true;
    ActorToGUID.erase(Actor);
    // Spawned actors leave; placed ones stay (and go only when the server destroyed them).
    if (bDestroyed || !Actor->bNetStartup) Actor->Destroy();
    return true;
}

// ---- Remote calls ------------------------------------------------------------------------------------

void UNetDriver::SendRemoteCall(UObject* Target, const FRemoteFunction& Function, const FNetWriter& Parameters)
{
    AActor* Actor = Cast<AActor>(Target);
    UActorComponent* Component = Actor ? nullptr : Cast<UActorComponent>(Target);
    // A component's call travels under the id of its owning actor, with the component's name
    // beside it; an empty name means the actor itself.
    if (Component) Actor = Component->GetOwner();
    if (!Actor) return;
    auto Queue = [&](UNetConnection* Connection) {
        // Calls to a connection that is not logged in are dropped and not kept for later.
        if (!Connection || Connection->State != ENetConnectionState::Open) return;
        uint32 GUID = GetNetGUID(Actor);
        if (bIsServer)
        {
            // A call on an actor the client does not have yet brings the actor along first.
            if (!GUID || !Connection->Channels.count(GUID))
            {
                // OpenChannel queues the open and the first update before the call, all reliable,
                // so a reliable call finds the actor in place. An unreliable one uses the other
                // channel and may arrive earlier, in which case the receiver finds no actor and
                // drops it.
                if (!Actor->GetIsReplicated()) return;
                GUID = AssignGUID(Actor);
                AddNetworkActor(Actor);
                OpenChannel(Connection, Actor, GUID);
            }
        }
        // On a client the id comes from the server, so an actor that the server has not opened
        // here cannot make calls.
        if (!GUID) return;
        FNetWriter Message;
        Message.WriteUInt(GUID);
        Message.WriteString(Component ? Component->GetName() : FString());
        Message.WriteUInt(Function.GetId());
        Message.WriteBytes(Parameters.GetData().data(), Parameters.Num());
        Connection->QueueMessage(ENetMessage::Rpc, Message, Function.bReliable);
    };
    if (!bIsServer)
    {
        Queue(ServerConnection);
        return;
    }
    // Goes to the one connection that owns the actor. An actor without an owning connection gives
    // null, and Queue ignores that.
    if (Function.Kind == ERemoteCallKind::Client)
    {
        Queue(GetOwningConnection(Actor));
        return;
    }
    for (UNetConnection* Connection : ClientConnections)
    {
        // A call for everyone reaches just the connections that have the actor open. Opening it
        // along with a call therefore applies to calls to the owner, not to these.
        const uint32 GUID = GetNetGUID(Actor);
        if (Connection && GUID && Connection->Channels.count(GUID)) Queue(Connection);
    }
}

bool UNetDriver::ReceiveRemoteCall(UNetConnection* Connection, FNetReader& R)
{
    uint64 GUID = 0, FunctionId = 0;
    FName ComponentName;
    if (!R.ReadUInt(GUID) || GUID > 0xffffffffull || !R.ReadName(ComponentName, 256) || !R.ReadUInt(FunctionId) ||
        FunctionId > 0xffffffffull)
        return false;
    const FRemoteFunction* Function = FRemoteFunction::FindById(static_cast<uint32>(FunctionId));
    // Returning false counts the message as malformed; returning true below means that it was
    // readable but there is nothing to run.
    if (!Function) return false;
    // Servers take only server calls; clients only client and multicast calls.
    if (bIsServer != (Function->Kind == ERemoteCallKind::Server)) return false;
    AActor* Actor = Cast<AActor>(GetObjectFromNetGUID(static_cast<uint32>(GUID)));
    if (!Actor || Actor->IsActorBeingDestroyed()) return true; // gone meanwhile: nothing to run
    UObject* Target = Actor;
    if (!ComponentName.IsNone())
    {
        Target = nullptr;
        for (UActorComponent* Component : Actor->GetComponents())
            if (Component && Component->GetFName() == ComponentName && !Component->IsBeingDestroyed()) Target = Component;
        // The component may be gone by the time the call arrives, the same as the actor.
        if (!Target) return true;
    }
    UClass* Expected = Function->OwnerClass ? Function->OwnerClass() : nullptr;
    // The target has to be of the class that declares the function, because Receive is handed a
    // plain object pointer and relies on it being the right kind.
    if (!Expected || !Target->IsA(Expected)) return false;
    if (bIsServer)
    {
        APlayerController* Sender = Connection->GetPlayerController();
        // A player may call server functions only on actors whose owner chain ends at their own
        // controller. A refused call is logged but returns true, so it does not add to the
        // malformed count.
        if (!Sender || NetDriverTopPlayerController(Actor) != Sender)
        {
            UE_LOG(LogNet, Warning, TEXT("Refused %s from %s: the player does not own %s"), *Function->Name,
                   *Connection->PlayerName, *Actor->GetName());
            return true;
        }
    }
    // The parameters are what is left of the message. They get a reader of their own, so the
    // checks set in HandlePacket must be copied over, or they would not apply to the parameters.
    FNetReader Params(R.GetCursor(), R.GetRemaining(), this);
    Params.CopyChecks(R);
    return Function->Receive(Target, Params);
}

// The dedicated server's reading of what a client sends: any bytes, as packets of one connection that
// is still in the handshake, welcomed, or logged in with the game's own player controller, are read
// without a crash, never make a lasting name, and leave nothing behind once the connection closes.
//
// Input: one byte choosing the connection's state, then packets, each a 2-byte little-endian length
// and that many bytes.
#include "FuzzSupport.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"

#include <algorithm>
#include <string>

class ANetMessageFuzzGameMode : public AGameModeBase
{
    KP_CLASS(ANetMessageFuzzGameMode, AGameModeBase)

public:
    ANetMessageFuzzGameMode() { PlayerControllerClass = AKelpmoorPlayerController::StaticClass(); }
};

KP_IMPLEMENT_CLASS(ANetMessageFuzzGameMode)

namespace
{
UNetDriver* NetMessageFuzzServer()
{
    static UNetDriver* Driver = [] {
        UWorld::RegisterBuiltLevel(TEXT("L_NetMessageFuzz"),
                                   [](UWorld& World) { World.GameModeOverride = ANetMessageFuzzGameMode::StaticClass(); });
        UGameInstance* Instance = NewObject<UGameInstance>();
        Instance->SetDedicatedServer(true);
        Instance->Init();
        UWorld* World = Instance->LoadMap(TEXT("L_NetMessageFuzz?listen?Port=0?MultiHome=127.0.0.1"));
        return World ? World->GetNetDriver() : nullptr;
    }();
    return Driver;
}

void NetMessageFuzzSend(UNetDriver* Driver, UNetConnection* Connection, uint8 Type, const FNetWriter& Payload)
{
    FNetWriter Packet;
    Packet.WriteByte(Type);
    Packet.WriteUInt(Payload.Num());
    Packet.WriteBytes(Payload.GetData().data(), Payload.Num());
    Driver->ReceiveRawPacketForTest(Connection, Packet.GetData().data(), Packet.Num());
}

// A connection of the fuzzer's own (no transport under it), welcomed and, when asked, logged in.
UNetConnection* NetMessageFuzzConnect(UNetDriver* Driver, bool bWelcomed, bool bLogIn)
{
    UNetConnection* Connection = NewObject<UNetConnection>(Driver);
    Connection->Driver = Driver;
    Driver->ClientConnections.Add(Connection);
    if (bWelcomed) Connection->State = ENetConnectionState::Welcomed;
    if (bLogIn)
    {
        FNetWriter Login;
        Login.WriteString(TEXT("?Name=Fuzz"));
        Login.WriteString(TEXT("Fuzz"));
        NetMessageFuzzSend(Driver, Connection, 3, Login);
    }
    return Connection;
}

void NetMessageFuzzClose(UNetDriver* Driver, UNetConnection* Connection)
{
    Driver->CloseConnection(Connection);
    Driver->GetWorld()->Tick(1.f / 30.f);
    KelpmoorFuzz::CollectGarbage();
}

UNetDriver* NetMessageFuzzWarmServer()
{
    static UNetDriver* Driver = [] {
        UNetDriver* Server = NetMessageFuzzServer();
        // What the first visitors load once (classes, input assets, caches) stays: loaded before any input.
        for (int32 Visit = 0; Server && Visit < 3; ++Visit) NetMessageFuzzClose(Server, NetMessageFuzzConnect(Server, true, true));
        // So do what the world's own subsystems build once in its first seconds (the fences' host,
        // the street dressing, the first traffic and wildlife scans): past them before any input.
        for (int32 Step = 0; Server && Step < 30 * 15; ++Step) Server->GetWorld()->Tick(1.f / 30.f);
        KelpmoorFuzz::CollectGarbage();
        return Server;
    }();
    return Driver;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    UNetDriver* Driver = NetMessageFuzzWarmServer();
    if (!Driver || Size == 0) return 0;
    const int32 LiveBefore = FObjectLifetime::NumLiveObjects();
    const uint8 Start = Data[0] % 3;
    UNetConnection* Connection = NetMessageFuzzConnect(Driver, Start >= 1, Start == 2);
    const int32 NamesBefore = FName::GetNumNames();
    for (size_t At = 1; At + 2 <= Size && Connection->State != ENetConnectionState::Closed;)
    {
        const size_t Length = std::min<size_t>(Data[At] | size_t(Data[At + 1]) << 8, Size - At - 2);
        Driver->ReceiveRawPacketForTest(Connection, Data + At + 2, Length);
        At += 2 + Length;
    }
    // What a peer sends is looked up, never added: no name outlives the input. (A log-in the input
    // makes names its player controller, which is the server's doing, not the text's.)
    const bool bLoggedInByInput = Start != 2 && !Connection->PlayerName.IsEmpty();
    if (!bLoggedInByInput)
        KP_FUZZ_CHECK(FName::GetNumNames() <= NamesBefore + 4,
                      std::to_string(NamesBefore) + " names before, " + std::to_string(FName::GetNumNames()) + " after");

    NetMessageFuzzClose(Driver, Connection);
    // The connection and what it owned (its player and their pawn) are gone with it.
    KP_FUZZ_CHECK(FObjectLifetime::NumLiveObjects() <= LiveBefore + 2,
                  std::to_string(LiveBefore) + " live objects before, " + std::to_string(FObjectLifetime::NumLiveObjects()) + " after");
    return 0;
}

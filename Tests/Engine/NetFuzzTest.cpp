// Defensive decoding: random and mutated packets into a server (and a client) never crash it, never
// allocate by a packet's own size fields, and never change game state they have no right to.
#include "NetTestActors.h"
#include "Support/NetTestSession.h"

#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Net/NetDriver.h"

#include <gtest/gtest.h>

namespace
{
// Frames a payload as the driver expects it: one type byte, the payload's length, then the
// payload. The length is written through an FNetWriter so that it has the same encoding as other
// unsigned values on the wire.
std::vector<uint8> NetFuzzMessage(uint8 Type, const FNetWriter& Payload)
{
    std::vector<uint8> Out;
    Out.push_back(Type);
    FNetWriter Length;
    Length.WriteUInt(Payload.Num());
    Out.insert(Out.end(), Length.GetData().begin(), Length.GetData().end());
    Out.insert(Out.end(), Payload.GetData().begin(), Payload.GetData().end());
    return Out;
}

// The order of the fields is the wire format of a call: target GUID, component name, function id,
// parameters. An empty component name addresses the actor itself. The parameters go in as raw
// bytes with no length of their own.
std::vector<uint8> NetFuzzRpc(uint32 GUID, const FString& Component, const FRemoteFunction& Function, const FNetWriter& Params)
{
    FNetWriter Payload;
    Payload.WriteUInt(GUID);
    Payload.WriteString(Component);
    Payload.WriteUInt(Function.GetId());
    Payload.WriteBytes(Params.GetData().data(), Params.Num());
    return NetFuzzMessage(ENetMessage::Rpc, Payload);
}

// Alters a packet in place in one of six ways. The packet may be empty on entry, since an earlier
// mutation can cut it to nothing, so the cases that pick a byte check for that first.
void NetFuzzMutate(std::vector<uint8>& Bytes, FRandomStream& Random)
{
    switch (Random.RandRange(0, 5))
    {
    case 0: // flip bytes
        // XOR with a value from 1 to 255 changes the chosen byte on each flip; a zero would leave
        // it as it was. The emptiness test comes before the index, whose range would otherwise end
        // at -1.
        for (int32 N = Random.RandRange(1, 4); N > 0 && !Bytes.empty(); --N)
            Bytes[static_cast<size_t>(Random.RandRange(0, static_cast<int32>(Bytes.size()) - 1))] ^= static_cast<uint8>(Random.RandRange(1, 255));
        break;
    case 1: // truncate
        // The new size runs from 0 to the present size, so the result may be an empty packet or
        // the packet unchanged.
        Bytes.resize(static_cast<size_t>(Random.RandRange(0, static_cast<int32>(Bytes.size()))));
        break;
    case 2: // grow with junk
        for (int32 N = Random.RandRange(1, 64); N > 0; --N) Bytes.push_back(static_cast<uint8>(Random.RandRange(0, 255)));
        break;
    case 3: // a huge size field somewhere
    {
        const size_t At = Bytes.empty() ? 0 : static_cast<size_t>(Random.RandRange(0, static_cast<int32>(Bytes.size()) - 1));
        const uint8 Huge[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01};
        // The bytes are inserted rather than written over, so what followed is shifted and gets
        // read as other fields. Between 1 and 10 of them are used.
        Bytes.insert(Bytes.begin() + static_cast<std::ptrdiff_t>(At), Huge, Huge + Random.RandRange(1, 10));
        break;
    }
    case 4: // another message type
        if (!Bytes.empty()) Bytes[0] = static_cast<uint8>(Random.RandRange(0, 16));
        break;
    default: // pure noise
        Bytes.resize(static_cast<size_t>(Random.RandRange(0, 96)));
        for (uint8& B : Bytes) B = static_cast<uint8>(Random.RandRange(0, 255));
        break;
    }
}

int32 NetFuzzCountActors(UWorld* World)
{
    int32 Count = 0;
    for (TActorIterator<AActor> It(World); It; ++It) ++Count;
    return Count;
}
} // namespace

// Sends 6000 packets straight into the driver on connections that own nothing, then compares the
// server with its state before. Real client A is there to own the target, and to show at the end
// that its session went on undisturbed.
TEST(NetFuzz, RandomAndMutatedPacketsNeitherCrashNorChangeTheServer)
{
    FNetTestSession Net(TEXT("NetFuzzLevel"), nullptr, AKpNetTestGameMode::StaticClass());
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    UWorld* World = Net.ServerWorld();
    UNetDriver* Driver = Net.ServerDriver();
    // Owned by A: a stranger's calls on it must be refused, however they are dressed.
    AKpNetTestActor* Target = World->SpawnActor<AKpNetTestActor>(FVector(0, 0, 0), FRotator(0, 0, 0), [&] {
        FActorSpawnParameters Params;
        Params.Owner = Net.ServerControllerOf(A);
        return Params;
    }());
    Net.Step(10);
    const uint32 GUID = Driver->GetNetGUID(Target);
    // The seeds below name this GUID; without a real one they would not reach the actor at all.
    ASSERT_NE(GUID, 0u);

    FNetWriter AddParams, MottoParams, BumpParams;
    AddParams.WriteInt(5);
    MottoParams.WriteString(TEXT("hijacked"));
    NetQuantize::WriteVector(MottoParams, FVector(1, 2, 3), 1.0);
    BumpParams.WriteInt(2);
    // These are well formed, so a seed sent unmutated is stopped by ownership or connection state
    // and not by a decoding error.
    const std::vector<std::vector<uint8>> Seeds = {
        NetFuzzRpc(GUID, FString(), AKpNetTestActor::KpRpc_ServerAdd(), AddParams),
        NetFuzzRpc(GUID, FString(), AKpNetTestActor::KpRpc_ServerSetMotto(), MottoParams),
        NetFuzzRpc(GUID, TEXT("Probe"), UKpNetTestComponent::KpRpc_ServerBump(), BumpParams),
        NetFuzzRpc(GUID, FString(), AKpNetTestActor::KpRpc_ClientNote(), AddParams),
        NetFuzzMessage(ENetMessage::Heartbeat, FNetWriter()),
    };

    // A logged-in stranger (no player of its own), and a connection still in its handshake.
    UNetConnection* Stranger = NewObject<UNetConnection>(Driver);
    Stranger->Driver = Driver;
    Stranger->State = ENetConnectionState::Open;
    UNetConnection* Handshaking = NewObject<UNetConnection>(Driver);
    Handshaking->Driver = Driver;

    const int32 ActorsBefore = NetFuzzCountActors(World);
    // The fixed seed makes a run repeat the same packets, so a failure can be replayed.
    FRandomStream Random(20261219);
    for (int32 Round = 0; Round < 6000; ++Round)
    {
        std::vector<uint8> Packet = Seeds[static_cast<size_t>(Random.RandRange(0, static_cast<int32>(Seeds.size()) - 1))];
        // None to three mutations: with none, the untouched seed goes out.
        for (int32 M = Random.RandRange(0, 3); M > 0; --M) NetFuzzMutate(Packet, Random);
        // One round in four adds a second, mutated message, since a packet can carry several.
        if (Random.RandRange(0, 3) == 0)
        {
            std::vector<uint8> More = Seeds[0];
            NetFuzzMutate(More, Random);
            Packet.insert(Packet.end(), More.begin(), More.end());
        }
        UNetConnection* Into = (Round % 4 == 0) ? Handshaking : Stranger;
        // Counter and state are set afresh each round. Otherwise the connection would be closed
        // after too many unreadable messages, as shown at the end of this test, and the later
        // rounds would reach no decoder.
        Into->MalformedMessages = 0;
        Into->State = Into == Handshaking ? ENetConnectionState::Pending : ENetConnectionState::Open;
        Driver->ReceiveRawPacketForTest(Into, Packet.data(), Packet.size());
    }
    // Lets anything the packets may have queued take effect before the state is compared.
    Net.Step(2);
    EXPECT_EQ(NetFuzzCountActors(World), ActorsBefore);
    EXPECT_TRUE(Target->ServerReceived.IsEmpty());
    EXPECT_TRUE(Target->Motto.IsEmpty());
    EXPECT_TRUE(Target->Probe->ServerReceived.IsEmpty());
    EXPECT_EQ(Cast<AKpNetTestGameMode>(World->GetAuthGameMode())->LoggedIn.Num(), 1);
    EXPECT_NE(Net.ServerControllerOf(A), nullptr);

    // A real player that keeps sending what cannot be read is dropped.
    UNetConnection* Real = Driver->ClientConnections[0];
    const uint8 Junk[] = {0xee, 0x03, 0x01, 0x02, 0x03};
    // The <= sends one packet more than the limit, which is what closes the connection.
    for (int32 I = 0; I <= UNetDriver::MaxMalformedMessages; ++I) Driver->ReceiveRawPacketForTest(Real, Junk, sizeof(Junk));
    EXPECT_EQ(Real->State, ENetConnectionState::Closed);
    EXPECT_EQ(Cast<AKpNetTestGameMode>(World->GetAuthGameMode())->LoggedOut, (TArray<FString>{TEXT("A")}));
}

// The client trusts its server for far more than the server trusts a client, so no state is
// compared here: actors may well change or vanish. The test passes by running to its end.
TEST(NetFuzz, AClientSurvivesGarbageFromItsServer)
{
    FNetTestSession Net(TEXT("NetFuzzClientLevel"), nullptr, AKpNetTestGameMode::StaticClass());
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    AKpNetTestActor* Actor = Net.ServerWorld()->SpawnActor<AKpNetTestActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
    Actor->Items.Items.AddDefaulted_GetRef().Label = TEXT("x");
    ASSERT_TRUE(Net.StepUntil([&] { return Net.FindClientCopy(A, Actor) != nullptr; }));
    const uint32 GUID = Net.ServerDriver()->GetNetGUID(Actor);
    UNetDriver* Client = Net.ClientDriver(A);

    FRandomStream Random(77);
    // Giving up the connection is an accepted outcome, so the loop stops there. The pointer test
    // also guards the use of ServerConnection in the body.
    for (int32 Round = 0; Round < 3000 && Client->ServerConnection && !Client->HasFailed(); ++Round)
    {
        FNetWriter Payload;
        const uint8 Type = static_cast<uint8>(Random.RandRange(ENetMessage::ActorOpen, ENetMessage::Rpc));
        // About three payloads in four name the actor the client really has, so the noise after
        // the GUID gets as far as that actor's own decoding. The rest name a number from 0 to
        // 1000.
        Payload.WriteUInt(Random.RandRange(0, 3) == 0 ? Random.RandRange(0, 1000) : GUID);
        for (int32 N = Random.RandRange(0, 40); N > 0; --N) Payload.WriteByte(static_cast<uint8>(Random.RandRange(0, 255)));
        std::vector<uint8> Packet = NetFuzzMessage(Type, Payload);
        if (Random.RandRange(0, 2) == 0) NetFuzzMutate(Packet, Random);
        Client->ReceiveRawPacketForTest(Client->ServerConnection, Packet.data(), Packet.size());
    }
    Net.Step(5);
    SUCCEED();
}

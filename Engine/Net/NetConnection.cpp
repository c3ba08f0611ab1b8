/*
 * Packs outgoing messages into a connection's reliable and unreliable buffers, reports the peer's
 * address and round trip, and passes flush and close on to the owning driver. QueueMessage sends
 * nothing itself: the bytes wait until the driver's SendConnection cuts them into packets.
 */
#include "Engine/Net/NetConnection.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Framework/PlayerController.h"

#include <enet/enet.h>

KP_IMPLEMENT_CLASS(UNetConnection)

FString UNetConnection::LowLevelGetRemoteAddress(bool bAppendPort) const
{
    ENetAddress Address;
    Address.host = RemoteHost;
    Address.port = RemotePort;
    char Text[64] = {0};
    if (enet_address_get_host_ip(&Address, Text, sizeof(Text)) != 0) return FString();
    return bAppendPort ? FString::Printf(TEXT("%s:%d"), Text, int32(RemotePort)) : FString(Text);
}

double UNetConnection::GetAverageRoundTripSeconds() const
{
    return Peer ? static_cast<ENetPeer*>(Peer)->roundTripTime / 1000.0 : 0.0;
}

void UNetConnection::QueueMessage(uint8 Type, const FNetWriter& Payload, bool bReliable)
{
    QueueMessage(Type, Payload.GetData().data(), Payload.Num(), bReliable);
}

void UNetConnection::QueueMessage(uint8 Type, const uint8* Data, size_t Size, bool bReliable)
{
    if (State == ENetConnectionState::Closed) return;
    std::vector<uint8>& Out = bReliable ? ReliableOut : UnreliableOut;
    Out.push_back(Type);
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow: a Size of 300 becomes 0xAC 0x02. SendConnection reads it back to find where each
    // message ends.
    uint64 Length = Size;
    while (Length >= 0x80)
    {
        Out.push_back(static_cast<uint8>(Length | 0x80));
        Length >>= 7;
    }
    Out.push_back(static_cast<uint8>(Length));
    Out.insert(Out.end(), Data, Data + Size);
}

void UNetConnection::FlushNet()
{
    if (Driver) Driver->FlushConnection(this);
}

void UNetConnection::Close()
{
    if (Driver) Driver->CloseConnection(this);
}

void UNetConnection::SetPlayerController(APlayerController* InController)
{
    PlayerControllerWeak = InController;
    PlayerController = InController;
}

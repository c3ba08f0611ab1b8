#pragma once
// Remote calls on actors and their components. In the class body:
//
//   KP_RPC(ServerSendChat)                        // callers write ServerSendChat(Text)
//   void ServerSendChat_Implementation(const FString& Text);
//
// and once in the .cpp:
//
//   KP_IMPLEMENT_RPC(UMyComponent, ServerSendChat, Server, Reliable)
//
// A server call made on a client travels to the server when this machine's player owns the actor (else
// it is dropped); on the server it runs there. A client call made on the server travels to the owning
// player's machine (and runs on the server itself when the owner is local or there is none). A
// multicast runs on the server and on every client that has the actor. Reliable calls arrive, in the
// order they were made; unreliable ones may be lost. The server runs a server call only when it comes
// from the connection that owns the actor.
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/NetTypes.h"

#include <tuple>
#include <type_traits>

namespace ERemoteReliability
{
constexpr bool Reliable = true;
constexpr bool Unreliable = false;
} // namespace ERemoteReliability

class FRemoteFunction
{
public:
    using FReceiveFn = bool (*)(UObject* Target, FNetReader& Reader);

    FString Name; // "Class.Function"
    UClass* (*OwnerClass)() = nullptr;
    ERemoteCallKind Kind = ERemoteCallKind::Server;
    bool bReliable = true;
    // Reads the parameters and runs the call; false (and nothing run) on a malformed message.
    FReceiveFn Receive = nullptr;

    // The same on every machine of one build: the rank of the name among all remote functions.
    uint32 GetId() const;
    static const FRemoteFunction& Register(const char* ClassName, const char* FunctionName, UClass* (*InOwnerClass)(),
                                           ERemoteCallKind InKind, bool bInReliable, FReceiveFn InReceive);
    static const FRemoteFunction* FindById(uint32 Id);
};

namespace NetRemote
{
enum ERoute : uint8
{
    Drop = 0,
    Local = 1,
    Remote = 2
};
// Where a call made here goes.
uint8 Route(UObject* Target, const FRemoteFunction& Function);
INetObjectResolver* GetResolver(UObject* Target);
void Send(UObject* Target, const FRemoteFunction& Function, const FNetWriter& Parameters);
} // namespace NetRemote

template <typename F>
struct TRemoteCallTraits;
template <typename C, typename... P>
struct TRemoteCallTraits<void (C::*)(P...)>
{
    using Class = C;
    using Args = std::tuple<std::decay_t<P>...>;
};

template <auto Impl, typename SelfType, typename... ArgTypes>
void KpCallRemote(SelfType* This, const FRemoteFunction& Function, ArgTypes&&... Args)
{
    using Traits = TRemoteCallTraits<decltype(Impl)>;
    typename Traits::Args Params(std::forward<ArgTypes>(Args)...);
    const uint8 Route = NetRemote::Route(This, Function);
    if (Route & NetRemote::Remote)
    {
        FNetWriter Writer;
        Writer.Resolver = NetRemote::GetResolver(This);
        std::apply([&](const auto&... P) { (TNetSerializer<std::decay_t<decltype(P)>>::Write(Writer, P), ...); }, Params);
        NetRemote::Send(This, Function, Writer);
    }
    if (Route & NetRemote::Local)
        std::apply([&](auto&... P) { (static_cast<typename Traits::Class*>(This)->*Impl)(P...); }, Params);
}

template <auto Impl>
bool KpReceiveRemote(UObject* Target, FNetReader& Reader)
{
    using Traits = TRemoteCallTraits<decltype(Impl)>;
    typename Traits::Args Params{};
    const bool bOk = std::apply([&](auto&... P) { return (TNetSerializer<std::decay_t<decltype(P)>>::Read(Reader, P) && ... && true); }, Params);
    if (!bOk || !Reader.AtEnd()) return false;
    std::apply([&](auto&... P) { (static_cast<typename Traits::Class*>(Target)->*Impl)(P...); }, Params);
    return true;
}

#define KP_RPC(Name)                                                                                                   \
    template <typename... KpArgs>                                                                                      \
    void Name(KpArgs&&... Args)                                                                                        \
    {                                                                                                                  \
        KpCallRemote<&ThisClass::Name##_Implementation>(this, ThisClass::KpRpc_##Name(), std::forward<KpArgs>(Args)...); \
    }                                                                                                                  \
    static const FRemoteFunction& KpRpc_##Name();

#define KP_IMPLEMENT_RPC(ClassType, Name, Kind, Reliability)                                                           \
    const FRemoteFunction& ClassType::KpRpc_##Name()                                                                   \
    {                                                                                                                  \
        static const FRemoteFunction& Function =                                                                       \
            FRemoteFunction::Register(#ClassType, #Name, &ClassType::StaticClass, ERemoteCallKind::Kind,               \
                                      ERemoteReliability::Reliability, &KpReceiveRemote<&ClassType::Name##_Implementation>); \
        return Function;                                                                                               \
    }                                                                                                                  \
    [[maybe_unused]] static const FRemoteFunction& KpRpcRegistrar_##ClassType##_##Name = ClassType::KpRpc_##Name();

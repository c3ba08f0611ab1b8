/*
 * Keeps the registry of remote functions and decides where a call made on this machine runs.
 * Registration appends to the registry; the first id lookup afterwards sorts it by name, and a
 * function's id is its index in that order. For a call, the route comes first, and parameters go
 * to the net driver when its Remote bit is set.
 */
#include "Engine/Net/RemoteCall.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetDriver.h"

#include <algorithm>
#include <memory>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogNetRemote, Log, All);

namespace
{
// Functions owns the records in order of registration; ById borrows them in order of name and is
// valid only while bSorted holds.
struct FRemoteFunctionRegistry
{
    // Held by pointer so that a record keeps its address when the vector grows: Register hands out
    // references that callers keep.
    std::vector<std::unique_ptr<FRemoteFunction>> Functions;
    std::vector<const FRemoteFunction*> ById;
    bool bSorted = false;

    void Sort()
    {
        if (bSorted) return;
        ById.clear();
        for (const auto& Function : Functions) ById.push_back(Function.get());
        std::sort(ById.begin(), ById.end(), [](const FRemoteFunction* A, const FRemoteFunction* B) { return A->Name.Std() < B->Name.Std(); });
        bSorted = true;
    }
};

FRemoteFunctionRegistry& RemoteFunctionRegistry()
{
    static FRemoteFunctionRegistry Registry;
    return Registry;
}

// A component counts as its owning actor, so ownership and world are judged by that actor. Other
// objects give null, and their calls are dropped.
AActor* RemoteCallActorOf(UObject* Target)
{
    if (AActor* Actor = Cast<AActor>(Target)) return Actor;
    if (UActorComponent* Component = Cast<UActorComponent>(Target)) return Component->GetOwner();
    return nullptr;
}
} // namespace

const FRemoteFunction& FRemoteFunction::Register(const char* ClassName, const char* FunctionName, UClass* (*InOwnerClass)(),
                                                 ERemoteCallKind InKind, bool bInReliable, FReceiveFn InReceive)
{
    FRemoteFunctionRegistry& Registry = RemoteFunctionRegistry();
    auto Function = std::make_unique<FRemoteFunction>();
    Function->Name = FString::Printf(TEXT("%s.%s"), ClassName, FunctionName);
    Function->OwnerClass = InOwnerClass;
    Function->Kind = InKind;
    Function->bReliable = bInReliable;
    Function->Receive = InReceive;
    Registry.Functions.push_back(std::move(Function));
    // A new name can shift the ranks: with A.X and C.X as 0 and 1, adding B.X moves C.X to 2. An
    // id taken earlier must not be kept across a registration.
    Registry.bSorted = false;
    return *Registry.Functions.back();
}

uint32 FRemoteFunction::GetId() const
{
    FRemoteFunctionRegistry& Registry = RemoteFunctionRegistry();
    Registry.Sort();
    // The comparison must match the one in Sort, or the binary search would miss. The function
    // itself is in the list, so the position found is its rank.
    const auto Found = std::lower_bound(Registry.ById.begin(), Registry.ById.end(), this,
                                        [](const FRemoteFunction* A, const FRemoteFunction* B) { return A->Name.Std() < B->Name.Std(); });
    return static_cast<uint32>(Found - Registry.ById.begin());
}

const FRemoteFunction* FRemoteFunction::FindById(uint32 Id)
{
    FRemoteFunctionRegistry& Registry = RemoteFunctionRegistry();
    Registry.Sort();
    // An id beyond the list gives null, which the caller has to check.
    return Id < Registry.ById.size() ? Registry.ById[Id] : nullptr;
}

uint8 NetRemote::Route(UObject* Target, const FRemoteFunction& Function)
{
    AActor* Actor = RemoteCallActorOf(Target);
    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    if (!World || Actor->IsActorBeingDestroyed()) return Drop;
    const ENetMode Mode = World->GetNetMode();
    UNetDriver* Driver = World->GetNetDriver();
    switch (Function.Kind)
    {
    case ERemoteCallKind::Server:
        // Any mode but client runs the call in place, with or without a driver.
        if (Mode != NM_Client) return Local;
        // The owning connection is what lets a client send; without it the call is dropped with a
        // warning.
        if (Driver && Driver->GetOwningConnection(Actor)) return Remote;
        UE_LOG(LogNetRemote, Warning, TEXT("%s on %s dropped: this player does not own it"), *Function.Name, *Actor->GetName());
        return Drop;
    case ERemoteCallKind::Client:
        if (Mode == NM_Client || !Driver) return Local;
        // No owning connection means no other machine to send to, so the call runs here.
        return Driver->GetOwningConnection(Actor) ? Remote : Local;
    case ERemoteCallKind::NetMulticast:
        if (Mode == NM_Client || !Driver) return Local;
        // Both bits, 1 | 2 = 3: KpCallRemote sends the call first and then runs it here.
        return Local | Remote;
    }
    return Drop;
}

INetObjectResolver* NetRemote::GetResolver(UObject* Target)
{
    AActor* Actor = RemoteCallActorOf(Target);
    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    // The driver itself serves as the resolver that turns object parameters into net ids.
    return World ? World->GetNetDriver() : nullptr;
}

void NetRemote::Send(UObject* Target, const FRemoteFunction& Function, const FNetWriter& Parameters)
{
    AActor* Actor = RemoteCallActorOf(Target);
    UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    // Route sets Remote only when there is a driver, so a call routed that way finds one here;
    // without a driver nothing is sent.
    if (UNetDriver* Driver = World ? World->GetNetDriver() : nullptr) Driver->SendRemoteCall(Target, Function, Parameters);
}

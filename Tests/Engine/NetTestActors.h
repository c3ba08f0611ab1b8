/*
 * Declares an actor, a component, a fast array, a game mode and a world subsystem whose state
 * shows what the network layer delivered. Remote call bodies append their argument to a list, bump
 * a counter or set a replicated field, and notifications record the values they saw. Separate
 * lists for server, client and multicast calls show by which route a value came.
 */
#pragma once
// Small replicated classes the networking tests drive on a server and its clients.
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Net/FastArraySerializer.h"
#include "Engine/Net/LifetimeProperty.h"
#include "Engine/Net/RemoteCall.h"

// Needed ahead of the item because its callbacks take the array by reference, while the array
// holds items by value and so must come second.
struct FKpNetTestArray;

struct FKpNetTestItem : FFastArraySerializerItem
{
    KP_STRUCT(FKpNetTestItem)
    FString Label;
    int32 Value = 0;

    // The three callbacks get the owning array, which is where they leave this item's Label.
    void PostReplicatedAdd(const FKpNetTestArray& InArray);
    void PostReplicatedChange(const FKpNetTestArray& InArray);
    void PreReplicatedRemove(const FKpNetTestArray& InArray);
};

struct FKpNetTestArray : FFastArraySerializer
{
    KP_STRUCT(FKpNetTestArray)
    TArray<FKpNetTestItem> Items;
    // Receiving side: what the callbacks saw.
    mutable TArray<FString> Added, Changed, Removed;

    // Passing *this along with Items gives the serializer the array to hand to the item callbacks,
    // so their logs land in this same object.
    bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
    {
        return FFastArraySerializer::FastArrayDeltaSerialize<FKpNetTestItem, FKpNetTestArray>(Items, DeltaParms, *this);
    }
};

class UKpNetTestComponent : public UActorComponent
{
    KP_CLASS(UKpNetTestComponent, UActorComponent)

public:
    // Set in the constructor, so a component replicates without the actor that creates it asking
    // for it.
    UKpNetTestComponent() { SetIsReplicatedByDefault(true); }
    int32 Level = 0;
    TArray<int32> ServerReceived;

    // Callers use ServerBump; the _Implementation body is what runs on the receiving side. The
    // .cpp file registers the call as server-bound and reliable.
    KP_RPC(ServerBump)
    void ServerBump_Implementation(int32 Amount) { ServerReceived.Add(Amount); }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};

class AKpNetTestActor : public AActor
{
    KP_CLASS(AKpNetTestActor, AActor)

public:
    AKpNetTestActor();

    int32 Score = 0;
    int32 OwnerSecret = 0;
    int32 SeenByOthers = 0;
    int32 FirstValue = 0;
    FString Motto;
    FKpNetTestArray Items;
    // Created as a default subobject in the constructor, so it is null only until that has run.
    UKpNetTestComponent* Probe = nullptr;

    // Notifications on clients: (old, new) pairs.
    TArray<TPair<int32, int32>> ScoreNotifies;
    // Called once Score already holds the new value, with the old one as argument: a change from 0
    // to 5 adds the pair (0, 5).
    void OnRep_Score(const int32& OldScore) { ScoreNotifies.Add(TPair<int32, int32>(OldScore, Score)); }

    TArray<int32> ServerReceived;
    TArray<int32> ClientReceived;
    TArray<int32> MulticastReceived;
    // A count, not a list: ServerPing is registered as unreliable, so calls may be lost and the
    // total can be lower than the number sent.
    int32 UnreliableReceived = 0;

    KP_RPC(ServerAdd)
    void ServerAdd_Implementation(int32 Amount) { ServerReceived.Add(Amount); }
    // Both arguments travel, but only Text is kept. Motto is itself replicated, so a value set
    // here on the server goes back out to clients.
    KP_RPC(ServerSetMotto)
    void ServerSetMotto_Implementation(const FString& Text, FVector_NetQuantize Where) { Motto = Text; }
    KP_RPC(ServerPing)
    void ServerPing_Implementation(int32 Sequence) { ++UnreliableReceived; }
    KP_RPC(ClientNote)
    void ClientNote_Implementation(int32 Value) { ClientReceived.Add(Value); }
    KP_RPC(MulticastShout)
    void MulticastShout_Implementation(int32 Value) { MulticastReceived.Add(Value); }

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};

// Refuses the player named "Refused" with the text the tests look for.
class AKpNetTestGameMode : public AGameModeBase
{
    KP_CLASS(AKpNetTestGameMode, AGameModeBase)

public:
    void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override;
    // One entry per login or logout, in call order, empty when the controller had no PlayerState.
    TArray<FString> LoggedIn, LoggedOut;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;
};

// Made only in worlds that serve (the question is asked with the net mode already set).
class UKpNetServerOnlySubsystem : public UWorldSubsystem
{
    KP_CLASS(UKpNetServerOnlySubsystem, UWorldSubsystem)

public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
};

/*
 * Supplies the replicated field lists, remote call registrations and hook bodies of the networking
 * test classes. What happens is written into plain arrays that can be read afterwards: item
 * callbacks log labels into the array they are handed, and the game mode logs player names.
 * Whether the subsystem exists depends on the net mode of its world.
 */
#include "NetTestActors.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"

KP_BEGIN_STRUCT(FKpNetTestItem)
KP_PROPERTY(Label, Plain)
KP_PROPERTY(Value, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKpNetTestArray)
KP_END_STRUCT()

void FKpNetTestItem::PostReplicatedAdd(const FKpNetTestArray& InArray) { InArray.Added.Add(Label); }
// The array comes in as const; the log can still grow because the three label lists are mutable.
void FKpNetTestItem::PostReplicatedChange(const FKpNetTestArray& InArray) { InArray.Changed.Add(Label); }
void FKpNetTestItem::PreReplicatedRemove(const FKpNetTestArray& InArray) { InArray.Removed.Add(Label); }

KP_IMPLEMENT_CLASS(UKpNetTestComponent)
KP_IMPLEMENT_RPC(UKpNetTestComponent, ServerBump, Server, Reliable)

void UKpNetTestComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    // The base list goes in first, so the inherited replicated fields stay alongside Level.
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UKpNetTestComponent, Level);
}

KP_IMPLEMENT_CLASS(AKpNetTestActor)
KP_IMPLEMENT_RPC(AKpNetTestActor, ServerAdd, Server, Reliable)
KP_IMPLEMENT_RPC(AKpNetTestActor, ServerSetMotto, Server, Reliable)
KP_IMPLEMENT_RPC(AKpNetTestActor, ServerPing, Server, Unreliable)
KP_IMPLEMENT_RPC(AKpNetTestActor, ClientNote, Client, Reliable)
KP_IMPLEMENT_RPC(AKpNetTestActor, MulticastShout, NetMulticast, Reliable)

AKpNetTestActor::AKpNetTestActor()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    // Probe replicates as well, because its own constructor turns that on.
    Probe = CreateDefaultSubobject<UKpNetTestComponent>(TEXT("Probe"));
    bReplicates = true;
    NetUpdateFrequency = 60.f;
}

void AKpNetTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME_USING(AKpNetTestActor, Score, OnRep_Score);
    DOREPLIFETIME_CONDITION(AKpNetTestActor, OwnerSecret, COND_OwnerOnly);
    // Mirror image of the line above: a connection gets OwnerSecret if it owns the actor and
    // SeenByOthers if it does not.
    DOREPLIFETIME_CONDITION(AKpNetTestActor, SeenByOthers, COND_SkipOwner);
    // Sent with the initial state only, so a later change on the server does not reach clients
    // that already have the actor.
    DOREPLIFETIME_CONDITION(AKpNetTestActor, FirstValue, COND_InitialOnly);
    DOREPLIFETIME(AKpNetTestActor, Motto);
    DOREPLIFETIME(AKpNetTestActor, Items);
}

KP_IMPLEMENT_CLASS(AKpNetTestGameMode)

void AKpNetTestGameMode::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
    // Runs after the base, so for this name the text replaces whatever the base wrote; for other
    // names the base's answer stands.
    if (UGameplayStatics::ParseOption(Options, TEXT("Name")) == TEXT("Refused")) ErrorMessage = TEXT("KPJOIN:SessionFull:No room for you today.");
}

void AKpNetTestGameMode::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
    // A missing PlayerState adds an empty name, so the list still grows by one per login.
    // NewPlayer itself must not be null.
    LoggedIn.Add(NewPlayer->PlayerState ? NewPlayer->PlayerState->GetPlayerName() : FString());
}

void AKpNetTestGameMode::Logout(AController* Exiting)
{
    // The name is read before the base handles the logout, while the controller is still as the
    // caller passed it.
    LoggedOut.Add(Exiting && Exiting->PlayerState ? Exiting->PlayerState->GetPlayerName() : FString());
    Super::Logout(Exiting);
}

KP_IMPLEMENT_CLASS(UKpNetServerOnlySubsystem)

bool UKpNetServerOnlySubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    // The cast gives null for an outer that is not a world, so World is tested before its net mode
    // is read. Standalone and client worlds get false.
    return Super::ShouldCreateSubsystem(Outer) && World &&
           (World->GetNetMode() == NM_DedicatedServer || World->GetNetMode() == NM_ListenServer);
}

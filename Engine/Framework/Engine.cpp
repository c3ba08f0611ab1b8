/*
 * Holds the engine-wide object behind GEngine and the services that reach across worlds: timed
 * on-screen messages, world lookup from a context object, failure events and travel requests. The
 * Handle functions log a failure, broadcast it to listeners and, for a network failure on the
 * client side, send the game instance back to its default map. The Broadcast functions only raise
 * the event.
 */
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(UEngine)

DEFINE_LOG_CATEGORY(LogEngine);

UEngine* GEngine = nullptr;

UEngine* UEngine::EnsureCreated()
{
    // Creates the engine on the first call only; later calls return the same object.
    if (!GEngine) GEngine = NewObject<UEngine>(nullptr, FName(TEXT("GameEngine")));
    return GEngine;
}

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D& TextScale)
{
    UE_LOG(LogEngine, Display, TEXT("%s"), *DebugMessage);
    FOnScreenDebugMessage Message{Key, TimeToDisplay, DisplayColor, DebugMessage};
    // Key -1 marks a message without identity, which is added each time. Any other key updates its
    // existing message in place, restarting its time and keeping its position, so bNewerOnTop
    // matters only for new entries.
    if (Key != -1)
    {
        for (FOnScreenDebugMessage& Existing : OnScreenMessages)
        {
            if (Existing.Key == Key)
            {
                Existing = Message;
                return;
            }
        }
    }
    if (bNewerOnTop) OnScreenMessages.Insert(Message, 0);
    else OnScreenMessages.Add(Message);
}

void UEngine::TickOnScreenMessages(float DeltaSeconds)
{
    // Time is taken off before expiry is tested: a message with 1 second left goes on the second
    // tick of 0.5 seconds, when it reaches exactly 0.
    for (FOnScreenDebugMessage& Message : OnScreenMessages) Message.TimeToDisplay -= DeltaSeconds;
    OnScreenMessages.RemoveAll([](const FOnScreenDebugMessage& M) { return M.TimeToDisplay <= 0.f; });
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
    UWorld* World = Object ? Object->GetWorld() : nullptr;
    // ReturnNull makes a missing world an ordinary, silent answer. The other modes log it, and
    // Assert also stops at the check.
    if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
    {
        UE_LOG(LogEngine, Warning, TEXT("No world for context object %s"), Object ? *Object->GetName() : "None");
        check(ErrorMode != EGetWorldErrorMode::Assert);
    }
    return World;
}

UWorld* UEngine::GetCurrentPlayWorld() const
{
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}

void UEngine::BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString)
{
    NetworkFailureEvent.Broadcast(World, NetDriver, FailureType, ErrorString);
}

void UEngine::BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString)
{
    TravelFailureEvent.Broadcast(InWorld, FailureType, ErrorString);
}

void UEngine::HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString)
{
    UE_LOG(LogEngine, Warning, TEXT("Network failure %s: %s"), ENetworkFailure::ToString(FailureType), *ErrorString);
    BroadcastNetworkFailure(World, NetDriver, FailureType, ErrorString);
    // A failure can arrive before there is a world, for example while connecting; the net driver
    // then supplies the game instance.
    UGameInstance* Instance = World ? World->GetGameInstance() : (NetDriver ? NetDriver->GetGameInstance() : nullptr);
    if (!Instance) return;
    // No world counts as the client side. With a world, only a client leaves for the default map;
    // other net modes stop after the log and the broadcast.
    const bool bClientSide = !World || World->GetNetMode() == NM_Client;
    if (bClientSide) Instance->ReturnToDefaultMap(NetDriver);
}

void UEngine::HandleTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString)
{
    UE_LOG(LogEngine, Warning, TEXT("Travel failure %s: %s"), ETravelFailure::ToString(FailureType), *ErrorString);
    BroadcastTravelFailure(InWorld, FailureType, ErrorString);
}

void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType)
{
    // Without a world the request goes to the engine's own game instance, and with no instance at
    // all it is dropped.
    UGameInstance* Instance = InWorld ? InWorld->GetGameInstance() : GameInstance;
    if (Instance) Instance->RequestTravel(FString(NextURL));
}

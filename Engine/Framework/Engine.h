#pragma once
#include "Engine/Net/NetTypes.h"
// The engine object: on-screen debug messages (which also reach the log, so tests can read them) and
// finding the world of a context object.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/EngineTypes.h"
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

class UGameInstance;
class UNetDriver;
class UWorld;

DECLARE_MULTICAST_DELEGATE_FourParams(FOnNetworkFailure, UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnTravelFailure, UWorld*, ETravelFailure::Type, const FString&);

struct FOnScreenDebugMessage
{
    int32 Key = -1;
    float TimeToDisplay = 0.f;
    FColor DisplayColor;
    FString Message;
};

class UEngine : public UObject
{
    KP_CLASS(UEngine, UObject)

public:
    // Makes GEngine if there is none yet.
    static UEngine* EnsureCreated();

    // Key -1 always adds; another key replaces the message shown under it.
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1, 1));
    void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1, 1))
    {
        AddOnScreenDebugMessage(static_cast<int32>(Key), TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
    }
    void ClearOnScreenDebugMessages() { OnScreenMessages.Reset(); }
    const TArray<FOnScreenDebugMessage>& GetOnScreenDebugMessages() const { return OnScreenMessages; }
    void TickOnScreenMessages(float DeltaSeconds);

    UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode = EGetWorldErrorMode::LogAndReturnNull) const;
    UWorld* GetWorldFromContextObjectChecked(const UObject* Object) const { return GetWorldFromContextObject(Object, EGetWorldErrorMode::Assert); }
    // The game instance's current world.
    UWorld* GetCurrentPlayWorld() const;

    UGameInstance* GameInstance = nullptr;

    // Network and travel failures: every listener hears them (with the world they happened in, null for
    // a connection that had no world yet).
    FOnNetworkFailure& OnNetworkFailure() { return NetworkFailureEvent; }
    FOnTravelFailure& OnTravelFailure() { return TravelFailureEvent; }
    void BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString);
    void BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString);
    // A client's connection failed: tell the listeners, then go back to the default map.
    void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString);
    void HandleTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString);
    // Travel of the world's game instance at the end of the frame: a level ("L_World?listen") or a
    // server to join ("127.0.0.1:7777?Name=A").
    void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType);

private:
    TArray<FOnScreenDebugMessage> OnScreenMessages;
    FOnNetworkFailure NetworkFailureEvent;
    FOnTravelFailure TravelFailureEvent;
};

extern UEngine* GEngine;

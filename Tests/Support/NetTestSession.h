#pragma once
// An in-process network session for tests: one server world and any number of client worlds, each in
// its own game instance, talking over real ENet sockets on 127.0.0.1 (the server takes a free port).
// Every Step ticks the server, then each client, one fixed frame; StepUntil stops when a condition
// holds or a frame and time cap passes, so tests stay bounded.
//
//   FNetTestSession Net(TEXT("NetLevel"), [](UWorld& World) { World.SpawnActor<AMyPlaced>(); });
//   ASSERT_TRUE(Net.StartServer());
//   const int32 A = Net.AddClient(TEXT("?Name=A"));
//   ASSERT_TRUE(Net.WaitForJoin(A));
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetTypes.h"

class APlayerController;
class UNetConnection;
class UNetDriver;

class FNetTestSession
{
public:
    // The level both sides open (its spawns count as placed actors). GameModeClass: the server's.
    FNetTestSession(const FString& InLevelName, TFunction<void(UWorld&)> Build, UClass* GameModeClass = nullptr);
    ~FNetTestSession();
    FNetTestSession(const FNetTestSession&) = delete;
    FNetTestSession& operator=(const FNetTestSession&) = delete;

    // A dedicated server unless bListen (then with a local player). Options are added to the URL.
    bool StartServer(bool bListen = false, const FString& Options = FString());
    // Starts a client joining with the options ("?Name=A"); returns its index.
    int32 AddClient(const FString& Options);
    // Steps until the client has its player controller from the server.
    bool WaitForJoin(int32 Client, int32 MaxFrames = 600);
    // Removes a client (its game shuts down and disconnects).
    void RemoveClient(int32 Client);

    void Step(int32 Frames = 1);
    bool StepUntil(const TFunction<bool()>& Predicate, int32 MaxFrames = 600, double MaxSeconds = 10.0);
    // A paused client is not ticked (it goes silent).
    void SetClientPaused(int32 Client, bool bPaused) { Clients[Client].bPaused = bPaused; }

    UWorld* ServerWorld() const { return Server ? Server->GetWorld() : nullptr; }
    UNetDriver* ServerDriver() const;
    int32 GetPort() const { return Port; }
    UGameInstance* ClientInstance(int32 Client) const { return Clients[Client].Instance; }
    UWorld* ClientWorld(int32 Client) const;
    UNetDriver* ClientDriver(int32 Client) const;
    // The client's own player controller (on the client).
    APlayerController* ClientController(int32 Client) const;
    // That client's player controller on the server.
    APlayerController* ServerControllerOf(int32 Client) const;
    // Finds the client's copy of a server actor (by net id).
    template <typename T>
    T* ClientCopy(int32 Client, const AActor* ServerActor) const
    {
        return Cast<T>(FindClientCopy(Client, ServerActor));
    }
    AActor* FindClientCopy(int32 Client, const AActor* ServerActor) const;

    // Network failures seen by each client, in order.
    struct FFailure
    {
        ENetworkFailure::Type Type;
        FString Message;
    };
    TArray<FFailure> ClientFailures(int32 Client) const;

    float FixedDt = 1.f / 60.f;
    // The map a failed client returns to.
    static constexpr const TCHAR* EntryLevel = TEXT("NetTestEntry");

private:
    struct FClient
    {
        UGameInstance* Instance = nullptr;
        FString Name;
        bool bPaused = false;
    };
    FString LevelName;
    UGameInstance* Server = nullptr;
    TArray<FClient> Clients;
    int32 Port = 0;
    FString SavedDefaultMap;
    FDelegateHandle FailureHandle;
    TArray<TPair<UGameInstance*, FFailure>> Failures;
};

/*
 * Runs a server and its clients as separate game instances in one process, talking over loopback
 * sockets and ticked by hand with a fixed time step. The constructor registers the level;
 * StartServer must then set Port before AddClient can build its address. Joining takes frames, so
 * tests call Step, StepUntil or WaitForJoin before the lookup methods can find controllers and
 * actor copies.
 */
#include "Support/NetTestSession.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Object/ObjectLifetime.h"

#include <chrono>
#include <thread>

FNetTestSession::FNetTestSession(const FString& InLevelName, TFunction<void(UWorld&)> Build, UClass* GameModeClass)
    : LevelName(InLevelName)
{
    // May run for a server's world or a client's, so Build must suit both. The game mode is set
    // only where the world is not a client's.
    UWorld::RegisterBuiltLevel(LevelName, [Build, GameModeClass](UWorld& World) {
        if (GameModeClass && World.GetNetMode() != NM_Client) World.GameModeOverride = GameModeClass;
        if (Build) Build(World);
    });
    UWorld::RegisterBuiltLevel(EntryLevel, [](UWorld&) {});
    // The default map is shared by the whole process; the destructor puts it back.
    SavedDefaultMap = UGameMapsSettings::GetGameDefaultMap();
    UGameMapsSettings::SetGameDefaultMap(EntryLevel);
    UEngine::EnsureCreated();
    // The handler captures this, so the destructor must remove it. That happens after the
    // shutdowns, so failures raised during them can still be recorded.
    FailureHandle = GEngine->OnNetworkFailure().AddLambda(
        [this](UWorld* World, UNetDriver* Driver, ENetworkFailure::Type Type, const FString& Message) {
            UGameInstance* Instance = World ? World->GetGameInstance() : (Driver ? Driver->GetGameInstance() : nullptr);
            Failures.Add(TPair<UGameInstance*, FFailure>(Instance, FFailure{Type, Message}));
        });
}

FNetTestSession::~FNetTestSession()
{
    for (int32 I = Clients.Num() - 1; I >= 0; --I) RemoveClient(I);
    if (Server)
    {
        Server->Shutdown();
        Server->MarkAsGarbage();
        Server = nullptr;
    }
    if (GEngine) GEngine->OnNetworkFailure().Remove(FailureHandle);
    UGameMapsSettings::SetGameDefaultMap(SavedDefaultMap);
    UWorld::UnregisterBuiltLevel(LevelName);
    FObjectLifetime::CollectGarbage();
}

bool FNetTestSession::StartServer(bool bListen, const FString& Options)
{
    Server = NewObject<UGameInstance>();
    Server->SetDedicatedServer(!bListen);
    Server->Init();
    // Port=0 has the system choose a free port, and the real number is read back from the driver.
    // Options is appended as it stands, so it brings its own "?".
    UWorld* World = Server->LoadMap(LevelName + TEXT("?listen?Port=0?MultiHome=127.0.0.1") + Options);
    UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
    Port = Driver ? Driver->GetLocalPort() : 0;
    return Port > 0;
}

int32 FNetTestSession::AddClient(const FString& Options)
{
    FClient Client;
    Client.Instance = NewObject<UGameInstance>();
    Client.Instance->Init();
    Client.Instance->LoadMap(FString::Printf(TEXT("127.0.0.1:%d%s"), Port, *Options));
    Clients.Add(Client);
    return Clients.Num() - 1;
}

void FNetTestSession::RemoveClient(int32 Index)
{
    if (!Clients.IsValidIndex(Index) || !Clients[Index].Instance) return;
    Clients[Index].Instance->Shutdown();
    Clients[Index].Instance->MarkAsGarbage();
    // The entry stays as an empty slot, so the other clients' indices remain valid and a second
    // removal does nothing.
    Clients[Index].Instance = nullptr;
}

void FNetTestSession::Step(int32 Frames)
{
    for (int32 F = 0; F < Frames; ++F)
    {
        // The server goes first: what a client sends during its tick is handled by the server no
        // earlier than the next frame.
        if (Server) Server->TickFrame(FixedDt);
        for (FClient& Client : Clients)
            if (Client.Instance && !Client.bPaused) Client.Instance->TickFrame(FixedDt);
        // Give the loopback a moment; the frames themselves are fixed and deterministic.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool FNetTestSession::StepUntil(const TFunction<bool()>& Predicate, int32 MaxFrames, double MaxSeconds)
{
    // Both limits apply. Predicate is checked before each step and once after the last: MaxFrames
    // = 3 allows three steps and four checks.
    const double Deadline = FPlatformTime::Seconds() + MaxSeconds;
    for (int32 F = 0; F < MaxFrames && FPlatformTime::Seconds() < Deadline; ++F)
    {
        if (Predicate()) return true;
        Step();
    }
    return Predicate();
}

bool FNetTestSession::WaitForJoin(int32 Client, int32 MaxFrames)
{
    return StepUntil([&] { return ClientController(Client) != nullptr && ServerControllerOf(Client) != nullptr; }, MaxFrames);
}

UNetDriver* FNetTestSession::ServerDriver() const
{
    return ServerWorld() ? ServerWorld()->GetNetDriver() : nullptr;
}

UWorld* FNetTestSession::ClientWorld(int32 Client) const
{
    return Clients.IsValidIndex(Client) && Clients[Client].Instance ? Clients[Client].Instance->GetWorld() : nullptr;
}

UNetDriver* FNetTestSession::ClientDriver(int32 Client) const
{
    UWorld* World = ClientWorld(Client);
    return World ? World->GetNetDriver() : nullptr;
}

APlayerController* FNetTestSession::ClientController(int32 Client) const
{
    UWorld* World = ClientWorld(Client);
    // A controller in a world that is not in client mode, such as one from before the join, does
    // not count.
    if (!World || World->GetNetMode() != NM_Client) return nullptr;
    ULocalPlayer* Player = Clients[Client].Instance->GetFirstGamePlayer();
    return Player ? Player->PlayerController : nullptr;
}

APlayerController* FNetTestSession::ServerControllerOf(int32 Client) const
{
    UNetDriver* Driver = ServerDriver();
    UNetDriver* ClientSide = ClientDriver(Client);
    if (!Driver || !ClientSide || !ClientSide->ServerConnection) return nullptr;
    // The server's connection whose remote port is this client's socket.
    for (UNetConnection* Connection : Driver->ClientConnections)
    {
        if (!Connection || Connection->State != ENetConnectionState::Open) continue;
        APlayerController* PC = Connection->GetPlayerController();
        APlayerController* Mine = ClientController(Client);
        // Pairs the two ends by object name, so the client's controller must exist before the
        // server's can be found.
        if (PC && Mine && PC->GetName() == Mine->GetName()) return PC;
    }
    return nullptr;
}

AActor* FNetTestSession::FindClientCopy(int32 Client, const AActor* ServerActor) const
{
    UNetDriver* Driver = ServerDriver();
    UNetDriver* ClientSide = ClientDriver(Client);
    if (!Driver || !ClientSide || !ServerActor) return nullptr;
    const uint32 GUID = Driver->GetNetGUID(ServerActor);
    // GUID 0 counts as no id to look up. Null also comes back when the client does not resolve the
    // id to an actor.
    return GUID ? Cast<AActor>(ClientSide->GetObjectFromNetGUID(GUID)) : nullptr;
}

TArray<FNetTestSession::FFailure> FNetTestSession::ClientFailures(int32 Client) const
{
    TArray<FFailure> Result;
    // Failures are keyed by instance, not by index, and come out in the order they were raised.
    for (const auto& Pair : Failures)
        if (Clients.IsValidIndex(Client) && Pair.Key == Clients[Client].Instance) Result.Add(Pair.Value);
    return Result;
}

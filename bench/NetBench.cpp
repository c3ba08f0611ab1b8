// A dedicated server with six clients in one process over 127.0.0.1 and 200 moving replicated actors:
// the server's replication time per frame and the bytes each client is sent.
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

// Opens a listening server and its clients on an empty level, waits for the joins, spawns the
// movers and then times whole frames in which the movers are shifted before the game instances
// tick. The timed loop steps the server and then the clients, so an iteration's time covers both
// sides, while the counters read replication time and sent bytes from the server's driver alone.
// Joining must come before the baseline of sent bytes, and so must the warm-up, or the traffic of
// connecting and opening actors would count as steady traffic.
class AKpNetBenchMover : public AActor
{
    KP_CLASS(AKpNetBenchMover, AActor)

public:
    AKpNetBenchMover()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
        bReplicates = true;
        bAlwaysRelevant = true;
        // At 60 frames a second this makes a mover due about every sixth frame. The update rate
        // worked out at the end repeats this 10, so the two must change together.
        NetUpdateFrequency = 10.f;
        SetReplicateMovement(true);
    }
};
KP_IMPLEMENT_CLASS(AKpNetBenchMover)

static void BM_NetServerSixClients200Movers(benchmark::State& State)
{
    constexpr int32 NumClients = 6;
    constexpr int32 NumMovers = 200;
    constexpr float Dt = 1.f / 60.f;
    UWorld::RegisterBuiltLevel(TEXT("NetBenchLevel"), [](UWorld&) {});
    UGameInstance* Server = NewObject<UGameInstance>();
    Server->SetDedicatedServer(true);
    Server->Init();
    // Port 0 lets the system pick a free port, so the clients below must ask the driver for the
    // real one.
    UWorld* World = Server->LoadMap(TEXT("NetBenchLevel?listen?Port=0?MultiHome=127.0.0.1"));
    UNetDriver* Driver = World->GetNetDriver();
    TArray<UGameInstance*> Clients;
    for (int32 C = 0; C < NumClients; ++C)
    {
        UGameInstance* Client = NewObject<UGameInstance>();
        Client->Init();
        Client->LoadMap(FString::Printf(TEXT("127.0.0.1:%d?Name=Bench%d"), Driver->GetLocalPort(), C));
        Clients.Add(Client);
    }
    auto StepAll = [&]() {
        Server->TickFrame(Dt);
        for (UGameInstance* Client : Clients) Client->TickFrame(Dt);
    };
    auto AllJoined = [&]() {
        for (UGameInstance* Client : Clients)
        {
            ULocalPlayer* Player = Client->GetFirstGamePlayer();
            if (!Player || !Player->PlayerController) return false;
        }
        return true;
    };
    // Gives up after 3000 rounds, which is 50 s of game time. The short sleep gives the sockets
    // some real time between steps.
    for (int32 F = 0; F < 3000 && !AllJoined(); ++F)
    {
        StepAll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!AllJoined())
    {
        State.SkipWithError("clients did not join");
        return;
    }
    TArray<AKpNetBenchMover*> Movers;
    for (int32 I = 0; I < NumMovers; ++I)
        Movers.Add(World->SpawnActor<AKpNetBenchMover>(FVector(I * 300.0, 0, 0), FRotator(0, 0, 0)));
    double Angle = 0.0;
    auto Move = [&]() {
        Angle += Dt;
        for (int32 I = 0; I < NumMovers; ++I)
        {
            // About 10 m/s, turning.
            const double A = Angle * 0.5 + I;
            Movers[I]->SetActorLocationAndRotation(FVector(I * 300.0 + std::cos(A) * 2000.0, std::sin(A) * 2000.0, 50.0),
                                                   FRotator(0, std::fmod(A * 57.2958 + 90.0, 360.0), 0));
        }
    };
    // Everything opened on every client first.
    for (int32 F = 0; F < 120; ++F)
    {
        Move();
        StepAll();
    }

    uint64 BytesBefore = 0;
    for (UNetConnection* Connection : Driver->ClientConnections) BytesBefore += Connection->OutBytes;
    double ReplicationSeconds = 0.0;
    int64 Frames = 0;
    for (auto _ : State)
    {
        Move();
        StepAll();
        ReplicationSeconds += Driver->LastReplicationSeconds;
        ++Frames;
    }
    uint64 BytesAfter = 0;
    for (UNetConnection* Connection : Driver->ClientConnections) BytesAfter += Connection->OutBytes;
    // Game time, not wall time: 600 frames make 10 s however long they took to run.
    const double SimulatedSeconds = Frames * Dt;
    const double BytesPerClientPerSecond = double(BytesAfter - BytesBefore) / NumClients / std::max(SimulatedSeconds, 1e-9);
    const double UpdatesPerSecond = NumMovers * 10.0;
    State.counters["replication_ms_per_frame"] = 1000.0 * ReplicationSeconds / std::max<int64>(Frames, 1);
    State.counters["bytes_per_client_per_s"] = BytesPerClientPerSecond;
    // With 200 movers at 10 updates, 40,000 bytes a second would come out as 20 bytes an update.
    State.counters["bytes_per_actor_update"] = BytesPerClientPerSecond / UpdatesPerSecond;

    for (UGameInstance* Client : Clients)
    {
        Client->Shutdown();
        Client->MarkAsGarbage();
    }
    Server->Shutdown();
    Server->MarkAsGarbage();
    UWorld::UnregisterBuiltLevel(TEXT("NetBenchLevel"));
}
BENCHMARK(BM_NetServerSixClients200Movers)->Unit(benchmark::kMillisecond)->Iterations(600);

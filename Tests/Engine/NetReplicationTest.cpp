// Networking through the in-process session: real sockets on 127.0.0.1, one server world and client
// worlds stepped frame by frame.
#include "NetTestActors.h"
#include "Support/NetTestSession.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameSession.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Net/NetworkVersion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// A placed replicated actor at the origin, and the test game mode.
FNetTestSession MakeNetSession(const TCHAR* Level)
{
    // The actor gets a fixed name because it is matched between server and client by name. The
    // callback hands no pointer back, so a test that needs the actor has to look it up in the
    // world.
    return FNetTestSession(Level, [](UWorld& World) {
        FActorSpawnParameters Params;
        Params.Name = FName(TEXT("PlacedProbe"));
        World.SpawnActor<AKpNetTestActor>(FVector(0, 0, 0), FRotator(0, 0, 0), Params);
    }, AKpNetTestGameMode::StaticClass());
}

// The owner decides who receives owner-only properties and client calls, and whose server calls
// are accepted. With a null owner no player has those rights.
AKpNetTestActor* SpawnOwnedBy(UWorld* World, AActor* Owner, const FVector& Where = FVector(100, 0, 0))
{
    FActorSpawnParameters Params;
    Params.Owner = Owner;
    return World->SpawnActor<AKpNetTestActor>(Where, FRotator(0, 0, 0), Params);
}

// The test game mode keeps the names that logged in and out, in order; tests read these lists to
// see what the server noticed.
AKpNetTestGameMode* NetGameMode(FNetTestSession& Net)
{
    return Cast<AKpNetTestGameMode>(Net.ServerWorld()->GetAuthGameMode());
}
} // namespace

// Follows two players from joining to one of them leaving, and looks at the same facts from both
// sides: net mode, roles, player states and clock.
TEST(NetSession, PlayersJoinWithStatesRolesAndTheServerClock)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetJoinLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=Alice"));
    const int32 B = Net.AddClient(TEXT("?Name=Bob"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    ASSERT_TRUE(Net.WaitForJoin(B));
    EXPECT_EQ(NetGameMode(Net)->LoggedIn, (TArray<FString>{TEXT("Alice"), TEXT("Bob")}));

    EXPECT_EQ(Net.ServerWorld()->GetNetMode(), NM_DedicatedServer);
    EXPECT_EQ(Net.ClientWorld(A)->GetNetMode(), NM_Client);
    // The same subsystem class is asked for on both sides; it exists in the server's world and is
    // absent from the client's.
    EXPECT_NE(Net.ServerWorld()->GetSubsystem<UKpNetServerOnlySubsystem>(), nullptr);
    EXPECT_EQ(Net.ClientWorld(A)->GetSubsystem<UKpNetServerOnlySubsystem>(), nullptr);
    APlayerController* ServerSideA = Net.ServerControllerOf(A);
    EXPECT_FALSE(ServerSideA->IsLocalController());
    EXPECT_TRUE(ServerSideA->HasAuthority());
    // The two ends mirror each other: what the server holds as the remote role is the client's
    // local role for its own controller.
    EXPECT_EQ(ServerSideA->GetRemoteRole(), ROLE_AutonomousProxy);
    APlayerController* ClientSideA = Net.ClientController(A);
    EXPECT_TRUE(ClientSideA->IsLocalController());
    EXPECT_EQ(ClientSideA->GetLocalRole(), ROLE_AutonomousProxy);
    EXPECT_FALSE(ClientSideA->HasAuthority());
    // A player's controller goes to that player only.
    EXPECT_EQ(Net.FindClientCopy(B, ServerSideA), nullptr);

    // Every machine has the game state and both named player states; the client's clock follows the server's.
    ASSERT_TRUE(Net.StepUntil([&] {
        // Waiting for two entries alone would not do: a state can be in the array while its name
        // still reads "Player", and the comparison below would then fail.
        AGameStateBase* State = Net.ClientWorld(B)->GetGameState();
        return State && State->PlayerArray.Num() == 2 && State->PlayerArray[0]->GetPlayerName() != TEXT("Player") &&
               State->PlayerArray[1]->GetPlayerName() != TEXT("Player");
    }));
    TArray<FString> Names;
    for (APlayerState* State : Net.ClientWorld(B)->GetGameState()->PlayerArray) Names.Add(State->GetPlayerName());
    // The order of PlayerArray on a client is not part of what is tested, so the names are sorted
    // first.
    Names.Sort();
    EXPECT_EQ(Names, (TArray<FString>{TEXT("Alice"), TEXT("Bob")}));
    // Gives the client's estimate of the server clock time to settle before it is compared.
    Net.Step(90);
    const double ServerTime = Net.ServerWorld()->GetGameState()->GetServerWorldTimeSeconds();
    EXPECT_NEAR(Net.ClientWorld(A)->GetGameState()->GetServerWorldTimeSeconds(), ServerTime, 0.25);
    // The client's own world is younger than the server's. This shows that the match above comes
    // from following the server and not from two worlds of the same age.
    EXPECT_GT(ServerTime - Net.ClientWorld(A)->GetTimeSeconds(), 0.0);

    Net.RemoveClient(A);
    ASSERT_TRUE(Net.StepUntil([&] { return NetGameMode(Net)->LoggedOut.Num() == 1; }));
    EXPECT_EQ(NetGameMode(Net)->LoggedOut[0], TEXT("Alice"));
    // The leaving player's state has to disappear from the other client too, not only from the
    // server.
    EXPECT_TRUE(Net.StepUntil([&] { return Net.ClientWorld(B)->GetGameState()->PlayerArray.Num() == 1; }));
}

// Both clients watch one actor owned by A, so each condition can be seen from the side that should
// get the value and from the side that should not.
TEST(NetSession, PropertiesArriveWithConditionsAndNotifyWithTheOldValue)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetPropsLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    const int32 B = Net.AddClient(TEXT("?Name=B"));
    ASSERT_TRUE(Net.WaitForJoin(A) && Net.WaitForJoin(B));

    AKpNetTestActor* Actor = SpawnOwnedBy(Net.ServerWorld(), Net.ServerControllerOf(A));
    // The values are set before the next step, so they belong to the state the actor first arrives
    // with.
    Actor->FirstValue = 7;
    Actor->OwnerSecret = 11;
    Actor->SeenByOthers = 13;
    Actor->Score = 5;
    ASSERT_TRUE(Net.StepUntil([&] { return Net.ClientCopy<AKpNetTestActor>(A, Actor) && Net.ClientCopy<AKpNetTestActor>(B, Actor); }));
    AKpNetTestActor* OnA = Net.ClientCopy<AKpNetTestActor>(A, Actor);
    AKpNetTestActor* OnB = Net.ClientCopy<AKpNetTestActor>(B, Actor);
    EXPECT_EQ(OnA->GetLocalRole(), ROLE_AutonomousProxy);
    EXPECT_EQ(OnB->GetLocalRole(), ROLE_SimulatedProxy);
    EXPECT_EQ(OnA->Score, 5);
    // Each pair holds the old value and the new one. The first arrival counts as one change, from
    // the default 0 to 5.
    EXPECT_EQ(OnA->ScoreNotifies, (TArray<TPair<int32, int32>>{TPair<int32, int32>(0, 5)}));
    // Owner only, skip owner, initial only.
    EXPECT_EQ(OnA->OwnerSecret, 11);
    EXPECT_EQ(OnB->OwnerSecret, 0);
    EXPECT_EQ(OnA->SeenByOthers, 0);
    EXPECT_EQ(OnB->SeenByOthers, 13);
    EXPECT_EQ(OnB->FirstValue, 7);

    Actor->Score = 9;
    // FirstValue is sent only when the actor opens on a client, so this 8 must not arrive: B keeps
    // the 7 it started with.
    Actor->FirstValue = 8;
    Actor->SeenByOthers = 14;
    ASSERT_TRUE(Net.StepUntil([&] { return OnA->Score == 9 && OnB->SeenByOthers == 14; }));
    // A few steps more, so that a value wrongly sent would have time to arrive before its absence
    // is checked.
    Net.Step(5);
    EXPECT_EQ(OnA->ScoreNotifies.Last(), (TPair<int32, int32>(5, 9)));
    EXPECT_EQ(OnA->ScoreNotifies.Num(), 2) << "an unchanged value is not sent again";
    EXPECT_EQ(OnB->FirstValue, 7);
    EXPECT_EQ(OnA->SeenByOthers, 0);

    // A replicated component's property, and the placed actor matched by name.
    Actor->Probe->Level = 4;
    // The placed actor was made inside the session's callback, so it is found by its name.
    AActor* Placed = nullptr;
    for (TActorIterator<AKpNetTestActor> It(Net.ServerWorld()); It; ++It)
        if (It->GetName() == TEXT("PlacedProbe")) Placed = *It;
    ASSERT_NE(Placed, nullptr);
    Cast<AKpNetTestActor>(Placed)->Motto = TEXT("placed");
    ASSERT_TRUE(Net.StepUntil([&] { return OnB->Probe->Level == 4; }));
    AKpNetTestActor* PlacedOnB = Net.ClientCopy<AKpNetTestActor>(B, Placed);
    ASSERT_NE(PlacedOnB, nullptr);
    EXPECT_EQ(PlacedOnB->GetName(), TEXT("PlacedProbe"));
    EXPECT_TRUE(Net.StepUntil([&] { return PlacedOnB->Motto == TEXT("placed"); }));

    // Spawned actors leave the clients when destroyed; placed ones destroyed go too.
    const TWeakObjectPtr<AKpNetTestActor> WeakOnB(OnB), WeakPlacedOnB(PlacedOnB);
    Actor->Destroy();
    Placed->Destroy();
    // OnB and PlacedOnB must not be touched once the destruction has reached the client; the weak
    // pointers can still be asked whether their actors live.
    EXPECT_TRUE(Net.StepUntil([&] { return !WeakOnB.IsValid() && !WeakPlacedOnB.IsValid(); }));
}

// The client copy records labels as added, changed or removed, which shows what kind of update
// arrived and not merely that the arrays ended up equal.
TEST(NetSession, FastArraySendsOnlyChangedItemsWithAddChangeAndRemove)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetFastLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    AKpNetTestActor* Actor = SpawnOwnedBy(Net.ServerWorld(), nullptr);
    for (const TCHAR* Label : {TEXT("a"), TEXT("b"), TEXT("c")})
    {
        FKpNetTestItem& Item = Actor->Items.Items.AddDefaulted_GetRef();
        Item.Label = Label;
        // A fast array is told of its changes by hand: each item is marked after it has been
        // filled in.
        Actor->Items.MarkItemDirty(Item);
    }
    ASSERT_TRUE(Net.StepUntil([&] {
        AKpNetTestActor* Copy = Net.ClientCopy<AKpNetTestActor>(A, Actor);
        return Copy && Copy->Items.Items.Num() == 3;
    }));
    AKpNetTestActor* Copy = Net.ClientCopy<AKpNetTestActor>(A, Actor);
    EXPECT_EQ(Copy->Items.Added, (TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}));
    EXPECT_TRUE(Copy->ScoreNotifies.IsEmpty()) << "a property that arrives at the value it had is not notified";

    // One item changes: only it travels (the update is a handful of bytes, not three items).
    UNetConnection* Connection = Net.ServerDriver()->ClientConnections[0];
    // Lets the traffic of the three additions die down, so that it is not counted in the bytes
    // measured below.
    Net.Step(5);
    const uint64 Before = Connection->OutBytes;
    Actor->Items.Items[1].Value = 42;
    Actor->Items.MarkItemDirty(Actor->Items.Items[1]);
    // The wait is on the change record, so the byte count is read soon after the update has landed
    // and little other traffic gets into it.
    ASSERT_TRUE(Net.StepUntil([&] { return Copy->Items.Changed.Num() == 1; }));
    EXPECT_EQ(Copy->Items.Changed[0], TEXT("b"));
    EXPECT_EQ(Copy->Items.Items[1].Value, 42);
    // A changed item keeps its identity: it is not reported as a new one, so the count of
    // additions stays at three.
    EXPECT_EQ(Copy->Items.Added.Num(), 3);
    const uint64 ChangeBytes = Connection->OutBytes - Before;
    EXPECT_LT(ChangeBytes, 40u) << "only the changed item is sent";

    Actor->Items.Items.RemoveAt(0);
    // A removed item can no longer be marked itself, so the array as a whole is marked instead.
    Actor->Items.MarkArrayDirty();
    ASSERT_TRUE(Net.StepUntil([&] { return Copy->Items.Removed.Num() == 1; }));
    EXPECT_EQ(Copy->Items.Removed[0], TEXT("a"));
    EXPECT_EQ(Copy->Items.Items.Num(), 2);
}

// Covers the directions a call can take, server, client and multicast, and checks in each case
// also where the call must not run.
TEST(NetSession, RemoteCallsArriveInOrderAndOnlyFromTheOwner)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetRpcLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    const int32 B = Net.AddClient(TEXT("?Name=B"));
    ASSERT_TRUE(Net.WaitForJoin(A) && Net.WaitForJoin(B));
    AKpNetTestActor* Actor = SpawnOwnedBy(Net.ServerWorld(), Net.ServerControllerOf(A));
    ASSERT_TRUE(Net.StepUntil([&] { return Net.ClientCopy<AKpNetTestActor>(A, Actor) && Net.ClientCopy<AKpNetTestActor>(B, Actor); }));
    AKpNetTestActor* OnA = Net.ClientCopy<AKpNetTestActor>(A, Actor);
    AKpNetTestActor* OnB = Net.ClientCopy<AKpNetTestActor>(B, Actor);

    // Reliable server calls from the owner, in order; a component's call too; a quantised vector.
    TArray<int32> Expected;
    // All thirty calls are made before the session steps again, so they are under way together and
    // the order has to be kept by the reliable channel.
    for (int32 I = 1; I <= 30; ++I)
    {
        OnA->ServerAdd(I);
        Expected.Add(I);
    }
    OnA->Probe->ServerBump(3);
    // Made after the thirty additions, so its arrival is part of the wait below. Its second
    // parameter exercises a quantised vector on the way.
    OnA->ServerSetMotto(FString(TEXT("hello")), FVector_NetQuantize(FVector(1.4, 2.6, -3.5)));
    ASSERT_TRUE(Net.StepUntil([&] { return Actor->ServerReceived.Num() == 30 && Actor->Motto == TEXT("hello"); }));
    EXPECT_EQ(Actor->ServerReceived, Expected);
    EXPECT_EQ(Actor->Probe->ServerReceived, (TArray<int32>{3}));
    EXPECT_TRUE(OnA->ServerReceived.IsEmpty()) << "a server call made on a client runs on the server only";

    // Reliable client calls reach the owner only, in order; a multicast reaches everyone.
    for (int32 I = 1; I <= 30; ++I) Actor->ClientNote(I);
    Actor->MulticastShout(77);
    ASSERT_TRUE(Net.StepUntil([&] { return OnA->ClientReceived.Num() == 30 && OnB->MulticastReceived.Num() == 1; }));
    EXPECT_EQ(OnA->ClientReceived, Expected);
    EXPECT_TRUE(OnB->ClientReceived.IsEmpty());
    // On a dedicated server a client call to a remote owner is only sent; it does not run on the
    // server's own actor as well.
    EXPECT_TRUE(Actor->ClientReceived.IsEmpty());
    // A multicast also runs on the server that makes it, and once only.
    EXPECT_EQ(Actor->MulticastReceived, (TArray<int32>{77}));
    // The wait above asked only for B's copy of the multicast, so A's is waited for separately.
    EXPECT_TRUE(Net.StepUntil([&] { return OnA->MulticastReceived.Num() == 1; }));

    // Unreliable calls may be lost but never more arrive than were sent.
    for (int32 I = 0; I < 50; ++I) OnA->ServerPing(I);
    Net.Step(20);
    EXPECT_LE(Actor->UnreliableReceived, 50);

    // B does not own the actor: its call is dropped on B, and one forced onto the wire is refused by the server.
    OnB->ServerAdd(999);
    // ServerAdd on B's copy stops on the client. Calling the driver directly skips that check, so
    // the server's own ownership test is what has to refuse the 1000.
    Net.ClientDriver(B)->SendRemoteCall(OnB, AKpNetTestActor::KpRpc_ServerAdd(), [] {
        FNetWriter W;
        // Writes the one integer that ServerAdd takes, so the call is readable and is refused for
        // its sender and not for its form.
        W.WriteInt(1000);
        return W;
    }());
    Net.Step(20);
    // Still the thirty calls of A: neither 999 nor 1000 was added.
    EXPECT_EQ(Actor->ServerReceived.Num(), 30);
    EXPECT_NE(Net.ServerControllerOf(B), nullptr) << "a refused call does not cost the connection";
}

// Three players leave in three ways on one server, so the LoggedOut list grows through the test
// and its order matters to the later checks.
TEST(NetSession, RefusedKickedAndSilentPlayersSeeWhy)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetLeaveLevel"));
    ASSERT_TRUE(Net.StartServer());
    Net.ServerDriver()->ConnectionTimeout = 0.6;

    // PreLogin's text is the refused player's failure message; the player returns to the default map.
    const int32 Refused = Net.AddClient(TEXT("?Name=Refused"));
    ASSERT_TRUE(Net.StepUntil([&] { return !Net.ClientFailures(Refused).IsEmpty(); }));
    // The player was turned away before it had joined, hence a pending failure rather than a lost
    // connection.
    EXPECT_EQ(Net.ClientFailures(Refused)[0].Type, ENetworkFailure::PendingConnectionFailure);
    EXPECT_EQ(Net.ClientFailures(Refused)[0].Message, TEXT("KPJOIN:SessionFull:No room for you today."));
    // The world is tested for null before its name is read, because the client is changing maps
    // while this is polled.
    EXPECT_TRUE(Net.StepUntil([&] { return Net.ClientWorld(Refused) && Net.ClientWorld(Refused)->GetMapName() == FNetTestSession::EntryLevel; }));
    EXPECT_EQ(Net.ClientWorld(Refused)->GetNetMode(), NM_Standalone);
    // The server's status counts the log-in it turned away with its other refusals.
    EXPECT_EQ(Net.ServerDriver()->GetRefusalCounts().LoginsRefused, 1u);
    // The counters by cause are checked in the text as well: the refusal has to show under
    // log-ins, with no handshake or version refusals beside it.
    EXPECT_NE(Net.ServerDriver()->GetStatusText().Find(TEXT("1 refused (0 handshakes, 0 network versions, 1 log-ins)")), INDEX_NONE)
        << *Net.ServerDriver()->GetStatusText();

    // A kicked player sees the reason.
    const int32 Kicked = Net.AddClient(TEXT("?Name=K"));
    ASSERT_TRUE(Net.WaitForJoin(Kicked));
    ASSERT_TRUE(Net.ServerWorld()->GetAuthGameMode()->GameSession->KickPlayer(Net.ServerControllerOf(Kicked), TEXT("Removed by the host.")));
    ASSERT_TRUE(Net.StepUntil([&] { return !Net.ClientFailures(Kicked).IsEmpty(); }));
    EXPECT_EQ(Net.ClientFailures(Kicked)[0].Message, TEXT("Removed by the host."));
    // The refused player is not in this list: it never logged in, so it has nothing to log out of.
    EXPECT_EQ(NetGameMode(Net)->LoggedOut, (TArray<FString>{TEXT("K")}));

    // A client that goes silent is dropped after the time-out.
    const int32 Silent = Net.AddClient(TEXT("?Name=S"));
    ASSERT_TRUE(Net.WaitForJoin(Silent));
    // A paused client sends nothing and does not say goodbye, so the server can only notice by its
    // time-out.
    Net.SetClientPaused(Silent, true);
    const double Start = FPlatformTime::Seconds();
    // The kicked player is already in the list, so the silent one makes it two.
    ASSERT_TRUE(Net.StepUntil([&] { return NetGameMode(Net)->LoggedOut.Num() == 2; }, 100000, 5.0));
    EXPECT_EQ(NetGameMode(Net)->LoggedOut[1], TEXT("S"));
    // Slightly less than the 0.6 s time-out is asked for, because the last packet may have been
    // heard a little before Start was taken.
    EXPECT_GE(FPlatformTime::Seconds() - Start, 0.5);
    // Once it wakes it learns it lost the server.
    Net.SetClientPaused(Silent, false);
    // The client could not learn of its removal while paused; it finds out only after it runs
    // again.
    EXPECT_TRUE(Net.StepUntil([&] { return !Net.ClientFailures(Silent).IsEmpty(); }, 100000, 5.0));
}

// The two endings must be told apart by failure type and by message: silence gives
// ConnectionTimeout, an orderly close gives ConnectionLost.
TEST(NetSession, AClientLearnsWhetherTheHostClosedOrWasLost)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetGoneLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 Lost = Net.AddClient(TEXT("?Name=L"));
    ASSERT_TRUE(Net.WaitForJoin(Lost));
    // The host goes silent (its process hangs or dies): only the client runs on.
    Net.ClientDriver(Lost)->ConnectionTimeout = 0.5;
    const double Start = FPlatformTime::Seconds();
    // The client is ticked alone instead of through Step, which would run the server too and keep
    // the connection alive. The limit of 5 s ends the loop if no failure is ever reported.
    while (Net.ClientFailures(Lost).IsEmpty() && FPlatformTime::Seconds() - Start < 5.0)
    {
        Net.ClientInstance(Lost)->TickFrame(Net.FixedDt);
        // The time-out is counted in real seconds, so the loop sleeps between frames rather than
        // racing through them.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(Net.ClientFailures(Lost).IsEmpty());
    EXPECT_EQ(Net.ClientFailures(Lost)[0].Type, ENetworkFailure::ConnectionTimeout);
    EXPECT_EQ(Net.ClientFailures(Lost)[0].Message, TEXT("The connection to the host was lost."));

    // A host that closes says so.
    const int32 Closed = Net.AddClient(TEXT("?Name=C"));
    ASSERT_TRUE(Net.WaitForJoin(Closed));
    // The server is not ticked after this, so the closing message has to leave within Shutdown
    // itself.
    Net.ServerDriver()->Shutdown();
    // With 2 ms of sleep a frame, 300 frames allow at least 0.6 s for the message to arrive.
    for (int32 Frame = 0; Frame < 300 && Net.ClientFailures(Closed).IsEmpty(); ++Frame)
    {
        Net.ClientInstance(Closed)->TickFrame(Net.FixedDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(Net.ClientFailures(Closed).IsEmpty());
    EXPECT_EQ(Net.ClientFailures(Closed)[0].Type, ENetworkFailure::ConnectionLost);
    EXPECT_EQ(Net.ClientFailures(Closed)[0].Message, TEXT("The host closed the connection."));
}

// The loop steps both ends by hand, because the version override is shared by the whole process
// and has to give another answer for each of them.
TEST(NetSession, AMismatchedNetworkVersionIsRefusedAsOutdated)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetVersionLevel"));
    ASSERT_TRUE(Net.StartServer());
    // Both ends live in this process: the version depends on which side is asking.
    bool bClientAsking = false;
    // The client reports 5 and the server 9. The lambda refers to a local variable, so it must be
    // unbound before this test returns.
    FNetworkVersion::GetLocalNetworkVersionOverride().BindLambda([&bClientAsking]() -> uint32 { return bClientAsking ? 5u : 9u; });
    const int32 A = Net.AddClient(TEXT("?Name=Old"));
    bool bRefused = false;
    for (int32 Frame = 0; Frame < 600 && !bRefused; ++Frame)
    {
        // The flag is switched around each tick, so whatever asks for the version during a tick
        // gets that side's answer.
        bClientAsking = true;
        Net.ClientInstance(A)->TickFrame(Net.FixedDt);
        bClientAsking = false;
        Net.ServerWorld()->GetGameInstance()->TickFrame(Net.FixedDt);
        bRefused = !Net.ClientFailures(A).IsEmpty();
    }
    // Stands before the assertion on purpose: a failing ASSERT returns at once, and the override
    // would stay bound to a variable that is gone and affect later tests.
    FNetworkVersion::GetLocalNetworkVersionOverride().Unbind();
    ASSERT_TRUE(bRefused);
    EXPECT_EQ(Net.ClientFailures(A)[0].Type, ENetworkFailure::OutdatedClient);
    EXPECT_TRUE(Net.ClientFailures(A)[0].Message.StartsWith(TEXT("Outdated client")));
    // The refusal comes before the log-in, so the game mode never hears of this player.
    EXPECT_TRUE(NetGameMode(Net)->LoggedIn.IsEmpty());
}

// One actor is near and moves while the other is far away and still, so following and culling are
// tested in the same session.
TEST(NetSession, MovementOfReplicatedActorsFollowsAndFarActorsAreCulled)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetMoveLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    AKpNetTestActor* Mover = SpawnOwnedBy(Net.ServerWorld(), nullptr);
    Mover->SetReplicateMovement(true);
    AKpNetTestActor* Far = SpawnOwnedBy(Net.ServerWorld(), nullptr, FVector(1.0e6, 0, 0));
    ASSERT_TRUE(Net.StepUntil([&] { return Net.ClientCopy<AKpNetTestActor>(A, Mover) != nullptr; }));
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        // Location and yaw change a little on each frame. The last values, at frame 29, are X
        // 462.5, Y -94.25 and yaw 58, and the client has to end there within the tolerances below.
        Mover->SetActorLocationAndRotation(FVector(100 + Frame * 12.5, Frame * -3.25, 40), FRotator(0, Frame * 2.0, 0));
        Net.Step();
    }
    // The last move needs a few steps more to reach the client.
    Net.Step(5);
    AKpNetTestActor* Copy = Net.ClientCopy<AKpNetTestActor>(A, Mover);
    EXPECT_NEAR(Copy->GetActorLocation().X, Mover->GetActorLocation().X, 0.1);
    EXPECT_NEAR(Copy->GetActorLocation().Y, Mover->GetActorLocation().Y, 0.1);
    EXPECT_NEAR(Copy->GetActorRotation().Yaw, Mover->GetActorRotation().Yaw, 0.02);
    // Far was spawned before the client received Mover, and over thirty steps have passed since,
    // so its absence is due to distance and not to timing.
    EXPECT_EQ(Net.FindClientCopy(A, Far), nullptr);
    // This flag overrides the distance, and the actor has to appear without having moved.
    Far->bAlwaysRelevant = true;
    EXPECT_TRUE(Net.StepUntil([&] { return Net.FindClientCopy(A, Far) != nullptr; }));
}

// Here the server is also a player: its own controller is local and has no net connection, so
// calls between the host and itself run directly.
TEST(NetSession, AListenServerHostPlaysAlongItsClients)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetListenLevel"));
    ASSERT_TRUE(Net.StartServer(true, TEXT("?Name=Host")));
    UWorld* Host = Net.ServerWorld();
    EXPECT_EQ(Host->GetNetMode(), NM_ListenServer);
    // The host's player exists as soon as the server has started, without a join to wait for.
    APlayerController* HostPC = Host->GetFirstPlayerController();
    ASSERT_NE(HostPC, nullptr);
    EXPECT_TRUE(HostPC->IsLocalController());
    EXPECT_EQ(HostPC->GetNetConnection(), nullptr);
    EXPECT_EQ(HostPC->PlayerState->GetPlayerName(), TEXT("Host"));

    const int32 A = Net.AddClient(TEXT("?Name=Guest"));
    ASSERT_TRUE(Net.WaitForJoin(A));
    // The host's own calls run on the host; a client call to its own actor runs there too.
    AKpNetTestActor* HostActor = SpawnOwnedBy(Host, HostPC);
    // No step follows these calls: the results are read at once, which shows that they ran on the
    // spot and did not go through the network.
    HostActor->ServerAdd(1);
    HostActor->ClientNote(2);
    EXPECT_EQ(HostActor->ServerReceived, (TArray<int32>{1}));
    EXPECT_EQ(HostActor->ClientReceived, (TArray<int32>{2}));
    ASSERT_TRUE(Net.StepUntil([&] {
        AGameStateBase* State = Net.ClientWorld(A)->GetGameState();
        return State && State->PlayerArray.Num() == 2;
    }));
    // The actor itself does replicate to the guest although the host owns it; only the host's
    // controller is held back, as checked next.
    EXPECT_TRUE(Net.StepUntil([&] { return Net.FindClientCopy(A, HostActor) != nullptr; }));
    EXPECT_EQ(Net.FindClientCopy(A, HostPC), nullptr) << "the host's controller stays on the host";
}

// The server decides on the possession; the client's controller only learns of it and has to take
// over its local copy of that same pawn.
TEST(NetSession, AClientTakesThePawnTheServerGaveItsPlayer)
{
    FNetTestSession Net = MakeNetSession(TEXT("NetPossessLevel"));
    ASSERT_TRUE(Net.StartServer());
    const int32 A = Net.AddClient(TEXT("?Name=A"));
    const int32 B = Net.AddClient(TEXT("?Name=B"));
    ASSERT_TRUE(Net.WaitForJoin(A) && Net.WaitForJoin(B));
    APawn* ServerPawnA = Net.ServerControllerOf(A)->GetPawn();
    ASSERT_NE(ServerPawnA, nullptr);
    // Joining does not mean that the pawn has arrived too, so it is waited for separately.
    ASSERT_TRUE(Net.StepUntil([&] { return Net.ClientController(A)->GetPawn() != nullptr; }));
    APawn* OnA = Net.ClientController(A)->GetPawn();
    EXPECT_EQ(OnA, Net.FindClientCopy(A, ServerPawnA));
    EXPECT_TRUE(OnA->IsLocallyControlled());
    // The view follows the pawn without a call from the test.
    EXPECT_EQ(Net.ClientController(A)->GetViewTarget(), OnA);
    // The other player's copy of it is nobody's here.
    APawn* OnB = Cast<APawn>(Net.FindClientCopy(B, ServerPawnA));
    ASSERT_NE(OnB, nullptr);
    EXPECT_FALSE(OnB->IsLocallyControlled());
    // B's controller must not have picked up A's pawn merely because a copy of it exists in B's
    // world.
    EXPECT_NE(Net.ClientController(B)->GetPawn(), OnB);
}

// Timers: counts across frames, catch-up, pause and dilation on the world's manager, and the edge cases
// of clearing, pausing and re-arming from inside a callback.
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/TimerManager.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
// The FWeakReferenceable base lets a timer watch this plain struct without owning it, which the
// test of dying objects relies on.
struct FCountTarget : FWeakReferenceable
{
    int32 Calls = 0;
    void Hit() { ++Calls; }
};
} // namespace

TEST(FrameworkTimer, CallCountsOverFrames)
{
    struct FCase
    {
        const char* Name;
        float Rate;
        bool bLoop;
        // Negative means the first call waits a full Rate, zero means the first tick, and a
        // positive value is a wait of its own before the Rate takes over.
        float FirstDelay;
        float Dt;
        int32 Frames;
        int32 Expected;
    };
    // Expected counts the due times reached by the end. With rate 1 and first delay 0, calls fall
    // due at 0, 1 and 2 seconds, so four frames of 0.5 give 3. With rate 0.125, four frames of
    // 0.25 cover one second and give 8, two in each frame. The steps are exact binary fractions,
    // so rounding cannot push a due time into the next frame.
    const FCase Cases[] = {
        {"one-shot fires once", 1.f, false, -1.f, 0.25f, 8, 1},
        {"one-shot not yet due", 1.f, false, -1.f, 0.25f, 3, 0},
        {"loop at frame rate", 0.5f, true, -1.f, 0.5f, 4, 4},
        {"loop faster than frames catches up", 0.125f, true, -1.f, 0.25f, 4, 8},
        {"first delay zero fires on the first tick", 1.f, true, 0.f, 0.5f, 4, 3},
        {"first delay longer than rate", 0.5f, true, 1.f, 0.5f, 4, 3},
    };
    for (const FCase& Case : Cases)
    {
        FTimerManager Timers;
        int32 Calls = 0;
        FTimerHandle Handle;
        Timers.SetTimer(Handle, [&] { ++Calls; }, Case.Rate, Case.bLoop, Case.FirstDelay);
        for (int32 i = 0; i < Case.Frames; ++i) Timers.Tick(Case.Dt);
        EXPECT_EQ(Calls, Case.Expected) << Case.Name;
        // A loop lives on after firing, while a one-shot exists only until its call.
        EXPECT_EQ(Timers.TimerExists(Handle), Case.bLoop || Calls == 0) << Case.Name;
    }
}

TEST(FrameworkTimer, QueriesPauseAndClear)
{
    FTimerManager Timers;
    FTimerHandle Handle;
    int32 Calls = 0;
    Timers.SetTimer(Handle, [&] { ++Calls; }, 2.f, false);
    Timers.Tick(0.5f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.5f);
    EXPECT_FLOAT_EQ(Timers.GetTimerElapsed(Handle), 0.5f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRate(Handle), 2.f);

    Timers.PauseTimer(Handle);
    EXPECT_TRUE(Timers.IsTimerPaused(Handle));
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    // Ten seconds would finish the timer five times over, but paused time does not count and the
    // remaining 1.5 seconds are kept.
    Timers.Tick(10.f);
    EXPECT_EQ(Calls, 0);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.5f);
    Timers.UnPauseTimer(Handle);
    // The wait resumes where it stopped: 1 second and then 0.5 use up the remaining 1.5, so the
    // call comes on the second tick and not before.
    Timers.Tick(1.f);
    EXPECT_EQ(Calls, 0);
    Timers.Tick(0.5f);
    EXPECT_EQ(Calls, 1);
    // IsValid only says that the handle was once given a timer. Ask TimerExists whether it still
    // runs; the time queries answer -1 once it does not.
    EXPECT_TRUE(Handle.IsValid()) << "a finished timer's handle stays set";
    EXPECT_FALSE(Timers.TimerExists(Handle));
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), -1.f);

    Timers.SetTimer(Handle, [&] { ++Calls; }, 1.f, true);
    Timers.ClearTimer(Handle);
    // Unlike a timer running out, ClearTimer also resets the caller's handle.
    EXPECT_FALSE(Handle.IsValid());
    Timers.Tick(5.f);
    EXPECT_EQ(Calls, 1);

    Timers.SetTimer(Handle, [&] { ++Calls; }, 0.f, true);
    EXPECT_FALSE(Handle.IsValid()) << "a zero rate clears rather than sets";
}

TEST(FrameworkTimer, CallbacksThatChangeTimersWhileTheyRun)
{
    FTimerManager Timers;
    FTimerHandle Self, Other, Spawned;
    int32 SelfCalls = 0, OtherCalls = 0, SpawnedCalls = 0;
    // A loop that clears itself on its second call, even though the frame owed it more calls.
    Timers.SetTimer(Self, [&] {
        // At a rate of 0.1 the one-second tick owes about ten calls. The manager has to check
        // after each call whether the timer still exists, or the count would run past 2.
        if (++SelfCalls == 2) Timers.ClearTimer(Self);
    }, 0.1f, true);
    // One that arms a new timer with no delay: it must wait for the next tick.
    Timers.SetTimer(Other, [&] {
        ++OtherCalls;
        // If a timer armed during a tick could fire in that same tick, a callback that re-arms
        // itself without delay would never let the tick end.
        Timers.SetTimer(Spawned, [&] { ++SpawnedCalls; }, 1.f, false, 0.f);
    }, 1.f, false);
    Timers.Tick(1.f);
    EXPECT_EQ(SelfCalls, 2);
    EXPECT_EQ(OtherCalls, 1);
    EXPECT_EQ(SpawnedCalls, 0);
    EXPECT_TRUE(Timers.TimerExists(Spawned));
    // A tick of zero length still fires whatever is already due.
    Timers.Tick(0.f);
    EXPECT_EQ(SpawnedCalls, 1);

    int32 NextTickCalls = 0;
    Timers.SetTimerForNextTick([&] { ++NextTickCalls; });
    Timers.Tick(0.f);
    Timers.Tick(0.f);
    EXPECT_EQ(NextTickCalls, 1);
}

TEST(FrameworkTimer, MemberTimersDieWithTheirObject)
{
    FTimerManager Timers;
    FTimerHandle A, B;
    auto Target = MakeUnique<FCountTarget>();
    // The timer gets a raw pointer and ownership stays with Target, so the test can destroy the
    // object while its loop is still armed.
    Timers.SetTimer(A, Target.get(), &FCountTarget::Hit, 1.f, true);
    Timers.Tick(1.f);
    EXPECT_EQ(Target->Calls, 1);
    Target.reset();
    Timers.Tick(1.f); // must not call into the dead object
    EXPECT_FALSE(Timers.TimerExists(A));

    FCountTarget Kept;
    Timers.SetTimer(A, &Kept, &FCountTarget::Hit, 1.f, true);
    Timers.SetTimer(B, &Kept, &FCountTarget::Hit, 2.f, true);
    Timers.ClearAllTimersForObject(&Kept);
    // Zero shows that both of Kept's timers went, whatever their rate, and that nothing remains of
    // the dead target's timer either.
    EXPECT_EQ(Timers.NumTimers(), 0);
}

TEST(FrameworkTimer, WorldTimersFollowPauseAndDilationGameInstanceTimersDoNot)
{
    FPlayTest Play;
    // Two frames make one timer period, so each Step(4) below is two real seconds.
    Play.FixedDt = 0.5f;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    int32 WorldCalls = 0, InstanceCalls = 0;
    FTimerHandle WorldTimer, InstanceTimer;
    World->GetTimerManager().SetTimer(WorldTimer, [&] { ++WorldCalls; }, 1.f, true);
    Play.GameInstance()->GetTimerManager().SetTimer(InstanceTimer, [&] { ++InstanceCalls; }, 1.f, true);

    UGameplayStatics::SetGamePaused(World, true);
    Play.Step(4); // two real seconds, paused
    EXPECT_EQ(WorldCalls, 0);
    EXPECT_EQ(InstanceCalls, 2);

    UGameplayStatics::SetGamePaused(World, false);
    Play.Step(4); // two more seconds
    EXPECT_EQ(WorldCalls, 2);
    EXPECT_EQ(InstanceCalls, 4);

    UGameplayStatics::SetGlobalTimeDilation(World, 2.f);
    // The world's timer gains 4 calls and goes from 2 to 6, while the instance's gains 2 and goes
    // from 4 to 6. The equal totals are chance; the different gains are the point.
    Play.Step(4); // two real seconds = four game seconds
    EXPECT_EQ(WorldCalls, 6);
    EXPECT_EQ(InstanceCalls, 6);
}

/*
 * Applies saved event data to the world's random event subsystem, lets game time pass and writes
 * the data out again. NextEventTime is a point in world time, negative while nothing is scheduled,
 * whereas the save holds seconds left, so what is written depends on how far the world has
 * stepped. The stages share one subsystem and build on each other in order.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
TEST(RandomEventSave, RoundTripKeepsDelaysAndNoneScheduled)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    URandomEventSubsystem* Events = World->GetSubsystem<URandomEventSubsystem>();
    ASSERT_NE(Events, nullptr);

    FRandomEventSaveData Invalid;
    // bValid is left unset, so these 5 seconds must be ignored and nothing gets scheduled.
    Invalid.SecondsUntilNextEvent = 5.f;
    Events->ApplySaveData(Invalid);
    EXPECT_LT(Events->NextEventTime, 0.0);

    FRandomEventSaveData Saved;
    Saved.bValid = true;
    Saved.SecondsUntilNextEvent = 30.f;
    Saved.CooldownSecondsLeft.Add(uint8(ERandomEventType::FlyTip), 12.f);
    Saved.LastType = int32(ERandomEventType::FlyTip);
    Events->ApplySaveData(Saved);
    // Ten seconds on, 30 becomes 20 until the next event and the cooldown of 12 becomes 2.
    Play.StepSeconds(10.0);

    FRandomEventSaveData Written;
    Events->WriteSaveData(Written);
    EXPECT_TRUE(Written.bValid);
    EXPECT_NEAR(Written.SecondsUntilNextEvent, 20.f, 0.1f);
    EXPECT_NEAR(Written.CooldownSecondsLeft.FindRef(uint8(ERandomEventType::FlyTip)), 2.f, 0.1f);
    EXPECT_EQ(Written.LastType, int32(ERandomEventType::FlyTip));

    // Due without a player pawn: the attempt is put off by 30 s.
    Play.StepSeconds(30.0);
    // With 20 s left, the event fell due 20 s into these 30 and moved 30 s on. Ten of those have
    // passed, which leaves 20 again.
    Events->WriteSaveData(Written);
    EXPECT_NEAR(Written.SecondsUntilNextEvent, 20.f, 0.5f);

    Saved.SecondsUntilNextEvent = -1.f;
    Events->ApplySaveData(Saved);
    Events->WriteSaveData(Written);
    // A value of -1 means that none is scheduled, and it goes through unchanged instead of being
    // counted down.
    EXPECT_FLOAT_EQ(Written.SecondsUntilNextEvent, -1.f);

    // A running event keeps its own schedule.
    Events->bEventActive = true;
    // Nothing was scheduled before this call, so a negative time afterwards shows that the 99 s
    // were not taken over.
    Saved.SecondsUntilNextEvent = 99.f;
    Events->ApplySaveData(Saved);
    EXPECT_LT(Events->NextEventTime, 0.0);
}
} // namespace

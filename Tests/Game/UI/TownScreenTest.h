#pragma once
// A fixture base for the screen tests in the town: the test's own Saved folder, L_World open with two frames
// run, and the game's UI subsystem at hand. A test's own SetUp calls this one first and returns when it
// failed (HasFatalFailure), then checks what it needs of UI.
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

class FTownScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    }

    FPlayTest Play;
    USorvoUISubsystem* UI = nullptr;
};

#pragma once
// A new career started as a newcomer starts one, for the window tests that play the first hour: a Saved
// folder of the test's own with the town's traffic and random events off, and the main menu's Play through
// the mentor's intro to the help cards.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/SteeredGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The empty Saved folder Name under KP_SAVED_DIR: no career yet, traffic and random events off.
inline FString NewCareerWindowTestSaved(const TCHAR* Name)
{
    const FString Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/") + Name;
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
        << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
           "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
    return Saved;
}

// The main menu's Play opens the town, and the mentor's intro reads through with Space (a press finishes a
// line as it types out, the next turns to the next line; the mentor's card goes with the last), until the
// help cards a new player gets are up.
inline void PlayThroughTheIntroToTheHelpCards(FSteeredGame& Game)
{
    ASSERT_FALSE(Game.WaitForText("Play", 300).empty()) << Game.GetOutput();
    Game.Step(1, {"click \"Play\""});
    ASSERT_FALSE(Game.WaitForText("Press any key to continue", 900).empty()) << Game.GetOutput();
    for (int Press = 0; Press < 40 && !Game.Find("ZEDIV IVA").empty(); ++Press) Game.Step(12, {"SpaceBar"});
    ASSERT_TRUE(Game.Find("ZEDIV IVA").empty()) << "the intro ends\n" << Game.GetOutput();
    ASSERT_FALSE(Game.WaitForText("Got it - let's go!", 120).empty()) << Game.GetOutput();
}

// The amount of a money text as the HUD draws it ("£2,000.00", "£6.90"); -1 without digits.
inline double ShownMoney(const std::string& Shown)
{
    std::string Digits;
    for (const char C : Shown)
        if ((C >= '0' && C <= '9') || C == '.') Digits += C;
    return Digits.empty() ? -1.0 : std::stod(Digits);
}

#pragma once
// A play test with a clock in a bare level and a Saved folder of the test's own, so that the clock's
// saves never meet another test's.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/DirectionalLight.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"
#include <cstdlib>
#include <gtest/gtest.h>

class DayNightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const FString BaseDir = [] {
            const char* FromEnv = std::getenv("KP_SAVED_DIR");
            return FromEnv && *FromEnv ? FString(FromEnv) : FString(TEXT("build/TestSaved"));
        }();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        const FString Dir =
            FPaths::Combine(BaseDir, FString::Printf("Clock_%s_%s", Info->test_suite_name(), Info->name()));
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
        setenv("KP_SAVED_DIR", *Dir, 1);
        Play = MakeUnique<FPlayTest>();
        Save = Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    }

    void TearDown() override { Play.reset(); }

    // Opens a bare level with a clock (and a sun when asked) and returns the clock.
    ADayNightCycleManager* OpenClockLevel(bool bWithSun = false, const FString& Name = TEXT("ClockTown"))
    {
        ADirectionalLight* Sun = nullptr;
        ADayNightCycleManager* Clock = nullptr;
        Play->OpenBuiltLevel(
            [&](UWorld& World) {
                if (bWithSun)
                    Sun = World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-40, 30, 0));
                Clock = World.SpawnActor<ADayNightCycleManager>();
            },
            Name);
        if (Clock && Sun)
            Clock->SetSunActor(Sun);
        return Clock;
    }

    // The clock part of the save on disk; bValid false when none was written.
    FSavedClock SavedClock() const
    {
        FSavedClock Clock;
        if (Save && !Save->LoadClock(Clock))
            Clock = FSavedClock();
        return Clock;
    }

    TUniquePtr<FPlayTest> Play;
    USorvoSaveSubsystem* Save = nullptr;
};

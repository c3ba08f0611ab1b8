// Every test gets a fresh Saved folder of its own, so the saves, settings and logs one test leaves behind
// (a world's teardown save, a settings file) never reach another test running in parallel, and each
// test starts with fresh user settings.
#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
class FPerTestSavedDir : public ::testing::EmptyTestEventListener
{
public:
    FPerTestSavedDir() : Base(FPaths::ProjectSavedDir()) {}

    void OnTestStart(const ::testing::TestInfo& Info) override
    {
        const FString Dir = FPaths::Combine(Base, TEXT("Tests"),
                                            FString::Printf("%s.%s", Info.test_suite_name(), Info.name()));
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
        setenv("KP_SAVED_DIR", *Dir, 1);
        // The player's options start from the configured class and this test's own (empty) folder.
        UGameUserSettings::ResetGameUserSettings();
        UGameUserSettings::SetGameUserSettingsClass(nullptr);
        FConfigCache::Get().Unload(GGameUserSettingsIni);
    }

private:
    FString Base;
};

const bool bRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FPerTestSavedDir());
    return true;
}();
} // namespace

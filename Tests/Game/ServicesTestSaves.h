#pragma once
// Gives the running test a Saved folder of its own, so the batched save a world's teardown makes never
// lands in the shared folder other test processes read.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include <cstdlib>
#include <gtest/gtest.h>

inline void UseOwnSavedDir()
{
    const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    const FString Dir = FPaths::Combine(FString(TEXT("build/TestSaved")),
                                        FString::Printf("Services_%s_%s", Info->test_suite_name(), Info->name()));
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("SaveGames")), true);
    setenv("KP_SAVED_DIR", *Dir, 1);
}

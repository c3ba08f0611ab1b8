#pragma once
// A fixture for tests that draw in the window from inside the test process: the window back end opened
// silent and unpaced for each test (skipped without a display) and closed again after it.
#include "Engine/Core/CommandLine.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Window/SdlWindowBackend.h"

#include <gtest/gtest.h>

class FWindowBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FCommandLine::Set(TEXT("-NoSound -NoVSync -MaxFPS=0"));
        Backend = MakeUnique<FSdlWindowBackend>();
        if (!Backend->Init()) GTEST_SKIP() << "no display can be opened";
    }
    void TearDown() override
    {
        FUIViewport::Get().Reset();
        if (Backend) Backend->Shutdown();
        FCommandLine::Set(TEXT(""));
    }
    TUniquePtr<FSdlWindowBackend> Backend;
};

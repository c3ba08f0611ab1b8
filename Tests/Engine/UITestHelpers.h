/*
 * Resets the viewport, input and viewport-state singletons before and after each test, so that
 * what one test leaves there cannot reach the next.
 */
#pragma once
// Shared set-up for the widget tests: a clean viewport and input, and a small screen class.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetInput.h"

#include <gtest/gtest.h>

class FUITest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll()
    {
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        FViewportState::Reset();
    }
    static void SetViewport(int32 W, int32 H, float DPI = 1.f)
    {
        FViewportState::Get().Size = FIntPoint(W, H);
        FViewportState::Get().DPIScale = DPI;
    }
    template <typename T>
    static T* Make(UClass* Class = T::StaticClass())
    {
        return CreateWidget<T>(static_cast<UObject*>(nullptr), Class);
    }
    // Tests call this between changing widgets and clicking or reading cached geometry, so that
    // both meet the new layout.
    static void Frame() { FUIViewport::Get().Tick(1.f / 60.f); }
};

/*
 * A plain value with no behaviour beyond comparing itself: an input mode, a capture mode and a
 * cursor flag travel together.
 */
#pragma once
// What an active screen wants of input: game only, menu only or both, and how the mouse is captured.
#include "Engine/Core/CoreTypes.h"

enum class ECommonInputMode : uint8
{
    Menu,
    Game,
    All
};

enum class EMouseCaptureMode : uint8
{
    NoCapture,
    CapturePermanently,
    CapturePermanently_IncludingInitialMouseDown,
    CaptureDuringMouseDown,
    CaptureDuringRightMouseDown
};

struct FUIInputConfig
{
    ECommonInputMode InputMode = ECommonInputMode::All;
    EMouseCaptureMode MouseCaptureMode = EMouseCaptureMode::NoCapture;
    bool bHideCursorDuringViewportCapture = true;

    FUIInputConfig() = default;
    // The cursor default repeats the member initializer, so FUIInputConfig(All, NoCapture) equals
    // FUIInputConfig().
    FUIInputConfig(ECommonInputMode InMode, EMouseCaptureMode InCapture, bool bInHideCursor = true)
        : InputMode(InMode), MouseCaptureMode(InCapture), bHideCursorDuringViewportCapture(bInHideCursor)
    {
    }
    ECommonInputMode GetInputMode() const { return InputMode; }
    EMouseCaptureMode GetMouseCaptureMode() const { return MouseCaptureMode; }
    // Equal only when all three fields match; a new field has to be added here, or configs
    // differing only in it compare equal.
    bool operator==(const FUIInputConfig& O) const
    {
        return InputMode == O.InputMode && MouseCaptureMode == O.MouseCaptureMode &&
               bHideCursorDuringViewportCapture == O.bHideCursorDuringViewportCapture;
    }
};

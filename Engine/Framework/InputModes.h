/*
 * Describes an input mode as plain data: a derived struct's constructor stamps its kind, and its
 * setters fill in the fields that mode lets callers choose.
 */
#pragma once
// Where input goes: the game, the user interface, or both.
#include "Engine/Core/CoreTypes.h"

class UWidget;

enum class EMouseLockMode : uint8
{
    DoNotLock,
    LockOnCapture,
    LockAlways,
    LockInFullscreen
};

enum class EInputModeKind : uint8
{
    GameOnly,
    UIOnly,
    GameAndUI
};

// The derived structs add no fields, so copying one into this base by value loses nothing and Kind
// still tells which it was.
struct FInputModeDataBase
{
    EInputModeKind Kind = EInputModeKind::GameOnly;
    UWidget* WidgetToFocus = nullptr;
    EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
    bool bHideCursorDuringCapture = true;
    bool bConsumeCaptureMouseDown = true;
};

// Offers no focus or mouse lock setter, so those fields keep the base defaults: no widget and
// DoNotLock.
struct FInputModeGameOnly : FInputModeDataBase
{
    FInputModeGameOnly() { Kind = EInputModeKind::GameOnly; }
    FInputModeGameOnly& SetConsumeCaptureMouseDown(bool bInConsume) { bConsumeCaptureMouseDown = bInConsume; return *this; }
};

struct FInputModeUIOnly : FInputModeDataBase
{
    FInputModeUIOnly() { Kind = EInputModeKind::UIOnly; }
    FInputModeUIOnly& SetWidgetToFocus(UWidget* InWidget) { WidgetToFocus = InWidget; return *this; }
    FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMode) { MouseLockMode = InMode; return *this; }
};

// Setters return the derived type, so calls chain:
// FInputModeGameAndUI().SetWidgetToFocus(W).SetHideCursorDuringCapture(false).
struct FInputModeGameAndUI : FInputModeDataBase
{
    FInputModeGameAndUI() { Kind = EInputModeKind::GameAndUI; }
    FInputModeGameAndUI& SetWidgetToFocus(UWidget* InWidget) { WidgetToFocus = InWidget; return *this; }
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMode) { MouseLockMode = InMode; return *this; }
    FInputModeGameAndUI& SetHideCursorDuringCapture(bool bInHide) { bHideCursorDuringCapture = bInHide; return *this; }
};

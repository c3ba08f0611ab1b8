#pragma once
// IInputProcessor: an application-wide input pre-processor. Registered with the application, it sees
// every key and pointer event before any widget does and may keep it (return true) from the widgets and
// the game. The defaults let everything pass.
#include "Engine/UI/SlateEvents.h"

class FSlateApplication;

class IInputProcessor
{
public:
    virtual ~IInputProcessor() = default;

    virtual bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) { return false; }
    virtual bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) { return false; }
    virtual bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) { return false; }
    virtual bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) { return false; }
    virtual bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) { return false; }
    virtual bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) { return false; }
    virtual bool HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
    {
        return false;
    }
    virtual bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& WheelEvent,
                                                const FPointerEvent* GestureEvent)
    {
        return false;
    }
    virtual const TCHAR* GetDebugName() const { return TEXT(""); }
};

#pragma once
// FSlateApplication: the one application the widgets live in, here only as the keeper of the input
// pre-processors. Widget input (FWidgetInput) hands each event to them first, newest registration first;
// the first that keeps it ends the event.
#include "Engine/Core/Array.h"
#include "Engine/Core/Templates.h"
#include "Engine/UI/InputProcessor.h"

class FSlateApplication
{
public:
    static bool IsInitialized() { return true; }
    static FSlateApplication& Get();

    // False when the processor is null or registered already.
    bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
    void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
    int32 GetNumInputPreProcessors() const { return PreProcessors.Num(); }

    enum class EPreProcess : uint8
    {
        KeyDown,
        KeyUp,
        AnalogInput,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
        MouseButtonDoubleClick,
        MouseWheel,
    };
    // True when a pre-processor kept the event.
    bool PreProcessKey(EPreProcess Kind, const FKeyEvent& Event);
    bool PreProcessPointer(EPreProcess Kind, const FPointerEvent& Event);

private:
    TArray<TSharedPtr<IInputProcessor>> PreProcessors;
};

/*
 * Keeps the list of input pre-processors and offers each event to them from the last registered to
 * the first, stopping at the first that returns true. Both dispatchers walk a copy of the list, so
 * a change made while an event is handled counts from the next dispatch.
 */
#include "Engine/UI/SlateApplication.h"

FSlateApplication& FSlateApplication::Get()
{
    // Created on the first call and never deleted, so it outlives the destruction of other statics
    // at exit.
    static FSlateApplication* Application = new FSlateApplication();
    return *Application;
}

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
    // Refusing null here lets the dispatch loops dereference entries without a check; refusing
    // duplicates keeps a processor from seeing one event twice.
    if (!InputProcessor || PreProcessors.Contains(InputProcessor)) return false;
    PreProcessors.Add(InputProcessor);
    return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
    PreProcessors.Remove(InputProcessor);
}

bool FSlateApplication::PreProcessKey(EPreProcess Kind, const FKeyEvent& Event)
{
    // A copy: a processor may unregister itself (or another) while it handles the event.
    const TArray<TSharedPtr<IInputProcessor>> Processors = PreProcessors;
    for (int32 I = Processors.Num() - 1; I >= 0; --I)
    {
        IInputProcessor& P = *Processors[I];
        const bool bKept = Kind == EPreProcess::KeyDown ? P.HandleKeyDownEvent(*this, Event)
                           : Kind == EPreProcess::KeyUp ? P.HandleKeyUpEvent(*this, Event)
                                                        : P.HandleAnalogInputEvent(*this, Event);
        if (bKept) return true;
    }
    return false;
}

bool FSlateApplication::PreProcessPointer(EPreProcess Kind, const FPointerEvent& Event)
{
    // The copied shared pointers also keep a processor alive until the walk ends, even if it
    // unregisters itself meanwhile.
    const TArray<TSharedPtr<IInputProcessor>> Processors = PreProcessors;
    for (int32 I = Processors.Num() - 1; I >= 0; --I)
    {
        IInputProcessor& P = *Processors[I];
        bool bKept = false;
        switch (Kind)
        {
        case EPreProcess::MouseMove: bKept = P.HandleMouseMoveEvent(*this, Event); break;
        case EPreProcess::MouseButtonDown: bKept = P.HandleMouseButtonDownEvent(*this, Event); break;
        case EPreProcess::MouseButtonUp: bKept = P.HandleMouseButtonUpEvent(*this, Event); break;
        case EPreProcess::MouseButtonDoubleClick: bKept = P.HandleMouseButtonDoubleClickEvent(*this, Event); break;
        case EPreProcess::MouseWheel: bKept = P.HandleMouseWheelOrGestureEvent(*this, Event, nullptr); break;
        default: break;
        }
        if (bKept) return true;
    }
    return false;
}

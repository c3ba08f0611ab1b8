#pragma once
// The texts a player reads in a widget and everything under it (nested user widgets, buttons and cards
// included), top to bottom as they were added.
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/Widget.h"

inline void CollectWidgetTexts(const UWidget* Widget, TArray<FString>& Out)
{
    if (!Widget)
        return;
    if (const UTextBlock* Text = Cast<UTextBlock>(Widget))
        Out.Add(Text->GetText().ToString());
    for (int32 I = 0; I < Widget->GetNumChildWidgets(); ++I)
        CollectWidgetTexts(Widget->GetChildWidgetAt(I), Out);
}

inline TArray<FString> WidgetTexts(const UWidget* Widget)
{
    TArray<FString> Out;
    CollectWidgetTexts(Widget, Out);
    return Out;
}

#pragma once
// What a player reads on a widget: the texts of every text block under it, nested user widgets (cards,
// buttons) included, in tree order.
#include "Engine/Core/CoreMinimal.h"

class UTextBlock;
class UWidget;

TArray<FString> CollectWidgetTexts(UWidget* Root);
// Whether any text under Root contains Part.
bool WidgetShowsText(UWidget* Root, const FString& Part);
// The texts joined by " | " (for failure messages).
FString JoinWidgetTexts(UWidget* Root);
// The first text block under Root whose text contains Part (nested user widgets included), or null.
UTextBlock* FindTextBlockShowing(UWidget* Root, const FString& Part);

#pragma once
// What the three station prompts (petrol station, truck yard, workshop) share: their one bold line, built
// as the widget's root, and the way a station shows and hides them.
#include "Engine/Core/Text.h"

class UTextBlock;
class UUserWidget;

// Shows (opacity 1) or hides (opacity 0) a prompt widget; it keeps its place in the layout either way.
void SetPromptVisible(UUserWidget* PromptWidget, bool bVisible);

// Makes "PromptText" the root of the prompt's tree: Text centred, bold 24, white with an opaque black
// (2, 2) shadow; the prompt starts hidden. Returns the text block (none without a widget tree).
UTextBlock* BuildStationPrompt(UUserWidget* Prompt, const FText& Text);

/*
 * Walks a widget tree depth first, either gathering the text of each text block or stopping at the
 * first block that matches. Matching is case sensitive in both walks, and a null root gives an
 * empty result.
 */
#include "Support/WidgetTexts.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetTree.h"

namespace {
UTextBlock* FindShowing(UWidget* Widget, const FString& Part)
{
    if (!Widget)
        return nullptr;
    if (UTextBlock* Text = Cast<UTextBlock>(Widget))
        if (Text->GetText().ToString().Contains(Part, ESearchCase::CaseSensitive))
            return Text;
    // A user widget's content hangs off its own widget tree, so the walk goes on from that tree's
    // root. One without a tree shows nothing.
    if (UUserWidget* User = Cast<UUserWidget>(Widget))
        return User->WidgetTree ? FindShowing(User->WidgetTree->RootWidget, Part) : nullptr;
    for (int32 Index = 0; Index < Widget->GetNumChildWidgets(); ++Index)
        if (UTextBlock* Found = FindShowing(Widget->GetChildWidgetAt(Index), Part))
            return Found;
    return nullptr;
}

void Collect(UWidget* Widget, TArray<FString>& Out)
{
    if (!Widget)
        return;
    if (const UTextBlock* Text = Cast<UTextBlock>(Widget))
        Out.Add(Text->GetText().ToString());
    if (UUserWidget* User = Cast<UUserWidget>(Widget))
    {
        // The same descent as in FindShowing, so that both walks see the same blocks.
        if (User->WidgetTree)
            Collect(User->WidgetTree->RootWidget, Out);
        return;
    }
    for (int32 Index = 0; Index < Widget->GetNumChildWidgets(); ++Index)
        Collect(Widget->GetChildWidgetAt(Index), Out);
}
} // namespace

TArray<FString> CollectWidgetTexts(UWidget* Root)
{
    TArray<FString> Texts;
    Collect(Root, Texts);
    return Texts;
}

bool WidgetShowsText(UWidget* Root, const FString& Part)
{
    // The part must lie within a single block; text split over two blocks does not match.
    for (const FString& Text : CollectWidgetTexts(Root))
        if (Text.Contains(Part, ESearchCase::CaseSensitive))
            return true;
    return false;
}

FString JoinWidgetTexts(UWidget* Root)
{
    return FString::Join(CollectWidgetTexts(Root), TEXT(" | "));
}

UTextBlock* FindTextBlockShowing(UWidget* Root, const FString& Part)
{
    return FindShowing(Root, Part);
}

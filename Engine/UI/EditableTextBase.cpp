/*
 * Edits, measures and paints a text whose caret counts code points while the string is stored as
 * UTF-8 bytes. Key handlers turn the caret into a byte offset, change the string, rebuild Text and
 * announce the change. Gaining focus records the text that Escape can bring back, and a commit
 * renews that record. Enter, Escape and losing focus report through the same committed event, with
 * a flag keeping a commit that clears focus from being reported a second time.
 */
#include "Engine/UI/EditableTextBase.h"

#include "Engine/UI/WidgetInput.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UEditableTextBase)

namespace
{
// Byte offsets of each code point of a UTF-8 string, plus the end.
TArray<int32> CodePointOffsets(const std::string& S)
{
    // Continuation bytes have 10 as their top bits and are skipped. "aé" gives {0, 1, 3}: two
    // starts and the end. An empty string gives {0}, so the count of characters is Num() - 1 and
    // the list is never empty.
    TArray<int32> Offsets;
    for (int32 I = 0; I < int32(S.size()); ++I)
        if ((static_cast<unsigned char>(S[I]) & 0xC0) != 0x80) Offsets.Add(I);
    Offsets.Add(int32(S.size()));
    return Offsets;
}
} // namespace

UEditableTextBase::UEditableTextBase()
{
    Background.DrawAs = ESlateBrushDrawType::Box;
    Font.Size = 12.f;
}

void UEditableTextBase::SetText(const FText& InText)
{
    Text = InText;
    Caret = KpUtf8Length(Text.ToString());
}

FString UEditableTextBase::DisplayString() const
{
    if (!bIsPassword) return Text.ToString();
    FString Masked;
    // One mark per code point, so the masked string has as many characters as the real one.
    for (int32 I = 0, N = KpUtf8Length(Text.ToString()); I < N; ++I) KpAppendUtf8(Masked, 0x2022);
    return Masked;
}

void UEditableTextBase::Changed()
{
    OnTextChanged.Broadcast(Text);
}

void UEditableTextBase::Insert(uint32 CodePoint)
{
    std::string S = Text.ToString().Std();
    const TArray<int32> Offsets = CodePointOffsets(S);
    // Text is a public field and can be assigned without moving the caret, so the caret is brought
    // back into range before it indexes Offsets.
    Caret = std::clamp(Caret, 0, Offsets.Num() - 1);
    FString Typed;
    KpAppendUtf8(Typed, CodePoint);
    S.insert(size_t(Offsets[Caret]), Typed.Std());
    Text = FText::FromString(FString(S));
    // Moved before the broadcast, so that a listener sees the caret after the new character.
    ++Caret;
    Changed();
}

FReply UEditableTextBase::HandleKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharEvent)
{
    const uint32 C = InCharEvent.GetCharacter();
    // Control characters come as keys (Backspace, Enter, Tab, Escape).
    if (C < 0x20 || C == 0x7F) return FReply::Unhandled();
    // Read-only boxes still consume the character.
    if (bIsReadOnly) return FReply::Handled();
    Insert(C);
    return FReply::Handled();
}

FReply UEditableTextBase::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    std::string S = Text.ToString().Std();
    const TArray<int32> Offsets = CodePointOffsets(S);
    const int32 Count = Offsets.Num() - 1;
    Caret = std::clamp(Caret, 0, Count);
    if (Key == EKeys::Enter)
    {
        // In a multi-line box Ctrl+Enter commits, as does plain Enter when the box is read-only.
        if (bMultiLine && !bIsReadOnly && !InKeyEvent.IsControlDown())
        {
            // Calls Insert directly, because HandleKeyChar turns control characters away.
            Insert('\n');
            return FReply::Handled();
        }
        Commit(ETextCommit::OnEnter);
        return FReply::Handled();
    }
    if (Key == EKeys::Escape)
    {
        // The change event fires only if the text really differs; the commit below follows either
        // way.
        if (bRevertTextOnEscape && !Text.EqualTo(TextWhenFocused))
        {
            Text = TextWhenFocused;
            Caret = KpUtf8Length(Text.ToString());
            Changed();
        }
        Commit(ETextCommit::OnCleared);
        return FReply::Handled();
    }
    if (Key == EKeys::BackSpace || Key == EKeys::Delete)
    {
        if (bIsReadOnly) return FReply::Handled();
        // Index of the character to remove. With "aé" and the caret at 2, Backspace picks 1 and
        // erases bytes 1 to 2, leaving "a" and the caret at 1. Backspace at the start gives -1 and
        // Delete at the end gives Count; both fail the range test, so the key is consumed with no
        // change event.
        const int32 Remove = Key == EKeys::BackSpace ? Caret - 1 : Caret;
        if (Remove >= 0 && Remove < Count)
        {
            S.erase(size_t(Offsets[Remove]), size_t(Offsets[Remove + 1] - Offsets[Remove]));
            Text = FText::FromString(FString(S));
            Caret = Remove;
            Changed();
        }
        return FReply::Handled();
    }
    // Caret moves stop at the ends and work in read-only boxes too.
    if (Key == EKeys::Left) Caret = std::max(0, Caret - 1);
    else if (Key == EKeys::Right) Caret = std::min(Count, Caret + 1);
    else if (Key == EKeys::Home) Caret = 0;
    else if (Key == EKeys::End) Caret = Count;
    else return FReply::Unhandled();
    return FReply::Handled();
}

FReply UEditableTextBase::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return FReply::Handled();
}

FReply UEditableTextBase::HandleFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
    // The text Escape returns to until the next commit.
    TextWhenFocused = Text;
    Caret = KpUtf8Length(Text.ToString());
    return FReply::Handled();
}

void UEditableTextBase::HandleFocusLost(const FFocusEvent& InFocusEvent)
{
    // A commit that keeps focus leaves the flag unset, so a later loss of focus is reported as its
    // own commit.
    if (!bCommitting) OnTextCommitted.Broadcast(Text, ETextCommit::OnUserMovedFocus);
}

void UEditableTextBase::Commit(ETextCommit::Type How)
{
    OnTextCommitted.Broadcast(Text, How);
    // Taken after the broadcast, so text a listener sets while handling the commit becomes the new
    // revert point.
    TextWhenFocused = Text;
    // Escape gives up focus even when bClearKeyboardFocusOnCommit is off.
    if ((bClearKeyboardFocusOnCommit || How == ETextCommit::OnCleared) && HasKeyboardFocus())
    {
        bCommitting = true;
        FWidgetInput::Get().ClearFocus(EFocusCause::Cleared);
        bCommitting = false;
    }
}

FVector2D UEditableTextBase::ComputeDesiredSize(float LayoutScale) const
{
    const IFontMeasure& Measure = FUIFontMeasure::Get();
    // Measures what OnPaint draws, hint or masked text included, with wrapping off in both.
    const FString Shown = Text.IsEmpty() ? HintText.ToString() : DisplayString();
    FVector2D Size = Measure.Measure(Shown, Font, 0.f);
    // Keeps the box at least one line high whatever the measure returns.
    Size.Y = std::max(Size.Y, Measure.GetLineHeight(Font));
    Size.X = std::max<double>(Size.X, MinimumDesiredWidth);
    return Size + Padding.GetDesiredSize();
}

int32 UEditableTextBase::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                 bool bParentEnabled)
{
    const ESlateDrawEffect Effects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Background, Effects,
                               Background.TintColor.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint());
    const bool bHint = Text.IsEmpty();
    FLinearColor Color = ForegroundColor.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    // The hint is drawn at half the text's alpha.
    if (bHint) Color.A *= 0.5f;
    FTextLayoutLines Lines;
    FUIFontMeasure::Get().Layout(bHint ? HintText.ToString() : DisplayString(), Font, 0.f, Lines);
    // Text goes one layer above the background, each line a line height below the last.
    for (int32 I = 0; I < Lines.Lines.Num(); ++I)
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
                                    AllottedGeometry.ToPaintGeometry(FVector2D(Padding.Left, Padding.Top + Lines.LineHeight * I),
                                                                     FVector2D(Lines.LineWidths[I], Lines.LineHeight)),
                                    Lines.Lines[I], Font, Effects, Color);
    return LayerId + 1;
}

#pragma once
// UEditableTextBase: what the single- and multi-line text boxes share: the text with a caret at a
// character index, a hint shown while empty, typing and editing keys while focused, and commits
// (Enter, Escape putting the old text back, or losing focus).
#include "Engine/Core/Delegates.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/Widget.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnEditableTextChangedEvent, const FText&, Text);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEditableTextCommittedEvent, const FText&, Text, ETextCommit::Type,
                                             CommitMethod);

class UEditableTextBase : public UWidget
{
    KP_CLASS(UEditableTextBase, UWidget)

public:
    FText Text;
    FText HintText;
    FSlateFontInfo Font;
    FSlateColor ForegroundColor;
    FSlateBrush Background;
    FMargin Padding = FMargin(4.f, 2.f);
    bool bIsReadOnly = false;
    bool bIsPassword = false;
    bool bRevertTextOnEscape = true;
    bool bClearKeyboardFocusOnCommit = true;
    bool bSelectAllTextWhenFocused = false;
    float MinimumDesiredWidth = 0.f;
    ETextJustify::Type Justification = ETextJustify::Left;

    FOnEditableTextChangedEvent OnTextChanged;
    FOnEditableTextCommittedEvent OnTextCommitted;

    // Programmatic changes do not fire OnTextChanged; the caret goes to the end.
    void SetText(const FText& InText);
    FText GetText() const { return Text; }
    void SetHintText(const FText& InHintText) { HintText = InHintText; }
    const FText& GetHintText() const { return HintText; }
    void SetIsReadOnly(bool bIn) { bIsReadOnly = bIn; }
    void SetIsPassword(bool bIn) { bIsPassword = bIn; }
    void SetFont(const FSlateFontInfo& InFont) { Font = InFont; }
    void SetForegroundColor(const FLinearColor& InColor) { ForegroundColor = InColor; }
    void SetJustification(ETextJustify::Type In) { Justification = In; }
    bool HasError() const { return !ErrorText.IsEmpty(); }
    void SetError(const FText& InError) { ErrorText = InError; }
    int32 GetCaretIndex() const { return Caret; }

    bool SupportsKeyboardFocus() const override { return true; }
    bool IsTextEntry() const override { return true; }
    FReply HandleKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharEvent) override;
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
    void HandleFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
    UEditableTextBase();
    // Enter adds a line break instead of committing.
    bool bMultiLine = false;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    FString DisplayString() const;
    void Insert(uint32 CodePoint);
    void Commit(ETextCommit::Type How);
    void Changed();
    FText ErrorText;
    FText TextWhenFocused;
    int32 Caret = 0;
    // Set while a commit clears focus, so that losing focus does not commit twice.
    bool bCommitting = false;
};

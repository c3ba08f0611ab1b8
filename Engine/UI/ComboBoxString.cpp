/*
 * Keeps a list of strings with one selected index, and shows it as a box with a drop-down list.
 * Clicks, keys and the selection setters meet in Select, the one place that broadcasts a change.
 * While open, the widget holds the mouse capture, so the next click either picks a row or closes
 * the list. Painting and hit testing both use GetRowHeight and must agree on where the rows lie.
 * SelectedIndex has to be INDEX_NONE or a valid index, because GetSelectedOption reads Options
 * without checking.
 */
#include "Engine/UI/ComboBoxString.h"

#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/WidgetInput.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UComboBoxString)

UComboBoxString::UComboBoxString()
{
    Background.DrawAs = ESlateBrushDrawType::Box;
    Font.Size = 12.f;
}

void UComboBoxString::PostInitProperties()
{
    Super::PostInitProperties();
    for (const FString& O : DefaultOptions) AddOption(O);
    // The options must be in place before this lookup. It sets the index directly, so the initial
    // selection fires no event, and an unknown name leaves nothing selected.
    if (!SelectedOption.IsEmpty()) SelectedIndex = FindOptionIndex(SelectedOption);
}

void UComboBoxString::AddOption(const FString& Option)
{
    // Duplicates are accepted, but lookups by text find only the first.
    Options.Add(Option);
}

bool UComboBoxString::RemoveOption(const FString& Option)
{
    const int32 Index = FindOptionIndex(Option);
    if (Index == INDEX_NONE) return false;
    Options.RemoveAt(Index);
    // Keeps the same option selected after the indices shift: with A, B, C and C selected (2),
    // removing A makes it 1. Removing the selected option clears the selection without an event.
    if (SelectedIndex == Index) SelectedIndex = INDEX_NONE;
    else if (SelectedIndex > Index) --SelectedIndex;
    return true;
}

void UComboBoxString::ClearOptions()
{
    Options.Reset();
    SelectedIndex = INDEX_NONE;
}

void UComboBoxString::ClearSelection()
{
    SelectedIndex = INDEX_NONE;
}

int32 UComboBoxString::FindOptionIndex(const FString& Option) const
{
    for (int32 I = 0; I < Options.Num(); ++I)
        if (Options[I].Equals(Option, ESearchCase::CaseSensitive)) return I;
    return INDEX_NONE;
}

FString UComboBoxString::GetOptionAtIndex(int32 Index) const
{
    return Options.IsValidIndex(Index) ? Options[Index] : FString();
}

void UComboBoxString::Select(int32 Index, ESelectInfo::Type How)
{
    // INDEX_NONE is not a valid index, so an unknown option leaves the selection as it was;
    // ClearSelection is the way to empty it.
    if (!Options.IsValidIndex(Index) || Index == SelectedIndex) return;
    // Stored before the broadcast, so listeners that query the widget see the new choice.
    SelectedIndex = Index;
    OnSelectionChanged.Broadcast(Options[Index], How);
}

void UComboBoxString::SetSelectedOption(const FString& Option)
{
    Select(FindOptionIndex(Option), ESelectInfo::Direct);
}

void UComboBoxString::SetSelectedIndex(int32 Index)
{
    Select(Index, ESelectInfo::Direct);
}

double UComboBoxString::GetRowHeight() const
{
    return FUIFontMeasure::Get().GetLineHeight(Font) + ContentPadding.Top + ContentPadding.Bottom;
}

FReply UComboBoxString::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    if (!bOpen)
    {
        bOpen = true;
        OnOpening.Broadcast();
        // Open, the list takes the next click wherever it lands.
        return FReply::Handled().CaptureMouse(this);
    }
    const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
    // Rows start at the bottom edge of the box. With a box 20 high and rows of 19, a click at Y 45
    // gives 25 / 19 = 1.3, which is row 1.
    const double Row = (Local.Y - MyGeometry.GetLocalSize().Y) / GetRowHeight();
    // Closed before Select, so listeners see IsOpen() as false.
    bOpen = false;
    // The sign is tested before the cast, because int32 truncates towards zero and -0.5 would
    // otherwise pick the first option. A row past the end is rejected by Select.
    if (Local.X >= 0.0 && Local.X < MyGeometry.GetLocalSize().X && Row >= 0.0) Select(int32(Row), ESelectInfo::OnMouseClick);
    return FReply::Handled().ReleaseMouseCapture();
}

FReply UComboBoxString::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& K = InKeyEvent.GetKey();
    // Stepping works with the list open or closed and stops at the ends. With nothing selected
    // (-1), Down and Up both go to 0; with no options, Select rejects the index.
    if (K == EKeys::Down || K == EKeys::Gamepad_DPad_Down)
        Select(std::min(Options.Num() - 1, SelectedIndex + 1), ESelectInfo::OnNavigation);
    else if (K == EKeys::Up || K == EKeys::Gamepad_DPad_Up)
        Select(std::max(0, SelectedIndex - 1), ESelectInfo::OnNavigation);
    else if (K == EKeys::Escape && bOpen)
        FWidgetInput::Get().ReleaseMouseCapture();
    else
        return FReply::Unhandled();
    return FReply::Handled();
}

FVector2D UComboBoxString::ComputeDesiredSize(float LayoutScale) const
{
    const IFontMeasure& M = FUIFontMeasure::Get();
    double Width = 0.0;
    // Measures all options, not just the selected one, so the box keeps its width when the
    // selection changes. The open list is not part of the desired size.
    for (const FString& O : Options) Width = std::max(Width, M.MeasureLineWidth(O, Font));
    return FVector2D(Width, M.GetLineHeight(Font)) + ContentPadding.GetDesiredSize();
}

int32 UComboBoxString::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled)
{
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    const FLinearColor TextColor = ForegroundColor.GetColor(InWidgetStyle) * Tint;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Background,
                               ESlateDrawEffect::None, Background.TintColor.GetColor(InWidgetStyle) * Tint);
    const double LineHeight = FUIFontMeasure::Get().GetLineHeight(Font);
    FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
                                AllottedGeometry.ToPaintGeometry(ContentPadding.GetTopLeft(), FVector2D(AllottedGeometry.GetLocalSize().X, LineHeight)),
                                GetSelectedOption(), Font, ESlateDrawEffect::None, TextColor);
    // The returned layer is the highest one used: one above LayerId when closed, three above when
    // open.
    if (!bOpen) return LayerId + 1;
    // The open list, over everything painted so far.
    const double Row = GetRowHeight();
    // The list hangs below the box, outside the allotted area, starting at local Y equal to the
    // box height.
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2, AllottedGeometry.ToPaintGeometry(FVector2D(0, Size.Y), FVector2D(Size.X, Row * Options.Num())),
                               &Background, ESlateDrawEffect::None, Background.TintColor.GetColor(InWidgetStyle) * Tint);
    // The text offset mirrors the hit test: with a height of 20, rows of 19 and a top padding of
    // 2, row 1 has its text at 41, and a click there gives 21 / 19, row 1 again.
    for (int32 I = 0; I < Options.Num(); ++I)
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 3,
                                    AllottedGeometry.ToPaintGeometry(FVector2D(ContentPadding.Left, Size.Y + Row * I + ContentPadding.Top),
                                                                     FVector2D(Size.X, LineHeight)),
                                    Options[I], Font, ESlateDrawEffect::None, TextColor);
    return LayerId + 3;
}

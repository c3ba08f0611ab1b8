/*
 * Lays out the chat history afresh on every paint and draws it, keeping no layout between paints.
 * MeasureChatText supplies the widths, and FChatLineLayout places runs into the row list that
 * OnPaint owns. OnPaint first walks the newest history entries, giving each an opacity and a first
 * row and feeding it tags, name, words and emoji; then it draws the last rows that fit. Rows refer
 * to their opacity by index, so the opacity list must live as long as the rows do.
 */
#include "Kelpmoor/Coop/SKPChatLines.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"
#include "Kelpmoor/Coop/KPChatLinesWidget.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPEmojiPainter.h"

#include <algorithm>
#include <cmath>

float MeasureChatText(const FString& Text, const FSlateFontInfo& Font)
{
    const IFontMeasure* Measure = FUIFontMeasure::GetInstalled();
    if (Measure && !Text.IsEmpty()) return static_cast<float>(Measure->MeasureLineWidth(Text, Font));
    return static_cast<float>(KpUtf8Length(Text)) * Font.Size * 0.55f;
}

namespace
{
// Lays one history line's runs into rows of at most Wrap width.
struct FChatLineLayout
{
    // Belongs to the caller, which must add a row before placing any run, since runs go into the
    // last row.
    TArray<FChatLayoutLine>& Rows;
    const FSlateFontInfo& Font;
    float Wrap = 0.f;
    float Space = 0.f;
    float Emoji = 0.f;
    // Where the next run starts. 0 means the row is still empty; the caller sets it back to 0 for
    // each history entry.
    float X = 0.f;

    void StartContinuationLine()
    {
        FChatLayoutLine Row;
        // Read before the Add below, which makes the new row the last one. Sharing the index lets
        // all rows of a wrapped entry fade together.
        Row.OpacityIndex = Rows.Last().OpacityIndex;
        Rows.Add(MoveTemp(Row));
        X = 2.f * Space;
    }

    void AddTextRun(const FString& Text, const FLinearColor& Colour)
    {
        const float W = MeasureChatText(Text, Font);
        // With Wrap 100, X 70 and a width of 40, 110 is too wide, so the run moves to a new row.
        // At X 0 it stays put: a word wider than the row is never split and leaves no empty row
        // above it.
        if (X > 0.f && X + W > Wrap) StartContinuationLine();
        Rows.Last().Runs.Add({Text, -1, X, W, Colour});
        X += W + Space;
    }

    void AddEmoji(int32 Index)
    {
        if (X > 0.f && X + Emoji > Wrap) StartContinuationLine();
        Rows.Last().Runs.Add({FString(), Index, X, Emoji, FLinearColor::White});
        // Less than half the gap that follows a word, so neighbouring emoji sit close together.
        X += Emoji + 0.4f * Space;
    }
};

const FSlateBrush& ChatLinesWhiteBox()
{
    // MakeBox takes the brush by address; a static one outlives the paint call. White lets the
    // tint passed with each box decide the colour.
    static const FSlateBrush Brush = MakeColorBrush(FLinearColor::White);
    return Brush;
}
} // namespace

int32 SKPChatLines::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                            bool bParentEnabled) const
{
    const UKPChatLinesWidget* Widget = Owner.Get();
    const UKPCoopClientSubsystem* Client = Widget ? UKPCoopClientSubsystem::Get(Widget) : nullptr;
    if (!Client) return LayerId;

    const FSlateFontInfo Font(nullptr, static_cast<float>(Widget->FontSize), FName(TEXT("Regular")));
    const IFontMeasure* Measure = FUIFontMeasure::GetInstalled();
    // A measured height of 16.4 gives rows of 18; without a measurer, font size 20 gives 27.
    const float H = Measure ? static_cast<float>(std::round(Measure->GetLineHeight(Font))) + 2.f : Widget->FontSize * 1.35f;
    const FVector2D Local = AllottedGeometry.GetLocalSize();
    // The 8 is a margin of 4 on both sides, matching the 4 added to each run's X when drawing. A
    // very narrow widget still wraps at 60.
    const float Wrap = std::max(static_cast<float>(Local.X) - 8.f, 60.f);

    TArray<FChatLayoutLine> Rows;
    TArray<float> Opacities;
    FChatLineLayout Layout{Rows, Font, Wrap, MeasureChatText(TEXT(" "), Font), 0.92f * H};

    const TArray<FKPChatHistoryEntry>& History = Client->GetChatHistory();
    const int32 N = History.Num();
    // The limit counts history entries, not wrapped rows. With 100 entries and MaxLines 0, the
    // limit is 60 and the loop starts at 40.
    const int32 First = std::max(N - (Widget->MaxLines >= 1 ? Widget->MaxLines : 60), 0);
    const double Now = FPlatformTime::Seconds();
    for (int32 I = First; I < N; ++I)
    {
        const FKPChatHistoryEntry& Entry = History[I];
        float Opacity = 1.f;
        const double Age = Now - Entry.ReceivedAt;
        if (Widget->bFadeOld && Age >= 8.0)
        {
            // Full strength for 8 seconds, then half is lost per second: 0.5 at age 9, gone at 10.
            Opacity = FMath::Clamp(static_cast<float>(1.0 - (Age - 8.0) * 0.5), 0.f, 1.f);
            // Skipped before a row is made, so a faded entry takes up no space.
            if (Opacity <= 0.f) continue;
        }
        Opacities.Add(Opacity);
        FChatLayoutLine Row;
        Row.OpacityIndex = Opacities.Num() - 1;
        Rows.Add(MoveTemp(Row));
        Layout.X = 0.f;

        const FLinearColor Name = Client->IsOwnCrewHandle(Entry.SenderId) ? KPChatColours::OwnName : KPChatColours::OtherName;
        if (Entry.Kind == EKPChatKind::System) Layout.AddTextRun(TEXT("[CREW]"), KPChatColours::CrewTag);
        if (Entry.Kind == EKPChatKind::Owner) Layout.AddTextRun(TEXT("[OWNER]"), KPChatColours::OwnerTag);
        if (Entry.Kind != EKPChatKind::System) Layout.AddTextRun(Entry.SenderName + TEXT(":"), Name);

        const FLinearColor& Words = Entry.Kind == EKPChatKind::System ? KPChatColours::SystemWords : KPChatColours::PlayerWords;
        TArray<uint32> Codes = KPCoop::DecodeUtf8(Client->IsProfanityFilterOn() ? Entry.FilteredText : Entry.Text);
        // The closing space flushes the last word, which would otherwise never reach the layout.
        Codes.Add(uint32(' '));
        TArray<uint32> Word;
        for (const uint32 Code : Codes)
        {
            const int32 EmojiIndex = KPCoop::EmojiIndexFromChar(Code);
            // Spaces and emoji end a word: "ab", an emoji and "c" typed together become three
            // runs. Repeated spaces add nothing, because Word is then empty.
            if (Code != uint32(' ') && EmojiIndex < 0)
            {
                Word.Add(Code);
                continue;
            }
            if (!Word.IsEmpty())
            {
                Layout.AddTextRun(KPCoop::EncodeUtf8(Word), Words);
                Word.Reset();
            }
            if (EmojiIndex >= 0) Layout.AddEmoji(EmojiIndex);
        }
    }

    // The rows that fit, the newest at the bottom; a short history sits at the bottom too.
    const int32 M = Rows.Num();
    // At least one row, so the newest stays visible in a widget lower than a row. Height 160 with
    // rows of 18 fits 8.
    const int32 Fit = std::max(static_cast<int32>(std::floor(Local.Y / H)), 1);
    const int32 F = std::max(M - Fit, 0);
    // With 8 rows of 18 in 160, drawing starts at 16, leaving the spare space above. The clamp
    // keeps a single oversized row from starting above the widget.
    const double Top = std::max(Local.Y - (M - F) * H, 0.0);
    const FSlateFontInfo& TextFont = Font;
    for (int32 J = F; J < M; ++J)
    {
        const FChatLayoutLine& Row = Rows[J];
        const float V = Opacities.IsValidIndex(Row.OpacityIndex) ? Opacities[Row.OpacityIndex] : 1.f;
        const double Y = Top + (J - F) * H;
        if (Widget->bFadeOld)
            FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0.0, Y), FVector2D(Wrap + 8.0, H)),
                                       &ChatLinesWhiteBox(), ESlateDrawEffect::None, FLinearColor(0.f, 0.f, 0.f, 0.45f * V));
        for (const FChatLayoutRun& Run : Row.Runs)
        {
            const double X0 = Run.X + 4.0;
            if (Run.EmojiIndex >= 0)
            {
                FKPEmojiPainter::PaintEmoji(OutDrawElements, LayerId + 1, AllottedGeometry, FVector2D(X0, Y + (H - Run.Width) / 2.0),
                                            Run.Width, Run.EmojiIndex, V);
                continue;
            }
            const FVector2D Box(Run.Width + 4.0, H);
            // A dark copy one unit right and down, a layer below the coloured text so that the
            // text covers it.
            FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(X0 + 1.0, Y + 1.0), Box),
                                        Run.Text, TextFont, ESlateDrawEffect::None, FLinearColor(0.f, 0.f, 0.f, 0.75f * V));
            FLinearColor Colour = Run.Colour;
            Colour.A *= V;
            FSlateDrawElement::MakeText(OutDrawElements, LayerId + 2, AllottedGeometry.ToPaintGeometry(FVector2D(X0, Y), Box), Run.Text,
                                        TextFont, ESlateDrawEffect::None, Colour);
        }
    }
    // Layers up to LayerId + 2 were used, so whatever is drawn next lands on top.
    return LayerId + 3;
}

/*
 * Builds the end-of-day screen, then plays it as a timed reveal: the stat rows count up one after
 * another, the grade is stamped on, and the mentor's line is typed out under a portrait. The
 * widgets are built once on initialisation. DisplaySummary then fills them from one day's stats
 * and rewinds the clocks, so it has to come after that build for the rows to get their values.
 * From there each tick feeds AdvanceReveal, which works out what to draw from two clocks, one for
 * the rows and one started by the grade. Continuing goes through HandleContinue, which first jumps
 * to the end of the reveal and closes the screen only once the reveal is done. Activation and
 * deactivation put on and lift the pause, and only in a standalone game.
 */
#include "Kelpmoor/UI/Screens/DaySummaryWidget.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SizeBoxSlot.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Economy/DaySummarySettings.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

KP_BEGIN_CLASS(UDaySummaryWidget)
KP_PROPERTY(TitleText, Plain)
KP_PROPERTY(GradeText, Plain)
KP_PROPERTY(RayBox, Plain)
KP_PROPERTY(RayPortrait, Plain)
KP_PROPERTY(RayText, Plain)
KP_PROPERTY(Panel, Plain)
KP_PROPERTY(ContinueButton, Plain)
KP_PROPERTY(FooterText, Plain)
KP_PROPERTY(CostsText, Plain)
KP_PROPERTY(ShownStats, Plain)
KP_END_CLASS()

namespace {
const FLinearColor SummaryGold(1.f, 0.78f, 0.15f, 1.f);

// A cubic ease-out of x clamped to 0..1.
float SummaryEase(float X)
{
    // Clamping lets callers pass a time that keeps growing: past 1 the result simply stays at 1.
    // Halfway, X = 0.5 gives 1 - 0.125 = 0.875, so most of the movement comes early.
    const float T = 1.f - FMath::Clamp(X, 0.f, 1.f);
    return 1.f - T * T * T;
}

// Picks between the two grade sounds in AdvanceReveal. Case is ignored, and anything outside the
// list, D or an empty grade included, counts as bad.
bool IsGoodGrade(const FString& Grade)
{
    for (const TCHAR* Good : {TEXT("S"), TEXT("A"), TEXT("B"), TEXT("C")})
        if (Grade.Equals(Good, ESearchCase::IgnoreCase))
            return true;
    return false;
}
} // namespace

UTextBlock* MakeSummaryText(UWidgetTree* Tree, int32 FontSize, const FLinearColor& Colour, bool bBold)
{
    // The HUD's text with a lighter shadow.
    UTextBlock* Text = MakeHUDTextBlock(Tree, FontSize, Colour, bBold);
    if (Text)
        Text->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.7f));
    return Text;
}

UDaySummaryWidget::UDaySummaryWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
    SetIsFocusable(true);
}

void UDaySummaryWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Panel doubles as the mark that the tree is built. Building twice would add the stat rows
    // again, and DisplaySummary fills them only when there are exactly five.
    if (!WidgetTree || Panel)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedPanelRoot(Tree, 0.6f);

    USizeBox* PanelBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("PanelBox")));
    PanelBox->SetWidthOverride(620.f);
    // The opening animation in AdvanceReveal scales this box from 0.9 to 1, and the centred pivot
    // makes it grow evenly on all sides.
    PanelBox->SetRenderTransformPivot(FVector2D(0.5, 0.5));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(PanelBox);
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f, 0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);
    Panel = PanelBox;

    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ModalPanel")));
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.96f), 10.f,
                                              FLinearColor(1.f, 0.78f, 0.15f, 0.5f), 2.f));
    Frame->SetPadding(FMargin(30.f, 22.f, 30.f, 22.f));
    PanelBox->SetContent(Frame);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Frame->SetContent(Column);

    TitleText = MakeSummaryText(Tree, 24, SummaryGold, true);
    TitleText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* TitleSlot = Column->AddChildToVerticalBox(TitleText);
    TitleSlot->SetHorizontalAlignment(HAlign_Center);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 14.f));

    UHorizontalBox* Middle = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Middle);
    UVerticalBox* Rows = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Rows")));
    UHorizontalBoxSlot* RowsSlot = Middle->AddChildToHorizontalBox(Rows);
    RowsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    RowsSlot->SetVerticalAlignment(VAlign_Center);
    CostsText = MakeSummaryText(Tree, 13, FLinearColor(0.75f, 0.77f, 0.8f, 1.f), false);
    CostsText->SetAutoWrapText(true);
    // Collapsed takes no room in the column; DisplaySummary shows the line only when the stats
    // come from a crew's books.
    CostsText->SetVisibility(ESlateVisibility::Collapsed);
    Column->AddChildToVerticalBox(CostsText)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    // The fixed size reserves the stamp's place from the start, so the rows beside it do not shift
    // when the grade appears.
    USizeBox* StampBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("StampBox")));
    StampBox->SetWidthOverride(170.f);
    StampBox->SetHeightOverride(170.f);
    UHorizontalBoxSlot* StampSlot = Middle->AddChildToHorizontalBox(StampBox);
    StampSlot->SetVerticalAlignment(VAlign_Center);
    StampSlot->SetPadding(FMargin(24.f, 0.f, 0.f, 0.f));
    GradeText = MakeSummaryText(Tree, 96, SummaryGold, true);
    GradeText->SetJustification(ETextJustify::Center);
    GradeText->SetRenderTransformPivot(FVector2D(0.5, 0.5));
    GradeText->SetVisibility(ESlateVisibility::Hidden);
    if (USizeBoxSlot* GradeSlot = Cast<USizeBoxSlot>(StampBox->SetContent(GradeText)))
    {
        GradeSlot->SetHorizontalAlignment(HAlign_Center);
        GradeSlot->SetVerticalAlignment(VAlign_Center);
    }

    UBorder* Mentor = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("RayBox")));
    Mentor->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 0.06f), 8.f));
    Mentor->SetPadding(FMargin(10.f));
    // Transparent rather than collapsed, so the box keeps its place in the layout until
    // AdvanceReveal fades it in.
    Mentor->SetRenderOpacity(0.f);
    Column->AddChildToVerticalBox(Mentor)->SetPadding(FMargin(0.f, 18.f, 0.f, 0.f));
    RayBox = Mentor;
    UHorizontalBox* MentorRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Mentor->SetContent(MentorRow);
    USizeBox* PortraitBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    PortraitBox->SetWidthOverride(72.f);
    PortraitBox->SetHeightOverride(72.f);
    RayPortrait = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("RayPortrait")));
    RayPortrait->SetDesiredSizeOverride(FVector2D(72.0, 72.0));
    if (USizeBoxSlot* PortraitSlot = Cast<USizeBoxSlot>(PortraitBox->SetContent(RayPortrait)))
        PortraitSlot->SetVerticalAlignment(VAlign_Top);
    MentorRow->AddChildToHorizontalBox(PortraitBox)->SetVerticalAlignment(VAlign_Top);
    UVerticalBox* Words = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBoxSlot* WordsSlot = MentorRow->AddChildToHorizontalBox(Words);
    WordsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    WordsSlot->SetPadding(FMargin(12.f, 0.f, 0.f, 0.f));
    UTextBlock* Name = MakeSummaryText(Tree, 12, SummaryGold, true);
    Name->SetText(FText::FromString(TEXT("ZEDIV IVA")));
    Words->AddChildToVerticalBox(Name);
    RayText = MakeSummaryText(Tree, 15, FLinearColor::White, false);
    RayText->SetAutoWrapText(true);
    Words->AddChildToVerticalBox(RayText)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));

    UVerticalBox* Buttons = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Column->AddChildToVerticalBox(Buttons)->SetPadding(FMargin(0.f, 18.f, 0.f, 0.f));
    ContinueButton = SorvoUI::CreateMenuButton(this, Buttons, FText::FromString(TEXT("START NEXT DAY")));
    // The weak binding keeps the click from running on this widget once it has been destroyed.
    if (ContinueButton)
        ContinueButton->OnClicked().AddWeakLambda(this, [this] { HandleContinue(); });

    FooterText = MakeSummaryText(Tree, 11, FLinearColor(0.6f, 0.6f, 0.6f, 1.f), false);
    FooterText->SetText(FText::FromString(TEXT("You can turn this screen off in Options -> Gameplay.")));
    FooterText->SetJustification(ETextJustify::Center);
    FooterText->SetAutoWrapText(true);
    Column->AddChildToVerticalBox(FooterText)->SetHorizontalAlignment(HAlign_Center);

    // The order of these rows must match the Targets array in DisplaySummary, which pairs them by
    // index. The last argument is the format SetRowValue uses: 0 a whole number, 1 tonnes, 2
    // earnings, 3 a fine.
    AddStatRow(Rows, TEXT("Bins emptied"), 0);
    AddStatRow(Rows, TEXT("Waste collected"), 1);
    AddStatRow(Rows, TEXT("Earnings"), 2);
    AddStatRow(Rows, TEXT("Fines"), 3);
    AddStatRow(Rows, TEXT("Best streak"), 0);
}

// Adds one caption and value pair and records it in StatRows. The value stays blank here, because
// DisplaySummary supplies the target and AdvanceReveal writes the text.
void UDaySummaryWidget::AddStatRow(UVerticalBox* Rows, const FString& Label, int32 ValueKind)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Rows->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 3.f, 0.f, 3.f));
    UTextBlock* Caption = MakeSummaryText(WidgetTree, 16, FLinearColor(0.75f, 0.77f, 0.8f, 1.f), false);
    Caption->SetText(FText::FromString(Label));
    UHorizontalBoxSlot* CaptionSlot = Row->AddChildToHorizontalBox(Caption);
    CaptionSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    CaptionSlot->SetVerticalAlignment(VAlign_Center);
    UTextBlock* Value = MakeSummaryText(WidgetTree, 20, FLinearColor::White, true);
    Value->SetJustification(ETextJustify::Right);
    // The pivot sits on the right edge, so the pop at the end of a count grows to the left and the
    // numbers stay lined up on the right.
    Value->SetRenderTransformPivot(FVector2D(1.0, 0.5));
    Row->AddChildToHorizontalBox(Value)->SetVerticalAlignment(VAlign_Center);
    FDaySummaryStatRow Stat;
    Stat.ValueText = Value;
    Stat.ValueKind = ValueKind;
    StatRows.Add(Stat);
}

// Loads a day's figures and rewinds the whole reveal, so the same widget can be shown again for
// another day. Widgets that do not exist yet are skipped, though the stats are still kept in
// ShownStats.
void UDaySummaryWidget::DisplaySummary(const FDaySummaryStats& Summary)
{
    ShownStats = Summary;
    if (FooterText)
        FooterText->SetText(FText::FromString(
            ShownStats.bCrewBooks ? TEXT("In a crew, your earnings are what the crew's ledger booked for you. You can turn this "
                                         "screen off in Options -> Gameplay.")
                                  : TEXT("You can turn this screen off in Options -> Gameplay.")));
    if (TitleText)
        TitleText->SetText(FText::FromString(FString::Printf(TEXT("END OF DAY %d"), ShownStats.DayNumber)));
    if (CostsText)
    {
        // Costs come in as a positive amount and are shown as negative, so 12.5 is formatted from
        // -12.5. Zero is passed as a plain 0 to avoid a negative zero.
        CostsText->SetText(FText::FromString(FString::Printf(TEXT("Running costs booked to you (fuel, repairs): %s"),
                                                             *FormatMoney(ShownStats.Costs > 0.f ? -ShownStats.Costs : 0.f, 2))));
        CostsText->SetVisibility(ShownStats.bCrewBooks ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
    if (StatRows.Num() == 5)
    {
        // Same order as the AddStatRow calls. The counts become floats so that one easing path in
        // AdvanceReveal serves all the rows.
        const float Targets[5] = {float(ShownStats.BinsCollected), ShownStats.Tonnes, ShownStats.Earnings,
                                  ShownStats.Fines, float(ShownStats.BestStreak)};
        for (int32 Index = 0; Index < 5; ++Index)
        {
            StatRows[Index].TargetValue = Targets[Index];
            StatRows[Index].bDone = false;
            if (UTextBlock* Value = StatRows[Index].ValueText.Get())
            {
                // Blank until the row's turn comes, so a later row does not give away its figure
                // or show the previous day's.
                Value->SetText(FText::GetEmpty());
                Value->SetRenderScale(FVector2D(1.0, 1.0));
            }
        }
    }
    if (GradeText)
    {
        GradeText->SetText(FText::FromString(ShownStats.Grade));
        GradeText->SetColorAndOpacity(FSlateColor(GradeColor()));
        GradeText->SetVisibility(ESlateVisibility::Hidden);
    }
    if (RayText)
        RayText->SetText(FText::GetEmpty());
    ShowPortrait(ShownStats.RayMood);
    if (RayBox)
        RayBox->SetRenderOpacity(0.f);
    RevealElapsed = 0.f;
    TickSoundCooldown = 0.f;
    // A negative value means the grade has not been stamped yet; AdvanceReveal and HandleContinue
    // both test for it.
    GradeRevealTime = -1.f;
    TypedChars = 0.f;
    bRevealDone = false;
}

// Swaps the mentor's face. When no texture is found for the mood, the picture already there stays.
void UDaySummaryWidget::ShowPortrait(EZedivIvaMood Mood)
{
    if (!RayPortrait)
        return;
    if (UTexture2D* Face = UDialogueSettings::LoadRayPortrait(Mood))
        RayPortrait->SetBrushFromTexture(Face);
}

// Formats one value for its row. It is called with partial values during the count and with the
// exact target at the end, so both go through the same rounding and colours.
void UDaySummaryWidget::SetRowValue(FDaySummaryStatRow& Row, float Value)
{
    UTextBlock* Text = Row.ValueText.Get();
    if (!Text)
        return;
    FString Shown;
    FLinearColor Colour = FLinearColor::White;
    switch (Row.ValueKind)
    {
    case 1: Shown = FString::Printf(TEXT("%.2f t"), Value); break;
    case 2:
        Shown = FormatMoney(Value, 0);
        Colour = FLinearColor(0.45f, 0.95f, 0.5f, 1.f);
        break;
    case 3:
        // Fines are held as positive amounts and shown as negative in red. A day without fines
        // stays a white zero.
        Shown = FormatMoney(Value > 0.f ? -Value : 0.f, 0);
        if (Value > 0.f)
            Colour = FLinearColor(1.f, 0.42f, 0.36f, 1.f);
        break;
    // Rounds to the nearest whole number with halves going up, so an eased 2.5 shows as 3.
    default: Shown = FText::AsNumber(int64(std::floor(Value + 0.5f))).ToString(); break;
    }
    Text->SetText(FText::FromString(Shown));
    Text->SetColorAndOpacity(FSlateColor(Colour));
}

// Grades are matched without regard to case, and one that is not listed gets the red of the last
// line.
FLinearColor UDaySummaryWidget::GradeColor() const
{
    const FString& Grade = ShownStats.Grade;
    if (Grade.Equals(TEXT("S"), ESearchCase::IgnoreCase)) return FLinearColor(1.f, 0.82f, 0.2f, 1.f);
    if (Grade.Equals(TEXT("A"), ESearchCase::IgnoreCase)) return FLinearColor(0.45f, 0.95f, 0.5f, 1.f);
    if (Grade.Equals(TEXT("B"), ESearchCase::IgnoreCase)) return FLinearColor(0.45f, 0.8f, 1.f, 1.f);
    if (Grade.Equals(TEXT("C"), ESearchCase::IgnoreCase)) return FLinearColor(0.9f, 0.9f, 0.9f, 1.f);
    if (Grade.Equals(TEXT("D"), ESearchCase::IgnoreCase)) return FLinearColor(1.f, 0.62f, 0.25f, 1.f);
    return FLinearColor(1.f, 0.35f, 0.3f, 1.f);
}

void UDaySummaryWidget::PlaySummarySound(const TSoftObjectPtr<USoundBase>& Sound, float Volume, float Pitch)
{
    if (Sound.IsNull())
        return;
    // Uses the asset if it is already in memory; otherwise the load blocks, which can only matter
    // the first time a sound is needed.
    USoundBase* Loaded = Sound.Get();
    if (!Loaded)
        Loaded = Sound.LoadSynchronous();
    if (Loaded)
        UGameplayStatics::PlaySound2D(this, Loaded, Volume, Pitch, 0.f, nullptr, nullptr, true);
}

void UDaySummaryWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    AdvanceReveal(InDeltaTime);
}

// Moves the reveal on by one step. Row n starts at 0.35 + n * C seconds and counts for R seconds,
// and the grade lands at N * C + 0.7. With R = 0.5 and five rows, C is 0.65, the last row runs
// from 2.95 to 3.45 and the grade comes at 3.95, half a second later.
void UDaySummaryWidget::AdvanceReveal(float DeltaSeconds)
{
    const UDaySummarySettings* Settings = GetDefault<UDaySummarySettings>();
    const float R = Settings->RowCountSeconds;
    const float C = R + 0.15f;
    const int32 N = StatRows.Num();

    RevealElapsed += DeltaSeconds;
    if (Panel)
    {
        const float E = SummaryEase(RevealElapsed / 0.3f);
        Panel->SetRenderScale(FVector2D(0.9f + 0.1f * E, 0.9f + 0.1f * E));
        Panel->SetRenderOpacity(E);
    }

    bool bCounted = false;
    for (int32 Index = 0; Index < N; ++Index)
    {
        FDaySummaryStatRow& Row = StatRows[Index];
        // Time since this row's own start; a negative value means its turn has not come.
        const float D = RevealElapsed - 0.35f - float(Index) * C;
        if (D < 0.f)
            continue;
        // Testing for the end first also covers a count time of zero: the row finishes at once and
        // the division by R below is never reached.
        if (D >= R)
        {
            if (!Row.bDone)
            {
                // Makes the final value and its sound happen once, though the loop keeps visiting
                // the row for its pop. A long frame that jumps over the count still ends on the
                // exact target.
                Row.bDone = true;
                SetRowValue(Row, Row.TargetValue);
                // The pitch climbs by 0.05 a row, from 1.0 on the first to 1.2 on the fifth.
                PlaySummarySound(Settings->RowDoneSound, 0.7f, 1.f + 0.05f * float(Index));
            }
        }
        else if (!Row.bDone)
        {
            SetRowValue(Row, SummaryEase(D / R) * Row.TargetValue);
            // A row whose target is zero runs its time without ticking, since its number does not
            // move.
            bCounted |= Row.TargetValue > 0.f;
        }
        if (UTextBlock* Value = Row.ValueText.Get())
        {
            // The value jumps to 1.15 as the count ends and settles exponentially: a tenth of a
            // second later it is at about 1.04.
            const float Pop = D < R ? 1.f : 1.f + 0.15f * std::exp(-14.f * (D - R));
            Value->SetRenderScale(FVector2D(Pop, Pop));
        }
    }

    // Keeps the ticking independent of the frame rate at high rates. At 60 frames a second the
    // cooldown runs out on every fourth frame, about 15 ticks a second.
    TickSoundCooldown -= DeltaSeconds;
    if (bCounted && TickSoundCooldown <= 0.f)
    {
        TickSoundCooldown = 0.055f;
        PlaySummarySound(Settings->CountTickSound, 0.25f, 1.1f);
    }

    // The negative check lets this run once per summary. Setting the grade clock to 0 also starts
    // the stamp animation further down in this same call.
    if (GradeRevealTime < 0.f && RevealElapsed >= float(N) * C + 0.7f)
    {
        GradeRevealTime = 0.f;
        if (GradeText)
            GradeText->SetVisibility(ESlateVisibility::HitTestInvisible);
        const bool bGood = IsGoodGrade(ShownStats.Grade);
        // C shares the good sound but plays it more quietly, so it feels less of a triumph than S,
        // A or B.
        const float Volume = ShownStats.Grade.Equals(TEXT("C"), ESearchCase::IgnoreCase) ? 0.6f : 1.f;
        PlaySummarySound(bGood ? Settings->GoodGradeSound : Settings->BadGradeSound, Volume, 1.f);
    }

    if (GradeRevealTime < 0.f)
        return;
    GradeRevealTime += DeltaSeconds;
    if (GradeText)
    {
        // The stamp lands within a quarter of a second, shrinking from 2.6 to 1 while turning from
        // -12 to -6 degrees. At 0.125 seconds K is 0.875, which gives a scale of 1.2 and an angle
        // of -6.75.
        const float K = SummaryEase(GradeRevealTime * 4.f);
        float Scale = 2.6f - 1.6f * K;
        GradeText->SetRenderOpacity(K);
        GradeText->SetRenderTransformAngle(-12.f + 6.f * K);
        if (ShownStats.Grade.Equals(TEXT("S"), ESearchCase::IgnoreCase))
        {
            const FLinearColor Base = GradeColor();
            // H swings between 0 and 0.5, so an S grade glows up to halfway towards white and
            // back. The blend starts from GradeColor each time, so it cannot drift.
            const float H = (std::sin(6.f * GradeRevealTime) + 1.f) * 0.25f;
            GradeText->SetColorAndOpacity(FSlateColor(FLinearColor(Base.R + (1.f - Base.R) * H, Base.G + (1.f - Base.G) * H,
                                                                   Base.B + (1.f - Base.B) * H, Base.A)));
            Scale *= 1.f + 0.04f * std::sin(4.f * GradeRevealTime);
        }
        GradeText->SetRenderScale(FVector2D(Scale, Scale));
    }

    // The mentor waits 0.6 seconds after the grade, then fades in over a quarter of a second while
    // the line is typed.
    if (GradeRevealTime < 0.6f)
        return;
    if (RayBox)
        RayBox->SetRenderOpacity(FMath::Min((GradeRevealTime - 0.6f) * 4.f, 1.f));
    const int32 Length = ShownStats.RayLine.Len();
    // Typing runs at 55 characters a second, so a line of 110 takes two seconds. The count is kept
    // as a float because a single frame usually adds less than one whole character.
    TypedChars = FMath::Min(TypedChars + 55.f * DeltaSeconds, float(Length));
    const int32 Typed = FMath::Clamp(int32(std::floor(TypedChars)), 0, Length);
    if (RayText)
        RayText->SetText(FText::FromString(ShownStats.RayLine.Left(Typed)));
    const bool bWasDone = bRevealDone;
    // An empty line counts as finished at once, so the screen can still be closed.
    bRevealDone = Typed >= Length;
    // Changes the face once, on the step that completes the line. After a skip bWasDone is already
    // true, as HandleContinue has set the portrait itself.
    if (bRevealDone && !bWasDone && ShownStats.RayAfterMood != ShownStats.RayMood)
        ShowPortrait(ShownStats.RayAfterMood);
}

// The first call during the reveal finishes it, and a call after that closes the screen. Both the
// button and the keys come here.
void UDaySummaryWidget::HandleContinue()
{
    if (bRevealDone)
    {
        UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
        return;
    }
    const UDaySummarySettings* Settings = GetDefault<UDaySummarySettings>();
    const int32 N = StatRows.Num();
    for (FDaySummaryStatRow& Row : StatRows)
    {
        // Marking the rows done keeps AdvanceReveal from counting them again or playing their
        // sounds after the skip.
        Row.bDone = true;
        SetRowValue(Row, Row.TargetValue);
    }
    if (GradeRevealTime < 0.f)
    {
        GradeRevealTime = 0.f;
        // Puts the row clock at the moment the grade would have landed, by which time every row's
        // pop has faded. With the grade clock no longer negative, AdvanceReveal does not play the
        // grade sound.
        RevealElapsed = float(N) * (Settings->RowCountSeconds + 0.15f) + 0.7f;
        if (GradeText)
            GradeText->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    // At 0.9 the stamp has settled and the mentor box is fully opaque, since (0.9 - 0.6) * 4 is
    // above 1. The maximum keeps a clock that is already further on from going back.
    GradeRevealTime = FMath::Max(GradeRevealTime, 0.9f);
    bRevealDone = true;
    // The full text is not written here; the next AdvanceReveal sees the complete count and puts
    // the whole line on screen.
    TypedChars = float(ShownStats.RayLine.Len());
    ShowPortrait(ShownStats.RayAfterMood);
}

FReply UDaySummaryWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    // Taken in the preview pass, before the focused button sees the key. If the button reacted as
    // well, one press could finish the reveal and close the screen together.
    if (Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Escape || Key == EKeys::Gamepad_FaceButton_Bottom ||
        Key == EKeys::Gamepad_FaceButton_Right)
    {
        HandleContinue();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Focus on the button also keeps this screen on the path that key presses travel, which the
// preview handler relies on.
UWidget* UDaySummaryWidget::NativeGetDesiredFocusTarget() const
{
    return ContinueButton;
}

void UDaySummaryWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // A crew's game is never held still: it would stop the host's whole crew.
    UWorld* World = GetWorld();
    // Stays false in a networked game, when the world was already paused, or when the pause was
    // refused, so deactivation leaves the pause state alone in those cases.
    bPausedWorld = false;
    if (World && World->GetNetMode() == NM_Standalone && !World->IsPaused())
        bPausedWorld = UGameplayStatics::SetGamePaused(World, true);
    APlayerController* Owner = GetOwningPlayer();
    if (ASorvoVanPawn* Van = Owner ? Cast<ASorvoVanPawn>(Owner->GetPawn()) : nullptr)
        if (USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent())
        {
            // Clears the last driving input. Where the world runs on behind the screen, a throttle
            // or steering value left over could keep moving the van.
            Movement->SetThrottleInput(0.f);
            Movement->SetSteeringInput(0.f);
        }
    if (ContinueButton)
        ContinueButton->SetKeyboardFocus();
}

void UDaySummaryWidget::NativeOnDeactivated()
{
    // Only a pause this modal put on is taken off.
    if (bPausedWorld)
    {
        // Cleared before the pause is lifted, so a second deactivation cannot take off a pause
        // that something else has put on since.
        bPausedWorld = false;
        if (UWorld* World = GetWorld())
            UGameplayStatics::SetGamePaused(World, false);
    }
    Super::NativeOnDeactivated();
}

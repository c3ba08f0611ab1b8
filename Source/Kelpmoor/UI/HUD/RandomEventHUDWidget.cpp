/*
 * Builds the job card once, then drives it from two sources: the random-event subsystem's start
 * and end events switch what it says, and the tick moves it and keeps its numbers fresh. Two
 * clocks hold the state: ShownSeconds runs the entrance and the announcement, while EndedSeconds
 * is negative during a job and counts up through the result afterwards. bShowing stays true until
 * the exit slide is over, so it outlasts the job itself. The handlers only set text, colours and
 * clocks; position, scale and the card's visibility are worked out in NativeTick.
 */
#include "Kelpmoor/UI/HUD/RandomEventHUDWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/RandomEventSettings.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_IMPLEMENT_CLASS(URandomEventHUDWidget)

const FLinearColor URandomEventHUDWidget::RunningAccent(1.0f, 0.78f, 0.2f, 1.0f);
const FLinearColor URandomEventHUDWidget::SucceededAccent(0.35f, 0.95f, 0.45f, 1.0f);
// Also colours the timer line during a job's last minute, not just a failed result.
const FLinearColor URandomEventHUDWidget::FailedAccent(1.0f, 0.35f, 0.3f, 1.0f);

namespace {
const FLinearColor RandomEventCardFill(0.03f, 0.035f, 0.045f, 0.86f);
const FLinearColor RandomEventGrey(0.88f, 0.88f, 0.88f, 1.0f);
const FLinearColor RandomEventWhite(1.f, 1.f, 1.f, 1.f);
// Used for both the entrance and the exit, so a finished card is gone 3.22 seconds after its job
// ended.
constexpr float RandomEventSlideSeconds = 0.22f;
constexpr float RandomEventSlideDistance = 360.f;
constexpr float RandomEventResultSeconds = 3.f;
constexpr float RandomEventPopSeconds = 0.3f;
constexpr float ObjectiveRefreshInterval = 0.25f;

UVerticalBoxSlot* AddRandomEventLine(UVerticalBox* Column, UWidget* Line, float Top, float Bottom = 0.f)
{
    UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Line);
    Slot->SetPadding(FMargin(0.f, Top, 0.f, Bottom));
    return Slot;
}
} // namespace

void URandomEventHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;

    Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("EventCard")));
    Card->SetBrush(SorvoUI::MakeRoundedBrush(RandomEventCardFill, 6.f));
    Card->SetPadding(FMargin(0.f));
    UCanvasPanelSlot* CardSlot = Root->AddChildToCanvas(Card);
    // Both anchor corners are the same point, 17% down the left edge, so the card keeps its own
    // size and the position is a plain offset from that point.
    CardSlot->SetAnchors(FAnchors(0.f, 0.17f, 0.f, 0.17f));
    CardSlot->SetAlignment(FVector2D(0.0, 0.0));
    CardSlot->SetPosition(FVector2D(20.0, 0.0));
    CardSlot->SetAutoSize(true);
    RegisterHUDPanel(this, Card, 3);

    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Card->SetContent(Row);

    // The accent stripe down the left edge.
    Edge = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Edge")));
    // The brush is white so that the accents set later through SetBrushColor come out in their own
    // colour.
    Edge->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 1.f), 2.f));
    Edge->SetBrushColor(RunningAccent);
    USizeBox* EdgeBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    EdgeBox->SetWidthOverride(4.f);
    EdgeBox->SetContent(Edge);
    UHorizontalBoxSlot* EdgeSlot = Row->AddChildToHorizontalBox(EdgeBox);
    EdgeSlot->SetVerticalAlignment(EVerticalAlignment::VAlign_Fill);

    USizeBox* ColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // Caps the text column; without a limit the auto-sized card would grow with a long
    // announcement instead of letting it wrap.
    ColumnBox->SetMaxDesiredWidth(320.f);
    UHorizontalBoxSlot* ColumnSlot = Row->AddChildToHorizontalBox(ColumnBox);
    ColumnSlot->SetPadding(FMargin(10.f, 7.f, 14.f, 8.f));
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    ColumnBox->SetContent(Column);

    TitleText = MakeHUDTextBlock(this, 14, RunningAccent, true);
    AnnouncementText = MakeHUDTextBlock(this, 11, RandomEventGrey, false);
    AnnouncementText->SetAutoWrapText(true);
    ObjectiveText = MakeHUDTextBlock(this, 12, RandomEventWhite, true);
    ProgressBar = WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("ProgressBar")));
    ProgressBar->SetFillColorAndOpacity(RunningAccent);
    USizeBox* BarBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    BarBox->SetHeightOverride(8.f);
    BarBox->SetContent(ProgressBar);
    TimerText = MakeHUDTextBlock(this, 11, RandomEventGrey, false);

    AddRandomEventLine(Column, TitleText, 0.f);
    AddRandomEventLine(Column, AnnouncementText, 3.f);
    AddRandomEventLine(Column, ObjectiveText, 4.f);
    AddRandomEventLine(Column, BarBox, 4.f, 1.f);
    AddRandomEventLine(Column, TimerText, 2.f);
    ProgressBar->SetVisibility(ESlateVisibility::Collapsed);

    Card->SetVisibility(ESlateVisibility::Collapsed);
    // Only the card is collapsed. The widget itself has to stay visible, because a collapsed
    // widget isn't ticked and NativeTick is what brings the card up.
    SetVisibility(ESlateVisibility::HitTestInvisible);
    // Comes last because a job already running is shown from inside this call, which writes to the
    // text blocks and the bar built above.
    BindToRandomEvents();
}

void URandomEventHUDWidget::NativeDestruct()
{
    // The subsystem is held weakly and may be gone before the widget, in which case there is
    // nothing left to unbind from.
    if (URandomEventSubsystem* Source = BoundSubsystem.Get())
    {
        Source->OnRandomEventStarted.RemoveDynamic(this, &URandomEventHUDWidget::HandleEventStarted);
        Source->OnRandomEventEnded.RemoveDynamic(this, &URandomEventHUDWidget::HandleEventEnded);
    }
    BoundSubsystem.Reset();
    Super::NativeDestruct();
}

// Called at start-up and again from each tick while no live subsystem is bound, so the card finds
// one that appears late. A null or already bound subsystem changes nothing, and the unique binding
// keeps a handler from being added twice.
void URandomEventHUDWidget::BindToRandomEvents()
{
    URandomEventSubsystem* Events = URandomEventSubsystem::Get(this);
    if (!Events || Events == BoundSubsystem.Get())
    {
        return;
    }
    Events->OnRandomEventStarted.AddUniqueDynamic(this, &URandomEventHUDWidget::HandleEventStarted);
    Events->OnRandomEventEnded.AddUniqueDynamic(this, &URandomEventHUDWidget::HandleEventEnded);
    // Set before the handler below runs, since RefreshObjective reads the job through this pointer
    // and would return early without it.
    BoundSubsystem = Events;
    if (Events->HasActiveEvent())
    {
        // A job already under way: the card shows at once, without its entrance and announcement.
        HandleEventStarted(Events->GetActiveEvent());
        // Has to follow the handler, which zeroes this clock. Ten seconds is far past the 0.22
        // second slide, so the card stands at rest from its first tick, and the announcement goes
        // on that tick too as long as AnnounceSeconds is below 10.
        ShownSeconds = 10.f;
    }
}

// Resets everything a previous result may have left behind, so a new job can take over a card that
// is still showing the last one. EndedSeconds must be negative again before RefreshObjective is
// called, as that method refuses to write over a result.
void URandomEventHUDWidget::HandleEventStarted(const FActiveRandomEvent& Event)
{
    bShowing = true;
    ShownSeconds = 0.f;
    EndedSeconds = -1.f;
    if (TitleText)
    {
        TitleText->SetText(FText::AsCultureInvariant(Event.Title));
        TitleText->SetColorAndOpacity(FSlateColor(RunningAccent));
    }
    if (Edge) Edge->SetBrushColor(RunningAccent);
    if (AnnouncementText)
    {
        AnnouncementText->SetText(FText::AsCultureInvariant(Event.Announcement));
        AnnouncementText->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    ObjectiveRefreshSeconds = 0.f;
    RefreshObjective();
}

void URandomEventHUDWidget::HandleEventEnded(const FActiveRandomEvent& Event, bool bInSucceeded)
{
    // With no card up there is no job on show to give a result for, and starting the end clock
    // would serve nothing.
    if (!bShowing)
    {
        return;
    }
    EndedSeconds = 0.f;
    bSucceeded = bInSucceeded;
    // The last periodic refresh can be up to a quarter of a second old, so success fills the bar
    // explicitly; a failed job leaves it where it stood.
    if (bInSucceeded && ProgressBar) ProgressBar->SetPercent(1.f);
    const FLinearColor Accent = bInSucceeded ? SucceededAccent : FailedAccent;
    if (TitleText) TitleText->SetColorAndOpacity(FSlateColor(Accent));
    if (Edge) Edge->SetBrushColor(Accent);
    if (AnnouncementText) AnnouncementText->SetVisibility(ESlateVisibility::Collapsed);
    if (ObjectiveText)
    {
        FString Line = TEXT("TIME'S UP");
        if (bInSucceeded)
        {
            // A job without a reward gets the bare message rather than a zero amount.
            Line = Event.RewardCredits > 0.f
                       ? FString::Printf(TEXT("JOB COMPLETE!  %s"), *FormatMoneySigned(Event.RewardCredits, 0))
                       : FString(TEXT("JOB COMPLETE!"));
        }
        ObjectiveText->SetText(FText::AsCultureInvariant(Line));
        ObjectiveText->SetColorAndOpacity(FSlateColor(Accent));
    }
    if (TimerText) TimerText->SetText(FText::GetEmpty());
}

void URandomEventHUDWidget::RefreshObjective()
{
    const URandomEventSubsystem* Events = BoundSubsystem.Get();
    // Once a job has ended the objective line holds its result, which a late refresh must not
    // replace.
    if (!Events || !Events->HasActiveEvent() || EndedSeconds >= 0.f)
    {
        return;
    }
    const FActiveRandomEvent Event = Events->GetActiveEvent();
    if (ObjectiveText)
    {
        // Done is read in two ways: with bShowProgress a Done of 40 prints as "40%", otherwise 2
        // out of a Required of 5 prints as "2/5". The bar below takes its fill from Progress
        // instead.
        const FString Line = Event.bShowProgress
                                 ? FString::Printf(TEXT("%s  %d%%"), *Event.Objective, Event.Done)
                                 : FString::Printf(TEXT("%s  %d/%d"), *Event.Objective, Event.Done, Event.Required);
        ObjectiveText->SetText(FText::AsCultureInvariant(Line));
        ObjectiveText->SetColorAndOpacity(FSlateColor(RandomEventWhite));
    }
    if (ProgressBar)
    {
        ProgressBar->SetVisibility(Event.bShowProgress ? ESlateVisibility::HitTestInvisible
                                                       : ESlateVisibility::Collapsed);
        ProgressBar->SetPercent(Event.Progress);
    }
    // Rounded up, so 59.2 seconds left reads "1:00" and "0:00" appears only when no time remains;
    // a negative remainder is held at zero.
    const int32 Seconds = FMath::Max(0, int32(std::ceil(Events->GetSecondsRemaining())));
    FString Line = FString::Printf(TEXT("%d:%02d"), Seconds / 60, Seconds % 60);
    if (const APawn* Pawn = GetOwningPlayerPawn())
    {
        const FVector Here = Pawn->GetActorLocation();
        // Measured on the ground plane, ignoring height, at 100 units to the metre. 134000 units
        // gives 1340 metres and prints as "1.3 km".
        const double Metres = FVector::Dist2D(Here, Event.Location) / 100.0;
        Line += Metres >= 1000.0 ? FString::Printf(TEXT("   \u2192  %.1f km"), Metres / 1000.0)
                                 : FString::Printf(TEXT("   \u2192  %.0f m"), Metres);
    }
    if (Event.bOptional)
    {
        Line += TEXT("   (optional)");
    }
    if (TimerText)
    {
        TimerText->SetText(FText::AsCultureInvariant(Line));
        // Uses the rounded-up seconds, so the colour changes together with the text: "1:01" is
        // still grey and "1:00" is red.
        TimerText->SetColorAndOpacity(FSlateColor(Seconds >= 61 ? RandomEventGrey : FailedAccent));
    }
}

void URandomEventHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
    if (!BoundSubsystem.IsValid())
    {
        BindToRandomEvents();
    }
    if (!Card)
    {
        return;
    }
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // Leaving here keeps both clocks from advancing, so a result that comes up under a menu still
    // gets its full three seconds once the menu closes.
    if (!bShowing || (UI && UI->IsMenuScreenActive()))
    {
        Card->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    Card->SetVisibility(ESlateVisibility::HitTestInvisible);
    ShownSeconds += InDeltaTime;
    const float In = FMath::Clamp(ShownSeconds / RandomEventSlideSeconds, 0.f, 1.f);
    // Cubic ease-out: fast at first, then settling. Halfway through the slide (0.11 seconds) X is
    // -360 * 0.125 = -45, and from 0.22 seconds on it is 0.
    float X = -RandomEventSlideDistance * FMath::Pow(1.f - In, 3.f);
    float Scale = 1.f;
    if (EndedSeconds >= 0.f)
    {
        EndedSeconds += InDeltaTime;
        // Falls from 1 to 0 over 0.3 seconds, which makes the card jump to about 1.08 times its
        // size when the result arrives and shrink back.
        const float Pop = FMath::Max(1.f - EndedSeconds / RandomEventPopSeconds, 0.f);
        if (EndedSeconds > RandomEventResultSeconds)
        {
            const float Out = (EndedSeconds - RandomEventResultSeconds) / RandomEventSlideSeconds;
            if (Out >= 1.f)
            {
                // The one place where the card is retired. Returning at once skips the transform
                // below; the next job's first tick sets a fresh one.
                bShowing = false;
                EndedSeconds = -1.f;
                Card->SetVisibility(ESlateVisibility::Collapsed);
                return;
            }
            // The same curve run outwards: at half the exit time X is -360 * 0.875 = -315.
            X = -RandomEventSlideDistance * (1.f - FMath::Pow(1.f - Out, 3.f));
        }
        Scale = 1.f + 0.08f * Pop;
    }
    else
    {
        const float Announce = GetDefault<URandomEventSettings>()->AnnounceSeconds;
        if (ShownSeconds > Announce && AnnouncementText &&
            AnnouncementText->GetVisibility() != ESlateVisibility::Collapsed)
        {
            AnnouncementText->SetVisibility(ESlateVisibility::Collapsed);
        }
        ObjectiveRefreshSeconds += InDeltaTime;
        if (ObjectiveRefreshSeconds >= ObjectiveRefreshInterval)
        {
            ObjectiveRefreshSeconds = 0.f;
            RefreshObjective();
        }
    }
    Card->SetRenderTranslation(FVector2D(X, 0.0));
    Card->SetRenderScale(FVector2D(Scale, Scale));
}

/*
 * Builds the co-operative overlay in code and keeps it current: the crew panel, the banner, the
 * chat panel and the ping markers. The widget tree is made once at initialisation; after that
 * NativeTick runs Refresh on a timer, and Refresh copies the replicated game state and the client
 * subsystem's values into the texts, then settles the chat's look and moves the panels off other
 * HUD parts. Chat has its own path: opening it hands the input to the text box, a commit passes
 * the line to the client subsystem, and closing returns the input to the game. bChatOpen joins the
 * two paths, so it has to be set before the chat's look is refreshed. Pings bypass the timer and
 * are drawn at paint time straight from the game state.
 */
#include "Kelpmoor/Coop/KPCrewHUDWidget.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/InputModes.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Coop/KPChatLinesWidget.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPEmojiPickerWidget.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "KPCrewHUD"

KP_BEGIN_CLASS(UKPCrewHUDWidget)
KP_PROPERTY(Root, Plain)
KP_PROPERTY(PoolText, Plain)
KP_PROPERTY(SessionText, Plain)
KP_PROPERTY(JobText, Plain)
KP_PROPERTY(BannerText, Plain)
KP_PROPERTY(ChatNotice, Plain)
KP_PROPERTY(UnreadText, Plain)
KP_PROPERTY(FeedBox, Plain)
KP_PROPERTY(CrewBox, Plain)
KP_PROPERTY(JobBar, Plain)
KP_PROPERTY(Banner, Plain)
KP_PROPERTY(ChatPanel, Plain)
KP_PROPERTY(ChatLines, Plain)
KP_PROPERTY(ChatInput, Plain)
KP_PROPERTY(EmojiPicker, Plain)
KP_END_CLASS()

namespace
{
const FLinearColor CrewHUDMuted(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor CrewHUDAccent(0.91f, 0.64f, 0.24f, 1.f);
const FLinearColor CrewHUDLight(0.85f, 0.85f, 0.85f, 1.f);
const FLinearColor CrewHUDWhite(1.f, 1.f, 1.f, 1.f);
const FLinearColor CrewHUDGain(0.45f, 0.85f, 0.45f, 1.f);
const FLinearColor CrewHUDLoss(0.95f, 0.45f, 0.35f, 1.f);
const FLinearColor CrewChatBackground(0.f, 0.f, 0.f, 0.35f);

// A point-anchored canvas slot.
UCanvasPanelSlot* PlaceOnCrewCanvas(UCanvasPanel* Canvas, UWidget* Widget, FVector2D Anchor, FVector2D Alignment, FVector2D Position)
{
    // Alignment is the widget's own pivot. Anchor (1, 0.36) with alignment (1, 0) and position
    // (-16, 0) puts the right edge 16 units inside the screen's right edge and the top at 36 % of
    // its height.
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Widget);
    Slot->SetAnchors(FAnchors(static_cast<float>(Anchor.X), static_cast<float>(Anchor.Y)));
    Slot->SetAlignment(Alignment);
    Slot->SetPosition(Position);
    // The slot follows its content's size, so a caller that wants a fixed size has to turn this
    // off again afterwards, as the chat panel does.
    Slot->SetAutoSize(true);
    return Slot;
}

// A value outside the listed cases falls through to an empty word, which leaves a gap in the crew
// row but no error.
const TCHAR* CrewTruckStatusWord(EKPTruckStatus Status)
{
    switch (Status)
    {
    case EKPTruckStatus::Spawning: return TEXT("arriving");
    case EKPTruckStatus::Driving: return TEXT("driving");
    case EKPTruckStatus::Collecting: return TEXT("collecting");
    case EKPTruckStatus::Unloading: return TEXT("unloading");
    case EKPTruckStatus::Stuck: return TEXT("stuck");
    case EKPTruckStatus::Disconnected: return TEXT("away");
    }
    return TEXT("");
}

// Refresh runs several texts through here each time, and comparing first spares an unchanged block
// a SetText. The comparison is case-sensitive so that a change of case alone still gets written. A
// null block is ignored.
void SetCrewTextIfChanged(UCommonTextBlock* Block, const FString& Text)
{
    if (Block && !Block->GetText().ToString().Equals(Text, ESearchCase::CaseSensitive)) Block->SetText(FText::FromString(Text));
}
} // namespace

// The block comes back without a parent; the caller has to add it to a box, a border or the
// canvas. The font is copied from the block and only its size replaced, so the face stays the
// default one.
UCommonTextBlock* UKPCrewHUDWidget::MakeHUDText(FName Name, int32 FontSize, const FLinearColor& Colour)
{
    UCommonTextBlock* Block = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), Name);
    Block->SetColorAndOpacity(FSlateColor(Colour));
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = static_cast<float>(FontSize);
    Block->SetFont(Font);
    return Block;
}

// Rows are added but never removed: with five rows and a Count of 3, rows 3 and 4 are collapsed
// and wait for reuse. FontSize reaches new rows only. Callers index Rows up to Count straight
// afterwards, which relies on Box being set.
void UKPCrewHUDWidget::EnsureRows(UVerticalBox* Box, TArray<UCommonTextBlock*>& Rows, int32 Count, int32 FontSize)
{
    while (Box && Rows.Num() < Count)
    {
        UCommonTextBlock* Row = MakeHUDText(NAME_None, FontSize, CrewHUDLight);
        Box->AddChildToVerticalBox(Row);
        Rows.Add(Row);
    }
    for (int32 I = 0; I < Rows.Num(); ++I)
        Rows[I]->SetVisibility(I < Count ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}

void UKPCrewHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Root doubles as the "already built" mark, so a second initialisation does not build the tree
    // twice. Without a widget tree Root stays null, and Refresh then leaves early.
    if (!WidgetTree || Root) return;
    Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("CoopRoot")));
    WidgetTree->RootWidget = Root;

    CrewPanel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("CrewPanel")));
    CrewPanel->SetBrush(MakeColorBrush(FLinearColor(0.03f, 0.03f, 0.03f, 0.78f)));
    CrewPanel->SetPadding(FMargin(12.f, 10.f, 12.f, 10.f));
    // PlaceClearOfHUD repeats this anchor and the 16-unit margin when it works out the panel's
    // place, so a change here has to be made there too.
    PlaceOnCrewCanvas(Root, CrewPanel, FVector2D(1.0, 0.36), FVector2D(1.0, 0.0), FVector2D(-16.0, 0.0));
    UVerticalBox* CrewColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("CrewColumn")));
    CrewPanel->SetContent(CrewColumn);

    UCommonTextBlock* PoolCaption = MakeHUDText(FName(TEXT("PoolCaption")), 11, CrewHUDMuted);
    PoolCaption->SetText(LOCTEXT("Pool", "CREW POOL"));
    CrewColumn->AddChildToVerticalBox(PoolCaption);
    PoolText = MakeHUDText(FName(TEXT("PoolText")), 24, CrewHUDAccent);
    CrewColumn->AddChildToVerticalBox(PoolText);
    SessionText = MakeHUDText(FName(TEXT("SessionText")), 11, CrewHUDMuted);
    CrewColumn->AddChildToVerticalBox(SessionText);
    FeedBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("FeedBox")));
    CrewColumn->AddChildToVerticalBox(FeedBox)->SetPadding(FMargin(0.f, 6.f, 0.f, 6.f));
    JobText = MakeHUDText(FName(TEXT("JobText")), 11, CrewHUDLight);
    CrewColumn->AddChildToVerticalBox(JobText);
    JobBar = WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("JobBar")));
    JobBar->SetFillColorAndOpacity(CrewHUDAccent);
    // The empty part of the bar dark, as on the rest of the HUD.
    FProgressBarStyle BarStyle = JobBar->WidgetStyle;
    BarStyle.BackgroundImage = MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.45f));
    JobBar->SetWidgetStyle(BarStyle);
    CrewColumn->AddChildToVerticalBox(JobBar)->SetPadding(FMargin(0.f, 2.f, 0.f, 8.f));
    UCommonTextBlock* CrewCaption = MakeHUDText(FName(TEXT("CrewCaption")), 11, CrewHUDMuted);
    CrewCaption->SetText(LOCTEXT("Crew", "CREW  (F6: crew, ledger, host)"));
    CrewColumn->AddChildToVerticalBox(CrewCaption);
    CrewBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("CrewBox")));
    CrewColumn->AddChildToVerticalBox(CrewBox);

    Banner = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Banner")));
    Banner->SetBrush(MakeColorBrush(FLinearColor(0.35f, 0.08f, 0.04f, 0.88f)));
    Banner->SetPadding(FMargin(18.f, 8.f, 18.f, 8.f));
    Banner->SetVisibility(ESlateVisibility::Collapsed);
    PlaceOnCrewCanvas(Root, Banner, FVector2D(0.5, 0.0), FVector2D(0.5, 0.0), FVector2D(0.0, 90.0));
    BannerText = MakeHUDText(FName(TEXT("BannerText")), 16, CrewHUDWhite);
    Banner->SetContent(BannerText);

    ChatPanel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ChatPanel")));
    ChatPanel->SetBrush(MakeColorBrush(CrewChatBackground));
    ChatPanel->SetPadding(FMargin(6.f));
    // The anchor, the margin and the 440 by 250 size below are repeated in PlaceClearOfHUD and
    // have to stay equal to the numbers there.
    UCanvasPanelSlot* ChatSlot = PlaceOnCrewCanvas(Root, ChatPanel, FVector2D(0.0, 0.52), FVector2D(0.0, 0.0), FVector2D(16.0, 0.0));
    ChatSlot->SetSize(FVector2D(440.0, 250.0));
    // Comes after PlaceOnCrewCanvas, which switches automatic sizing on; left on, the panel would
    // follow its content instead of keeping the fixed size.
    ChatSlot->SetAutoSize(false);
    UVerticalBox* ChatColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ChatColumn")));
    ChatPanel->SetContent(ChatColumn);
    ChatLines = WidgetTree->ConstructWidget<UKPChatLinesWidget>(UKPChatLinesWidget::StaticClass(), FName(TEXT("ChatLines")));
    // The lines fill whatever height the notice, the input and the emoji picker leave, so they
    // shrink when the chat opens and grow back when it closes.
    ChatColumn->AddChildToVerticalBox(ChatLines)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ChatNotice = MakeHUDText(FName(TEXT("ChatNotice")), 11, CrewHUDAccent);
    ChatNotice->SetAutoWrapText(true);
    ChatColumn->AddChildToVerticalBox(ChatNotice);
    ChatInput = WidgetTree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), FName(TEXT("ChatInput")));
    ChatInput->SetHintText(LOCTEXT("ChatHint", "Say something to the crew  (/help, :emoji:)"));
    ChatInput->SetForegroundColor(FLinearColor(0.05f, 0.05f, 0.05f, 1.f));
    ChatInput->OnTextCommitted.AddUniqueDynamic(this, &UKPCrewHUDWidget::HandleChatCommitted);
    ChatInput->SetVisibility(ESlateVisibility::Collapsed);
    ChatColumn->AddChildToVerticalBox(ChatInput);
    EmojiPicker = WidgetTree->ConstructWidget<UKPEmojiPickerWidget>(UKPEmojiPickerWidget::StaticClass(), FName(TEXT("EmojiPicker")));
    // Bound weakly to this widget, so a pick that arrives after the widget is gone does not reach
    // the captured pointer.
    EmojiPicker->OnEmojiPicked.BindWeakLambda(this, [this](int32 Index) { HandleEmojiPicked(Index); });
    EmojiPicker->SetVisibility(ESlateVisibility::Collapsed);
    ChatColumn->AddChildToVerticalBox(EmojiPicker);

    UnreadText = MakeHUDText(FName(TEXT("UnreadText")), 11, CrewHUDAccent);
    UnreadText->SetVisibility(ESlateVisibility::Collapsed);
    // A child of the canvas and not of the chat panel, because it shows just when that panel is
    // collapsed, and a collapsed parent would hide it too.
    PlaceOnCrewCanvas(Root, UnreadText, FVector2D(0.0, 0.52), FVector2D(0.0, 0.0), FVector2D(18.0, 230.0));

    // Fills the texts, or hides the overlay when there is no session, without waiting for the
    // first timer step.
    Refresh();
}

void UKPCrewHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // The accumulator is reset to zero rather than reduced by the interval, so one long frame
    // leads to a single refresh and not to a burst of them.
    RefreshAccumulator += InDeltaTime;
    if (RefreshAccumulator < RefreshSeconds) return;
    RefreshAccumulator = 0.f;
    Refresh();
}

// Reads the session and rewrites the overlay from it; nothing shown is kept as state of its own
// except the rows and the chat notice. A missing client subsystem counts as having no session.
void UKPCrewHUDWidget::Refresh()
{
    UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    const AKPGameStateCoop* Crew = Client ? KPCoop::GetCoopGameState(Client) : nullptr;
    // The overlay's content hides, not the widget itself: a collapsed widget is never ticked again, and
    // the next refresh that finds a session must bring it back.
    if (!Root) return;
    if (!Crew)
    {
        Root->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // The root itself takes no clicks, while its children still can, which the chat input and the
    // emoji picker need.
    Root->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    // The server's clock. The session, away and banner times below are measured against it; the
    // chat notice alone uses this machine's clock.
    const double T = Crew->GetServerWorldTimeSeconds();

    SetCrewTextIfChanged(PoolText, KPCoop::FormatUnits(Crew->PoolUnits));
    FString Session = FString::Printf(TEXT("%s  |  %s"), *Crew->SessionSettings.SessionName,
                                      *KPCoop::FormatDuration(std::max(T - Crew->SessionStartServerTime, 0.0)));
    // An end time of zero or less means none is shown.
    if (Crew->SessionEndsAtServerTime > 0.f)
        Session += FString::Printf(TEXT("  |  ends in %s"), *KPCoop::FormatDuration(Crew->SessionEndsAtServerTime - T));
    SetCrewTextIfChanged(SessionText, Session);

    // The newest five lines of the income feed, oldest first.
    const int32 N = Crew->IncomeFeed.Num();
    // With 8 entries First is 3 and the rows show entries 3 to 7; with 2 entries First is 0 and
    // the rows beyond the second are collapsed.
    const int32 First = std::max(N - 5, 0);
    EnsureRows(FeedBox, FeedRows, N - First, 11);
    for (int32 K = 0; K < N - First; ++K)
    {
        const FKPLedgerEntry& Entry = Crew->IncomeFeed[First + K];
        FeedRows[K]->SetColorAndOpacity(FSlateColor(Entry.AmountUnits >= 0 ? CrewHUDGain : CrewHUDLoss));
        SetCrewTextIfChanged(FeedRows[K], FString::Printf(TEXT("%s %s: %s"), *KPCoop::FormatUnits(Entry.AmountUnits, true),
                                                      *Entry.PlayerName, *Entry.What));
    }

    // The first crew job; with none, what the job line showed stays (the host replaces a finished job at once).
    if (!Crew->Jobs.IsEmpty())
    {
        const FKPCrewJob& Job = Crew->Jobs[0];
        // Counts the jobs besides the one shown: three jobs give "+2 more".
        const FString More = Crew->Jobs.Num() >= 2 ? FString::Printf(TEXT("  +%d more"), Crew->Jobs.Num() - 1) : FString();
        SetCrewTextIfChanged(JobText, FString::Printf(TEXT("JOB: %s  %.0f / %.0f kg  (+%s)%s"), *Job.Title, Job.ProgressKg,
                                                  Job.TargetKg, *KPCoop::FormatUnits(Job.RewardUnits), *More));
        // The bar takes a fraction, so 300 of 1200 kg gives 0.25. A target of zero shows an empty
        // bar instead of dividing by zero.
        if (JobBar) JobBar->SetPercent(Job.TargetKg > 0.f ? Job.ProgressKg / Job.TargetKg : 0.f);
    }

    // The crew by join order.
    TArray<const AKPPlayerStateCoop*> Members;
    // The cast leaves out null entries and player states of another class.
    for (const APlayerState* State : Crew->PlayerArray)
        if (const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(State)) Members.Add(Member);
    // The sort is stable, so members with an equal JoinOrder keep their order from PlayerArray.
    std::stable_sort(Members.begin(), Members.end(),
                     [](const AKPPlayerStateCoop* A, const AKPPlayerStateCoop* B) { return A->JoinOrder < B->JoinOrder; });
    // Those away with their place kept follow, as away.
    const TArray<FKPAwayMember>& Away = Crew->AwayMembers;
    // Has to come before both loops, which index the rows directly. Members take the first rows
    // and the away ones follow: with 3 members and 2 away, rows 0 to 2 are members and rows 3 and
    // 4 are away.
    EnsureRows(CrewBox, CrewRows, Members.Num() + Away.Num(), 13);
    for (int32 K = 0; K < Away.Num(); ++K)
    {
        UCommonTextBlock* Row = CrewRows[Members.Num() + K];
        Row->SetColorAndOpacity(FSlateColor(CrewHUDMuted));
        SetCrewTextIfChanged(Row, FString::Printf(TEXT("%s  away (place kept %s)  %.0f kg  %s"), *Away[K].PlayerName,
                                                  *KPCoop::FormatDuration(std::max(Away[K].KeptUntilServerTime - T, 0.0)),
                                                  Away[K].CollectedKg, *KPCoop::FormatUnits(Away[K].EarnedUnits)));
    }
    for (int32 I = 0; I < Members.Num(); ++I)
    {
        const AKPPlayerStateCoop* Member = Members[I];
        const bool bMe = Client->IsOwnPlayerId(Member->CoopPlayerId);
        CrewRows[I]->SetColorAndOpacity(FSlateColor(bMe ? CrewHUDAccent : CrewHUDLight));
        SetCrewTextIfChanged(CrewRows[I], FString::Printf(TEXT("%s%s  %s  %.0f kg  %s"), Member->bSessionOwner ? TEXT("[OWNER] ") : TEXT(""),
                                                      *Member->GetPlayerName(), CrewTruckStatusWord(Member->TruckStatus),
                                                      Member->Contribution.CollectedKg,
                                                      *KPCoop::FormatUnits(Member->Contribution.EarnedUnits)));
    }

    // The banner: the inactivity warning first, else the announced end until a second after its deadline.
    FString BannerLine;
    // A deadline of zero means no warning. Rounding up shows 10 with 9.2 s left, so 0 appears only
    // once the deadline is reached, and the lower bound keeps a passed deadline from counting into
    // negatives.
    if (Client->AfkWarningDeadline > 0.f)
        BannerLine = FString::Printf(TEXT("Still there? Removed for inactivity in %d s. Drive or press a key."),
                                     std::max(static_cast<int32>(std::ceil(Client->AfkWarningDeadline - T)), 0));
    else if (Client->SessionEndDeadline > 0.f && Client->SessionEndDeadline > T - 1.0)
        BannerLine = FString::Printf(TEXT("%s  (%s)"), *Client->SessionEndReason,
                                     *KPCoop::FormatDuration(std::max(Client->SessionEndDeadline - T, 0.0)));
    if (Banner) Banner->SetVisibility(BannerLine.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    SetCrewTextIfChanged(BannerText, BannerLine);

    // ChatNoticeUntil is set from the same local clock in HandleChatCommitted; the two have to
    // stay on one clock.
    if (FPlatformTime::Seconds() > ChatNoticeUntil) SetCrewTextIfChanged(ChatNotice, FString());
    // Runs before the placement, because it decides whether the chat panel is visible and the
    // placement skips a hidden panel.
    RefreshChatBadge();
    PlaceClearOfHUD();
}

// Collects the rectangles of the other HUD parts in this widget's local space, then looks for a
// free place for the crew panel and the chat. It works from cached geometry, so it follows a
// layout change at the next refresh.
void UKPCrewHUDWidget::PlaceClearOfHUD()
{
    const FGeometry& Geometry = GetCachedGeometry();
    const FVector2D Screen = Geometry.GetLocalSize();
    // Before the first layout the cached size is zero, and no place could be worked out from it.
    if (Screen.X < 1.0 || Screen.Y < 1.0) return;
    TArray<FBox2D> Obstacles;
    GatherHUDObstacles(this, Geometry, Obstacles);
    // The cards the HUD layout places (a roadside event, a haulage job ...) are in the way as well: they keep
    // clear of these panels where they are, and these keep clear of them.
    for (const UWidget* Card : GetPlacedHUDPanelAnchors(GetWorld()))
    {
        if (!Card || !Card->IsVisible()) continue;
        const FGeometry& At = Card->GetCachedGeometry();
        if (At.GetLocalSize().X < 1.0 || At.GetLocalSize().Y < 1.0) continue;
        // Both corners are converted from absolute to local units, because the slot positions they
        // are compared with are local.
        Obstacles.Add(FBox2D(Geometry.AbsoluteToLocal(At.GetAbsolutePosition()),
                             Geometry.AbsoluteToLocal(At.GetAbsolutePosition() + At.GetAbsoluteSize())));
    }
    // The two that place themselves are left out of the gathering: their faces count here.
    if (const AKelpmoorPlayerController* Player = Cast<AKelpmoorPlayerController>(GetOwningPlayer()))
    {
        FBox2D Rect;
        if (Player->VehicleRadioHUDWidget && Player->VehicleRadioHUDWidget->GetScreenRect(Rect))
            Obstacles.Add(FBox2D(Geometry.AbsoluteToLocal(Rect.Min), Geometry.AbsoluteToLocal(Rect.Max)));
        if (Player->MinimapHUDWidget && Player->MinimapHUDWidget->GetScreenRect(Rect))
            Obstacles.Add(FBox2D(Geometry.AbsoluteToLocal(Rect.Min), Geometry.AbsoluteToLocal(Rect.Max)));
    }
    // The first clear Y in the column at X: below the preferred place, else as far down as the screen goes, else
    // above in steps of 8 as far as the top.
    const auto FindInColumn = [&](double X, double Preferred, const FVector2D& Size, double& OutY) {
        // The first call allows just the preferred place, since its limit is that place's own
        // bottom edge; the second lets the panel slide down to 8 units above the screen's bottom.
        if (FindVerticalSlot(X, Preferred, Size, Preferred + Size.Y, Obstacles, OutY) ||
            FindVerticalSlot(X, Preferred, Size, Screen.Y - 8.0, Obstacles, OutY))
            return true;
        // From a preferred Y of 100 this tries 92, 84 and so on down to 12; the next, 4, would
        // break the top margin of 8. The first hit is the one nearest to the preferred place.
        for (double Up = Preferred - 8.0; Up >= 8.0; Up -= 8.0)
            if (FindVerticalSlot(X, Up, Size, Up + Size.Y, Obstacles, OutY)) return true;
        return false;
    };
    // bStepAside: with no room in its column (a tall crew beside the drop-off card in a small window), the panel
    // steps past what stands in its way, towards the middle, rather than lying over it.
    // X: the column's left edge, Offset: the slot's X there (from its anchor: the right edge for the crew panel,
    // the left for the chat).
    const auto Place = [&](UWidget* Panel, const FVector2D& Anchor, const FVector2D& Size, double X, double Offset, bool bStepAside) {
        UCanvasPanelSlot* Slot = Panel ? Cast<UCanvasPanelSlot>(Panel->Slot) : nullptr;
        if (!Slot || !Panel->IsVisible() || Size.X < 1.0 || Size.Y < 1.0) return;
        const double Preferred = Anchor.Y * Screen.Y;
        double Y = Preferred;
        double At = X;
        bool bFound = FindInColumn(X, Preferred, Size, Y);
        // At most four steps aside, each starting from the column the last one reached, as the new
        // column may be blocked by something else.
        for (int32 Step = 0; Step < 4 && !bFound && bStepAside; ++Step)
        {
            // Left of everything the panel would cover at its preferred place.
            const FBox2D Here(FVector2D(At - 8.0, Preferred - 8.0), FVector2D(At + Size.X + 8.0, Preferred + Size.Y + 8.0));
            // If nothing overlaps, Left stays at the screen's width. Aside then lies to the right
            // of the crew panel's column, and the test below ends the search.
            double Left = Screen.X;
            for (const FBox2D& Obstacle : Obstacles)
                if (Obstacle.bIsValid && Obstacle.Intersect(Here)) Left = std::min(Left, Obstacle.Min.X);
            const double Aside = Left - 8.0 - Size.X;
            // Stops when the step would not move the panel left, or would push it past the left
            // margin of 8.
            if (Aside >= At || Aside < 8.0) break;
            At = Aside;
            bFound = FindInColumn(At, Preferred, Size, Y);
        }
        if (!bFound)
        {
            // With no free place the panel goes back to its anchored position, even if it covers
            // something there. Both values need resetting, since the failed steps may have moved
            // them.
            At = X;
            Y = Preferred;
        }
        // Slot positions count from the anchor, so only the shift is added. On a screen 1280 wide
        // a 300-wide crew panel starts at X 964; an obstacle whose left edge is at 900 moves it to
        // 592, and the slot's X becomes -16 + 592 - 964 = -388.
        const FVector2D Position(std::round(Offset + At - X), std::round(Y - Preferred));
        if (Position != Slot->GetPosition()) Slot->SetPosition(Position);
    };
    if (CrewPanel)
    {
        // This panel sizes itself to its content, so its desired size is used, and its left edge
        // is derived from the right margin.
        const FVector2D Size = CrewPanel->GetDesiredSize();
        Place(CrewPanel, FVector2D(1.0, 0.36), Size, Screen.X - 16.0 - Size.X, -16.0, true);
    }
    // The chat does not step aside: it moves up or down within its column or stays where it is
    // anchored.
    Place(ChatPanel, FVector2D(0.0, 0.52), FVector2D(440.0, 250.0), 16.0, 16.0, false);
}

// An open chat overrides the display mode. While closed, popup mode drops the background and lets
// old lines fade, hidden mode collapses the panel and shows the unread count, and docked mode
// keeps the panel with its background. An open or docked chat clears the count; popup mode leaves
// it as it is.
void UKPCrewHUDWidget::RefreshChatBadge()
{
    UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    if (!Client) return;
    const EKPChatDisplayMode Mode = Client->GetChatDisplayMode();
    const bool bPopup = !bChatOpen && Mode == EKPChatDisplayMode::Popup;
    const bool bHidden = !bChatOpen && Mode == EKPChatDisplayMode::Hidden;
    if (bChatOpen || Mode == EKPChatDisplayMode::Docked) Client->UnreadCount = 0;
    if (ChatPanel)
    {
        ChatPanel->SetVisibility(bHidden ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
        ChatPanel->SetBrush(MakeColorBrush(bPopup ? FLinearColor(0.f, 0.f, 0.f, 0.f) : CrewChatBackground));
    }
    if (ChatLines) ChatLines->bFadeOld = bPopup;
    if (UnreadText)
    {
        UnreadText->SetVisibility(bHidden && Client->UnreadCount >= 1 ? ESlateVisibility::HitTestInvisible
                                                                      : ESlateVisibility::Collapsed);
        SetCrewTextIfChanged(UnreadText, FString::Printf(TEXT("Chat: %d unread (T to open)"), Client->UnreadCount));
    }
}

void UKPCrewHUDWidget::OpenChat()
{
    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    APlayerController* Player = GetOwningPlayer();
    // A menu screen keeps its input: the chat does not open over it, nor does it without an owning
    // player to take the input from.
    if ((UI && UI->IsMenuScreenActive()) || !Player) return;
    if (bChatOpen)
    {
        // Open but left without focus (a click elsewhere): the chat key gives the input its keys back.
        if (ChatInput && !ChatInput->HasKeyboardFocus()) ChatInput->SetKeyboardFocus();
        return;
    }

    // Set before RefreshChatBadge at the end, which would otherwise still treat the chat as closed
    // and could collapse the panel in hidden mode.
    bChatOpen = true;
    // The input has to be shown before it is given the focus below, because a collapsed widget
    // cannot hold it.
    if (ChatInput) ChatInput->SetVisibility(ESlateVisibility::Visible);
    if (EmojiPicker) EmojiPicker->SetVisibility(ESlateVisibility::Visible);
    if (ChatPanel) ChatPanel->SetVisibility(ESlateVisibility::Visible);
    FInputModeUIOnly Mode;
    Mode.SetWidgetToFocus(ChatInput);
    Player->SetInputMode(Mode);
    Player->bShowMouseCursor = true;
    if (ChatInput) ChatInput->SetKeyboardFocus();
    RefreshChatBadge();
}

// Discards whatever was typed and always goes back to game-only input without a cursor; the input
// mode in force before the chat opened is not remembered.
void UKPCrewHUDWidget::CloseChat()
{
    bChatOpen = false;
    if (ChatInput)
    {
        ChatInput->SetText(FText::GetEmpty());
        ChatInput->SetVisibility(ESlateVisibility::Collapsed);
    }
    if (EmojiPicker) EmojiPicker->SetVisibility(ESlateVisibility::Collapsed);
    if (APlayerController* Player = GetOwningPlayer())
    {
        Player->SetInputMode(FInputModeGameOnly());
        Player->bShowMouseCursor = false;
    }
    RefreshChatBadge();
}

// Enter sends the line and closes the chat, and clearing closes it unsent. Other commits, such as
// the one from losing focus, do nothing, so a click elsewhere keeps the chat open with its text
// and OpenChat can return the focus.
void UKPCrewHUDWidget::HandleChatCommitted(const FText& Text, ETextCommit::Type CommitMethod)
{
    if (CommitMethod == ETextCommit::OnEnter)
    {
        if (UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this))
        {
            // Plain lines and commands take the same call. A non-empty reply is shown to this
            // player as the notice; closing the chat afterwards does not erase it.
            const FString Reply = Client->RunChatCommand(Text.ToString());
            if (!Reply.IsEmpty())
            {
                SetCrewTextIfChanged(ChatNotice, Reply);
                ChatNoticeUntil = FPlatformTime::Seconds() + ChatNoticeSeconds;
            }
        }
        CloseChat();
    }
    else if (CommitMethod == ETextCommit::OnCleared)
    {
        CloseChat();
    }
}

void UKPCrewHUDWidget::HandleEmojiPicked(int32 Index)
{
    const FKPEmoji* Emoji = KPCoop::GetEmojiByIndex(Index);
    if (!Emoji || !ChatInput) return;
    // The code is added at the end of the text, not at the cursor: "Hi" and an emoji named wave
    // give "Hi:wave: ". An index without an emoji has already been turned away.
    ChatInput->SetText(FText::FromString(ChatInput->GetText().ToString() + FString::Printf(TEXT(":%s: "), *Emoji->Name)));
    // The click on the picker took the focus from the input; this lets the player go on typing.
    ChatInput->SetKeyboardFocus();
}

int32 UKPCrewHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                    FSlateWindowElementList& OutDrawElements, int32 LayerId,
                                    const FWidgetStyle& InWidgetStyle) const
{
    // The child widgets are painted first, and L is the layer they reached. The markers go above
    // it, and L is returned unchanged when there is nothing to mark.
    const int32 L = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    const AKPGameStateCoop* Crew = Client ? KPCoop::GetCoopGameState(Client) : nullptr;
    const APlayerController* Player = GetOwningPlayer();
    if (!Crew || !Player || Crew->Pings.IsEmpty()) return L;

    // Static because the draw element is given the brush by address; a local one would be gone
    // once this method returns.
    static const FSlateBrush PingWhiteBox = MakeColorBrush(FLinearColor::White);
    // Projection gives pixels while the geometry works in scaled units: pixel 960 at a scale of
    // 1.5 is local 640. A scale of zero is replaced by 1 to avoid dividing by it.
    const double S = AllottedGeometry.Scale > 0.f ? AllottedGeometry.Scale : 1.0;
    const APawn* Pawn = Player->GetPawn();
    const double T = Crew->GetServerWorldTimeSeconds();
    // The marker's side swings between 9 and 18 units about once a second. It runs on the server's
    // clock, so machines that agree on that clock pulse together.
    const double D = 13.5 + 4.5 * std::sin(6.0 * T);
    const FSlateFontInfo Font(nullptr, 11.f, FName(TEXT("Bold")));
    for (const FKPMapPing& Ping : Crew->Pings)
    {
        FVector2D Screen;
        // A ping that cannot be projected, such as one behind the camera, gets no marker.
        if (!Player->ProjectWorldLocationToScreen(Ping.Location, Screen, true)) continue;
        const FVector2D P = Screen / S;
        FSlateDrawElement::MakeBox(OutDrawElements, L + 1, AllottedGeometry.ToPaintGeometry(P - FVector2D(D / 2.0, D / 2.0), FVector2D(D, D)),
                                   &PingWhiteBox, ESlateDrawEffect::None, FLinearColor(0.91f, 0.64f, 0.24f, 0.9f));
        // World distances are in centimetres, so 2500 shows as 25 m. Without a pawn there is
        // nothing to measure from, and the label reads 0 m.
        const double Metres = Pawn ? FVector::Dist(Pawn->GetActorLocation(), Ping.Location) / 100.0 : 0.0;
        FSlateDrawElement::MakeText(OutDrawElements, L + 2, AllottedGeometry.ToPaintGeometry(P + FVector2D(14.0, -10.0), FVector2D(200.0, 20.0)),
                                    FString::Printf(TEXT("%s  %.0f m"), *Ping.PlayerName, Metres), Font, ESlateDrawEffect::None, CrewHUDWhite);
    }
    // One above the labels' layer, so whatever the caller paints from here on does not share a
    // layer with the markers.
    return L + 3;
}

#undef LOCTEXT_NAMESPACE

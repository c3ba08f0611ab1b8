/*
 * Shows milestones one after another as a sheet on a clipboard that slides in, is struck by a
 * rubber stamp and slides out again. HandleMilestonePresented queues what the milestone subsystem
 * announces, and ShowNext fills the card from the queue and restarts the clock. NativeTick
 * advances Elapsed and passes it to ApplyAnimation, which works out the whole pose from that time
 * and calls ShowNext at the end, so the chain runs until the queue is empty. The widgets are built
 * once in NativeOnInitialized; durations, angles and fixed texts come from UMilestoneSettings.
 */
#include "Kelpmoor/UI/MilestoneStampWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/BorderSlot.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Overlay.h"
#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_BEGIN_CLASS(UMilestoneStampWidget)
KP_PROPERTY(Card, Plain)
KP_PROPERTY(HeaderText, Plain)
KP_PROPERTY(TitleText, Plain)
KP_PROPERTY(DescriptionText, Plain)
KP_PROPERTY(RewardText, Plain)
KP_PROPERTY(StampMark, Plain)
KP_PROPERTY(StampMarkText, Plain)
KP_PROPERTY(StampTool, Plain)
KP_PROPERTY(StampSound, Plain)
KP_END_CLASS()

namespace {
const FLinearColor StampRed(0.78f, 0.07f, 0.07f, 1.f);
const FLinearColor StampToolWood(0.26f, 0.14f, 0.06f, 1.f);

// Overrides both dimensions, so the box keeps its size whatever its content asks for.
USizeBox* MakeSized(UWidgetTree* Tree, float Width, float Height, FName Name = NAME_None)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Name);
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    return Box;
}

// A rounded box of a fixed size.
USizeBox* MakeRoundedBox(UWidgetTree* Tree, float Width, float Height, const FLinearColor& Fill, float Radius,
                         const FLinearColor& Outline = FLinearColor(0.f, 0.f, 0.f, 0.f), float OutlineWidth = 0.f)
{
    // The coloured face has no content and so no size of its own; the box around it gives it one.
    USizeBox* Box = MakeSized(Tree, Width, Height);
    UBorder* Face = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Face->SetBrush(SorvoUI::MakeRoundedBrush(Fill, Radius, Outline, OutlineWidth));
    Box->SetContent(Face);
    return Box;
}

// Changes the size, and for bold the typeface, on a copy of the default font, so the card keeps
// the default font family.
UCommonTextBlock* MakeCardText(UWidgetTree* Tree, float Size, const FLinearColor& Colour, bool bBold, bool bWrap)
{
    UCommonTextBlock* Text = Tree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    FSlateFontInfo Font = Text->GetFont();
    Font.Size = Size;
    if (bBold)
    {
        Font.TypefaceFontName = FName(TEXT("Bold"));
    }
    Text->SetFont(Font);
    Text->SetColorAndOpacity(FSlateColor(Colour));
    Text->SetAutoWrapText(bWrap);
    return Text;
}

// The gap below belongs to the line's slot, so a collapsed line takes its gap with it and leaves
// no hole in the column.
void AddToColumn(UVerticalBox* Column, UWidget* Line, float Below)
{
    UVerticalBoxSlot* LineSlot = Column->AddChildToVerticalBox(Line);
    LineSlot->SetHorizontalAlignment(HAlign_Fill);
    LineSlot->SetPadding(FMargin(0.f, 0.f, 0.f, Below));
}

// An overlay draws later children over earlier ones, so the order of these calls in
// NativeOnInitialized is the order of the layers: board, clip, inked mark, stamp tool.
UOverlaySlot* AddToOverlay(UOverlay* Overlay, UWidget* Child, EHorizontalAlignment H, EVerticalAlignment V,
                           const FMargin& Padding = FMargin(0.f))
{
    UOverlaySlot* ChildSlot = Overlay->AddChildToOverlay(Child);
    ChildSlot->SetHorizontalAlignment(H);
    ChildSlot->SetVerticalAlignment(V);
    ChildSlot->SetPadding(Padding);
    return ChildSlot;
}

// A line with text shows; an empty one folds away.
void SetOptionalLine(UCommonTextBlock* Line, const FText& Text)
{
    Line->SetText(Text);
    Line->SetVisibility(Text.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
}

// Used for easing: 1 - Cube(1 - P) starts fast and settles gently, giving 0.875 at P = 0.5.
float Cube(float X)
{
    return X * X * X;
}
} // namespace

// Builds the tree that ShowNext and ApplyAnimation work on. Both use the text lines, the mark and
// the tool without checking them, so these have to be created here together with the card.
void UMilestoneStampWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();

    UCanvasPanel* Root =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;

    // 340 wide and at least 236 high: a long title or reward makes the card taller rather than run out of it.
    Card = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("Card")));
    Card->SetWidthOverride(340.f);
    Card->SetMinDesiredHeight(236.f);
    // The card takes no part in the layout until ShowNext unfolds it.
    Card->SetVisibility(ESlateVisibility::Collapsed);
    UCanvasPanelSlot* CardSlot = Root->AddChildToCanvas(Card);
    // ScreenAnchor is a fraction of the screen, and the alignment of one half puts the card's
    // centre on that point; a taller card grows evenly up and down.
    CardSlot->SetAnchors(FAnchors(float(Settings->ScreenAnchor.X), float(Settings->ScreenAnchor.Y)));
    CardSlot->SetAlignment(FVector2D(0.5, 0.5));
    CardSlot->SetAutoSize(true);

    UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
    Card->SetContent(Layers);

    // The clipboard and the sheet of paper on it.
    UBorder* Board = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Board")));
    Board->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.33f, 0.21f, 0.11f, 1.f), 10.f));
    // The wider padding at the top leaves a strip of board for the clip. The clip reaches from 6
    // to 36 below the card's top, so it overlaps the paper, which starts at 30, by 6 units.
    Board->SetPadding(FMargin(14.f, 30.f, 14.f, 14.f));
    AddToOverlay(Layers, Board, HAlign_Fill, VAlign_Fill);

    UBorder* Paper = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Paper")));
    Paper->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.97f, 0.95f, 0.87f, 1.f), 3.f,
                                              FLinearColor(0.72f, 0.69f, 0.6f, 1.f), 1.f));
    Paper->SetPadding(FMargin(18.f, 14.f, 18.f, 16.f));
    Board->SetContent(Paper);

    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Paper->SetContent(Column);
    HeaderText = MakeCardText(WidgetTree, 10.f, FLinearColor(0.35f, 0.33f, 0.3f, 1.f), false, false);
    AddToColumn(Column, HeaderText, 8.f);
    TitleText = MakeCardText(WidgetTree, 25.f, FLinearColor(0.1f, 0.1f, 0.14f, 1.f), true, true);
    AddToColumn(Column, TitleText, 6.f);
    DescriptionText = MakeCardText(WidgetTree, 13.f, FLinearColor(0.3f, 0.28f, 0.26f, 1.f), false, true);
    AddToColumn(Column, DescriptionText, 6.f);
    RewardText = MakeCardText(WidgetTree, 14.f, FLinearColor(0.08f, 0.4f, 0.16f, 1.f), true, true);
    AddToColumn(Column, RewardText, 0.f);
    // The foot of the sheet is kept clear for the stamp's mark, so that it never lands on a line of text.
    USizeBox* StampRoom = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("StampRoom")));
    // The paddings of board and paper put this room's foot at least 14 + 16 = 30 above the card's
    // bottom, so nothing is written below 82. The mark, 58 high and 20 from the bottom, ends at 78
    // when it is unturned and at scale 1. Changing one of these numbers means checking the others.
    StampRoom->SetHeightOverride(52.f);
    AddToColumn(Column, StampRoom, 0.f);

    // The clipboard's clip.
    USizeBox* Clip = MakeRoundedBox(WidgetTree, 112.f, 30.f, FLinearColor(0.62f, 0.64f, 0.68f, 1.f), 5.f,
                                    FLinearColor(0.35f, 0.36f, 0.4f, 1.f), 2.f);
    AddToOverlay(Layers, Clip, HAlign_Center, VAlign_Top, FMargin(0.f, 6.f, 0.f, 0.f));

    // The inked mark the stamp leaves.
    StampMark = MakeSized(WidgetTree, 178.f, 58.f, FName(TEXT("StampMark")));
    UBorder* Ink = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
    // The fill is almost transparent so that the paper shows through the ink; outline and word
    // carry the full red.
    Ink->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.78f, 0.07f, 0.07f, 0.07f), 6.f, StampRed, 4.f));
    Ink->SetHorizontalAlignment(HAlign_Center);
    Ink->SetVerticalAlignment(VAlign_Center);
    StampMark->SetContent(Ink);
    // 20 rather than 24: the word ("ACHIEVED") in the bold face fits the 178-wide mark whole.
    StampMarkText = MakeCardText(WidgetTree, 20.f, StampRed, true, false);
    Ink->SetContent(StampMarkText);
    // Turning and scaling happen around the middle of the lower edge, as for the tool below. The
    // shared pivot lets the mark line up with the rubber at any angle and scale.
    StampMark->SetRenderTransformPivot(FVector2D(0.5, 1.0));
    // Invisible but still laid out, so that showing it later doesn't move anything on the card.
    StampMark->SetRenderOpacity(0.f);
    AddToOverlay(Layers, StampMark, HAlign_Right, VAlign_Bottom, FMargin(0.f, 0.f, 20.f, 20.f));

    // The rubber stamp: knob, neck, handle and rubber.
    UVerticalBox* Tool =
        WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("StampTool")));
    const auto AddPart = [Tool](USizeBox* Part) {
        Tool->AddChildToVerticalBox(Part)->SetHorizontalAlignment(HAlign_Center);
    };
    AddPart(MakeRoundedBox(WidgetTree, 48.f, 40.f, StampToolWood, 20.f));
    AddPart(MakeRoundedBox(WidgetTree, 20.f, 22.f, StampToolWood, 2.f));
    AddPart(MakeRoundedBox(WidgetTree, 188.f, 22.f, FLinearColor(0.45f, 0.27f, 0.12f, 1.f), 4.f));
    // The rubber has the mark's size, 178 by 58, so that the print matches what pressed it.
    AddPart(MakeRoundedBox(WidgetTree, 178.f, 58.f, FLinearColor(0.55f, 0.05f, 0.05f, 1.f), 4.f));
    Tool->SetRenderTransformPivot(FVector2D(0.5, 1.0));
    Tool->SetRenderOpacity(0.f);
    // The tool is 188 wide at its handle, so its centre lies 15 + 94 = 109 from the right edge,
    // the same as the mark's 20 + 89. Both stand 20 above the bottom, which brings the two pivots
    // together.
    AddToOverlay(Layers, Tool, HAlign_Right, VAlign_Bottom, FMargin(0.f, 0.f, 15.f, 20.f));
    StampTool = Tool;

    // The card never takes the mouse.
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

// Loads the sound up front, so that the strike itself doesn't wait for the disk, and subscribes to
// the milestones. The subscription is the counterpart of the removal in NativeDestruct.
void UMilestoneStampWidget::NativeConstruct()
{
    Super::NativeConstruct();
    StampSound = GetDefault<UMilestoneSettings>()->StampSound.LoadSynchronous();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestonePresented.AddUniqueDynamic(this, &UMilestoneStampWidget::HandleMilestonePresented);
    }
}

void UMilestoneStampWidget::NativeDestruct()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestonePresented.RemoveDynamic(this, &UMilestoneStampWidget::HandleMilestonePresented);
    }
    Super::NativeDestruct();
}

// Starts the card at once if none is running; otherwise the entry waits until ApplyAnimation
// reaches the end of the current one.
void UMilestoneStampWidget::HandleMilestonePresented(const FMilestonePresentation& Presentation)
{
    Queue.Add(Presentation);
    if (!bShowing)
    {
        ShowNext();
    }
}

// Puts the next entry on the card, or folds the card away when the queue is empty. Called both by
// a new arrival and by ApplyAnimation at the end of a run.
void UMilestoneStampWidget::ShowNext()
{
    if (Queue.Num() == 0 || !Card)
    {
        bShowing = false;
        if (Card)
        {
            Card->SetVisibility(ESlateVisibility::Collapsed);
        }
        return;
    }
    // Copied out before the removal, since a reference into the queue would no longer be valid
    // after RemoveAt.
    const FMilestonePresentation Next = Queue[0];
    Queue.RemoveAt(0);

    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    HeaderText->SetText(Settings->SheetHeaderText);
    TitleText->SetText(Next.Title);
    // A milestone without a description or reward text gets a shorter column instead of blank
    // lines.
    SetOptionalLine(DescriptionText, Next.Description);
    SetOptionalLine(RewardText, Next.RewardText);
    StampMarkText->SetText(Settings->StampText);

    bShowing = true;
    // Cleared for each entry, so that its strike plays the sound again.
    bStampPlayed = false;
    Elapsed = 0.f;
    Card->SetVisibility(ESlateVisibility::HitTestInvisible);
    // Sets the starting pose right away; otherwise the unfolded card could be drawn with the last
    // pose of the previous run.
    ApplyAnimation(0.f);
}

void UMilestoneStampWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (!bShowing)
    {
        return;
    }
    // A long hitch counts as MaxFrameSeconds at most, so the animation is delayed instead of
    // jumping past the strike.
    Elapsed += std::min(InDeltaTime, MaxFrameSeconds);
    ApplyAnimation(Elapsed);
}

// Poses card, tool and mark for T seconds since the card appeared. Apart from bStampPlayed nothing
// is carried over between calls, so each call must set the full pose.
void UMilestoneStampWidget::ApplyAnimation(float T)
{
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    const float Ap = Settings->AppearSeconds;
    const float Wu = Settings->WindUpSeconds;
    const float St = Settings->StrikeSeconds;
    const float Li = Settings->LiftSeconds;
    const float Di = Settings->DismissSeconds;
    const float Rs = Settings->StampRotationDegrees;
    const float Rw = Settings->StampWindUpRotationDegrees;
    const float Ss = Settings->StampScale;
    // The strike, and the start of the dismissal.
    const float S = Ap + Wu + St;
    // S is the moment of the strike and D the start of the dismissal. With 0.4 s to appear, 0.3 to
    // wind up, 0.1 to strike, 2 to hold and 0.4 to dismiss, S is 0.8, D is 2.8 and the run ends at
    // 3.2. The lift isn't in the sum because it runs during the hold.
    const float D = S + Settings->HoldSeconds;

    // ShowNext may already have posed the next card at time zero, so the return is needed: going
    // on would overwrite that pose with one for the old T.
    if (T >= D + Di)
    {
        ShowNext();
        return;
    }

    // The card slides in from the right, holds, and slides back out.
    FVector2D CardOffset(0.0, 0.0);
    float CardOpacity = 1.f;
    if (T < Ap)
    {
        // K falls from 1 to 0. Halfway through, its cube is 0.125, so the card is 18.75 units from
        // its place at an opacity of 0.875. With an appear time of zero this branch isn't entered,
        // so nothing is divided by it.
        const float K = 1.f - std::clamp(T / Ap, 0.f, 1.f);
        CardOffset.X = 150.0 * Cube(K);
        CardOpacity = 1.f - Cube(K);
    }
    else if (T >= D)
    {
        float Out = std::clamp((T - D) / Di, 0.f, 1.f);
        // Smoothstep, slow at both ends: a quarter of the way through, Out is 0.156 and the card
        // has moved about 23 units. Di is above zero here, because a T of D + Di or more has
        // returned already.
        Out = Out * Out * (3.f - 2.f * Out);
        CardOffset.X = 150.0 * Out;
        CardOpacity = 1.f - Out;
    }
    const float SinceStrike = T - S;
    if (Settings->ShakeSeconds > 0.f && SinceStrike >= 0.f && SinceStrike < Settings->ShakeSeconds)
    {
        // The shake dies down linearly from the strike on. Sine and cosine run at different rates,
        // so the card wobbles instead of swinging along one line; at the strike itself the sine is
        // 0 and the push is purely vertical.
        const float Amount = (1.f - SinceStrike / Settings->ShakeSeconds) * Settings->ShakeStrengthPixels;
        CardOffset.X += std::sin(95.f * SinceStrike) * Amount;
        CardOffset.Y += std::cos(70.f * SinceStrike) * 0.6f * Amount;
    }
    FWidgetTransform CardTransform;
    CardTransform.Translation = CardOffset;
    CardTransform.Scale = FVector2D(Settings->PanelScale, Settings->PanelScale);
    CardTransform.Angle = 0.f;
    // Tool and mark are children of the card, so they slide, shake and fade with it; their own
    // transforms below come on top.
    Card->SetRenderTransform(CardTransform);
    Card->SetRenderOpacity(CardOpacity);

    // The stamp: waits, winds up, strikes, presses, lifts away.
    const float WindUpFrom = 0.4f * Ap;
    // The angle reached at the end of the wind-up and the start of the strike, 60 percent of the
    // way from Rw to Rs. With -30 and -10 it is -18. The same 0.6 stands in the wind-up branch,
    // and the two must agree or the stamp jerks.
    const float R1 = Rw + 0.6f * (Rs - Rw);
    FVector2D ToolOffset(0.0, 0.0);
    FVector2D ToolScale(0.0, 0.0);
    float G = 1.f;
    float ToolAngle = 0.f;
    float ToolOpacity = 1.f;
    bool bPressed = false;
    if (T < WindUpFrom)
    {
        // Hidden, but already in the pose from which the wind-up starts, so there is no jump when
        // it fades in.
        ToolOffset = FVector2D(170.0, -300.0);
        G = 1.2f;
        ToolAngle = Rw;
        ToolOpacity = 0.f;
    }
    else if (T < Ap + Wu)
    {
        // The wind-up begins after 40 percent of the appear time, while the card is still sliding.
        // It eases to an offset of (40, -115) and a scale of 1.1, the values from which the strike
        // sets off. The lower bound on the divisor covers durations of zero.
        const float P = std::clamp((T - WindUpFrom) / std::max(Ap + Wu - WindUpFrom, 0.0001f), 0.f, 1.f);
        const float C = 1.f - Cube(1.f - P);
        ToolOffset = FVector2D(170.0 - 130.0 * C, -300.0 + 185.0 * C);
        G = 1.2f - 0.1f * C;
        ToolAngle = Rw + C * 0.6f * (Rs - Rw);
        ToolOpacity = C;
    }
    else if (T < S)
    {
        float Q = std::clamp((T - Ap - Wu) / St, 0.f, 1.f);
        // Squaring makes the stamp speed up towards the paper: halfway through the time it has
        // covered a quarter of the way and stands at (30, -86.25).
        Q *= Q;
        ToolOffset = FVector2D(40.0 - 40.0 * Q, -115.0 + 115.0 * Q);
        G = 1.1f - 0.1f * Q;
        ToolAngle = R1 + (Rs - R1) * Q;
    }
    else if (T < S + PressSeconds)
    {
        bPressed = true;
        // While pressed, the tool stays at offset zero and is squashed, slightly wider and 10
        // percent lower. With the pivot at its foot, the rubber stays on the paper and the handle
        // sinks. bPressed keeps the even scaling further down from replacing this.
        ToolScale = FVector2D(1.03f * Ss, 0.9f * Ss);
        ToolAngle = Rs;
    }
    else
    {
        // A lift time of zero counts as finished, so the tool vanishes at once. Otherwise it
        // drifts up and to the right, tilts 14 degrees further and fades; after that P stays at 1
        // and keeps it invisible for the rest of the run.
        const float P = Li > 0.f ? std::clamp((T - S - PressSeconds) / Li, 0.f, 1.f) : 1.f;
        const float J = 1.f - Cube(1.f - P);
        ToolOffset = FVector2D(70.0 * J, -230.0 * J);
        G = 1.f + 0.1f * J;
        ToolAngle = Rs + 14.f * J;
        ToolOpacity = 1.f - J;
    }
    if (!bPressed)
    {
        ToolScale = FVector2D(G * Ss, G * Ss);
    }
    FWidgetTransform ToolTransform;
    ToolTransform.Translation = ToolOffset;
    ToolTransform.Scale = ToolScale;
    ToolTransform.Angle = ToolAngle;
    StampTool->SetRenderTransform(ToolTransform);
    StampTool->SetRenderOpacity(ToolOpacity);

    // The inked mark appears at the strike and pops down to its size.
    if (T < S)
    {
        // Hides the mark left from the previous card and returns before the sound, which belongs
        // to the strike.
        StampMark->SetRenderOpacity(0.f);
        return;
    }
    if (!bStampPlayed)
    {
        // This point is reached on each tick after the strike, so the flag limits the sound to
        // once per card. It is set even when there is no sound to play.
        bStampPlayed = true;
        if (StampSound)
        {
            UGameplayStatics::PlaySound2D(this, StampSound, Settings->StampVolume, 1.f);
        }
    }
    const float K = 1.f - std::clamp(SinceStrike / 0.12f, 0.f, 1.f);
    // The mark starts 30 percent too large and shrinks to its size within 0.12 s; after 0.06 s K
    // is 0.5 and the factor 1.075.
    const float MarkScale = (1.f + 0.3f * K * K) * Ss;
    FWidgetTransform MarkTransform;
    MarkTransform.Scale = FVector2D(MarkScale, MarkScale);
    // The same angle as the pressed tool, so the print lies exactly as the rubber landed.
    MarkTransform.Angle = Rs;
    StampMark->SetRenderTransform(MarkTransform);
    StampMark->SetRenderOpacity(0.92f);
}

/*
 * Checks where the HUD layout puts registered panels in a running world: a centre column at the
 * top for modes 0 to 2 and side columns for modes 3 to 5. Small widget classes build their own
 * trees, so that each rectangle on screen is known. A test adds panels and obstacles to the
 * viewport, steps the session so the layout solves, then reads the position from the anchor's
 * canvas slot. A first placement snaps and needs one step; later moves glide and need many. The
 * viewport and its state are shared by the process, so the fixture resets and restores them.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/HUDLayoutTestPanel.h"
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"
#include "Support/PlayTest.h"

namespace {
// Gives the widget a canvas as the root of its tree. The test classes call it from
// NativeOnInitialized, so the canvas exists as soon as CreateWidget returns and blocks can be
// added at once.
UCanvasPanel* MakeRootCanvas(UUserWidget* Owner)
{
    UCanvasPanel* Root =
        Owner->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    Owner->WidgetTree->RootWidget = Root;
    return Root;
}

// A leaf (an image) at a fixed place in a canvas.
UImage* AddBlock(UUserWidget* Owner, UPanelWidget* Parent, const FBox2D& Rect, FName Name = NAME_None)
{
    UImage* Block = Owner->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), Name);
    UPanelSlot* Slot = Parent->AddChild(Block);
    // The rectangle takes effect just for a canvas parent; in another kind of panel the block is
    // added and the parent decides its place.
    if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(Slot))
    {
        CanvasSlot->SetPosition(Rect.Min);
        CanvasSlot->SetSize(Rect.GetSize());
    }
    return Block;
}

// Takes two corners, not a corner and a size: (40, 900, 240, 960) is 200 wide and 60 high.
FBox2D LayoutRect(double MinX, double MinY, double MaxX, double MaxY)
{
    return FBox2D(FVector2D(MinX, MinY), FVector2D(MaxX, MaxY));
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const FBox2D& A, const FBox2D& B)
{
    return A.Min.X < B.Max.X && A.Max.X > B.Min.X && A.Min.Y < B.Max.Y && A.Max.Y > B.Min.Y;
}
} // namespace

// A HUD panel with one anchor of a given size in its canvas, registered with the layout.
class UHUDAutoLayoutTestPanel : public UHUDLayoutTestPanel
{
    KP_CLASS(UHUDAutoLayoutTestPanel, UHUDLayoutTestPanel)

public:
    UCanvasPanel* Canvas = nullptr;
    UImage* Anchor = nullptr;

    // The layout moves a panel by writing to this slot, so the tests read their results from it.
    UCanvasPanelSlot* AnchorSlot() const { return Cast<UCanvasPanelSlot>(Anchor->Slot); }

protected:
    void NativeOnInitialized() override
    {
        Super::NativeOnInitialized();
        Canvas = MakeRootCanvas(this);
        Anchor = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName("Card"));
        // With auto size the slot follows the image's desired size, which AddPanel overrides to
        // give each panel its dimensions.
        Canvas->AddChildToCanvas(Anchor)->SetAutoSize(true);
    }
};
KP_IMPLEMENT_CLASS(UHUDAutoLayoutTestPanel)

// Any other HUD widget: a canvas of blocks.
class UHUDAutoLayoutTestObstacles : public UUserWidget
{
    KP_CLASS(UHUDAutoLayoutTestObstacles, UUserWidget)

public:
    UCanvasPanel* Canvas = nullptr;

protected:
    void NativeOnInitialized() override
    {
        Super::NativeOnInitialized();
        Canvas = MakeRootCanvas(this);
    }
};
KP_IMPLEMENT_CLASS(UHUDAutoLayoutTestObstacles)

// The wayfinding HUD with a tree of our own: arrows in "ArrowPanel", a label outside it.
class UHUDAutoLayoutTestWayfinding : public UWayfindingHUDWidget
{
    KP_CLASS(UHUDAutoLayoutTestWayfinding, UWayfindingHUDWidget)

public:
    UCanvasPanel* Canvas = nullptr;
    UCanvasPanel* ArrowPanel = nullptr;

protected:
    void NativeOnInitialized() override
    {
        Super::NativeOnInitialized();
        Canvas = MakeRootCanvas(this);
        ArrowPanel = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("ArrowPanel"));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(ArrowPanel);
        // Stretched over the whole canvas without offsets, so a rectangle inside ArrowPanel has
        // the same coordinates as one in the root canvas.
        Slot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        Slot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));
    }
};
KP_IMPLEMENT_CLASS(UHUDAutoLayoutTestWayfinding)

// The vehicle HUD with a tree of our own: a read-out and a container bar box holding a bar.
class UHUDAutoLayoutTestVehicleHUD : public UVehicleHUDWidget
{
    KP_CLASS(UHUDAutoLayoutTestVehicleHUD, UVehicleHUDWidget)

public:
    UCanvasPanel* Canvas = nullptr;

protected:
    void NativeOnInitialized() override
    {
        Super::NativeOnInitialized();
        Canvas = MakeRootCanvas(this);
        AddBlock(this, Canvas, LayoutRect(40, 900, 240, 960), FName("SpeedText"));
        // The bar box in a frame of its own, so the HUD leaves it where it is.
        USizeBox* Frame = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("ContainerBarFrame"));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Frame);
        Slot->SetPosition(FVector2D(300, 900));
        Slot->SetSize(FVector2D(200, 80));
        UWrapBox* Bars = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("ContainerBarBox"));
        Frame->AddChild(Bars);
        // The inherited member is pointed at our box, which is how the bars can be told from the
        // other read-outs.
        ContainerBarBox = Bars;
        UImage* Bar = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName("Bar"));
        Bars->AddChild(Bar);
    }
};
KP_IMPLEMENT_CLASS(UHUDAutoLayoutTestVehicleHUD)

// The radio panel placed and shown without a radio in a van: only its rectangle matters here.
class UHUDAutoLayoutTestRadioPanel : public UVehicleRadioHUDWidget
{
    KP_CLASS(UHUDAutoLayoutTestRadioPanel, UVehicleRadioHUDWidget)

public:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override
    {
        // Goes straight to UUserWidget and skips the radio HUD's own tick, which is why the face
        // is shown, positioned and marked as placed by hand below.
        UUserWidget::NativeTick(MyGeometry, InDeltaTime);
        Face->SetVisibility(ESlateVisibility::HitTestInvisible);
        ApplyPosition(ERadioHUDPosition::LeftSide, FVector2D(20, 0));
        bPlaced = true;
    }
};

KP_IMPLEMENT_CLASS(UHUDAutoLayoutTestRadioPanel)

class HUDAutoLayoutTest : public ::testing::Test
{
protected:
    // The order matters: the viewport is emptied first, and its state is copied before the size
    // and scale are changed, so that TearDown can put the old values back.
    void SetUp() override
    {
        FUIViewport::Get().Reset();
        SavedViewport = FViewportState::Get();
        FViewportState::Get().Size = FIntPoint(1920, 1080);
        // At scale 1 a layout unit is a pixel, so the expected positions can be worked out
        // directly from 1920 x 1080.
        FViewportState::Get().DPIScale = 1.f;
        // The expected positions count on the tests' own widgets being the ones on screen, hence
        // the plain base game mode.
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AGameModeBase::StaticClass(); });
        Play.Step(1);
        Obstacles = CreateWidget<UHUDAutoLayoutTestObstacles>(Play.World());
        Obstacles->AddToViewport();
    }

    // Takes the test's widgets off the viewport before the saved state returns, as the next test
    // shares both.
    void TearDown() override
    {
        FUIViewport::Get().Reset();
        FViewportState::Get() = SavedViewport;
    }

    // Size is the anchor's size in layout units. Mode picks the column and the order within it:
    // the tests use 0 to 2 for the top centre and 3 upwards for the sides. The panel is registered
    // before it is shown, so the first step already places it.
    UHUDAutoLayoutTestPanel* AddPanel(const FVector2D& Size, uint8 Mode)
    {
        UHUDAutoLayoutTestPanel* Panel = CreateWidget<UHUDAutoLayoutTestPanel>(Play.World());
        Panel->Anchor->SetDesiredSizeOverride(Size);
        RegisterHUDPanel(Panel, Panel->Anchor, Mode);
        Panel->AddToViewport();
        return Panel;
    }

    // This is a top-left corner once the layout has placed the panel; before that it is relative
    // to whatever anchors the slot has.
    static FVector2D PositionOf(const UHUDAutoLayoutTestPanel* Panel) { return Panel->AnchorSlot()->GetPosition(); }

    // Owns the world in which the widgets are created; Obstacles points to a widget there.
    FPlayTest Play;
    FViewportState SavedViewport;
    UHUDAutoLayoutTestObstacles* Obstacles = nullptr;
};

TEST_F(HUDAutoLayoutTest, TopCentrePanelsStackInModeOrderAroundWhatIsInTheWay)
{
    // Registered out of order: the column follows the modes (0, 1, 2).
    UHUDAutoLayoutTestPanel* Dose = AddPanel(FVector2D(200, 40), 2);
    UHUDAutoLayoutTestPanel* Haulage = AddPanel(FVector2D(300, 50), 0);
    UHUDAutoLayoutTestPanel* Weighbridge = AddPanel(FVector2D(100, 30), 1);
    Play.Step(1);
    // x = floor((W - w + 1) / 2); from 20 px down with 8 px gaps.
    EXPECT_EQ(PositionOf(Haulage), FVector2D(810, 20));
    // Haulage is 50 high, so the next panel starts at 20 + 50 + 8 = 78, and the one after at 78 +
    // 30 + 8 = 116. Across, (1920 - 100 + 1) / 2 = 910.5 is cut to 910.
    EXPECT_EQ(PositionOf(Weighbridge), FVector2D(910, 78));
    EXPECT_EQ(PositionOf(Dose), FVector2D(860, 116));

    // A read-out of another HUD appears under the first panel: the column steps past it (bottom + 9).
    AddBlock(Obstacles, Obstacles->Canvas, LayoutRect(800, 60, 1100, 100));
    // The panels are already placed, so they glide to their new targets; 200 steps let them
    // arrive.
    Play.Step(200);
    // The block ends at 100, so the column now starts at 109, and the others follow at 109 + 50 +
    // 8 = 167 and 167 + 30 + 8 = 205.
    EXPECT_EQ(PositionOf(Haulage), FVector2D(810, 109));
    EXPECT_EQ(PositionOf(Weighbridge), FVector2D(910, 167));
    EXPECT_EQ(PositionOf(Dose), FVector2D(860, 205));
}

// Side panels are 100 wide, so the right column sits at 1920 - 20 - 100 = 1800.
TEST_F(HUDAutoLayoutTest, SidePanelsFillTheLeftThenTheRightThenOverlapOnTheLeft)
{
    struct FCase
    {
        const char* Name;
        TArray<FBox2D> Blocks;
        TArray<double> Heights;
        TArray<FVector2D> Expected;
    };
    // Two panels of 400 fill the left column down to 828. A third would start at 836 and end at
    // 1236, past the 1080 screen, so it goes right. With both edges taken it is held at 1080 - 20
    // - 400 = 660 and overlaps the second panel.
    const FCase Cases[] = {
        {"left column until it is full, then the right edge",
         {},
         {400, 400, 400},
         {FVector2D(20, 20), FVector2D(20, 428), FVector2D(1800, 20)}},
        {"left edge taken: the right edge", {LayoutRect(0, 0, 200, 1080)}, {50}, {FVector2D(1800, 20)}},
        {"both edges taken: left anyway, never lower than 20 px above the bottom",
         {LayoutRect(0, 0, 200, 1080), LayoutRect(1700, 0, 1920, 1080)},
         {400, 400, 400},
         {FVector2D(20, 20), FVector2D(20, 428), FVector2D(20, 660)}},
    };
    for (const FCase& Case : Cases)
    {
        // Clears the widgets of the previous case, which would otherwise stand in the way of this
        // one. The fixture's obstacle widget goes with them and is made anew.
        FUIViewport::Get().Reset();
        Obstacles = CreateWidget<UHUDAutoLayoutTestObstacles>(Play.World());
        Obstacles->AddToViewport();
        for (const FBox2D& Block : Case.Blocks)
            AddBlock(Obstacles, Obstacles->Canvas, Block);
        TArray<UHUDAutoLayoutTestPanel*> Panels;
        // Modes 3, 4 and 5 are side panels, and their order is the order in which the expected
        // places are listed.
        for (int32 Index = 0; Index < Case.Heights.Num(); ++Index)
            Panels.Add(AddPanel(FVector2D(100, Case.Heights[Index]), uint8(3 + Index)));
        Play.Step(1);
        for (int32 Index = 0; Index < Panels.Num(); ++Index)
            EXPECT_EQ(PositionOf(Panels[Index]), Case.Expected[Index]) << Case.Name << ", panel " << Index;
    }
}

TEST_F(HUDAutoLayoutTest, OnlyShownLeavesOfOtherHUDWidgetsAreInTheWay)
{
    // Each variant puts something at the top of the left column; the side panel either stays at
    // (20, 20) or is pushed below it (to 20 + 100 + 9 = 129 for a block 20..120 high).
    struct FCase
    {
        const char* Name;
        TFunction<void(UHUDAutoLayoutTestObstacles*)> Build;
        double ExpectedY;
    };
    // Covers the left column from its first free row, so a block that counts cannot be missed by
    // the panel.
    const FBox2D TopLeft = LayoutRect(0, 20, 300, 120);
    // The cases share this rectangle except the last, which is 1.5 wide but 170 high: one side
    // under 2 is enough for a leaf to be ignored.
    const FCase Cases[] = {
        {"a shown block", [&](UHUDAutoLayoutTestObstacles* W) { AddBlock(W, W->Canvas, TopLeft); }, 129},
        {"a collapsed block",
         [&](UHUDAutoLayoutTestObstacles* W) {
             AddBlock(W, W->Canvas, TopLeft)->SetVisibility(ESlateVisibility::Collapsed);
         },
         20},
        {"a hidden block",
         [&](UHUDAutoLayoutTestObstacles* W) {
             AddBlock(W, W->Canvas, TopLeft)->SetVisibility(ESlateVisibility::Hidden);
         },
         20},
        {"a faded-out block",
         [&](UHUDAutoLayoutTestObstacles* W) { AddBlock(W, W->Canvas, TopLeft)->SetRenderOpacity(0.01f); }, 20},
        {"a block in a collapsed box",
         [&](UHUDAutoLayoutTestObstacles* W) {
             // The box fills the canvas, so the block inside lies exactly where the plain one did,
             // and the collapsed parent is the one difference.
             UCanvasPanel* Box = W->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass());
             UCanvasPanelSlot* Slot = W->Canvas->AddChildToCanvas(Box);
             Slot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
             Slot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));
             AddBlock(W, Box, TopLeft);
             Box->SetVisibility(ESlateVisibility::Collapsed);
         },
         20},
        {"a whole HUD widget collapsed",
         [&](UHUDAutoLayoutTestObstacles* W) {
             AddBlock(W, W->Canvas, TopLeft);
             W->SetVisibility(ESlateVisibility::Collapsed);
         },
         20},
        {"an empty border (a container, not a leaf)",
         [&](UHUDAutoLayoutTestObstacles* W) {
             // The frame takes the full rectangle but has no content, so it shows that a
             // container's own area does not count.
             UBorder* Frame = W->WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
             UCanvasPanelSlot* Slot = W->Canvas->AddChildToCanvas(Frame);
             Slot->SetPosition(TopLeft.Min);
             Slot->SetSize(TopLeft.GetSize());
         },
         20},
        {"a leaf inside a border",
         [&](UHUDAutoLayoutTestObstacles* W) {
             UBorder* Frame = W->WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
             UCanvasPanelSlot* Slot = W->Canvas->AddChildToCanvas(Frame);
             Slot->SetPosition(TopLeft.Min);
             Slot->SetSize(TopLeft.GetSize());
             // Without padding the image fills the frame down to 120. With some, its bottom would
             // lie higher and the panel would not land on 129.
             Frame->SetPadding(FMargin(0.f));
             Frame->SetContent(W->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass()));
         },
         129},
        {"a speck smaller than 2 x 2",
         [&](UHUDAutoLayoutTestObstacles* W) { AddBlock(W, W->Canvas, LayoutRect(30, 30, 31.5, 200)); }, 20},
    };
    for (const FCase& Case : Cases)
    {
        FUIViewport::Get().Reset();
        UHUDAutoLayoutTestObstacles* Other = CreateWidget<UHUDAutoLayoutTestObstacles>(Play.World());
        Other->AddToViewport();
        Case.Build(Other);
        UHUDAutoLayoutTestPanel* Panel = AddPanel(FVector2D(100, 50), 3);
        // One step is enough, because each case has a new panel and a first placement does not
        // glide.
        Play.Step(1);
        EXPECT_EQ(PositionOf(Panel), FVector2D(20, Case.ExpectedY)) << Case.Name;
    }
}

TEST_F(HUDAutoLayoutTest, WayfindingObstructsOnlyWithItsArrowPanel)
{
    UHUDAutoLayoutTestWayfinding* Wayfinding = CreateWidget<UHUDAutoLayoutTestWayfinding>(Play.World());
    Wayfinding->AddToViewport();
    // Directly in the root canvas and outside ArrowPanel. It covers the panel's usual place, which
    // must stay at (20, 20) all the same.
    AddBlock(Wayfinding, Wayfinding->Canvas, LayoutRect(0, 20, 300, 120), FName("DistanceLabel"));
    UHUDAutoLayoutTestPanel* Panel = AddPanel(FVector2D(100, 50), 3);
    Play.Step(1);
    EXPECT_EQ(PositionOf(Panel), FVector2D(20, 20));

    // The same rectangle again, now inside ArrowPanel, so the parent alone makes it an obstacle.
    AddBlock(Wayfinding, Wayfinding->ArrowPanel, LayoutRect(0, 20, 300, 120), FName("Arrow"));
    Play.Step(200);
    EXPECT_EQ(PositionOf(Panel), FVector2D(20, 129));
}

// Follows one panel through hiding, showing and gliding. Each stage starts from the position the
// previous one left, so the order of the stages cannot be changed.
TEST_F(HUDAutoLayoutTest, HiddenAnchorIsNotPlacedAndSnapsBackThenGlides)
{
    UHUDAutoLayoutTestPanel* Panel = AddPanel(FVector2D(100, 50), 3);
    // Where the panel would sit on its own: centred below the top.
    UCanvasPanelSlot* Slot = Panel->AnchorSlot();
    Slot->SetAnchors(FAnchors(0.5f, 0.f));
    Slot->SetAlignment(FVector2D(0.5, 0));
    Slot->SetPosition(FVector2D(0, 70));
    Panel->Anchor->SetVisibility(ESlateVisibility::Collapsed);
    UImage* Block = AddBlock(Obstacles, Obstacles->Canvas, LayoutRect(0, 0, 300, 200));
    Play.Step(3);
    // A hidden anchor keeps both its position and its anchors, although the layout has run three
    // times.
    EXPECT_EQ(Slot->GetPosition(), FVector2D(0, 70));
    EXPECT_EQ(Slot->GetAnchors(), FAnchors(0.5f, 0.f));

    // Shown again: at its place at once, with the slot made top-left anchored.
    Panel->Anchor->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    Play.Step(1);
    // The block ends at 200, and 200 + 9 = 209.
    EXPECT_EQ(Slot->GetPosition(), FVector2D(20, 209));
    EXPECT_EQ(Slot->GetAnchors(), FAnchors(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(Slot->GetAlignment(), FVector2D(0, 0));

    // The block goes: within a tenth of a second (the placement is solved ten times a second) the panel
    // glides up at speed 14 rather than jumping.
    Block->SetVisibility(ESlateVisibility::Collapsed);
    int32 Frames = 0;
    // Counts the frames until the panel first moves. The limit of 60 ends the loop if it stays
    // put, and the check below then reports it.
    while (Slot->GetPosition().Y == 209.0 && Frames < 60)
    {
        Play.Step(1);
        ++Frames;
    }
    EXPECT_LE(Frames * Play.FixedDt, 0.1 + 1e-6);
    // One step covers 14 x dt of the remaining way, rounded to a whole pixel. With a step of 1/60
    // s that is 0.233 of 189, about 44, so the panel would stand at 165.
    const double Expected = std::round(209.0 + (20.0 - 209.0) * (14.0 * Play.FixedDt));
    EXPECT_EQ(Slot->GetPosition(), FVector2D(20, Expected));
    Play.Step(120);
    EXPECT_EQ(Slot->GetPosition(), FVector2D(20, 20));

    // Hidden and shown again somewhere else: snaps there instead of gliding from the old place.
    Panel->Anchor->SetVisibility(ESlateVisibility::Collapsed);
    Block->SetVisibility(ESlateVisibility::Visible);
    // These steps let the layout see the anchor hidden. Without them it would count as shown
    // throughout and glide to its new place.
    Play.Step(2);
    Panel->Anchor->SetVisibility(ESlateVisibility::Visible);
    Play.Step(1);
    // A glide would still be somewhere between 20 and 209 after a single step.
    EXPECT_EQ(Slot->GetPosition(), FVector2D(20, 209));
}

TEST_F(HUDAutoLayoutTest, DestroyedPanelLeavesTheRegistryAndItsPlace)
{
    UHUDAutoLayoutTestPanel* First = AddPanel(FVector2D(100, 50), 3);
    UHUDAutoLayoutTestPanel* Second = AddPanel(FVector2D(100, 50), 4);
    Play.Step(1);
    // The second panel starts below the first, at 20 + 50 + 8 = 78.
    ASSERT_EQ(PositionOf(Second), FVector2D(20, 78));

    // Taken off the viewport first, then destroyed, so the viewport is not left holding it.
    First->RemoveFromParent();
    FObjectLifetime::DestroyObject(First);
    Play.Step(1);
    // Entries refer to their panel and anchor in a way that can go stale, so after a step no entry
    // may be left whose panel or anchor is gone.
    for (const FHUDPanelEntry& Entry : GetHUDPanelRegistry())
        EXPECT_TRUE(Entry.Panel.IsValid() && Entry.Anchor.IsValid());
    // Counted, not just looked for: dropping the first panel's entry must neither lose the second
    // one nor leave it in twice.
    int32 SecondEntries = 0;
    for (const FHUDPanelEntry& Entry : GetHUDPanelRegistry())
        if (Entry.Panel.Get() == Second)
            ++SecondEntries;
    EXPECT_EQ(SecondEntries, 1);
    // The first frame after the solve glides; let it settle into the freed place.
    Play.Step(120);
    EXPECT_EQ(PositionOf(Second), FVector2D(20, 20));
}

TEST_F(HUDAutoLayoutTest, RadioFaceKeepsSidePanelsAway)
{
    UVehicleRadioHUDWidget* Radio = CreateWidget<UHUDAutoLayoutTestRadioPanel>(Play.World());
    Radio->AddToViewport();
    ASSERT_NE(Radio->Face, nullptr);
    UHUDAutoLayoutTestPanel* Panel = AddPanel(FVector2D(100, 50), 3);
    Play.Step(200);
    FBox2D Face;
    // The face's rectangle is asked of the radio itself, so the check does not rest on a fixed
    // size for it.
    ASSERT_TRUE(Radio->GetScreenRect(Face));
    const FVector2D Position = PositionOf(Panel);
    // The face is grown by the 8 px gap kept between panels. As Overlap is strict, a distance of
    // exactly 8 still passes.
    EXPECT_FALSE(Overlap(LayoutRect(Position.X, Position.Y, Position.X + 100, Position.Y + 50), Face.ExpandBy(8)));
}

TEST_F(HUDAutoLayoutTest, VehicleHUDObstaclesLeaveOutTheContainerBars)
{
    UHUDAutoLayoutTestVehicleHUD* VehicleHUD = CreateWidget<UHUDAutoLayoutTestVehicleHUD>(Play.World());
    VehicleHUD->AddToViewport();
    // Serves as the widget that asks. It differs from the vehicle HUD, whose parts may therefore
    // be reported to it.
    UHUDLayoutTestPanel* Minimap = CreateWidget<UHUDLayoutTestPanel>(Play.World());
    Minimap->AddToViewport();
    // The geometry passed below is the cached one, so the widgets must have been laid out once
    // before.
    Play.Step(1);

    TArray<FBox2D> Found;
    GatherVehicleHUDObstacles(Minimap, Minimap->GetCachedGeometry(), Found);
    // Of the two things in the vehicle HUD just the speed read-out is reported; the bar is left to
    // the second query.
    ASSERT_EQ(Found.Num(), 1);
    EXPECT_EQ(Found[0].Min, FVector2D(40, 900));
    EXPECT_EQ(Found[0].Max, FVector2D(240, 960));

    TArray<FBox2D> Bars;
    GatherContainerBarRects(Minimap, Minimap->GetCachedGeometry(), Bars);
    ASSERT_EQ(Bars.Num(), 1);
    // The bar's rectangle is that of its frame: 200 x 80 from (300, 900).
    EXPECT_EQ(Bars[0].Min, FVector2D(300, 900));
    EXPECT_EQ(Bars[0].Max, FVector2D(500, 980));

    // The asking widget never obstructs itself.
    Found.Reset();
    // Asked by the vehicle HUD itself, the same query must skip the read-out it reported to the
    // minimap.
    GatherVehicleHUDObstacles(VehicleHUD, VehicleHUD->GetCachedGeometry(), Found);
    EXPECT_TRUE(Found.IsEmpty());
}

TEST_F(HUDAutoLayoutTest, PlacesInLayoutUnitsAtAHigherDPIScale)
{
    // 1920 x 1080 pixels at scale 2: a 960 x 540 layout; targets are kept in pixels and written back
    // into the canvas in layout units.
    FViewportState::Get().DPIScale = 2.f;
    AddBlock(Obstacles, Obstacles->Canvas, LayoutRect(0, 20, 300, 120));
    UHUDAutoLayoutTestPanel* Side = AddPanel(FVector2D(100, 50), 3);
    UHUDAutoLayoutTestPanel* Top = AddPanel(FVector2D(200, 40), 0);
    Play.Step(1);
    // The block ends at 120 layout units, which is 240 pixels, and the result is again 120 + 9 in
    // layout units.
    EXPECT_EQ(PositionOf(Side), FVector2D(20, 129));
    // Centred in the 960 wide layout: (960 - 200 + 1) / 2 = 380.5, cut to 380.
    EXPECT_EQ(PositionOf(Top), FVector2D(380, 20));
}

TEST_F(HUDAutoLayoutTest, TheLayoutCheckLooksAtThePlacedPanelsAgainstWhatTheyKeepClearOf)
{
    UHUDAutoLayoutTestPanel* Shown = AddPanel(FVector2D(100, 50), 3);
    UHUDAutoLayoutTestPanel* Hidden = AddPanel(FVector2D(100, 50), 4);
    // Hidden before the first step, so this panel is registered but has not been placed.
    Hidden->Anchor->SetVisibility(ESlateVisibility::Collapsed);
    UHUDAutoLayoutTestWayfinding* Wayfinding = CreateWidget<UHUDAutoLayoutTestWayfinding>(Play.World());
    Wayfinding->AddToViewport();
    // A prompt passes over the HUD; it is not in the panels' way.
    UInteractionPromptHUDWidget* Prompt = CreateWidget<UInteractionPromptHUDWidget>(Play.World());
    Prompt->AddToViewport();
    // The prompt is made visible, so its absence from the obstacles below is due to what it is and
    // not to being hidden.
    Prompt->SetPromptVisible(true, FText::FromString(TEXT("F to enter Truck Yard")));
    Play.Step(1);

    // Compared as a whole list, so an extra anchor, such as the hidden panel's, fails as well as a
    // missing one.
    EXPECT_EQ(GetPlacedHUDPanelAnchors(Play.World()), (TArray<const UWidget*>{Shown->Anchor}));
    const TArray<const UWidget*> Others = GetHUDPanelObstacleWidgets(Play.World());
    EXPECT_TRUE(Others.Contains(Obstacles));
    EXPECT_TRUE(Others.Contains(Wayfinding->ArrowPanel)) << "the wayfinding HUD by its arrows";
    EXPECT_FALSE(Others.Contains(Wayfinding));
    EXPECT_FALSE(Others.Contains(Prompt));
    // Registered panels are kept apart by their columns, so they do not count as obstacles to each
    // other.
    EXPECT_FALSE(Others.Contains(Shown));
    EXPECT_FALSE(Others.Contains(Hidden)) << "a registered panel, even with nothing shown";
}

// The layout check on small screens built for the purpose: it finds two texts drawn over each other, a
// text outside its panel or the window, one covered by another widget drawn above it, and a modal's
// text without a backing of its own; a tidy screen passes.
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/TextBlock.h"
#include "UITestHelpers.h"

namespace {
class UUILayoutCheckScreen : public UUserWidget
{
    KP_CLASS(UUILayoutCheckScreen, UUserWidget)
};
} // namespace

KP_IMPLEMENT_CLASS(UUILayoutCheckScreen)

class UILayoutCheckTest : public FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        SetViewport(640, 360);
    }
    // A screen in the viewport at ZOrder whose root is a canvas.
    UCanvasPanel* MakeScreen(int32 ZOrder = 0)
    {
        UUILayoutCheckScreen* Screen = Make<UUILayoutCheckScreen>();
        Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
        Screen->WidgetTree->RootWidget = Canvas;
        Screen->AddToViewport(ZOrder);
        return Canvas;
    }
    UTextBlock* AddText(UPanelWidget* Parent, const TCHAR* Text, FVector2D Position)
    {
        UTextBlock* Block =
            Canvas->GetOwningUserWidget()->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
        Block->SetFont(FSlateFontInfo(nullptr, 10.f));
        Block->SetText(FText::FromString(Text));
        if (UCanvasPanel* AsCanvas = Cast<UCanvasPanel>(Parent))
        {
            UCanvasPanelSlot* Slot = AsCanvas->AddChildToCanvas(Block);
            Slot->SetPosition(Position);
            Slot->SetAutoSize(true);
        }
        else
            Parent->AddChild(Block);
        return Block;
    }
    UBorder* AddBox(const FLinearColor& Color, FVector2D Position, FVector2D Size)
    {
        UBorder* Box = Canvas->GetOwningUserWidget()->WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Box->SetBrush(MakeColorBrush(Color));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Box);
        Slot->SetPosition(Position);
        Slot->SetSize(FVector2D(Size));
        Slot->SetAutoSize(false);
        return Box;
    }
    TArray<FString> Kinds(const UWidget* Subject, bool bModal)
    {
        Frame();
        TArray<FString> Out;
        for (const FUILayoutFault& F :
             FUILayoutCheck::Check(Subject, FUIViewport::Get().GetElements(), FVector2D(640, 360), bModal))
            Out.Add(F.Kind);
        return Out;
    }
    UCanvasPanel* Canvas = nullptr;
};

TEST_F(UILayoutCheckTest, TwoTextsDrawnOverEachOtherFailAndApartPass)
{
    UCanvasPanel* Screen = MakeScreen();
    AddText(Screen, TEXT("Autosaves every 2 minutes"), FVector2D(100, 100));
    UTextBlock* Quit = AddText(Screen, TEXT("Quit to Desktop"), FVector2D(130, 104));
    const UWidget* Root = Screen->GetOwningUserWidget();
    EXPECT_EQ(Kinds(Root, false), (TArray<FString>{TEXT("overlap")}));

    // One line lower they touch without overlapping.
    Cast<UCanvasPanelSlot>(Quit->Slot)->SetPosition(FVector2D(130, 112));
    EXPECT_TRUE(Kinds(Root, false).IsEmpty());
}

TEST_F(UILayoutCheckTest, TextsOutsideTheirPanelOrTheWindowOrUnderAnotherWidgetFail)
{
    UCanvasPanel* Screen = MakeScreen();
    UBorder* Panel = AddBox(FLinearColor(0.1f, 0.1f, 0.1f, 1.f), FVector2D(50, 50), FVector2D(100, 40));
    // 30 characters: 150 units in a panel 100 wide, cut off by no clip, so it runs out of it.
    UTextBlock* Inside = AddText(Panel, TEXT("Unload at the Recycling Centre"), FVector2D());
    Inside->SetTextOverflowPolicy(ETextOverflowPolicy::Clip);
    AddText(Screen, TEXT("Off the edge"), FVector2D(600, 200));
    const UWidget* Root = Screen->GetOwningUserWidget();
    EXPECT_EQ(Kinds(Root, false), (TArray<FString>{TEXT("outside panel"), TEXT("outside window")}));

    // Shortened with its ellipsis (the default) it fits; a widget above it at its place covers it.
    Inside->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
    Cast<UCanvasPanelSlot>(Screen->GetChildAt(1)->Slot)->SetPosition(FVector2D(400, 200));
    EXPECT_TRUE(Kinds(Root, false).IsEmpty());
    UCanvasPanel* Above = MakeScreen(10);
    AddBox(FLinearColor(0.2f, 0.3f, 0.4f, 1.f), FVector2D(40, 40), FVector2D(80, 80));
    EXPECT_EQ(Kinds(Root, false), (TArray<FString>{TEXT("covered")}));
    Above->GetOwningUserWidget()->RemoveFromParent();
}

TEST_F(UILayoutCheckTest, AModalNeedsADimmerAndItsOwnPanelBehindItsTexts)
{
    UCanvasPanel* Modal = MakeScreen();
    AddBox(FLinearColor(0.f, 0.f, 0.f, 0.65f), FVector2D(0, 0), FVector2D(640, 360));
    AddText(Modal, TEXT("Quit to desktop?"), FVector2D(250, 150));
    const UWidget* Root = Modal->GetOwningUserWidget();
    EXPECT_EQ(Kinds(Root, true), (TArray<FString>{TEXT("no backing")}));
    // Without the dimmer too.
    Modal->GetChildAt(0)->SetVisibility(ESlateVisibility::Collapsed);
    EXPECT_EQ(Kinds(Root, true), (TArray<FString>{TEXT("no dimmer"), TEXT("no backing")}));

    Modal->GetChildAt(0)->SetVisibility(ESlateVisibility::Visible);
    UBorder* Panel = AddBox(FLinearColor(0.05f, 0.05f, 0.06f, 0.98f), FVector2D(200, 120), FVector2D(240, 80));
    Panel->SetPadding(FMargin(20.f));
    Modal->RemoveChildAt(1);
    AddText(Panel, TEXT("Quit to desktop?"), FVector2D());
    EXPECT_TRUE(Kinds(Root, true).IsEmpty());
}

TEST_F(UILayoutCheckTest, PanelsThatPlaceThemselvesKeepClearOfEachOtherAndOfWhatElseIsShown)
{
    // Two side cards of one HUD widget and a read-out of another, all apart.
    MakeScreen(); // the HUD widget the two cards go on
    UBorder* Event = AddBox(FLinearColor(0.1f, 0.1f, 0.1f, 0.9f), FVector2D(20, 20), FVector2D(200, 40));
    AddText(Event, TEXT("Sofa on the pavement"), FVector2D());
    UBorder* Chatter = AddBox(FLinearColor(0.1f, 0.1f, 0.1f, 0.9f), FVector2D(20, 80), FVector2D(200, 40));
    AddText(Chatter, TEXT("Zediv Iva: the hopper is full"), FVector2D());
    UCanvasPanel* Dials = MakeScreen(1);
    UTextBlock* Speed = AddText(Dials, TEXT("30 mph"), FVector2D(400, 300));
    // What neither list names (a popup that may pass over the cards) is not looked at.
    UCanvasPanel* Popup = MakeScreen(2);
    AddText(Popup, TEXT("LUCKY FIND!"), FVector2D(30, 30));

    auto Apart = [&] {
        Frame();
        TArray<FString> Out;
        for (const FUILayoutFault& F :
             FUILayoutCheck::CheckApart({Event, Chatter}, {Dials->GetOwningUserWidget()},
                                        FUIViewport::Get().GetElements(), FVector2D(640, 360)))
            Out.Add(F.Kind + TEXT(" / ") + F.Other);
        return Out;
    };
    EXPECT_TRUE(Apart().IsEmpty()) << *FString::Join(Apart(), TEXT("\n"));

    // One card slid half over the other.
    Cast<UCanvasPanelSlot>(Chatter->Slot)->SetPosition(FVector2D(20, 40));
    TArray<FString> Faults = Apart();
    ASSERT_EQ(Faults.Num(), 1) << *FString::Join(Faults, TEXT("\n"));
    EXPECT_TRUE(Faults[0].StartsWith(TEXT("in the way"))) << *Faults[0];

    // A card over the other widget's text, and its own text run out of the window.
    Cast<UCanvasPanelSlot>(Chatter->Slot)->SetPosition(FVector2D(20, 80));
    Cast<UCanvasPanelSlot>(Speed->Slot)->SetPosition(FVector2D(60, 90));
    Cast<UCanvasPanelSlot>(Event->Slot)->SetPosition(FVector2D(580, 20));
    Faults = Apart();
    EXPECT_EQ(Faults, (TArray<FString>{TEXT("outside window / "), TEXT("in the way / 30 mph")}))
        << *FString::Join(Faults, TEXT("\n"));
}

TEST_F(UILayoutCheckTest, AWorldLabelUnderAHUDPanelOrTextFailsAndOneInTheOpenPasses)
{
    UCanvasPanel* Hud = MakeScreen();
    UBorder* Card = AddBox(FLinearColor(0.1f, 0.1f, 0.1f, 0.9f), FVector2D(20, 20), FVector2D(200, 60));
    AddText(Hud, TEXT("Collected: 23%"), FVector2D(20, 320));
    // Not a widget the HUD names: what it draws does not count.
    UCanvasPanel* Other = MakeScreen(1);
    AddText(Other, TEXT("LUCKY FIND!"), FVector2D(400, 200));
    Frame();
    auto Label = [](const TCHAR* Text, double X, double Y) {
        FDrawnWorldText Drawn;
        Drawn.Text = Text;
        Drawn.Position = FVector2D(X, Y);
        Drawn.Size = FVector2D(120, 18);
        return Drawn;
    };
    const TArray<FDrawnWorldText> Labels = {Label(TEXT("Transfer Hall"), 60, 40), Label(TEXT("Bay 2"), 300, 120),
                                            Label(TEXT("(Waste Centre)"), 10, 318), Label(TEXT("Accepts: Glass"), 390, 198)};
    TArray<FString> Under;
    for (const FUILayoutFault& F : FUILayoutCheck::CheckWorldTexts({Hud->GetOwningUserWidget()}, Labels, FUIViewport::Get().GetElements()))
    {
        EXPECT_EQ(F.Kind, FString(TEXT("world text under")));
        Under.Add(F.Text + TEXT(" / ") + F.Other);
    }
    EXPECT_EQ(Under, (TArray<FString>{FString(TEXT("Transfer Hall / ")) + Card->GetName(), TEXT("(Waste Centre) / Collected: 23%")}));
    EXPECT_TRUE(FUILayoutCheck::CheckWorldTexts({Hud->GetOwningUserWidget()}, {}, FUIViewport::Get().GetElements()).IsEmpty());
}

TEST(UILayoutCheckWorldTexts, TwoSignsWhoseWordsRunIntoEachOtherFailAndTheLinesOfOneSignDoNot)
{
    int32 BinA = 0, BinB = 0, Hall = 0; // three owners
    auto Line = [](const TCHAR* Text, double X, double Y, const void* Source) {
        FDrawnWorldText Drawn;
        Drawn.Text = Text;
        Drawn.Position = FVector2D(X, Y);
        Drawn.Size = FVector2D(100, 20);
        Drawn.Source = Source;
        return Drawn;
    };
    // One bin's sign: its lines stacked tight, touching; the other bin's title over its second line; a
    // label well apart; a line of no known owner just touching the hall's label.
    const TArray<FDrawnWorldText> Drawn = {Line(TEXT("[GEN]"), 100, 100, &BinA),        Line(TEXT("General Waste"), 100, 118, &BinA),
                                           Line(TEXT("[REC]"), 140, 110, &BinB),        Line(TEXT("Transfer Hall"), 400, 100, &Hall),
                                           Line(TEXT("debug"), 400, 118, nullptr)};
    TArray<FString> Over;
    for (const FUILayoutFault& F : FUILayoutCheck::CheckWorldTextsApart(Drawn))
    {
        EXPECT_EQ(F.Kind, FString(TEXT("world text over")));
        Over.Add(F.Text + TEXT(" / ") + F.Other);
    }
    EXPECT_EQ(Over, (TArray<FString>{TEXT("[GEN] / [REC]"), TEXT("General Waste / [REC]")})) << *FString::Join(Over, TEXT("\n"));
    EXPECT_TRUE(FUILayoutCheck::CheckWorldTextsApart({Drawn[0], Drawn[1], Drawn[3]}).IsEmpty());
}

// A screen over the HUD lets the HUD show through its dimmer: its words standing on the HUD's LEVEL panel
// fail, the dimmer itself over all of it does not, and the words moved clear pass.
TEST_F(UILayoutCheckTest, AScreensWordsStandingOnTheHUDUnderItFail)
{
    MakeScreen(0);
    UBorder* Level = AddBox(FLinearColor(0.f, 0.f, 0.f, 0.55f), FVector2D(250, 320), FVector2D(140, 34));
    AddText(Level, TEXT("LEVEL 1"), FVector2D());
    const UWidget* HUD = Canvas->GetOwningUserWidget();
    UCanvasPanel* Screen = MakeScreen(100);
    AddBox(FLinearColor(0.f, 0.f, 0.f, 0.85f), FVector2D(0, 0), FVector2D(640, 360));
    UTextBlock* Cancel = AddText(Screen, TEXT("CANCEL"), FVector2D(280, 326));
    auto Over = [&] {
        Frame();
        TArray<FString> Out;
        for (const FUILayoutFault& F : FUILayoutCheck::CheckOverHUD(Screen->GetOwningUserWidget(), {HUD}, FUIViewport::Get().GetElements()))
            Out.Add(F.Kind + TEXT(" / ") + F.Text + TEXT(" / ") + F.Other);
        return Out;
    };
    const TArray<FString> Faults = Over();
    ASSERT_FALSE(Faults.IsEmpty());
    for (const FString& Fault : Faults) EXPECT_TRUE(Fault.StartsWith(TEXT("over HUD / CANCEL / "))) << *Fault;
    Cast<UCanvasPanelSlot>(Cancel->Slot)->SetPosition(FVector2D(280, 280));
    EXPECT_TRUE(Over().IsEmpty()) << *FString::Join(Over(), TEXT("\n"));
}

// A text given less room than it needs is drawn shortened, and the check says so; one whose slot sizes it
// is drawn whole, also when it grows after the frame's layout (it is laid out again before it is drawn).
TEST_F(UILayoutCheckTest, AShortenedTextFailsAndOneThatGrowsIsLaidOutAgainBeforeItIsDrawn)
{
    UCanvasPanel* Screen = MakeScreen();
    UBorder* Narrow = AddBox(FLinearColor(0.f, 0.f, 0.f, 0.5f), FVector2D(20, 20), FVector2D(40, 20));
    AddText(Narrow, TEXT("£1,986.50"), FVector2D());
    UTextBlock* Funds = AddText(Screen, TEXT("£0.00"), FVector2D(300, 100));
    const UWidget* HUD = Screen->GetOwningUserWidget();
    Frame();
    TArray<FUILayoutFault> Faults = FUILayoutCheck::CheckWhole({HUD}, FUIViewport::Get().GetElements());
    ASSERT_EQ(Faults.Num(), 1);
    EXPECT_EQ(Faults[0].Kind, FString(TEXT("shortened")));
    EXPECT_EQ(Faults[0].Other, FString(TEXT("£1,986.50")));

    // Set after the layout (as a widget's tick sets it): the frame is drawn with it whole.
    Funds->SetText(FText::FromString(TEXT("£1,986.50")));
    FUIViewport::Get().Paint();
    FUIViewport::Get().Paint();
    bool bWhole = false;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        bWhole |= E.Painter == Funds && E.Text == TEXT("£1,986.50");
    EXPECT_TRUE(bWhole);
    EXPECT_EQ(FUILayoutCheck::CheckWhole({HUD}, FUIViewport::Get().GetElements()).Num(), 1) << "the narrow one only";
}

TEST(UILayoutCheckWorldTexts, SignsStandingOverEachOtherFailAndOnesApartPass)
{
    int32 Street = 0, Wheelie = 0, Recycling = 0;
    auto Plate = [](const TCHAR* Text, double Y, const void* Source) {
        FDrawnWorldText Drawn;
        Drawn.Text = Text;
        Drawn.Position = FVector2D(150, Y);
        Drawn.Size = FVector2D(170, 74);
        Drawn.Source = Source;
        return Drawn;
    };
    // The street bin's sign a few pixels into the wheelie bin's; the recycling bin's well above.
    const TArray<FUILayoutFault> Faults =
        FUILayoutCheck::CheckSignsApart({Plate(TEXT("Street bin"), 157, &Street), Plate(TEXT("Wheelie bin"), 86, &Wheelie),
                                         Plate(TEXT("Recycling bin"), 2, &Recycling)});
    ASSERT_EQ(Faults.Num(), 1);
    EXPECT_EQ(Faults[0].Kind + TEXT(" ") + Faults[0].Text + TEXT(" / ") + Faults[0].Other, FString(TEXT("sign over Street bin / Wheelie bin")));
    EXPECT_TRUE(FUILayoutCheck::CheckSignsApart({Plate(TEXT("Street bin"), 170, &Street), Plate(TEXT("Wheelie bin"), 86, &Wheelie)}).IsEmpty());
}

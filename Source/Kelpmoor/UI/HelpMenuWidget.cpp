/*
 * Builds the how-to-play screen in code: a dimmed canvas and a centred panel with a title, a
 * scrolling list of cards and a close button. BuildCards supplies the contents as plain data and
 * MakeCard turns them into widgets while NativeOnInitialized runs. Activation pauses a standalone
 * game and stamps OpenTime; deactivation lifts that pause. Keys, the button and clicks beside the
 * panel go through CloseHelp, which drops input while a modal is open or too soon after opening,
 * then asks the UI subsystem to pop the screen. Stepped scrolling runs through ScrollBy, which
 * keeps the offset in range.
 */
#include "Kelpmoor/UI/HelpMenuWidget.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "Help"

KP_BEGIN_CLASS(UHelpMenuWidget)
KP_PROPERTY(Scroll, Plain)
KP_PROPERTY(Panel, Plain)
KP_PROPERTY(CloseButton, Plain)
KP_PROPERTY(IgnoreInputSeconds, Editable)
KP_PROPERTY(ScrollStep, Editable)
KP_END_CLASS()

namespace {
const FLinearColor Gold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor Grey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor Ink(0.06f, 0.06f, 0.07f, 1.f);

// One key hint: the text on the cap and the grey words beside it. An empty Action leaves the cap
// on its own.
struct FHelpKey
{
    FText Key;
    FText Action;
};

// Contents of one card. BuildCards fills it by position, so a field added or moved here must be
// matched in its initialisers.
struct FHelpCard
{
    // Shown on the badge and in place of a missing picture. It also goes into the widget names
    // ("Card3", "Card3Keys"), so keep it different for each card.
    int32 Number = 0;
    FText Title;
    // Bare asset name without a folder; when it is empty MakeCard skips the load and shows the
    // placeholder.
    FString ImageName;
    TArray<FHelpKey> Keys;
    // Plain sentences; MakeCard puts the bullet in front of them.
    TArray<FText> Lines;
};

// Array order is display order, and the numbers are written by hand, so inserting a card means
// renumbering those after it. The key names are literals, not read from the input bindings: a key
// that is rebound elsewhere has to be changed here too, both in the chips and in the sentences
// that mention it.
TArray<FHelpCard> BuildCards()
{
    TArray<FHelpCard> Cards;
    // Key names that read the same in any language use INVTEXT and stay out of translation; words,
    // including phrases such as "Hold F" in the next card, use LOCTEXT.
    Cards.Add({1, LOCTEXT("DrivingTitle", "Driving"), TEXT("T_Help_01_Driving"),
               {{INVTEXT("W A S D"), LOCTEXT("KeyDrive", "drive")},
                {INVTEXT("T"), LOCTEXT("KeyReset", "reset")},
                {INVTEXT("V"), LOCTEXT("KeyPhoto", "photo mode")},
                {INVTEXT("F2"), LOCTEXT("KeyRadio", "radio")}},
               {LOCTEXT("Drive", "W / S to accelerate and brake, A / D to steer."),
                LOCTEXT("Fuel", "Watch your fuel gauge and fill up at petrol stations."),
                LOCTEXT("Tiredness", "Tiredness builds as you work. Rest at the Truck Yard, or you may fall asleep at "
                                     "the wheel (fines + strikes)."),
                LOCTEXT("Damage", "Crashes damage your vehicle and everything wears over time. Repair at the Mechanic "
                                  "Workshop."),
                LOCTEXT("Reset", "Stuck or flipped? Press T to put your vehicle back on clear ground nearby (once "
                                 "every 5 seconds)."),
                LOCTEXT("PhotoMode", "V for Photo Mode. G snaps a Shift Highlight of the moment (saved to your "
                                     "Screenshots folder)."),
                LOCTEXT("Radio", "The radio: , and . change station, / switches it on or off, - and = set the volume. "
                                 "F2 opens the radio itself. Kerbside Local retunes to suit each region.")}});
    Cards.Add({2, LOCTEXT("BinsTitle", "Collecting Bins"), TEXT("T_Help_02_Bins"),
               {{LOCTEXT("KeyHoldF", "Hold F"), LOCTEXT("KeyEmptyBin", "empty a bin")},
                {INVTEXT("F5"), LOCTEXT("KeyRoute", "collection route")}},
               {LOCTEXT("PickUp", "Pull up next to a bin and hold F to empty it into your truck."),
                LOCTEXT("Cleanliness", "Empty more bins in an area to raise its cleanliness level."),
                LOCTEXT("Refill", "Bins refill over time. Leave them too long and litter spills out."),
                LOCTEXT("Litter", "Litter can only be picked up with a road sweeper, at extra cost."),
                LOCTEXT("Route", "F5 switches on the collection route: a line on the minimap and the arrow lead you "
                                 "through the nearest bins, litter or scrap your vehicle can take. Choose what it covers "
                                 "on the Map Filters screen (N).")}});
    Cards.Add({3, LOCTEXT("TrucksTitle", "Trucks"), TEXT("T_Help_03_Trucks"),
               {{INVTEXT("I"), LOCTEXT("KeyInventory", "cargo & condition")},
                {INVTEXT("Tab"), LOCTEXT("KeySecondVehicle", "second vehicle")}},
               {LOCTEXT("WasteTypes", "Each truck can only carry certain garbage types."),
                LOCTEXT("Capacity", "Some trucks carry more, others are quicker at collecting."),
                LOCTEXT("Inventory", "Press I to see your cargo, vehicle condition and driver record."),
                LOCTEXT("TwoVehicles", "Press Tab to take out a second vehicle. With two out, Tab switches between "
                                       "them. Park one at the Truck Yard to swap it for another.")}});
    Cards.Add({4, LOCTEXT("WasteCentreTitle", "The Waste Centre"), TEXT("T_Help_04_WasteCentre"),
               {{LOCTEXT("KeyReverseHoldF", "Reverse, then hold F"), LOCTEXT("KeyUnload", "unload")}},
               {LOCTEXT("TakeBack", "When you're full, take your garbage back to the Waste Centre."),
                LOCTEXT("Weighbridge", "You must cross the weighbridge on the way in. The fee depends on how much "
                                       "garbage is on board."),
                LOCTEXT("Containers", "Tip each waste type into its matching container."),
                LOCTEXT("RearUnload", "Waste only comes out of the back: reverse up to the container, stop, then "
                                      "hold F.")}});
    // The empty braces stand for the key list. They have to stay, since the sentences are matched
    // to Lines by position; MakeCard then adds no chip row to this card.
    Cards.Add({5, LOCTEXT("ContainersTitle", "Full Containers"), TEXT("T_Help_05_Containers"),
               {},
               {LOCTEXT("RemovalSite", "When a container is full, it has to go to a removal site."),
                LOCTEXT("Hauler", "Hire a hauler to move it for a fee, until you unlock your own haulage truck later "
                                  "on.")}});
    Cards.Add({6, LOCTEXT("GrowTitle", "Growing the Business"), TEXT("T_Help_06_Growing"),
               {{INVTEXT("J"), LOCTEXT("KeyContracts", "contracts")},
                {INVTEXT("M"), LOCTEXT("KeyRegions", "regions")},
                {INVTEXT("F8"), LOCTEXT("KeyFastTravel", "fast travel")}},
               {LOCTEXT("Contracts", "Check the Contracts screen (J) to earn more money."),
                LOCTEXT("Yard", "Your Truck Yard starts with only a few spaces. Buy more to grow your fleet."),
                LOCTEXT("AIHelpers", "Later, hire AI drivers to keep areas tidy while you explore and unlock new "
                                     "regions (M)."),
                LOCTEXT("FastTravel", "F8 fast travels to a depot, site or service on this map for a fee by distance "
                                      "(and the time the drive would take). The vehicle must be empty - or throw its "
                                      "load away - and not towing.")}});
    Cards.Add({7, LOCTEXT("ProductionTitle", "Processing & Production"), TEXT("T_Help_07_Production"),
               {{INVTEXT("F4"), LOCTEXT("KeyProduction", "production")},
                {INVTEXT("Q"), LOCTEXT("KeySell", "sell instead")}},
               {LOCTEXT("ProductionScreen", "F4 opens Processing & Production: buy sites, see stock, run factories "
                                            "and ship goods."),
                LOCTEXT("ProcessOrSell", "At a site you own, unloading PROCESSES the load into materials. Press Q "
                                         "there to SELL it instead."),
                LOCTEXT("Dismantle", "The Dismantling Yard takes fridges, washing machines, motorbikes and bikes apart "
                                     "into metal, copper, motors and parts."),
                LOCTEXT("Factories", "Factories turn materials into goods. Haul goods from a dispatch bay to a buyer "
                                     "for the full price.")}});
    return Cards;
}

// Takes the slot straight from an AddChild call. A null slot, or one that is not a UAlignedSlot,
// is passed over silently. Leaving Padding out writes zero rather than keeping what the slot had.
void Align(UPanelSlot* Slot, EHorizontalAlignment H, EVerticalAlignment V, const FMargin& Padding = FMargin(0.f))
{
    if (UAlignedSlot* Aligned = Cast<UAlignedSlot>(Slot))
    {
        Aligned->SetHorizontalAlignment(H);
        Aligned->SetVerticalAlignment(V);
        Aligned->SetPadding(Padding);
    }
}

// A width or height of 0 or less sets no override, so that side follows the content: the close
// button's box asks for 260 by 0 and is as tall as the button needs.
USizeBox* MakeSizeBox(UWidgetTree* Tree, float Width, float Height)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>();
    if (Width > 0.f)
        Box->SetWidthOverride(Width);
    if (Height > 0.f)
        Box->SetHeightOverride(Height);
    return Box;
}

// Returns the chip without a parent; MakeCard adds it to the wrap box as one unit, so a cap and
// its label are not split over two rows.
UWidget* MakeKeyChip(UWidgetTree* Tree, const FHelpKey& Key)
{
    UHorizontalBox* Chip = Tree->ConstructWidget<UHorizontalBox>();
    UBorder* Cap = Tree->ConstructWidget<UBorder>();
    Cap->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.9f, 0.9f, 0.88f, 1.f), 5.f, FLinearColor(0.f, 0.f, 0.f, 0.5f), 1.f));
    Cap->SetPadding(FMargin(9.f, 3.f, 9.f, 3.f));
    Cap->SetContent(SorvoUI::MakeTextLine(Tree, Key.Key, 14.f, Ink));
    Align(Chip->AddChildToHorizontalBox(Cap), HAlign_Left, VAlign_Center);
    // The gap of 7 belongs to the label's slot, so a chip without an action carries no empty space
    // after its cap.
    if (!Key.Action.IsEmpty())
        Align(Chip->AddChildToHorizontalBox(SorvoUI::MakeTextLine(Tree, Key.Action, 13.f, Grey)), HAlign_Left,
              VAlign_Center, FMargin(7.f, 0.f, 0.f, 0.f));
    return Chip;
}

// Lays the card out as a row of badge, picture and text, and returns the frame for the caller to
// add to a parent. Only the text column stretches; the other two have fixed sizes, so the columns
// line up from card to card.
UWidget* MakeCard(UWidgetTree* Tree, const FHelpCard& Card)
{
    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(*FString::Printf("Card%d", Card.Number)));
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 0.04f), 8.f));
    Frame->SetPadding(FMargin(16.f, 14.f, 16.f, 14.f));
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>();
    Frame->SetContent(Row);

    // Number badge: a gold disc.
    USizeBox* BadgeBox = MakeSizeBox(Tree, 40.f, 40.f);
    UBorder* Badge = Tree->ConstructWidget<UBorder>();
    // A corner radius of 20 is half the 40 by 40 box, which is what makes the badge round; change
    // the two together.
    Badge->SetBrush(SorvoUI::MakeRoundedBrush(Gold, 20.f));
    Badge->SetHorizontalAlignment(HAlign_Center);
    Badge->SetVerticalAlignment(VAlign_Center);
    Badge->SetContent(SorvoUI::MakeTextLine(Tree, FText::AsNumber(Card.Number), 20.f, Ink));
    BadgeBox->SetContent(Badge);
    Align(Row->AddChildToHorizontalBox(BadgeBox), HAlign_Left, VAlign_Top, FMargin(0.f, 0.f, 16.f, 0.f));

    // Picture, or the number on a warm placeholder when the texture is missing.
    USizeBox* PictureBox = MakeSizeBox(Tree, 336.f, 189.f);
    // Both branches below fill the same 336 by 189 (16:9) box, so the text starts at the same
    // place with or without a texture.
    UBorder* PictureFrame = Tree->ConstructWidget<UBorder>();
    PictureFrame->SetPadding(FMargin(2.f));
    // Stays null for an empty name as well as for a failed load, so the one test below covers both
    // cases.
    UTexture2D* Texture = nullptr;
    if (!Card.ImageName.IsEmpty())
    {
        // An object path names the package and then the object in it, hence the name twice:
        // T_Help_01_Driving gives /Game/UI/HelpImages/T_Help_01_Driving.T_Help_01_Driving.
        const FString Path = FString::Printf("/Game/UI/HelpImages/%s.%s", *Card.ImageName, *Card.ImageName);
        // A missing picture is an expected case with its own placeholder, so the load is told not
        // to warn about it.
        Texture = LoadObject<UTexture2D>(nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
    }
    if (Texture)
    {
        PictureFrame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.5f), 6.f,
                                                         FLinearColor(1.f, 1.f, 1.f, 0.18f), 1.f));
        UImage* Image = Tree->ConstructWidget<UImage>();
        Image->SetBrushFromTexture(Texture);
        // This copy has to be taken after SetBrushFromTexture: SetBrush below puts the whole brush
        // back, and an earlier copy would lack the texture. The explicit size makes the image ask
        // for 336 by 189 whatever the texture's own resolution.
        FSlateBrush Brush = Image->GetBrush();
        Brush.SetImageSize(FVector2D(336, 189));
        Image->SetBrush(Brush);
        PictureFrame->SetContent(Image);
    }
    else
    {
        PictureFrame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.12f, 0.1f, 0.05f, 1.f), 6.f,
                                                         FLinearColor(1.f, 1.f, 1.f, 0.18f), 1.f));
        PictureFrame->SetHorizontalAlignment(HAlign_Center);
        PictureFrame->SetVerticalAlignment(VAlign_Center);
        PictureFrame->SetContent(SorvoUI::MakeTextLine(Tree, FText::AsNumber(Card.Number), 64.f, Gold));
    }
    PictureBox->SetContent(PictureFrame);
    Align(Row->AddChildToHorizontalBox(PictureBox), HAlign_Left, VAlign_Top, FMargin(0.f, 0.f, 20.f, 0.f));

    // Text column: title, bullet lines, key chips.
    UVerticalBox* Text = Tree->ConstructWidget<UVerticalBox>();
    UHorizontalBoxSlot* TextSlot = Row->AddChildToHorizontalBox(Text);
    Align(TextSlot, HAlign_Fill, VAlign_Top);
    // Badge and picture take 40 + 16 and 336 + 20, 412 units in all with their padding. Fill hands
    // the rest of the row to the text; with automatic sizing the column would follow the length of
    // its lines instead.
    TextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Align(Text->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Card.Title, 20.f, Gold, true)), HAlign_Fill, VAlign_Top,
          FMargin(0.f, 4.f, 0.f, 8.f));
    // Made once for the whole loop. Keeping the bullet in the pattern leaves it out of the texts
    // that are translated.
    const FTextFormat BulletPattern(INVTEXT("\xE2\x80\xA2  {0}"));
    for (const FText& Line : Card.Lines)
        Align(Text->AddChildToVerticalBox(SorvoUI::MakeText(Tree, FText::Format(BulletPattern, Line), 14.f,
                                                            FLinearColor(0.8f, 0.8f, 0.8f, 1.f), true)),
              HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 5.f));
    // Without this test a card with no keys would still get an empty row and its 6 units of top
    // padding.
    if (!Card.Keys.IsEmpty())
    {
        // Chips that do not fit the column's width move to a further row, with 18 units between
        // neighbours and 6 between rows.
        UWrapBox* Keys = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(),
                                                         FName(*FString::Printf("Card%dKeys", Card.Number)));
        Keys->SetInnerSlotPadding(FVector2D(18, 6));
        for (const FHelpKey& Key : Card.Keys)
            Keys->AddChildToWrapBox(MakeKeyChip(Tree, Key));
        Align(Text->AddChildToVerticalBox(Keys), HAlign_Fill, VAlign_Top, FMargin(0.f, 6.f, 0.f, 0.f));
    }
    return Frame;
}
} // namespace

UHelpMenuWidget::UHelpMenuWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
    // NativeGetDesiredFocusTarget and the refocusing in NativeTick both aim at this widget itself,
    // so it has to accept focus.
    SetIsFocusable(true);
}

void UHelpMenuWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // Scroll is set during the build, so a further call stops here instead of building a second
    // tree. If there is no WidgetTree, Scroll and Panel stay null, which is why the input methods
    // test them before use.
    if (!WidgetTree || Scroll)
        return;
    UWidgetTree* Tree = WidgetTree;

    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;

    // Hit-testable, so presses beside the panel land on the screen rather than the game behind it.
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.6f)));
    Dim->SetVisibility(ESlateVisibility::Visible);
    // Added before Panel, so at equal z-order the panel is drawn on top and gets the mouse first.
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.97f), 10.f,
                                              FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Panel->SetPadding(FMargin(28.f, 22.f, 28.f, 22.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // The anchors span 76% of the width and 90% of the height, and zero offsets make the panel
    // fill that span: about 1459 by 972 on a 1920 by 1080 canvas.
    PanelSlot->SetAnchors(FAnchors(0.12f, 0.05f, 0.88f, 0.95f));
    PanelSlot->SetOffsets(FMargin(0.f));

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Panel->SetContent(Column);

    UCommonTextBlock* Title = SorvoUI::MakeText(Tree, LOCTEXT("Title", "HOW TO PLAY"), 26.f, Gold, true);
    Align(Column->AddChildToVerticalBox(Title), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 4.f));
    // These words describe what NativeOnPreviewKeyDown does, so a change to the keys there needs a
    // matching change here.
    UCommonTextBlock* Hint = SorvoUI::MakeText(
        Tree,
        LOCTEXT("Hint", "Scroll with the mouse wheel, arrow keys or D-pad. Press any other key to start playing. F1 "
                        "opens this again any time."),
        13.f, Grey, true);
    Align(Column->AddChildToVerticalBox(Hint), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 14.f));

    Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("Scroll")));
    // Our scroll box draws a plain bar and scrolls without inertia or wheel animation, so the bar's
    // thickness and padding have nothing to set; it always shows and the wheel steps twice as far.
    Scroll->bAlwaysShowScrollbar = true;
    Scroll->SetWheelScrollMultiplier(2.f);
    UVerticalBoxSlot* ScrollSlot = Column->AddChildToVerticalBox(Scroll);
    Align(ScrollSlot, HAlign_Fill, VAlign_Fill, FMargin(0.f, 0.f, 0.f, 14.f));
    // The list takes the height left by the title, the hint and the button. Sized to its content
    // it could push the button off the panel and would have nothing to scroll.
    ScrollSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));

    UVerticalBox* Rows = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Rows")));
    Scroll->AddChildToScrollBox(Rows);
    // The array is a temporary that the loop keeps alive until it ends; after that the texts live
    // on only in the widgets.
    for (const FHelpCard& Card : BuildCards())
        Align(Rows->AddChildToVerticalBox(MakeCard(Tree, Card)), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 10.f));

    USizeBox* ButtonBox = MakeSizeBox(Tree, 260.f, 0.f);
    CloseButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    CloseButton->SetLabel(LOCTEXT("Close", "Got it - let's go!"));
    // The button shares CloseHelp with the keys and outside clicks, so the same waiting time and
    // modal check apply to it.
    CloseButton->OnClicked().AddUObject(this, &UHelpMenuWidget::CloseHelp);
    ButtonBox->SetContent(CloseButton);
    Align(Column->AddChildToVerticalBox(ButtonBox), HAlign_Center, VAlign_Top);
}

// Runs on each activation, while the widgets are built just once, so whatever must start afresh
// when the screen is shown again is reset here.
void UHelpMenuWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Only a standalone game is paused: a networked world keeps running for everyone else.
    UWorld* World = GetWorld();
    // bPausedGame records that this screen made the pause. If the world was already paused, or the
    // call fails, it is not set, and closing the screen leaves the pause state alone.
    if (World && World->GetNetMode() == NM_Standalone && !World->IsPaused())
        bPausedGame = UGameplayStatics::SetGamePaused(this, true);
    // Left set from the last closing, it would make CloseHelp refuse every request on a reused
    // screen.
    bClosing = false;
    // Real time rather than world time, as world time stands still while the game is paused and
    // the waits measured from here would not run out.
    OpenTime = FPlatformTime::Seconds();
    if (Scroll)
        Scroll->ScrollToStart();
}

void UHelpMenuWidget::NativeOnDeactivated()
{
    // Undoes only the pause made by NativeOnActivated. Clearing the flag keeps a second
    // deactivation from lifting a pause that someone else has made since.
    if (bPausedGame)
    {
        UGameplayStatics::SetGamePaused(this, false);
        bPausedGame = false;
    }
    Super::NativeOnDeactivated();
}

// With no world, game instance or subsystem the answer is false, so during teardown the callers
// carry on as if no modal were open.
bool UHelpMenuWidget::IsModalOpen() const
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    return UI && UI->IsModalActive();
}

// The focus is reclaimed only while the screen is active and not closing, so it is not pulled back
// from whatever comes next. If a child such as the close button has the focus, it keeps it.
void UHelpMenuWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Keep the keyboard on this screen for its first second, unless a modal has taken it over.
    if (IsActivated() && !bClosing && FPlatformTime::Seconds() - OpenTime < 1.0 && !IsModalOpen() &&
        !HasFocusedDescendants())
        SetKeyboardFocus();
}

// Names the screen itself rather than the button, so key presses are routed through this widget
// from the start. The method is const but has to return a mutable pointer, hence the cast.
UWidget* UHelpMenuWidget::NativeGetDesiredFocusTarget() const
{
    return const_cast<UHelpMenuWidget*>(this);
}

// The common way out for keys, the button and outside clicks. Requests within IgnoreInputSeconds
// of opening are dropped, not queued: were it 0.5, a press after 0.3 seconds would do nothing and
// one after 0.6 would close. This keeps a key still being pressed from play from dismissing the
// screen unread.
void UHelpMenuWidget::CloseHelp()
{
    if (bClosing || !IsActivated() || IsModalOpen() || FPlatformTime::Seconds() - OpenTime < IgnoreInputSeconds)
        return;
    // Set before the pop, since the screen may stay active for a while after it; another press in
    // that time would pop a second screen.
    bClosing = true;
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// A positive Delta moves down the list. The clamp stops at both ends: with an end offset of 500,
// moving by 80 from 460 lands on 500.
void UHelpMenuWidget::ScrollBy(float Delta)
{
    if (!Scroll)
        return;
    Scroll->SetScrollOffset(std::clamp(Scroll->GetScrollOffset() + Delta, 0.f, Scroll->GetScrollOffsetOfEnd()));
}

// A page is 85% of the visible height, so some of the old text stays in view: 600 units give a
// step of 510. Before the first layout the height is 0 and the result falls back to ScrollStep,
// which is also the least a page can be.
float UHelpMenuWidget::GetPageStep() const
{
    const float Height = Scroll ? float(Scroll->GetCachedGeometry().GetLocalSize().Y) : 0.f;
    return std::max(ScrollStep, 0.85f * Height);
}

// Preview events travel from the outer widgets inwards, so this sees a key before a focused button
// does; Enter on the close button therefore also ends up in the last branch. Scrolling accepts key
// repeats, but closing does not: otherwise F1 held down to open the screen would close it once
// IgnoreInputSeconds had passed.
FReply UHelpMenuWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    auto IsAny = [&Key](std::initializer_list<FKey> Keys) { return std::find(Keys.begin(), Keys.end(), Key) != Keys.end(); };

    // Left to the base class so that they do not count as "any other key": switching windows with
    // Alt+Tab, for instance, must not close the screen.
    if (Key.IsModifierKey() || IsAny({EKeys::Tab, EKeys::LeftCommand, EKeys::RightCommand, EKeys::Tilde}))
        return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);

    if (IsAny({EKeys::Up, EKeys::Gamepad_DPad_Up, EKeys::Gamepad_LeftStick_Up, EKeys::Gamepad_RightStick_Up}))
        ScrollBy(-ScrollStep);
    else if (IsAny({EKeys::Down, EKeys::Gamepad_DPad_Down, EKeys::Gamepad_LeftStick_Down, EKeys::Gamepad_RightStick_Down}))
        ScrollBy(ScrollStep);
    else if (Key == EKeys::PageUp)
        ScrollBy(-GetPageStep());
    else if (Key == EKeys::PageDown)
        ScrollBy(GetPageStep());
    else if (Key == EKeys::Home)
    {
        if (Scroll)
            Scroll->ScrollToStart();
    }
    else if (Key == EKeys::End)
    {
        if (Scroll)
            Scroll->ScrollToEnd();
    }
    else if (IsAny({EKeys::Left, EKeys::Right, EKeys::Gamepad_DPad_Left, EKeys::Gamepad_DPad_Right,
                    EKeys::Gamepad_LeftStick_Left, EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_RightStick_Left,
                    EKeys::Gamepad_RightStick_Right}))
    {
        // Sideways does nothing here.
    }
    else if (!InKeyEvent.IsRepeat())
        CloseHelp();
    // Reached by sideways keys, repeats and presses that CloseHelp turned down as well. Marking
    // them handled keeps them from going on to other widgets or the game.
    return FReply::Handled();
}

FReply UHelpMenuWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    // Both sides of this test are in screen space: the cached geometry is compared with the raw
    // pointer position, not with one local to InGeometry. Anything outside the panel, the dimmed
    // border included, counts as a request to close.
    if (Panel && !Panel->GetCachedGeometry().IsUnderLocation(InMouseEvent.GetScreenSpacePosition()))
    {
        CloseHelp();
        return FReply::Handled();
    }
    FReply Reply = FReply::Handled();
    // A press on the panel's empty parts brings the focus back here, so the scroll and close keys
    // go on working after a click.
    Reply.SetUserFocus(this);
    return Reply;
}

FReply UHelpMenuWidget::NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    // The wheel delta is positive when rolled away from the user, which should move up the list,
    // hence the minus: with a ScrollStep of 80, a delta of 1 scrolls by -80. As the handler
    // belongs to the whole screen, the wheel also works with the pointer beside the list.
    ScrollBy(-ScrollStep * InMouseEvent.GetWheelDelta());
    return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE

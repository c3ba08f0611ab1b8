/*
 * Draws the hand of owned cards, grouped by kind with a play button each, and below it the active
 * effects with what is left of them. The layout is built once; after that, activation, a timed
 * tick and a played card go through RefreshOwnedCards and RefreshActiveSlots, which replace what
 * lies under a column's title with widgets built from the card service's lists. The tick redraws
 * the slots at each interval, for their countdowns, but the hand only when its hash has changed. A
 * press on a play button runs through PlayCardById to the service, then sets the status line and
 * redraws both columns.
 */
#include "Kelpmoor/UI/Screens/CardsWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Hash.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

// The LOCTEXT entries below are filed under this namespace; it is undefined again at the end so
// that it cannot leak into other code compiled with this.
#define LOCTEXT_NAMESPACE "Cards"

KP_BEGIN_CLASS(UCardsWidget)
KP_PROPERTY(OwnedCardsColumn, Plain)
KP_PROPERTY(ActiveSlotsColumn, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(RefreshInterval, Editable)
KP_END_CLASS()

namespace {
const FLinearColor CardsWhite(1.f, 1.f, 1.f, 1.f);
const FLinearColor CardNameColour(0.85f, 0.9f, 0.3f, 1.f);
const FLinearColor SlotGreen(0.6f, 1.f, 0.6f, 1.f);
const FLinearColor SlotAmber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor SlotRed(1.f, 0.2f, 0.2f, 1.f);
const FLinearColor StatusColour(1.f, 0.4f, 0.3f, 1.f);
const FMargin CellPadding(0.f, 0.f, 16.f, 8.f);

// Darkens a colour for use as a background. Alpha is set to 1 whatever it was, so the result is
// opaque: a channel of 0.8 at factor 0.45 becomes 0.36.
FLinearColor Scaled(const FLinearColor& Colour, float Factor)
{
    return FLinearColor(Colour.R * Factor, Colour.G * Factor, Colour.B * Factor, 1.f);
}

// Gives the border colour of a card face. A rarity without a case here, including one added to the
// enum later, gets the grey of the default.
FLinearColor RarityColour(ECardRarity Rarity)
{
    switch (Rarity)
    {
    case ECardRarity::Uncommon: return FLinearColor(0.36f, 0.645f, 0.41f, 1.f);
    case ECardRarity::Rare: return FLinearColor(0.36f, 0.495f, 0.76f, 1.f);
    case ECardRarity::Epic: return FLinearColor(0.56f, 0.395f, 0.71f, 1.f);
    case ECardRarity::Legendary: return FLinearColor(0.71f, 0.545f, 0.31f, 1.f);
    default: return FLinearColor(0.61f, 0.62f, 0.66f, 1.f);
    }
}

void AddLine(UVerticalBox* Box, UWidget* Line)
{
    AddToVerticalBox(Box, Line, false, FMargin(0.f), HAlign_Fill);
}
} // namespace

void UCardsWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // The owned column doubles as the mark that the layout exists, so a repeated call builds
    // nothing.
    if (!WidgetTree || OwnedCardsColumn)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UBorder* Panel = MakeBorder(Tree, FLinearColor(0.17f, 0.17f, 0.17f, 1.f), FMargin(0.f));
    Panel->Rename(TEXT("Panel"));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // The panel spans 6% to 94% of the width and 1.5% to 98.5% of the height, so it follows the
    // size of the screen.
    PanelSlot->SetAnchors(FAnchors(0.06f, 0.015f, 0.94f, 0.985f));
    PanelSlot->SetOffsets(FMargin(0.f));

    UVerticalBox* Layout = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Layout")));
    // The layout is a sibling of the panel on the canvas, not its content. It repeats the panel's
    // anchors and insets itself by its offsets, so a change to one set of anchors has to be made
    // to both.
    UCanvasPanelSlot* LayoutSlot = Canvas->AddChildToCanvas(Layout);
    LayoutSlot->SetAnchors(FAnchors(0.06f, 0.015f, 0.94f, 0.985f));
    LayoutSlot->SetOffsets(FMargin(24.f, 14.f, 24.f, 10.f));

    UCommonTextBlock* Instruction = MakeLabel(
        Tree,
        Plain(TEXT("Select a card to use it. Each card lasts a limited time and is then discarded. Effects do not stack.")),
        15.f, CardsWhite, false, true);
    Instruction->Rename(TEXT("InstructionText"));
    AddToVerticalBox(Layout, Instruction, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);
    // The hand is told to fill and the slots are not: the slots and the status line take the
    // height they need, and the hand gets what remains and scrolls within it.
    OwnedCardsColumn = AddTitledColumn(Tree, Layout, TEXT("Owned Cards"), true, FName(TEXT("OwnedCardsColumn")));
    ActiveSlotsColumn = AddTitledColumn(Tree, Layout, TEXT("Active Slots"), false, FName(TEXT("ActiveSlotsColumn")));
    // Starts empty and is written by PlayCardById. It sits outside both columns, so the redraw
    // that follows a play does not wipe the message.
    StatusText = MakeLabel(Tree, FText::GetEmpty(), 14.f, StatusColour, true, true);
    StatusText->Rename(TEXT("StatusText"));
    AddToVerticalBox(Layout, StatusText, false, FMargin(0.f), HAlign_Fill);
}

// Adds a column with its title as first child and returns it. Both refreshes keep one child when
// they clear a column, so anything else put in here would be discarded at the next redraw.
UVerticalBox* UCardsWidget::AddTitledColumn(UWidgetTree* Tree, UVerticalBox* Parent, const FString& Title, bool bFill,
                                            const FName& Name)
{
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
    AddToVerticalBox(Parent, Column, bFill, bFill ? FMargin(0.f, 0.f, 0.f, 10.f) : FMargin(0.f), HAlign_Fill);
    AddToVerticalBox(Column, MakeLabel(Tree, Plain(Title), 18.f, CardsWhite, false, false), false,
                     FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    return Column;
}

void UCardsWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Both columns are drawn right away, so the timer starts from zero and the first timed refresh
    // comes a full interval later.
    SinceRefresh = 0.f;
    RefreshOwnedCards();
    RefreshActiveSlots();
}

// Sums up the hand as one number, from the instance ids and not the card ids, so that swapping one
// copy for another of the same kind also counts as a change. No card service gives 0, the same as
// an empty hand.
uint32 UCardsWidget::HashOwnedCards() const
{
    uint32 Hash = 0;
    if (const UCardSubsystem* Cards = UCardSubsystem::Get(this))
        for (const FOwnedCard& Card : Cards->OwnedCards)
            Hash = HashCombine(Hash, static_cast<uint32>(Card.InstanceId));
    return Hash;
}

void UCardsWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Time is gathered until the interval is reached and then set to zero, not reduced by the
    // interval. A long frame therefore causes one refresh and no run of them: with an interval of
    // 1 second, a frame of 3.5 seconds still redraws once.
    SinceRefresh += InDeltaTime;
    if (SinceRefresh < RefreshInterval)
        return;
    SinceRefresh = 0.f;
    RefreshActiveSlots();
    // The hand is compared before it is redrawn because a redraw replaces the scroll box and the
    // play buttons, and with them the scroll position and any focus on a button.
    const uint32 Hash = HashOwnedCards();
    if (Hash != OwnedHash)
    {
        OwnedHash = Hash;
        RefreshOwnedCards();
    }
}

void UCardsWidget::RefreshOwnedCards()
{
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards || !OwnedCardsColumn || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    // Everything below the title goes, the scroll box included, which also frees the fixed names
    // used again just below.
    DiscardChildrenAfter(OwnedCardsColumn, 1);
    // Recorded here too, so that a redraw after activation or a play is not repeated by the next
    // timed check.
    OwnedHash = HashOwnedCards();

    UScrollBox* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("OwnedCardsScroll")));
    Scroll->SetAlwaysShowScrollbar(true);
    Scroll->SetScrollbarThickness(FVector2D(10.0, 10.0));
    Scroll->SetScrollbarPadding(FMargin(8.f, 0.f, 0.f, 0.f));
    Scroll->SetAnimateWheelScrolling(true);
    Scroll->SetWheelScrollMultiplier(2.f);
    Scroll->SetConsumeMouseWheel(true);
    Scroll->SetScrollWhenFocusChanges(true);
    // The arrows belong to the cards: a click on the hand leaves the keyboard with them.
    Scroll->SetIsFocusable(false);
    AddToVerticalBox(OwnedCardsColumn, Scroll, true, FMargin(0.f), HAlign_Fill);
    UWrapBox* Wrap = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("OwnedCardsWrap")));
    Scroll->AddChildToScrollBox(Wrap);

    // An empty hand shows four placeholder faces and a hint on how to earn cards, then returns, as
    // there is nothing to group.
    if (Cards->OwnedCards.IsEmpty())
    {
        for (int32 Index = 0; Index < 4; ++Index)
            Wrap->AddChildToWrapBox(MakeEmptyCardFace(Tree))->SetPadding(CellPadding);
        Scroll->AddChildToScrollBox(MakeLabel(
            Tree, Plain(TEXT("No cards held. Level up, fill a container, or complete a contract to earn one.")), 14.f,
            CardsWhite, false, true));
        return;
    }
    // One column a kind, in the order the kinds first came into the hand.
    TArray<TPair<FName, int32>> Kinds;
    // Counts the copies of each kind. A hand of A, B, A gives A with 2 and B with 1. The search is
    // linear, which keeps the order of first appearance that a map would not promise.
    for (const FOwnedCard& Card : Cards->OwnedCards)
    {
        TPair<FName, int32>* Kind = Kinds.FindByPredicate([&](const TPair<FName, int32>& K) { return K.Key == Card.CardId; });
        if (Kind)
            ++Kind->Value;
        else
            Kinds.Add(TPair<FName, int32>(Card.CardId, 1));
    }
    // Raised only for a kind that gets a face, so the numbers on the cards run 1, 2, 3 without a
    // gap even when a kind has no definition and is skipped.
    int32 Number = 0;
    const TWeakObjectPtr<UCardsWidget> Self(this);
    for (const TPair<FName, int32>& Kind : Kinds)
    {
        FCardDefinition Definition;
        if (!Cards->GetCardDefinition(Kind.Key, Definition))
            continue;
        UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        AddToVerticalBox(Column, MakeCardFace(Tree, Definition, ++Number), false, FMargin(0.f), HAlign_Fill);
        AddToVerticalBox(Column,
                         MakeLabel(Tree, FText::Format(LOCTEXT("OwnedCount", "x{0}"), FText::AsNumber(Kind.Value)), 14.f,
                                   CardsWhite, true, false),
                         false, FMargin(0.f, 3.f, 0.f, 2.f), HAlign_Center);
        // The name is built from the card id; as each kind occurs once in Kinds, no two play
        // buttons share a name.
        USorvoMenuButton* Play = Tree->ConstructWidget<USorvoMenuButton>(
            USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("Play_%s"), *Kind.Key.ToString())));
        Play->SetLabel(Plain(TEXT("PLAY CARD")));
        Play->SetFontSize(12.f);
        // Copied out because Kinds is local and gone by the time the button is pressed. The screen
        // is held weakly for the same reason: the handler must do nothing once it no longer
        // exists.
        const FName CardId = Kind.Key;
        Play->OnClicked().AddLambda([Self, CardId] {
            if (UCardsWidget* Screen = Self.Get())
                Screen->PlayCardById(CardId);
        });
        AddToVerticalBox(Column, Play, false, FMargin(0.f), HAlign_Fill);
        Wrap->AddChildToWrapBox(Column)->SetPadding(CellPadding);
    }
}

// Writes the time left as minutes and seconds, rounded to the nearest second and never below zero,
// and picks its colour. 125.4 seconds gives "02:05" in amber. There is no hours field, so 3725
// seconds reads "62:05".
FString UCardsWidget::FormatRemaining(double RemainingSeconds, FLinearColor& OutColour)
{
    const int32 Seconds = std::max(0, static_cast<int32>(std::floor(RemainingSeconds + 0.5)));
    // Green from 300 seconds up, amber from 60, red below that. The tests use the unrounded time.
    OutColour = RemainingSeconds >= 300.0 ? SlotGreen : RemainingSeconds >= 60.0 ? SlotAmber : SlotRed;
    return FString::Printf(TEXT("%02d:%02d"), Seconds / 60, Seconds % 60);
}

void UCardsWidget::RefreshActiveSlots()
{
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards || !ActiveSlotsColumn || !WidgetTree)
        return;
    UWidgetTree* Tree = WidgetTree;
    // Slots are rebuilt from nothing each time, so no countdown label has to be tracked between
    // refreshes.
    DiscardChildrenAfter(ActiveSlotsColumn, 1);
    UWrapBox* Wrap = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("ActiveSlotsWrap")));
    AddToVerticalBox(ActiveSlotsColumn, Wrap, false, FMargin(0.f), HAlign_Fill);

    const UCardSettings* Settings = GetDefault<UCardSettings>();
    // The settings decide how many slots are drawn, with 3 to fall back on. Effects beyond that
    // count would not be shown.
    const int32 SlotCount = Settings ? Settings->MaxActiveCards : 3;
    // Expiries are set on the card clock, which keeps counting across level changes.
    const double Now = Cards->GetCardClockSeconds();
    for (int32 Index = 0; Index < SlotCount; ++Index)
    {
        UVerticalBox* Inner = nullptr;
        USizeBox* Slot = nullptr;
        // Active effects take the first slots in the order the service lists them; the remaining
        // indices become empty slots. With 3 slots and 1 effect, index 0 is filled and 1 and 2 are
        // empty.
        if (Index < Cards->ActiveEffects.Num())
        {
            const FActiveCardEffect& Effect = Cards->ActiveEffects[Index];
            FCardDefinition Definition;
            // The answer is not checked: the effect occupies a slot in the service, so it is drawn
            // here even if the lookup fails.
            Cards->GetCardDefinition(Effect.CardId, Definition);
            Slot = MakeSlotBox(Tree, Scaled(GetColorForCardCategory(Definition.Category), 0.3f), Inner);
            UHorizontalBox* First = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
            // The icon is optional; without one the name moves to the left edge of the row.
            if (UTexture2D* Icon = SorvoUI::GetGlyphIcon(GetCardEffectBadge(Definition).IconName))
            {
                USizeBox* IconBox = MakeFittedImage(Tree, Icon, 22.f, 22.f);
                UHorizontalBoxSlot* IconSlot = First->AddChildToHorizontalBox(IconBox);
                IconSlot->SetVerticalAlignment(VAlign_Center);
                IconSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
            }
            First->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, Definition.CardName, 15.f, CardNameColour, false))
                ->SetVerticalAlignment(VAlign_Center);
            AddLine(Inner, First);
            FText Left;
            // Green is kept for an effect counted in uses. For a timed one FormatRemaining
            // overwrites it, so the label has to be made after the text.
            FLinearColor Colour = SlotGreen;
            if (Effect.DurationMode == ECardDurationMode::Uses)
                Left = FText::Format(LOCTEXT("UsesRemaining", "{0} USES"), FText::AsNumber(Effect.RemainingUses));
            else
                Left = FText::Format(LOCTEXT("TimeRemaining", "{0} REMAINING"),
                                     Plain(FormatRemaining(double(Effect.ExpiryWorldTimeSeconds) - Now, Colour)));
            AddLine(Inner, MakeLabel(Tree, Left, 13.f, Colour, false, false));
        }
        else
        {
            Slot = MakeSlotBox(Tree, FLinearColor(1.f, 1.f, 1.f, 0.08f), Inner);
            AddLine(Inner, MakeLabel(Tree, Plain(TEXT("SLOT EMPTY")), 13.f, FLinearColor(1.f, 1.f, 1.f, 0.35f), false, false));
        }
        Wrap->AddChildToWrapBox(Slot)->SetPadding(CellPadding);
    }
}

// Plays one copy of a kind and reports how it went. The buttons know only the kind, while the
// service plays a single instance, so the first owned copy is looked up at the time of the press.
// If none is left, the refusal message is shown.
void UCardsWidget::PlayCardById(FName CardId)
{
    UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards)
        return;
    bool bPlayed = false;
    bool bSlotsFull = false;
    const FOwnedCard* Owned = Cards->OwnedCards.FindByPredicate([&](const FOwnedCard& Card) { return Card.CardId == CardId; });
    if (Owned)
    {
        // Only a refusal for full slots says so; the card service tells of it by its event.
        const FDelegateHandle Listener = Cards->OnCardSlotsFull.AddLambda([&bSlotsFull](FName) { bSlotsFull = true; });
        // PlayCard may change the hand, so the Owned pointer is not used after this call.
        bPlayed = Cards->PlayCard(Owned->InstanceId);
        // The listener writes to a local variable by reference, so it must be removed before this
        // method returns.
        Cards->OnCardSlotsFull.Remove(Listener);
    }
    if (StatusText)
    {
        FCardDefinition Definition;
        Cards->GetCardDefinition(CardId, Definition);
        // Success is tested first, then the full slots, and the last message covers any other
        // refusal, including a card no longer held.
        if (bPlayed)
            StatusText->SetText(FText::Format(LOCTEXT("PlayedStatus", "⚡ {0} activated"), Definition.CardName));
        else if (bSlotsFull)
            StatusText->SetText(Plain(TEXT("ALL CARD SLOTS FULL -- deactivate a card before playing another.")));
        else
            StatusText->SetText(Plain(TEXT("That card can't be played right now.")));
    }
    // Both columns are redrawn whether or not the play succeeded. This replaces the pressed button
    // as well, so its click handler must do nothing more after PlayCardById returns.
    RefreshOwnedCards();
    RefreshActiveSlots();
}

// Makes a slot of fixed size, so filled and empty ones line up in the wrap box. The caller gets
// the outer box back to place in the layout and OutInner to put lines in; with the padding, 190 by
// 48 is left for them.
USizeBox* UCardsWidget::MakeSlotBox(UWidgetTree* Tree, const FLinearColor& Colour, UVerticalBox*& OutInner)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(210.f);
    Box->SetHeightOverride(64.f);
    UBorder* Fill = MakeBorder(Tree, Colour, FMargin(10.f, 8.f, 10.f, 8.f));
    Box->SetContent(Fill);
    OutInner = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Fill->SetContent(OutInner);
    return Box;
}

// Describes a card's full duration, not what is left of an active one. Uses are given as a count,
// and time as whole minutes or, for short durations, seconds.
FText UCardsWidget::GetCardDurationText(const FCardDefinition& Card)
{
    if (Card.DurationMode == ECardDurationMode::Uses)
        return FText::Format(LOCTEXT("DurationUses", "Uses: {0}"), FText::AsNumber(Card.DurationUses));
    // Rounded to the nearest minute, so seconds appear only below half a minute: 90 seconds gives
    // 2 minutes, 30 gives 1, and 29 gives 0 and falls through to the line in seconds.
    const int32 Minutes = static_cast<int32>(std::floor(Card.DurationSeconds / 60.f + 0.5f));
    if (Minutes >= 1)
        return FText::Format(LOCTEXT("DurationMins", "Duration: {0} mins"), FText::AsNumber(Minutes));
    return FText::Format(LOCTEXT("DurationSecs", "Duration: {0} secs"),
                         FText::AsNumber(static_cast<int32>(std::floor(Card.DurationSeconds + 0.5f))));
}

// Builds a face from nested borders: rarity on the outer frame, category on the fill, with header,
// body and footer stacked inside. Number is the position printed in the header chip.
USizeBox* UCardsWidget::MakeCardFace(UWidgetTree* Tree, const FCardDefinition& Card, int32 Number)
{
    const FLinearColor Category = GetColorForCardCategory(Card.Category);
    USizeBox* Face = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Face->SetWidthOverride(210.f);
    Face->SetHeightOverride(310.f);
    UBorder* Outer = MakeBorder(Tree, RarityColour(Card.Rarity), FMargin(3.f));
    Face->SetContent(Outer);
    UBorder* Inner = MakeBorder(Tree, Scaled(Category, 0.45f), FMargin(0.f));
    Outer->SetContent(Inner);
    UVerticalBox* Parts = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Inner->SetContent(Parts);

    UBorder* Header = MakeBorder(Tree, Scaled(Category, 0.22f), FMargin(8.f, 6.f, 8.f, 6.f));
    UHorizontalBox* HeaderRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Header->SetContent(HeaderRow);
    UHorizontalBoxSlot* NameSlot = HeaderRow->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, Card.CardName, 15.f, CardNameColour, true));
    // The name takes all the spare width, which pushes the number chip to the right edge.
    NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    NameSlot->SetVerticalAlignment(VAlign_Center);
    UBorder* Chip = MakeBorder(Tree, CardsWhite, FMargin(7.f, 1.f, 7.f, 1.f));
    Chip->SetContent(MakeLabel(Tree, FText::AsNumber(Number), 13.f, FLinearColor(0.f, 0.f, 0.f, 1.f), false, false));
    HeaderRow->AddChildToHorizontalBox(Chip)->SetVerticalAlignment(VAlign_Center);
    AddToVerticalBox(Parts, Header, false, FMargin(0.f), HAlign_Fill);

    UVerticalBox* Body = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    // The body fills the height between header and footer, so the footer stays at the bottom
    // however short the description is.
    AddToVerticalBox(Parts, Body, true, FMargin(8.f, 8.f, 8.f, 4.f), HAlign_Fill);
    AddToVerticalBox(Body, MakeLabel(Tree, Card.Description, 10.f, FLinearColor(1.f, 1.f, 1.f, 0.92f), true, true), false,
                     FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    // The tile's 188 is what the face leaves free: 210 wide, less 3 of frame and 8 of body padding
    // on each side. Changing one of these means changing the tile as well.
    AddToVerticalBox(Body, MakeCardEffectTile(Tree, Card, 188.f, 100.f), false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Center);
    AddToVerticalBox(Body, MakeLabel(Tree, GetCardDurationText(Card), 13.f, CardsWhite, true, false), false, FMargin(0.f),
                     HAlign_Center);

    UBorder* Footer = MakeBorder(Tree, Scaled(Category, 0.22f), FMargin(8.f));
    Footer->SetHorizontalAlignment(HAlign_Center);
    Footer->SetVerticalAlignment(VAlign_Center);
    // The footer text takes the category's colour moved 45% of the way to white, so it stands out
    // from the darkened fill of the same colour.
    const FLinearColor Light = FLinearColor::LerpUsingHSV(Category, CardsWhite, 0.45f);
    Footer->SetContent(MakeLabel(Tree, UEnum::GetDisplayValueAsText(Card.Category).ToUpper(), 14.f, Light, true, true));
    AddToVerticalBox(Parts, Footer, false, FMargin(0.f), HAlign_Fill);
    return Face;
}

// A placeholder with the same size, frame width and three parts as MakeCardFace, in faint white,
// so an empty hand keeps the look of a full one. Size changes there belong here too.
USizeBox* UCardsWidget::MakeEmptyCardFace(UWidgetTree* Tree)
{
    USizeBox* Face = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Face->SetWidthOverride(210.f);
    Face->SetHeightOverride(310.f);
    UBorder* Outer = MakeBorder(Tree, FLinearColor(1.f, 1.f, 1.f, 0.12f), FMargin(3.f));
    Face->SetContent(Outer);
    UBorder* Inner = MakeBorder(Tree, FLinearColor(1.f, 1.f, 1.f, 0.05f), FMargin(0.f));
    Outer->SetContent(Inner);
    UVerticalBox* Parts = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Inner->SetContent(Parts);
    UBorder* Header = MakeBorder(Tree, FLinearColor(1.f, 1.f, 1.f, 0.08f), FMargin(8.f, 6.f, 8.f, 6.f));
    Header->SetContent(MakeLabel(Tree, Plain(TEXT("EMPTY")), 15.f, FLinearColor(1.f, 1.f, 1.f, 0.35f), false, false));
    AddToVerticalBox(Parts, Header, false, FMargin(0.f), HAlign_Fill);
    // Fully transparent; this border is there to centre the text and to fill the height that holds
    // the footer down.
    UBorder* Middle = MakeBorder(Tree, FLinearColor(0.f, 0.f, 0.f, 0.f), FMargin(8.f));
    Middle->SetHorizontalAlignment(HAlign_Center);
    Middle->SetVerticalAlignment(VAlign_Center);
    Middle->SetContent(MakeLabel(Tree, Plain(TEXT("A card you earn\nwill appear here")), 10.f, FLinearColor(1.f, 1.f, 1.f, 0.3f),
                                 true, true));
    AddToVerticalBox(Parts, Middle, true, FMargin(0.f), HAlign_Fill);
    UBorder* Footer = MakeBorder(Tree, FLinearColor(1.f, 1.f, 1.f, 0.08f), FMargin(8.f));
    Footer->SetHorizontalAlignment(HAlign_Center);
    Footer->SetContent(MakeLabel(Tree, Plain(TEXT("--")), 14.f, FLinearColor(1.f, 1.f, 1.f, 0.3f), true, false));
    AddToVerticalBox(Parts, Footer, false, FMargin(0.f), HAlign_Fill);
    return Face;
}

FReply UCardsWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // The preview pass comes before the focused widget sees the key, so a key that moves the focus
    // is used up here; other keys go on to the base class.
    if (StepFocusAcrossScreen(WidgetTree, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE

/*
 * Turns game events into coloured lines of the message log and shows the active cards as a strip
 * in the top left corner. NativeOnInitialized builds the widgets first and then binds the
 * handlers; nearly every handler ends in ShowFeedback, which keeps a short history and passes the
 * line to the player controller's log widget. The strip runs beside this: RebuildStrip reads the
 * card subsystem's ActiveEffects and makes its text blocks anew, on a timer in NativeTick and
 * directly after a card is played or expires. Between two rebuilds the strip shows the state of
 * the last one.
 */
#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_CLASS(UGameplayFeedbackHUDWidget)
KP_REFERENCE(ActiveCardsStripColumn, Editable)
KP_PROPERTY(StripRefreshInterval, Editable)
KP_END_CLASS()

namespace
{
// The lightning sign of the card lines and the stopwatch of an expiry, each with its blank.
const TCHAR* const Lightning = TEXT("\xE2\x9A\xA1 ");
const TCHAR* const Stopwatch = TEXT("\xE2\x8F\xB1 ");
// Shared by the "activated" line, cards counted in uses and timed cards with 300 seconds or more
// left. GetRarityColor spells out the same value for Uncommon, so a change here does not reach it.
const FLinearColor Green(0.6f, 1.f, 0.6f, 1.f);

// A widget without a world asks for the subsystem with a null game instance; callers must be ready
// for a null result.
UCardSubsystem* CardsOf(const UUserWidget* Widget)
{
    const UWorld* World = Widget->GetWorld();
    return UGameInstance::GetSubsystem<UCardSubsystem>(World ? World->GetGameInstance() : nullptr);
}

// Gives an empty string when the subsystem is missing or does not know the id. The played and
// expired lines still appear then, just without a name.
FString CardNameOf(const UCardSubsystem* Cards, FName CardId)
{
    FCardDefinition Definition;
    return Cards && Cards->GetCardDefinition(CardId, Definition) ? Definition.CardName.ToString() : FString();
}
} // namespace

// The strip column has to exist before the handlers are bound and before RebuildStrip runs,
// because both the played and the expired handler fill it.
void UGameplayFeedbackHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    auto* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    // The strip is drawn but takes no mouse input, so clicks reach whatever lies beneath it.
    SetVisibility(ESlateVisibility::HitTestInvisible);
    ActiveCardsStripColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ActiveCardsStripColumn")));
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(ActiveCardsStripColumn);
    Slot->SetAnchors(FAnchors(0.f, 0.f));
    Slot->SetAlignment(FVector2D(0.0, 0.0));
    Slot->SetPosition(FVector2D(24.0, 24.0));
    // The slot follows its content, so the strip grows and shrinks with the number of active
    // cards.
    Slot->SetAutoSize(true);
    RegisterHUDPanel(this, ActiveCardsStripColumn, 4);

    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    // Each subsystem is looked up and tested by itself, so a missing one costs only its own
    // messages. The unique binding keeps one entry per handler, so binding again would not double
    // the lines.
    if (UCardSubsystem* Cards = UGameInstance::GetSubsystem<UCardSubsystem>(Instance))
    {
        Cards->OnCardGranted.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardGranted);
        Cards->OnCardPlayed.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardPlayed);
        Cards->OnCardEffectExpired.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardEffectExpired);
        Cards->OnCardSlotsFull.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardSlotsFull);
    }
    // The one binding here that opens a modal instead of adding a line.
    if (UFactoryContractSubsystem* Board = UGameInstance::GetSubsystem<UFactoryContractSubsystem>(Instance))
        Board->OnCardChoiceOffered.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardChoiceOffered);
    if (URegionSubsystem* Regions = UGameInstance::GetSubsystem<URegionSubsystem>(Instance))
        Regions->OnRegionMessage.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleRegionMessage);
    if (UMilestoneSubsystem* Milestones = UGameInstance::GetSubsystem<UMilestoneSubsystem>(Instance))
        Milestones->OnMilestoneReached.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleMilestoneReached);
    if (UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(Instance))
    {
        Tiredness->OnDriverFellAsleep.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverFellAsleep);
        Tiredness->OnSleepStrikeIssued.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikeIssued);
        Tiredness->OnSleepStrikesReset.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikesReset);
        Tiredness->OnDriverRested.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverRested);
    }
    if (UAIHelperSubsystem* Helpers = UGameInstance::GetSubsystem<UAIHelperSubsystem>(Instance))
        Helpers->OnHelperMessage.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleAIHelperMessage);
    if (UGoldenBinSubsystem* GoldenBins = UGameInstance::GetSubsystem<UGoldenBinSubsystem>(Instance))
        GoldenBins->OnGoldenBinMessage.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleGoldenBinMessage);
    if (UVehicleDamageSubsystem* Damage = UGameInstance::GetSubsystem<UVehicleDamageSubsystem>(Instance))
        Damage->OnFineMessage.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleFineMessage);
    if (UNewGameIntroSubsystem* Intro = UGameInstance::GetSubsystem<UNewGameIntroSubsystem>(Instance))
        Intro->OnIntroNotification.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleIntroNotification);
    // Cards already in effect when the widget is created show at once, not after the first refresh
    // interval.
    RebuildStrip();
}

void UGameplayFeedbackHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // An empty strip has nothing to place.
    if (ActiveCardsStripColumn && ActiveCardsStripColumn->HasAnyChildren()) UpdateHUDPanel(this, InDeltaTime);
    StripTimer += InDeltaTime;
    // The timer restarts from zero and drops the overshoot, so the real interval is the set one
    // rounded up to whole frames: with 0.3 second frames and an interval of 1, the strip is
    // rebuilt every 1.2 seconds. An interval of zero rebuilds it every tick.
    if (StripTimer >= StripRefreshInterval)
    {
        StripTimer = 0.f;
        RebuildStrip();
    }
}

// The line enters the history before the controller is looked up, so FeedbackLines also records
// lines that no log displayed. The history holds the text only; the colour goes to the log alone.
void UGameplayFeedbackHUDWidget::ShowFeedback(const FString& Message, const FLinearColor& Color)
{
    FeedbackLines.Add(Message);
    // Each call adds one line, so removing one is enough to hold the limit: with 8 lines stored,
    // the ninth pushes out the oldest.
    if (FeedbackLines.Num() > MaxFeedbackLines) FeedbackLines.RemoveAt(0);
    if (const AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>();
        Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Message, Color);
}

// Takes the rarity as a raw byte; a value without a case below comes out white.
FLinearColor UGameplayFeedbackHUDWidget::GetRarityColor(uint8 Rarity)
{
    switch (ECardRarity(Rarity))
    {
    case ECardRarity::Uncommon: return FLinearColor(0.6f, 1.f, 0.6f, 1.f);
    case ECardRarity::Rare: return FLinearColor(0.5f, 0.75f, 1.f, 1.f);
    case ECardRarity::Epic: return FLinearColor(0.8f, 0.55f, 1.f, 1.f);
    case ECardRarity::Legendary: return FLinearColor(1.f, 0.8f, 0.2f, 1.f);
    default: return FLinearColor(1.f, 1.f, 1.f, 1.f);
    }
}

// An unknown card gives no line at all, unlike in the played and expired handlers, because the
// rarity for the text and the colour comes from the definition too.
void UGameplayFeedbackHUDWidget::HandleCardGranted(FName CardId)
{
    const UCardSubsystem* Cards = CardsOf(this);
    FCardDefinition Definition;
    if (!Cards || !Cards->GetCardDefinition(CardId, Definition)) return;
    // The word in brackets is the enum's own display name, so a new rarity would be named
    // correctly here but stay white until GetRarityColor has a case for it.
    ShowFeedback(FString::Printf(TEXT("New card: %s (%s)"), *Definition.CardName.ToString(),
                                 *StaticEnum<ECardRarity>()->GetDisplayNameTextByValue(int64(Definition.Rarity)).ToString()),
                 GetRarityColor(uint8(Definition.Rarity)));
}

void UGameplayFeedbackHUDWidget::HandleCardPlayed(FName CardId)
{
    ShowFeedback(FString(Lightning) + CardNameOf(CardsOf(this), CardId) + TEXT(" activated"), Green);
    // Lets the strip follow the message without waiting for the timer. It shows ActiveEffects as
    // they stand during the broadcast; a change made after that appears with the next timed
    // rebuild.
    RebuildStrip();
}

void UGameplayFeedbackHUDWidget::HandleCardEffectExpired(FName CardId)
{
    ShowFeedback(FString(Stopwatch) + CardNameOf(CardsOf(this), CardId) + TEXT(" expired"), FLinearColor(1.f, 1.f, 1.f, 0.7f));
    RebuildStrip();
}

// The text is the same for every card; CardId is there to match the event's signature.
void UGameplayFeedbackHUDWidget::HandleCardSlotsFull(FName CardId)
{
    ShowFeedback(TEXT("ALL CARD SLOTS FULL -- deactivate a card first"), FLinearColor(1.f, 0.3f, 0.3f, 1.f));
}

// Warnings share their amber with HandleAIHelperMessage. The ordinary colours differ, lilac for
// regions and light blue for helpers, which tells the two sources apart in the log.
void UGameplayFeedbackHUDWidget::HandleRegionMessage(const FString& Message, bool bIsWarning)
{
    ShowFeedback(Message, bIsWarning ? FLinearColor(1.f, 0.75f, 0.1f, 1.f) : FLinearColor(0.85f, 0.7f, 1.f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleAIHelperMessage(const FString& Message, bool bIsWarning)
{
    ShowFeedback(Message, bIsWarning ? FLinearColor(1.f, 0.75f, 0.1f, 1.f) : FLinearColor(0.6f, 0.9f, 1.f, 1.f));
}

// The sender picks the colour and it is passed on unchanged, as with golden bin and fine messages.
void UGameplayFeedbackHUDWidget::HandleIntroNotification(const FString& Message, const FLinearColor& Color)
{
    ShowFeedback(Message, Color);
}

void UGameplayFeedbackHUDWidget::HandleMilestoneReached(const FString& Message)
{
    ShowFeedback(Message, FLinearColor(1.f, 0.82f, 0.25f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleGoldenBinMessage(const FString& Message, const FLinearColor& Color)
{
    ShowFeedback(Message, Color);
}

void UGameplayFeedbackHUDWidget::HandleFineMessage(const FString& Message, const FLinearColor& Color)
{
    ShowFeedback(Message, Color);
}

void UGameplayFeedbackHUDWidget::HandleDriverFellAsleep(float SleepDurationHours)
{
    ShowFeedback(FString::Printf(TEXT("You fell asleep at the wheel! Lost %.1f hours -- truck recovered to the Truck Yard."),
                                 SleepDurationHours),
                 FLinearColor(1.f, 0.3f, 0.3f, 1.f));
}

// FineAmount and ReputationPenalty are expected as positive amounts. The fine is negated so that
// it is formatted as a loss, while the minus of the penalty stands in the format string: a penalty
// of 5 reads "-5 reputation".
void UGameplayFeedbackHUDWidget::HandleSleepStrikeIssued(int32 StrikeNumber, float FineAmount, float ReputationPenalty)
{
    ShowFeedback(FString::Printf(TEXT("Fined for falling asleep while driving -- Strike %d: %s, -%.0f reputation"), StrikeNumber,
                                 *FormatMoneySigned(-FineAmount, 0), ReputationPenalty),
                 FLinearColor(1.f, 0.15f, 0.15f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleSleepStrikesReset()
{
    ShowFeedback(TEXT("Your driving record is clean again -- sleep strikes reset"), FLinearColor(0.5f, 1.f, 0.5f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleDriverRested(float HoursRested)
{
    UWorld* World = GetWorld();
    const UTirednessSubsystem* Tiredness =
        UGameInstance::GetSubsystem<UTirednessSubsystem>(World ? World->GetGameInstance() : nullptr);
    // The event carries only the hours, so the place is read from the subsystem, which must have
    // set it before broadcasting. An empty name or a missing subsystem falls back to the Truck
    // Yard.
    const FString Place = Tiredness && !Tiredness->GetLastRestPlaceName().IsEmpty() ? Tiredness->GetLastRestPlaceName()
                                                                                     : FString(TEXT("the Truck Yard"));
    ShowFeedback(FString::Printf(TEXT("Rested at %s -- %.1f hours passed. Tiredness fully recovered."), *Place, HoursRested),
                 FLinearColor(0.5f, 1.f, 0.5f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleCardChoiceOffered(const TArray<FName>& Candidates)
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // If the world, the game instance, the UI subsystem or the pushed modal is missing, the offer
    // opens nothing. The choices are built on the modal that the push returned.
    if (UCardChoiceModalWidget* Modal = UI ? UI->PushModal<UCardChoiceModalWidget>() : nullptr) Modal->BuildChoices(Candidates);
}

// The text uses rounded seconds but the colour the exact ones, so they can differ at a limit:
// 299.6 reads "05:00" yet is already amber, and 59.7 reads "01:00" in red. Minutes do not roll
// over into hours: 3725 seconds read "62:05".
FString UGameplayFeedbackHUDWidget::FormatTimedCard(const FString& CardName, float SecondsLeft, FLinearColor& OutColor)
{
    // An effect that is past its expiry but still listed has negative time left; the clamp shows
    // it as "00:00".
    const int32 S = std::max(0, int32(std::lround(SecondsLeft)));
    OutColor = SecondsLeft < 60.f ? FLinearColor(1.f, 0.2f, 0.2f, 1.f)
             : SecondsLeft < 300.f ? FLinearColor(1.f, 0.75f, 0.1f, 1.f)
                                   : Green;
    return FString(Lightning) + FString::Printf(TEXT("%s -- %02d:%02d"), *CardName, S / 60, S % 60);
}

void UGameplayFeedbackHUDWidget::RebuildStrip()
{
    const UCardSubsystem* Cards = CardsOf(this);
    if (!Cards || !ActiveCardsStripColumn) return;
    // Skips the work only when there is nothing to show and nothing on screen. After the last
    // effect ends the old lines are still children, so that call goes on and clears them.
    if (Cards->ActiveEffects.IsEmpty() && !ActiveCardsStripColumn->HasAnyChildren()) return;
    ActiveCardsStripColumn->ClearChildren();
    const UWorld* World = GetWorld();
    for (const FActiveCardEffect& Effect : Cards->ActiveEffects)
    {
        const FString Name = CardNameOf(Cards, Effect.CardId);
        FString Line;
        // Stays green for cards counted in uses; FormatTimedCard overwrites it for timed ones.
        FLinearColor Color = Green;
        // Every duration mode other than Time is shown by its remaining uses. Without a world a
        // timed card counts as having no time left.
        if (Effect.DurationMode == ECardDurationMode::Time)
        {
            // Expiries are kept on the card subsystem's clock.
            const float Left = World ? float(double(Effect.ExpiryWorldTimeSeconds) - Cards->GetCardClockSeconds()) : 0.f;
            Line = FormatTimedCard(Name, Left, Color);
        }
        else
        {
            Line = FString(Lightning) + FString::Printf(TEXT("%s -- %d uses"), *Name, Effect.RemainingUses);
        }
        auto* Text = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
        Text->SetText(FText::FromString(Line));
        Text->SetColorAndOpacity(FSlateColor(Color));
        StyleHUDText(Text, 12, true);
        ActiveCardsStripColumn->AddChildToVerticalBox(Text)->SetPadding(FMargin(0.f, 0.f, 0.f, 2.f));
    }
}

// Reads the text back from the widgets, not from ActiveEffects, so it returns what is on screen
// since the last rebuild. The blocks made there are a kind of UTextBlock, so the cast finds them.
TArray<FString> UGameplayFeedbackHUDWidget::GetStripLines() const
{
    TArray<FString> Lines;
    if (ActiveCardsStripColumn)
        for (UWidget* Child : ActiveCardsStripColumn->GetAllChildren())
            if (const UTextBlock* Text = Cast<UTextBlock>(Child)) Lines.Add(Text->GetText().ToString());
    return Lines;
}

/*
 * Turns game events into short text lines at the bottom centre of the driving view and lets them
 * age away. NativeOnInitialized builds the column and hooks the handlers to the game instance's
 * subsystems and to the player's current vehicle; the handlers word their line and hand it to
 * PushMessage. PushMessage adds the line to both the on-screen column and the Lines array, and
 * RemoveLine takes it out of both, so the two keep the same order, oldest first. NativeTick then
 * places the column, counts the lines down, fades them and drops the expired ones. NativeDestruct
 * unhooks the subsystems again.
 */
#include "Kelpmoor/UI/MessageLogHUDWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"

KP_BEGIN_CLASS(UMessageLogHUDWidget)
KP_PROPERTY(MessageDurationSeconds, Editable)
KP_PROPERTY(FadeOutSeconds, Editable)
KP_PROPERTY(MaxVisibleMessages, Editable)
KP_PROPERTY(BottomOffset, Editable)
KP_PROPERTY(LevelPanelGap, Editable)
KP_PROPERTY(LogColumn, Plain)
KP_END_CLASS()

namespace {
// A money line gets its colour once, when it is pushed. Later merges change the text alone, which
// works because HandleMoneyTransaction never merges income with expense.
const FLinearColor IncomeColor(0.55f, 1.f, 0.55f, 1.f);
const FLinearColor ExpenseColor(1.f, 0.5f, 0.4f, 1.f);
const FLinearColor ContractExpiredColor(1.f, 0.5f, 0.3f, 1.f);
const FLinearColor EngineCutOutColor(1.f, 0.2f, 0.15f, 1.f);

// The sign is written here and the formatter gets the absolute value, so a minus can't appear
// twice. A total of -250 gives "-", the formatted 250, two spaces and the description; zero counts
// as positive.
FString MoneyLine(float Total, const FString& Description)
{
    return FString::Printf(TEXT("%s%s  %s"), Total >= 0.f ? TEXT("+") : TEXT("-"),
                           *SorvoUI::FormatMoneyWhole(std::abs(Total)), *Description);
}

// The reason shown after a premium earning, from its tag.
FString LidsReasonText(const FString& Reason)
{
    // The prefix with its dot is 14 characters long, so RightChop(14) leaves just the grade:
    // "Earn:DayGrade.B" becomes "day graded B". Changing the prefix means changing that number
    // too.
    if (Reason.StartsWith(TEXT("Earn:DayGrade."), ESearchCase::IgnoreCase))
        return FString(TEXT("day graded ")) + Reason.RightChop(14);
    // From here on the prefix alone decides, and whatever follows it in the tag is dropped.
    if (Reason.StartsWith(TEXT("Earn:GoldenBin"), ESearchCase::IgnoreCase))
        return TEXT("golden bin");
    if (Reason.StartsWith(TEXT("Earn:RegionUnlock"), ESearchCase::IgnoreCase))
        return TEXT("new region");
    if (Reason.StartsWith(TEXT("Earn:Milestone"), ESearchCase::IgnoreCase))
        return TEXT("milestone");
    // An unknown tag yields an empty text, on which HandleLidsChanged leaves out the " -- "
    // separator as well.
    return FString();
}
} // namespace

// Builds the widget tree first and hooks the events afterwards, so that a message arriving through
// a hook finds LogColumn in place. Without a world or game instance the column still exists, but
// no subsystem feeds it.
void UMessageLogHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    LogColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("LogColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(LogColumn);
    // Anchor and alignment both name the bottom centre, so the column's own foot is what gets
    // positioned. As lines are added the auto-sized column grows upwards from there. Y counts
    // downwards, hence the minus: the default BottomOffset of 90 puts the foot 90 units above the
    // screen's bottom edge.
    ColumnSlot->SetAnchors(FAnchors(0.5f, 1.f, 0.5f, 1.f));
    ColumnSlot->SetAlignment(FVector2D(0.5, 1.0));
    ColumnSlot->SetPosition(FVector2D(0.0, -BottomOffset));
    ColumnSlot->SetAutoSize(true);
    // The log never takes the mouse.
    SetVisibility(ESlateVisibility::HitTestInvisible);

    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (Instance)
    {
        // Each subsystem is looked up on its own, so a missing one costs just its own messages.
        // AddUniqueDynamic keeps a repeated hook from showing the same event twice.
        if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
            Economy->OnMoneyTransaction.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleMoneyTransaction);
        if (UFactoryContractSubsystem* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
        {
            Contracts->OnContractGenerated.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleContractGenerated);
            Contracts->OnContractAccepted.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleContractAccepted);
            Contracts->OnContractCompleted.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleContractCompleted);
            Contracts->OnContractExpired.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleContractExpired);
            Contracts->OnContractEarlyBonusApplied.AddUniqueDynamic(
                this, &UMessageLogHUDWidget::HandleContractEarlyBonusApplied);
        }
        if (UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>())
            Haulage->OnHaulageMessage.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
        if (UPremiumWalletSubsystem* Wallet = Instance->GetSubsystem<UPremiumWalletSubsystem>())
            Wallet->OnLidsChanged.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleLidsChanged);
        // Production and rival messages arrive with their text and colour ready-made, like haulage
        // messages, and so share that handler.
        if (UProductionSubsystem* Production = Instance->GetSubsystem<UProductionSubsystem>())
            Production->OnProductionMessage.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
        if (URivalSubsystem* Rivals = Instance->GetSubsystem<URivalSubsystem>())
            Rivals->OnRivalMessage.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
    }
    // The controller's event reports later changes of vehicle; it can't report one that was
    // entered before this widget existed, which is why the current pawn is checked as well.
    APlayerController* Owner = GetOwningPlayer();
    if (AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Owner))
        Controller->OnActiveVehicleChanged.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleActiveVehicleChanged);
    // Already driving: follow that vehicle from the start.
    if (ASorvoVanPawn* Vehicle = Owner ? Cast<ASorvoVanPawn>(Owner->GetPawn()) : nullptr)
        HandleActiveVehicleChanged(Vehicle);
}

// Mirrors the subsystem hooks of NativeOnInitialized pair by pair: a hook added there needs its
// removal here with the same event and handler. World, game instance and subsystems are looked up
// again and checked, as they may already be gone during shutdown.
void UMessageLogHUDWidget::NativeDestruct()
{
    UWorld* World = GetWorld();
    if (UGameInstance* Instance = World ? World->GetGameInstance() : nullptr)
    {
        if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
            Economy->OnMoneyTransaction.RemoveDynamic(this, &UMessageLogHUDWidget::HandleMoneyTransaction);
        if (UFactoryContractSubsystem* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
        {
            Contracts->OnContractGenerated.RemoveDynamic(this, &UMessageLogHUDWidget::HandleContractGenerated);
            Contracts->OnContractAccepted.RemoveDynamic(this, &UMessageLogHUDWidget::HandleContractAccepted);
            Contracts->OnContractCompleted.RemoveDynamic(this, &UMessageLogHUDWidget::HandleContractCompleted);
            Contracts->OnContractExpired.RemoveDynamic(this, &UMessageLogHUDWidget::HandleContractExpired);
            Contracts->OnContractEarlyBonusApplied.RemoveDynamic(
                this, &UMessageLogHUDWidget::HandleContractEarlyBonusApplied);
        }
        if (UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>())
            Haulage->OnHaulageMessage.RemoveDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
        if (UPremiumWalletSubsystem* Wallet = Instance->GetSubsystem<UPremiumWalletSubsystem>())
            Wallet->OnLidsChanged.RemoveDynamic(this, &UMessageLogHUDWidget::HandleLidsChanged);
        if (UProductionSubsystem* Production = Instance->GetSubsystem<UProductionSubsystem>())
            Production->OnProductionMessage.RemoveDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
        if (URivalSubsystem* Rivals = Instance->GetSubsystem<URivalSubsystem>())
            Rivals->OnRivalMessage.RemoveDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
    }
    Super::NativeDestruct();
}

// Makes room first, then builds a dark panel with the text in it and appends it. The returned
// entry is the one stored in Lines, so a caller can go on to fill in its fields, as
// HandleMoneyTransaction does; callers must expect null while there is no column.
TSharedPtr<FMessageLogEntry> UMessageLogHUDWidget::PushMessage(const FString& Message, const FLinearColor& Color)
{
    if (!LogColumn)
        return TSharedPtr<FMessageLogEntry>();
    // A loop rather than a single removal, because MaxVisibleMessages may have been lowered in the
    // meantime. With five lines standing and a limit of 3, three go and the new line makes it
    // three again. The floor of 1 guarantees that the loop ends and the new line has a place.
    const int32 Limit = std::max(MaxVisibleMessages, 1);
    while (Lines.Num() >= Limit)
        RemoveLine(0);

    UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Panel->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.55f)));
    Panel->SetPadding(FMargin(10.f, 3.f, 10.f, 3.f));
    Panel->SetHorizontalAlignment(HAlign_Center);
    UCommonTextBlock* Text = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    // The message is already finished text, so it is marked as not to be translated or reformatted
    // for a culture.
    Text->SetText(FText::AsCultureInvariant(Message));
    Text->SetColorAndOpacity(FSlateColor(Color));
    Text->SetJustification(ETextJustify::Center);
    // Works on a copy of the block's font and changes the size alone, so the default typeface
    // stays.
    FSlateFontInfo Font = Text->GetFont();
    Font.Size = 14;
    Text->SetFont(Font);
    Panel->SetContent(Text);

    // Appending at the end puts the newest line lowest and matches the Lines.Add below; inserting
    // elsewhere would break the shared order.
    UVerticalBoxSlot* LineSlot = LogColumn->AddChildToVerticalBox(Panel);
    LineSlot->SetHorizontalAlignment(HAlign_Center);
    LineSlot->SetPadding(FMargin(0.f, 2.f, 0.f, 2.f));

    // The entry refers to its widgets weakly and doesn't keep them alive, so code that reads Panel
    // or Text has to go through Get() and check the result.
    TSharedPtr<FMessageLogEntry> Entry = MakeShared<FMessageLogEntry>();
    Entry->Panel = Panel;
    Entry->Text = Text;
    Entry->RemainingSeconds = MessageDurationSeconds;
    Lines.Add(Entry);
    return Entry;
}

// Takes the line off the screen and out of the array. If the panel is already gone, the entry is
// still removed. Later entries move down by one index, which matters to a caller that is looping
// over Lines.
void UMessageLogHUDWidget::RemoveLine(int32 Index)
{
    if (!Lines.IsValidIndex(Index))
        return;
    if (UBorder* Panel = Lines[Index]->Panel.Get())
        Panel->RemoveFromParent();
    Lines.RemoveAt(Index);
}

bool UMessageLogHUDWidget::IsCoveredByScreen() const
{
    return USorvoUISubsystem::IsHUDCoveredByScreen(this);
}

// Lifts the column when the LEVEL panel would reach into it. In a view 1080 high with the panel's
// top at 940 and a gap of 8, the foot goes to 1080 - 940 + 8 = 148 above the bottom. With the top
// at 1000 the sum is 88, so BottomOffset's 90 wins.
void UMessageLogHUDWidget::KeepAboveLevelPanel(const FGeometry& MyGeometry)
{
    const AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>();
    const UUserWidget* Experience = Controller ? Controller->ExperienceHUDWidget : nullptr;
    // The panel is found by its widget name "Panel". If the name isn't found, or the experience
    // widget is hidden, Level is null and the column rests at BottomOffset.
    const UWidget* Level = Experience && Experience->IsVisible() ? Experience->GetWidgetFromName(FName(TEXT("Panel"))) : nullptr;
    UCanvasPanelSlot* ColumnSlot = LogColumn ? Cast<UCanvasPanelSlot>(LogColumn->Slot) : nullptr;
    if (!ColumnSlot) return;
    // The column's foot stands a gap above the LEVEL panel's top (at least BottomOffset over the screen's
    // foot), so the newest line never runs onto the panel.
    double Bottom = BottomOffset;
    if (Level && Level->IsVisible())
    {
        // Cached geometry is in absolute coordinates and comes from the last layout pass, so it is
        // converted into this widget's own space before it is compared with its height. An invalid
        // rectangle, or a top at or above the view's upper edge, is ignored.
        const FSlateRect Panel = Level->GetCachedGeometry().GetLayoutBoundingRect();
        const double Top = MyGeometry.AbsoluteToLocal(FVector2D(Panel.Left, Panel.Top)).Y;
        if (Panel.IsValid() && Top > 0.0) Bottom = std::max(Bottom, MyGeometry.GetLocalSize().Y - Top + LevelPanelGap);
    }
    // The slot's Y is the negative of the height, so the sum is the distance still to move.
    // Differences up to half a unit are left alone, which spares a new layout for rounding noise:
    // Y at -90 with 90.3 wanted stays put.
    if (std::abs(ColumnSlot->GetPosition().Y + Bottom) > 0.5) ColumnSlot->SetPosition(FVector2D(0.0, -Bottom));
}

// Runs the lines' lives frame by frame. Placement and countdown are skipped while the HUD is
// covered, so a line with two seconds left still has two seconds when the screen closes.
void UMessageLogHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // A screen or a question over the HUD has the player's eyes: the lines wait out of sight under it and
    // run their time when it closes, so none is lost and none lies across the screen.
    const bool bCovered = IsCoveredByScreen();
    if (LogColumn)
    {
        // Visibility is written just when it changes, as setting it can trigger a new layout.
        const ESlateVisibility Wanted = bCovered ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible;
        if (LogColumn->GetVisibility() != Wanted)
            LogColumn->SetVisibility(Wanted);
    }
    if (bCovered)
        return;
    KeepAboveLevelPanel(MyGeometry);
    // Runs from the newest to the oldest because RemoveLine shifts the entries behind the removed
    // one; a forward loop would skip a line after each removal.
    for (int32 Index = Lines.Num() - 1; Index >= 0; --Index)
    {
        FMessageLogEntry& Line = *Lines[Index];
        Line.RemainingSeconds -= InDeltaTime;
        if (Line.RemainingSeconds > 0.f)
        {
            // With a fade of 0.75 s, 0.3 s left gives an opacity of 0.4, while 2 s left is capped
            // at 1. A fade of zero avoids the division and keeps the line solid until it goes.
            // Since opacity is set on each uncovered tick, a fading money line that gets a merge
            // turns solid again.
            const float Opacity = FadeOutSeconds > 0.f ? std::min(Line.RemainingSeconds / FadeOutSeconds, 1.f) : 1.f;
            if (UBorder* Panel = Line.Panel.Get())
                Panel->SetRenderOpacity(Opacity);
        }
        else
            RemoveLine(Index);
    }
}

// Adds the amount to a matching live line or, failing that, pushes a new one. Income of 40 and
// then 60 with the same category and description reads as one line of 100; an expense of 30 after
// that gets its own line.
void UMessageLogHUDWidget::HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category,
                                                  const FString& Description)
{
    // Amounts of practically zero would show as an empty "+" entry and are dropped.
    if (std::abs(SignedAmount) <= 1e-8f)
        return;
    const bool bIncome = SignedAmount >= 0.f;
    for (int32 Index = Lines.Num() - 1; Index >= 0; --Index)
    {
        FMessageLogEntry& Line = *Lines[Index];
        // Category, description (ignoring case) and direction must all agree. Because a total
        // takes in amounts of its own sign alone, it can't cross zero, and sign and colour stay
        // right.
        if (!Line.bIsMoney || Line.Category != Category ||
            !Line.Description.Equals(Description, ESearchCase::IgnoreCase) || (Line.Total >= 0.f) != bIncome)
            continue;
        Line.Total += SignedAmount;
        // A merge gives the line its full life again but leaves it in its place. It can therefore
        // outlast newer lines, yet is still the first to be evicted when it stands at the top.
        Line.RemainingSeconds = MessageDurationSeconds;
        if (UCommonTextBlock* Text = Line.Text.Get())
            Text->SetText(FText::AsCultureInvariant(MoneyLine(Line.Total, Description)));
        return;
    }
    TSharedPtr<FMessageLogEntry> Entry =
        PushMessage(MoneyLine(SignedAmount, Description), bIncome ? IncomeColor : ExpenseColor);
    if (!Entry)
        return;
    // Marks the line as open to merging. Lines from the other handlers keep bIsMoney false and are
    // passed over by the search above.
    Entry->bIsMoney = true;
    Entry->Category = Category;
    Entry->Description = Description;
    Entry->Total = SignedAmount;
}

// Ordinary contracts are generated without a message; cleanup jobs alone are announced.
void UMessageLogHUDWidget::HandleContractGenerated(const FFactoryContract& Contract)
{
    if (!Contract.bIsCleanupContract)
        return;
    PushMessage(FString::Printf(TEXT("New cleanup job: %s"), *Contract.ContractName),
                FLinearColor(1.f, 0.85f, 0.3f, 1.f));
}

void UMessageLogHUDWidget::HandleContractAccepted(const FFactoryContract& Contract)
{
    PushMessage(FString::Printf(TEXT("Contract accepted: %s"), *Contract.ContractName),
                FLinearColor(0.6f, 1.f, 0.6f, 1.f));
}

void UMessageLogHUDWidget::HandleContractCompleted(const FFactoryContract& Contract)
{
    PushMessage(FString::Printf(TEXT("\u2713 Contract complete: %s"), *Contract.ContractName),
                FLinearColor(0.4f, 1.f, 0.4f, 1.f));
}

void UMessageLogHUDWidget::HandleContractExpired(const FFactoryContract& Contract)
{
    // Abandoning and running out arrive through the same event, and the contract's state tells
    // them apart: Failed reads as abandoned, any other state as expired.
    const TCHAR* What =
        Contract.State == EContractState::Failed ? TEXT("Contract abandoned") : TEXT("Contract expired");
    PushMessage(FString::Printf(TEXT("%s: %s"), What, *Contract.ContractName), ContractExpiredColor);
}

void UMessageLogHUDWidget::HandleContractEarlyBonusApplied(const FFactoryContract& Contract, float RewardMultiplier)
{
    // The multiplier includes the base reward, so 1 is taken off before it becomes a percentage:
    // 1.25 shows as +25%.
    PushMessage(FString::Printf(TEXT("Early completion bonus: +%.0f%%"), (RewardMultiplier - 1.f) * 100.f),
                FLinearColor(1.f, 0.85f, 0.2f, 1.f));
}

// Serves haulage, production, rival and vehicle wear messages alike, so a change here or to its
// parameters touches all four sources.
void UMessageLogHUDWidget::HandleHaulageMessage(const FString& Message, const FLinearColor& Color)
{
    PushMessage(Message, Color);
}

void UMessageLogHUDWidget::HandleLidsChanged(int32 NewBalance, int32 Delta, const FString& Reason)
{
    // Spending and unchanged balances give no line; gains alone are reported.
    if (Delta < 1)
        return;
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    const FString Currency = Settings ? Settings->CurrencyName.ToString() : FString();
    const FString ReasonText = LidsReasonText(Reason);
    // A gain of 3 tagged "Earn:GoldenBin" reads "+3", the currency name, then " -- golden bin".
    // With an unknown tag the line ends after the name.
    PushMessage(FString::Printf(TEXT("+%d %s%s%s"), Delta, *Currency, ReasonText.IsEmpty() ? TEXT("") : TEXT(" -- "),
                                *ReasonText),
                FLinearColor(1.f, 0.82f, 0.25f, 1.f));
}

// Moves the damage and wear hooks from the previous vehicle to the new one. The old hooks must go
// first, while the weak pointers still name the old components; otherwise hits on a vehicle left
// behind would keep showing. Null leaves the log following no vehicle, and a component already
// destroyed needs no unhooking.
void UMessageLogHUDWidget::HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle)
{
    if (UVehicleDamageComponent* OldDamage = DamageComponent.Get())
        OldDamage->OnDamageApplied.RemoveDynamic(this, &UMessageLogHUDWidget::HandleDamageApplied);
    if (UVehicleWearComponent* OldWear = WearComponent.Get())
        OldWear->OnWearMessage.RemoveDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
    DamageComponent = NewVehicle ? NewVehicle->Damage : nullptr;
    WearComponent = NewVehicle ? NewVehicle->Wear : nullptr;
    if (UVehicleDamageComponent* NewDamage = DamageComponent.Get())
        NewDamage->OnDamageApplied.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleDamageApplied);
    if (UVehicleWearComponent* NewWear = WearComponent.Get())
        NewWear->OnWearMessage.AddUniqueDynamic(this, &UMessageLogHUDWidget::HandleHaulageMessage);
}

// Reports one hit with one severity, judged by what this hit added and not by the vehicle's total
// damage.
void UMessageLogHUDWidget::HandleDamageApplied(const FVehicleDamageState& NewState, const FVehicleDamageState& Added,
                                               float ImpactSpeedKmh)
{
    const TCHAR* Severity = nullptr;
    FLinearColor Color;
    // The worst kind is tested first, so a hit adding both major and minor damage is called Major.
    // Additions of 0.0001 or less don't count.
    if (Added.Major > 0.0001f)
    {
        Severity = TEXT("Major");
        Color = FLinearColor(1.f, 0.2f, 0.15f, 1.f);
    }
    else if (Added.Moderate > 0.0001f)
    {
        Severity = TEXT("Moderate");
        Color = FLinearColor(1.f, 0.5f, 0.1f, 1.f);
    }
    else if (Added.Minor > 0.0001f)
    {
        Severity = TEXT("Minor");
        Color = FLinearColor(1.f, 0.8f, 0.2f, 1.f);
    }
    if (!Severity)
        return;
    // Halves round up.
    const int32 Mph = static_cast<int32>(std::floor(ImpactSpeedKmh * 0.621371f + 0.5f));
    // The speed comes in as km/h and is shown in mph: 50 km/h gives 31.07 and shows as 31.
    PushMessage(FString::Printf(TEXT("%s damage  (hit at %d mph)"), Severity, Mph), Color);
    // NewState minus Added is the state before the hit, so the message comes just with the hit
    // that crosses 0.999. Going from 0.8 to 1.0 shows it; a further hit that starts at 1.0
    // doesn't.
    if (NewState.Major >= 0.999f && NewState.Major - Added.Major < 0.999f)
        PushMessage(TEXT("Engine cut out!"), EngineCutOutColor);
}

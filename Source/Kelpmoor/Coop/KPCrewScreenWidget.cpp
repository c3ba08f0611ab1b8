/*
 * Draws a six-tab crew screen from the crew game state and turns its clicks into requests to the
 * co-op client, the controller link or the career actions. The frame, tab buttons and status line
 * are built once; what lies inside Body is thrown away and rebuilt. A timer in the tick, or a tab
 * click, leads to RebuildBody, which compares a signature of the crew's state with the last one
 * drawn and calls the active tab's builder only when they differ. Click handlers don't edit the
 * crew state here: they ask, and a changed state brings the next redraw.
 */
#include "Kelpmoor/Coop/KPCrewScreenWidget.h"

#include "Engine/Core/Crc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Coop/KPChatLinesWidget.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <algorithm>

// LOCTEXT takes its namespace from this macro, so it must stand before the first use; it is
// undefined at the end so that it can't reach other code compiled together with this.
#define LOCTEXT_NAMESPACE "KPCoopScreens"

KP_BEGIN_CLASS(UKPCrewScreenWidget)
KP_PROPERTY(Body, Plain)
KP_END_CLASS()

namespace
{
// The crew by join order.
TArray<const AKPPlayerStateCoop*> CrewByJoinOrder(const AKPGameStateCoop& Crew)
{
    // Player states of another class fail the cast and are left out, so the list can be shorter
    // than PlayerArray.
    TArray<const AKPPlayerStateCoop*> Members;
    for (const APlayerState* State : Crew.PlayerArray)
        if (const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(State)) Members.Add(Member);
    // A stable sort keeps members with equal JoinOrder in the order of PlayerArray, so their rows
    // don't trade places between two rebuilds of the same array.
    std::stable_sort(Members.begin(), Members.end(),
                     [](const AKPPlayerStateCoop* A, const AKPPlayerStateCoop* B) { return A->JoinOrder < B->JoinOrder; });
    return Members;
}

// This player's own member of the crew (by the id this machine or the host knows it by), or none.
const AKPPlayerStateCoop* FindCrewScreenMe(const AKPGameStateCoop& Crew, const UKPCoopClientSubsystem* Client)
{
    // Without a client there is no way to tell which member is ours. Callers must take a null
    // result as "not the owner".
    if (!Client) return nullptr;
    for (const APlayerState* State : Crew.PlayerArray)
        if (const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(State); Member && Client->IsOwnPlayerId(Member->CoopPlayerId))
            return Member;
    return nullptr;
}

// The member of a crew handle, or none.
const AKPPlayerStateCoop* FindCrewScreenMember(const AKPGameStateCoop& Crew, const FString& Handle)
{
    // An empty handle means nobody. Without this test it would match a member whose own handle is
    // still empty, and a truck without a driver could be shown as driven.
    if (Handle.IsEmpty()) return nullptr;
    for (const APlayerState* State : Crew.PlayerArray)
        if (const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(State);
            Member && Member->CrewHandle.Equals(Handle, ESearchCase::IgnoreCase))
            return Member;
    return nullptr;
}

// The first Count characters of Text (whole characters, however many bytes each takes).
FString CrewLedgerFirstChars(const FString& Text, int32 Count)
{
    // Counts code points, not bytes, so the cut can't fall inside a multi-byte character: with
    // Count 14, a name of twenty two-byte letters keeps 14 letters, 28 bytes. Text that is short
    // enough is returned as it came.
    TArray<uint32> Codes = KPCoop::DecodeUtf8(Text);
    if (Codes.Num() <= Count) return Text;
    Codes.SetNum(Count);
    return KPCoop::EncodeUtf8(Codes);
}

// The ledger's columns (pixels): time, who, what, amount and balance, the two sums right-aligned.
constexpr float CrewLedgerWidths[5] = {70.f, 130.f, 360.f, 100.f, 110.f};

// The offers of the crew fleet: every buyable vehicle type with its price, cheapest first.
TArray<TPair<EVehicleType, float>> CrewTruckOffers()
{
    // Without yard settings the list is empty, and the fleet tab then shows its buying heading
    // with no rows under it.
    TArray<TPair<EVehicleType, float>> Offers;
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    if (!Yard) return Offers;
    for (const auto& Entry : Yard->BasePurchasePriceByType)
    {
        // A type is offered only with a price above zero and an entry in VehicleClassByType.
        // RetiredContainerHaulageTruck is held back even when it has both.
        if (Entry.Value > 0.f && Entry.Key != EVehicleType::RetiredContainerHaulageTruck && Yard->VehicleClassByType.Contains(Entry.Key))
            Offers.Add(TPair<EVehicleType, float>(Entry.Key, Entry.Value));
    }
    // Equal prices keep the order in which the price map gave them.
    std::stable_sort(Offers.begin(), Offers.end(), [](const auto& A, const auto& B) { return A.Value < B.Value; });
    return Offers;
}
} // namespace

// Builds the lasting parts from top to bottom, in the order in which they are added to the column:
// tabs, status line, scroll area, close button. Body has to exist before the closing RebuildBody,
// which does nothing without it.
void UKPCrewScreenWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A set Body means the frame is already there; a second pass would add everything twice.
    if (!WidgetTree || Body) return;
    bPausesGame = false;
    UVerticalBox* Column = BuildFrame(LOCTEXT("CrewTitle", "CREW"), FVector2D(1000.0, 820.0));
    UHorizontalBox* Tabs = AddRow(Column, 8.f);
    // A label's position is the tab number handed to ShowTab and switched on in RebuildBody. A new
    // tab needs its label here, a higher loop bound and a case there, all with the same number.
    static const TCHAR* const TabLabels[] = {TEXT("CREW"), TEXT("LEDGER"), TEXT("SHOP & REQUESTS"), TEXT("CHAT"), TEXT("SESSION"), TEXT("FLEET")};
    // Tab is captured by value, as the loop variable is gone by the time of a click. The weak
    // binding to this widget keeps the handler from running once the widget is destroyed.
    for (int32 Tab = 0; Tab < 6; ++Tab)
        AddChoiceButton(Tabs, FText::FromString(TabLabels[Tab]))->OnClicked().AddWeakLambda(this, [this, Tab] { ShowTab(Tab); });
    // Kept outside Body, so a message such as "Report sent." outlives the rebuilds.
    StatusText = AddText(Column, FString(), 13, KPCoopPalette::Accent, true);
    UScrollBox* Scroll = AddScrollArea(Column, 560.f);
    Body = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Scroll->AddChild(Body);
    SorvoUI::CreateMenuButton(this, Column, LOCTEXT("CrewClose", "Close  (F6 / Esc)"))->OnClicked().AddWeakLambda(this, [this] {
        PopCoopScreen();
    });
    // Fills the screen at once instead of after the first refresh interval. If there is no client
    // or crew state yet, Body stays empty and the tick tries again.
    RebuildBody();
}

// Looks for changes once per RefreshSeconds at most. The timer restarts from zero instead of
// keeping the remainder, so one long frame gives one check, not several in a row.
void UKPCrewScreenWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    RefreshTimer += InDeltaTime;
    if (RefreshTimer < RefreshSeconds) return;
    RefreshTimer = 0.f;
    RebuildBody();
}

// Clearing the signature makes a click on the tab already open draw it afresh too, which brings
// its times up to date. Rebuilding directly from the click is fine here, as the tab buttons are
// not inside Body.
void UKPCrewScreenWidget::ShowTab(int32 Tab)
{
    ActiveTab = Tab;
    ContentSignature = 0;
    RebuildBody();
}

// Sums the state the tabs depend on into one number, each part with its own weight: going from tab
// 1 to tab 2, for instance, adds 7919. Whatever should cause a redraw by itself must be added
// here. The clock is not part of it, so passing time alone rebuilds nothing.
int32 UKPCrewScreenWidget::ComputeSignature(const AKPGameStateCoop& Crew) const
{
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    // Unsigned arithmetic wraps as the signature must.
    uint32 S = uint32(Crew.SessionSettings.SpendingMode) * 101u;
    S += Client && Client->IsProfanityFilterOn() ? 1u : 0u;
    S += Crew.SessionSettings.bPublic ? 3u : 5u;
    // The remainder brings the 64-bit pool into 32-bit range: 1234567 units add 34567. A negative
    // pool gives a negative remainder, which the cast wraps.
    S += uint32(Crew.PoolUnits % 100000);
    S += uint32(Crew.OwnedSharedItems.Num()) * 11u;
    S += Client ? uint32(Client->GetChatDisplayMode()) * 1009u : 0u;
    S += Client ? uint32(Client->GetChatHistory().Num()) * 7u : 0u;
    S += uint32(ActiveTab) * 7919u;
    S += uint32(Crew.LedgerTail.Num()) * 31u;
    S += uint32(Crew.PendingPurchases.Num()) * 17u;
    // If an old line drops out as a new one comes in, the count stays the same but the last line's
    // sequence differs. The empty test comes first because Last() needs an element.
    S += (Crew.LedgerTail.IsEmpty() ? 0u : uint32(Crew.LedgerTail.Last().Sequence)) * 3u;
    S += uint32(Crew.PlayerArray.Num()) * 13u;
    S += uint32(Crew.AwayMembers.Num()) * 29u;
    for (const APlayerState* State : Crew.PlayerArray)
    {
        const AKPPlayerStateCoop* Member = Cast<AKPPlayerStateCoop>(State);
        if (!Member) continue;
        // Whole kilograms only: 12.3 and 12.9 both add 12, so a fraction collected doesn't rebuild
        // the screen. The step through int32 matters because converting a negative float straight
        // to unsigned is undefined.
        S += uint32(static_cast<int32>(Member->Contribution.CollectedKg));
        S += Member->bSessionOwner ? 19u : 0u;
        S += Member->bOwnerMuted ? 7u : 0u;
    }
    // A truck keeps its Id when it changes hands, so the driver's handle is hashed in as well. The
    // hash ignores case, as FindCrewScreenMember does.
    for (const FKPCrewVehicle& Truck : Crew.CrewFleet)
        S += uint32(Truck.Id) * 37u + FCrc::Strihash_DEPRECATED(Truck.DriverPlayerId) % 1000u;
    return static_cast<int32>(S);
}

// Redraws the active tab if the signature has moved since the last drawing. The comparison has to
// come before ClearChildren: clearing drops every button and row, and doing that on each refresh
// could take a button away between press and release. A tab number without a case leaves Body
// empty.
void UKPCrewScreenWidget::RebuildBody()
{
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    const AKPGameStateCoop* Crew = Client ? KPCoop::GetCoopGameState(Client) : nullptr;
    if (!Body || !Crew) return;
    const int32 Signature = ComputeSignature(*Crew);
    if (Signature == ContentSignature) return;
    ContentSignature = Signature;
    Body->ClearChildren();
    switch (ActiveTab)
    {
    case 0: BuildCrewTab(*Crew); break;
    case 1: BuildLedgerTab(*Crew); break;
    case 2: BuildShopTab(*Crew); break;
    case 3: BuildChatTab(*Crew); break;
    case 4: BuildSessionTab(*Crew); break;
    case 5: BuildFleetTab(*Crew); break;
    default: break;
    }
}

void UKPCrewScreenWidget::AddHeading(const FString& Text)
{
    AddText(Body, Text, 14, KPCoopPalette::Dim, true);
}

// Lists the crew, then the members who are away, then the respawn button. Every row but our own
// gets MUTE and REPORT; the session owner also gets the buttons that act for the whole crew.
void UKPCrewScreenWidget::BuildCrewTab(const AKPGameStateCoop& Crew)
{
    UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    AddText(Body,
            FString::Printf(TEXT("Pool %s   earned %s   spent %s   collected %.0f kg"), *KPCoop::FormatUnits(Crew.PoolUnits),
                            *KPCoop::FormatUnits(Crew.TotalEarnedUnits), *KPCoop::FormatUnits(Crew.TotalSpentUnits), Crew.TotalCollectedKg),
            16, KPCoopPalette::Accent, true);
    // When our own member isn't found, no row counts as ours and none of the owner's buttons
    // appear.
    const AKPPlayerStateCoop* Me = FindCrewScreenMe(Crew, Client);
    const bool bOwner = Me && Me->bSessionOwner;
    for (const AKPPlayerStateCoop* Member : CrewByJoinOrder(Crew))
    {
        const bool bMe = Member == Me;
        const FKPContribution& C = Member->Contribution;
        UHorizontalBox* Row = AddRow(Body, 4.f);
        // The member's line takes what the buttons leave of the row and wraps there, never cut short.
        UCommonTextBlock* Line =
            AddText(Row,
                    FString::Printf(TEXT("%s%s  %.0f kg, %d items, %d deliveries, earned %s, spent %s%s"),
                                    Member->bSessionOwner ? TEXT("[OWNER] ") : TEXT(""), *Member->GetPlayerName(), C.CollectedKg,
                                    C.ItemsCollected, C.Deliveries, *KPCoop::FormatUnits(C.EarnedUnits), *KPCoop::FormatUnits(C.SpentUnits),
                                    Member->bOwnerMuted ? TEXT("  (muted)") : TEXT("")),
                    13, bMe ? KPCoopPalette::Accent : KPCoopPalette::Body, true);
        if (UHorizontalBoxSlot* LineSlot = Cast<UHorizontalBoxSlot>(Line->Slot))
            LineSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        if (bMe) continue;
        // Id holds the crew handle, not the player id. It is copied into the handlers because the
        // member's state object may be gone by the time of a click.
        const FString Id = Member->CrewHandle;
        const bool bMuted = Client && Client->IsMuted(Id);
        AddChoiceButton(Row, bMuted ? LOCTEXT("Unmute", "UNMUTE") : LOCTEXT("Mute", "MUTE"))->OnClicked().AddWeakLambda(this, [this, Id, bMuted] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SetMuted(!bMuted, Id);
            // The local mute is not part of the signature, so it has to be cleared for the label
            // to change. The redraw is left to the next refresh, since rebuilding here would
            // remove the very button whose click is being handled.
            ContentSignature = 0;
        });
        AddChoiceButton(Row, LOCTEXT("Report", "REPORT"))->OnClicked().AddWeakLambda(this, [this, Id] { ReportPlayer(Id); });
        if (!bOwner) continue;
        // The state at build time decides whether the click mutes or unmutes. No signature reset
        // is needed: bOwnerMuted is in the signature, so its change redraws the row.
        const bool bSilenced = Member->bOwnerMuted;
        AddChoiceButton(Row, bSilenced ? LOCTEXT("Unsilence", "UNMUTE FOR ALL") : LOCTEXT("Silence", "MUTE FOR ALL"))
            ->OnClicked()
            .AddWeakLambda(this, [this, Id, bSilenced] {
                if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this))
                    C->SendHostCommand(bSilenced ? EKPHostCommand::Unmute : EKPHostCommand::Mute, Id, 0);
            });
        AddChoiceButton(Row, LOCTEXT("Kick", "KICK"))->OnClicked().AddWeakLambda(this, [this, Id] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SendHostCommand(EKPHostCommand::Kick, Id, 0);
        });
        AddChoiceButton(Row, LOCTEXT("Ban", "BAN"))->OnClicked().AddWeakLambda(this, [this, Id] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SendHostCommand(EKPHostCommand::Ban, Id, 0);
        });
    }
    // KeptUntilServerTime is on the server's clock, so it is compared with the server's time. Past
    // the limit the rest is held at zero: kept until 500 with Now at 520 gives 0, not -20. The
    // cast gives std::max two arguments of the same type.
    const double Now = Crew.GetServerWorldTimeSeconds();
    for (const FKPAwayMember& Away : Crew.AwayMembers)
        AddText(AddRow(Body, 4.f),
                FString::Printf(TEXT("%s  away: their place is kept for %s  %.0f kg, earned %s"), *Away.PlayerName,
                                *KPCoop::FormatDuration(std::max(static_cast<double>(Away.KeptUntilServerTime) - Now, 0.0)), Away.CollectedKg,
                                *KPCoop::FormatUnits(Away.EarnedUnits)),
                13, KPCoopPalette::Dim, false);
    AddChoiceButton(AddRow(Body, 8.f), LOCTEXT("Respawn", "RESPAWN MY TRUCK AT THE DEPOT"))->OnClicked().AddWeakLambda(this, [this] {
        RespawnAtDepot();
    });
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    AddText(Body,
            FString::Printf(TEXT("Respawn: %.0f s cooldown, %s from the pool (free with the Recovery crew item, or when the pool is empty)."),
                            Settings->RespawnCooldownSeconds, *KPCoop::FormatUnits(KPCoop::CreditsToUnits(Settings->RespawnCostCredits))),
            11, KPCoopPalette::Dim, true);
}

// Takes an array of exactly five cells, matching CrewLedgerWidths. The widths add up to 770 pixels
// and the gaps to 40 (8, 8, 8 and 16), so a row takes 810 of the frame's 1000.
void UKPCrewScreenWidget::AddLedgerRow(const FString (&Cells)[5], int32 FontSize, const FLinearColor& Colour)
{
    // Cells of fixed widths, the same for the header and every line: the columns stand under their headers
    // whatever the font makes of each text's width.
    UHorizontalBox* Row = AddRow(Body, 2.f);
    for (int32 Column = 0; Column < 5; ++Column)
    {
        USizeBox* Cell = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Cell->SetWidthOverride(CrewLedgerWidths[Column]);
        // Made without a parent, because the text goes into the size box and not straight into the
        // row.
        UCommonTextBlock* Text = AddText(nullptr, Cells[Column], FontSize, Colour, false);
        Text->SetJustification(Column >= 3 ? ETextJustify::Right : ETextJustify::Left);
        Cell->SetContent(Text);
        UHorizontalBoxSlot* CellSlot = Row->AddChildToHorizontalBox(Cell);
        CellSlot->SetPadding(FMargin(0.f, 0.f, Column == 4 ? 0.f : (Column == 3 ? 16.f : 8.f), 0.f));
        CellSlot->SetVerticalAlignment(VAlign_Center);
    }
}

// Walks the tail backwards, so the last entry stands at the top under the header. An empty tail
// leaves the header alone.
void UKPCrewScreenWidget::BuildLedgerTab(const AKPGameStateCoop& Crew)
{
    AddLedgerRow({TEXT("time"), TEXT("who"), TEXT("what"), TEXT("amount"), TEXT("balance")}, 13, KPCoopPalette::Dim);
    for (int32 I = Crew.LedgerTail.Num() - 1; I >= 0; --I)
    {
        const FKPLedgerEntry& Entry = Crew.LedgerTail[I];
        // Names are cut to 14 characters and descriptions to 44 to suit their fixed columns. One
        // colour covers the whole line, and an amount of zero takes the gain colour.
        AddLedgerRow({KPCoop::FormatDuration(Entry.SessionSeconds), CrewLedgerFirstChars(Entry.PlayerName, 14),
                      CrewLedgerFirstChars(Entry.What, 44), KPCoop::FormatUnits(Entry.AmountUnits, true),
                      KPCoop::FormatUnits(Entry.BalanceAfterUnits)},
                     13, Entry.AmountUnits < 0 ? KPCoopPalette::Error : KPCoopPalette::Gain);
    }
}

void UKPCrewScreenWidget::BuildShopTab(const AKPGameStateCoop& Crew)
{
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    AddText(Body,
            FString::Printf(TEXT("Spending mode: %s. Truck upgrades are bought at the workshop as usual; the cost comes out of the crew pool."),
                            *KPCoop::GetSpendingModeName(Crew.SessionSettings.SpendingMode)),
            13, KPCoopPalette::Body, true);
    AddHeading(TEXT("CREW ITEMS (for everyone, in every mode)"));
    // The items are listed by hand, so a new shared item shows up here only once it is added to
    // this list.
    for (const EKPSharedItem Item : {EKPSharedItem::DeliveryBonus, EKPSharedItem::RecoveryCrew, EKPSharedItem::ExtraJobBoard})
    {
        UHorizontalBox* Row = AddRow(Body, 4.f);
        const bool bOwned = Crew.OwnedSharedItems.Contains(Item);
        // The price string is a temporary that lives until the end of the whole statement, so its
        // characters can be passed to Printf but not kept for later.
        AddText(Row,
                FString::Printf(TEXT("%s  %s"), *KPCoop::GetSharedItemName(Item),
                                bOwned ? TEXT("(owned)") : *KPCoop::FormatUnits(KPCoop::GetSharedItemPriceUnits(Item))),
                13, bOwned ? KPCoopPalette::Gain : KPCoopPalette::Body, false);
        if (bOwned) continue;
        AddChoiceButton(Row, LOCTEXT("Buy", "BUY"))->OnClicked().AddWeakLambda(this, [this, Item] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->BuySharedItem(Item);
        });
    }
    AddHeading(TEXT("PURCHASE REQUESTS"));
    const AKPPlayerStateCoop* Me = FindCrewScreenMe(Crew, Client);
    const bool bOwner = Me && Me->bSessionOwner;
    for (const FKPPendingPurchase& Request : Crew.PendingPurchases)
    {
        UHorizontalBox* Row = AddRow(Body, 4.f);
        AddText(Row, FString::Printf(TEXT("%s wants %s (%s)"), *Request.PlayerName, *Request.What, *KPCoop::FormatUnits(Request.CostUnits)), 13,
                KPCoopPalette::Body, false);
        // The others see what is being asked for, but without the buttons to decide it.
        if (!bOwner) continue;
        // The request's number is copied, as the list may have changed before the click.
        const int32 Id = Request.RequestId;
        AddChoiceButton(Row, LOCTEXT("Approve", "APPROVE"))->OnClicked().AddWeakLambda(this, [this, Id] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->DecidePurchase(Id, true);
        });
        AddChoiceButton(Row, LOCTEXT("Decline", "DECLINE"))->OnClicked().AddWeakLambda(this, [this, Id] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->DecidePurchase(Id, false);
        });
    }
    if (Crew.PendingPurchases.IsEmpty()) AddText(Body, TEXT("(none)"), 13, KPCoopPalette::Dim, true);
}

// Offers the display modes, the filter and the clear button over a chat history view. The mode and
// the filter are both in the signature, so the heading and the filter label follow at the next
// refresh.
void UKPCrewScreenWidget::BuildChatTab(const AKPGameStateCoop& Crew)
{
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    UHorizontalBox* Row = AddRow(Body, 8.f);
    AddText(Row, TEXT("Show chat:"), 14, KPCoopPalette::Body, false);
    // Row is used only while the tab is being built; the click handler inside captures just the
    // widget and the mode, since Row is dropped with the next rebuild.
    const auto ModeButton = [this, Row](const FText& Label, EKPChatDisplayMode Mode) {
        AddChoiceButton(Row, Label)->OnClicked().AddWeakLambda(this, [this, Mode] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SetChatDisplayMode(Mode);
        });
    };
    ModeButton(LOCTEXT("Docked", "DOCKED"), EKPChatDisplayMode::Docked);
    ModeButton(LOCTEXT("Popup", "POPUP"), EKPChatDisplayMode::Popup);
    ModeButton(LOCTEXT("Hidden", "HIDDEN"), EKPChatDisplayMode::Hidden);
    const bool bFilter = Client && Client->IsProfanityFilterOn();
    AddChoiceButton(Row, bFilter ? LOCTEXT("FilterOn", "FILTER: ON") : LOCTEXT("FilterOff", "FILTER: OFF"))
        ->OnClicked()
        .AddWeakLambda(this, [this, bFilter] {
            if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SetProfanityFilter(!bFilter);
        });
    AddChoiceButton(Row, LOCTEXT("Clear", "CLEAR CHAT"))->OnClicked().AddWeakLambda(this, [this] {
        if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->ClearChatHistory();
    });
    const EKPChatDisplayMode Mode = Client ? Client->GetChatDisplayMode() : EKPChatDisplayMode::Docked;
    AddHeading(FString::Printf(TEXT("HISTORY (%s mode; kept in memory only, gone when the session ends)"),
                               Mode == EKPChatDisplayMode::Docked  ? TEXT("docked")
                               : Mode == EKPChatDisplayMode::Popup ? TEXT("popup")
                                                                   : TEXT("hidden")));
    // A fixed height of 420 within the 560 scroll area leaves 140 for the button row and the
    // heading above it.
    USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetHeightOverride(420.f);
    UKPChatLinesWidget* Lines = WidgetTree->ConstructWidget<UKPChatLinesWidget>(UKPChatLinesWidget::StaticClass());
    Lines->MaxLines = 0;
    Box->SetContent(Lines);
    Body->AddChild(Box);
}

void UKPCrewScreenWidget::BuildSessionTab(const AKPGameStateCoop& Crew)
{
    const FKPSessionSettings& Session = Crew.SessionSettings;
    const double Now = Crew.GetServerWorldTimeSeconds();
    // Both times are differences on the server's clock: started at 100 with Now at 3700, the
    // session has run 3600 s. An end time of zero means no limit, and that part is left out.
    AddText(Body,
            FString::Printf(TEXT("%s  |  %s  |  %d/%d players  |  running %s%s"), *Session.SessionName,
                            Session.bPublic ? TEXT("public") : *FString::Printf(TEXT("private, invite code %s"), *Session.InviteCode),
                            Crew.PlayerArray.Num(), Session.MaxPlayers, *KPCoop::FormatDuration(Now - Crew.SessionStartServerTime),
                            Crew.SessionEndsAtServerTime > 0.f
                                ? *FString::Printf(TEXT("  |  time limit in %s"), *KPCoop::FormatDuration(Crew.SessionEndsAtServerTime - Now))
                                : TEXT("")),
            13, KPCoopPalette::Body, true);
    AddText(Body, FString::Printf(TEXT("Invite code: %s   Build: %s"), *Session.InviteCode, *GetCompatId()), 13, KPCoopPalette::Accent, true);

    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    const AKPPlayerStateCoop* Me = FindCrewScreenMe(Crew, Client);
    if (Me && Me->bSessionOwner)
    {
        AddHeading(TEXT("HOST CONTROLS"));
        // These commands concern the session and not one member, so the target is an empty string.
        // Arg carries the spending mode as a number, and 0 for the other commands. The button is
        // returned so that END SESSION can be given its stop style.
        const auto CommandButton = [this](UHorizontalBox* Row, const FText& Label, EKPHostCommand Command, int32 Arg) {
            USorvoMenuButton* Button = AddChoiceButton(Row, Label);
            Button->OnClicked().AddWeakLambda(this, [this, Command, Arg] {
                if (UKPCoopClientSubsystem* C = UKPCoopClientSubsystem::Get(this)) C->SendHostCommand(Command, FString(), Arg);
            });
            return Button;
        };
        UHorizontalBox* Visibility = AddRow(Body, 8.f);
        CommandButton(Visibility, LOCTEXT("MakePublic", "MAKE PUBLIC"), EKPHostCommand::SetPublic, 0);
        CommandButton(Visibility, LOCTEXT("MakePrivate", "MAKE PRIVATE"), EKPHostCommand::SetPrivate, 0);
        UHorizontalBox* Modes = AddRow(Body, 8.f);
        for (const EKPSpendingMode Mode : {EKPSpendingMode::AnyoneOwnTruck, EKPSpendingMode::HostApproves, EKPSpendingMode::SharedItemsOnly})
            CommandButton(Modes, FText::FromString(KPCoop::GetSpendingModeName(Mode).ToUpper()), EKPHostCommand::SetSpendingMode, int32(Mode));
        UHorizontalBox* End = AddRow(Body, 8.f);
        CommandButton(End, LOCTEXT("EndSession", "END SESSION FOR EVERYONE"), EKPHostCommand::EndSession, 0)->SetStopStyle();
        CommandButton(End, LOCTEXT("CancelEnd", "CANCEL END"), EKPHostCommand::CancelEnd, 0);
    }
    AddText(Body, TEXT(" "), 11, KPCoopPalette::Body, true);
    SorvoUI::CreateMenuButton(this, Body, LOCTEXT("Leave", "Leave session"))->OnClicked().AddWeakLambda(this, [this] {
        UInGameMenuWidget::AskToLeaveSession(this);
    });
}

// Shows the crew's trucks with who drives them, a way back to one's own truck while driving one of
// them, and the trucks on offer.
void UKPCrewScreenWidget::BuildFleetTab(const AKPGameStateCoop& Crew)
{
    const UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    AddText(Body,
            TEXT("The crew's trucks, bought from the pool. Anyone can take one out while nobody else is driving it (deliver your "
                 "load first); it appears where your truck is now. Your upgrades go with you."),
            13, KPCoopPalette::Body, true);
    AddHeading(TEXT("CREW FLEET"));
    bool bDrivingOne = false;
    for (const FKPCrewVehicle& Truck : Crew.CrewFleet)
    {
        // DriverPlayerId is matched against crew handles. An empty one, or one that fits no member
        // in PlayerArray, gives no driver, and the truck is listed as in the yard.
        const AKPPlayerStateCoop* Driver = FindCrewScreenMember(Crew, Truck.DriverPlayerId);
        const bool bMine = Client && !Truck.DriverPlayerId.IsEmpty() && Client->IsOwnCrewHandle(Truck.DriverPlayerId);
        bDrivingOne |= bMine;
        const FString Status = bMine ? FString(TEXT("YOU ARE DRIVING IT"))
                               : Driver ? FString::Printf(TEXT("driven by %s"), *Driver->GetPlayerName())
                                        : FString(TEXT("in the yard"));
        UHorizontalBox* Row = AddRow(Body, 4.f);
        AddText(Row,
                FString::Printf(TEXT("%s  (bought by %s for %s)  %s"), *Truck.Name, *Truck.BoughtBy,
                                *KPCoop::FormatUnits(Truck.PricePaidUnits), *Status),
                13, bMine ? KPCoopPalette::Accent : Driver ? KPCoopPalette::Dim : KPCoopPalette::Body, false);
        // Only a truck that neither we nor another listed member is driving gets the button.
        if (bMine || Driver) continue;
        const int32 Id = Truck.Id;
        AddChoiceButton(Row, LOCTEXT("TakeOut", "TAKE IT OUT"))->OnClicked().AddWeakLambda(this, [this, Id] { TakeOutCrewTruck(Id); });
    }
    if (Crew.CrewFleet.IsEmpty()) AddText(Body, TEXT("(no crew trucks yet)"), 13, KPCoopPalette::Dim, true);
    if (bDrivingOne)
        AddChoiceButton(AddRow(Body, 8.f), LOCTEXT("OwnTruck", "BACK TO MY OWN TRUCK"))->OnClicked().AddWeakLambda(this, [this] {
            // Vehicle 0 stands for the player's own truck; TakeOutCrewTruck sends the same action
            // with a crew truck's id.
            KPCoop::ForwardCareerAction(this, EKPCareerAction::DriveCrewVehicle, 0, NAME_None, 0.f);
        });
    AddHeading(FString::Printf(TEXT("BUY FOR THE CREW (pool %s)"), *KPCoop::FormatUnits(Crew.PoolUnits)));
    for (const TPair<EVehicleType, float>& Offer : CrewTruckOffers())
    {
        // The price is in credits and the pool in units, so it is converted before the two are
        // compared. An offer above the pool is dimmed but keeps its BUY button.
        const int64 Units = KPCoop::CreditsToUnits(Offer.Value);
        UHorizontalBox* Row = AddRow(Body, 4.f);
        AddText(Row,
                FString::Printf(TEXT("%s  %s"), *UTruckYardSettings::GetVehicleTypeDisplayName(Offer.Key).ToString(), *KPCoop::FormatUnits(Units)),
                13, Crew.PoolUnits < Units ? KPCoopPalette::Dim : KPCoopPalette::Body, false);
        const EVehicleType Type = Offer.Key;
        AddChoiceButton(Row, LOCTEXT("BuyTruck", "BUY"))->OnClicked().AddWeakLambda(this, [this, Type] { BuyCrewTruck(Type); });
    }
}

// PlayerId receives the crew handle from the member's row. Without a link to the server nothing is
// sent and the status line stays as it was; otherwise it confirms the sending, not the host's
// answer.
void UKPCrewScreenWidget::ReportPlayer(const FString& PlayerId)
{
    UKPCoopControllerComponent* Link = KPCoop::LocalLink(this);
    if (!Link) return;
    Link->ServerReportPlayer(PlayerId, TEXT("reported from the crew screen"));
    SetStatus(TEXT("Report sent."), false);
}

// The status line tells only that the request was made; cooldown, cost or a refusal are not looked
// at here.
void UKPCrewScreenWidget::RespawnAtDepot()
{
    UKPCoopClientSubsystem* Client = UKPCoopClientSubsystem::Get(this);
    if (!Client) return;
    KPCoop::RequestRespawn(Client);
    SetStatus(TEXT("Respawn requested."), false);
}

void UKPCrewScreenWidget::TakeOutCrewTruck(int32 Id)
{
    KPCoop::ForwardCareerAction(this, EKPCareerAction::DriveCrewVehicle, Id, NAME_None, 0.f);
    SetStatus(TEXT("Asking the yard for that truck..."), false);
}

// The vehicle type travels as a plain number in the argument that holds the truck's id in
// TakeOutCrewTruck. The pool isn't checked here, and the message doesn't wait for the outcome.
void UKPCrewScreenWidget::BuyCrewTruck(EVehicleType VehicleType)
{
    KPCoop::ForwardCareerAction(this, EKPCareerAction::BuyCrewVehicle, int32(VehicleType), NAME_None, 0.f);
    SetStatus(TEXT("Purchase sent to the server."), false);
}

#undef LOCTEXT_NAMESPACE

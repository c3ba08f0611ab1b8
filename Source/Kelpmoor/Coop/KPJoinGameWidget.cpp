/*
 * Offers three ways into a session: a row of the live list, an invite code, or a typed address.
 * All of them end in JoinSession, which asks the co-op client subsystem to join; a code first goes
 * to a provider, whose callback supplies the address. While the screen is active it has the
 * browser subsystem watch for sessions and rebuilds its rows on each OnSessionsChanged;
 * deactivating undoes both.
 */
#include "Kelpmoor/Coop/KPJoinGameWidget.h"

#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionProvider.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "KPCoopScreens"

KP_BEGIN_CLASS(UKPJoinGameWidget)
KP_PROPERTY(ListBox, Plain)
KP_PROPERTY(CodeBox, Plain)
KP_PROPERTY(AddressBox, Plain)
KP_END_CLASS()

void UKPJoinGameWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ListBox doubles as the mark that the widgets exist, so a repeated call does not build them
    // twice.
    if (!WidgetTree || ListBox) return;
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    UVerticalBox* Column = BuildFrame(LOCTEXT("JoinTitle", "JOIN GAME"), FVector2D(900.0, 780.0));
    StatusText = AddText(Column, FString(), 13, KPCoopPalette::Accent, true);

    AddText(Column, TEXT("LIVE SESSIONS"), 14, KPCoopPalette::Dim, true);
    UScrollBox* Scroll = AddScrollArea(Column, 300.f);
    ListBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Scroll->AddChildToScrollBox(ListBox);
    UHorizontalBox* RefreshRow = AddRow(Column, 8.f);
    AddChoiceButton(RefreshRow, LOCTEXT("Refresh", "REFRESH"))->OnClicked().AddWeakLambda(this, [this] { RefreshList(); });

    AddText(Column, TEXT("INVITE CODE"), 14, KPCoopPalette::Dim, true);
    UHorizontalBox* CodeRow = AddRow(Column, 8.f);
    CodeBox = AddInputField(CodeRow, LOCTEXT("CodeHint", "e.g. K7MQ2X"), FString(), 220.f);
    AddChoiceButton(CodeRow, LOCTEXT("JoinCode", "JOIN WITH CODE"))->OnClicked().AddWeakLambda(this, [this] { JoinWithCode(); });

    AddText(Column, TEXT("CONNECT BY ADDRESS (testing, LAN, a friend's PC)"), 14, KPCoopPalette::Dim, true);
    UHorizontalBox* AddressRow = AddRow(Column, 8.f);
    AddressBox = AddInputField(AddressRow, LOCTEXT("AddressHint", "ip:port, e.g. 192.168.1.20:7777"),
                               Coop ? Coop->GetLastJoinAddress() : FString(), 320.f);
    AddressCodeBox = AddInputField(AddressRow, LOCTEXT("AddressCodeHint", "code (private)"), FString(), 140.f);
    AddChoiceButton(AddressRow, LOCTEXT("Connect", "CONNECT"))->OnClicked().AddWeakLambda(this, [this] { ConnectByAddress(); });

    SorvoUI::CreateMenuButton(this, Column, LOCTEXT("JoinBack", "Back"))->OnClicked().AddWeakLambda(this, [this] { PopCoopScreen(); });
}

void UKPJoinGameWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UKPSessionBrowserSubsystem* Browser = GetSessionBrowser())
    {
        Browser->SetWatching(true);
        // The old subscription is removed while its handle is still known, because the next line
        // overwrites it. Activating twice in a row thus leaves one handler, not two rebuilds for
        // each change.
        Browser->OnSessionsChanged.Remove(SessionsChangedHandle);
        SessionsChangedHandle = Browser->OnSessionsChanged.AddWeakLambda(this, [this] { RebuildSessionList(); });
    }
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    EKPJoinError Reason = EKPJoinError::None;
    FString Message;
    // A failure shown here survives the rebuild below, which writes to the status line only when
    // it is empty.
    if (Coop && Coop->TakeLastFailure(Reason, Message)) SetStatus(Message, true);
    RebuildSessionList();
}

void UKPJoinGameWidget::NativeOnDeactivated()
{
    if (UKPSessionBrowserSubsystem* Browser = GetSessionBrowser())
    {
        Browser->SetWatching(false);
        // Needs the handle, so it comes before the Reset below.
        Browser->OnSessionsChanged.Remove(SessionsChangedHandle);
    }
    SessionsChangedHandle.Reset();
    Super::NativeOnDeactivated();
}

// The build label is information only: whether a row can be joined is decided in
// RebuildSessionList. Ids are compared without regard to case, so "a1f" and "A1F" read as the same
// build.
FString UKPJoinGameWidget::FormatListingRow(const FKPSessionListing& Listing, const FString& CompatId)
{
    return FString::Printf(TEXT("%s  (host %s)  %d/%d  %s  running %s  %s  %s"), *Listing.Name, *Listing.HostName,
                           Listing.Players, Listing.MaxPlayers, *GetAreaLabel(Listing.Area),
                           *KPCoop::FormatDuration(static_cast<double>(Listing.RunningSeconds)),
                           Listing.bPlayerHosted ? TEXT("player's PC") : TEXT("cloud"),
                           Listing.CompatId.Equals(CompatId, ESearchCase::IgnoreCase) ? TEXT("same build") : TEXT("UPDATE REQUIRED"));
}

void UKPJoinGameWidget::RebuildSessionList()
{
    if (!ListBox) return;
    // Cleared before the browser is looked up, so without one the list ends up empty and shows no
    // outdated rows.
    ListBox->ClearChildren();
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    if (!Browser) return;
    const FString Compat = GetCompatId();
    const TArray<FKPSessionListing> Joinable = Browser->GetJoinableSessions();
    for (const FKPSessionListing& Listing : Browser->Sessions)
    {
        // Every known session gets a row, but only those also among the joinable ones, matched by
        // SessionId, get the normal colour and a JOIN button. The rest stay visible but dimmed.
        const bool bJoinable = Joinable.ContainsByPredicate(
            [&Listing](const FKPSessionListing& Other) { return Other.SessionId.Equals(Listing.SessionId, ESearchCase::IgnoreCase); });
        UHorizontalBox* Row = AddRow(ListBox, 4.f);
        AddText(Row, FormatListingRow(Listing, Compat), 13, bJoinable ? KPCoopPalette::Body : KPCoopPalette::Dim, false);
        if (bJoinable)
        {
            // Listing refers into the browser's array, which may change before the click, so the
            // handler keeps its own copy of the address.
            const FString Address = Listing.Address;
            AddChoiceButton(Row, LOCTEXT("JoinRow", "JOIN"))->OnClicked().AddWeakLambda(this, [this, Address] {
                JoinSession(Address, FString());
            });
        }
    }
    if (Browser->Sessions.IsEmpty()) AddText(ListBox, TEXT("(none)"), 13, KPCoopPalette::Dim, true);
    // Fills the line only when it is empty, so a rebuild set off by a list change does not wipe a
    // join error or progress message.
    if (StatusText && StatusText->GetText().IsEmpty()) SetStatus(Browser->GetListStatusText(), false);
}

void UKPJoinGameWidget::RefreshList()
{
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    if (!Browser) return;
    // The rows are not touched here; they are rebuilt when the browser broadcasts
    // OnSessionsChanged.
    Browser->RefreshNow();
    SetStatus(TEXT("Refreshing..."), false);
}

void UKPJoinGameWidget::JoinWithCode()
{
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    if (!Browser) return;
    const FString Code = CodeBox ? CodeBox->GetText().ToString() : FString();
    SetStatus(TEXT("Looking up the code..."), false);
    // The cloud provider looks the code up while it is available; otherwise the local provider is
    // given the same request.
    KPSessionProvider* Provider =
        Browser->GetCloudProvider()->IsAvailable() ? Browser->GetCloudProvider() : Browser->GetLocalProvider();
    TWeakObjectPtr<UKPJoinGameWidget> Self(this);
    // The code travels with the callback because joining needs it besides the address, and the
    // field may have been edited by then. If the screen is gone when the answer comes, nothing is
    // joined.
    Provider->ResolveInviteCode(Code, [Self, Code](bool bOk, const FString& AddressOrError) {
        if (UKPJoinGameWidget* Screen = Self.Get()) Screen->HandleCodeResolved(bOk, AddressOrError, Code);
    });
}

// AddressOrError is an address when bOk is true and otherwise the message to show.
void UKPJoinGameWidget::HandleCodeResolved(bool bOk, const FString& AddressOrError, const FString& Code)
{
    if (bOk)
        JoinSession(AddressOrError, Code);
    else
        SetStatus(AddressOrError, true);
}

void UKPJoinGameWidget::ConnectByAddress()
{
    // A blank field is passed on as an empty string, with no check here; JoinByAddress decides
    // whether the address will do.
    JoinSession(AddressBox ? AddressBox->GetText().ToString() : FString(),
                AddressCodeBox ? AddressCodeBox->GetText().ToString() : FString());
}

void UKPJoinGameWidget::JoinSession(const FString& Address, const FString& InviteCode)
{
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    FString Error;
    if (Coop && Coop->JoinByAddress(Address, InviteCode, Error))
    {
        SetStatus(FString::Printf(TEXT("Joining %s..."), *Address), false);
        return;
    }
    // Error is still empty when there is no client subsystem, as the call above is then skipped.
    // The bad-address text stands in for it, so a failed attempt does not leave the line blank.
    SetStatus(Error.IsEmpty() ? UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::BadAddress).ToString() : Error, true);
}

#undef LOCTEXT_NAMESPACE

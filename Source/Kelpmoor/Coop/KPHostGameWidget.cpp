/*
 * Builds the screen where a player sets up a crew session and hands the result to a session
 * provider. Each choice button pairs a click that sets a member with a test that reads it, so
 * RefreshChoices can work out the selected buttons and the summary line from the members alone.
 * StartHosting gathers those members and the text fields into FKPHostOptions, and the provider's
 * callback leads to HandleHostResult, which joins the returned address when the request went to
 * the cloud provider. bStarting is held from request to callback, so further clicks on start are
 * ignored in between.
 */
#include "Kelpmoor/Coop/KPHostGameWidget.h"

#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionProvider.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cctype>

#define LOCTEXT_NAMESPACE "KPCoopScreens"

KP_BEGIN_CLASS(UKPHostGameWidget)
KP_PROPERTY(NameBox, Plain)
KP_PROPERTY(PortBox, Plain)
KP_PROPERTY(ChoicesText, Plain)
KP_END_CLASS()

void UKPHostGameWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A set NameBox marks the screen as already built; a second pass would append another set of
    // widgets and ChoiceButtons entries. Without a widget tree nothing is built and the field
    // pointers stay null, which is why the methods below test them.
    if (!WidgetTree || NameBox) return;
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    UVerticalBox* Column = BuildFrame(LOCTEXT("HostTitle", "HOST GAME"), FVector2D(760.0, 760.0));
    // The members take the configured defaults before any button exists, because the
    // RefreshChoices at the end shows whatever they hold by then.
    SpendingMode = Settings->DefaultSpendingMode;
    bSoftPlayerCollisions = Settings->bSoftPlayerCollisions;
    MaxPlayers = Settings->MaxPlayers;
    bUseCloud = Browser && Browser->GetCloudProvider()->IsAvailable();

    AddText(Column, TEXT("Session name"), 14, KPCoopPalette::Body, true);
    NameBox = AddInputField(Column, LOCTEXT("SessionHint", "Session name"),
                            Coop ? FString::Printf(TEXT("%s's crew"), *Coop->GetDisplayName()) : FString(), 0.f);

    // Registers a button with the test that decides whether it looks selected. The test reads the
    // member through this on every refresh, so no button keeps a selected state of its own that
    // could drift from the member.
    auto Track = [this](USorvoMenuButton* Button, TFunction<bool()> IsChosen) {
        Button->bSelectable = true;
        // A chosen button still answers a click (it does nothing new).
        Button->SetIsInteractableWhenSelected(true);
        ChoiceButtons.Add(TPair<USorvoMenuButton*, TFunction<bool()>>(Button, MoveTemp(IsChosen)));
    };
    // Makes one ordinary choice. The click must run Set before RefreshChoices, since the tests
    // read the member Set has just changed; the other way round the buttons would lag one click
    // behind.
    auto Choice = [this, Track](UHorizontalBox* Row, const FText& Label, TFunction<void()> Set, TFunction<bool()> IsChosen) {
        USorvoMenuButton* Button = AddChoiceButton(Row, Label);
        Button->OnClicked().AddWeakLambda(this, [this, Set] {
            Set();
            RefreshChoices();
        });
        Track(Button, MoveTemp(IsChosen));
    };
    UHorizontalBox* Who = AddRow(Column, 8.f);
    AddText(Who, TEXT("Who can join:"), 14, KPCoopPalette::Body, false);
    Choice(Who, LOCTEXT("Public", "PUBLIC"), [this] { bPublic = true; }, [this] { return bPublic; });
    Choice(Who, LOCTEXT("Private", "PRIVATE (INVITE CODE)"), [this] { bPublic = false; }, [this] { return !bPublic; });

    UHorizontalBox* Players = AddRow(Column, 8.f);
    AddText(Players, TEXT("Players:"), 14, KPCoopPalette::Body, false);
    for (int32 Count = 2; Count <= 6; ++Count)
    {
        // Count is captured by value so each button keeps its own number after the loop has moved
        // on.
        Choice(Players, FText::AsNumber(Count), [this, Count] { MaxPlayers = Count; }, [this, Count] { return MaxPlayers == Count; });
    }

    // Three areas a row, so the longer names stay inside the panel.
    UHorizontalBox* AreaRow = AddRow(Column, 8.f);
    AddText(AreaRow, TEXT("Area:"), 14, KPCoopPalette::Body, false);
    for (int32 Index = 0; Index < Settings->Areas.Num(); ++Index)
    {
        // With five areas, indices 0 to 2 share the labelled row and index 3 starts a second one
        // for 3 and 4. The Index > 0 test keeps the first area beside its label.
        if (Index > 0 && Index % 3 == 0) AreaRow = AddRow(Column, 8.f);
        Choice(AreaRow, FText::AsCultureInvariant(GetAreaLabel(Settings->Areas[Index])), [this, Index] { AreaIndex = Index; },
               [this, Index] { return AreaIndex == Index; });
    }

    UHorizontalBox* Spending = AddRow(Column, 8.f);
    AddText(Spending, TEXT("Spending:"), 14, KPCoopPalette::Body, false);
    for (const TPair<FText, EKPSpendingMode>& Mode :
         {TPair<FText, EKPSpendingMode>(LOCTEXT("SpendAny", "OWN TRUCK"), EKPSpendingMode::AnyoneOwnTruck),
          TPair<FText, EKPSpendingMode>(LOCTEXT("SpendHost", "HOST APPROVES"), EKPSpendingMode::HostApproves),
          TPair<FText, EKPSpendingMode>(LOCTEXT("SpendShared", "SHARED ONLY"), EKPSpendingMode::SharedItemsOnly)})
    {
        // Mode refers into a temporary list that is gone once the loop ends, so the handlers
        // capture this copy of the value instead.
        const EKPSpendingMode Value = Mode.Value;
        Choice(Spending, Mode.Key, [this, Value] { SpendingMode = Value; }, [this, Value] { return SpendingMode == Value; });
    }

    UHorizontalBox* Collisions = AddRow(Column, 8.f);
    AddText(Collisions, TEXT("Truck collisions:"), 14, KPCoopPalette::Body, false);
    Choice(Collisions, LOCTEXT("Soft", "SOFT (PASS THROUGH)"), [this] { bSoftPlayerCollisions = true; },
           [this] { return bSoftPlayerCollisions; });
    Choice(Collisions, LOCTEXT("Hard", "SOLID"), [this] { bSoftPlayerCollisions = false; }, [this] { return !bSoftPlayerCollisions; });

    UHorizontalBox* Server = AddRow(Column, 8.f);
    AddText(Server, TEXT("Server:"), 14, KPCoopPalette::Body, false);
    // The cloud button does not go through Choice because its click can be refused:
    // SelectCloudServer decides what bUseCloud becomes. Track still gives it the same selected
    // look as the others.
    USorvoMenuButton* Cloud = AddChoiceButton(Server, LOCTEXT("Cloud", "CLOUD (RUNS FOR HOURS)"));
    Cloud->OnClicked().AddWeakLambda(this, [this] { SelectCloudServer(); });
    Track(Cloud, [this] { return bUseCloud; });
    Choice(Server, LOCTEXT("ThisPC", "THIS PC"), [this] { bUseCloud = false; }, [this] { return !bUseCloud; });
    AddText(Server, TEXT("Port"), 14, KPCoopPalette::Body, false);
    PortBox = AddInputField(Server, LOCTEXT("PortHint", "7777"), FString::FromInt(Settings->DefaultPort), 90.f);

    ChoicesText = AddText(Column, FString(), 13, KPCoopPalette::Accent, true);
    StatusText = AddText(Column, FString(), 13, KPCoopPalette::Accent, true);
    StartButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Start", "START SESSION"));
    StartButton->SetGoStyle();
    StartButton->OnClicked().AddWeakLambda(this, [this] { StartHosting(); });
    SorvoUI::CreateMenuButton(this, Column, LOCTEXT("HostBack", "Back"))->OnClicked().AddWeakLambda(this, [this] { PopCoopScreen(); });
    // Runs last, when every button is registered and ChoicesText exists, so the first display
    // already matches the defaults.
    RefreshChoices();
}

FString UKPHostGameWidget::GetChosenArea() const
{
    const TArray<FString>& Areas = GetDefault<UKPCoopSettings>()->Areas;
    return Areas.IsValidIndex(AreaIndex) ? Areas[AreaIndex] : FString(TEXT("L_World"));
}

void UKPHostGameWidget::RefreshChoices()
{
    // Every test is run again, not just the clicked button's, so the button chosen before in the
    // same row is deselected in the same pass.
    for (const TPair<USorvoMenuButton*, TFunction<bool()>>& Choice : ChoiceButtons)
        if (IsValid(Choice.Key)) Choice.Key->SetIsSelected(Choice.Value(), false);
    if (!ChoicesText) return;
    FString Text = FString::Printf(
        TEXT("%s, up to %d players, %s, %s, %s collisions, on %s."),
        bPublic ? TEXT("Public") : TEXT("Private (invite code shown in the session)"), MaxPlayers, *GetChosenArea(),
        *KPCoop::GetSpendingModeName(SpendingMode), bSoftPlayerCollisions ? TEXT("soft") : TEXT("solid"),
        bUseCloud ? TEXT("a cloud server (keeps running when you leave, ends when the last player leaves)")
                  : TEXT("this PC (the session ends when you leave; others need your port open: UDP)"));
    // Only a public session on this PC needs a word about the list; for a private or cloud session
    // the summary ends with the sentence above.
    if (!bUseCloud && bPublic)
    {
        Text += UKPSessionBrowserSubsystem::GetServiceUrl().IsEmpty()
                    ? TEXT(" Not in the public list: no session service is set up (friends join by address or invite code).")
                    : TEXT(" Listed in the public list at your PC's internet address while you host.");
    }
    ChoicesText->SetText(FText::AsCultureInvariant(Text));
}

void UKPHostGameWidget::SelectCloudServer()
{
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    // Availability is asked again at the click, since it may have changed after the screen was
    // built. On refusal bUseCloud becomes false, so the refresh below shows THIS PC selected
    // beside the error.
    bUseCloud = Browser && Browser->GetCloudProvider()->IsAvailable();
    if (!bUseCloud) SetStatus(UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::ServiceUnavailable).ToString(), true);
    RefreshChoices();
}

int32 UKPHostGameWidget::ReadPort(const FString& Text)
{
    int64 Port = 0;
    for (const char C : Text.Std())
    {
        // The cast matters: isdigit is undefined for negative values, which bytes of non-ASCII
        // text have where char is signed. Reading stops at the first non-digit, so "7777abc" gives
        // 7777.
        if (!std::isdigit(static_cast<unsigned char>(C))) break;
        // Capping at each step keeps a long run of digits from overflowing: from 1000000 the next
        // step reaches at most 10000009 before it is cut back.
        Port = FMath::Min<int64>(Port * 10 + (C - '0'), 1000000);
    }
    // "70000" passes the loop unchanged and becomes 65535 here, while "abc" and an empty field
    // arrive as 0 and take the default port below.
    Port = FMath::Min<int64>(Port, 65535);
    return Port < 2 ? GetDefault<UKPCoopSettings>()->DefaultPort : static_cast<int32>(Port);
}

void UKPHostGameWidget::StartHosting()
{
    if (bStarting) return;
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    UKPSessionBrowserSubsystem* Browser = GetSessionBrowser();
    // Both are checked before bStarting is set; returning after that would leave the flag up with
    // no callback to clear it.
    if (!Coop || !Browser) return;
    FKPHostOptions Options;
    Options.Name = NameBox ? NameBox->GetText().ToString() : FString();
    Options.bPublic = bPublic;
    Options.MaxPlayers = MaxPlayers;
    Options.SpendingMode = SpendingMode;
    Options.bSoftPlayerCollisions = bSoftPlayerCollisions;
    Options.Area = GetChosenArea();
    Options.Port = ReadPort(PortBox ? PortBox->GetText().ToString() : FString());
    // Set before the request, so that a provider answering from inside RequestHostedSession has
    // its result clear the flag afterwards and not before.
    bStarting = true;
    // The server buttons still work while the request is pending, so the callback carries the
    // choice it was made with, not the current bUseCloud.
    const bool bCloud = bUseCloud;
    SetStatus(bCloud ? TEXT("Starting a server for your crew (about a minute)...") : TEXT("Opening the session on this PC..."), false);
    // The answer may come after this screen is gone; the weak pointer then yields null and the
    // answer is dropped.
    TWeakObjectPtr<UKPHostGameWidget> Self(this);
    KPSessionProvider* Provider = bCloud ? Browser->GetCloudProvider() : Browser->GetLocalProvider();
    Provider->RequestHostedSession(Options, [Self, bCloud](bool bOk, const FString& AddressOrError) {
        if (UKPHostGameWidget* Screen = Self.Get()) Screen->HandleHostResult(bOk, AddressOrError, bCloud);
    });
}

void UKPHostGameWidget::HandleHostResult(bool bOk, const FString& AddressOrError, bool bCloud)
{
    // Cleared before either outcome is handled, so the player can start again after a failure.
    bStarting = false;
    if (!bOk)
    {
        SetStatus(AddressOrError, true);
        return;
    }
    // A session on this PC needs no join by address from here. For the cloud, AddressOrError now
    // holds the server's address, and the invite code comes from the client subsystem because this
    // screen has no field for one.
    if (!bCloud) return;
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    FString Error;
    if (Coop && !Coop->JoinByAddress(AddressOrError, Coop->InviteCode, Error)) SetStatus(Error, true);
}

#undef LOCTEXT_NAMESPACE

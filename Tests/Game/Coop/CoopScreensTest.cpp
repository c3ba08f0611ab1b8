// The co-op screens on the main menu: the kit's frame, gaps and colours, the multiplayer menu's name,
// failures and rejoin, the host screen's choices and start, and the join screen's list.
#include <gtest/gtest.h>

#include "Engine/Core/DateTime.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/EditableTextBase.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPHostGameWidget.h"
#include "Kelpmoor/Coop/KPJoinGameWidget.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionProvider.h"
#include "Kelpmoor/UI/BugReportWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/FakeSessionService.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

#include <chrono>
#include <thread>

namespace
{
// Gives write access to the class default object that GetDefault returns everywhere in this
// process. A change therefore outlasts the test that makes it, and each test has to put the old
// value back.
UKPCoopSettings* MutableCoopSettings()
{
    return const_cast<UKPCoopSettings*>(GetDefault<UKPCoopSettings>());
}

// Runs a game on the main menu for one test. The raw pointers belong to the game instance inside
// Play, so they are good for as long as this object lives.
struct FCoopScreens
{
    FCoopScreens()
    {
        // Comes before the level is opened, so that the game starts with the test's own saved
        // directory and not with a name or token left by something else.
        UseOwnSavedDir();
        Play.OpenLevel(TEXT("L_MainMenu"));
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
        Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    }
    // Opens a screen of type T and steps the game once so that it is up before the test looks at
    // it. Returns null when the pushed screen isn't a T.
    template <typename T>
    T* Push()
    {
        T* Screen = Cast<T>(UI->PushScreen(T::StaticClass()));
        Play.Step(1);
        return Screen;
    }
    FPlayTest Play;
    USorvoUISubsystem* UI = nullptr;
    UKPCoopClientSubsystem* Coop = nullptr;
    UKPSessionBrowserSubsystem* Browser = nullptr;
};

FLinearColor TextColour(const UCommonTextBlock* Text)
{
    return Text->ColorAndOpacity.SpecifiedColor;
}

// A widget whose slot has no such padding gives -1 on all sides. No expected gap is negative, so
// the comparison fails with a readable number instead of a crash.
FMargin SlotPadding(const UWidget* Widget)
{
    const UAlignedSlot* Slot = Cast<UAlignedSlot>(Widget->Slot);
    return Slot ? Slot->GetPadding() : FMargin(-1.f, -1.f, -1.f, -1.f);
}

// A null button, or one whose label block doesn't exist, gives an empty string.
FString ButtonLabel(const USorvoMenuButton* Button)
{
    return Button && Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : FString();
}

// The choice buttons of a row, by label.
TArray<FString> RowButtonLabels(const UHorizontalBox* Row)
{
    TArray<FString> Labels;
    // The row's caption is a text and not a button, so it adds no label; the labels come out in
    // child order.
    for (int32 Index = 0; Index < Row->GetChildrenCount(); ++Index)
        if (const USorvoMenuButton* Button = Cast<USorvoMenuButton>(Row->GetChildAt(Index))) Labels.Add(ButtonLabel(Button));
    return Labels;
}

// Makes a listing whose chance of being joined depends on the arguments: with MaxPlayers 6,
// passing 6 players makes it full, bPublic false hides it, and a Compat other than GetCompatId()
// makes it another build. Id also serves as the name that the rows show.
FKPSessionListing JoinListing(const TCHAR* Id, int32 Players, bool bPublic, const FString& Compat)
{
    FKPSessionListing Out;
    Out.SessionId = Id;
    Out.Name = Id;
    Out.HostName = TEXT("Ann");
    Out.Area = TEXT("L_World");
    Out.Address = TEXT("127.0.0.1:7777");
    Out.Players = Players;
    Out.MaxPlayers = 6;
    Out.bPublic = bPublic;
    Out.CompatId = Compat;
    Out.RunningSeconds = 75;
    Out.bPlayerHosted = true;
    Out.LastHeartbeatUnix = FDateTime::UtcNow().ToUnixTimestamp();
    return Out;
}
} // namespace

// Measures the frame, gaps and colours on the multiplayer menu, then the code field and list on
// the join screen. The column's children are found by position, so adding or moving a widget near
// the top of the menu means changing the indices here.
TEST(CoopScreenKit, TheFrameTheGapsAndTheColoursAreTheSameOnEveryScreen)
{
    FCoopScreens Screens;
    UKPMultiplayerMenuWidget* Menu = Screens.Push<UKPMultiplayerMenuWidget>();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->GetWidgetFromName(FName(TEXT("RootCanvas"))), Menu->GetRootWidget());
    const UBorder* Dim = Cast<UBorder>(Menu->GetWidgetFromName(FName(TEXT("Dim"))));
    const UBorder* Panel = Cast<UBorder>(Menu->GetWidgetFromName(FName(TEXT("Panel"))));
    UVerticalBox* Column = Cast<UVerticalBox>(Menu->GetWidgetFromName(FName(TEXT("Column"))));
    // The pointers are dereferenced below, so a missing or renamed widget has to stop the test
    // here.
    ASSERT_TRUE(Dim && Panel && Column);
    EXPECT_EQ(Dim->Background.TintColor.SpecifiedColor, FLinearColor(0.f, 0.f, 0.f, 0.75f));
    EXPECT_EQ(Panel->Background.TintColor.SpecifiedColor, FLinearColor(0.04f, 0.04f, 0.04f, 0.97f));
    const UCanvasPanelSlot* PanelSlot = Cast<UCanvasPanelSlot>(Panel->Slot);
    ASSERT_NE(PanelSlot, nullptr);
    EXPECT_EQ(PanelSlot->GetSize(), FVector2D(640.0, 640.0));
    // With auto size on, the panel would follow its content and the 640 by 640 above would not
    // hold.
    EXPECT_FALSE(PanelSlot->GetAutoSize());

    // The title 12 below, texts 4, fields 8, rows their own gap; in a row a text keeps 10 after it,
    // a button 8, both centred.
    const UCommonTextBlock* Title = Cast<UCommonTextBlock>(Column->GetChildAt(0));
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->GetText().ToString(), TEXT("MULTIPLAYER"));
    EXPECT_EQ(TextColour(Title), KPCoopPalette::Accent);
    EXPECT_FLOAT_EQ(Title->GetFont().Size, 22.f);
    EXPECT_EQ(SlotPadding(Title).Bottom, 12.f);
    EXPECT_EQ(SlotPadding(Column->GetChildAt(1)).Bottom, 4.f);
    const UHorizontalBox* NameRow = Cast<UHorizontalBox>(Column->GetChildAt(3));
    ASSERT_NE(NameRow, nullptr);
    EXPECT_EQ(SlotPadding(NameRow).Bottom, 8.f);
    EXPECT_EQ(SlotPadding(NameRow->GetChildAt(0)).Right, 10.f);
    // The name field sits inside a size box, and that box, not the field, is the row's child and
    // holds the width.
    const USizeBox* NameSize = Cast<USizeBox>(NameRow->GetChildAt(1));
    ASSERT_NE(NameSize, nullptr);
    EXPECT_FLOAT_EQ(NameSize->WidthOverride, 260.f);
    EXPECT_EQ(SlotPadding(NameRow->GetChildAt(2)).Right, 8.f);
    EXPECT_EQ(Cast<UHorizontalBoxSlot>(NameRow->GetChildAt(2)->Slot)->VerticalAlignment, VAlign_Center);
    EXPECT_EQ(Menu->NameBox->ForegroundColor, FLinearColor(0.05f, 0.05f, 0.05f, 1.f));

    // The second argument says whether the text is an error, and it alone decides the colour.
    Menu->SetStatus(TEXT("no"), true);
    EXPECT_EQ(TextColour(Menu->StatusText), KPCoopPalette::Error);
    Menu->SetStatus(TEXT("yes"), false);
    EXPECT_EQ(TextColour(Menu->StatusText), KPCoopPalette::Accent);

    // The join screen's code field of width 220 and its list's scroll area, 10 below.
    UKPJoinGameWidget* Join = Screens.Push<UKPJoinGameWidget>();
    ASSERT_NE(Join, nullptr);
    EXPECT_FLOAT_EQ(Cast<USizeBox>(Join->CodeBox->Slot->Parent)->WidthOverride, 220.f);
    // Two steps up from the list: its parent is the scrolling widget, and that one's parent is the
    // size box that carries the height and the gap below.
    const UWidget* ScrollArea = Join->ListBox->Slot->Parent->Slot->Parent;
    EXPECT_EQ(SlotPadding(ScrollArea).Bottom, 10.f);
    EXPECT_FLOAT_EQ(Cast<USizeBox>(ScrollArea)->HeightOverride, 300.f);
}

// Checks the state without a token first, then the name, then the failure left by the last
// session. The menu is pushed again for each failure because that is when it picks the failure up.
TEST(CoopMultiplayerMenu, NamesFailuresAndRejoinShowAsThePlayerNeedsThem)
{
    FCoopScreens Screens;
    UKPMultiplayerMenuWidget* Menu = Screens.Push<UKPMultiplayerMenuWidget>();
    ASSERT_NE(Menu, nullptr);
    EXPECT_TRUE(WidgetShowsText(Menu, TEXT("Build ") + GetCompatId()));
    EXPECT_EQ(Menu->ReconnectButton->GetVisibility(), ESlateVisibility::Collapsed) << "no token: no rejoin, and no space";

    // A name of blanks counts as no name: the default "Driver" is stored, and it is also written
    // back into the field so that the player sees what others will see.
    Menu->NameBox->SetText(FText::FromString(TEXT("   ")));
    Menu->SaveName();
    EXPECT_EQ(Screens.Coop->GetDisplayName(), TEXT("Driver"));
    EXPECT_EQ(Menu->NameBox->GetText().ToString(), TEXT("Driver"));
    EXPECT_EQ(Menu->StatusText->GetText().ToString(), TEXT("You'll show as Driver."));

    // A failure is shown once, in the error colour unless nothing went wrong or the session ended.
    const struct
    {
        // An empty Message means that the standard text for the Reason is expected; a given
        // Message must win over it.
        EKPJoinError Reason;
        const TCHAR* Message;
        bool bError;
    } Failures[] = {{EKPJoinError::None, TEXT("Your place is kept for a rejoin."), false},
                    {EKPJoinError::SessionEnded, TEXT(""), false},
                    {EKPJoinError::Kicked, TEXT(""), true},
                    {EKPJoinError::Unreachable, TEXT(""), true}};
    for (const auto& Case : Failures)
    {
        // The old menu goes first and the failure is set before the new one is pushed, so it is
        // the new menu that finds and shows it.
        Screens.UI->PopScreen();
        Screens.Coop->SetLastFailure(Case.Reason, Case.Message);
        Menu = Screens.Push<UKPMultiplayerMenuWidget>();
        const FString Expected = FString(Case.Message).IsEmpty() ? UKPCoopClientSubsystem::GetJoinErrorText(Case.Reason).ToString()
                                                                 : FString(Case.Message);
        EXPECT_EQ(Menu->StatusText->GetText().ToString(), Expected);
        EXPECT_EQ(TextColour(Menu->StatusText), Case.bError ? KPCoopPalette::Error : KPCoopPalette::Accent) << *Expected;
    }
    Screens.UI->PopScreen();
    // No failure was set since the last push, so an empty status shows that the previous menu used
    // it up.
    Menu = Screens.Push<UKPMultiplayerMenuWidget>();
    EXPECT_TRUE(Menu->StatusText->GetText().IsEmpty()) << "shown once";
    // Six menus were pushed and five popped by now, so a count of 1 means that each closed menu
    // gave up its watch.
    EXPECT_EQ(Screens.Browser->GetWatcherCount(), 1) << "the menu watches while it is up";
}

TEST(CoopMultiplayerMenu, EachMultiplayerButtonGetsTheLiveLabelOnce)
{
    FCoopScreens Screens;
    // Put straight into the browser, so the label can be tested without a service. One player of
    // six on the same build is a session that can be joined.
    Screens.Browser->Sessions = {JoinListing(TEXT("s1"), 1, true, GetCompatId())};
    USorvoMenuButton* First = NewObject<USorvoMenuButton>(Screens.Play.PlayerController());
    USorvoMenuButton* Second = NewObject<USorvoMenuButton>(Screens.Play.PlayerController());
    // These buttons are on no screen, so the test initializes them itself before their labels are
    // used.
    First->Initialize();
    Second->Initialize();
    AnimateMultiplayerButton(First, Screens.Play.World());
    EXPECT_EQ(ButtonLabel(First), TEXT("Multiplayer  (a game is on!)"));
    // A second (or a rebuilt) button has its own label state and is relabelled too.
    AnimateMultiplayerButton(Second, Screens.Play.World());
    EXPECT_EQ(ButtonLabel(Second), TEXT("Multiplayer  (a game is on!)"));
    EXPECT_EQ(GetMultiplayerButtonState(Second), 1);
    // A label set by hand shows whether the next call writes: the state is still 1, so the text
    // must stay. This lets the function be called again and again without rewriting the label.
    Second->SetLabel(FText::FromString(TEXT("kept")));
    AnimateMultiplayerButton(Second, Screens.Play.World());
    EXPECT_EQ(ButtonLabel(Second), TEXT("kept")) << "written only when its state changes";
}

// Goes through the host screen without a service, then with one, public and private, and last
// without areas. The settings are changed directly, so RefreshChoices has to be called before the
// summary is read.
TEST(CoopHostScreen, ChoicesPortsAndTheSummaryFollowTheSettings)
{
    FCoopScreens Screens;
    UKPHostGameWidget* Host = Screens.Push<UKPHostGameWidget>();
    ASSERT_NE(Host, nullptr);
    const int32 Default = GetDefault<UKPCoopSettings>()->DefaultPort;
    // Text that gives no usable number falls back to the default port, and so do 0 and 1. Numbers
    // that are too large are held at 65535, even one of twenty digits that fits no integer type.
    // Reading stops at the first character that isn't a digit, so "7778x" gives 7778.
    const struct
    {
        const TCHAR* Text;
        int32 Port;
    } Ports[] = {{TEXT(""), Default}, {TEXT("abc"), Default}, {TEXT("0"), Default}, {TEXT("1"), Default},
                 {TEXT("70000"), 65535}, {TEXT("7778"), 7778}, {TEXT("7778x"), 7778}, {TEXT("99999999999999999999"), 65535}};
    for (const auto& Case : Ports)
        EXPECT_EQ(UKPHostGameWidget::ReadPort(Case.Text), Case.Port) << *FString(Case.Text);

    EXPECT_EQ(Host->PortBox->GetText().ToString(), FString::FromInt(Default));
    EXPECT_FALSE(Host->bUseCloud) << "no service: this PC";
    const FString Summary = Host->ChoicesText->GetText().ToString();
    // Only the start and the end of the summary are pinned; the part between them follows the
    // other choices.
    EXPECT_TRUE(Summary.StartsWith(TEXT("Public, up to 6 players, L_World, "))) << *Summary;
    EXPECT_TRUE(Summary.EndsWith(TEXT(" Not in the public list: no session service is set up (friends join by address or invite code)."))) << *Summary;
    // Without a service the choice is refused: the flag stays false and the status says why.
    Host->SelectCloudServer();
    EXPECT_FALSE(Host->bUseCloud);
    EXPECT_EQ(Host->StatusText->GetText().ToString(), UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::ServiceUnavailable).ToString());
    EXPECT_EQ(TextColour(Host->StatusText), KPCoopPalette::Error);
    EXPECT_TRUE(WidgetShowsText(Host, TEXT("MegaIndustrialRegion")));
    EXPECT_FALSE(WidgetShowsText(Host, TEXT("L_MegaIndustrialRegion"))) << "areas without L_";

    // The .invalid ending is reserved and never resolves, so no real server can answer. The
    // summary only needs the address to be set.
    MutableCoopSettings()->SessionServiceUrl = TEXT("https://sessions.invalid");
    Host->RefreshChoices();
    EXPECT_TRUE(Host->ChoicesText->GetText().ToString().EndsWith(TEXT(" Listed in the public list at your PC's internet address while you host.")));
    // A private session has no sentence about the public list, so the summary now ends with the
    // one about this PC.
    Host->bPublic = false;
    Host->RefreshChoices();
    EXPECT_TRUE(Host->ChoicesText->GetText().ToString().EndsWith(TEXT("on this PC (the session ends when you leave; others need your port open: UDP).")));
    // Emptied again because the settings object is shared with the tests that follow.
    MutableCoopSettings()->SessionServiceUrl.Empty();

    // No areas: no area buttons, and L_World is named and asked for.
    const TArray<FString> Areas = GetDefault<UKPCoopSettings>()->Areas;
    MutableCoopSettings()->Areas.Empty();
    // A new game and a new screen are needed, because the first host screen was already built with
    // its area buttons.
    FCoopScreens Fresh;
    Host = Fresh.Push<UKPHostGameWidget>();
    // Put back as soon as the screen is built and before the checks, so that the empty list
    // doesn't reach other tests.
    MutableCoopSettings()->Areas = Areas;
    EXPECT_EQ(Host->GetChosenArea(), TEXT("L_World"));
    EXPECT_TRUE(Host->ChoicesText->GetText().ToString().Contains(TEXT("players, L_World,")));
    UVerticalBox* Column = Cast<UVerticalBox>(Host->GetWidgetFromName(FName(TEXT("Column"))));
    for (int32 Index = 0; Index < Column->GetChildrenCount(); ++Index)
    {
        const UHorizontalBox* Row = Cast<UHorizontalBox>(Column->GetChildAt(Index));
        // The area row is known by its caption and the other rows are passed over. The cast is
        // there because the helper takes a widget that isn't const.
        if (Row && WidgetShowsText(const_cast<UHorizontalBox*>(Row), TEXT("Area:"))) { EXPECT_TRUE(RowButtonLabels(Row).IsEmpty()); }
    }
}

TEST(CoopHostScreen, StartingTwiceSendsOneRequestAndAFailureCanBeTriedAgain)
{
    FFakeService Service;
    // The message the player sees has to come from the "error" field of this body, not from the
    // status code.
    Service.Answer("POST /sessions/host", 503, "{\"error\": \"maintenance\"}");
    // Set before the screen is pushed, because the screen decides between cloud and this PC as it
    // opens.
    MutableCoopSettings()->SessionServiceUrl = Service.Base();
    {
        // The inner scope ends the game before the service address is cleared and before the fake
        // service goes away.
        FCoopScreens Screens;
        UKPHostGameWidget* Host = Screens.Push<UKPHostGameWidget>();
        EXPECT_TRUE(Host->bUseCloud) << "a service: a cloud server by default";
        Host->StartHosting();
        // The game isn't stepped between the two calls, so the first request is still open and
        // this one must do nothing.
        Host->StartHosting();
        EXPECT_EQ(Host->StatusText->GetText().ToString(), TEXT("Starting a server for your crew (about a minute)..."));
        // The reply comes over a real socket, so each check sleeps 2 ms to let real time pass
        // while the game steps. bStarting going back to false is what allows another try.
        EXPECT_TRUE(Screens.Play.StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return !Host->bStarting;
        }, 3000));
        // Counted after the start has ended, when a second request would have been seen too.
        EXPECT_EQ(Service.CountSeen("POST /sessions/host"), 1);
        EXPECT_EQ(Host->StatusText->GetText().ToString(), TEXT("maintenance"));
        EXPECT_EQ(TextColour(Host->StatusText), KPCoopPalette::Error);
    }
    MutableCoopSettings()->SessionServiceUrl.Empty();
}

TEST(CoopHostScreen, HostingOnThisPcReportsThePortAsAsked)
{
    FCoopScreens Screens;
    FKPHostOptions Options;
    Options.Area = TEXT("L_World");
    // Unlike ReadPort, which turns "0" into the default port, the provider must pass 0 through
    // unchanged.
    Options.Port = 0;
    bool bOk = false;
    FString Result;
    // The callback writes to locals by reference and the checks follow without a step, so the
    // provider has to answer before this call returns.
    Screens.Browser->GetLocalProvider()->RequestHostedSession(Options, [&](bool bDone, const FString& Text) {
        bOk = bDone;
        Result = Text;
    });
    EXPECT_TRUE(bOk) << *Result;
    EXPECT_EQ(Result, TEXT("listen:0"));
}

// Starts from the empty list without a service, then gives the browser one session that can be
// joined and one for each reason against it: full, not public, and another build.
TEST(CoopJoinScreen, RowsOfSessionsThatCannotBeJoinedAreDimAndHaveNoJoinButton)
{
    FCoopScreens Screens;
    UKPJoinGameWidget* Join = Screens.Push<UKPJoinGameWidget>();
    ASSERT_NE(Join, nullptr);
    EXPECT_EQ(Join->StatusText->GetText().ToString(),
              TEXT("The public session list is off in this build (no session service). Join by address or host on your PC."));
    EXPECT_TRUE(WidgetShowsText(Join->ListBox, TEXT("(none)")));

    const FString Compat = GetCompatId();
    Screens.Browser->Sessions = {JoinListing(TEXT("Bar crew"), 2, true, Compat), JoinListing(TEXT("Full crew"), 6, true, Compat),
                                 JoinListing(TEXT("Hidden crew"), 1, false, Compat), JoinListing(TEXT("Old crew"), 1, true, TEXT("0.9+abc"))};
    // The sessions were set behind the screen's back, so the rows are rebuilt by hand.
    Join->RebuildSessionList();
    // Four rows also means that the "(none)" line is gone, and the loop below may index up to 3.
    ASSERT_EQ(Join->ListBox->GetChildrenCount(), 4);
    // The row shows 75 seconds as whole minutes, "1m", and the area L_World without its "L_".
    const TCHAR* Rows[] = {TEXT("Bar crew  (host Ann)  2/6  World  running 1m  player's PC  same build"),
                           TEXT("Full crew  (host Ann)  6/6  World  running 1m  player's PC  same build"),
                           TEXT("Hidden crew  (host Ann)  1/6  World  running 1m  player's PC  same build"),
                           TEXT("Old crew  (host Ann)  1/6  World  running 1m  player's PC  UPDATE REQUIRED")};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        const UHorizontalBox* Row = Cast<UHorizontalBox>(Join->ListBox->GetChildAt(Index));
        ASSERT_NE(Row, nullptr);
        const UCommonTextBlock* Text = Cast<UCommonTextBlock>(Row->GetChildAt(0));
        EXPECT_EQ(Text->GetText().ToString(), Rows[Index]);
        EXPECT_EQ(TextColour(Text), Index == 0 ? KPCoopPalette::Body : KPCoopPalette::Dim);
        // RowButtonLabels collects nothing but buttons, so an empty list means that the row has no
        // button at all, not a disabled one.
        EXPECT_EQ(RowButtonLabels(Row), Index == 0 ? TArray<FString>{TEXT("JOIN")} : TArray<FString>{});
        EXPECT_EQ(SlotPadding(Row).Bottom, 4.f);
    }

    // An address the client refuses shows why; a code without a service needs an address.
    Join->JoinSession(TEXT("not an address"), FString());
    EXPECT_EQ(TextColour(Join->StatusText), KPCoopPalette::Error);
    EXPECT_FALSE(Join->StatusText->GetText().IsEmpty());
    // A code isn't an address, and without a service nothing can turn it into one, so the player
    // is told what to type instead.
    Join->CodeBox->SetText(FText::FromString(TEXT("K7MQ2X")));
    Join->JoinWithCode();
    EXPECT_EQ(Join->StatusText->GetText().ToString(), TEXT("Invite codes need the session service; use the host's address (ip:port)."));
}

TEST(CoopHostScreen, EachRowShowsItsChosenButton)
{
    FCoopScreens Screens;
    UKPHostGameWidget* Host = Screens.Push<UKPHostGameWidget>();
    ASSERT_NE(Host, nullptr);
    // Lists the labels of the selected buttons in the order of ChoiceButtons, which follows the
    // rows from top to bottom. With one choice a row, the index in the result is the row's number.
    const auto Chosen = [Host] {
        TArray<FString> Labels;
        for (const auto& Choice : Host->ChoiceButtons)
            if (Choice.Key->GetSelected()) Labels.Add(ButtonLabel(Choice.Key));
        return Labels;
    };
    // Fires the click of the button with this label, as a mouse click would. A label has to belong
    // to one button, since each button that matches is clicked.
    const auto Click = [Host](const TCHAR* Label) {
        for (const auto& Choice : Host->ChoiceButtons)
            if (ButtonLabel(Choice.Key) == Label) Choice.Key->OnClicked().Broadcast();
    };
    // One chosen button a row: who, players, area, spending, collisions, server.
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const TArray<FString> First = Chosen();
    ASSERT_EQ(First.Num(), 6) << *FString::Join(First, TEXT(", "));
    EXPECT_EQ(First[0], TEXT("PUBLIC"));
    // The player limit from the settings is the choice marked at first.
    EXPECT_EQ(First[1], FString::FromInt(Settings->MaxPlayers));
    EXPECT_EQ(First[5], TEXT("THIS PC"));

    Click(TEXT("PRIVATE (INVITE CODE)"));
    Click(TEXT("3"));
    Click(TEXT("SOLID"));
    Click(TEXT("HOST APPROVES"));
    const TArray<FString> Then = Chosen();
    // Still six after four clicks: each click has to clear the old mark in its row as well as set
    // the new one, or there would be ten.
    ASSERT_EQ(Then.Num(), 6) << *FString::Join(Then, TEXT(", "));
    EXPECT_EQ(Then[0], TEXT("PRIVATE (INVITE CODE)"));
    EXPECT_EQ(Then[1], TEXT("3"));
    // The clicks came in another order than the rows; the result goes by row, with spending at 3
    // and collisions at 4.
    EXPECT_EQ(Then[3], TEXT("HOST APPROVES"));
    EXPECT_EQ(Then[4], TEXT("SOLID"));
    EXPECT_TRUE(Host->ChoicesText->GetText().ToString().StartsWith(TEXT("Private (invite code shown in the session), up to 3 players")));
    // Cloud without a service stays on this PC, and so does the mark.
    Click(TEXT("CLOUD (RUNS FOR HOURS)"));
    EXPECT_EQ(Chosen().Last(), TEXT("THIS PC"));
}

// Every text box of the menus keeps the keyboard while it has focus: keys typed as a keyboard types them
// land in it (none reaches a screen's keys or the game), Escape closes the box, not the screen; only the
// next Escape goes back.
TEST(CoopTextEntry, EveryMenuTextBoxOwnsTheKeyboardWhileFocused)
{
    FCoopScreens Screens;
    FScriptedInput Keys;
    // The screen that is on top of the menu stack, or null when there is no root widget or no
    // stack yet.
    const auto TopScreen = [&Screens]() -> UWidget* {
        const USorvoUIRootWidget* Root = Screens.UI->GetRootWidget();
        return Root && Root->MenuStack ? Root->MenuStack->GetActiveWidget() : nullptr;
    };
    for (UClass* ScreenClass : {UKPMultiplayerMenuWidget::StaticClass(), UKPHostGameWidget::StaticClass(),
                                UKPJoinGameWidget::StaticClass(), UBugReportWidget::StaticClass()})
    {
        UCommonActivatableWidget* Screen = Screens.UI->PushScreen(ScreenClass);
        ASSERT_NE(Screen, nullptr) << *ScreenClass->GetName();
        Screens.Play.Step(2);
        TArray<UEditableTextBase*> Boxes;
        Screen->WidgetTree->ForEachWidget([&Boxes](UWidget* W) {
            // Hidden boxes are left out, as a player can't type into them.
            if (UEditableTextBase* Box = Cast<UEditableTextBase>(W); Box && Box->IsVisible()) Boxes.Add(Box);
        });
        // Without this, a screen whose boxes weren't found would pass with nothing tested.
        EXPECT_FALSE(Boxes.IsEmpty()) << *ScreenClass->GetName();
        for (UEditableTextBase* Box : Boxes)
        {
            const FString Where = ScreenClass->GetName() + TEXT(" ") + Box->GetName();
            // Some fields open with text in them, such as the name or the port, and the comparison
            // below needs the typed text alone.
            Box->SetText(FText::GetEmpty());
            Box->SetKeyboardFocus();
            // Letters, a space and a slash: keys that a screen or the game could take for itself
            // if the box let them through. Each one has to end up in the text.
            Keys.TypeKeys(TEXT("kick /help"));
            Screens.Play.Step(1);
            EXPECT_EQ(Box->GetText().ToString(), FString(TEXT("kick /help"))) << *Where;
            Keys.Tap(EKeys::Escape);
            Screens.Play.Step(1);
            // The first Escape may take the focus from the box but must leave the same screen on
            // top.
            EXPECT_EQ(TopScreen(), Screen) << *Where << ": Escape closed the screen, not the box";
            EXPECT_FALSE(Box->HasKeyboardFocus()) << *Where;
        }
        // The loop has taken the focus from each box, so this Escape goes to the screen itself.
        // Closing it also clears the stack for the next screen class.
        Keys.Tap(EKeys::Escape);
        Screens.Play.Step(1);
        EXPECT_NE(TopScreen(), Screen) << *ScreenClass->GetName() << ": Escape without a text box goes back";
    }
}

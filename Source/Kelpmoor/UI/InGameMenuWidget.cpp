/*
 * Builds the pause menu in code and binds its buttons to handlers. NativeOnInitialized lays out
 * one column, picking the solo or the co-op entries; after that the handlers pop the menu, push a
 * screen over it through PushSubScreen, or push a confirm modal whose action runs once the player
 * agrees. bOpeningSubScreen links PushSubScreen with the activation callbacks: it tells
 * NativeOnDeactivated whether the menu was closed or only covered, and so whether the game runs
 * on. The save line is rewritten on activation and after a manual save.
 */
#include "Kelpmoor/UI/InGameMenuWidget.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPCrewScreenWidget.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/BugReportWidget.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "InGameMenu"

KP_BEGIN_CLASS(UInGameMenuWidget)
KP_PROPERTY(MultiplayerButton, Plain)
KP_PROPERTY(DebugStatusText, Plain)
KP_PROPERTY(SaveStatusText, Plain)
KP_END_CLASS()

namespace {
// The autosave interval the save line names; fixed, as players know it.
constexpr int32 AutosaveMinutes = 2;

// Null at any step (no context, no world, no instance) comes back as null, and the two lookups
// below pass it on, so their callers have a single pointer to test.
UGameInstance* InstanceOf(const UObject* Context)
{
    UWorld* World = Context ? Context->GetWorld() : nullptr;
    return World ? World->GetGameInstance() : nullptr;
}

USorvoUISubsystem* UIOf(const UObject* Context)
{
    UGameInstance* Instance = InstanceOf(Context);
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

USorvoSaveSubsystem* SaveOf(const UObject* Context)
{
    UGameInstance* Instance = InstanceOf(Context);
    return Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
}
} // namespace

UInGameMenuWidget::UInGameMenuWidget()
{
    bAllowBackNavigation = true;
    // The code here only lifts the pause, in NativeOnDeactivated; setting it is left to the base
    // class through this flag.
    bPausesGame = true;
}

void UInGameMenuWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ButtonColumn doubles as the "already built" mark: a second pass would add a second set of
    // widgets and buttons.
    if (!WidgetTree || ButtonColumn)
        return;

    // Black at 0.6 alpha keeps the halted driving view visible behind the panel.
    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.6f)));
    UCanvasPanel* Canvas = SorvoUI::BuildMenuCanvas(this, Dim);

    // One panel in the middle holds the title, the buttons and the save line under them, so that the
    // whole menu fits a 720-high window and nothing is drawn over a button.
    UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.92f), 10.f,
                                              FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Panel->SetPadding(FMargin(24.f, 18.f, 24.f, 18.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // Anchor and alignment are both 0.5, so the panel's own centre sits on the screen's centre and
    // it grows evenly up and down with its content: 400 high in a 720-high window, it spans 160 to
    // 560.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);
    USizeBox* PanelWidth = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("PanelWidth")));
    // The width is fixed so that the long co-op save sentences wrap instead of stretching the
    // panel. With the 24 of padding on both sides the panel comes to 408 units.
    PanelWidth->SetWidthOverride(360.f);
    Panel->SetContent(PanelWidth);
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    PanelWidth->SetContent(Column);

    UCommonTextBlock* Title =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("TitleText")));
    Title->SetText(LOCTEXT("Title", "PAUSED"));
    Title->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* TitleSlot = Column->AddChildToVerticalBox(Title);
    TitleSlot->SetHorizontalAlignment(HAlign_Fill);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 14.f));

    ButtonColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ButtonColumn")));
    Column->AddChildToVerticalBox(ButtonColumn)->SetHorizontalAlignment(HAlign_Fill);

    SaveStatusText =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("SaveStatusText")));
    SaveStatusText->SetJustification(ETextJustify::Center);
    SaveStatusText->SetAutoWrapText(true);
    // The font is read, changed and set back, so only the size differs from the text block's
    // default.
    FSlateFontInfo StatusFont = SaveStatusText->GetFont();
    StatusFont.Size = 14.f;
    SaveStatusText->SetFont(StatusFont);
    SaveStatusText->SetColorAndOpacity(FSlateColor(FLinearColor(0.75f, 0.75f, 0.75f, 1.f)));
    UVerticalBoxSlot* StatusSlot = Column->AddChildToVerticalBox(SaveStatusText);
    StatusSlot->SetHorizontalAlignment(HAlign_Fill);
    StatusSlot->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));

    // The layout is fixed here for the life of this instance (the stack may hand it out again later).
    const bool bCoop = KPCoop::IsCoopWorld(GetWorld());
    // Closer than a menu column's usual spacing: eight buttons fit a 720-high window.
    auto Add = [this](const FText& Label, void (UInGameMenuWidget::*Handler)()) {
        // The new button is returned because two of them are needed later: Resume takes the focus
        // and Multiplayer is animated in NativeTick. The others are reachable only through the
        // column.
        return SorvoUI::AddMenuButton(this, ButtonColumn, Label, FSimpleDelegate::CreateUObject(this, Handler), 6.f);
    };

    // Solo play ends up with eight entries. Co-op has six: Resume, Crew, Options, Bug Report,
    // Leave Session and Quit.
    ResumeButton = Add(LOCTEXT("Resume", "Resume"), &UInGameMenuWidget::HandleResumeClicked);
    if (bCoop)
        Add(LOCTEXT("Crew", "Crew, Ledger & Host (F6)"), &UInGameMenuWidget::HandleCrewClicked);
    else
    {
        Add(LOCTEXT("Save", "Save Game"), &UInGameMenuWidget::HandleSaveClicked);
        MultiplayerButton = Add(LOCTEXT("Multiplayer", "Multiplayer"), &UInGameMenuWidget::HandleMultiplayerClicked);
    }
    Add(LOCTEXT("Options", "Options"), &UInGameMenuWidget::HandleOptionsClicked);
    if (!bCoop)
    {
        // The currency's name comes from the settings object; without one the text is empty and
        // the label shrinks to the word "Shop".
        const UPremiumShopSettings* ShopSettings = GetDefault<UPremiumShopSettings>();
        const FText Currency = ShopSettings ? ShopSettings->CurrencyName : FText::GetEmpty();
        Add(FText::Format(LOCTEXT("Shop", "{0} Shop"), Currency), &UInGameMenuWidget::HandleShopClicked);
    }
    Add(LOCTEXT("BugReport", "Bug Report"), &UInGameMenuWidget::HandleBugReportClicked);
    if (bCoop)
        Add(LOCTEXT("LeaveSession", "Leave Session"), &UInGameMenuWidget::HandleLeaveSessionClicked);
    else
        Add(LOCTEXT("MainMenu", "Return to Main Menu"), &UInGameMenuWidget::HandleReturnToMainMenuClicked);
    Add(LOCTEXT("Quit", "Quit to Desktop"), &UInGameMenuWidget::HandleQuitClicked);
}

void UInGameMenuWidget::HandleResumeClicked()
{
    // No unpause is needed here: popping deactivates the menu, and NativeOnDeactivated finds
    // bOpeningSubScreen false and lets the game run.
    if (USorvoUISubsystem* UI = UIOf(this))
        UI->PopScreen();
}

bool UInGameMenuWidget::PushSubScreen(UClass* ScreenClass)
{
    // Set before the push: the push deactivates this menu, which must not unpause the game.
    bOpeningSubScreen = true;
    USorvoUISubsystem* UI = UIOf(this);
    // A missing subsystem or a null class gives null here and takes the same failure path as a
    // push that opened nothing.
    UCommonActivatableWidget* Opened = UI && ScreenClass ? UI->PushScreen(ScreenClass) : nullptr;
    // Only a screen of the requested class counts as opened; any other result is treated as a
    // failure.
    if (!Opened || !Opened->IsA(ScreenClass))
    {
        // Left set, the flag would make the next Resume look like a covering by another screen,
        // and the game would stay paused with no menu showing.
        bOpeningSubScreen = false;
        return false;
    }
    // On success the flag stays set for as long as the other screen covers the menu;
    // NativeOnActivated clears it on the way back.
    return true;
}

void UInGameMenuWidget::HandleCrewClicked()
{
    PushSubScreen(UKPCrewScreenWidget::StaticClass());
}

void UInGameMenuWidget::HandleSaveClicked()
{
    if (USorvoSaveSubsystem* Save = SaveOf(this))
        Save->SaveGameNow();
    // Reads the save time again straight after the request, so a new stamp shows without closing
    // and reopening the menu.
    RefreshSaveStatus();
}

void UInGameMenuWidget::HandleMultiplayerClicked()
{
    PushSubScreen(UKPMultiplayerMenuWidget::StaticClass());
}

void UInGameMenuWidget::HandleOptionsClicked()
{
    // Looked up by name, as the main menu does.
    UClass* OptionsClass = StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr,
                                           TEXT("/Script/Kelpmoor.OptionsWidget"), nullptr, LOAD_Quiet);
    // Stops before PushSubScreen, so the flag is not touched and the menu stays as it was;
    // LOAD_Quiet leaves the reporting to the warning below.
    if (!OptionsClass)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("InGameMenu: the options screen is not available"));
        return;
    }
    PushSubScreen(OptionsClass);
}

void UInGameMenuWidget::HandleShopClicked()
{
    PushSubScreen(UPremiumShopWidget::StaticClass());
}

void UInGameMenuWidget::HandleBugReportClicked()
{
    PushSubScreen(UBugReportWidget::StaticClass());
}

namespace
{
// The co-op game mode when this machine hosts the session as a listen server, with others in it.
AKPGameModeCoop* HostedSessionWithOthers(const UObject* Context, int32& OutOthers)
{
    // The count is written on every path, so callers may read it even when null is returned.
    OutOthers = 0;
    const UWorld* World = Context ? Context->GetWorld() : nullptr;
    // A client or a standalone game gets no mode here and therefore counts as having no others.
    AKPGameModeCoop* Mode = World && World->GetNetMode() == NM_ListenServer ? AKPGameModeCoop::Get(World) : nullptr;
    // A host alone in the session gets null too. With a count of 2, the caller receives the mode
    // and 2; with 0, null and 0.
    OutOthers = Mode ? Mode->CountOtherCrewMembers() : 0;
    return OutOthers > 0 ? Mode : nullptr;
}

FText OthersText(int32 Others)
{
    // One player has a sentence of its own because the plural differs: 1 gives "the 1 other
    // player", 3 gives "the 3 other players". Callers come here only with a count above zero.
    return Others == 1 ? LOCTEXT("OneOther", "the 1 other player") : FText::Format(LOCTEXT("Others", "the {0} other players"), Others);
}
} // namespace

void UInGameMenuWidget::HandleLeaveSessionClicked()
{
    AskToLeaveSession(this);
}

// Static and driven by From alone, so that another screen can ask the same question without a
// pause menu instance. The world, the UI and the hosting state are all looked up from that object.
void UInGameMenuWidget::AskToLeaveSession(const UObject* From)
{
    USorvoUISubsystem* UI = UIOf(From);
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    // Without a modal there is nobody to confirm, so the session simply goes on.
    if (!Modal)
        return;
    // The answer arrives after this call has returned, when From may already be destroyed, so the
    // lambdas hold it weakly instead of as a bare pointer. The const_cast only fits the pointer
    // type; From is not changed here.
    const TWeakObjectPtr<UObject> Weak(const_cast<UObject*>(From));
    int32 Others = 0;
    if (HostedSessionWithOthers(From, Others))
    {
        // The session lives on this PC: leaving ends it for everyone.
        Modal->Configure(FText::Format(LOCTEXT("HostLeaveConfirm", "Leave the session? You are hosting it: it ends for {0} in your crew."),
                                       OthersText(Others)),
                         FConfirmModalAction::CreateLambda([Weak] {
                             // Counted again at the moment of the answer, because players can join
                             // or go while the question is open. If the last one has gone
                             // meanwhile, the announcement is skipped but the session is still
                             // left.
                             int32 Left = 0;
                             if (AKPGameModeCoop* Mode = HostedSessionWithOthers(Weak.Get(), Left))
                                 Mode->AnnounceHostLeaving();
                             // Leaving comes after the announcement: it ends the hosted session,
                             // and with it the crew that is to be told.
                             if (UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(Weak.Get()))
                                 Coop->LeaveSession(EKPJoinError::None, TEXT("You ended the session you were hosting."));
                         }));
        return;
    }
    Modal->Configure(LOCTEXT("LeaveConfirm", "Leave the session? Your slot is kept for 10 minutes: Rejoin Last Session gets your truck back."),
                     FConfirmModalAction::CreateLambda([Weak] {
                         if (UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(Weak.Get()))
                             Coop->LeaveSession(EKPJoinError::None, TEXT("You left the session. Your slot is kept for 10 minutes: Rejoin "
                                                                         "Last Session gets your truck back."));
                     }));
}

void UInGameMenuWidget::HandleReturnToMainMenuClicked()
{
    USorvoUISubsystem* UI = UIOf(this);
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    if (!Modal)
        return;
    // The lambda uses this directly; the weak binding keeps it from running once the menu has been
    // destroyed.
    Modal->Configure(LOCTEXT("MainMenuConfirm", "Return to the main menu? Your progress will be saved."),
                     FConfirmModalAction::CreateWeakLambda(this, [this] {
                         // Saving has to come before OpenLevel, which replaces the world that is
                         // being saved.
                         if (USorvoSaveSubsystem* Save = SaveOf(this))
                             Save->SaveGameNow();
                         // The fleet subsystem belongs to the game instance and so outlives the
                         // level change; a request made here is still held when the next level
                         // starts.
                         if (UFleetManagementSubsystem* Fleet = UGameInstance::GetSubsystem<UFleetManagementSubsystem>(
                                 GetWorld() ? GetWorld()->GetGameInstance() : nullptr))
                             Fleet->ReturnToSavedPlaceOnNextStart();
                         const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
                         // The level name comes from the front-end settings, with a fixed name to
                         // fall back on so that the player can still get out.
                         const FName Level = Settings ? Settings->MainMenuLevelName : FName(TEXT("L_MainMenu"));
                         UGameplayStatics::OpenLevel(this, Level, true);
                     }));
}

void UInGameMenuWidget::HandleQuitClicked()
{
    USorvoUISubsystem* UI = UIOf(this);
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    if (!Modal)
        return;
    int32 Others = 0;
    // Only the wording depends on this result. The mode pointer is not kept, since the state may
    // have changed by the time of the answer.
    const bool bHosting = HostedSessionWithOthers(this, Others) != nullptr;
    const FText Question =
        bHosting ? FText::Format(LOCTEXT("HostQuitConfirm", "Quit to desktop? You are hosting the session: it ends for {0} in your crew."),
                                 OthersText(Others))
                 : LOCTEXT("QuitConfirm", "Quit to desktop? Your progress will be saved.");
    Modal->Configure(Question,
                     FConfirmModalAction::CreateWeakLambda(this, [this] {
                         int32 Left = 0;
                         // Looked up anew for the same reason as in AskToLeaveSession: the crew
                         // may have changed while the modal was open.
                         if (AKPGameModeCoop* Mode = HostedSessionWithOthers(this, Left))
                             Mode->AnnounceHostLeaving();
                         // The exit request comes last, after the announcement and the save,
                         // because nothing placed behind a shutdown can be relied on to finish.
                         if (USorvoSaveSubsystem* Save = SaveOf(this))
                             Save->SaveGameNow();
                         // The false argument asks for an orderly shutdown instead of ending the
                         // process on the spot.
                         if (GetOwningPlayer())
                             FPlatformMisc::RequestExit(false);
                     }));
}

// The line is not polled: an autosave made while the menu stays open shows up at the next
// activation or manual save.
void UInGameMenuWidget::RefreshSaveStatus()
{
    if (!SaveStatusText)
        return;
    // A networked world writes no save: the crew's money, jobs and trucks are held by the host's game
    // while the session runs, and this machine's career waits untouched.
    if (KPCoop::IsCoopWorld(GetWorld()))
    {
        // Anything but a client is worded as the host. A missing world falls to the client
        // sentence.
        const UWorld* World = GetWorld();
        SaveStatusText->SetText(World && World->GetNetMode() != NM_Client
                                    ? LOCTEXT("CrewNotSavedHost", "Crew session: not saved. The crew's progress lives in this game, the host's, while the session runs.")
                                    : LOCTEXT("CrewNotSaved", "Crew session: not saved. The crew's progress lives on the host while the session runs."));
        return;
    }
    const USorvoSaveSubsystem* Save = SaveOf(this);
    // Zero ticks is a date that was never set. Without this test the line would claim a save at
    // 00:00 before there was one.
    if (!Save || Save->LastSaveTime.GetTicks() <= 0)
    {
        SaveStatusText->SetText(FText::Format(LOCTEXT("AutosaveOnly", "Autosaves every {0} minutes"), AutosaveMinutes));
        return;
    }
    // The save subsystem stamps its saves in local time.
    const FText When = FText::FromString(Save->LastSaveTime.ToString(TEXT("%H:%M")));
    // Only hours and minutes are shown, so a save at 14:05:50 reads 14:05.
    SaveStatusText->SetText(
        FText::Format(LOCTEXT("Saved", "Game saved {0}  (autosaves every {1} minutes)"), When, AutosaveMinutes));
}

void UInGameMenuWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // The menu is in front again, newly opened or uncovered. From here on a deactivation counts as
    // closing unless PushSubScreen sets the flag anew.
    bOpeningSubScreen = false;
    RefreshSaveStatus();
}

// Opening Options sets the flag, so this leaves the pause alone; returning from Options clears it;
// Resume then arrives here with the flag false and the game runs.
void UInGameMenuWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    // Closed rather than covered by a sub-screen: the game runs again at once.
    if (!bOpeningSubScreen)
        UGameplayStatics::SetGamePaused(this, false);
}

void UInGameMenuWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Pulses and relabels the button while live sessions exist (nothing when there is no button, as in co-op).
    AnimateMultiplayerButton(MultiplayerButton, this);
}

FReply UInGameMenuWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // The button column has first claim on the key. Keys it does not use go on to the base class,
    // which would otherwise see the arrows as well.
    if (SorvoUI::StepFocusAlongColumn(ButtonColumn, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

UWidget* UInGameMenuWidget::NativeGetDesiredFocusTarget() const
{
    // Resume is created in both layouts, so it is a valid target in solo and co-op alike, and a
    // confirm press right after opening just continues the game.
    return ResumeButton;
}

#undef LOCTEXT_NAMESPACE

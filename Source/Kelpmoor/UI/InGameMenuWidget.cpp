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
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCrewScreenWidget.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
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
    bPausesGame = true;
}

void UInGameMenuWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || ButtonColumn)
        return;

    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.6f)));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));

    UCommonTextBlock* Title =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("TitleText")));
    Title->SetText(LOCTEXT("Title", "PAUSED"));
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(Title);
    TitleSlot->SetAnchors(FAnchors(0.5f, 0.3f));
    TitleSlot->SetAlignment(FVector2D(0.5, 0.5));
    TitleSlot->SetSize(FVector2D(200.0, 30.0));
    TitleSlot->SetAutoSize(false);

    ButtonColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ButtonColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(ButtonColumn);
    ColumnSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    ColumnSlot->SetAlignment(FVector2D(0.5, 0.4));
    ColumnSlot->SetSize(FVector2D(360.0, 400.0));
    ColumnSlot->SetAutoSize(false);

    SaveStatusText =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("SaveStatusText")));
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(SaveStatusText);
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.86f));
    StatusSlot->SetAlignment(FVector2D(0.5, 0.5));
    StatusSlot->SetAutoSize(true);

    // The layout is fixed here for the life of this instance (the stack may hand it out again later).
    const bool bCoop = KPCoop::IsCoopWorld(GetWorld());
    auto Add = [this](const FText& Label, void (UInGameMenuWidget::*Handler)()) {
        USorvoMenuButton* Button = SorvoUI::CreateMenuButton(this, ButtonColumn, Label);
        if (Button)
            Button->OnClicked().AddUObject(this, Handler);
        return Button;
    };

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
    if (USorvoUISubsystem* UI = UIOf(this))
        UI->PopScreen();
}

bool UInGameMenuWidget::PushSubScreen(UClass* ScreenClass)
{
    // Set before the push: the push deactivates this menu, which must not unpause the game.
    bOpeningSubScreen = true;
    USorvoUISubsystem* UI = UIOf(this);
    UCommonActivatableWidget* Opened = UI && ScreenClass ? UI->PushScreen(ScreenClass) : nullptr;
    if (!Opened || !Opened->IsA(ScreenClass))
    {
        bOpeningSubScreen = false;
        return false;
    }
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

void UInGameMenuWidget::HandleLeaveSessionClicked()
{
    if (UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this))
        Coop->LeaveSession(false, TEXT("You left the session. Your slot is kept for 10 minutes: Rejoin Last "
                                       "Session gets your truck back."));
}

void UInGameMenuWidget::HandleReturnToMainMenuClicked()
{
    USorvoUISubsystem* UI = UIOf(this);
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    if (!Modal)
        return;
    Modal->Configure(LOCTEXT("MainMenuConfirm", "Return to the main menu? Your progress will be saved."),
                     FConfirmModalAction::CreateWeakLambda(this, [this] {
                         if (USorvoSaveSubsystem* Save = SaveOf(this))
                             Save->SaveGameNow();
                         const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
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
    Modal->Configure(LOCTEXT("QuitConfirm", "Quit to desktop? Your progress will be saved."),
                     FConfirmModalAction::CreateWeakLambda(this, [this] {
                         if (USorvoSaveSubsystem* Save = SaveOf(this))
                             Save->SaveGameNow();
                         if (GetOwningPlayer())
                             FPlatformMisc::RequestExit(false);
                     }));
}

void UInGameMenuWidget::RefreshSaveStatus()
{
    if (!SaveStatusText)
        return;
    const USorvoSaveSubsystem* Save = SaveOf(this);
    if (!Save || Save->LastSaveTime.GetTicks() <= 0)
    {
        SaveStatusText->SetText(FText::Format(LOCTEXT("AutosaveOnly", "Autosaves every {0} minutes"), AutosaveMinutes));
        return;
    }
    // The save subsystem stamps its saves in local time.
    const FText When = FText::FromString(Save->LastSaveTime.ToString(TEXT("%H:%M")));
    SaveStatusText->SetText(
        FText::Format(LOCTEXT("Saved", "Game saved {0}  (autosaves every {1} minutes)"), When, AutosaveMinutes));
}

void UInGameMenuWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    bOpeningSubScreen = false;
    RefreshSaveStatus();
}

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
    if (SorvoUI::StepFocusAlongColumn(ButtonColumn, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

UWidget* UInGameMenuWidget::NativeGetDesiredFocusTarget() const
{
    return ResumeButton;
}

#undef LOCTEXT_NAMESPACE

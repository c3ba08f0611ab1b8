/*
 * Builds the title screen in code: an opaque background, the title and a column of four buttons
 * bound to handlers. Play starts the solo career, Multiplayer and Options push screens over this
 * one, and Exit asks through a modal first. Activation and deactivation switch the session
 * browser's watching on and off, and NativeTick updates the multiplayer button. A failure message
 * left by a co-op session opens the multiplayer screen as soon as the menu is activated.
 */
#include "Kelpmoor/UI/MainMenuWidget.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "MainMenu"

KP_BEGIN_CLASS(UMainMenuWidget)
KP_PROPERTY(MultiplayerButton, Plain)
KP_END_CLASS()

namespace {
// Gives null when the context, world or instance is missing; the handlers test for that before
// they use the result.
USorvoUISubsystem* MainMenuUIOf(const UObject* Context)
{
    UWorld* World = Context ? Context->GetWorld() : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

UKPSessionBrowserSubsystem* SessionBrowserOf(const UObject* Context)
{
    UWorld* World = Context ? Context->GetWorld() : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr;
}
} // namespace

UMainMenuWidget::UMainMenuWidget()
{
    // Both flags are the reverse of the pause menu's: there is no screen behind this one to go
    // back to and no running game to pause.
    bAllowBackNavigation = false;
    bPausesGame = false;
}

void UMainMenuWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // ButtonColumn is set further down, so finding it set means the layout exists and must not be
    // built twice.
    if (!WidgetTree || ButtonColumn)
        return;

    UImage* Background = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Background")));
    Background->SetBrush(MakeColorBrush(FLinearColor(0.03f, 0.03f, 0.03f, 1.f)));
    UCanvasPanel* Canvas = SorvoUI::BuildMenuCanvas(this, Background);

    UCommonTextBlock* Title =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("TitleText")));
    Title->SetText(LOCTEXT("Title", "KELPMOOR"));
    Title->SetColorAndOpacity(FSlateColor(FLinearColor(0.91f, 0.64f, 0.24f, 1.f)));
    FSlateFontInfo TitleFont = Title->GetFont();
    TitleFont.Size = 56.f;
    Title->SetFont(TitleFont);
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(Title);
    TitleSlot->SetAnchors(FAnchors(0.f, 0.32f));
    // Alignment 0 on the horizontal axis pins the left edge, not the centre, so the title starts
    // at 80 units whatever its length. The column below uses the same 80 and lines up with it.
    TitleSlot->SetAlignment(FVector2D(0.0, 0.5));
    TitleSlot->SetPosition(FVector2D(80.0, 0.0));
    TitleSlot->SetAutoSize(true);

    ButtonColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ButtonColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(ButtonColumn);
    ColumnSlot->SetAnchors(FAnchors(0.f, 0.5f));
    ColumnSlot->SetAlignment(FVector2D(0.0, 0.5));
    ColumnSlot->SetPosition(FVector2D(80.0, 0.0));
    // A fixed size, centred on the middle of the left edge: in a 1080-high layout the column runs
    // from 395 to 685. More buttons need a greater height here, as auto size is off.
    ColumnSlot->SetSize(FVector2D(360.0, 290.0));
    ColumnSlot->SetAutoSize(false);

    auto Add = [this](const FText& Label, void (UMainMenuWidget::*Handler)()) {
        return SorvoUI::AddMenuButton(this, ButtonColumn, Label, FSimpleDelegate::CreateUObject(this, Handler));
    };
    PlayButton = Add(LOCTEXT("Play", "Play"), &UMainMenuWidget::HandlePlayClicked);
    MultiplayerButton = Add(LOCTEXT("Multiplayer", "Multiplayer"), &UMainMenuWidget::HandleMultiplayerClicked);
    OptionsButton = Add(LOCTEXT("Options", "Options"), &UMainMenuWidget::HandleOptionsClicked);
    ExitButton = Add(LOCTEXT("Exit", "Exit to Desktop"), &UMainMenuWidget::HandleExitClicked);
}

void UMainMenuWidget::HandlePlayClicked()
{
    // A process that has been in co-op goes back to the solo career in a fresh process.
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    if (Coop && Coop->IsInCoopSession())
    {
        Coop->PlaySolo();
        // Without this return the level would also be opened in the process that is being left.
        return;
    }
    const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
    // The fixed name stands in when there are no settings, so Play still has a level to open.
    const FName Level = Settings ? Settings->FirstGameplayLevelName : FName(TEXT("L_World"));
    // Travel goes through the UI subsystem when there is one; opening the level directly is the
    // fallback, so the button works without it too.
    if (USorvoUISubsystem* UI = MainMenuUIOf(this))
        UI->TravelToLevel(Level);
    else
        UGameplayStatics::OpenLevel(this, Level, true);
}

void UMainMenuWidget::HandleMultiplayerClicked()
{
    if (USorvoUISubsystem* UI = MainMenuUIOf(this))
        UI->PushScreen(UKPMultiplayerMenuWidget::StaticClass());
}

void UMainMenuWidget::HandleOptionsClicked()
{
    // Looked up by name so the menu does not depend on the options screen being built in.
    UClass* OptionsClass = StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr,
                                           TEXT("/Script/Kelpmoor.OptionsWidget"), nullptr, LOAD_Quiet);
    // A missing options screen costs only a log line; the menu stays usable.
    if (!OptionsClass)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("MainMenu: the options screen is not available"));
        return;
    }
    if (USorvoUISubsystem* UI = MainMenuUIOf(this))
        UI->PushScreen(OptionsClass);
}

void UMainMenuWidget::HandleExitClicked()
{
    USorvoUISubsystem* UI = MainMenuUIOf(this);
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    // Quitting happens only through the modal's action, so if no modal opens the click does
    // nothing.
    if (!Modal)
        return;
    // The weak binding drops the action if the menu is destroyed before the player answers, since
    // the lambda uses this.
    Modal->Configure(LOCTEXT("ExitConfirm", "Exit to desktop?"), FConfirmModalAction::CreateWeakLambda(this, [this] {
                         // Plain quit; nothing is saved from the menu.
                         if (GetOwningPlayer())
                             FPlatformMisc::RequestExit(false);
                     }));
}

void UMainMenuWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Watching must be switched on before the multiplayer screen may be pushed below: that push
    // deactivates this menu, and the switch-off in NativeOnDeactivated has to come last.
    if (UKPSessionBrowserSubsystem* Browser = SessionBrowserOf(this))
        Browser->SetWatching(true);
    // Back from a co-op session that ended with a reason: the multiplayer screen takes and shows it.
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::Get(this);
    // Checked at every activation, so it relies on the multiplayer screen taking the message away.
    // A message that stayed would reopen that screen each time the player came back.
    if (Coop && !Coop->GetLastFailureMessage().IsEmpty())
        HandleMultiplayerClicked();
}

void UMainMenuWidget::NativeOnDeactivated()
{
    // The counterpart of the switch-on in NativeOnActivated, so this menu asks for watching only
    // while it is the active screen.
    if (UKPSessionBrowserSubsystem* Browser = SessionBrowserOf(this))
        Browser->SetWatching(false);
    Super::NativeOnDeactivated();
}

void UMainMenuWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Pulses and relabels the button while live sessions exist (nothing when there is no button, as in co-op).
    AnimateMultiplayerButton(MultiplayerButton, this);
}

FReply UMainMenuWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // Focus keys are consumed here; whatever the column does not use is left to the base class.
    if (SorvoUI::StepFocusAlongColumn(ButtonColumn, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

UWidget* UMainMenuWidget::NativeGetDesiredFocusTarget() const
{
    // Play is the first button, so moving down from the initial focus passes through the whole
    // column.
    return PlayButton;
}

#undef LOCTEXT_NAMESPACE

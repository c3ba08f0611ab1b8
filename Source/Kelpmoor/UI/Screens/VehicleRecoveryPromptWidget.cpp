/*
 * Shows a paused choice screen for a damaged van and passes the player's decision to the damage
 * subsystem. InitPrompt records whether the engine is dead, and RefreshPrompt then derives the
 * texts and the visible buttons from that flag and from the subsystem's fee, destination and funds
 * checks. The buttons are wired once at initialisation. Activation pauses the game and
 * deactivation resumes it, so closing by a choice or by going back ends the pause the same way.
 * The choice handlers look up what they need, close the prompt through ClosePrompt and then make
 * their request, with limping needing nothing beyond the close.
 */
#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#define LOCTEXT_NAMESPACE "VehicleDamage"

KP_BEGIN_CLASS(UVehicleRecoveryPromptWidget)
KP_PROPERTY(MessageText, Plain)
KP_PROPERTY(DetailText, Plain)
KP_PROPERTY(CallRecoveryButton, Plain)
KP_PROPERTY(RoadsideRepairButton, Plain)
KP_PROPERTY(LimpToMechanicButton, Plain)
KP_PROPERTY(TruckYardButton, Plain)
KP_END_CLASS()

namespace {
// Goes through the game instance and returns null when there is none, so callers must check the
// result.
UVehicleDamageSubsystem* RecoveryPromptDamage(const UUserWidget* Widget)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Widget);
    return Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
}

// Collapsed rather than hidden, so a button that is not on offer leaves no gap in the column. A
// null widget is skipped because a layout may lack some of the buttons.
void RecoveryPromptShow(UWidget* Widget, bool bShown)
{
    if (Widget)
        Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}
} // namespace

void UVehicleRecoveryPromptWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // The layout is built in code only when the widget has no root yet. A designed layout that
    // already has one is kept, and the wiring below then uses whichever buttons it supplies.
    if (WidgetTree && !WidgetTree->RootWidget)
    {
        UWidgetTree* Tree = WidgetTree;
        UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
        Tree->RootWidget = Canvas;
        USizeBox* CenterBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("CenterBox")));
        CenterBox->SetWidthOverride(560.f);
        UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
        CenterBox->SetContent(Column);
        SorvoUI::AddModalFrame(Tree, Canvas, 0.7f, CenterBox);

        UCommonTextBlock* Message = SorvoUI::MakeText(Tree, FText::GetEmpty(), 24.f, FLinearColor(1.f, 0.85f, 0.3f, 1.f), true);
        Message->SetJustification(ETextJustify::Center);
        MessageText = Message;
        AddToVerticalBox(Column, Message, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);
        UCommonTextBlock* Detail = SorvoUI::MakeText(Tree, FText::GetEmpty(), 15.f, FLinearColor(0.8f, 0.8f, 0.8f, 1.f), true);
        Detail->SetJustification(ETextJustify::Center);
        DetailText = Detail;
        AddToVerticalBox(Column, Detail, false, FMargin(0.f, 0.f, 0.f, 20.f), HAlign_Fill);

        // The recovery and roadside labels stay empty here because they contain prices, which
        // RefreshPrompt fills in. The other two labels are fixed.
        CallRecoveryButton = SorvoUI::CreateMenuButton(this, Column, FText::GetEmpty());
        CallRecoveryButton->SetGoStyle();
        RoadsideRepairButton = SorvoUI::CreateMenuButton(this, Column, FText::GetEmpty());
        LimpToMechanicButton =
            SorvoUI::CreateMenuButton(this, Column, LOCTEXT("LimpButton", "NO THANKS - I'LL LIMP TO THE MECHANIC"));
        TruckYardButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("TruckYardButton", "RETURN TO THE TRUCK YARD (FREE)"));
        for (USorvoMenuButton* Button : {CallRecoveryButton, RoadsideRepairButton, LimpToMechanicButton, TruckYardButton})
            Button->SetFontSize(16.f);
    }
    // Wiring sits outside the layout branch so that a designed layout gets the same handlers. The
    // null checks let it leave a button out.
    if (CallRecoveryButton)
        CallRecoveryButton->OnClicked().AddUObject(this, &UVehicleRecoveryPromptWidget::CallRecoveryChosen);
    if (RoadsideRepairButton)
        RoadsideRepairButton->OnClicked().AddUObject(this, &UVehicleRecoveryPromptWidget::RoadsideRepairChosen);
    if (LimpToMechanicButton)
        LimpToMechanicButton->OnClicked().AddUObject(this, &UVehicleRecoveryPromptWidget::LimpChosen);
    if (TruckYardButton)
        TruckYardButton->OnClicked().AddUObject(this, &UVehicleRecoveryPromptWidget::TruckYardChosen);
}

// Sets the engine state that the wording, the limp button and back navigation depend on, then
// refreshes so that text already drawn for the other state is replaced.
void UVehicleRecoveryPromptWidget::InitPrompt(bool bInEngineDead)
{
    bEngineDead = bInEngineDead;
    bAllowBackNavigation = !bEngineDead;
    RefreshPrompt();
}

void UVehicleRecoveryPromptWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    UGameplayStatics::SetGamePaused(this, true);
    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwningPlayerPawn()))
        if (USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent())
        {
            // Throttle and steering are zeroed so that input held as the prompt opened is not
            // carried through the pause. Another kind of pawn fails the cast and is left alone.
            Movement->SetThrottleInput(0.f);
            Movement->SetSteeringInput(0.f);
        }
    RefreshPrompt();
}

void UVehicleRecoveryPromptWidget::NativeOnDeactivated()
{
    UGameplayStatics::SetGamePaused(this, false);
    Super::NativeOnDeactivated();
}

// Recomputes the whole prompt from current values, so it can be called repeatedly. Without the
// damage subsystem it returns early and leaves texts and buttons as they were.
void UVehicleRecoveryPromptWidget::RefreshPrompt()
{
    const UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    if (!Damage)
        return;
    const float Fee = Damage->GetRecoveryFee();
    const FText FeeText = FormatMoneyText(Fee, 0);
    const bool bDestination = Damage->HasRecoveryDestination();
    const bool bAfford = Damage->CanAffordRecovery();
    // Recovery needs both a workshop to tow to and the money. With a workshop but a fee of 150
    // against funds of 100, bOffered is false: the heading states the vehicle's condition, the
    // detail names the 150 fee and the recovery button collapses.
    const bool bOffered = bDestination && bAfford;

    if (MessageText)
        MessageText->SetText(bOffered      ? FText::Format(LOCTEXT("CallRecoveryPrompt", "Call recovery for {0}?"), FeeText)
                             : bEngineDead ? LOCTEXT("EngineDeadNoRecovery", "Your engine has failed.")
                                           : LOCTEXT("DamagedNoRecovery", "Your vehicle is badly damaged."));
    if (DetailText)
    {
        // The missing workshop is tested before the money, so a player who lacks both is told
        // about the workshop, since paying would not help.
        if (!bDestination)
            DetailText->SetText(LOCTEXT("NoWorkshop", "There is no Mechanic Workshop to tow you to. The Truck Yard can put "
                                                      "you in another vehicle."));
        else if (bAfford)
            DetailText->SetText(bEngineDead ? LOCTEXT("EngineDeadDetail",
                                                      "The engine has cut out completely and the vehicle can't move. You "
                                                      "will be towed to the Mechanic Workshop with the damage as it is, or "
                                                      "you can go back to the Truck Yard and leave it there.")
                                            : LOCTEXT("LimpDetail", "The engine is damaged. You'll be towed to the Mechanic "
                                                                    "Workshop, or you can limp there yourself."));
        else
            DetailText->SetText(FText::Format(LOCTEXT("CannotAfford", "You can't afford the {0} recovery fee. The Truck Yard "
                                                                      "can put you in another vehicle for free."),
                                              FeeText));
    }
    RecoveryPromptShow(CallRecoveryButton, bOffered);
    if (CallRecoveryButton)
        CallRecoveryButton->SetLabel(FText::Format(LOCTEXT("CallRecoveryButton", "CALL RECOVERY - {0}"), FeeText));
    // Roadside repair is judged by its own two checks, separate from bOffered, so it can be on
    // offer when a tow is not.
    RecoveryPromptShow(RoadsideRepairButton, Damage->CanRoadsideRepair() && Damage->CanAffordRoadsideRepair());
    if (RoadsideRepairButton)
        RoadsideRepairButton->SetLabel(FText::Format(LOCTEXT("RoadsideRepairButton", "ROADSIDE REPAIR NOW - {0}"),
                                                     FormatMoneyText(Damage->GetRoadsideRepairCost(), 0)));
    // Limping goes with a running engine, matching the back navigation set in InitPrompt. The
    // Truck Yard button stays visible in either state, so a dead engine with no affordable repair
    // or tow still leaves a choice.
    RecoveryPromptShow(LimpToMechanicButton, !bEngineDead);
    RecoveryPromptShow(TruckYardButton, true);
    OnPromptRefreshed(bOffered, bEngineDead);
}

// Reads the controller before popping, while the widget still has its owner, and falls back to the
// world's first controller. PopScreen is given no screen to close, so this relies on the prompt
// being the top one. The result can be null.
APlayerController* UVehicleRecoveryPromptWidget::ClosePrompt()
{
    APlayerController* Controller = GetOwningPlayer();
    if (!Controller)
        if (const UWorld* World = GetWorld())
            Controller = World->GetFirstPlayerController();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
    return Controller;
}

void UVehicleRecoveryPromptWidget::CallRecoveryChosen()
{
    // The subsystem is fetched before closing because the lookup goes through this widget. After
    // ClosePrompt only local values are used, so the request does not depend on the prompt still
    // being on screen.
    UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    APlayerController* Controller = ClosePrompt();
    FString Reason;
    if (Damage)
        Damage->CallRecovery(Controller, Reason);
}

// Same order as CallRecoveryChosen: look up, close, then ask. The prompt is gone by then, so the
// returned reason is not shown here.
void UVehicleRecoveryPromptWidget::RoadsideRepairChosen()
{
    UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    APlayerController* Controller = ClosePrompt();
    FString Reason;
    if (Damage)
        Damage->RoadsideRepair(Controller, Reason);
}

void UVehicleRecoveryPromptWidget::LimpChosen()
{
    ClosePrompt();
}

// Closes first as the other choices do, so the pause belonging to this prompt is not what the move
// to the yard has to run under.
void UVehicleRecoveryPromptWidget::TruckYardChosen()
{
    UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    APlayerController* Controller = ClosePrompt();
    FString Reason;
    if (Damage)
        Damage->GoToTruckYard(Controller, Reason);
}

#undef LOCTEXT_NAMESPACE

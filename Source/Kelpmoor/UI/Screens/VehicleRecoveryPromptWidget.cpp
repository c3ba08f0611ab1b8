#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#define LOCTEXT_NAMESPACE "VehicleRecoveryPrompt"

KP_IMPLEMENT_CLASS(UVehicleRecoveryPromptWidget)

namespace
{
UVehicleDamageSubsystem* RecoveryPromptDamage(const UUserWidget* Widget)
{
    const UWorld* World = Widget->GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
}

bool RecoveryPromptRoadside(UVehicleDamageSubsystem* Damage, APlayerController* Controller, FString& Reason)
{
    return Damage->RoadsideRepair(Controller, Reason);
}

bool RecoveryPromptTow(UVehicleDamageSubsystem* Damage, APlayerController* Controller, FString& Reason)
{
    return Damage->CallRecovery(Controller, Reason);
}

bool RecoveryPromptYard(UVehicleDamageSubsystem* Damage, APlayerController* Controller, FString& Reason)
{
    return Damage->GoToTruckYard(Controller, Reason);
}
} // namespace

FText UVehicleRecoveryPromptWidget::GetScreenTitle() const
{
    return bEngineDead ? LOCTEXT("DeadTitle", "BROKEN DOWN") : LOCTEXT("DamagedTitle", "VEHICLE BADLY DAMAGED");
}

void UVehicleRecoveryPromptWidget::InitPrompt(bool bInEngineDead)
{
    bEngineDead = bInEngineDead;
    LastRefusal.Empty();
    if (TitleText) TitleText->SetText(GetScreenTitle());
    Refresh();
}

USorvoMenuButton* UVehicleRecoveryPromptWidget::MakeChoice(const FText& Label, void (UVehicleRecoveryPromptWidget::*Handler)(),
                                                           bool bEnabled)
{
    if (!WidgetTree) return nullptr;
    auto* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetLabel(Label);
    Button->SetIsEnabled(bEnabled);
    Button->OnClicked().AddUObject(this, Handler);
    AddRowWidget(Button);
    return Button;
}

void UVehicleRecoveryPromptWidget::BuildRows()
{
    const UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    AddLine(bEngineDead ? LOCTEXT("DeadLine", "The engine has cut out. Get it fixed here, towed to the Mechanic Workshop, or carry on "
                                              "from the Truck Yard in another vehicle.")
                        : LOCTEXT("DamagedLine", "The steering and engine are in a bad way. Fix it here before it gets worse, or "
                                                 "have it towed."));
    if (!Damage) return;
    const float Roadside = Damage->GetRoadsideRepairCost();
    RoadsideButton = MakeChoice(FText::Format(LOCTEXT("Roadside", "Repair here ({0})"), FText::FromString(FormatMoney(Roadside, 0))),
                                &UVehicleRecoveryPromptWidget::ChooseRoadsideRepair, Damage->CanRoadsideRepair());
    TowButton = MakeChoice(FText::Format(LOCTEXT("Tow", "Tow to the Mechanic Workshop ({0})"),
                                         FText::FromString(FormatMoney(Damage->GetRecoveryFee(), 0))),
                           &UVehicleRecoveryPromptWidget::ChooseTow, Damage->HasRecoveryDestination());
    YardButton = MakeChoice(LOCTEXT("Yard", "Continue from the Truck Yard"), &UVehicleRecoveryPromptWidget::ChooseTruckYard, true);
    if (!LastRefusal.IsEmpty()) AddLine(FText::FromString(LastRefusal), WarnColor);
}

void UVehicleRecoveryPromptWidget::RunChoice(bool (*Choice)(UVehicleDamageSubsystem*, APlayerController*, FString&))
{
    UVehicleDamageSubsystem* Damage = RecoveryPromptDamage(this);
    APlayerController* Controller = GetOwningPlayer();
    if (!Controller)
        if (const UWorld* World = GetWorld()) Controller = World->GetFirstPlayerController();
    if (!Damage || !Controller) return;
    FString Reason;
    if (Choice(Damage, Controller, Reason))
    {
        LastRefusal.Empty();
        CloseScreen();
        return;
    }
    LastRefusal = Reason;
    Refresh();
}

void UVehicleRecoveryPromptWidget::ChooseRoadsideRepair()
{
    RunChoice(&RecoveryPromptRoadside);
}

void UVehicleRecoveryPromptWidget::ChooseTow()
{
    RunChoice(&RecoveryPromptTow);
}

void UVehicleRecoveryPromptWidget::ChooseTruckYard()
{
    RunChoice(&RecoveryPromptYard);
}

#undef LOCTEXT_NAMESPACE

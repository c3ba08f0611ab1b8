#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "VehicleRepair"

KP_IMPLEMENT_CLASS(UVehicleRepairWidget)

FText UVehicleRepairWidget::GetScreenTitle() const
{
    const AGarageWorkshopBase* Place = Workshop.Get();
    return Place ? FText::FromString(Place->GarageName) : LOCTEXT("Title", "WORKSHOP");
}

void UVehicleRepairWidget::InitRepair(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction)
{
    Workshop = InWorkshop;
    WorkshopInteraction = InWorkshopInteraction;
    if (TitleText) TitleText->SetText(GetScreenTitle());
    Refresh();
}

void UVehicleRepairWidget::BuildRows()
{
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), HeadingColor);
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    const UVehicleDamageComponent* Damage = Van ? Van->GetDamageComponent() : nullptr;
    if (!Damage)
    {
        AddLine(LOCTEXT("NoVehicle", "Bring a vehicle in to have it looked at."), MutedColor);
        return;
    }
    AddHeading(LOCTEXT("Condition", "Condition"));
    const FVehicleDamageState& State = Damage->GetDamageState();
    if (State.Minor <= 0.0001f && State.Moderate <= 0.0001f && State.Major <= 0.0001f)
    {
        AddLine(LOCTEXT("Undamaged", "Your vehicle is in good shape. Nothing needs repairing."), GoodColor);
        return;
    }
    auto Percent = [](float Share) { return FText::FromString(FString::Printf("%d %%", int32(std::lround(FMath::Clamp(Share, 0.f, 1.f) * 100.f)))); };
    AddPair(LOCTEXT("Minor", "Minor damage"), Percent(State.Minor));
    AddPair(LOCTEXT("Moderate", "Moderate damage"), Percent(State.Moderate));
    AddPair(LOCTEXT("Major", "Major damage"), Percent(State.Major), State.Major >= 0.999f ? WarnColor : BodyColor);
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (!Repairs || !Workshop.IsValid())
        return;
    const FVehicleRepairCost Cost = Repairs->GetRepairCostForVehicle(Van->GetVehicleId());
    AddPair(LOCTEXT("Cost", "Full repair"), FText::FromString(FormatMoney(Cost.Total, 0)), HeadingColor);
    AddButtonRow(FName(TEXT("RepairAll")), LOCTEXT("RepairAll", "Repair it"), [this] { RepairDrivenVehicle(); });
}

bool UVehicleRepairWidget::RepairDrivenVehicle()
{
    AGarageWorkshopBase* Place = Workshop.Get();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    FString Reason;
    const bool bDone = Place && Place->RepairVehicle(Van, Reason);
    LastMessage = bDone ? FString(TEXT("Repaired. It drives like new.")) : Reason;
    Refresh();
    return bDone;
}

void UVehicleRepairWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UWorkshopInteractionComponent* Point = WorkshopInteraction.Get()) Point->RefreshPrompt();
}

#undef LOCTEXT_NAMESPACE

#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "MechanicWorkshop"

KP_IMPLEMENT_CLASS(UMechanicWorkshopWidget)

FText UMechanicWorkshopWidget::GetScreenTitle() const
{
    const AGarageWorkshopBase* Place = Workshop.Get();
    return Place ? FText::FromString(Place->GarageName) : LOCTEXT("Title", "WORKSHOP");
}

void UMechanicWorkshopWidget::InitWorkshop(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction)
{
    Workshop = InWorkshop;
    WorkshopInteraction = InWorkshopInteraction;
    if (TitleText) TitleText->SetText(GetScreenTitle());
    Refresh();
}

void UMechanicWorkshopWidget::OpenRepairs()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // The repair screen brings the prompt back only when the workshop screen itself closes.
    if (auto* Repairs = UI ? Cast<UVehicleRepairWidget>(UI->PushScreen(UVehicleRepairWidget::StaticClass())) : nullptr)
        Repairs->InitRepair(Workshop.Get(), nullptr);
}

void UMechanicWorkshopWidget::BuildRows()
{
    if (WidgetTree)
    {
        USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
        Box->SetWidthOverride(260.f);
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(LOCTEXT("RepairsButton", "Repairs"));
        Button->OnClicked().AddUObject(this, &UMechanicWorkshopWidget::OpenRepairs);
        Box->SetContent(Button);
        AddRowWidget(Box);
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (!Van)
    {
        AddLine(LOCTEXT("NoVehicle", "Bring a vehicle in to have it looked at."), MutedColor);
        return;
    }
    AddHeading(LOCTEXT("Vehicle", "Your vehicle"));
    auto Percent = [](float Share) { return FText::FromString(FString::Printf("%d %%", int32(std::lround(FMath::Clamp(Share, 0.f, 1.f) * 100.f)))); };
    if (const UVehicleWearComponent* Wear = Van->FindComponentByClass<UVehicleWearComponent>())
        AddPair(LOCTEXT("Condition", "Condition"), FText::FromString(FString::Printf("%d %%", int32(std::lround(Wear->GetCondition())))));
    if (const UVehicleDamageComponent* Damage = Van->GetDamageComponent())
    {
        const FVehicleDamageState& State = Damage->GetDamageState();
        const float Worst = FMath::Max(State.Minor, FMath::Max(State.Moderate, State.Major));
        AddPair(LOCTEXT("Damage", "Damage"), Percent(Worst), Worst >= 0.999f ? WarnColor : BodyColor);
    }
}

void UMechanicWorkshopWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UWorkshopInteractionComponent* Point = WorkshopInteraction.Get()) Point->RefreshPrompt();
}

#undef LOCTEXT_NAMESPACE

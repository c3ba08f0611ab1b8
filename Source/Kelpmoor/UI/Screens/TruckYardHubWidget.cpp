#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

#define LOCTEXT_NAMESPACE "TruckYardHub"

KP_IMPLEMENT_CLASS(UTruckYardHubWidget)

FText UTruckYardHubWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "TRUCK YARD");
}

void UTruckYardHubWidget::InitHub(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction)
{
    Yard = InYard;
    YardInteraction = InYardInteraction;
    Refresh();
}

void UTruckYardHubWidget::OpenCompanyRecords()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PushScreen(UCompanyRecordsWidget::StaticClass());
}

void UTruckYardHubWidget::OpenFleet()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (auto* Fleet = UI ? Cast<UFleetManagementWidget>(UI->PushScreen(UFleetManagementWidget::StaticClass())) : nullptr)
        Fleet->InitializeContext(Yard.Get(), YardInteraction.Get());
}

void UTruckYardHubWidget::BuildRows()
{
    if (WidgetTree)
    {
        auto AddButton = [this](const FText& Label, void (UTruckYardHubWidget::*Action)()) {
            USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>();
            Box->SetWidthOverride(260.f);
            USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
            Button->SetLabel(Label);
            Button->OnClicked().AddUObject(this, Action);
            Box->SetContent(Button);
            AddRowWidget(Box);
        };
        AddButton(LOCTEXT("FleetButton", "Fleet"), &UTruckYardHubWidget::OpenFleet);
        AddButton(LOCTEXT("RecordsButton", "Company records"), &UTruckYardHubWidget::OpenCompanyRecords);
    }
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    AddHeading(LOCTEXT("Fleet", "Your vehicles"));
    if (!Fleet || Fleet->Vehicles.IsEmpty())
    {
        AddLine(LOCTEXT("NoFleet", "The company owns no vehicles yet."), MutedColor);
        return;
    }
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        const bool bDriving = Vehicle.VehicleId == Fleet->ActiveVehicleId;
        const FText State = bDriving                                          ? LOCTEXT("Driving", "driving now")
                            : Vehicle.Status == EVehicleStatus::Active        ? LOCTEXT("Out", "out on the map")
                            : Vehicle.Status == EVehicleStatus::Deployed      ? LOCTEXT("Helper", "out with a helper")
                                                                              : LOCTEXT("Parked", "parked here");
        AddPair(FText::FromString(Vehicle.VehicleName), State, bDriving ? GoodColor : BodyColor);
    }
}

void UTruckYardHubWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UTruckYardInteractionComponent* Point = YardInteraction.Get()) Point->RefreshPrompt();
}

#undef LOCTEXT_NAMESPACE

#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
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

void UTruckYardHubWidget::BuildRows()
{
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

#include "Kelpmoor/UI/Screens/VehicleSelectionWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"

#define LOCTEXT_NAMESPACE "VehicleSelection"

KP_IMPLEMENT_CLASS(UVehicleSelectionWidget)

FText UVehicleSelectionWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "YOUR VEHICLES");
}

void UVehicleSelectionWidget::BuildRows()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet || Fleet->Vehicles.IsEmpty())
    {
        AddLine(LOCTEXT("NoFleet", "The company owns no vehicles yet."), MutedColor);
        return;
    }
    AddLine(LOCTEXT("Hint", "Park at the Truck Yard to swap vehicles. With two out, Tab switches between them."), MutedColor);
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        FText State;
        FLinearColor Color = BodyColor;
        if (Vehicle.VehicleId == Fleet->ActiveVehicleId)
        {
            State = LOCTEXT("Driving", "driving now");
            Color = GoodColor;
        }
        else if (Vehicle.Status == EVehicleStatus::Active)
            State = LOCTEXT("Out", "out on the map");
        else if (Vehicle.Status == EVehicleStatus::Deployed)
            State = LOCTEXT("Helper", "out with a helper");
        else
        {
            State = Vehicle.bParkedAtMechanic ? LOCTEXT("Mechanic", "at the mechanic") : LOCTEXT("Parked", "parked at the yard");
            Color = MutedColor;
        }
        AddPair(FText::FromString(Vehicle.VehicleName), State, Color);
    }
}

#undef LOCTEXT_NAMESPACE

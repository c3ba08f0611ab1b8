#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

#define LOCTEXT_NAMESPACE "Fleet"

KP_IMPLEMENT_CLASS(UFleetManagementWidget)

FText UFleetManagementWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "FLEET");
}

void UFleetManagementWidget::InitializeContext(UObject* InFirst, UObject* InSecond)
{
    FirstContext = InFirst;
    SecondContext = InSecond;
    Refresh();
}

void UFleetManagementWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UTruckYardInteractionComponent* Point = Cast<UTruckYardInteractionComponent>(SecondContext.Get())) Point->RefreshPrompt();
}

void UFleetManagementWidget::BuildRows()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet || Fleet->Vehicles.IsEmpty())
    {
        AddLine(LOCTEXT("NoFleet", "The company owns no vehicles yet."), MutedColor);
        return;
    }
    AddHeading(LOCTEXT("Vehicles", "Vehicles"));
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        const bool bDriving = Vehicle.VehicleId == Fleet->ActiveVehicleId;
        const FText State = bDriving                                     ? LOCTEXT("Driving", "driving now")
                            : Vehicle.Status == EVehicleStatus::Active   ? LOCTEXT("Out", "out on the map")
                            : Vehicle.Status == EVehicleStatus::Deployed ? LOCTEXT("Helper", "out with a helper")
                            : Vehicle.bParkedAtMechanic                  ? LOCTEXT("Mechanic", "at the mechanic")
                                                                         : LOCTEXT("Parked", "parked at the yard");
        AddPair(FText::FromString(Vehicle.VehicleName), State, bDriving ? GoodColor : BodyColor);
    }
    if (!Fleet->Trailers.IsEmpty())
    {
        AddHeading(LOCTEXT("Trailers", "Trailers"));
        for (const FFleetTrailerData& Trailer : Fleet->Trailers)
            AddLine(StaticEnum<ETrailerType>()->GetDisplayNameTextByValue(int64(Trailer.TrailerType)));
    }
}

#undef LOCTEXT_NAMESPACE

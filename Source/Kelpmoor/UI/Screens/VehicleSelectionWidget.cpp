#include "Kelpmoor/UI/Screens/VehicleSelectionWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#define LOCTEXT_NAMESPACE "VehicleSelection"

KP_IMPLEMENT_CLASS(UVehicleSelectionWidget)

namespace {
// The yard the player's vehicle stands parked in, or null.
ATruckYardBase* VehicleSelectionYard(const UUserWidget* Screen)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Screen->GetOwningPlayerPawn());
    ATruckYardBase* Yard = Van ? ATruckYardBase::FindYard(Van) : nullptr;
    return Yard && Yard->IsVehicleParkedInYard(Van) ? Yard : nullptr;
}
} // namespace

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
    const bool bAtYard = VehicleSelectionYard(this) != nullptr;
    AddLine(bAtYard ? LOCTEXT("HintYard", "Take a parked vehicle out: the one you drive goes into the yard.")
                    : LOCTEXT("Hint", "Park at the Truck Yard to swap vehicles. With two out, Tab switches between them."),
            MutedColor);
    if (!LastMessage.IsEmpty()) AddLine(FText::FromString(LastMessage), WarnColor);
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
        const bool bParked = Vehicle.VehicleId != Fleet->ActiveVehicleId && Vehicle.Status == EVehicleStatus::Stored &&
                             !Vehicle.bParkedAtMechanic;
        if (!bAtYard || !bParked) continue;
        const FGuid Id = Vehicle.VehicleId;
        AddButtonRow(*FString::Printf(TEXT("TakeOut_%s"), *Vehicle.VehicleId.ToString()), LOCTEXT("TakeOut", "Take out"),
                     [this, Id] { TakeOut(Id); });
    }
}

bool UVehicleSelectionWidget::TakeOut(const FGuid& VehicleId)
{
    ATruckYardBase* Yard = VehicleSelectionYard(this);
    APlayerController* Controller = GetOwningPlayer();
    FString Reason = TEXT("Park at the Truck Yard to take another vehicle out.");
    if (Yard && Controller && Yard->RequestSelectVehicle(VehicleId, Controller, Reason))
    {
        LastMessage.Empty();
        CloseScreen();
        return true;
    }
    LastMessage = Reason;
    Refresh();
    return false;
}

#undef LOCTEXT_NAMESPACE

#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

KP_BEGIN_CLASS(ASorvoVanPawn)
KP_PROPERTY(VehicleType, Editable)
KP_END_CLASS()

namespace
{
template <typename T>
T* MakeSensor(ASorvoVanPawn* Pawn, const char* Name, float Radius)
{
    T* Sensor = Pawn->CreateDefaultSubobject<T>(FName(Name));
    Sensor->SetSphereRadius(Radius);
    Sensor->SetupAttachment(Pawn->GetRootComponent());
    return Sensor;
}
} // namespace

ASorvoVanPawn::ASorvoVanPawn()
{
    Chassis = CreateDefaultSubobject<UBoxComponent>(FName("Chassis"));
    SetRootComponent(Chassis);
    VanMovement = CreateDefaultSubobject<USorvoVanMovementComponent>(FName("VanMovement"));

    CollectionSphere = MakeSensor<UCollectionComponent>(this, "CollectionSphere", 400.f);
    DisposalSphere = MakeSensor<UWasteDisposalComponent>(this, "DisposalSphere", 600.f);
    RefuelSphere = MakeSensor<UVehicleRefuelComponent>(this, "RefuelSphere", 500.f);
    WorkshopSphere = MakeSensor<UWorkshopInteractionComponent>(this, "WorkshopSphere", 600.f);
    TruckYardSphere = MakeSensor<UTruckYardInteractionComponent>(this, "TruckYardSphere", 600.f);
    ShowroomSphere = MakeSensor<UShowroomInteractionComponent>(this, "ShowroomSphere", 600.f);
    WeighbridgeSphere = MakeSensor<UWeighbridgeInteractionComponent>(this, "WeighbridgeSphere", 600.f);
    HaulageSphere = MakeSensor<UContainerHaulageComponent>(this, "HaulageSphere", 700.f);
    RestAreaSphere = MakeSensor<URestAreaInteractionComponent>(this, "RestAreaSphere", 600.f);

    Suspension = CreateDefaultSubobject<UVehicleSuspensionComponent>(FName("Suspension"));
    Suspension->SetupAttachment(Chassis);
    WheelAnimation = CreateDefaultSubobject<UVehicleWheelAnimationComponent>(FName("WheelAnimation"));
    Damage = CreateDefaultSubobject<UVehicleDamageComponent>(FName("Damage"));
    Wear = CreateDefaultSubobject<UVehicleWearComponent>(FName("Wear"));
    TruckUpgrade = CreateDefaultSubobject<UTruckUpgradeComponent>(FName("TruckUpgrade"));
    Fuel = CreateDefaultSubobject<UTruckFuelComponent>(FName("Fuel"));
    ViewDistance = CreateDefaultSubobject<UViewDistanceComponent>(FName("ViewDistance"));
}

bool ASorvoVanPawn::IsRoadSweeper() const
{
    return VehicleType == EVehicleType::RoadSweeper || VehicleType == EVehicleType::ElectricSweeper;
}

FVector ASorvoVanPawn::GetVelocity() const
{
    return VanMovement ? VanMovement->Velocity : FVector(0.0, 0.0, 0.0);
}

namespace
{
USorvoUISubsystem* FindUI(const AActor* Actor)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Actor);
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

// Screens of the user interface are found by their registered name, so the vehicle does not depend on them.
UClass* FindScreenClass(const TCHAR* Name)
{
    return StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr,
                           *FString::Printf("/Script/Kelpmoor.%s", Name));
}

void PushScreenIfNoMenu(const AActor* Actor, const TCHAR* ScreenName)
{
    USorvoUISubsystem* UI = FindUI(Actor);
    if (!UI || UI->IsMenuScreenActive())
    {
        return;
    }
    if (UClass* ScreenClass = FindScreenClass(ScreenName))
    {
        UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(ScreenClass));
    }
}
} // namespace

void ASorvoVanPawn::HandlePauseAction()
{
    USorvoUISubsystem* UI = FindUI(this);
    if (!UI || UI->IsMenuScreenActive())
    {
        return;
    }
    UGameplayStatics::SetGamePaused(this, true);
    if (UClass* MenuClass = FindScreenClass(TEXT("InGameMenuWidget")))
    {
        UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(MenuClass));
    }
}

void ASorvoVanPawn::HandleHelpKey()
{
    PushScreenIfNoMenu(this, TEXT("HelpMenuWidget"));
}

void ASorvoVanPawn::HandleMapFiltersKey()
{
    PushScreenIfNoMenu(this, TEXT("MinimapFiltersWidget"));
}

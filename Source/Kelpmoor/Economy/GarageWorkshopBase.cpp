/*
 * Builds a workshop site, passes upgrade and repair requests for a truck on to the systems that
 * decide them, and picks the site that recovery uses. The constructor makes the area box that the
 * other components hang on, and derived constructors add a building and a prompt through the
 * static helpers. A request checks the truck, finds the upgrade component or damage subsystem, and
 * returns that system's answer along with a reason text. No money, upgrade or damage state is held
 * here, so those rules have to be changed in the systems that own them.
 */
#include "Kelpmoor/Economy/GarageWorkshopBase.h"

#include "Kelpmoor/UI/HUD/StationPrompt.h"
#include "Kelpmoor/UI/HUD/WorkshopPromptWidget.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/WidgetComponent.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

KP_BEGIN_CLASS(AGarageWorkshopBase)
KP_PROPERTY(GarageName, Editable)
KP_END_CLASS()

AGarageWorkshopBase::AGarageWorkshopBase()
{
    PrimaryActorTick.bCanEverTick = false;
    GarageArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("GarageArea")));
    SetRootComponent(GarageArea);
    // Extents are half sizes, so the area covers 3800 by 6800 by 2000 units around the actor's
    // origin.
    GarageArea->SetBoxExtent(FVector(1900.0, 3400.0, 1000.0));
    GarageArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    RecoverySpawnPoint = CreateDefaultSubobject<USceneComponent>(FName(TEXT("RecoverySpawnPoint")));
    RecoverySpawnPoint->SetupAttachment(GarageArea);
    // The point sits 200 units beyond the box's edge at X = 1900, so vehicles are placed outside
    // the garage area.
    RecoverySpawnPoint->SetRelativeLocation(FVector(2100.0, 0.0, 0.0));
    InteractionRangeIndicator = CreateDefaultSubobject<UInteractionRangeIndicatorComponent>(FName(TEXT("InteractionRangeIndicator")));
    InteractionRangeIndicator->SetupAttachment(GarageArea);
    // Selects which sphere on the player's pawn the indicator measures; left null, the radius
    // would stay 0.
    InteractionRangeIndicator->SphereComponentClass = UWorkshopInteractionComponent::StaticClass();
    InteractionRangeIndicator->IndicatorColor = FColor(0, 255, 255, 255);
}

void AGarageWorkshopBase::BeginPlay()
{
    Super::BeginPlay();
    // The call is virtual, so a derived site hides its own prompt while the base version does
    // nothing. It belongs here because a virtual call in the base constructor would not reach the
    // override.
    SetWorkshopPromptVisible(false);
}

// Call this only from a derived class's constructor: default subobjects can be created only during
// construction, and by then the base constructor has set GarageArea. Workshop must not be null.
// The fixed subobject name allows one such mesh per site.
UStaticMeshComponent* AGarageWorkshopBase::CreateWorkshopMesh(AGarageWorkshopBase* Workshop, float Scale)
{
    auto* Mesh = Workshop->CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("WorkshopMesh")));
    Mesh->SetupAttachment(Workshop->GarageArea);
    Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, WorkshopMeshPath));
    Mesh->SetRelativeScale3D(FVector(Scale, Scale, Scale));
    return Mesh;
}

// Has the same conditions as CreateWorkshopMesh: constructor only, a non-null Workshop, and one
// prompt per site.
UWidgetComponent* AGarageWorkshopBase::CreateWorkshopPrompt(AGarageWorkshopBase* Workshop)
{
    auto* Prompt = Workshop->CreateDefaultSubobject<UWidgetComponent>(FName(TEXT("WorkshopPromptWidgetComponent")));
    Prompt->SetupAttachment(Workshop->GarageArea);
    Prompt->SetRelativeLocation(FVector(0.0, 0.0, 300.0));
    Prompt->SetWidgetClass(UWorkshopPromptWidget::StaticClass());
    Prompt->SetWidgetSpace(EWidgetSpace::Screen);
    Prompt->SetDrawSize(FVector2D(320.0, 60.0));
    // Sized to its text, so that a long prompt is never cut off at the box's edge.
    Prompt->SetDrawAtDesiredSize(true);
    return Prompt;
}

// Does nothing if the component is null, its widget does not exist yet, or the widget is of
// another class. The request is not remembered, so it has to be repeated once the widget exists.
void AGarageWorkshopBase::ShowWorkshopPrompt(UWidgetComponent* Prompt, bool bVisible)
{
    UUserWidget* Widget = Prompt ? Prompt->GetUserWidgetObject() : nullptr;
    if (Widget && Widget->IsA(UWorkshopPromptWidget::StaticClass())) SetPromptVisible(Widget, bVisible);
}

// Writes OutReason itself only when the truck or its upgrade component is missing; after that, the
// component gives both the result and the reason.
bool AGarageWorkshopBase::PurchaseUpgrade(ASorvoVanPawn* Truck, EUpgradeCategory Category, FString& OutReason)
{
    if (!Truck)
    {
        OutReason = TEXT("No vehicle present.");
        return false;
    }
    UTruckUpgradeComponent* Upgrades = Truck->GetUpgradeComponent();
    if (!Upgrades)
    {
        OutReason = TEXT("Vehicle has no upgrade component.");
        return false;
    }
    // The multiplier is virtual, so a derived site can set its own price level: at 1.5, an upgrade
    // priced at 200 would cost 300.
    return Upgrades->PurchaseNextUpgrade(Category, OutReason, GetUpgradePriceMultiplier());
}

bool AGarageWorkshopBase::SellUpgrade(ASorvoVanPawn* Truck, EUpgradeCategory Category, float& OutRefundAmount, FString& OutReason)
{
    // Cleared before the checks, so a caller that reads the refund after an early failure gets 0
    // and not an old value.
    OutRefundAmount = 0.f;
    if (!Truck)
    {
        OutReason = TEXT("No vehicle present.");
        return false;
    }
    UTruckUpgradeComponent* Upgrades = Truck->GetUpgradeComponent();
    if (!Upgrades)
    {
        OutReason = TEXT("Vehicle has no upgrade component.");
        return false;
    }
    return Upgrades->SellCurrentTier(Category, OutRefundAmount, OutReason);
}

// Works through the game-wide damage subsystem by vehicle id, not through a component on the
// truck, so it also fails when there is no game instance.
bool AGarageWorkshopBase::RepairVehicle(ASorvoVanPawn* Truck, FString& OutReason)
{
    if (!Truck)
    {
        OutReason = TEXT("No vehicle present.");
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    UVehicleDamageSubsystem* Damage = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (!Damage)
    {
        OutReason = TEXT("Repair system unavailable.");
        return false;
    }
    return Damage->RepairVehicle(Truck->GetVehicleId(), EVehicleRepairScope::All, OutReason, false);
}

// Has no failure result: a part that is missing leaves its fields at the struct's defaults, and a
// null truck leaves all of them so.
FVehicleStatsSummary AGarageWorkshopBase::GetVehicleStats(const ASorvoVanPawn* Truck) const
{
    FVehicleStatsSummary Stats;
    if (!Truck) return Stats;
    if (const UTruckFuelComponent* Fuel = Truck->GetFuelComponent())
    {
        Stats.CurrentFuel = Fuel->GetCurrentFuel();
        Stats.MaxFuel = Fuel->GetMaxFuel();
    }
    if (const USorvoVanMovementComponent* Drive = Truck->VanMovement)
    {
        // The limit includes the capacity multiplier: a base of 3500 kg at 1.2 is shown as 4200
        // kg.
        Stats.MaxGrossVehicleWeightKg = Drive->MaxGrossVehicleWeightKg * Drive->GetCapacityMultiplier();
        const UCollectionComponent* Hold = Truck->GetCollectionComponent();
        // Adds the van, its cargo and its towed load, for example 2000 + 300 + 500 = 2800 kg.
        // Cargo comes from the collection component if there is one, else from the movement
        // component, so just one cargo figure enters the sum.
        Stats.CurrentGrossWeightKg =
            Drive->VehicleMassKg + (Hold ? Hold->GetTotalCargoWeightKg() : Drive->GetSorvoWeightKg()) + Drive->GetTowedLoadWeightKg();
    }
    return Stats;
}

// Falls back from the spawn point to the root, and then to the world origin, so callers get a
// usable transform in each case.
FTransform AGarageWorkshopBase::GetRecoverySpawnTransform() const
{
    if (RecoverySpawnPoint) return RecoverySpawnPoint->GetComponentTransform();
    if (const USceneComponent* Root = GetRootComponent()) return Root->GetComponentTransform();
    return FTransform::Identity;
}

// Returns null without a world or a live workshop, so callers must check. Actors already being
// destroyed are passed over, as a vehicle should not be sent to a site that is going away.
AGarageWorkshopBase* AGarageWorkshopBase::FindRecoveryWorkshop(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World) return nullptr;
    for (TActorIterator<AMechanicWorkshop> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed()) return *It;
    // Reached only when no live mechanic workshop was found. Merging the two loops would lose that
    // priority, because this one matches mechanic workshops as well.
    for (TActorIterator<AGarageWorkshopBase> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed()) return *It;
    return nullptr;
}

#pragma once
// A workshop site where the player drives in to buy and sell truck upgrades and to repair the vehicle,
// and where the recovery service drops broken-down vehicles.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class ASorvoVanPawn;
class UBoxComponent;
class UInteractionRangeIndicatorComponent;
class USceneComponent;
class UStaticMeshComponent;
class UWidgetComponent;

class AGarageWorkshopBase : public AActor
{
    KP_CLASS(AGarageWorkshopBase, AActor)

public:
    static constexpr const TCHAR* WorkshopMeshPath =
        TEXT("/Game/Meshes/Sites/MechanicShop/SM_MechanicWorkshop_V2.SM_MechanicWorkshop_V2");

    AGarageWorkshopBase();

    FString GarageName = TEXT("Garage & Workshop");
    UBoxComponent* GarageArea = nullptr;
    USceneComponent* RecoverySpawnPoint = nullptr;
    UInteractionRangeIndicatorComponent* InteractionRangeIndicator = nullptr;

    void BeginPlay() override;
    // Truck upgrades bought here cost this times their price.
    virtual float GetUpgradePriceMultiplier() const { return 1.f; }
    // Shows or hides the "enter workshop" prompt over the site.
    virtual void SetWorkshopPromptVisible(bool bVisible) {}

    bool PurchaseUpgrade(ASorvoVanPawn* Truck, EUpgradeCategory Category, FString& OutReason);
    bool SellUpgrade(ASorvoVanPawn* Truck, EUpgradeCategory Category, float& OutRefundAmount, FString& OutReason);
    bool RepairVehicle(ASorvoVanPawn* Truck, FString& OutReason);
    FVehicleStatsSummary GetVehicleStats(const ASorvoVanPawn* Truck) const;
    FTransform GetRecoverySpawnTransform() const;
    // Where breakdown recovery brings vehicles: the first Mechanic Workshop, else the first workshop of any kind.
    static AGarageWorkshopBase* FindRecoveryWorkshop(const UObject* WorldContext);

protected:
    // The site's building and its floating prompt (the mechanic and the yard workshop have both).
    static UStaticMeshComponent* CreateWorkshopMesh(AGarageWorkshopBase* Workshop, float Scale);
    static UWidgetComponent* CreateWorkshopPrompt(AGarageWorkshopBase* Workshop);
    static void ShowWorkshopPrompt(UWidgetComponent* Prompt, bool bVisible);
};

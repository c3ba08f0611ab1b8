#pragma once
// The vehicle showroom: the vehicle and trailer types on sale here, with the fleet's purchase rules
// behind a check that the type is in stock.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehicleType.h"

class UInteractionRangeIndicatorComponent;
class USphereComponent;
class UStaticMeshComponent;

class AVehicleShowroom : public AActor
{
    KP_CLASS(AVehicleShowroom, AActor)

public:
    AVehicleShowroom();

    FText ShowroomName = NSLOCTEXT("Showroom", "DefaultName", "Wheelie Good Motors");
    TArray<EVehicleType> StockedVehicleTypes;
    TArray<ETrailerType> StockedTrailerTypes;
    USphereComponent* InteractionSphere = nullptr;
    UStaticMeshComponent* ShowroomMesh = nullptr;
    UInteractionRangeIndicatorComponent* InteractionRangeIndicator = nullptr;

    void BeginPlay() override;

    const FText& GetShowroomName() const { return ShowroomName; }
    const TArray<EVehicleType>& GetStockedVehicleTypes() const { return StockedVehicleTypes; }
    const TArray<ETrailerType>& GetStockedTrailerTypes() const { return StockedTrailerTypes; }
    bool CanPurchaseVehicle(EVehicleType Type, FString& OutReason) const;
    bool CanPurchaseTrailer(ETrailerType Type, FString& OutReason) const;
    bool PurchaseVehicle(EVehicleType Type, FString& OutReason);
    bool PurchaseTrailer(ETrailerType Type, FString& OutReason);

    // Every type but the starter truck and the retired container hauler.
    static TArray<EVehicleType> DefaultStock();

protected:
    void ApplyCollisionSetup();
};

#pragma once
// Which vehicle class and thumbnail belong to each vehicle type.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

class UTexture2D;

class UTruckYardSettings : public UDeveloperSettings
{
    KP_CLASS(UTruckYardSettings, UDeveloperSettings)

public:
    TMap<EVehicleType, TSubclassOf<ASorvoVanPawn>> VehicleClassByType;
    TMap<EVehicleType, TSoftObjectPtr<UTexture2D>> ThumbnailByType;

    // The type's vehicle class, or null when none is set.
    UClass* GetVehicleClass(EVehicleType Type) const;
    // The vehicle table's display name; empty for a retired type.
    static FText GetVehicleTypeDisplayName(EVehicleType Type);
};

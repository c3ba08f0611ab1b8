#pragma once
// The loose-item and bag meshes of each waste type, for litter, swept waste and tumbling pieces.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class UStaticMesh;

class UWasteItemMeshSettings : public UDeveloperSettings
{
    KP_CLASS(UWasteItemMeshSettings, UDeveloperSettings)

public:
    UWasteItemMeshSettings();

    TMap<EWasteType, FWasteTypeItemMeshes> MeshesByWasteType;

    static const FWasteTypeItemMeshes* FindMeshesForType(EWasteType Type);
    // A random bag or item of the type; none for a chunk (ChunkShare) or a type without meshes.
    static UStaticMesh* PickRandomMesh(EWasteType Type, bool& bIsBag);
};

#pragma once
// Where bins get their looks: the bin-type table and the material and meshes of each waste type.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CargoRecords.h"

class UDataTable;
class UMaterialInterface;
class UStaticMesh;

// The material a waste type's bins wear, a row of Content/Data/DT_BinMaterials.
struct FBinMaterialRow
{
    KP_STRUCT(FBinMaterialRow)

    EWasteType WasteType = EWasteType::MixedWaste;
    TSoftObjectPtr<UMaterialInterface> Material;
};

// The bin mesh of a waste type, a row of Content/Data/DT_HouseholdBinMeshes or DT_CommercialBinMeshes.
struct FBinMeshRow
{
    KP_STRUCT(FBinMeshRow)

    EWasteType WasteType = EWasteType::MixedWaste;
    TSoftObjectPtr<UStaticMesh> Mesh;
};

class UBinMeshSettings : public UDeveloperSettings
{
    KP_CLASS(UBinMeshSettings, UDeveloperSettings)

public:
    UBinMeshSettings();

    TSoftObjectPtr<UDataTable> BinTypeTable;
    TMap<EWasteType, TSoftObjectPtr<UMaterialInterface>> MaterialByWasteType;
    TMap<EWasteType, TSoftObjectPtr<UStaticMesh>> HouseholdMeshByWasteType;
    TMap<EWasteType, TSoftObjectPtr<UStaticMesh>> CommercialMeshByWasteType;

    // The row named after Type ("Household" ... "ClothingBank"); false without the table or the row.
    static bool FindBinTypeRow(EBinMeshType Type, FBinTypeRow& OutRow);
    static UStaticMesh* FindHouseholdMesh(EWasteType Type);
    static UStaticMesh* FindCommercialMesh(EWasteType Type);
    static UMaterialInterface* FindMaterialForWasteType(EWasteType Type);
};

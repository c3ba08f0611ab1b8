/*
 * Builds the lookup from waste type to bin material and mesh, and answers queries against it. The
 * constructor copies table rows into maps of soft pointers, so the meshes and materials are not
 * loaded until a lookup asks for them. The static Find methods read the class defaults and load
 * synchronously, so a first request can block the caller.
 */
#include "Kelpmoor/Collection/BinMeshSettings.h"

#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UBinMeshSettings)
KP_PROPERTY(BinTypeTable, Editable)
KP_PROPERTY(MaterialByWasteType, Editable)
KP_PROPERTY(HouseholdMeshByWasteType, Editable)
KP_PROPERTY(CommercialMeshByWasteType, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FBinMaterialRow)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(Material, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FBinMeshRow)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(Mesh, Editable)
KP_END_STRUCT()

namespace {
// The callback fetches the class defaults, whose constructor reads these three tables. DT_BinTypes
// is not among them because the constructor keeps only its path.
const FSettingsTable::FRegistrar GBinLooksTables({TEXT("DT_BinMaterials"), TEXT("DT_HouseholdBinMeshes"),
                                                  TEXT("DT_CommercialBinMeshes")},
                                                 [] { GetDefault<UBinMeshSettings>(); });
} // namespace

UBinMeshSettings::UBinMeshSettings()
{
    BinTypeTable = TSoftObjectPtr<UDataTable>(FSoftObjectPath(TEXT("/Game/Data/DT_BinTypes.DT_BinTypes")));

    // Each waste type's bin material lives in Content/Data (DT_BinMaterials).
    for (const FBinMaterialRow& Row : FSettingsTable::Read<FBinMaterialRow>(TEXT("DT_BinMaterials"), "WasteType"))
        MaterialByWasteType.Add(Row.WasteType, Row.Material);

    // Each waste type's household and commercial bin mesh live there too (DT_HouseholdBinMeshes,
    // DT_CommercialBinMeshes).
    for (const FBinMeshRow& Row : FSettingsTable::Read<FBinMeshRow>(TEXT("DT_HouseholdBinMeshes"), "WasteType"))
        HouseholdMeshByWasteType.Add(Row.WasteType, Row.Mesh);
    // TMap::Add overwrites, so in all three maps a later row replaces an earlier one of the same
    // waste type.
    for (const FBinMeshRow& Row : FSettingsTable::Read<FBinMeshRow>(TEXT("DT_CommercialBinMeshes"), "WasteType"))
        CommercialMeshByWasteType.Add(Row.WasteType, Row.Mesh);
}

// OutRow is written only on success, so the caller's value survives a false result.
bool UBinMeshSettings::FindBinTypeRow(EBinMeshType Type, FBinTypeRow& OutRow)
{
    const UBinMeshSettings* Settings = GetDefault<UBinMeshSettings>();
    UDataTable* Table = Settings ? Settings->BinTypeTable.LoadSynchronous() : nullptr;
    if (!Table)
    {
        return false;
    }
    // The enum value's name is the row key, so renaming a value means renaming its table row too.
    const FName RowName(*StaticEnum<EBinMeshType>()->GetNameStringByValue(int64(Type)));
    // The final false turns off the missing-row warning; the return value reports it instead.
    const FBinTypeRow* Row = Table->FindRow<FBinTypeRow>(RowName, TEXT("UBinMeshSettings::FindRow"), false);
    if (!Row)
    {
        return false;
    }
    OutRow = *Row;
    return true;
}

namespace {
UStaticMesh* BinMeshSettingsLoadMesh(const TMap<EWasteType, TSoftObjectPtr<UStaticMesh>>& Map, EWasteType Type)
{
    const TSoftObjectPtr<UStaticMesh>* Entry = Map.Find(Type);
    // Null covers three cases: no entry for the type, an entry with an empty path, and an asset
    // that fails to load.
    return Entry && !Entry->IsNull() ? Entry->LoadSynchronous() : nullptr;
}
} // namespace

UStaticMesh* UBinMeshSettings::FindHouseholdMesh(EWasteType Type)
{
    return BinMeshSettingsLoadMesh(GetDefault<UBinMeshSettings>()->HouseholdMeshByWasteType, Type);
}

UStaticMesh* UBinMeshSettings::FindCommercialMesh(EWasteType Type)
{
    return BinMeshSettingsLoadMesh(GetDefault<UBinMeshSettings>()->CommercialMeshByWasteType, Type);
}

UMaterialInterface* UBinMeshSettings::FindMaterialForWasteType(EWasteType Type)
{
    const TSoftObjectPtr<UMaterialInterface>* Entry = GetDefault<UBinMeshSettings>()->MaterialByWasteType.Find(Type);
    return Entry && !Entry->IsNull() ? Entry->LoadSynchronous() : nullptr;
}

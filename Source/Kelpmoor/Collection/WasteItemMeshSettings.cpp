/*
 * Fills a map from waste type to bag and item meshes out of a data table, then answers lookups and
 * random picks from it. The constructor does the loading, so the class default object holds the
 * filled map and the static functions read that one object. PickRandomMesh goes through
 * FindMeshesForType and loads just the mesh it has chosen.
 */
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UWasteItemMeshSettings)
KP_PROPERTY(MeshesByWasteType, Editable)
KP_END_CLASS()

namespace {
// The callback asks for the default object, and constructing that object is what reads the table.
const FSettingsTable::FRegistrar GWasteItemMeshesTable(TEXT("DT_WasteItemMeshes"),
                                                       [] { GetDefault<UWasteItemMeshSettings>(); });
} // namespace

UWasteItemMeshSettings::UWasteItemMeshSettings()
{
    // Every type has an entry; those the table leaves out stay empty with shares 0.
    for (int32 Index = 0; Index < StaticEnum<EWasteType>()->NumEnums(); ++Index)
    {
        MeshesByWasteType.Add(EWasteType(Index), FWasteTypeItemMeshes());
    }
    // The meshes live in Content/Data/DT_WasteItemMeshes.table.json.
    for (const FWasteItemMeshRow& Row :
         FSettingsTable::Read<FWasteItemMeshRow>(TEXT("DT_WasteItemMeshes"), "WasteType"))
    {
        MeshesByWasteType.FindOrAdd(Row.WasteType) = Row.Meshes;
    }
}

const FWasteTypeItemMeshes* UWasteItemMeshSettings::FindMeshesForType(EWasteType Type)
{
    return GetDefault<UWasteItemMeshSettings>()->MeshesByWasteType.Find(Type);
}

UStaticMesh* UWasteItemMeshSettings::PickRandomMesh(EWasteType Type, bool& bIsBag)
{
    bIsBag = false;
    const FWasteTypeItemMeshes* Entry = FindMeshesForType(Type);
    if (!Entry || (Entry->Bags.Num() == 0 && Entry->Items.Num() == 0))
    {
        return nullptr;
    }
    if (FMath::FRand() < Entry->ChunkShare)
    {
        return nullptr;
    }
    // With both lists filled and a BagShare of 0.3, a draw of 0.3 or more takes an item and a
    // lower one a bag. The list chosen is never empty, so the index range below stays valid.
    const bool bUseItems = Entry->Bags.Num() == 0 || (Entry->Items.Num() > 0 && FMath::FRand() >= Entry->BagShare);
    const TArray<TSoftObjectPtr<UStaticMesh>>& List = bUseItems ? Entry->Items : Entry->Bags;
    bIsBag = !bUseItems;
    return List[FMath::RandRange(0, List.Num() - 1)].LoadSynchronous();
}

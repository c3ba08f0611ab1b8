#include "Kelpmoor/Collection/BinMeshSettings.h"

#include "Engine/Framework/DataTable.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UBinMeshSettings)
KP_PROPERTY(BinTypeTable, Editable)
KP_PROPERTY(MaterialByWasteType, Editable)
KP_PROPERTY(HouseholdMeshByWasteType, Editable)
KP_PROPERTY(CommercialMeshByWasteType, Editable)
KP_END_CLASS()

UBinMeshSettings::UBinMeshSettings()
{
    BinTypeTable = TSoftObjectPtr<UDataTable>(FSoftObjectPath(TEXT("/Game/Data/DT_BinTypes.DT_BinTypes")));

    const struct
    {
        EWasteType Type;
        const TCHAR* Colour;
    } Materials[] = {
        {EWasteType::MixedWaste, TEXT("Black")},
        {EWasteType::Recycling, TEXT("Blue")},
        {EWasteType::FoodWaste, TEXT("Red")},
        {EWasteType::Plastic, TEXT("Purple")},
        {EWasteType::Cardboard, TEXT("Blue")},
        {EWasteType::ElectronicWaste, TEXT("Yellow")},
        {EWasteType::Glass, TEXT("White")},
        {EWasteType::GreenWaste, TEXT("Brown")},
        {EWasteType::ChemicalWaste, TEXT("Orange")},
        {EWasteType::HazardousWaste, TEXT("Orange")},
        {EWasteType::ConstructionWaste, TEXT("Grey")},
    };
    for (const auto& Entry : Materials)
    {
        MaterialByWasteType.Add(Entry.Type, TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(FString::Printf(
                                                TEXT("/Game/Meshes/WheelieBins/MI_WheelieBin_%s.MI_WheelieBin_%s"),
                                                Entry.Colour, Entry.Colour))));
    }

    const struct
    {
        EWasteType Type;
        const TCHAR* Word;
    } Meshes[] = {
        {EWasteType::MixedWaste, TEXT("MixedWaste")},    {EWasteType::Recycling, TEXT("Recycling")},
        {EWasteType::FoodWaste, TEXT("FoodWaste")},      {EWasteType::GreenWaste, TEXT("GardenWaste")},
        {EWasteType::Plastic, TEXT("Plastic")},          {EWasteType::Cardboard, TEXT("Cardboard")},
        {EWasteType::ElectronicWaste, TEXT("Electric")}, {EWasteType::Glass, TEXT("Glass")},
        {EWasteType::ChemicalWaste, TEXT("Chemical")},   {EWasteType::HazardousWaste, TEXT("Hazardous")},
    };
    for (const auto& Entry : Meshes)
    {
        HouseholdMeshByWasteType.Add(
            Entry.Type, TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(
                            TEXT("/Game/Meshes/WheelieBins/HouseholdWheelieBins/SM_WheelieBin_%s.SM_WheelieBin_%s"),
                            Entry.Word, Entry.Word))));
        CommercialMeshByWasteType.Add(
            Entry.Type, TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(
                            TEXT("/Game/Meshes/WheelieBins/CommercialBins/SM_Commercial_%s.SM_Commercial_%s"),
                            Entry.Word, Entry.Word))));
    }
}

bool UBinMeshSettings::FindBinTypeRow(EBinMeshType Type, FBinTypeRow& OutRow)
{
    const UBinMeshSettings* Settings = GetDefault<UBinMeshSettings>();
    UDataTable* Table = Settings ? Settings->BinTypeTable.LoadSynchronous() : nullptr;
    if (!Table)
    {
        return false;
    }
    const FName RowName(*StaticEnum<EBinMeshType>()->GetNameStringByValue(int64(Type)));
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

#include "Kelpmoor/World/GraphicsDetailSettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UGraphicsDetailSettings)
KP_PROPERTY(FirstRunQualityLevel, Editable)
KP_PROPERTY(FirstRunPropDetail, Editable)
KP_PROPERTY(SmallPropMaxSizeCm, Editable)
KP_PROPERTY(SmallPropMeshKeywords, Editable)
KP_PROPERTY(KeepShadowMeshKeywords, Editable)
KP_PROPERTY(DressingPathPrefixes, Editable)
KP_PROPERTY(DressingExcludeKeywords, Editable)
KP_PROPERTY(LowDressingFraction, Editable)
KP_PROPERTY(MediumDressingFraction, Editable)
KP_PROPERTY(DressingGroupCellCm, Editable)
KP_PROPERTY(TieredMeshPathPrefixes, Editable)
KP_PROPERTY(LowMinLODPathPrefixes, Editable)
KP_PROPERTY(LowMinLOD, Editable)
KP_PROPERTY(UpperMinLODByDetail, Editable)
KP_PROPERTY(TreeSwaps, Editable)
KP_END_CLASS()

namespace {
TSoftObjectPtr<UStaticMesh> SimpleTreeMesh(const TCHAR* Name)
{
    return TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf("/Game/Meshes/Trees/Simple/%s.%s", Name, Name)));
}
} // namespace

UGraphicsDetailSettings::UGraphicsDetailSettings()
{
    SmallPropMeshKeywords = {
        TEXT("WheelieBin"),         TEXT("SM_Commercial_"), TEXT("ClothingBin"), TEXT("SM_GT01_FrontWheel"),
        TEXT("SM_GT02_FrontWheel"), TEXT("Street_Wire"),    TEXT("Roof_Aerial"), TEXT("Roof_SatDish"),
        TEXT("Roof_SolarPanel"),    TEXT("Garden_"),        TEXT("SM_Item_"),    TEXT("RefuseBag"),
        TEXT("ScrapItem"),          TEXT("ShopWaste")};
    KeepShadowMeshKeywords = {TEXT("Tree"), TEXT("Hedge"), TEXT("Garden_Shed")};
    DressingPathPrefixes = {TEXT("/Game/Meshes/StreetLife/SM_Garden_"),  TEXT("/Game/Meshes/StreetLife/SM_Roof_"),
                            TEXT("/Game/Environment/Farm/Props/"),       TEXT("/Game/Environment/Farm/Hay/"),
                            TEXT("/Game/Environment/Details/"),          TEXT("/Game/Environment/Industrial/Props/"),
                            TEXT("/Game/Environment/Commercial/Waste/"), TEXT("/Game/Environment/UrbanDecay/Props/"),
                            TEXT("/Game/Environment/Homestead/")};
    DressingExcludeKeywords = {TEXT("Sign"),  TEXT("Barrier"), TEXT("Gate"), TEXT("Fence"),  TEXT("Drain"),
                               TEXT("Ditch"), TEXT("Culvert"), TEXT("Mud"),  TEXT("Puddle"), TEXT("TyreTracks")};
    TieredMeshPathPrefixes = {TEXT("/Game/Meshes/Sites/"), TEXT("/Game/Meshes/Houses/"),
                              TEXT("/Game/Environment/CityCentre/")};
    LowMinLODPathPrefixes = {TEXT("/Game/Meshes/Sites/"), TEXT("/Game/Meshes/Houses/"), TEXT("/Game/Environment/")};
    UpperMinLODByDetail = {2, 1, 0};

    FTreeMeshSwap Swap;
    Swap.Detailed =
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree.SM_Tree")));
    for (const TCHAR* Name : {TEXT("SM_TreeSimple_Round_01"), TEXT("SM_TreeSimple_Round_02"),
                              TEXT("SM_TreeSimple_Oval_01"), TEXT("SM_TreeSimple_Wide_01")})
        Swap.SimpleTrees.Add(SimpleTreeMesh(Name));
    for (const TCHAR* Name : {TEXT("SM_HedgeShrubSimple_01"), TEXT("SM_HedgeShrubSimple_02")})
        Swap.SimpleHedgeShrubs.Add(SimpleTreeMesh(Name));
    TreeSwaps.Add(Swap);
}

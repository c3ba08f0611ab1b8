/*
 * Makes the graphics detail tunables editable and fills the lists among them from two data tables
 * while the settings object is constructed. The plain numbers keep the defaults given in the
 * header, and the LOD steps are set here in code.
 */
#include "Kelpmoor/World/GraphicsDetailSettings.h"

#include "Engine/Framework/SettingsTable.h"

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

KP_BEGIN_STRUCT(FGraphicsDetailLists)
KP_PROPERTY(SmallPropMeshKeywords, Editable)
KP_PROPERTY(KeepShadowMeshKeywords, Editable)
KP_PROPERTY(DressingPathPrefixes, Editable)
KP_PROPERTY(DressingExcludeKeywords, Editable)
KP_PROPERTY(TieredMeshPathPrefixes, Editable)
KP_PROPERTY(LowMinLODPathPrefixes, Editable)
KP_END_STRUCT()

namespace {
// Ties both table names to a callback that asks for the class's default object, whose constructor
// does the reading.
const FSettingsTable::FRegistrar GGraphicsDetailTables({TEXT("DT_GraphicsDetailLists"), TEXT("DT_TreeSwaps")},
                                                       [] { GetDefault<UGraphicsDetailSettings>(); });
} // namespace

UGraphicsDetailSettings::UGraphicsDetailSettings()
{
    // Which meshes are small props, keep shadows, are dressing or have detail tiers live in Content/Data
    // (DT_GraphicsDetailLists).
    const TArray<FGraphicsDetailLists> Lists =
        FSettingsTable::Read<FGraphicsDetailLists>(TEXT("DT_GraphicsDetailLists"));
    // Just the first row counts. Without one the lists stay empty and match nothing: no tiers are
    // attached, no dressing is thinned, and small props are judged by size alone.
    if (!Lists.IsEmpty())
    {
        SmallPropMeshKeywords = Lists[0].SmallPropMeshKeywords;
        KeepShadowMeshKeywords = Lists[0].KeepShadowMeshKeywords;
        DressingPathPrefixes = Lists[0].DressingPathPrefixes;
        DressingExcludeKeywords = Lists[0].DressingExcludeKeywords;
        TieredMeshPathPrefixes = Lists[0].TieredMeshPathPrefixes;
        LowMinLODPathPrefixes = Lists[0].LowMinLODPathPrefixes;
    }
    // Indexed by prop detail: 0 starts drawing at LOD 2, 1 at LOD 1 and 2 at the best LOD. The
    // subsystem lowers a value that goes past a mesh's last LOD.
    UpperMinLODByDetail = {2, 1, 0};

    // The detailed trees and their simple stand-ins live in Content/Data (DT_TreeSwaps).
    TreeSwaps = FSettingsTable::Read<FTreeMeshSwap>(TEXT("DT_TreeSwaps"), "Detailed");
}

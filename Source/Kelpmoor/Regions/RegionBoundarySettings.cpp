/*
 * Fills the boundary settings from four data tables and offers lookups into them by blocker type
 * and theme id. The constructor does the reading, so the tables are loaded with the class's
 * default object, which GetDefault hands to the rest of the game. Backdrop rows are checked
 * against the themes, which ties the order of the reads. The lookups scan small arrays and return
 * pointers into them, which hold only as long as those arrays do not change.
 */
#include "Kelpmoor/Regions/RegionBoundarySettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(URegionBoundarySettings)
KP_PROPERTY(bEnableBackdrop, Editable)
KP_PROPERTY(BowlMesh, Editable)
KP_PROPERTY(BowlOffsetZCm, Editable)
KP_PROPERTY(OpenSeaCells, Editable)
KP_PROPERTY(Themes, Editable)
KP_PROPERTY(RegionThemes, Editable)
KP_PROPERTY(WorldEdgeTheme, Editable)
KP_PROPERTY(bEnablePerimeter, Editable)
KP_PROPERTY(PerimeterModuleLengthCm, Editable)
KP_PROPERTY(PerimeterOutsetCm, Editable)
KP_PROPERTY(PerimeterZ, Editable)
KP_PROPERTY(BlockerStyles, Editable)
KP_PROPERTY(SignOffset, Editable)
KP_PROPERTY(HeadlineDistanceCm, Editable)
KP_PROPERTY(DetailDistanceCm, Editable)
KP_PROPERTY(RoadSurfaceZ, Editable)
KP_PROPERTY(bSpawnCrossings, Editable)
KP_PROPERTY(Crossings, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FRegionBackdropRow)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(ThemeId, Editable)
KP_END_STRUCT()

namespace {
// Names the four tables read by the constructor. The callback needs no more than GetDefault,
// because creating the default object is what reads them. A table added to the constructor belongs
// in this list too.
const FSettingsTable::FRegistrar GRegionBoundaryTables({TEXT("DT_BackdropThemes"), TEXT("DT_RegionBackdrops"),
                                                        TEXT("DT_RegionBlockerStyles"), TEXT("DT_RegionCrossings")},
                                                       [] { GetDefault<URegionBoundarySettings>(); });
} // namespace

// Builds a path and loads nothing; the mesh name appears twice, as package and as object.
// "Backdrop" and "SM_Backdrop_Bowl" give
// "/Game/Environment/Boundaries/Backdrop/SM_Backdrop_Bowl.SM_Backdrop_Bowl".
TSoftObjectPtr<UStaticMesh> URegionBoundarySettings::BoundaryMesh(const TCHAR* Folder, const TCHAR* Mesh)
{
    return TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(FString::Printf(TEXT("%s/%s/%s.%s"), TEXT("/Game/Environment/Boundaries"), Folder, Mesh, Mesh)));
}

URegionBoundarySettings::URegionBoundarySettings()
{
    BowlMesh = BoundaryMesh(TEXT("Backdrop"), TEXT("SM_Backdrop_Bowl"));
    OpenSeaCells = {FIntPoint(1, -1), FIntPoint(2, -1)};

    // The backdrop themes, each region's theme, the blocker styles and the crossings live in Content/Data
    // (DT_BackdropThemes, DT_RegionBackdrops, DT_RegionBlockerStyles, DT_RegionCrossings).
    Themes = FSettingsTable::Read<FRegionBackdropTheme>(TEXT("DT_BackdropThemes"), "ThemeId");
    // FindTheme searches Themes, so that table has to be read before this check runs, or each row
    // would be reported as naming an unknown theme. The region is checked only once the theme is
    // known.
    const auto CheckBackdrop = [this](const FRegionBackdropRow& Row) {
        if (!FindTheme(Row.ThemeId))
            return FString::Printf("ThemeId: no backdrop theme is named \"%s\"", *Row.ThemeId.ToString());
        return URegionSettings::CheckRegionReference(TEXT("RegionId"), Row.RegionId);
    };
    // Add replaces an existing entry, so if two rows for one region get this far, the later one
    // counts.
    for (const FRegionBackdropRow& Row :
         FSettingsTable::Read<FRegionBackdropRow>(TEXT("DT_RegionBackdrops"), "RegionId", CheckBackdrop))
        RegionThemes.Add(Row.RegionId, Row.ThemeId);
    BlockerStyles = FSettingsTable::Read<FRegionBlockerStyle>(TEXT("DT_RegionBlockerStyles"), "Type");
    Crossings = FSettingsTable::Read<FRegionBoundaryCrossing>(
        TEXT("DT_RegionCrossings"), nullptr, [](const FRegionBoundaryCrossing& Row) {
            return URegionSettings::CheckRegionReference(TEXT("RegionId"), Row.RegionId);
        });
}

// Callers must handle null, as a type may have no row in the table.
const FRegionBlockerStyle* URegionBoundarySettings::FindBlockerStyle(ERegionBlockerType Type) const
{
    return BlockerStyles.FindByPredicate([Type](const FRegionBlockerStyle& S) { return S.Type == Type; });
}

const FRegionBackdropTheme* URegionBoundarySettings::FindTheme(FName ThemeId) const
{
    return Themes.FindByPredicate([ThemeId](const FRegionBackdropTheme& T) { return T.ThemeId == ThemeId; });
}

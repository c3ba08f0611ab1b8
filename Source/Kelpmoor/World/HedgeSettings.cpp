/*
 * Registers the hedge settings as editable properties and sets the default shrub mesh, which
 * BuildShrubs reads through the class defaults.
 */
#include "Kelpmoor/World/HedgeSettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UHedgeSettings)
KP_PROPERTY(LeafMesh, Editable)
KP_PROPERTY(SpacingCm, Editable)
KP_PROPERTY(Rows, Editable)
KP_PROPERTY(RowGapCm, Editable)
KP_PROPERTY(ShrubWidthScale, Editable)
KP_PROPERTY(ShrubHeightScale, Editable)
KP_PROPERTY(WidthJitter, Editable)
KP_PROPERTY(HeightJitter, Editable)
KP_PROPERTY(SideJitterCm, Editable)
KP_PROPERTY(bCastShadows, Editable)
KP_PROPERTY(CullDistanceCm, Editable)
KP_PROPERTY(bBlocksVehicles, Editable)
KP_PROPERTY(CollisionThicknessCm, Editable)
KP_PROPERTY(CollisionHeightCm, Editable)
KP_END_CLASS()

UHedgeSettings::UHedgeSettings()
{
    // Only a soft path is kept here; the mesh is loaded when a hedge is built.
    LeafMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree.SM_Tree")));
}

/*
 * Registers the container look settings for editing, gives the door, fill and tarpaulin meshes
 * their default asset paths, and tests whether a mesh is fillable using the socket name held in
 * the class defaults.
 */
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UContainerVisualSettings)
KP_PROPERTY(DoorMesh, Editable)
KP_PROPERTY(FillMesh, Editable)
KP_PROPERTY(TarpMesh, Editable)
KP_PROPERTY(DoorSocket, Editable)
KP_PROPERTY(FillBaseSocket, Editable)
KP_PROPERTY(bShowFill, Editable)
KP_PROPERTY(FullFillHeightCm, Editable)
KP_PROPERTY(HeapColor, Editable)
KP_PROPERTY(HeapWasteTint, Editable)
KP_PROPERTY(MaxFillPieces, Editable)
KP_PROPERTY(PieceSizeRangeCm, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_PROPERTY(PieceSink, Editable)
KP_PROPERTY(PieceMaxTiltDegrees, Editable)
KP_PROPERTY(PieceWallClearanceCm, Editable)
KP_PROPERTY(PieceDrawDistanceCm, Editable)
KP_PROPERTY(HaulCarryPointFraction, Editable)
KP_END_CLASS()

UContainerVisualSettings::UContainerVisualSettings()
{
    // These are soft references, so the constructor stores paths only; code that uses a mesh has
    // to resolve it first.
    DoorMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(
        TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Door.SM_IndustrialContainer_Door")));
    FillMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(
        TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Fill.SM_IndustrialContainer_Fill")));
    TarpMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(
        TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Tarp.SM_IndustrialContainer_Tarp")));
}

bool IsFillableContainerMesh(const UStaticMesh* Mesh)
{
    // A null mesh gives false before the settings are read. Changing FillBaseSocket in the
    // defaults changes which meshes pass.
    return Mesh && Mesh->FindSocket(GetDefault<UContainerVisualSettings>()->FillBaseSocket) != nullptr;
}

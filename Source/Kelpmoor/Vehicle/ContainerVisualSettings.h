#pragma once
// The look of waste containers at drop-off points and on haulage trucks: door, fill and tarpaulin meshes,
// the sockets that place them, the waste heap inside a filling container and where a hauled one is carried.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"

class UStaticMesh;

class UContainerVisualSettings : public UDeveloperSettings
{
    KP_CLASS(UContainerVisualSettings, UDeveloperSettings)

public:
    UContainerVisualSettings();

    // Rear door put on fillable containers.
    TSoftObjectPtr<UStaticMesh> DoorMesh;
    // The fill body of a container.
    TSoftObjectPtr<UStaticMesh> FillMesh;
    // Tarpaulin over a hauled container.
    TSoftObjectPtr<UStaticMesh> TarpMesh;
    FName DoorSocket = FName("RearDoor");
    // Marks a container mesh as fillable; base of the fill heap.
    FName FillBaseSocket = FName("FillBase");
    bool bShowFill = true;
    // Heap height of a full container, cm.
    float FullFillHeightCm = 128.f;
    FLinearColor HeapColor = FLinearColor(0.035f, 0.03f, 0.025f, 1.f);
    // How strongly the waste type tints the heap.
    float HeapWasteTint = 0.1f;
    // Most loose pieces on a heap.
    int32 MaxFillPieces = 60;
    FVector2D PieceSizeRangeCm = FVector2D(40.0, 70.0);
    FVector2D BagSizeRangeCm = FVector2D(50.0, 68.0);
    // Share of a piece sunk into the heap.
    float PieceSink = 0.35f;
    float PieceMaxTiltDegrees = 14.f;
    // Gap kept between pieces and the container walls, cm.
    float PieceWallClearanceCm = 3.f;
    float PieceDrawDistanceCm = 15000.f;
    // Where a fillable container is carried, as fractions of its length and height.
    FVector2D HaulCarryPointFraction = FVector2D(0.0237, 0.0854);
};

// A container mesh takes a door and a heap when it has the fill-base socket.
bool IsFillableContainerMesh(const UStaticMesh* Mesh);

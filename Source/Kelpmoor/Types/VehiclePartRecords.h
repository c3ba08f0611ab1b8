#pragma once
// Moving parts of vehicles and vessels as their components track them (wheels, freight-train
// vehicles, harbour boat parts), harbour water areas, the photo camera's pose and loose-waste meshes.
// Component references are reflected so the engine tracks them; the rest of the working state is plain C++.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WasteType.h"

class USceneComponent;
class USphereComponent;
class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(ERailWagonType, uint8, ContainerFlat, BoxWagon)

// One wheel of the vehicle's suspension.
struct FVanSuspensionWheel
{
    KP_STRUCT(FVanSuspensionWheel)

    TObjectPtr<USceneComponent> WheelRoot = nullptr;
    TObjectPtr<USphereComponent> Collider = nullptr;
    FVector LocalPosition = FVector(0.0, 0.0, 0.0);
    float Radius = 30.0f; // no wheel mesh
    bool bGrounded = false;
    float Compression = 0.0f;
    FVector GroundNormal = FVector(0.0, 0.0, 1.0);
    float VisualCompression = 0.0f;
    FVector RestRelativeLocation = FVector(0.0, 0.0, 0.0);
};

// One visible wheel of the wheel animation.
struct FVanWheelInstance
{
    KP_STRUCT(FVanWheelInstance)

    TObjectPtr<USceneComponent> Root = nullptr;
    FRotator BaseRotation = FRotator(0.0, 0.0, 0.0);
    float Radius = 30.0f; // no wheel mesh
    bool bSteers = false;
    float SpinDegrees = 0.0f;
    float SteerDegrees = 0.0f;
};

// One wheel of a towed trailer.
struct FTrailerWheel
{
    KP_STRUCT(FTrailerWheel)

    TObjectPtr<USceneComponent> WheelRoot = nullptr;
    FVector LocalPosition = FVector(0.0, 0.0, 0.0);
    FVector RestRelativeLocation = FVector(0.0, 0.0, 0.0);
    FRotator RestRelativeRotation = FRotator(0.0, 0.0, 0.0);
    float Radius = 50.0f; // no wheel mesh
    bool bGrounded = false;
    float Compression = 0.0f;
    float VisualCompression = 0.0f;
    float SpinDegrees = 0.0f;
};

// The components and measurements of one locomotive or wagon of a freight train.
struct FRailVehicleParts
{
    KP_STRUCT(FRailVehicleParts)

    TObjectPtr<UStaticMeshComponent> Body = nullptr;
    TArray<TObjectPtr<UStaticMeshComponent>> Bogies;
    TArray<TObjectPtr<UStaticMeshComponent>> Wheels;
    TArray<TObjectPtr<UStaticMeshComponent>> Fans;
    TObjectPtr<UStaticMeshComponent> Load = nullptr;
    TArray<TObjectPtr<UStaticMeshComponent>> Slots;
    bool bLocomotive = false;
    bool bReversed = false;
    ERailWagonType WagonType = ERailWagonType::ContainerFlat;
    float Length = 0.0f;
    float BogieOffset = 0.0f;
    float WheelRadius = 100.0f;

    // Measurements used when the body mesh lacks the sockets.
    static constexpr float LocomotiveLength = 2208.0f;
    static constexpr float WagonLength = 1788.0f;
    static constexpr float LocomotiveBogieOffset = 660.0f;
    static constexpr float WagonBogieOffset = 600.0f;
    static constexpr float LocomotiveWheelRadius = 53.0f;
    static constexpr float WagonWheelRadius = 46.0f;
};

// An extra mesh carried on a harbour boat's hull.
struct FHarbourBoatPart
{
    KP_STRUCT(FHarbourBoatPart)

    TObjectPtr<UStaticMesh> Mesh = nullptr;
    FTransform Offset = FTransform::Identity;
};

// A stretch of harbour water.
struct FHarbourWaterArea
{
    KP_STRUCT(FHarbourWaterArea)

    FName Name;
    TArray<FVector2D> Outline;
    float WaveScale = 1.0f;
};

// A photo-mode camera set-up: the camera sits Distance from the focus along (Pitch, Yaw), looks at it and is
// rolled by Roll; Title is the shot's name the overlay shows.
struct FPhotoModeView
{
    KP_STRUCT(FPhotoModeView)

    FVector Focus = FVector(0.0, 0.0, 0.0);
    float Yaw = 0.0f;
    float Pitch = -10.0f;
    float Distance = 1200.0f;
    float FieldOfView = 60.0f;
    float Roll = 0.0f;
    FText Title;
};

// Meshes for loose waste of one waste type.
struct FWasteTypeItemMeshes
{
    KP_STRUCT(FWasteTypeItemMeshes)

    TArray<TSoftObjectPtr<UStaticMesh>> Bags;
    TArray<TSoftObjectPtr<UStaticMesh>> Items;
    float BagShare = 0.0f;
    float ChunkShare = 0.0f;
};

// One waste type's meshes as a row of the waste item mesh table.
struct FWasteItemMeshRow
{
    KP_STRUCT(FWasteItemMeshRow)

    EWasteType WasteType = EWasteType::MixedWaste;
    FWasteTypeItemMeshes Meshes;
};

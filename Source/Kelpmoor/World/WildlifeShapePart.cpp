/*
 * Adds mesh parts to an actor that is still being constructed, colours the finished parts in a
 * separate call, and hands out random fractions.
 */
#include "Kelpmoor/World/WildlifeShapePart.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"

UStaticMeshComponent* AddShapePart(AActor* Owner, USceneComponent* Parent, const TCHAR* Name, const TCHAR* ShapePath,
                                   const FVector& Location, const FVector& Scale, const FRotator& Rotation)
{
    // CreateDefaultSubobject works only while Owner's constructor is running, so call this from
    // there, with a Name that is unique within that actor.
    UStaticMeshComponent* Part = Owner->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, ShapePath));
    Part->SetupAttachment(Parent);
    Part->SetRelativeLocationAndRotation(Location, Rotation);
    Part->SetRelativeScale3D(Scale);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetCastShadow(false);
    return Part;
}

void ColorShapeParts(const TArray<FWildlifeShapePart>& Parts)
{
    // Entries without a mesh are skipped, so a partly filled list is fine.
    for (const FWildlifeShapePart& Part : Parts)
        if (Part.Mesh) ApplyColorMaterial(Part.Mesh, Part.Color);
}

float WildlifeRand()
{
    return FMath::FRand();
}

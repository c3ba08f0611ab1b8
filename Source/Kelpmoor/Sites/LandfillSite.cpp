/*
 * Presets the zones, mesh and label that the base destination provides, then sets the building's
 * collision. The collision is applied both on construction and when play begins, after the base
 * class has done its own work.
 */
#include "Kelpmoor/Sites/LandfillSite.h"

#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"

KP_IMPLEMENT_CLASS(ALandfillSite)

ALandfillSite::ALandfillSite()
{
    DestinationType = EHaulageDestinationType::Landfill;
    // Extents are half sizes, so the zone measures 200 by 120 by 24 metres.
    if (DeliveryZone) DeliveryZone->SetBoxExtent(FVector(10000.0, 6000.0, 1200.0), false);
    if (ContainerDeliverySphere)
    {
        ContainerDeliverySphere->SetSphereRadius(1100.f, false);
        ContainerDeliverySphere->SetRelativeLocation(FVector(3400.0, -2900.0, 100.0));
    }
    if (TruckUnloadingSphere)
    {
        TruckUnloadingSphere->SetSphereRadius(1000.f, false);
        TruckUnloadingSphere->SetRelativeLocation(FVector(8200.0, 1100.0, 100.0));
    }
    if (BuildingMesh)
    {
        if (UStaticMesh* Mesh =
                TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Sites/Landfill/SM_Landfill.SM_Landfill"))).LoadSynchronous())
        {
            // Placement is reset together with the mesh; if loading fails, the base's mesh and
            // transform stay as they were.
            BuildingMesh->SetStaticMesh(Mesh);
            BuildingMesh->SetRelativeLocation(FVector(0.0, 0.0, 0.0));
            BuildingMesh->SetRelativeScale3D(FVector(1.0, 1.0, 1.0));
        }
    }
    if (NameLabel) NameLabel->SetRelativeLocation(FVector(1500.0, 0.0, 1500.0));
}

void ALandfillSite::BeginPlay()
{
    Super::BeginPlay();
    ApplyBuildingCollision();
}

void ALandfillSite::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyBuildingCollision();
}

void ALandfillSite::ApplyBuildingCollision()
{
    if (!BuildingMesh || !BuildingMesh->GetStaticMesh()) return;
    BuildingMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // This must follow the profile, which sets the response to every channel and would undo the
    // camera exception.
    BuildingMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
}

/*
 * Configures a haulage destination wholly in its constructor: identity, accepted waste, entry
 * requirements, delivery volumes and building mesh. It adds no behaviour of its own; everything
 * after construction comes from AHaulageDestination.
 */
#include "Kelpmoor/Sites/TextileFactory.h"

#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"

KP_IMPLEMENT_CLASS(ATextileFactory)

ATextileFactory::ATextileFactory()
{
    DestinationName = NSLOCTEXT("ContainerHaulage", "TextileFactoryName", "Textile Recycling Factory");
    BusinessName = DestinationName;
    BusinessId = FName(TEXT("TextileFactory"));
    DestinationType = EHaulageDestinationType::Factory;
    AcceptedWasteTypesOverride = {EWasteType::Textiles};
    // The profile's requirements give way to level 1 and nothing else.
    MinPlayerLevelOverride = 1;
    MinCityReputationOverride = 0.f;
    MinBusinessReputationOverride = 0.f;
    RequiresOwnedHaulageOverride = 0;
    MinHaulageTierOverride = 0;
    if (DeliveryZone) DeliveryZone->SetBoxExtent(FVector(3200.0, 2800.0, 800.0), false);
    if (ContainerDeliverySphere)
    {
        ContainerDeliverySphere->SetSphereRadius(1000.f, false);
        // The container and truck points have the same X and Z but lie 2200 cm apart in Y, at -800
        // and 1400. That is more than the 1000 cm radius set here, so keep the distance in mind
        // when moving either one.
        ContainerDeliverySphere->SetRelativeLocation(FVector(1500.0, -800.0, 100.0));
    }
    if (TruckUnloadingSphere) TruckUnloadingSphere->SetRelativeLocation(FVector(1500.0, 1400.0, 100.0));
    if (BuildingMesh)
    {
        // The placeholder cube stays while the factory's own mesh is missing.
        if (UStaticMesh* Mesh = TSoftObjectPtr<UStaticMesh>(
                                    FSoftObjectPath(TEXT("/Game/Meshes/TextileFactory/SM_TextileFactory.SM_TextileFactory")))
                                    .LoadSynchronous())
        {
            BuildingMesh->SetStaticMesh(Mesh);
            // Offset and scale are reset only together with the mesh, so the placeholder cube
            // keeps its own placement.
            BuildingMesh->SetRelativeLocation(FVector(0.0, 0.0, 0.0));
            BuildingMesh->SetRelativeScale3D(FVector(1.0, 1.0, 1.0));
        }
        // Applies to either mesh and keeps the building from blocking the camera.
        BuildingMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    }
    if (NameLabel) NameLabel->SetRelativeLocation(FVector(3200.0, 0.0, 1700.0));
}

/*
 * Runs a container that is either full or spent. BeginPlay asks the region subsystem whether the
 * resource was already delivered, and then either spends the container or fills it to
 * LoadWeightKg. EmptyContainer ends in the same SpendContainer, so both routes leave the same
 * state. The name and sign texts are looked up in the region settings by ResourceId.
 */
#include "Kelpmoor/Sites/SupplyContainer.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(ASupplyContainer)
KP_PROPERTY(ResourceId, Editable)
KP_PROPERTY(LoadWeightKg, Editable)
KP_END_CLASS()

ASupplyContainer::ASupplyContainer()
{
    bHaulableContainer = true;
    bAcceptsTruckDeliveries = false;
    bIsSiteSkip = true;
    AcceptedWasteTypes.Reset();
    DropOffName = TEXT("Supply Container");
    MaximumCapacity = LoadWeightKg;
    if (ContainerMesh) ContainerMesh->SetRelativeScale3D(FVector(2.25, 2.25, 2.25));
    if (ReceptionArea) ReceptionArea->SetBoxExtent(FVector(820.0, 380.0, 200.0), false);
}

void ASupplyContainer::OnConstruction(const FTransform& Transform)
{
    if (const FRegionRestorationResource* Resource = GetDefault<URegionSettings>()->FindResource(ResourceId))
        DropOffName = FString::Printf(TEXT("%s container"), *Resource->DisplayName.ToString());
    // The constructor sees only the default weight, so the capacity is taken again here and in
    // BeginPlay to follow an edited LoadWeightKg.
    MaximumCapacity = LoadWeightKg;
    if (ContainerMesh)
    {
        const UStaticMesh* Mesh = ContainerMesh->GetStaticMesh();
        const double LowestZ = Mesh ? Mesh->GetBounds().Min.Z : -50.0;
        // Lifts the mesh until its lowest point sits at the actor's origin. A lowest point of -50
        // at a scale of 2.25 gives a lift of 112.5 cm.
        ContainerMesh->SetRelativeLocation(FVector(0.0, 0.0, -(LowestZ * ContainerMesh->GetRelativeScale3D().Z)));
    }
    Super::OnConstruction(Transform);
}

void ASupplyContainer::BeginPlay()
{
    UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (Regions && ResourceId != NAME_None && Regions->IsRestorationResourceDelivered(ResourceId))
    {
        // Delivered in an earlier session: spent, and never offered for haulage again.
        bHaulableContainer = false;
        // The base start-up already finds the haulable flag off, and no load is set on this path.
        Super::BeginPlay();
        SpendContainer();
        return;
    }
    MaximumCapacity = LoadWeightKg;
    CurrentStoredWeight = MaximumCapacity;
    // It starts full without ever paying the container-full bonus.
    bFullNotified = true;
    Super::BeginPlay();
}

void ASupplyContainer::EmptyContainer()
{
    // The base version is not called, because this container is retired rather than returned to
    // use. Weight and loads are cleared first, so NotifyFillChanged goes out with an empty store.
    CurrentStoredWeight = 0.f;
    StoredLoads.Reset();
    NotifyFillChanged();
    SpendContainer();
}

void ASupplyContainer::SpendContainer()
{
    // Nothing in this class resets bSpent, so the state lasts as long as the actor does.
    bSpent = true;
    SetContainerAway(true);
    if (ReceptionArea) ReceptionArea->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    if (Sign) Sign->SetSignHidden(true);
}

void ASupplyContainer::RefreshSign()
{
    if (!Sign) return;
    if (!ShowSignAboveContainer())
        return;
    const UWayfindingSettings* Wayfinding = GetDefault<UWayfindingSettings>();
    const FRegionRestorationProject* Project = nullptr;
    // Project stays null unless the lookup fills it in, and the haul line is then left empty.
    const FRegionRestorationResource* Resource = GetDefault<URegionSettings>()->FindResource(ResourceId, &Project);
    const FText Title = Resource ? FText::FromString(Resource->DisplayName.ToString().ToUpper())
                                 : NSLOCTEXT("Restoration", "SupplyTitle", "SUPPLY CONTAINER");
    const FText HaulTo = Project ? FText::Format(NSLOCTEXT("Restoration", "SupplyHaulTo", "Haul to: {0}"), Project->DisplayName)
                                 : FText::GetEmpty();
    Sign->SetSignLines(Title, NSLOCTEXT("Restoration", "SupplyLine", "Restoration supplies"), HaulTo,
                       FLinearColor(1.f, 0.78f, 0.25f, 1.f), Wayfinding->SiteSignTextSize);
}

/*
 * Shows one production shipment as a full haulage container. The production subsystem owns the
 * shipment; the bay looks it up by BayId when it fills the container, names its supply job or
 * writes its sign, so it keeps no copy of the goods. At the start of play the bay registers
 * itself, takes over the fill and only then lets the base class start. A courier run hides the
 * supply job and marks the container as away.
 */
#include "Kelpmoor/Sites/ProductShipmentBay.h"

#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(AProductShipmentBay)
KP_PROPERTY(BayId, Editable)
KP_PROPERTY(BayName, Editable)
KP_END_CLASS()

namespace {
const TCHAR* const ShipmentBayIdPrefix = TEXT("Shipment.");
}

AProductShipmentBay::AProductShipmentBay()
{
    BayName = NSLOCTEXT("Production", "DefaultBayName", "Dispatch Bay");
    DropOffName = TEXT("Dispatch Bay");
    bHaulableContainer = true;
    bAcceptsTruckDeliveries = false;
    bIsSiteSkip = true;
    AcceptedWasteTypes.Reset();
    MaximumCapacity = GetDefault<UProductionSettings>()->ShipmentMaxWeightKg;
    if (ContainerMesh) ContainerMesh->SetRelativeScale3D(FVector(2.25, 2.25, 2.25));
    if (ReceptionArea) ReceptionArea->SetBoxExtent(FVector(820.0, 380.0, 200.0), false);
}

// Inverse of ParseShipmentId: bay id Dispatch1 becomes "Shipment.Dispatch1", and parsing that
// gives Dispatch1 back.
FName AProductShipmentBay::MakeShipmentId(FName BayId)
{
    return FName(*(FString(ShipmentBayIdPrefix) + BayId.ToString()));
}

FName AProductShipmentBay::ParseShipmentId(FName SupplyId)
{
    if (SupplyId.IsNone())
        return NAME_None;
    const FString Text = SupplyId.ToString();
    const FString Prefix(ShipmentBayIdPrefix);
    if (!Text.StartsWith(Prefix, ESearchCase::IgnoreCase))
        return NAME_None;
    const FString Rest = Text.Mid(Prefix.Len());
    // The bare prefix with nothing after it names no bay, so it also yields None.
    return Rest.IsEmpty() ? NAME_None : FName(*Rest);
}

void AProductShipmentBay::OnConstruction(const FTransform& Transform)
{
    // The inherited name is a plain string, so it is copied from BayName here and again in
    // BeginPlay; BayName is the one to edit.
    DropOffName = BayName.ToString();
    if (ContainerMesh)
    {
        // Seated on the ground: the bottom of the mesh at the bay's origin.
        const double Scale = ContainerMesh->GetRelativeScale3D().Z;
        const UStaticMesh* Mesh = ContainerMesh->GetStaticMesh();
        const double LowestZ = Mesh ? Mesh->GetBounds().Min.Z : -50.0;
        // The mesh's lowest point is scaled before it is negated: a bottom at -50 with the default
        // scale of 2.25 lifts the mesh by 112.5.
        ContainerMesh->SetRelativeLocation(FVector(0.0, 0.0, -LowestZ * Scale));
    }
    Super::OnConstruction(Transform);
}

void AProductShipmentBay::BeginPlay()
{
    DropOffName = BayName.ToString();
    UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    if (Production)
        Production->RegisterBay(this);
    // The fill has to be in place before the base class starts, because its registration looks at
    // the container's load.
    SyncFromShipment();
    // Registers the container with the haulage: a loaded bay gets its supply job at once.
    Super::BeginPlay();
    // A courier run may already be under way for this bay when the level starts, so the container
    // is put away again after the base class has set it up.
    if (Production && Production->FindCourierRun(BayId))
    {
        SetContainerAway(true);
        RefreshSign();
    }
}

void AProductShipmentBay::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UProductionSubsystem* Production = UProductionSubsystem::Get(this))
        Production->UnregisterBay(this);
    Super::EndPlay(EndPlayReason);
}

void AProductShipmentBay::SyncFromShipment()
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FProductionShipment* Shipment = Production && !BayId.IsNone() ? Production->FindShipment(BayId) : nullptr;
    StoredLoads.Reset();
    if (Shipment)
    {
        // Capacity and stored weight get the same value, so the container reads as full whatever
        // the shipment weighs: a 40 kg shipment gives 100 of 100 kg. The waste loads stay empty,
        // as goods have no waste type.
        const float Weight = FMath::Max(Shipment->WeightKg, 100.f);
        MaximumCapacity = Weight;
        CurrentStoredWeight = Weight;
        // A shipment never earns the container-full bonus.
        bFullNotified = true;
    }
    else
    {
        CurrentStoredWeight = 0.f;
        MaximumCapacity = GetDefault<UProductionSettings>()->ShipmentMaxWeightKg;
        bFullNotified = false;
    }
}

void AProductShipmentBay::EmptyContainer()
{
    Super::EmptyContainer();
    // SyncFromShipment had shrunk the capacity to the weight of the shipment, so the normal limit
    // is restored here.
    MaximumCapacity = GetDefault<UProductionSettings>()->ShipmentMaxWeightKg;
    RefreshSign();
}

FName AProductShipmentBay::GetSupplyResourceId() const
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    // During a courier run the shipment can still exist, so the run is checked first; otherwise
    // the same goods would also be offered as a haulage job.
    if (!Production || BayId.IsNone() || Production->FindCourierRun(BayId))
        return NAME_None;
    return Production->FindShipment(BayId) ? MakeShipmentId(BayId) : NAME_None;
}

void AProductShipmentBay::RefreshSign()
{
    if (!Sign)
        return;
    if (!ShowSignAboveContainer())
        return;
    const UWayfindingSettings* Wayfinding = GetDefault<UWayfindingSettings>();

    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FProductionShipment* Shipment = Production && !BayId.IsNone() ? Production->FindShipment(BayId) : nullptr;
    FText Second;
    FText Third;
    if (Shipment)
    {
        Second = FText::FromString(GetDefault<UProductionSettings>()->FormatAmount(Shipment->ResourceId, Shipment->Amount));
        // The buyer is looked up on each refresh, so the third line can change between refreshes
        // while the shipment stays the same.
        const AProductBuyer* Buyer = Production->FindBuyerFor(Shipment->ResourceId);
        Third = Buyer ? FText::Format(NSLOCTEXT("Production", "BayHaulTo", "Haul to: {0}"), Buyer->GetDestinationName())
                      : NSLOCTEXT("Production", "BayNoBuyer", "No buyer open here");
    }
    else
    {
        Second = NSLOCTEXT("Production", "BayEmpty", "Empty");
        Third = NSLOCTEXT("Production", "BayHowToLoad", "Load goods: Production screen (F4)");
    }
    Sign->SetSignLines(BayName.ToUpper(), Second, Third, FLinearColor(1.0f, 0.82f, 0.3f, 1.0f), Wayfinding->SiteSignTextSize);
}

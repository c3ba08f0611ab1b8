/*
 * Runs a waste facility: a drop-off with a building, a tipping bay and floodlights that works off
 * its store over time. ApplyFacilityDefinition copies the settings entry for FacilityId into the
 * base class's fields and places the building behind the bay, so it must run before anything that
 * reads those fields or the building's position. Positions are relative to the reception box,
 * whose centre lies BayHalfExtent.Z above the bay floor; the building stands towards negative X
 * and the mouth towards positive X. After BeginPlay, Tick updates the drop zone highlight and the
 * lights, then drains the stored weight and announces the change.
 */
#include "Kelpmoor/Sites/WasteFacility.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/GameLightingSettings.h"

KP_BEGIN_CLASS(AWasteFacility)
KP_PROPERTY(FacilityId, Editable)
KP_REFERENCE(MeshOverride, Editable)
KP_PROPERTY(MeshYaw, Editable)
KP_PROPERTY(bMeshPivotOnGround, Editable)
KP_REFERENCE(ApronMeshOverride, Editable)
KP_PROPERTY(BayHalfExtent, Editable)
KP_PROPERTY(BuildingSetbackCm, Editable)
KP_REFERENCE(ApronMesh, Plain)
KP_REFERENCE(DropZoneHighlight, Plain)
KP_PROPERTY(DropZoneShowDistanceCm, Editable)
KP_REFERENCE(BayLight, Plain)
KP_REFERENCE(BuildingLight, Plain)
KP_END_CLASS()

AWasteFacility::AWasteFacility()
{
    // These values stand until ApplyFacilityDefinition finds an entry for FacilityId, and remain
    // if there is none. RewardScale and bHaulableContainer are not part of the entry, so a
    // facility pays no container-full bonus and cannot be hauled.
    DropOffName = TEXT("Unconfigured Waste Facility");
    MaximumCapacity = 200000.f;
    RewardScale = 0.f;
    bHaulableContainer = false;
    PrimaryActorTick.bCanEverTick = true;
    // Once a second is enough for the highlight, the lights and the draining; the highlight and
    // lights may therefore react up to a second late.
    PrimaryActorTick.TickInterval = 1.f;

    ApronMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("ApronMesh"));
    ApronMesh->SetupAttachment(ReceptionArea);
    ApronMesh->SetCollisionProfileName(FName("BlockAll"), false);
    ApronMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    ApronMesh->SetVisibility(false);

    DropZoneHighlight = CreateDefaultSubobject<UJobAreaHighlightComponent>(FName("DropZoneHighlight"));
    DropZoneHighlight->SetupAttachment(ReceptionArea);
    DropZoneHighlight->bShownAtStart = false;

    // The floodlights: warm white, without shadows, dark until dusk.
    auto Floodlight = [this](const TCHAR* Name, float Candelas, float InnerCone, float OuterCone)
    {
        USpotLightComponent* Light = CreateDefaultSubobject<USpotLightComponent>(FName(Name));
        Light->SetupAttachment(ReceptionArea);
        Light->SetIntensityUnits(ELightUnits::Candelas);
        Light->SetIntensity(Candelas);
        Light->SetLightColor(FLinearColor(1.0f, 0.92f, 0.78f, 1.0f));
        Light->SetInnerConeAngle(InnerCone);
        Light->SetOuterConeAngle(OuterCone);
        Light->SetCastShadows(false);
        Light->SetVisibility(false);
        return Light;
    };
    BayLight = Floodlight(TEXT("BayLight"), 12000.f, 35.f, 70.f);
    BayLight->SetAttenuationRadius(3500.f);
    BuildingLight = Floodlight(TEXT("BuildingLight"), 24000.f, 25.f, 50.f);
}

// The definition goes first, because the container parts and the sign depend on the mesh and
// position it sets.
void AWasteFacility::OnConstruction(const FTransform& Transform)
{
    ApplyFacilityDefinition();
    RefreshContainerParts();
    RefreshSign();
}

void AWasteFacility::BeginPlay()
{
    // Applied before the base class's begin-play, which announces this drop-off to listeners at
    // its end; they then see the configured name, types and capacity.
    ApplyFacilityDefinition();
    Super::BeginPlay();
    if (DropZoneHighlight)
    {
        // The box's lower face rests on the bay floor: with a draw height of 400 and a bay
        // half-height of 150, its centre sits at 50 and its bottom at -150.
        const double Half = DropZoneHighlight->MaxDrawHeightCm * 0.5;
        DropZoneHighlight->SetRelativeLocation(FVector(0.0, 0.0, Half - BayHalfExtent.Z));
        DropZoneHighlight->SetBoxExtent(FVector(BayHalfExtent.X, BayHalfExtent.Y, Half));
        DropZoneHighlight->SetShown(false);
    }
    if (BayLight)
    {
        // High on the building's front, aimed down across the bay towards its mouth.
        BayLight->SetRelativeLocationAndRotation(FVector(-BayHalfExtent.X, 0.0, 900.0 - BayHalfExtent.Z), FRotator(-50.0, 0.0, 0.0));
        // Multiplies the intensity already on the component, so this must run once per light; a
        // repeat would apply the scale again.
        BayLight->SetIntensity(BayLight->Intensity * GetDefault<UGameLightingSettings>()->StreetLampBrightnessScale);
    }
    if (BuildingLight)
    {
        // Nine metres up at the bay's mouth, aimed at the middle of the building's front; it reaches the
        // far ends of the front with room to spare.
        const FVector Mast(BayHalfExtent.X, 0.0, 900.0 - BayHalfExtent.Z);
        // The height is the midpoint between the bay floor (-BayHalfExtent.Z) and the building's
        // top.
        const FVector Front(GetBuildingFrontX(), 0.0, 0.5 * (GetBuildingTopZ() - BayHalfExtent.Z));
        const FVector Aim = Front - Mast;
        BuildingLight->SetRelativeLocationAndRotation(Mast, Aim.Rotation());
        double HalfWidth = 0.0;
        if (const UStaticMesh* Mesh = ContainerMesh ? ContainerMesh->GetStaticMesh() : nullptr)
            HalfWidth = (Mesh->GetBounds().GetExtent() * ContainerMesh->GetRelativeScale3D()).Size2D();
        // Distance to the front plus the building's half diagonal, doubled, and never under 2000
        // cm. With 1500 cm of distance and a half diagonal of 1000 cm the radius is 5000 cm.
        BuildingLight->SetAttenuationRadius(float(FMath::Max(Aim.Size() + HalfWidth, 1000.0) * 2.0));
        BuildingLight->SetIntensity(BuildingLight->Intensity * GetDefault<UGameLightingSettings>()->StreetLampBrightnessScale);
    }
    UpdateBayLight();
}

// Top of the building's bounds in the space of its relative location. Yaw does not alter height,
// so scale and offset suffice: centre 200, half-height 200, scale 2 and location -300 give 500.
// Without a mesh it returns the bay floor.
double AWasteFacility::GetBuildingTopZ() const
{
    const UStaticMesh* Mesh = ContainerMesh ? ContainerMesh->GetStaticMesh() : nullptr;
    if (!Mesh) return -BayHalfExtent.Z;
    const FBox Box = Mesh->GetBounds();
    return (Box.GetCenter().Z + Box.GetExtent().Z) * ContainerMesh->GetRelativeScale3D().Z + ContainerMesh->GetRelativeLocation().Z;
}

// Both lights follow the day-night manager and stay dark while none is found. The weak pointer is
// looked up again whenever it is invalid, so a manager that appears later is picked up.
void AWasteFacility::UpdateBayLight()
{
    if (!BayLight) return;
    if (!Clock.IsValid()) Clock = FindDayNightCycleManager(this);
    const ADayNightCycleManager* DayNight = Clock.Get();
    const bool bOn = DayNight && DayNight->IsNight();
    if (BayLight->GetVisibleFlag() != bOn) BayLight->SetVisibility(bOn);
    if (BuildingLight && BuildingLight->GetVisibleFlag() != bOn) BuildingLight->SetVisibility(bOn);
}

// Safe to repeat, since each value is set outright rather than accumulated. An unknown FacilityId
// leaves the delivery fields as they were but still lays out the bay, apron and building.
void AWasteFacility::ApplyFacilityDefinition()
{
    const UWasteFacilitySettings* Settings = GetDefault<UWasteFacilitySettings>();
    const FWasteFacilityDefinition* Entry = Settings->FindFacility(FacilityId);
    if (Entry)
    {
        DropOffName = Entry->DisplayName.ToString();
        AcceptedWasteTypes = Entry->AcceptedWasteTypes;
        RequiredFeature = Entry->RequiredFeature;
        DisposalFeePerTon = Entry->DisposalFeePerTon;
        MaximumCapacity = Entry->StorageCapacityKg;
        ProcessingKgPerSecond = Entry->ProcessingKgPerSecond;
    }
    if (ReceptionArea) ReceptionArea->SetBoxExtent(BayHalfExtent, true);
    if (ApronMesh)
    {
        ApronMesh->SetStaticMesh(ApronMeshOverride);
        ApronMesh->SetVisibility(ApronMeshOverride != nullptr);
        // Without an apron mesh the component is hidden and has no collision.
        ApronMesh->SetCollisionEnabled(ApronMeshOverride ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
        ApronMesh->SetRelativeLocationAndRotation(FVector(0.0, 0.0, -BayHalfExtent.Z), FRotator(0.0, 0.0, 0.0));
    }

    UStaticMesh* Building = nullptr;
    FVector Scale(1.0, 1.0, 1.0);
    // The override wins and keeps scale 1; next comes the entry's mesh, where a scale near zero
    // means the placeholder's scale. If neither yields a mesh, the placeholder is used, and if
    // that fails too the building is left unchanged.
    if (MeshOverride)
    {
        Building = MeshOverride;
    }
    else if (Entry && !Entry->Mesh.IsNull())
    {
        Building = Entry->Mesh.LoadSynchronous();
        Scale = Entry->MeshScale.IsNearlyZero(0.0001) ? Settings->PlaceholderMeshScale : Entry->MeshScale;
    }
    if (!Building)
    {
        Building = Settings->PlaceholderMesh.LoadSynchronous();
        Scale = Settings->PlaceholderMeshScale;
        if (!Building) return;
    }
    if (!ContainerMesh) return;
    ContainerMesh->SetStaticMesh(Building);
    ContainerMesh->SetRelativeScale3D(Scale);
    const FRotator Yaw(0.0, MeshYaw, 0.0);
    ContainerMesh->SetRelativeRotation(Yaw);

    const FBox Bounds = Building->GetBounds();
    const FVector Origin = Bounds.GetCenter();
    const FVector Extent = Bounds.GetExtent();
    const double YawRad = FMath::DegreesToRadians(double(MeshYaw));
    const FVector ScaledOrigin = Yaw.RotateVector(Origin * Scale);
    const FVector FlatOrigin = Yaw.RotateVector(FVector(Origin.X * Scale.X, Origin.Y * Scale.Y, 0.0));
    // Puts the building's front BuildingSetbackCm behind the bay's rear edge, whatever the yaw or
    // pivot. The absolute cosine and sine terms give the rotated half-depth: half extents 500 by
    // 300 at yaw 90 give 300, so with setback 100 and bay half-length 400 the centre lies at -800
    // and the front at -500.
    const double Along = -(FMath::Abs(FMath::Cos(YawRad)) * Extent.X * Scale.X + FMath::Abs(FMath::Sin(YawRad)) * Extent.Y * Scale.Y) -
                         (BuildingSetbackCm + BayHalfExtent.X) - FlatOrigin.X;
    // Cancels the pivot's sideways offset, centring the building on the bay's axis.
    const double Across = -ScaledOrigin.Y;
    // Either the pivot or the lowest point of the bounds is set on the bay floor. For a centred
    // mesh of half-height 300 and a bay half-height of 200, the second case gives 100, so its
    // bottom is at -200.
    const double Height = bMeshPivotOnGround ? -BayHalfExtent.Z : -BayHalfExtent.Z - (Origin.Z - Extent.Z) * Scale.Z;
    ContainerMesh->SetRelativeLocation(FVector(Along, Across, Height));
}

void AWasteFacility::GetUnloadZone(FTransform& OutTransform, FVector& OutHalfExtent) const
{
    if (!ReceptionArea)
    {
        Super::GetUnloadZone(OutTransform, OutHalfExtent);
        return;
    }
    const FTransform& World = ReceptionArea->GetComponentTransform();
    // Scale is dropped from the transform because the half extent below already includes it;
    // keeping both would count it twice.
    OutTransform = FTransform(World.GetRotation(), World.GetLocation());
    OutHalfExtent = ReceptionArea->GetScaledBoxExtent();
}

void AWasteFacility::RefreshSign()
{
    Super::RefreshSign();
    if (!Sign) return;
    // On the building's roof over its front, facing the bay: the sign reads as the building's own.
    const USceneComponent* Root = GetRootComponent();
    const FVector Offset(GetBuildingFrontX(), 0.0, GetBuildingTopZ() + 90.0);
    // The offset is turned with the actor, so the sign stays over the front however the facility
    // is rotated.
    Sign->SignOffset = Root ? Root->GetComponentQuat().RotateVector(Offset) : Offset;
    if (!Sign->bHardHidden) Sign->SetSignHidden(false);
}

// Shows the highlight only while the player's van is near and carries at least one load this
// facility would accept now. Distance ignores height, and one acceptable load is enough to end the
// search.
void AWasteFacility::UpdateDropZoneHighlight()
{
    if (!DropZoneHighlight) return;
    bool bWanted = false;
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    const UCollectionComponent* Hold = Van ? Van->CollectionSphere : nullptr;
    if (Hold)
    {
        const USceneComponent* Root = GetRootComponent();
        const USceneComponent* VanRoot = Van->GetRootComponent();
        const FVector Here = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        const FVector There = VanRoot ? VanRoot->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        if (FVector::Dist2D(Here, There) <= DropZoneShowDistanceCm)
        {
            for (const FWasteCargoLoad& Load : Hold->CargoLoads)
            {
                FString Reason;
                if (Load.WeightKg > 0.0001f && CanAcceptDelivery(Van, Load.WasteType, Reason))
                {
                    bWanted = true;
                    break;
                }
            }
        }
    }
    if (bWanted != DropZoneHighlight->IsShown()) DropZoneHighlight->SetShown(bWanted);
}

void AWasteFacility::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateDropZoneHighlight();
    UpdateBayLight();
    // Besides skipping idle facilities, this keeps the division by the stored weight below from
    // dividing by zero.
    if (CurrentStoredWeight <= 0.0001f || ProcessingKgPerSecond <= 0.f) return;
    const float Before = CurrentStoredWeight;
    // Capped at what is stored, so the total cannot go negative. At 50 kg per second, one second
    // with 1000 kg stored keeps 0.95: loads of 600 and 400 kg become 570 and 380, matching the new
    // total of 950.
    const float Processed = FMath::Min(ProcessingKgPerSecond * DeltaSeconds, Before);
    // Contaminated kilograms are part of a load's weight and drain with it.
    const float Kept = 1.f - Processed / Before;
    for (FWasteCargoLoad& Load : StoredLoads)
    {
        // Every type shrinks by the same share, so the mix and each load's contaminated fraction
        // stay the same. Emptied loads remain in the list with zero weight.
        Load.WeightKg *= Kept;
        Load.ContaminatedWeightKg *= Kept;
    }
    CurrentStoredWeight -= Processed;
    if (CurrentStoredWeight < MaximumCapacity) bFullNotified = false;
    RefreshFillVisuals();
    OnFillChanged.Broadcast(this);
}

#pragma once
// A place that takes delivery of hauled containers (landfill, incinerator, port, factory, restoration
// site ...): it registers with the container haulage, carries the business, city and eligibility overrides
// that shape a haul's pay, answers which waste types it takes, shows a name label, can open a plain
// unloading area for trucks that tip their own load, and can be folded into a larger site.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class AHaulageDestination;
class AWasteDropOffPointBase;
class UBoxComponent;
class UMaterialInstanceDynamic;
class USphereComponent;
class UStaticMeshComponent;
class UTextRenderComponent;

// An ordinary container was delivered here (the destination, the delivered kilograms).
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnHaulContainerDelivered, AHaulageDestination*, float);

class AHaulageDestination : public AActor
{
    KP_CLASS(AHaulageDestination, AActor)

public:
    AHaulageDestination();

    // Name shown on the label and in prompts.
    FText DestinationName;
    // Kind of place; selects the destination profile.
    EHaulageDestinationType DestinationType = EHaulageDestinationType::Landfill;
    // Business that owns the place (None: derived from the name).
    FName BusinessId = NAME_None;
    FText BusinessName;
    // City of the place (None: the settings' default city).
    FName CityId = NAME_None;
    // When not empty, replaces the profile's accepted waste types.
    TArray<EWasteType> AcceptedWasteTypesOverride;
    // Factor on the profile's payout multiplier.
    float PayoutMultiplierScale = 1.0f;
    // Each override applies when 0 or more.
    int32 MinPlayerLevelOverride = -1;
    float MinCityReputationOverride = -1.f;
    float MinBusinessReputationOverride = -1.f;
    // 0 or more sets the owned-truck requirement to (value > 0).
    int32 RequiresOwnedHaulageOverride = -1;
    int32 MinHaulageTierOverride = -1;
    // The region feature gate of the destination's type must be open before a job may go here.
    bool bUseTypeFeatureGate = true;
    // Opens a plain unloading area where trucks tip their own cargo.
    bool bAcceptsDirectTruckUnloading = false;
    float DirectUnloadFeePerTon = 0.f;
    float DirectUnloadCapacityKg = 1000000000.f;
    // Root.
    UBoxComponent* DeliveryZone = nullptr;
    // The delivery point: a truck inside it can hand its container over.
    USphereComponent* ContainerDeliverySphere = nullptr;
    // Where the direct unloading area goes.
    USphereComponent* TruckUnloadingSphere = nullptr;
    // The unloading area spawned at play start.
    AWasteDropOffPointBase* DirectUnloadPoint = nullptr;
    // Placeholder building (the engine cube, tinted by type) until a real mesh replaces it.
    UStaticMeshComponent* BuildingMesh = nullptr;
    UTextRenderComponent* NameLabel = nullptr;
    UMaterialInstanceDynamic* BuildingMaterial = nullptr;
    // Horizontal distance within which the label turns to face the camera, cm.
    float LabelFaceCameraRange = 30000.f;

    // Every destination of any world as it begins and as it ends play.
    static FSimpleMulticastDelegate OnDestinationsChanged;

    // Raised by the container haulage after each delivery of an ordinary container here.
    FOnHaulContainerDelivered OnContainerDelivered;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;

    // Whether this place takes a supply container of that resource now.
    virtual bool AcceptsSupplyResource(FName ResourceId) const { return false; }
    // Whether this place takes supply containers at all (then no ordinary containers).
    virtual bool IsSupplyDestination() const { return false; }
    // A supply container of that resource was delivered here.
    virtual void ReceiveSupply(FName ResourceId) {}
    // Label text and visibility, and the placeholder's tint.
    virtual void RefreshVisuals();

    bool AcceptsWasteType(EWasteType Type) const;
    // The profile of its type with this destination's overrides applied.
    FHaulDestinationProfile GetEffectiveProfile() const;
    // BusinessId, or "Business." and the name without spaces.
    FName GetBusinessId() const;
    FText GetBusinessName() const { return BusinessName; }
    // CityId, or the settings' default city.
    FName GetCityId() const;
    FText GetCityName() const;
    FText GetDestinationName() const { return DestinationName; }
    EHaulageDestinationType GetDestinationType() const { return DestinationType; }
    FVector GetDeliveryPointLocation() const;
    float GetDeliveryPointRadius() const;
    bool IsWithinDeliveryRange(const FVector& Location) const;
    // Lays the destination out inside a larger site: zone, delivery sphere and label; the placeholder
    // building is hidden for good.
    void FitIntoHostSite(const FVector& ZoneExtent, const FVector& DeliveryPointLocation, float DeliveryRadius,
                         const FVector& LabelLocation);

    // The placeholder's tint of a destination type.
    static FLinearColor GetTypeTint(EHaulageDestinationType Type);
};

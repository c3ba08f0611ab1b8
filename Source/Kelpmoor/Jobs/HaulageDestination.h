#pragma once
// A place that takes container hauls and pays for them; events (such as a launch day at the spaceport)
// may scale its pay for a while.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class AHaulageDestination;

// A waste container was delivered here (the destination, the container's kilograms).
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
    // Factor on the pay of every haul delivered here.
    float PayoutMultiplierScale = 1.0f;
    // Each override applies when 0 or more.
    int32 MinPlayerLevelOverride = -1;
    float MinCityReputationOverride = -1.f;
    float MinBusinessReputationOverride = -1.f;
    int32 RequiresOwnedHaulageOverride = -1;
    int32 MinHaulageTierOverride = -1;
    // The region feature gate of the destination's type must be open before a job may go here.
    bool bUseTypeFeatureGate = true;
    // Opens a plain unloading area where trucks tip their own cargo.
    bool bAcceptsDirectTruckUnloading = false;
    float DirectUnloadFeePerTon = 0.f;
    float DirectUnloadCapacityKg = 1000000000.f;

    // Broadcast by the container haulage when a waste container is delivered here.
    FOnHaulContainerDelivered OnContainerDelivered;

    // Registers with the container haulage, and leaves it at the end of play.
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // Supplies: whether it needs or buys that supply now; whether it takes supply jobs rather than waste
    // containers; a supply container with that resource was delivered.
    virtual bool AcceptsSupply(FName SupplyId) const;
    virtual bool IsSupplyDestination() const;
    virtual void ReceiveSupply(FName SupplyId);

    // The profile of its type with this destination's overrides applied.
    FHaulDestinationProfile GetEffectiveProfile() const;
    bool AcceptsWasteType(EWasteType Type) const;
    // BusinessId, or "Business." and the name without spaces.
    FName GetBusinessId() const;
    // CityId, or the settings' default city.
    FName GetCityId() const;
    FText GetCityName() const;
    FText GetDestinationName() const { return DestinationName; }
};

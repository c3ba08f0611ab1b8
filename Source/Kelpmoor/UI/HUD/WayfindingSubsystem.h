#pragma once
// What the player is pointed to: a prioritised list of wayfinding targets (a container to hitch or
// deliver, an event, contract work, a place to tip the load ...), each with its title, objective line,
// colour, place and distance, read by the arrow card and the urgent alerts. The assistance level in
// force comes from the wayfinding settings. Nothing builds targets yet, so the list stays empty.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class AActor;
class APawn;

// One thing the player is pointed to. A Load target is a drop-off that takes the vehicle's load.
struct FWayfindingTarget
{
    EWayfindingTargetKind Kind = EWayfindingTargetKind::Haulage;
    EWayfindingPlaceKind Place = EWayfindingPlaceKind::None;
    bool bHasWasteType = false;
    EWasteType WasteType = EWasteType::MixedWaste;
    FText Title;
    FText Detail;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FVector Location = FVector::ZeroVector;
    TWeakObjectPtr<AActor> Actor;
    bool bFollowActor = true;
    bool bKeepWhenArrived = false;
    // Ground-plane distance from the player's pawn, cm.
    float Distance = 0.f;
};

class UWayfindingSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWayfindingSubsystem, UTickableWorldSubsystem)

public:
    EWayfindingAssistance Level = EWayfindingAssistance::DirectionalArrow;
    TArray<FWayfindingTarget> Candidates;
    TArray<FWayfindingTarget> Targets;
    double LastRebuildTime = -100.0;
    double LastNavTime = -100.0;
    FVector NavPoint = FVector::ZeroVector;
    bool bNavPointValid = false;
    FVector LastNavTarget = FVector::ZeroVector;

    static UWayfindingSubsystem* Get(const UObject* WorldContext);
    void Initialize(FSubsystemCollectionBase& Collection) override;
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    // The visible targets for the pawn, in priority order; the first is the arrow's.
    const TArray<FWayfindingTarget>& GetTargets(const APawn* Pawn) const { return Targets; }
};

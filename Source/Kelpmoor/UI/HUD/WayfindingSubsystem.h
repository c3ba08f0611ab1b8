#pragma once
// What the player is pointed to: a prioritised list of wayfinding targets (a container to hitch or
// deliver, the running event, contract work, the next route stop, a place that takes the load), each
// with its title, objective line, colour, place and distance, read by the arrow card, the urgent alerts
// and the dump command. It also holds the assistance level, the arrow's road guide point and the
// register of world signs, which its tick places, shows, hides and turns to the camera.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class AActor;
class APawn;
class ASorvoVanPawn;
class UWasteSignComponent;
class UWayfindingSettings;

// One thing the player is pointed to.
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
    // On every query the location is re-read from Actor while it exists.
    bool bFollowActor = true;
    // Listed even within the arrival distance.
    bool bKeepWhenArrived = false;
    // Ground-plane distance from the player's pawn, cm.
    float Distance = 0.f;
    // For a place to tip at: what the visit costs and the load pays there ("No fee to tip - ...",
    // "Weighbridge fee £126.84 - ..."), and whether it pays its way; empty for other targets.
    FText CostLine;
    bool bCostPaysItsWay = true;
};

class UWayfindingSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWayfindingSubsystem, UTickableWorldSubsystem)

public:
    TArray<TWeakObjectPtr<UWasteSignComponent>> Signs;
    EWayfindingAssistance Level = EWayfindingAssistance::DirectionalArrow;
    // Every target of the last rebuild, in priority order.
    TArray<FWayfindingTarget> Candidates;
    // The visible targets of the last query.
    TArray<FWayfindingTarget> Targets;
    double LastRebuildTime = -100.0;
    TWeakObjectPtr<const APawn> LastPawn;
    uint32 TargetSignature = 0;
    FVector NavPoint = FVector::ZeroVector;
    bool bNavPointValid = false;
    double LastNavTime = -100.0;
    FVector LastNavTarget = FVector::ZeroVector;
    // A shown sign near the camera at the last pass, turned every frame; while neither the camera, the
    // sign's owner, the sign itself nor the facing range has changed since a frame that left it alone,
    // it is left alone again.
    struct FNearSign
    {
        TWeakObjectPtr<UWasteSignComponent> Sign;
        bool bSettled = false;
        double FaceSq = 0.0;
        FVector Camera = FVector::ZeroVector;
        FVector Target = FVector::ZeroVector;
        FVector Location = FVector::ZeroVector;
        FQuat Rotation = FQuat::Identity;
    };
    TArray<FNearSign> NearSigns;
    double LastSignPassTime = -100.0;

    // How often every sign is shown or hidden by its distance, s, and how far past the facing range a
    // sign is still turned to the camera between those passes, cm (a fast van's travel in that time).
    static constexpr double SignPassSeconds = 0.25;
    static constexpr double SignPassMarginCm = 2000.0;
    // How far from a road the pawn and the target may be for the road path to reach them, cm.
    static constexpr float NavigationSnapCm = 15000.f;

    static UWayfindingSubsystem* Get(const UObject* WorldContext);
    void Initialize(FSubsystemCollectionBase& Collection) override;
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    void Tick(float DeltaTime) override;

    // The visible targets for the pawn, in priority order (the first is the arrow's); rebuilt lazily.
    // Valid until the next query.
    const TArray<FWayfindingTarget>& GetTargets(const APawn* Pawn);
    // Where the arrow points: the first target, or at full navigation a corner of the road path to it.
    FVector GetGuideLocation(const APawn* Pawn);
    static FLinearColor GetKindColor(EWayfindingTargetKind Kind);
    // Appends unless a listed candidate has the same (existing) actor.
    void AddTargetUnique(const FWayfindingTarget& Target);

    void RegisterSign(UWasteSignComponent* Sign);
    void UnregisterSign(UWasteSignComponent* Sign);

    // The drop-off or direct-unloading destination with room that takes the type from a truck now, ranked
    // for Van's LoadKg of it and the company's funds: the nearest place whose visit pays its way (a free
    // transfer station before a weighbridge whose fee is more than the load pays); when none does, the
    // one that costs least. Without a van every place counts as free and the nearest wins. Fills the
    // target's cost line too.
    static bool FindNearestDropOffForType(const UObject* WorldContext, EWasteType WasteType, const FVector& From,
                                          FWayfindingTarget& Target, const ASorvoVanPawn* Van = nullptr, float LoadKg = 0.f);
    // The nearest bin of the type that can be collected now, by its home position.
    static bool FindNearestBinForType(const UObject* WorldContext, EWasteType WasteType, const FVector& From,
                                      FWayfindingTarget& Target);

    void AddHaulageTarget(const APawn* Pawn, const UWayfindingSettings* Settings);
    void AddEventTarget();
    void AddContractTargets(const APawn* Pawn);
    void AddRouteStopTarget(const APawn* Pawn);
    void AddLoadDeliveryTargets(const APawn* Pawn, const UWayfindingSettings* Settings);

private:
    uint32 ComputeSignature(const APawn* Pawn) const;
    void RebuildCandidates(const APawn* Pawn);
    void PlaceSigns();
};

#pragma once
// A road blocker where a road leaves a region towards one the player cannot enter yet: a closed barrier with a
// sign naming the obstacle and, up close, a checklist of what is still needed. Once the destination opens,
// the barrier gives way to its open form (or simply vanishes) and the player is told the road is open.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/RegionRecords.h"

class UStaticMeshComponent;
class UTextRenderComponent;
class USceneComponent;

class ARegionBoundaryBlocker : public AActor
{
    KP_CLASS(ARegionBoundaryBlocker, AActor)

public:
    ARegionBoundaryBlocker();

    ERegionBlockerType BlockerType = ERegionBlockerType::Roadworks;
    // None: worked out from the blocker's facing.
    FName DestinationRegionId;
    // Further conditions that must all be met to open.
    TArray<FRegionRequirement> ExtraRequirements;
    FText HeadlineOverride;
    FText SublineOverride;
    FText OpenMessageOverride;
    // Width of road the blocker closes; the perimeter wall leaves this gap.
    float BlockedWidthCm = 2600.f;

    USceneComponent* Root = nullptr;
    UStaticMeshComponent* ClosedMesh = nullptr;
    UStaticMeshComponent* OpenMesh = nullptr;
    UTextRenderComponent* HeadlineText = nullptr;
    UTextRenderComponent* SublineText = nullptr;
    UTextRenderComponent* DetailText = nullptr;

    FName GetDestinationRegion() const;
    bool IsOpen() const { return bOpen; }
    bool IsDetailShown() const { return bDetailShown; }
    FText GetHeadline() const;
    FText GetSubline() const;
    bool EvaluateOpen() const;
    void SetOpenState(bool bInOpen, bool bAnnounce);
    // The checklist lines; the first step still to do goes to OutNextStep (empty when none).
    TArray<FString> BuildChecklist(FString& OutNextStep) const;
    void UpdateSign(float Distance);
    void ApplyStyle();

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

protected:
    FString RequirementLine(const FRegionRequirement& Requirement, FString& InOutNextStep) const;

    bool bOpen = false;
    bool bDetailShown = false;
    float DetailRefreshTimer = 100.f;
    double LastReminderTime = -1000.0;
};

#pragma once
// A box drawn on the ground to mark where a job is done (a facility's drop zone): a faint fill and four
// edges, built by the component itself.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class UStaticMeshComponent;

class UJobAreaHighlightComponent : public USceneComponent
{
    KP_CLASS(UJobAreaHighlightComponent, USceneComponent)

public:
    // Height of the drawn box, cm.
    float MaxDrawHeightCm = 250.f;
    // Shown when play starts (an owner may clear it in its constructor).
    bool bShownAtStart = true;
    FLinearColor FillColour = FLinearColor(0.2f, 0.85f, 0.35f, 0.18f);
    FLinearColor EdgeColour = FLinearColor(0.3f, 1.f, 0.45f, 0.9f);
    // Edge thickness, cm.
    float EdgeThicknessCm = 12.f;

    void BeginPlay() override;

    // Stores the half extent and rebuilds the drawn parts (nothing when X or Y is not positive).
    void SetBoxExtent(const FVector& HalfExtent);
    // Shows or hides every drawn part (hidden parts are hidden in game too).
    void SetShown(bool bShow);
    bool IsShown() const { return bShown; }
    const FVector& GetBoxExtent() const { return BoxHalfExtent; }
    int32 GetDrawnPartCount() const { return Parts.Num(); }

private:
    void DropParts();
    void BuildParts();

    FVector BoxHalfExtent = FVector(0.0, 0.0, 0.0);
    bool bShown = false;
    bool bShownSet = false;
    TArray<UStaticMeshComponent*> Parts;
};

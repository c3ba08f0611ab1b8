#pragma once
// A glowing box on the ground round a place where the driver has work (a facility's drop zone, an
// event's spot): a translucent fill and a frame of rails and corner posts made of cubes.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class UMaterialInstanceDynamic;
class UStaticMeshComponent;

class UJobAreaHighlightComponent : public USceneComponent
{
    KP_CLASS(UJobAreaHighlightComponent, USceneComponent)

public:
    UJobAreaHighlightComponent();

    // Box half size used at BeginPlay when nothing was built before, cm.
    FVector DefaultHalfExtent = FVector(500.0, 300.0, 150.0);
    FLinearColor Color = FLinearColor(0.08f, 1.f, 0.18f, 1.f);
    // Glow of the frame; the fill gets 0.4 of it.
    float Glow = 6.f;
    float FillOpacity = 0.12f;
    float EdgeOpacity = 0.9f;
    // Highest drawn box, whatever the half height, cm.
    float MaxDrawHeightCm = 250.f;
    bool bShownAtStart = true;
    TArray<UStaticMeshComponent*> Parts;
    UMaterialInstanceDynamic* FillMaterial = nullptr;
    UMaterialInstanceDynamic* EdgeMaterial = nullptr;

    void BeginPlay() override;
    void OnUnregister() override;

    // Rebuilds the box round the component (nothing when X or Y is not positive).
    void SetBoxExtent(const FVector& HalfExtent);
    // Shows or hides every part (hidden parts are hidden in game too); hiding keeps them.
    void SetShown(bool bShow);
    bool IsShown() const { return bShown; }

private:
    void RemoveParts();

    bool bShown = true;
    bool bBuilt = false;
};

#pragma once
// A camera on an actor: where the player's view stands when the actor is the view target. The field
// of view is horizontal, in degrees.
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Render/PostProcessSettings.h"

namespace ECameraProjectionMode
{
enum Type : uint8
{
    Perspective,
    Orthographic
};
}

class UCameraComponent : public USceneComponent
{
    KP_CLASS(UCameraComponent, USceneComponent)

public:
    UCameraComponent();

    float FieldOfView = 90.f;
    float AspectRatio = 1.777778f;
    bool bConstrainAspectRatio = false;
    // Face the controller's rotation instead of the component's own.
    bool bUsePawnControlRotation = false;
    ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
    float OrthoWidth = 512.f;
    float PostProcessBlendWeight = 1.f;
    FPostProcessSettings PostProcessSettings;

    void SetFieldOfView(float InFieldOfView) { FieldOfView = FMath::Clamp(InFieldOfView, 5.f, 170.f); }
    void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
    void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
    void SetOrthoWidth(float InOrthoWidth) { OrthoWidth = InOrthoWidth; }
    void SetPostProcessBlendWeight(float InPostProcessBlendWeight) { PostProcessBlendWeight = InPostProcessBlendWeight; }
    // The view from this camera now.
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};

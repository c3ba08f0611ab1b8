/*
 * Signals captures by advancing counters on the component and its target, and describes the view
 * to capture from. A capture can come from a direct call, from the tick, or from a move.
 */
#include "Engine/Render/SceneCaptureComponent2D.h"

#include "Engine/Render/TextureRenderTarget2D.h"

KP_IMPLEMENT_CLASS(USceneCaptureComponent2D)

USceneCaptureComponent2D::USceneCaptureComponent2D()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PostUpdateWork;
}

void USceneCaptureComponent2D::CaptureScene()
{
    ++CaptureCount;
    if (TextureTarget)
        ++TextureTarget->CaptureCount;
}

FMinimalViewInfo USceneCaptureComponent2D::GetCaptureView() const
{
    FMinimalViewInfo View;
    View.Location = GetComponentLocation();
    View.Rotation = GetComponentRotation();
    View.FOV = FOVAngle;
    // The height check prevents a division by zero; without a usable target the view keeps its
    // default ratio. A 1920 by 1080 target gives about 1.78.
    if (TextureTarget && TextureTarget->SizeY > 0)
        View.AspectRatio = float(TextureTarget->SizeX) / float(TextureTarget->SizeY);
    return View;
}

void USceneCaptureComponent2D::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (bCaptureEveryFrame)
        CaptureScene();
}

void USceneCaptureComponent2D::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    // With every-frame capture on, the tick already covers movement, so a move would count twice.
    if (bCaptureOnMovement && !bCaptureEveryFrame && IsRegistered())
        CaptureScene();
}

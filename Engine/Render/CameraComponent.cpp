/*
 * Fills a view from the component's world transform and lens fields, first turning the component
 * to its pawn's control rotation when asked and a controller is present.
 */
#include "Engine/Render/CameraComponent.h"

#include "Engine/Framework/Controller.h"
#include "Engine/Framework/Pawn.h"

KP_IMPLEMENT_CLASS(UCameraComponent)

UCameraComponent::UCameraComponent()
{
    bAutoActivate = true;
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
        if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
        {
            const FRotator Control = Pawn->GetControlRotation();
            // Turns the component itself, so later reads of its rotation match the view; an equal
            // rotation skips the write.
            if (!GetComponentRotation().Equals(Control))
                SetWorldRotation(Control);
        }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.AspectRatio = AspectRatio;
}

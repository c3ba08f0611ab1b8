#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"

KP_IMPLEMENT_CLASS(UTrailerHitchComponent)

float UTrailerHitchComponent::WheelRadiusFromBounds(bool bHasMesh, float BoundsRadius, float Scale)
{
    return bHasMesh ? FMath::Max(BoundsRadius * Scale, 5.f) : 50.f;
}

void UTrailerHitchComponent::SetOptionalTrailerVisible(bool bVisible)
{
    AActor* Owner = GetOwner();
    if (!Owner) return;
    TArray<USceneComponent*> Parts;
    Owner->GetComponents(Parts);
    for (USceneComponent* Part : Parts)
        if (Part && Part->ComponentHasTag(FName("OptionalTrailer"))) Part->SetVisibility(bVisible, true);
}

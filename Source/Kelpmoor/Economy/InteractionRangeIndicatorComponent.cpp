/*
 * Measures how far a chosen class of sphere reaches on the player's pawn and keeps the latest
 * result in LastRadius. BeginPlay starts the tick only if the range is to be shown, and the tick
 * then refreshes the value about ten times a second. The owner has to set SphereComponentClass
 * first.
 */
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/SphereComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UInteractionRangeIndicatorComponent)
KP_PROPERTY(IndicatorColor, Editable)
KP_PROPERTY(bShowInteractionRange, Editable)
KP_END_CLASS()

UInteractionRangeIndicatorComponent::UInteractionRangeIndicatorComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = false;
    PrimaryComponentTick.TickInterval = 0.1f;
}

void UInteractionRangeIndicatorComponent::BeginPlay()
{
    Super::BeginPlay();
    // The flag is read once here, so switching it on later also needs the tick to be enabled.
    SetComponentTickEnabled(bShowInteractionRange);
}

void UInteractionRangeIndicatorComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                        FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const UWorld* World = GetWorld();
    if (!bShowInteractionRange || !GetOwner() || !World || !World->IsGameWorld()) return;
    LastRadius = GetIndicatorRadius();
}

float UInteractionRangeIndicatorComponent::GetIndicatorRadius() const
{
    if (!SphereComponentClass || !SphereComponentClass->IsChildOf(USphereComponent::StaticClass())) return 0.f;
    if (const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0))
    {
        TArray<USphereComponent*> Spheres;
        Pawn->GetComponents(Spheres);
        for (const USphereComponent* Sphere : Spheres)
        {
            // The first match wins, and subclasses of the chosen class count too.
            if (!Sphere || !Sphere->IsA(SphereComponentClass)) continue;
            const FVector Scale = Sphere->GetComponentScale();
            // The smallest axis sets the reach, and the sign is dropped for mirrored scales:
            // radius 500 at scale (2, -1, 1.5) gives 500.
            const double Smallest = std::fmin(std::fabs(Scale.X), std::fmin(std::fabs(Scale.Y), std::fabs(Scale.Z)));
            return float(Sphere->GetUnscaledSphereRadius() * Smallest);
        }
    }
    const auto* Default = SphereComponentClass->GetDefaultObject<USphereComponent>();
    return Default ? Default->GetUnscaledSphereRadius() : 0.f;
}

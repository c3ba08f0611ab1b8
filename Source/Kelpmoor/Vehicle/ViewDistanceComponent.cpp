#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

KP_BEGIN_CLASS(UViewDistanceComponent)
KP_PROPERTY(MaxDrawDistance, Editable)
KP_PROPERTY(bEnableDistanceCulling, Editable)
KP_END_CLASS()

void UViewDistanceComponent::ApplyToWorld()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    AppliedScale = Settings ? Settings->ViewDistanceScale : 1.f;
}

UViewDistanceComponent* UViewDistanceComponent::FindForPlayer(const UObject* WorldContext)
{
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(WorldContext, 0);
    return Pawn ? Pawn->FindComponentByClass<UViewDistanceComponent>() : nullptr;
}

float UViewDistanceComponent::GetPlayerDrawDistance(const UObject* WorldContext, float Scale)
{
    const UViewDistanceComponent* Component = FindForPlayer(WorldContext);
    if (!Component)
    {
        Component = GetDefault<UViewDistanceComponent>();
    }
    return Component->bEnableDistanceCulling ? Component->MaxDrawDistance * Scale : 0.f;
}

void UViewDistanceComponent::RefreshForPlayer(const UObject* WorldContext)
{
    if (UViewDistanceComponent* Component = FindForPlayer(WorldContext))
    {
        Component->ApplyToWorld();
    }
}

#include "Kelpmoor/Coop/KPCoopControllerComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"

KP_IMPLEMENT_CLASS(UKPCoopControllerComponent)

void UKPCoopControllerComponent::ServerPlacePing(const FVector& Location)
{
    PendingPings.Add(Location);
}

void UKPCoopControllerComponent::ServerConsumeInstantCollectionCharge()
{
    const UWorld* World = GetWorld();
    if (World && World->IsNetMode(NM_Client))
    {
        ++PendingInstantChargeSpends;
        return;
    }
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
        Cards->HandleForwardedInstantCollectionCharge();
}

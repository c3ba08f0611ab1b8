#include "Kelpmoor/Coop/KPCoopControllerComponent.h"

#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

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

void UKPCoopControllerComponent::ServerClaimCollection(const FKPCollectionClaim& Claim)
{
    UWorld* World = GetWorld();
    AKPGameModeCoop* Host = World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
    if (!Host || World->GetNetMode() == NM_Client)
    {
        // On a client the claim travels to the host's copy of this component.
        PendingClaims.Add(Claim);
        return;
    }
    Host->HandleCollectionClaim(Cast<APlayerController>(GetOwner()), Claim);
}

void UKPCoopControllerComponent::ClientReceiveCargo(const TArray<FWasteCargoLoad>& Loads)
{
    PendingClaims.Reset();
    const AController* Controller = Cast<AController>(GetOwner());
    const ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    if (Van && Van->CollectionSphere)
    {
        Van->CollectionSphere->RestoreCargoLoads(Loads);
    }
}

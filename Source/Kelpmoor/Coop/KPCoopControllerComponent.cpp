#include "Kelpmoor/Coop/KPCoopControllerComponent.h"

#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(UKPCoopControllerComponent)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerSendCareerAction, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerRequestRespawn, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerRequestUpgrade, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientPurchaseResult, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientSystemMessage, Client, Reliable)

void UKPCoopControllerComponent::ServerPlacePing(const FVector& Location)
{
    PendingPings.Add(Location);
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

void UKPCoopControllerComponent::ServerCareerAction(EKPCareerAction Action, int32 IntArg, FName NameArg, float FloatArg)
{
    UWorld* World = GetWorld();
    if (World && World->GetNetMode() == NM_Client && World->GetNetDriver())
    {
        ServerSendCareerAction(Action, IntArg, NameArg, FloatArg);
        return;
    }
    if (!World || World->GetNetMode() == NM_Client)
    {
        PendingCareerActions.Add({Action, IntArg, NameArg, FloatArg});
        return;
    }
    ServerSendCareerAction_Implementation(Action, IntArg, NameArg, FloatArg);
}

void UKPCoopControllerComponent::ServerSendCareerAction_Implementation(EKPCareerAction Action, int32 IntArg, FName NameArg,
                                                                      float FloatArg)
{
    UWorld* World = GetWorld();
    if (!World || World->GetNetMode() == NM_Client)
    {
        return;
    }
    APlayerController* Sender = Cast<APlayerController>(GetOwner());
    UGameInstance* Instance = World->GetGameInstance();
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
    case EKPCareerAction::AbandonContract:
    case EKPCareerAction::DeliverToContracts:
        if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            Board->HostApplyCrewAction(Sender, Action, IntArg, NameArg, FloatArg);
        break;
    case EKPCareerAction::PlayCard:
    case EKPCareerAction::ConsumeCardUses:
    case EKPCareerAction::ConsumeCollectionCharge:
        if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
            Cards->HostApplyCrewAction(Sender, Action, IntArg, NameArg);
        break;
    case EKPCareerAction::BuyUpgrade:
        HostHandleUpgradeRequest(NameArg, IntArg);
        break;
    default:
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused a crew career action the host does not take from crew members (%d)."),
               static_cast<int32>(Action));
        break;
    }
}

bool UKPCoopControllerComponent::AdmitCareerAction(double NowSeconds)
{
    RecentCareerActionSeconds.RemoveAll([NowSeconds](double When) { return NowSeconds - When >= 1.0; });
    if (RecentCareerActionSeconds.Num() >= MaxCareerActionsPerSecond)
    {
        return false;
    }
    RecentCareerActionSeconds.Add(NowSeconds);
    return true;
}

void UKPCoopControllerComponent::ServerRequestRespawn_Implementation()
{
    UWorld* World = GetWorld();
    AKPGameModeCoop* Host = World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
    if (!Host)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused a respawn request: this machine does not host a crew session."));
        return;
    }
    Host->HandleRequestRespawn(Cast<APlayerController>(GetOwner()));
}

void UKPCoopControllerComponent::ServerRequestUpgrade_Implementation(uint8 Category, int32 TierIndex)
{
    const UEnum* Categories = StaticEnum<EUpgradeCategory>();
    const FName CategoryName = Categories->IsValidEnumValue(Category)
                                   ? FName(*Categories->GetNameStringByValue(static_cast<int64>(Category)))
                                   : FName(TEXT("NoSuchCategory"));
    HostHandleUpgradeRequest(CategoryName, TierIndex);
}

void UKPCoopControllerComponent::HostHandleUpgradeRequest(FName CategoryName, int32 TierIndex)
{
    APlayerController* Sender = Cast<APlayerController>(GetOwner());
    FString Reason;
    const bool bBought = UTruckUpgradeComponent::HostApplyCrewUpgrade(Sender, CategoryName, TierIndex, &Reason);
    const int64 Category = StaticEnum<EUpgradeCategory>()->GetValueByNameString(CategoryName.ToString());
    ClientPurchaseResult(static_cast<uint8>(Category == INDEX_NONE ? 0 : Category), TierIndex, bBought, bBought ? FString() : Reason);
}

void UKPCoopControllerComponent::ClientPurchaseResult_Implementation(uint8 Category, int32 TierIndex, bool bOk, FString Reason)
{
    if (!bOk)
    {
        ++FailedPurchases;
        ClientSystemMessage_Implementation(Reason);
        return;
    }
    const AController* Controller = Cast<AController>(GetOwner());
    const ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr;
    if (Upgrades && StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category))
    {
        // On the host's own controller the tier is in already, and this does nothing.
        Upgrades->ApplyPeerTier(static_cast<EUpgradeCategory>(Category), TierIndex);
        ++AppliedPurchases;
    }
}

void UKPCoopControllerComponent::ClientSystemMessage_Implementation(FString Text)
{
    if (Text.IsEmpty()) return;
    ReceivedSystemMessages.Add(Text);
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    if (UKPCoopClientSubsystem* Client = Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr)
    {
        FKPChatLine Line;
        Line.Kind = EKPChatKind::System;
        Line.Text = Text;
        Client->HandleChatLine(Line);
    }
}

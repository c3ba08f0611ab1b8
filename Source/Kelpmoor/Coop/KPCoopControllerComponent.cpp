/*
 * Runs the receiving end of the co-op calls between one player and the host. On the host, a
 * request finds the game mode through GetHostMode and hands it the controller from GetRequester,
 * so the sender is known by who owns the component and not by an argument. On the owning client,
 * an answer finds the client subsystem through GetClient and updates its chat, deadlines or
 * session data; collection and purchase answers can also change the local van. The component
 * itself keeps just two refusal counters and the host's window of recent career actions.
 */
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

// A remote call needs three matching pieces: KP_RPC in the header, a line here giving its
// direction and reliability, and a body named with the _Implementation suffix.
KP_IMPLEMENT_CLASS(UKPCoopControllerComponent)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerBuySharedItem, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerCareerAction, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerClaimCollection, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerClaimIncome, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerDecidePurchase, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerHostCommand, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerPlacePing, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerReportPlayer, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerReportStatus, Server, Unreliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerRequestRespawn, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerRequestUpgrade, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerRunningCost, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ServerSendChat, Server, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientAfkWarning, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientChatCleared, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientChatLine, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientCollectionResult, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientLeaving, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientPurchaseResult, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientRestoreSession, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientSessionEnding, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopControllerComponent, ClientSystemMessage, Client, Reliable)

UKPCoopControllerComponent::UKPCoopControllerComponent()
{
    // Nothing here runs per frame; work happens when a call arrives or a caller asks
    // AdmitCareerAction.
    PrimaryComponentTick.bCanEverTick = false;
    // Remote calls on a component are routed through its replicated counterpart on the other
    // machine, so without replication they would not get across.
    SetIsReplicatedByDefault(true);
}

// Null when there is no world or the world gives no co-op game mode. Each server call tests for
// this and then drops the request without sending the player an answer.
AKPGameModeCoop* UKPCoopControllerComponent::GetHostMode() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
}

// Null if the owner is not a player controller. The server calls pass the result on without
// testing it, so this component belongs on a player controller.
APlayerController* UKPCoopControllerComponent::GetRequester() const
{
    return Cast<APlayerController>(GetOwner());
}

// Null if the world, its game instance or the subsystem is missing, and the client calls then
// leave the session state alone. A game instance subsystem lives as long as the game instance, so
// what is written there outlasts this component, while RejectedClaims and FailedPurchases go with
// it.
UKPCoopClientSubsystem* UKPCoopControllerComponent::GetClient() const
{
    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
}

// A sliding window, not a counter reset each second. With eight actions admitted at 10.0, a ninth
// at 10.9 is refused, and one at 11.0 is admitted because the eight are then exactly one second
// old and removed. NowSeconds must come from one clock that does not run backwards, or old entries
// would stay too long.
bool UKPCoopControllerComponent::AdmitCareerAction(double NowSeconds)
{
    RecentCareerActionSeconds.RemoveAll([NowSeconds](double When) { return NowSeconds - When >= 1.0; });
    if (RecentCareerActionSeconds.Num() >= MaxCareerActionsPerSecond)
    {
        return false;
    }
    // Only admitted actions are recorded, so refused attempts do not lengthen the wait and the
    // array never holds more than MaxCareerActionsPerSecond entries.
    RecentCareerActionSeconds.Add(NowSeconds);
    return true;
}

// ---- Server calls: each goes unchanged to the game mode's handler of the same request. -----------------

void UKPCoopControllerComponent::ServerBuySharedItem_Implementation(EKPSharedItem Item)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleBuySharedItem(GetRequester(), Item);
}

void UKPCoopControllerComponent::ServerCareerAction_Implementation(EKPCareerAction Action, int32 IntArg, FName NameArg,
                                                                   float FloatArg)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleCareerAction(GetRequester(), Action, IntArg, NameArg, FloatArg);
}

// ItemKey ties the claim to its answer: ClientCollectionResult uses it to look up the weight that
// was sent, so the key has to come back as the same text.
void UKPCoopControllerComponent::ServerClaimCollection_Implementation(const FString& ItemKey, bool bStableItem,
                                                                      bool bOneShot, uint8 WasteType, float WeightKg,
                                                                      float SellValue, float Fraction,
                                                                      const FVector_NetQuantize& ItemLocation)
{
    if (AKPGameModeCoop* Mode = GetHostMode())
        Mode->HandleClaimCollection(GetRequester(), ItemKey, bStableItem, bOneShot, WasteType, WeightKg, SellValue, Fraction,
                                    ItemLocation);
}

void UKPCoopControllerComponent::ServerClaimIncome_Implementation(int64 ClaimId, int64 Units, uint8 Category,
                                                                  const FString& What)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleClaimIncome(GetRequester(), ClaimId, Units, Category, What);
}

void UKPCoopControllerComponent::ServerDecidePurchase_Implementation(int32 RequestId, bool bApprove)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleDecidePurchase(GetRequester(), RequestId, bApprove);
}

// This layer makes no decision about the command; the requester goes along so that the handler can
// tell who is asking.
void UKPCoopControllerComponent::ServerHostCommand_Implementation(EKPHostCommand Command, const FString& TargetPlayerId,
                                                                  int32 Arg)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleHostCommand(GetRequester(), Command, TargetPlayerId, Arg);
}

void UKPCoopControllerComponent::ServerPlacePing_Implementation(const FVector_NetQuantize& Location)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandlePlacePing(GetRequester(), Location);
}

void UKPCoopControllerComponent::ServerReportPlayer_Implementation(const FString& TargetPlayerId, const FString& Reason)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleReportPlayer(GetRequester(), TargetPlayerId, Reason);
}

// The one unreliable call: a report may be lost, so nothing should depend on a particular one
// arriving.
void UKPCoopControllerComponent::ServerReportStatus_Implementation(EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo,
                                                                   bool bHadInput, const FKPDriverState& Driving)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleReportStatus(GetRequester(), Status, Cargo, bHadInput, Driving);
}

void UKPCoopControllerComponent::ServerRequestRespawn_Implementation()
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleRequestRespawn(GetRequester());
}

void UKPCoopControllerComponent::ServerRequestUpgrade_Implementation(uint8 Category, int32 TierIndex)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleRequestUpgrade(GetRequester(), Category, TierIndex);
}

void UKPCoopControllerComponent::ServerRunningCost_Implementation(int64 SpendId, int64 Units, uint8 Category,
                                                                  const FString& What)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleRunningCost(GetRequester(), SpendId, Units, Category, What);
}

void UKPCoopControllerComponent::ServerSendChat_Implementation(const FString& Text)
{
    if (AKPGameModeCoop* Mode = GetHostMode()) Mode->HandleSendChat(GetRequester(), Text);
}

// ---- Client calls: the host's answers to this player. ---------------------------------------------------

void UKPCoopControllerComponent::ClientAfkWarning_Implementation(float SecondsLeft)
{
    UKPCoopClientSubsystem* Client = GetClient();
    if (!Client)
    {
        return;
    }
    const AKPGameStateCoop* State = KPCoop::GetCoopGameState(this);
    // A positive value starts or renews the warning; zero or less withdraws it.
    if (SecondsLeft > 0.f)
    {
        // Stored as a point in server time, so the remaining time can be worked out later without
        // another call: 30 seconds left at server time 1200 gives 1230. Without a game state there
        // is no clock to add to, so the deadline is 0, the same value as no warning, though the
        // chat line still appears.
        Client->AfkWarningDeadline = State ? static_cast<float>(State->GetServerWorldTimeSeconds()) + SecondsLeft : 0.f;
        // Adding 0.5 before floor rounds to the nearest second, so 29.6 is shown as 30 where a
        // plain cast would show 29.
        Client->AddSystemLine(FString::Printf(
            TEXT("Are you still there? You'll be removed for inactivity in %d seconds unless you drive or press a key."),
            static_cast<int32>(std::floor(SecondsLeft + 0.5f))));
    }
    else
    {
        Client->AfkWarningDeadline = 0.f;
    }
    Client->OnSessionStateChanged.Broadcast();
}

void UKPCoopControllerComponent::ClientChatCleared_Implementation()
{
    if (UKPCoopClientSubsystem* Client = GetClient()) Client->ClearChatHistory();
}

void UKPCoopControllerComponent::ClientChatLine_Implementation(const FKPChatLine& Line)
{
    if (UKPCoopClientSubsystem* Client = GetClient()) Client->HandleChatLine(Line);
}

void UKPCoopControllerComponent::ClientCollectionResult_Implementation(const FString& ItemKey, bool bAccepted,
                                                                       uint8 WasteType, float WeightKg, float SellValue,
                                                                       const FString& Reason)
{
    if (!bAccepted)
    {
        // Counted before the subsystem lookup, so a refusal is recorded even when the method
        // returns early.
        ++RejectedClaims;
    }
    UKPCoopClientSubsystem* Client = GetClient();
    if (!Client)
    {
        return;
    }
    // The host's numbers count: a refused claim's load comes off the truck, and so does what the host did
    // not accept of an accepted one.
    const float ClaimedKg = Client->TakeSentClaimKg(ItemKey);
    // A weight that is not finite or is negative counts as 0, which keeps NaN out of the
    // comparisons below.
    const float AnsweredKg = std::isfinite(WeightKg) ? FMath::Max(WeightKg, 0.f) : 0.f;
    float RemoveKg = AnsweredKg;
    if (bAccepted)
    {
        Client->NoteClaimAccepted();
        // For an accepted claim the answer is the weight to keep: 12 kg claimed and 10 kg answered
        // takes 2 kg off. The 0.001 margin keeps float rounding from removing a trace of cargo,
        // and a negative ClaimedKg removes nothing.
        RemoveKg = ClaimedKg > AnsweredKg + 0.001f ? ClaimedKg - AnsweredKg : 0.f;
    }
    else if (ClaimedKg >= 0.f)
    {
        // For a refused claim the answer is the weight to take off, capped at what was claimed: 15
        // kg answered for a 12 kg claim removes 12. A negative ClaimedKg gives no cap, so the
        // answered weight stands.
        RemoveKg = FMath::Min(RemoveKg, ClaimedKg);
    }
    ASorvoVanPawn* Van = KPCoop::GetLocalVan(this);
    // WasteType arrives as a raw byte, so it is checked against the enum before the cast.
    if (RemoveKg > 0.f && Van && Van->CollectionSphere && StaticEnum<EWasteType>()->IsValidEnumValue(WasteType))
    {
        // RemoveCargoOfType requires these two outputs, but nothing here uses them.
        float SellValueRemoved = 0.f, ContaminatedRemoved = 0.f;
        Van->CollectionSphere->RemoveCargoOfType(static_cast<EWasteType>(WasteType), RemoveKg, SellValueRemoved,
                                                 ContaminatedRemoved);
    }
    if (!bAccepted)
    {
        Client->AddSystemLine(FString::Printf(TEXT("Not collected: %s."), *Reason));
    }
}

// Only hands the reason to the subsystem; this method does not itself close the connection or
// change the level.
void UKPCoopControllerComponent::ClientLeaving_Implementation(EKPJoinError Why, const FString& Message)
{
    if (UKPCoopClientSubsystem* Client = GetClient()) Client->SetPendingLeave(Why, Message);
}

void UKPCoopControllerComponent::ClientPurchaseResult_Implementation(uint8 Category, int32 TierIndex, bool bOk,
                                                                     const FString& Reason)
{
    if (!bOk)
    {
        ++FailedPurchases;
    }
    UKPCoopClientSubsystem* Client = GetClient();
    if (!Client)
    {
        return;
    }
    // A refusal ends here with the host's reason in chat; the van is untouched and no state change
    // is broadcast.
    if (!bOk)
    {
        Client->AddSystemLine(Reason);
        return;
    }
    ASorvoVanPawn* Van = KPCoop::GetLocalVan(this);
    // Without a van or its upgrade component nothing is applied or noted, but the broadcast below
    // still goes out.
    if (UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr)
    {
        // A tier out of order is ignored by the truck.
        if (StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category))
        {
            Upgrades->ApplyPeerTier(static_cast<EUpgradeCategory>(Category), TierIndex);
        }
        Client->NotePurchaseApplied();
    }
    Client->OnSessionStateChanged.Broadcast();
}

// Passes the restored data to the subsystem and does not touch the van, unlike the purchase and
// collection answers.
void UKPCoopControllerComponent::ClientRestoreSession_Implementation(const FString& PlayerId, const FString& Token,
                                                                     const TArray<uint8>& UpgradeCategories,
                                                                     const TArray<int32>& UpgradeTiers,
                                                                     const TArray<FKPCargoLoad>& Cargo, bool bReconnected,
                                                                     const FKPDriverState& Driving)
{
    if (UKPCoopClientSubsystem* Client = GetClient())
    {
        Client->StoreRestoredSession(PlayerId, Token, UpgradeCategories, UpgradeTiers, Cargo, Driving);
    }
}

void UKPCoopControllerComponent::ClientSessionEnding_Implementation(float SecondsLeft, const FString& Reason)
{
    UKPCoopClientSubsystem* Client = GetClient();
    if (!Client)
    {
        return;
    }
    const AKPGameStateCoop* State = KPCoop::GetCoopGameState(this);
    // Same conversion to server time as in ClientAfkWarning. Deadline and reason are both set
    // before the broadcast, so listeners read the new pair together.
    Client->SessionEndDeadline = State ? static_cast<float>(State->GetServerWorldTimeSeconds()) + SecondsLeft : 0.f;
    Client->SessionEndReason = Reason;
    Client->OnSessionStateChanged.Broadcast();
}

void UKPCoopControllerComponent::ClientSystemMessage_Implementation(const FString& Text)
{
    if (UKPCoopClientSubsystem* Client = GetClient())
    {
        // Only the kind and text are set; other fields keep their defaults. The line then takes
        // the same path as one from ClientChatLine, while notices composed on this client use
        // AddSystemLine.
        FKPChatLine Line;
        Line.Kind = EKPChatKind::System;
        Line.Text = Text;
        Client->HandleChatLine(Line);
    }
}

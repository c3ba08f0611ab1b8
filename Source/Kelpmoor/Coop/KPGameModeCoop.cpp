#include "Kelpmoor/Coop/KPGameModeCoop.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    GameStateClass = AKPGameStateCoop::StaticClass();
    PlayerStateClass = AKPPlayerStateCoop::StaticClass();
}

void AKPGameModeCoop::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
}

void AKPGameModeCoop::RecordCollectedItem(const ACollectibleItem* Item, const FString& CollectorId, float Fraction)
{
    AKPGameStateCoop* State = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State || !Item)
    {
        return;
    }
    FKPCollectedItem& Entry = State->CollectedItems.Items.AddDefaulted_GetRef();
    Entry.Path = Item->GetPathName();
    Entry.CollectorId = CollectorId;
    Entry.Fraction = Fraction;
    Entry.bOneShot = !Item->SupportsPartialCollection();
    Entry.Serial = State->CollectedItems.Items.Num();
}

bool AKPGameModeCoop::HandleCollectionClaim(APlayerController* Sender, const FKPCollectionClaim& Claim)
{
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = Sender ? Cast<ASorvoVanPawn>(Sender->GetPawn()) : nullptr;
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    if (!World || !Collection)
    {
        return false;
    }
    // The item by the host's own key; the claim's type, kilograms, value, fraction and location are ignored.
    ACollectibleItem* Item = nullptr;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        if (IsValid(*It) && ((*It)->GetPathName() == Claim.ItemKey || (*It)->GetName() == Claim.ItemKey))
        {
            Item = *It;
            break;
        }
    }
    if (!Item || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() || Item->IsRewardOnly())
    {
        return false;
    }
    const bool bPartial = Item->SupportsPartialCollection();
    const AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>();
    if (!bPartial && State && State->CollectedItems.Items.ContainsByPredicate([Item](const FKPCollectedItem& E) {
            return E.bOneShot && E.Path == Item->GetPathName();
        }))
    {
        return false;
    }
    const double Reach = double(Collection->GetScaledSphereRadius()) + ClaimReachAllowanceCm;
    if (FVector::DistSquared(Collection->GetComponentLocation(), Item->GetActorLocation()) > Reach * Reach)
    {
        return false;
    }
    const EWasteType Type = Item->WasteType;
    if (!Collection->IsWasteTypeAllowed(Type) || Collection->IsWasteTypeFull(Type))
    {
        return false;
    }
    float Fraction = 1.f;
    if (bPartial)
    {
        const float Room = Collection->GetRemainingCapacityKg(Type);
        if (Item->WeightKg > Room && Item->WeightKg > 0.0001f)
        {
            Fraction = Room / Item->WeightKg;
            if (Fraction < 0.001f)
            {
                return false;
            }
        }
    }
    const float Kg = Item->WeightKg * Fraction;
    const float Value = Item->SellValue * Fraction;
    FWasteCargoLoad& Load = Collection->FindOrAddCargoLoad(Type);
    Load.WeightKg += Kg;
    Load.SellValue += Value;
    Collection->TotalCargoWeightKg += Kg;
    Collection->TotalCargoSellValue += Value;
    Collection->OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);

    const APlayerState* SenderState = Sender->GetPlayerState<APlayerState>();
    RecordCollectedItem(Item, SenderState ? SenderState->GetPlayerName() : Sender->GetName(), Fraction);
    Item->OnCollectedBy(Van);
    if (bPartial)
    {
        Item->ApplyPartialCollection(Fraction);
    }
    else
    {
        Item->Collect();
    }
    if (UKPCoopControllerComponent* Link = Sender->FindComponentByClass<UKPCoopControllerComponent>())
    {
        Link->ClientReceiveCargo(Collection->GetCargoLoads());
    }
    return true;
}

namespace
{
FString KPGameModeCoopPlayerKey(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}
} // namespace

void AKPGameModeCoop::NoteSuspicious(const AController* Controller, const FString& Reason)
{
    if (!Controller)
    {
        return;
    }
    const FString Key = KPGameModeCoopPlayerKey(Controller);
    const int32 Count = ++SuspicionCountByPlayer.FindOrAdd(Key);
    UE_LOG(LogKelpmoor, Warning, TEXT("Suspicious request from %s (%d so far): %s"), *Key, Count, *Reason);
}

int32 AKPGameModeCoop::GetSuspicionCount(const AController* Controller) const
{
    const int32* Count = Controller ? SuspicionCountByPlayer.Find(KPGameModeCoopPlayerKey(Controller)) : nullptr;
    return Count ? *Count : 0;
}

void AKPGameModeCoop::HandleRequestRespawn(APlayerController* Controller)
{
    UWorld* World = GetWorld();
    if (!World || !Controller || !World->GetPlayerControllers().Contains(Controller))
    {
        return;
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Van || !Link)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const double Now = World->GetTimeSeconds();
    const double Cooldown = Settings->RespawnCooldownSeconds;
    const double Elapsed = Now - Link->LastRespawnTime;
    if (Elapsed < Cooldown)
    {
        const int32 Remaining = FMath::CeilToInt(static_cast<float>(Cooldown - Elapsed));
        Link->ClientSystemMessage(FString::Printf(TEXT("Respawn ready in %d s."), Remaining));
        return;
    }
    Link->LastRespawnTime = Now;

    // The fee comes from the crew's money through the funds path; an empty purse does not stop it.
    UGameInstance* Instance = World->GetGameInstance();
    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        const float Charged = FMath::Min(Settings->RespawnCostCredits, FMath::Max(Economy->GetFunds(), 0.f));
        if (Charged > 0.f)
        {
            Economy->AddCreditsWithCategory(-Charged, ECompanyTransactionCategory::Recovery, TEXT("truck recovered to the depot"));
        }
    }

    AActor* Start = FindPlayerStart(Controller);
    const FVector Location = Start ? Start->GetActorLocation() : Van->GetActorLocation();
    const FRotator Rotation = Start ? FRotator(0.0, Start->GetActorRotation().Yaw, 0.0) : Van->GetActorRotation();
    if (Van->CoopSync)
    {
        Van->CoopSync->ServerTeleport(Location, Rotation);
    }
    else
    {
        Van->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    }
}

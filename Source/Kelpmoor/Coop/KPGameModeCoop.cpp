#include "Kelpmoor/Coop/KPGameModeCoop.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    GameStateClass = AKPGameStateCoop::StaticClass();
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

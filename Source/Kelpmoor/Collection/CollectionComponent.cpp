/*
 * Keeps a vehicle's waste hold and fills it by timed pickup, by sweeping or by single grabbed
 * items. Each tick refreshes the items inside the sphere, scales the sphere by the card bonus, and
 * then either sweeps a box or advances the active pickups while interact is held. All three routes
 * to taking an item end in CompleteCollection, which books weight and value, notifies listeners
 * and then consumes the item. The per-type loads and the two running totals describe the same
 * cargo, so they have to change together. Capacity and permission come from delegates; when these
 * are unbound, there is no limit.
 */
#include "Kelpmoor/Collection/CollectionComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Audio/SoundBase.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"

#include <limits>

KP_BEGIN_CLASS(UCollectionComponent)
KP_PROPERTY(CargoLoads, Plain)
KP_PROPERTY(BulkyItems, Plain)
KP_PROPERTY(BinPickupSound, Editable)
KP_PROPERTY(AllowedBinSizes, Editable)
KP_PROPERTY(SecondsPerKg, Editable)
KP_PROPERTY(MinCollectSeconds, Editable)
KP_PROPERTY(SweeperMaxItemSizeCm, Editable)
KP_PROPERTY(SweeperMaxItemWeightKg, Editable)
KP_PROPERTY(ActiveTargets, Plain)
KP_END_CLASS()

namespace {
// Weights at or below this count as nothing, so rounding residue from float subtraction neither
// keeps an empty load alive nor stops a full one from reading as full.
constexpr float CargoNothingKg = 0.0001f;

// Walks up the superclass chain comparing class names, so subclasses of the litter class count
// too. A null item gives false.
bool CollectionIsLitter(const ACollectibleItem* Item)
{
    // Loose litter is only taken by sweeping; its class comes with the street litter.
    static const FName LitterClassName(TEXT("WasteLitter"));
    for (const UClass* Class = Item ? Item->GetClass() : nullptr; Class; Class = Class->GetSuperClass())
    {
        if (Class->GetFName() == LitterClassName)
        {
            return true;
        }
    }
    return false;
}
} // namespace

UCollectionComponent::UCollectionComponent()
{
    // Ticking drives tracking, pickup timing, sweeping and the clatter sound; without it the
    // component would only react to direct calls.
    PrimaryComponentTick.bCanEverTick = true;
    SetSphereRadius(250.f);
}

// ---------------------------------------------------------------------------------------------------
// The hold

FWasteCargoLoad& UCollectionComponent::FindOrAddCargoLoad(EWasteType Type)
{
    // Keeps one entry per waste type by reusing an existing one. The returned reference points
    // into CargoLoads, so it must not be held across another add or removal on that array.
    if (FWasteCargoLoad* Load =
            CargoLoads.FindByPredicate([Type](const FWasteCargoLoad& L) { return L.WasteType == Type; }))
    {
        return *Load;
    }
    FWasteCargoLoad& Load = CargoLoads.AddDefaulted_GetRef();
    Load.WasteType = Type;
    return Load;
}

// Returns 0 for a type with no entry and, being const, never creates one.
float UCollectionComponent::GetCargoWeightForType(EWasteType Type) const
{
    const FWasteCargoLoad* Load =
        CargoLoads.FindByPredicate([Type](const FWasteCargoLoad& L) { return L.WasteType == Type; });
    return Load ? Load->WeightKg : 0.f;
}

bool UCollectionComponent::IsWasteTypeAllowed(EWasteType Type) const
{
    return CanCollectWasteTypeDelegate.IsBound() ? CanCollectWasteTypeDelegate.Execute(Type) : true;
}

bool UCollectionComponent::IsWasteTypeFull(EWasteType Type) const
{
    if (!GetWasteTypeCapacityDelegate.IsBound())
    {
        return false;
    }
    const float Capacity = GetWasteTypeCapacityDelegate.Execute(Type);
    return GetCargoWeightForType(Type) >= Capacity - CargoNothingKg;
}

float UCollectionComponent::GetRemainingCapacityKg(EWasteType Type) const
{
    if (!GetWasteTypeCapacityDelegate.IsBound())
    {
        return std::numeric_limits<float>::max();
    }
    // The clamp matters because a load can exceed its capacity: AddCargoWeight does not check it,
    // and CompleteCollection takes a non-partial item whole.
    return FMath::Max(GetWasteTypeCapacityDelegate.Execute(Type) - GetCargoWeightForType(Type), 0.f);
}

// Takes as much as fits and returns the kilograms actually stored, which may be less than offered.
// Zero means refused: no weight given, type not allowed, or no room. Contamination is not touched
// on this route.
float UCollectionComponent::AddCargoLoad(EWasteType Type, float WeightKg, float SellValue)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // weights.
    if (!(WeightKg > 0.f) || !IsWasteTypeAllowed(Type) || IsWasteTypeFull(Type))
    {
        return 0.f;
    }
    const float Room = GetRemainingCapacityKg(Type);
    if (WeightKg > Room)
    {
        // Value shrinks in proportion to the weight, and must be scaled before WeightKg is
        // overwritten. With 20 kg of room, 50 kg worth 10 becomes 20 kg worth 4.
        SellValue *= Room / WeightKg;
        WeightKg = Room;
    }
    if (WeightKg <= CargoNothingKg)
    {
        return 0.f;
    }
    FWasteCargoLoad& Load = FindOrAddCargoLoad(Type);
    Load.WeightKg += WeightKg;
    TotalCargoWeightKg += WeightKg;
    Load.SellValue += SellValue;
    TotalCargoSellValue += SellValue;
    OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);
    return WeightKg;
}

// Adds weight without asking about permission or capacity and without any sell value, so callers
// can push a load past its limit here. AddCargoLoad is the checked counterpart.
float UCollectionComponent::AddCargoWeight(EWasteType Type, float WeightKg)
{
    if (!(WeightKg > 0.f))
    {
        return 0.f;
    }
    FWasteCargoLoad& Load = FindOrAddCargoLoad(Type);
    Load.WeightKg += WeightKg;
    TotalCargoWeightKg += WeightKg;
    OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);
    return WeightKg;
}

float UCollectionComponent::RemoveCargoOfType(EWasteType Type, float MaxWeightKgToRemove, float& OutSellValueRemoved,
                                              float& OutContaminatedWeightKgRemoved)
{
    // Results of the previous call are cleared before any early return, so a removal that takes
    // nothing also reports nothing. The LastRemoved fields describe only the latest call.
    OutSellValueRemoved = 0.f;
    OutContaminatedWeightKgRemoved = 0.f;
    LastRemovedBulkyItemIds.Reset();
    LastRemovedBulkyKg = 0.f;
    const int32 LoadIndex =
        CargoLoads.IndexOfByPredicate([Type](const FWasteCargoLoad& L) { return L.WasteType == Type; });
    if (!(MaxWeightKgToRemove > 0.f) || LoadIndex == INDEX_NONE)
    {
        return 0.f;
    }
    FWasteCargoLoad& Load = CargoLoads[LoadIndex];
    const float Take = FMath::Min(Load.WeightKg, MaxWeightKgToRemove);
    if (!(Take > 0.f))
    {
        return 0.f;
    }
    // Value and contamination leave in proportion to weight, measured against the load before it
    // is reduced. Removing 40 kg from 100 kg worth 50 with 10 kg contaminated takes 20 of value
    // and 4 kg of contamination.
    const float Share = Load.WeightKg > CargoNothingKg ? Take / Load.WeightKg : 0.f;
    OutSellValueRemoved = Share * Load.SellValue;
    OutContaminatedWeightKgRemoved = Share * Load.ContaminatedWeightKg;
    Load.WeightKg -= Take;
    Load.SellValue -= OutSellValueRemoved;
    Load.ContaminatedWeightKg -= OutContaminatedWeightKgRemoved;
    // The totals are clamped because repeated float subtraction can drift slightly below zero.
    TotalCargoWeightKg = FMath::Max(TotalCargoWeightKg - Take, 0.f);
    TotalCargoSellValue = FMath::Max(TotalCargoSellValue - OutSellValueRemoved, 0.f);

    const float Left = Load.WeightKg;
    // Once the load is treated as empty, every bulky item of this type must go as well, whatever
    // rounding has left in its RemainingKg.
    const bool bLoadEmpty = Left <= CargoNothingKg;
    float ToAttribute = Take;
    // Removed weight is charged to bulky items first, in the order they were collected. With items
    // of 30 and 50 kg, taking 40 kg from a load of 100 finishes the first and reports its id, then
    // leaves the second with 40 kg.
    for (int32 Index = 0; Index < BulkyItems.Num();)
    {
        FCollectedBulkyItem& Bulky = BulkyItems[Index];
        if (Bulky.WasteType != Type)
        {
            ++Index;
            continue;
        }
        const float Part = (bLoadEmpty || Bulky.RemainingKg < ToAttribute) ? Bulky.RemainingKg : ToAttribute;
        Bulky.RemainingKg -= Part;
        LastRemovedBulkyKg += Part;
        ToAttribute = FMath::Max(ToAttribute - Part, 0.f);
        if (Bulky.RemainingKg <= CargoNothingKg)
        {
            LastRemovedBulkyItemIds.Add(Bulky.ItemId);
            // The next element slides into this index, so the loop continues without incrementing.
            // The id is saved first because the Bulky reference is no longer usable after the
            // removal.
            BulkyItems.RemoveAt(Index);
            continue;
        }
        if (!bLoadEmpty && ToAttribute <= CargoNothingKg)
        {
            break;
        }
        ++Index;
    }
    // Emptying the load can sweep up slightly more bulky weight than was removed; the reported
    // bulky part may not exceed the whole.
    LastRemovedBulkyKg = FMath::Min(LastRemovedBulkyKg, Take);

    float NewWeight = Load.WeightKg;
    if (bLoadEmpty)
    {
        // This comes after the bulky pass and invalidates Load, which is why the weight to
        // broadcast is copied beforehand.
        CargoLoads.RemoveAt(LoadIndex);
        NewWeight = 0.f;
    }
    OnSorvoAmountChanged.Broadcast(Type, NewWeight);
    return Take;
}

void UCollectionComponent::ClearCargo()
{
    // The old loads are copied so that listeners hear about each cleared type after the hold is
    // already empty. A listener that reads the cargo, or adds to it, then sees a consistent state
    // and does not disturb this loop.
    const TArray<FWasteCargoLoad> Old = CargoLoads;
    TotalCargoWeightKg = 0.f;
    TotalCargoSellValue = 0.f;
    CargoLoads.Reset();
    BulkyItems.Reset();
    for (const FWasteCargoLoad& Load : Old)
    {
        OnSorvoAmountChanged.Broadcast(Load.WasteType, 0.f);
    }
}

// Replaces the hold with the given loads and rebuilds the totals from them, ignoring permission
// and capacity. Repeated types are merged into one entry and negligible weights are skipped. Bulky
// items are cleared and not rebuilt here.
void UCollectionComponent::RestoreCargoLoads(const TArray<FWasteCargoLoad>& Loads)
{
    // An already empty hold is not cleared again; the totals are tested too, in case they hold a
    // residue without any load.
    if (CargoLoads.Num() > 0 || BulkyItems.Num() > 0 || TotalCargoWeightKg != 0.f || TotalCargoSellValue != 0.f)
    {
        ClearCargo();
    }
    for (const FWasteCargoLoad& Given : Loads)
    {
        if (!(Given.WeightKg > CargoNothingKg))
        {
            continue;
        }
        FWasteCargoLoad& Load = FindOrAddCargoLoad(Given.WasteType);
        Load.WeightKg += Given.WeightKg;
        Load.SellValue += Given.SellValue;
        // Contamination is a part of the load's weight, so it is held between zero and that
        // weight.
        Load.ContaminatedWeightKg += FMath::Clamp(Given.ContaminatedWeightKg, 0.f, Given.WeightKg);
        TotalCargoWeightKg += Given.WeightKg;
        TotalCargoSellValue += Given.SellValue;
    }
    // Broadcasts run only after everything is restored, and over a copy, because a listener may
    // change CargoLoads.
    for (const FWasteCargoLoad& Load : TArray<FWasteCargoLoad>(CargoLoads))
    {
        OnSorvoAmountChanged.Broadcast(Load.WasteType, Load.WeightKg);
    }
}

// ---------------------------------------------------------------------------------------------------
// The pickup

void UCollectionComponent::BeginPlay()
{
    // The unscaled radius is remembered before any tick applies the card bonus. Each tick
    // multiplies this base, so a bonus of 1.2 on 250 gives a steady 300 instead of growing every
    // frame.
    BaseSphereRadius = GetUnscaledSphereRadius();
    SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Overlap);
    Super::BeginPlay();
    RefreshTrackedItems();
}

void UCollectionComponent::SetInteractHeld(bool bHeld)
{
    bInteractHeld = bHeld;
    if (!bHeld)
    {
        // Releasing the button forgets the last rejection, so pressing it again at the same item
        // announces the reason once more.
        LastRejectedItem.Reset();
        CancelActiveCollections();
    }
}

void UCollectionComponent::SetCollectionSpeedMultiplier(float NewMultiplier)
{
    // The multiplier is a divisor in GetCollectionDuration, so the floor keeps zero or negative
    // values from giving an infinite or negative time.
    CollectionSpeedMultiplier = NewMultiplier <= 0.05f ? 0.05f : NewMultiplier;
}

void UCollectionComponent::SetMaxSimultaneousLoaders(int32 NewCount)
{
    MaxSimultaneousLoaders = FMath::Clamp(NewCount, 1, 8);
}

// An empty size list accepts anything. Once sizes are listed, an item that reports no bin size is
// refused, so a lift limited by size takes bins only, apart from the reward-only items that
// PassesCandidateFilter lets through.
bool UCollectionComponent::CanLiftItemSize(const ACollectibleItem* Item) const
{
    if (AllowedBinSizes.Num() == 0)
    {
        return true;
    }
    EBinMeshType Size;
    if (!Item || !Item->GetBinMeshType(Size))
    {
        return false;
    }
    return AllowedBinSizes.Contains(Size);
}

void UCollectionComponent::SetHaulingContainer(bool bHauling)
{
    bHaulingContainer = bHauling;
    CancelActiveCollections();
    // Needed even after the cancel, which returns without refreshing the prompt when nothing was
    // active.
    UpdateCollectPrompt();
}

// Drops all pickups in progress and their elapsed time. Progress is broadcast only if something
// was running, so repeated calls stay silent.
void UCollectionComponent::CancelActiveCollections()
{
    if (ActiveTargets.Num() == 0)
    {
        return;
    }
    ActiveTargets.Reset();
    OnCollectionProgressChanged.Broadcast(false, 0.f);
    UpdateCollectPrompt();
}

bool UCollectionComponent::IsTracked(const ACollectibleItem* Item) const
{
    return TrackedItems.ContainsByPredicate(
        [Item](const TWeakObjectPtr<ACollectibleItem>& W) { return W.Get() == Item; });
}

// Compares the current overlaps with the tracked list instead of relying on overlap events.
// Removals come first, then additions, and the prompt is refreshed at most once for the whole
// batch.
void UCollectionComponent::RefreshTrackedItems()
{
    TArray<AActor*> Overlapping;
    GetOverlappingActors(Overlapping, ACollectibleItem::StaticClass());
    bool bChanged = false;
    // Items that left the sphere (or died).
    for (int32 Index = TrackedItems.Num() - 1; Index >= 0; --Index)
    {
        ACollectibleItem* Item = TrackedItems[Index].Get();
        if (!IsValid(Item) || Item->IsActorBeingDestroyed() || !Overlapping.Contains(Item))
        {
            TrackedItems.RemoveAt(Index);
            // Item is null here when the weak pointer has already gone stale; the handler copes by
            // also dropping every invalid target.
            OnTrackedItemRemoved(Item);
            bChanged = true;
        }
    }
    for (AActor* Actor : Overlapping)
    {
        ACollectibleItem* Item = Cast<ACollectibleItem>(Actor);
        if (IsValid(Item) && !Item->IsActorBeingDestroyed() && !IsTracked(Item))
        {
            TrackedItems.Add(Item);
            bChanged = true;
        }
    }
    if (bChanged)
    {
        OnTrackedActorsChanged();
    }
}

// Removes the item quietly, without the clean-up in OnTrackedItemRemoved. CompleteCollection uses
// it for items that are taken whole.
void UCollectionComponent::ForgetTrackedItem(ACollectibleItem* Item)
{
    TrackedItems.RemoveAll([Item](const TWeakObjectPtr<ACollectibleItem>& W) { return W.Get() == Item; });
}

void UCollectionComponent::OnTrackedActorsChanged()
{
    UpdateCollectPrompt();
}

void UCollectionComponent::OnTrackedItemRemoved(ACollectibleItem* Item)
{
    // An item that leaves and comes back may be rejected aloud again, since the remembered
    // rejection ends with its tracking.
    if (LastRejectedItem.Get() == Item || !LastRejectedItem.IsValid())
    {
        LastRejectedItem.Reset();
    }
    const int32 Before = ActiveTargets.Num();
    ActiveTargets.RemoveAll([Item](const FActiveCollectionEntry& E) { return E.Item == Item || !IsValid(E.Item); });
    if (Before > 0 && ActiveTargets.Num() == 0)
    {
        OnCollectionProgressChanged.Broadcast(false, 0.f);
    }
}

void UCollectionComponent::RefreshPrompt()
{
    // The HUD just bound to the vehicle: forget what was announced and announce it afresh.
    bPromptVisible = false;
    // With the flag lowered, this broadcasts only if a prompt should show; the check below covers
    // the other case. A newly bound listener therefore gets exactly one announcement either way.
    UpdateCollectPrompt();
    if (!bPromptVisible)
    {
        OnCollectPromptVisibilityChanged.Broadcast(false, PromptWasteType);
    }
}

// Decides whether an item may be considered at all, leaving out waste permission and capacity.
// Those are tested later so that the player can be told why the pickup failed, whereas items
// refused here are passed over silently.
bool UCollectionComponent::PassesCandidateFilter(const ACollectibleItem* Item, bool bExcludeActive) const
{
    if (!IsValid(Item) || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() || Item->IsCraneOnly())
    {
        return false;
    }
    const bool bLitter = CollectionIsLitter(Item);
    // The conditional covers the whole expression: a sweeper refuses bins and anything neither
    // litter nor sweepable, while other vehicles refuse litter.
    if (bSweeperMode ? !(bLitter || IsSweepableWasteType(Item->WasteType)) || Item->bIsBin : bLitter)
    {
        return false;
    }
    if (!Item->IsRewardOnly() && AllowedBinSizes.Num() > 0 && !CanLiftItemSize(Item))
    {
        return false;
    }
    if (bExcludeActive &&
        ActiveTargets.ContainsByPredicate([Item](const FActiveCollectionEntry& E) { return E.Item == Item; }))
    {
        return false;
    }
    return true;
}

// Squared distances are enough for comparing and avoid the square root. On a tie the item tracked
// earlier wins.
ACollectibleItem* UCollectionComponent::FindNearestCandidate(bool bExcludeActive) const
{
    const FVector Centre = GetComponentLocation();
    ACollectibleItem* Best = nullptr;
    double BestDistance = 0.0;
    for (const TWeakObjectPtr<ACollectibleItem>& Weak : TrackedItems)
    {
        ACollectibleItem* Item = Weak.Get();
        if (!PassesCandidateFilter(Item, bExcludeActive))
        {
            continue;
        }
        const double Distance = FVector::DistSquared(Item->GetActorLocation(), Centre);
        if (!Best || Distance < BestDistance)
        {
            Best = Item;
            BestDistance = Distance;
        }
    }
    return Best;
}

// A gated rejection is announced once per item until another item is rejected or the memory is
// cleared; otherwise holding the button would repeat it every tick. Only the item is compared, so
// a new reason for the same item stays silent.
void UCollectionComponent::Reject(ACollectibleItem* Item, const FString& Reason, bool bGated)
{
    if (bGated && Item && LastRejectedItem.Get() == Item)
    {
        return;
    }
    if (bGated)
    {
        LastRejectedItem = Item;
    }
    OnCollectionRejected.Broadcast(Item, Reason);
}

// The item's own time comes first, then weight times SecondsPerKg if it has none. A base of 3 s
// with a card bonus of 1.5 and a multiplier of 1 takes 2 s, unless MinCollectSeconds is longer. An
// instant pickup skips both the bonuses and that minimum.
float UCollectionComponent::GetCollectionDuration(const ACollectibleItem* Item, float CardSpeed, bool bInstant) const
{
    if (bInstant)
    {
        return InstantCollectionSeconds;
    }
    float Base = Item ? Item->GetCollectSeconds() : 0.f;
    if (!(Base > 0.f))
    {
        Base = (Item ? Item->WeightKg : 0.f) * SecondsPerKg;
    }
    return FMath::Max(Base / (CardSpeed * CollectionSpeedMultiplier), MinCollectSeconds);
}

void UCollectionComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                         FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    RefreshTrackedItems();

    UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (Cards)
    {
        const float TargetRadius = Cards->GetBonusMultiplier(ECardEffectType::CollectionRadiusBonus) * BaseSphereRadius;
        // Resizing is skipped while the radius already matches, because SetSphereRadius with true
        // also updates overlaps.
        if (FMath::Abs(TargetRadius - GetUnscaledSphereRadius()) > 1e-8f)
        {
            SetSphereRadius(TargetRadius, true);
        }
    }

    // Runs before the sweep, so pieces swept in this tick are heard in the next one at the
    // earliest.
    UpdateClatter(DeltaTime);
    if (bSweeperMode)
    {
        if (bInteractHeld)
        {
            SweepUnderBox(Cards);
        }
        // Sweeping has no timed targets and no prompt, so the rest of the tick is for the other
        // vehicles.
        return;
    }

    if (bInteractHeld && !bHaulingContainer)
    {
        // Targets that died or left the sphere free their loader slots before new ones are chosen.
        ActiveTargets.RemoveAll([this](const FActiveCollectionEntry& E) {
            return !IsValid(E.Item) || E.Item->IsActorBeingDestroyed() || !IsTracked(E.Item);
        });
        while (ActiveTargets.Num() < MaxSimultaneousLoaders)
        {
            ACollectibleItem* Candidate = FindNearestCandidate(true);
            if (!Candidate)
            {
                break;
            }
            if (!Candidate->IsRewardOnly())
            {
                if (!IsWasteTypeAllowed(Candidate->WasteType))
                {
                    Reject(Candidate, NotEquippedReason, true);
                    // Leaving the loop is essential: the refused item did not become active, so
                    // the next search would return it again and never end. A refused nearest item
                    // therefore also holds back those farther away.
                    break;
                }
                if (IsWasteTypeFull(Candidate->WasteType))
                {
                    Reject(Candidate, StorageFullReason, true);
                    break;
                }
            }
            FActiveCollectionEntry& Entry = ActiveTargets.AddDefaulted_GetRef();
            Entry.Item = Candidate;
            Entry.ElapsedSeconds = 0.f;
            // The charge is spent when the pickup starts, not when it finishes, so a cancelled
            // pickup does not return it here.
            Entry.bInstant = Cards && Cards->ConsumeInstantCollectionCharge();
        }
        if (ActiveTargets.Num() > 0)
        {
            UpdateCollectPrompt();
            const float Speed = Cards ? Cards->GetBonusMultiplier(ECardEffectType::CollectionSpeedBonus) : 1.f;
            float Furthest = 0.f;
            TArray<ACollectibleItem*> Completed;
            // Goes backwards because finished entries are removed along the way.
            for (int32 Index = ActiveTargets.Num() - 1; Index >= 0; --Index)
            {
                FActiveCollectionEntry& Entry = ActiveTargets[Index];
                Entry.ElapsedSeconds += DeltaTime;
                const float Duration = GetCollectionDuration(Entry.Item, Speed, Entry.bInstant);
                Furthest = FMath::Max(Furthest, FMath::Clamp(Entry.ElapsedSeconds / Duration, 0.f, 1.f));
                if (Entry.ElapsedSeconds >= Duration)
                {
                    // The pointer is copied out first, since RemoveAt invalidates Entry. The slot
                    // is also freed before completion, so prompt updates made by listeners no
                    // longer count this item as active.
                    ACollectibleItem* Item = Entry.Item;
                    ActiveTargets.RemoveAt(Index);
                    CompleteCollection(Item, Cards);
                }
            }
            const bool bRemain = ActiveTargets.Num() > 0;
            // The bar shows the pickup closest to completion, and is hidden with zero once none
            // remain.
            OnCollectionProgressChanged.Broadcast(bRemain, bRemain ? Furthest : 0.f);
        }
        else if (AllowedBinSizes.Num() > 0)
        {
            const FVector Centre = GetComponentLocation();
            ACollectibleItem* Nearest = nullptr;
            double NearestDistance = 0.0;
            for (const TWeakObjectPtr<ACollectibleItem>& Weak : TrackedItems)
            {
                ACollectibleItem* Item = Weak.Get();
                if (!IsValid(Item) || !Item->CanBeCollected() || Item->IsRewardOnly() || CollectionIsLitter(Item) ||
                    CanLiftItemSize(Item))
                {
                    continue;
                }
                const double Distance = FVector::DistSquared(Item->GetActorLocation(), Centre);
                if (!Nearest || Distance < NearestDistance)
                {
                    Nearest = Item;
                    NearestDistance = Distance;
                }
            }
            if (Nearest && LastRejectedItem.Get() != Nearest)
            {
                Reject(Nearest, LiftSizeReason, true);
            }
        }
    }
    else if (ActiveTargets.Num() > 0)
    {
        ActiveTargets.Reset();
        OnCollectionProgressChanged.Broadcast(false, 0.f);
        UpdateCollectPrompt();
    }
    // Repeated every tick because permission or an item's state can change without anything
    // entering or leaving the sphere.
    UpdateCollectPrompt();
}

// Returns false before any cargo changes if the item is invalid, claimed by the crew, or has
// practically no room. After those checks the order is: book the cargo, notify, play the sound,
// consume the item, then spend card uses.
bool UCollectionComponent::CompleteCollection(ACollectibleItem* Item, UCardSubsystem* Cards)
{
    if (!IsValid(Item))
    {
        return false;
    }
    UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::GetIfInSession(this);
    if (Coop && !Coop->CanClaimItem(Item))
    {
        Reject(Item, CrewClaimedReason, true);
        return false;
    }
    const float WeightFactor = Cards ? Cards->GetReductionMultiplier(ECardEffectType::WasteWeightReduction) : 1.f;
    const bool bPartial = Item->SupportsPartialCollection();
    const bool bRewardOnly = Item->IsRewardOnly();
    float Fraction = 1.f;
    // Only items that support partial collection are cut to the room left; others go in whole and
    // may overshoot. With capacity 100, 90 loaded and a 40 kg item at weight factor 0.5, the
    // effective weight is 20 kg and the room 10 kg, so Fraction is 0.5.
    if (bPartial && GetWasteTypeCapacityDelegate.IsBound())
    {
        const float Room = FMath::Max(
            GetWasteTypeCapacityDelegate.Execute(Item->WasteType) - GetCargoWeightForType(Item->WasteType), 0.f);
        const float Effective = WeightFactor * Item->WeightKg;
        if (Effective > Room && Effective > CargoNothingKg)
        {
            Fraction = Room / Effective;
            // A sliver under 0.1 percent is treated as a full hold, which avoids endless tiny
            // pickups.
            if (Fraction < 0.001f)
            {
                Reject(Item, StorageFullReason, true);
                return false;
            }
        }
    }
    float Value = 0.f;
    float Kg = 0.f;
    const EWasteType Type = Item->WasteType;
    if (!bRewardOnly)
    {
        Value = Fraction * Item->SellValue;
        // The card reduces the weight stored but not the value. In the example above this gives 40
        // x 0.5 x 0.5 = 10 kg, and half the sell value.
        Kg = WeightFactor * Item->WeightKg * Fraction;
        TotalCargoSellValue += Value;
        TotalCargoWeightKg += Kg;
        FWasteCargoLoad& Load = FindOrAddCargoLoad(Type);
        Load.WeightKg += Kg;
        Load.SellValue += Value;
        // One roll decides for the whole amount: either all of it counts as contaminated or none.
        // A risk of 0 never contaminates, as the comparison is strict.
        if (FMath::FRand() < Item->ContaminationRisk)
        {
            Load.ContaminatedWeightKg += Kg;
        }
        const FName BulkyId = Item->GetBreakdownItemId();
        if (!BulkyId.IsNone() && Kg > CargoNothingKg)
        {
            // The bulky entry labels weight already counted in the load, so it must not be added
            // to the totals again. RemoveCargoOfType later reports its id once that weight is used
            // up.
            FCollectedBulkyItem& Bulky = BulkyItems.AddDefaulted_GetRef();
            Bulky.ItemId = BulkyId;
            Bulky.WasteType = Type;
            Bulky.RemainingKg = Kg;
        }
    }
    if (!bPartial)
    {
        // Done before the broadcasts so that searches started by listeners no longer find the
        // item. A partly taken one stays tracked, because the remainder can be collected next.
        ForgetTrackedItem(Item);
    }
    if (Coop && !bRewardOnly)
    {
        Coop->NotifyCollected(Item, Type, Kg, Value, Fraction);
    }
    OnItemCollected.Broadcast(Item, Value, Kg);
    if (!bRewardOnly)
    {
        OnSorvoAmountChanged.Broadcast(Type, GetCargoWeightForType(Type));
    }
    // The item's own sound wins; the shared bin sound is only a fallback for bins, and other items
    // without a sound stay silent.
    USoundBase* Sound = Item->PickupSound ? Item->PickupSound : (Item->bIsBin ? BinPickupSound : nullptr);
    if (Sound)
    {
        // A bin's pickup rises in pitch with the streak.
        const AActor* Owner = GetOwner();
        const UBinCollectFeedbackComponent* Feedback =
            Item->bIsBin && Owner ? Owner->FindComponentByClass<UBinCollectFeedbackComponent>() : nullptr;
        UGameplayStatics::PlaySoundAtLocation(this, Sound, Item->GetActorLocation(), FRotator(0.0, 0.0, 0.0), 1.f,
                                              Feedback ? Feedback->GetStreakPitch() : 1.f);
    }
    Item->OnCollectedBy(GetOwner());
    if (bPartial)
    {
        Item->ApplyPartialCollection(Fraction);
    }
    else
    {
        Item->Collect();
    }
    if (Cards)
    {
        // Reached only after a successful pickup, so rejected attempts cost no card uses.
        Cards->ConsumeUsesForTrigger(ECardUsesTrigger::Collection);
    }
    return true;
}

void UCollectionComponent::UpdateCollectPrompt()
{
    const ACollectibleItem* Candidate = FindNearestCandidate(false);
    // Reward-only items bypass the permission check, as they add nothing to the hold.
    const bool bEligible = Candidate && (Candidate->IsRewardOnly() || IsWasteTypeAllowed(Candidate->WasteType));
    const bool bShow = !bSweeperMode && !bHaulingContainer && bEligible && ActiveTargets.Num() == 0;
    const EWasteType Type = bEligible ? Candidate->WasteType : PromptWasteType;
    // Broadcasts only on a real change: visibility flipped, or the waste type changed while the
    // prompt shows. A type change while it is hidden is ignored.
    if (bShow == bPromptVisible && (!bShow || Type == PromptWasteType))
    {
        return;
    }
    bPromptVisible = bShow;
    PromptWasteType = Type;
    OnCollectPromptVisibilityChanged.Broadcast(bShow, Type);
}

// Lists the items a grab could take. The overlap can report one actor several times, once for each
// component hit, so the result is checked for duplicates.
TArray<ACollectibleItem*> UCollectionComponent::FindGrabbableItemsInSphere(const FVector& WorldCenter, float RadiusCm)
{
    TArray<ACollectibleItem*> Result;
    UWorld* World = GetWorld();
    if (!World || !(RadiusCm > 0.f))
    {
        return Result;
    }
    TArray<FOverlapResult> Overlaps;
    FCollisionObjectQueryParams Objects;
    Objects.AddObjectTypesToQuery(ECC_WorldStatic);
    Objects.AddObjectTypesToQuery(ECC_GameTraceChannel1);
    Objects.AddObjectTypesToQuery(ECC_PhysicsBody);
    FCollisionQueryParams Params(FName(TEXT("GrabItems")), false, GetOwner());
    World->OverlapMultiByObjectType(Overlaps, WorldCenter, FQuat::Identity, Objects,
                                    FCollisionShape::MakeSphere(RadiusCm), Params);
    for (const FOverlapResult& Overlap : Overlaps)
    {
        ACollectibleItem* Item = Cast<ACollectibleItem>(Overlap.GetActor());
        if (!IsValid(Item) || Item->IsActorBeingDestroyed() || Result.Contains(Item))
        {
            continue;
        }
        // Items in stock are accepted before the collectible, permission and capacity tests, so a
        // full hold does not block them.
        if (Item->IsInStock())
        {
            Result.Add(Item);
            continue;
        }
        if (!Item->CanBeCollected() || Item->bIsBin || !IsWasteTypeAllowed(Item->WasteType))
        {
            continue;
        }
        if (IsWasteTypeFull(Item->WasteType))
        {
            // Broadcast directly rather than through Reject, so each query repeats it and
            // LastRejectedItem keeps its value.
            OnCollectionRejected.Broadcast(Item, StorageFullReason);
            continue;
        }
        Result.Add(Item);
    }
    return Result;
}

// Checks the item again, since its state or the hold may have changed since it was listed, then
// completes without any loading time. Tracking and bin size are not considered.
bool UCollectionComponent::CollectGrabbedItem(ACollectibleItem* Item)
{
    if (!IsValid(Item) || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() ||
        !IsWasteTypeAllowed(Item->WasteType))
    {
        return false;
    }
    if (IsWasteTypeFull(Item->WasteType))
    {
        OnCollectionRejected.Broadcast(Item, StorageFullReason);
        return false;
    }
    return CompleteCollection(Item, UCardSubsystem::Get(this));
}

// ---------------------------------------------------------------------------------------------------
// Swept loose waste

float UCollectionComponent::AddSweptWaste(EWasteType WasteType, float Kg, float SellValue)
{
    if (!(Kg > 0.f) || !IsSweepableWasteType(WasteType))
    {
        return 0.f;
    }
    // AddCargoLoad may take only part, so the accepted weight is returned and a refused piece adds
    // nothing to the clatter.
    const float Taken = AddCargoLoad(WasteType, Kg, SellValue);
    if (Taken > 0.f)
    {
        ++SweptPiecesSinceClatter;
        FTransform Box;
        FVector Extent;
        const AActor* Owner = GetOwner();
        LastSweptLocation = GetSweepBox(Box, Extent) ? Box.GetLocation()
                                                     : (Owner ? Owner->GetActorLocation() : GetComponentLocation());
    }
    return Taken;
}

// Reports a batch to the company records and sends one combined event. It does not add cargo; that
// is the work of AddSweptWaste.
void UCollectionComponent::FlushSweptWaste(FSweptWasteBatch& Batch)
{
    if (Batch.Entries.Num() == 0)
    {
        Batch.Reset();
        return;
    }
    UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this);
    float TotalKg = 0.f;
    float TotalValue = 0.f;
    for (const FSweptWasteEntry& Entry : Batch.Entries)
    {
        if (Entry.WeightKg <= 0.f)
        {
            continue;
        }
        if (Records)
        {
            Records->LogWasteCollection(Entry.WasteType, Entry.WeightKg, false);
        }
        TotalKg += Entry.WeightKg;
        TotalValue += Entry.SellValue;
    }
    const AActor* Owner = GetOwner();
    // The average must be taken before the batch is reset. Without recorded locations it falls
    // back to the owner's position, which also avoids dividing by zero.
    const FVector Mean = Batch.LocationCount >= 1 ? Batch.LocationSum / double(Batch.LocationCount)
                                                  : (Owner ? Owner->GetActorLocation() : GetComponentLocation());
    Batch.Reset();
    if (TotalKg > 0.f)
    {
        OnLooseWasteSwept.Broadcast(Mean, TotalValue, TotalKg);
    }
}

bool UCollectionComponent::GetSweepBox(FTransform& OutWorldTransform, FVector& OutHalfExtents) const
{
    const AActor* Owner = GetOwner();
    const USceneComponent* Root = Owner ? Owner->GetRootComponent() : nullptr;
    if (!bHasSweepBox || !Root)
    {
        return false;
    }
    const FTransform RootTransform = Root->GetComponentTransform();
    // The output transform has unit scale because the root's scale goes into the half extents
    // instead; keeping both would apply it twice. A half extent of 50 under a scale of 2 becomes
    // 100.
    OutWorldTransform = FTransform(RootTransform.GetRotation(), RootTransform.TransformPosition(SweepBoxCenter),
                                   FVector(1.0, 1.0, 1.0));
    const FVector Scale = RootTransform.GetScale3D();
    OutHalfExtents = FVector(SweepBoxHalfExtent.X * FMath::Abs(Scale.X), SweepBoxHalfExtent.Y * FMath::Abs(Scale.Y),
                             SweepBoxHalfExtent.Z * FMath::Abs(Scale.Z));
    return true;
}

void UCollectionComponent::SetSweeperMode(bool bEnabled)
{
    bSweeperMode = bEnabled;
    CancelActiveCollections();
    UpdateCollectPrompt();
}

void UCollectionComponent::SetSweepBox(const FVector& LocalCentre, const FVector& HalfExtents)
{
    SweepBoxCenter = LocalCentre;
    // Negative extents are turned positive, so callers can pass mirrored values.
    SweepBoxHalfExtent = FVector(FMath::Abs(HalfExtents.X), FMath::Abs(HalfExtents.Y), FMath::Abs(HalfExtents.Z));
    bHasSweepBox = true;
}

// Judges the item itself by kind, hazard, weight and size, independent of the vehicle's
// permissions. Hazardous types are refused here even for litter, before SweepUnderBox can treat it
// as mixed waste.
bool UCollectionComponent::IsSweepableItem(const ACollectibleItem* Item) const
{
    if (!Item || Item->bIsBin || Item->IsInStock() || Cast<AScrapItem>(Item))
    {
        return false;
    }
    switch (Item->WasteType)
    {
    case EWasteType::HazardousWaste:
    case EWasteType::ChemicalWaste:
    case EWasteType::ToxicWaste:
    case EWasteType::RadioactiveWaste:
        return false;
    default:
        break;
    }
    if (Item->WeightKg > SweeperMaxItemWeightKg)
    {
        return false;
    }
    const FBox Bounds = Item->GetComponentsBoundingBox(false);
    if (!Bounds.IsValid)
    {
        // Without valid bounds the size cannot be measured, and the item passes on its weight
        // alone.
        return true;
    }
    const FVector Size = Bounds.Max - Bounds.Min;
    // The longest side decides, so a thin but long item is still too large.
    return FMath::Max(Size.X, FMath::Max(Size.Y, Size.Z)) <= SweeperMaxItemSizeCm;
}

void UCollectionComponent::SweepUnderBox(UCardSubsystem* Cards)
{
    AActor* Owner = GetOwner();
    UWorld* World = GetWorld();
    FTransform Box;
    FVector Extent;
    if (!bHasSweepBox || !Owner || !Owner->GetRootComponent() || !World || !GetSweepBox(Box, Extent))
    {
        return;
    }
    TArray<FOverlapResult> Overlaps;
    FCollisionQueryParams Params(FName(TEXT("SweeperLine")), false, Owner);
    FCollisionObjectQueryParams Objects;
    Objects.AddObjectTypesToQuery(ECC_GameTraceChannel1);
    World->OverlapMultiByObjectType(Overlaps, Box.GetLocation(), Box.GetRotation(), Objects,
                                    FCollisionShape::MakeBox(Extent), Params);
    TArray<ACollectibleItem*> Seen;
    for (const FOverlapResult& Overlap : Overlaps)
    {
        ACollectibleItem* Item = Cast<ACollectibleItem>(Overlap.GetActor());
        if (!Item || Item->IsActorBeingDestroyed() || Seen.Contains(Item))
        {
            continue;
        }
        // Marked as seen before the other tests, so an actor reported for several components is
        // judged once per sweep.
        Seen.Add(Item);
        if (!Item->CanBeCollected() || !IsSweepableItem(Item))
        {
            continue;
        }
        EWasteType Type = Item->WasteType;
        if (Cast<AWasteLitter>(Item) && (!IsSweepableWasteType(Type) || !IsWasteTypeAllowed(Type)))
        {
            // Litter whose own type cannot be swept or is not allowed goes in as mixed waste, and
            // the test below then checks that mixed waste is accepted.
            Type = EWasteType::MixedWaste;
        }
        if (!IsSweepableWasteType(Type) || !IsWasteTypeAllowed(Type))
        {
            continue;
        }
        if (IsWasteTypeFull(Type))
        {
            // The remembered item stops the same full-storage message from repeating each tick
            // while the box stays over it.
            if (LastRejectedItem.Get() != Item)
            {
                LastRejectedItem = Item;
                OnCollectionRejected.Broadcast(Item, StorageFullReason);
            }
            continue;
        }
        // CompleteCollection reads the type from the item, so the substituted type has to be
        // written back before the call.
        Item->WasteType = Type;
        // Read before completion, because the item is consumed there.
        const FVector Where = Item->GetActorLocation();
        if (CompleteCollection(Item, Cards))
        {
            ++SweptPiecesSinceClatter;
            LastSweptLocation = Where;
        }
    }
}

// Pieces swept during the cooldown pile up and are played as one sound. The count is cleared even
// if no sounds are configured, so it cannot build up.
void UCollectionComponent::UpdateClatter(float DeltaTime)
{
    ClatterCooldown = FMath::Max(ClatterCooldown - DeltaTime, 0.f);
    if (SweptPiecesSinceClatter <= 0 || ClatterCooldown > 0.f)
    {
        return;
    }
    const int32 Pieces = SweptPiecesSinceClatter;
    SweptPiecesSinceClatter = 0;
    const UGameAudioSettings* Audio = GetDefault<UGameAudioSettings>();
    if (!Audio || Audio->SweeperClatterSounds.Num() == 0)
    {
        return;
    }
    const FVector2D Interval = Audio->SweeperClatterIntervalSeconds;
    ClatterCooldown = FMath::FRandRange(float(Interval.X), float(Interval.Y));
    const int32 Pick = FMath::RandRange(0, Audio->SweeperClatterSounds.Num() - 1);
    // Extra pieces make the sound louder up to a limit. With a base of 0.5, 0.1 per extra piece
    // and a maximum of 1, four pieces give 0.8 and nine give 1.
    LastClatterVolume = FMath::Min(Audio->SweeperClatterVolume + float(Pieces - 1) * Audio->SweeperClatterVolumePerExtraPiece,
                                   Audio->SweeperClatterMaxVolume);
    if (USoundBase* Sound = Audio->SweeperClatterSounds[Pick].LoadSynchronous())
    {
        const FVector2D Pitch = Audio->SweeperClatterPitchRange;
        UGameplayStatics::PlaySoundAtLocation(this, Sound, LastSweptLocation, FRotator(0.0, 0.0, 0.0), LastClatterVolume,
                                              FMath::FRandRange(float(Pitch.X), float(Pitch.Y)));
    }
}

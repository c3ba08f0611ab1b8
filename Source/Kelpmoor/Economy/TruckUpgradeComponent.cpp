/*
 * Keeps one tier index per upgrade category and turns those indices into vehicle behaviour.
 * Purchases, sales, restored records and host reports all end by writing
 * InstalledTierIndexByCategory and then calling ApplyCategory, which reads the map back, so the
 * write has to come first. Speeds, fuel and handling are pushed into the van's other components,
 * while hold capacities are never stored: the cargo component asks for them through delegates
 * bound in BeginPlay. Prices and effects come from the UTruckUpgradeSettings catalogue, and money
 * moves through USorvoEconomySubsystem.
 */
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

KP_BEGIN_CLASS(UTruckUpgradeComponent)
KP_PROPERTY(BaseWasteTypeCapacitiesKg, Editable)
KP_PROPERTY(bSharedCapacityPool, Editable)
KP_PROPERTY(SharedCapacityPoolKg, Editable)
KP_PROPERTY(bHasAutoLoaders, Editable)
KP_PROPERTY(BaseCollectSpeedMultiplier, Editable)
KP_PROPERTY(InstalledTierIndexByCategory, Editable)
KP_END_CLASS()

namespace
{
// ApplyAllCategories walks this list, so a category left out of it would get its effects only when
// bought, sold or reported by the host, not on spawn, restore or a variant change.
constexpr EUpgradeCategory TruckUpgradeAllCategories[] = {
    EUpgradeCategory::Engine,          EUpgradeCategory::FuelTank,   EUpgradeCategory::CollectionSystem,
    EUpgradeCategory::StorageCapacity, EUpgradeCategory::WasteHandling, EUpgradeCategory::Efficiency,
    EUpgradeCategory::AutoLoaderCount, EUpgradeCategory::Suspension, EUpgradeCategory::Tyres};

// A missing key and a stored -1 read the same, which lets SellCurrentTier write -1 after the first
// tier is sold instead of removing the key.
int32 TruckUpgradeIndexIn(const TMap<EUpgradeCategory, int32>& Tiers, EUpgradeCategory Category)
{
    const int32* Index = Tiers.Find(Category);
    return Index ? *Index : -1;
}

// Returns null for a category absent from the catalogue, for -1 (base equipment) and for an index
// past the last tier. Callers use that null in two ways: at the current index it means base
// values, at the current index + 1 it means there is nothing left to buy. The pointer refers into
// the settings' default object, so it isn't owned by the caller.
const FTruckUpgradeTierDefinition* TruckUpgradeTierAt(EUpgradeCategory Category, int32 Index)
{
    const FTruckUpgradeCategoryDefinition* Def = GetDefault<UTruckUpgradeSettings>()->FindCategory(Category);
    return Def && Index >= 0 && Index < Def->Tiers.Num() ? &Def->Tiers[Index] : nullptr;
}
} // namespace

// A vehicle that sets nothing else carries 100 kg each of mixed waste and recycling. Each entry is
// filled in before the next is added, because adding can reallocate the array and leave the
// earlier reference dangling.
UTruckUpgradeComponent::UTruckUpgradeComponent()
{
    FWasteTypeCapacity& Mixed = BaseWasteTypeCapacitiesKg.AddDefaulted_GetRef();
    Mixed.WasteType = EWasteType::MixedWaste;
    Mixed.CapacityKg = 100.f;
    FWasteTypeCapacity& Recycling = BaseWasteTypeCapacitiesKg.AddDefaulted_GetRef();
    Recycling.WasteType = EWasteType::Recycling;
    Recycling.CapacityKg = 100.f;
}

const FTruckUpgradeTierDefinition* UTruckUpgradeComponent::FindInstalledTier(const TMap<EUpgradeCategory, int32>& Tiers,
                                                                             EUpgradeCategory Category)
{
    return TruckUpgradeTierAt(Category, TruckUpgradeIndexIn(Tiers, Category));
}

// Types in Base win over those a WasteHandling tier adds, and only Base types draw on the pool; an
// added type keeps its own kilograms even when bUsePool is set. The storage tier and the variant
// scale both kinds: 100 kg with a storage value of 1.5 and a variant of 1.2 gives 180 kg. With the
// pool on, the entry's own CapacityKg is ignored and PoolKg is scaled instead. A type found in
// neither place gets 0, which CanCollectWasteType reads as not carried.
float UTruckUpgradeComponent::ComputeWasteTypeCapacityKg(const TArray<FWasteTypeCapacity>& Base,
                                                         const TMap<EUpgradeCategory, int32>& Tiers, EWasteType Type,
                                                         bool bUsePool, float PoolKg, float CapacityMultiplier)
{
    const FTruckUpgradeTierDefinition* Storage = FindInstalledTier(Tiers, EUpgradeCategory::StorageCapacity);
    const float X = (Storage ? Storage->PrimaryValue : 1.f) * CapacityMultiplier;
    if (const FWasteTypeCapacity* Own = Base.FindByPredicate([Type](const FWasteTypeCapacity& E) { return E.WasteType == Type; }))
    {
        return (bUsePool ? PoolKg : Own->CapacityKg) * X;
    }
    if (const FTruckUpgradeTierDefinition* Handling = FindInstalledTier(Tiers, EUpgradeCategory::WasteHandling))
    {
        if (const FWasteTypeCapacity* Extra = Handling->SpecializedWasteTypeCapacities.FindByPredicate(
                [Type](const FWasteTypeCapacity& E) { return E.WasteType == Type; }))
        {
            return Extra->CapacityKg * X;
        }
    }
    return 0.f;
}

void UTruckUpgradeComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    UCollectionComponent* Cargo = Owner ? Owner->FindComponentByClass<UCollectionComponent>() : nullptr;
    CargoComponent = Cargo;
    // From here on the cargo component asks this one for its limits, so a tier or variant change
    // needs no copy of the capacities pushed to it.
    if (Cargo)
    {
        FCanCollectWasteTypeDelegate CanCollect;
        CanCollect.BindUObject(this, &UTruckUpgradeComponent::CanCollectWasteType);
        Cargo->SetCanCollectWasteTypeDelegate(CanCollect);
        FGetWasteTypeCapacityDelegate Capacity;
        Capacity.BindUObject(this, &UTruckUpgradeComponent::GetWasteTypeCapacityKg);
        Cargo->SetGetWasteTypeCapacityDelegate(Capacity);
    }
    UWorld* World = GetWorld();
    UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
    if (USorvoSaveSubsystem* Save = GI ? GI->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        TMap<EUpgradeCategory, int32> Legacy;
        // Legacy tiers replace the whole map rather than merging with it, and only when the load
        // reports success; otherwise the tiers already set on the component stay.
        if (Save->LoadLegacyTruckUpgrades(Legacy))
        {
            InstalledTierIndexByCategory = Legacy;
        }
    }
    // Tiers are filtered before they are applied, so a stored auto loader tier on a vehicle
    // without auto loaders is dropped and ApplyCategory falls back to one loader.
    RemoveUnavailableTiers();
    ApplyAllCategories();
}

bool UTruckUpgradeComponent::IsPooledWasteType(EWasteType Type) const
{
    return bSharedCapacityPool &&
           BaseWasteTypeCapacitiesKg.ContainsByPredicate([Type](const FWasteTypeCapacity& E) { return E.WasteType == Type; });
}

TArray<EWasteType> UTruckUpgradeComponent::GetPooledWasteTypes() const
{
    TArray<EWasteType> Types;
    if (bSharedCapacityPool)
    {
        // AddUnique matters to GetSharedPoolUsedKg: a type listed twice would otherwise have its
        // cargo weight counted twice.
        for (const FWasteTypeCapacity& Entry : BaseWasteTypeCapacitiesKg)
        {
            Types.AddUnique(Entry.WasteType);
        }
    }
    return Types;
}

// For a pooled type the limit moves with the load. With a 1000 kg pool holding 300 kg of mixed
// waste and 200 kg of recycling, mixed waste gets 1000 - 200 = 800 kg: the 500 kg still free plus
// its own 300. Without a cargo component, or for a type outside the pool, the fixed capacity is
// returned.
float UTruckUpgradeComponent::GetWasteTypeCapacityKg(EWasteType Type) const
{
    const float C = ComputeWasteTypeCapacityKg(BaseWasteTypeCapacitiesKg, InstalledTierIndexByCategory, Type,
                                               bSharedCapacityPool, SharedCapacityPoolKg, VariantCapacityMultiplier);
    const UCollectionComponent* Cargo = CargoComponent.Get();
    if (!Cargo || !IsPooledWasteType(Type))
    {
        return C;
    }
    // Room left in the pool plus what this type already holds.
    const float Others = GetSharedPoolUsedKg() - Cargo->GetCargoWeightForType(Type);
    // The other types can outweigh the pool, for instance after a storage tier is sold with a full
    // hold, so the result is held at zero.
    return FMath::Max(C - Others, 0.f);
}

float UTruckUpgradeComponent::ResultingCapacityKg(EWasteType Type) const
{
    return IsPooledWasteType(Type) ? GetSharedPoolCapacityKg() : GetWasteTypeCapacityKg(Type);
}

float UTruckUpgradeComponent::GetSharedPoolCapacityKg() const
{
    if (!bSharedCapacityPool)
    {
        return 0.f;
    }
    const FTruckUpgradeTierDefinition* Storage = FindInstalledTier(InstalledTierIndexByCategory, EUpgradeCategory::StorageCapacity);
    // Uses the same scaling as ComputeWasteTypeCapacityKg. The two must stay in step, or the pool
    // size shown would differ from the limit enforced while loading.
    return (Storage ? Storage->PrimaryValue : 1.f) * VariantCapacityMultiplier * SharedCapacityPoolKg;
}

float UTruckUpgradeComponent::GetSharedPoolUsedKg() const
{
    const UCollectionComponent* Cargo = CargoComponent.Get();
    float Used = 0.f;
    if (Cargo)
    {
        for (EWasteType Type : GetPooledWasteTypes())
        {
            Used += Cargo->GetCargoWeightForType(Type);
        }
    }
    return Used;
}

bool UTruckUpgradeComponent::CanCollectWasteType(EWasteType Type) const
{
    // A pooled type counts as carried even when other types fill the pool and its capacity is down
    // to 0: the hold is full then, but the type is still accepted by the vehicle.
    return IsPooledWasteType(Type) || GetWasteTypeCapacityKg(Type) > 0.f;
}

float UTruckUpgradeComponent::GetCollectionExpMultiplier() const
{
    const FTruckUpgradeTierDefinition* Tier = FindInstalledTier(InstalledTierIndexByCategory, EUpgradeCategory::CollectionSystem);
    // The CollectionSystem tier's secondary value is read here on demand; its primary value is the
    // speed factor that ApplyCategory pushes.
    return Tier ? Tier->SecondaryValue : 1.f;
}

int32 UTruckUpgradeComponent::GetCurrentTierIndex(EUpgradeCategory Category) const
{
    return TruckUpgradeIndexIn(InstalledTierIndexByCategory, Category);
}

// From base equipment the index is -1, so the preview is tier 0. OutTier is left untouched when
// the result is false.
bool UTruckUpgradeComponent::GetNextTierPreview(EUpgradeCategory Category, FTruckUpgradeTierDefinition& OutTier) const
{
    const FTruckUpgradeTierDefinition* Next = TruckUpgradeTierAt(Category, GetCurrentTierIndex(Category) + 1);
    if (!Next)
    {
        return false;
    }
    OutTier = *Next;
    return true;
}

bool UTruckUpgradeComponent::IsCategoryAvailable(EUpgradeCategory Category) const
{
    return Category != EUpgradeCategory::AutoLoaderCount || bHasAutoLoaders;
}

bool UTruckUpgradeComponent::IsInCoopSession() const
{
    return UKPCoopClientSubsystem::GetIfInSession(this) != nullptr;
}

// Stops at the first failed check, so OutReason names one obstacle at a time and is emptied on
// success. The region, progression and funds checks are each passed over when their subsystem
// doesn't exist, but a missing game instance refuses the purchase.
bool UTruckUpgradeComponent::CheckPurchase(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier,
                                           bool bSkipClientChecks) const
{
    if (!IsCategoryAvailable(Category))
    {
        OutReason = TEXT("This vehicle can't be fitted with this upgrade.");
        return false;
    }
    const FTruckUpgradeTierDefinition* Next = TruckUpgradeTierAt(Category, GetCurrentTierIndex(Category) + 1);
    if (!Next)
    {
        OutReason = TEXT("No further upgrades available in this category.");
        return false;
    }
    // Tier indices start at 0 and the base equipment counts as Level 1, hence the + 2 in the
    // message: a minimum index of 1 reads as "Level 3". A prerequisite category still at base has
    // index -1 and so fails a minimum of 0.
    if (Next->bRequiresPrerequisite && GetCurrentTierIndex(Next->PrerequisiteCategory) < Next->PrerequisiteMinTierIndex)
    {
        OutReason = FString::Printf(TEXT("Requires %s: Level %d."),
                                    *UTruckUpgradeSettings::GetCategoryDisplayName(Next->PrerequisiteCategory).ToString(),
                                    Next->PrerequisiteMinTierIndex + 2);
        return false;
    }
    const UWorld* World = GetOwner() ? GetWorld() : nullptr;
    UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
    if (!GI)
    {
        OutReason = TEXT("Unable to verify progression.");
        return false;
    }
    if (!bSkipClientChecks)
    {
        const URegionSubsystem* Regions = GI->GetSubsystem<URegionSubsystem>();
        if (!Next->RequiredFeature.IsNone() && Regions && !Regions->CheckFeatureGate(Next->RequiredFeature, OutReason))
        {
            return false;
        }
        if (const UPlayerProgressionSubsystem* Progression = GI->GetSubsystem<UPlayerProgressionSubsystem>())
        {
            if (Progression->GetCurrentLevel() < Next->RequiredLevel)
            {
                OutReason = FString::Printf(TEXT("Requires level %d (currently %d)."), Next->RequiredLevel,
                                            Progression->GetCurrentLevel());
                return false;
            }
            if (Progression->GetReputation() < Next->RequiredReputation)
            {
                OutReason = FString::Printf(TEXT("Requires %.0f reputation (currently %.0f)."), Next->RequiredReputation,
                                            Progression->GetReputation());
                return false;
            }
        }
    }
    const float Price = Next->Cost * PriceMultiplier;
    if (const USorvoEconomySubsystem* Economy = GI->GetSubsystem<USorvoEconomySubsystem>())
    {
        // A price equal to the funds passes. In pool mode GetFunds returns the crew's pool, so the
        // same comparison serves solo and co-op play.
        if (Price > Economy->GetFunds())
        {
            OutReason = FString::Printf(TEXT("Requires %s (have %s)."), *FormatMoney(Price, 0), *FormatMoney(Economy->GetFunds(), 0));
            return false;
        }
    }
    OutReason.Empty();
    return true;
}

bool UTruckUpgradeComponent::CanPurchaseNextUpgrade(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier) const
{
    // In a co-op session the region gate, level and reputation checks are left out here;
    // availability, prerequisite and funds are still checked before the host is asked.
    return CheckPurchase(Category, OutReason, PriceMultiplier, IsInCoopSession());
}

void UTruckUpgradeComponent::InstallNextTier(EUpgradeCategory Category, float PriceMultiplier)
{
    const int32 NewIndex = GetCurrentTierIndex(Category) + 1;
    const FTruckUpgradeTierDefinition* Tier = TruckUpgradeTierAt(Category, NewIndex);
    if (!Tier)
    {
        return;
    }
    const FString TierName = Tier->TierName;
    UWorld* World = GetWorld();
    UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
    if (USorvoEconomySubsystem* Economy = GI ? GI->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        // The amount is negative because AddCreditsWithCategory takes signed changes.
        Economy->AddCreditsWithCategory(-(Tier->Cost * PriceMultiplier), ECompanyTransactionCategory::Upgrade,
                                        FString::Printf(TEXT("Upgrade: %s"), *TierName));
        UGameAudioSubsystem::PlayMoneySpent(this);
    }
    // The index is stored before ApplyCategory, which looks the tier up in the map, and the event
    // comes last so that listeners see the new tier already working.
    InstalledTierIndexByCategory.Add(Category, NewIndex);
    ApplyCategory(Category);
    OnUpgradePurchased.Broadcast(Category, TierName);
    UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstUpgrade);
}

bool UTruckUpgradeComponent::PurchaseNextUpgrade(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier)
{
    if (!CanPurchaseNextUpgrade(Category, OutReason, PriceMultiplier))
    {
        return false;
    }
    if (IsInCoopSession())
    {
        // The crew's pool is the host's to spend: the tier arrives through ApplyPeerTier once the host
        // has checked and booked it (the host's own purchases take the same way).
        return KPCoop::RequestUpgrade(this, static_cast<uint8>(Category), GetCurrentTierIndex(Category) + 1, OutReason);
    }
    InstallNextTier(Category, PriceMultiplier);
    return true;
}

// Selling lowers the category from Index to Index - 1, so it is refused if a tier installed
// elsewhere needs more than that. With index 1 here and a dependent tier whose minimum is 1, 0 < 1
// blocks the sale; at index 2, 1 < 1 is false and the sale goes through.
bool UTruckUpgradeComponent::CanSellCurrentTier(EUpgradeCategory Category, FString& OutReason) const
{
    const int32 Index = GetCurrentTierIndex(Category);
    if (Index < 0)
    {
        OutReason = TEXT("This is the truck's base equipment and cannot be sold.");
        return false;
    }
    for (const FTruckUpgradeCategoryDefinition& Other : GetDefault<UTruckUpgradeSettings>()->Categories)
    {
        if (Other.Category == Category)
        {
            continue;
        }
        // Tiers are bought in sequence, so the lower ones count as installed too and their
        // prerequisites are checked as well. The Min keeps a stored index beyond the catalogue
        // from reading past the array, and a category at -1 skips the loop.
        const int32 Top = FMath::Min(GetCurrentTierIndex(Other.Category), Other.Tiers.Num() - 1);
        for (int32 I = 0; I <= Top; ++I)
        {
            const FTruckUpgradeTierDefinition& Tier = Other.Tiers[I];
            if (Tier.bRequiresPrerequisite && Tier.PrerequisiteCategory == Category && Index - 1 < Tier.PrerequisiteMinTierIndex)
            {
                OutReason = FString::Printf(TEXT("%s (%s) needs this upgrade -- sell that first."),
                                            *UTruckUpgradeSettings::GetCategoryDisplayName(Other.Category).ToString(),
                                            *Tier.TierName);
                return false;
            }
        }
    }
    OutReason.Empty();
    return true;
}

bool UTruckUpgradeComponent::SellCurrentTier(EUpgradeCategory Category, float& OutRefundAmount, FString& OutReason)
{
    // Zeroed first so that every refusal below reports no refund.
    OutRefundAmount = 0.f;
    if (IsInCoopSession())
    {
        OutReason = TEXT("Upgrades can't be sold in a co-op session.");
        return false;
    }
    if (!CanSellCurrentTier(Category, OutReason))
    {
        return false;
    }
    const int32 Index = GetCurrentTierIndex(Category);
    const FTruckUpgradeTierDefinition* Tier = TruckUpgradeTierAt(Category, Index);
    // Reached when the stored index lies beyond the catalogue: with no cost to base a refund on,
    // the sale stops before the map or the funds change.
    if (!Tier)
    {
        OutReason = TEXT("Unable to resolve installed tier.");
        return false;
    }
    const FString TierName = Tier->TierName;
    OutRefundAmount = Tier->Cost * GetDefault<UTruckUpgradeSettings>()->SellRefundFraction;
    // Only the top tier goes, so the one below takes effect again: from index 2 back to 1, or from
    // 0 to -1, the base equipment.
    InstalledTierIndexByCategory.Add(Category, Index - 1);
    ApplyCategory(Category);
    UWorld* World = GetWorld();
    UGameInstance* GI = World ? World->GetGameInstance() : nullptr;
    if (USorvoEconomySubsystem* Economy = GI ? GI->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        Economy->AddCreditsWithCategory(OutRefundAmount, ECompanyTransactionCategory::UpgradeSale,
                                        FString::Printf(TEXT("Sold upgrade: %s"), *TierName));
        UGameAudioSubsystem::PlayMoneyEarned(this);
    }
    OnUpgradePurchased.Broadcast(Category, TierName);
    return true;
}

// Sets each value from the tier, the variant and the base rather than adjusting the current one,
// so repeated calls don't compound. A category without a tier uses neutral factors of 1, leaving
// just the variant and base scaling. An owner that isn't an ASorvoVanPawn gets no effects and
// raises no capacity event.
void UTruckUpgradeComponent::ApplyCategory(EUpgradeCategory Category)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van)
    {
        return;
    }
    const FTruckUpgradeTierDefinition* Tier = FindInstalledTier(InstalledTierIndexByCategory, Category);
    const float Primary = Tier ? Tier->PrimaryValue : 1.f;
    const float Secondary = Tier ? Tier->SecondaryValue : 1.f;
    const float Fuel = Tier ? Tier->FuelConsumptionMultiplier : 1.f;
    USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    UCollectionComponent* Collection = Van->GetCollectionComponent();
    UVehicleSuspensionComponent* Suspension = Van->GetSuspensionComponent();
    switch (Category)
    {
    case EUpgradeCategory::Engine:
        if (Movement)
            Movement->SetEngineUpgradeMultipliers(Primary * VariantEngineForceMultiplier, Secondary * VariantTopSpeedMultiplier);
        if (Tank)
            Tank->EngineConsumptionMultiplier = FMath::Max(Fuel * VariantFuelUseMultiplier, 0.f);
        break;
    case EUpgradeCategory::FuelTank:
        // Here the primary value is the tank size itself, not a factor, so the neutral 1 would be
        // wrong for base equipment and the tank's own base maximum is used.
        if (Tank)
            Tank->SetMaxFuel(Tier ? Primary : Tank->GetBaseMaxFuel());
        break;
    case EUpgradeCategory::CollectionSystem:
        if (Collection)
            Collection->SetCollectionSpeedMultiplier(
                FMath::Max(Primary * VariantCollectSpeedMultiplier * BaseCollectSpeedMultiplier, 0.05f));
        break;
    case EUpgradeCategory::StorageCapacity:
        // The permitted gross weight grows by the same storage and variant factors as the hold, so
        // the extra load remains within what the vehicle may weigh.
        if (Movement)
            Movement->SetMaxGrossVehicleWeightKg(Primary * Movement->GetBaseMaxGrossVehicleWeightKg() * VariantCapacityMultiplier);
        break;
    case EUpgradeCategory::WasteHandling: break;
    case EUpgradeCategory::Efficiency:
        if (Tank)
            Tank->EfficiencyMultiplier = FMath::Max(Primary, 0.f);
        break;
    case EUpgradeCategory::AutoLoaderCount:
        // Adding 0.5 before the floor rounds to the nearest whole loader, so 2.5 becomes 3; the
        // count then stays between 1 and 8.
        if (Collection)
            Collection->SetMaxSimultaneousLoaders(Tier ? FMath::Clamp(FMath::FloorToInt(Primary + 0.5f), 1, 8) : 1);
        break;
    case EUpgradeCategory::Suspension:
        if (Suspension)
            Suspension->SetSuspensionUpgradeMultipliers(Primary, Secondary);
        break;
    case EUpgradeCategory::Tyres:
        if (Suspension)
            Suspension->SetTyreGripMultiplier(FMath::Max(Primary, 0.1f));
        if (Movement)
            Movement->SetTyreBrakeForceMultiplier(FMath::Max(Secondary, 0.1f));
        break;
    default: break;
    }
    // WasteHandling pushes nothing in the switch, since its extra types are looked up when
    // capacities are asked for; this event is what tells listeners to ask again.
    // ApplyAllCategories therefore raises it twice, once for each of these categories.
    if (Category == EUpgradeCategory::StorageCapacity || Category == EUpgradeCategory::WasteHandling)
    {
        OnSorvoCapacityChanged.Broadcast();
    }
}

void UTruckUpgradeComponent::ApplyAllCategories()
{
    for (EUpgradeCategory Category : TruckUpgradeAllCategories)
    {
        ApplyCategory(Category);
    }
}

void UTruckUpgradeComponent::RemoveUnavailableTiers()
{
    if (!bHasAutoLoaders)
    {
        InstalledTierIndexByCategory.Remove(EUpgradeCategory::AutoLoaderCount);
    }
}

void UTruckUpgradeComponent::RestoreInstalledTiers(const TMap<EUpgradeCategory, int32>& TierIndexByCategory)
{
    InstalledTierIndexByCategory = TierIndexByCategory;
    RemoveUnavailableTiers();
    ApplyAllCategories();
}

// The factors reach the vehicle only through ApplyCategory, so every category is applied again at
// once. The floor keeps them positive: a factor of 0 becomes 0.0001.
void UTruckUpgradeComponent::SetVariantMultipliers(float Capacity, float EngineForce, float TopSpeed, float FuelUse,
                                                   float CollectSpeed)
{
    VariantCapacityMultiplier = FMath::Max(Capacity, 0.0001f);
    VariantEngineForceMultiplier = FMath::Max(EngineForce, 0.0001f);
    VariantTopSpeedMultiplier = FMath::Max(TopSpeed, 0.0001f);
    VariantFuelUseMultiplier = FMath::Max(FuelUse, 0.0001f);
    VariantCollectSpeedMultiplier = FMath::Max(CollectSpeed, 0.0001f);
    ApplyAllCategories();
}

// Accepts only the tier directly above the installed one, so a repeated report changes nothing: at
// index 1 a report of 2 is installed, and a second report of 2 fails because 3 is now expected.
// Reports that skip a tier, or name one this vehicle or the catalogue lacks, are dropped the same
// way.
void UTruckUpgradeComponent::ApplyPeerTier(EUpgradeCategory Category, int32 TierIndex)
{
    const FTruckUpgradeTierDefinition* Tier = TruckUpgradeTierAt(Category, TierIndex);
    if (TierIndex != GetCurrentTierIndex(Category) + 1 || !IsCategoryAvailable(Category) || !Tier)
    {
        return;
    }
    InstalledTierIndexByCategory.Add(Category, TierIndex);
    ApplyCategory(Category);
    UGameAudioSubsystem::PlayMoneySpent(this);
    OnUpgradePurchased.Broadcast(Category, Tier->TierName);
}

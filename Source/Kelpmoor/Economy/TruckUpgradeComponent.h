#pragma once
// A vehicle's installed upgrades: buying and selling tiers through the funds, pushing their effects into
// the driving model, suspension, fuel system and collection component, and answering the hold's
// questions of which waste types it carries and how many kilograms of each.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class APlayerController;
class UCollectionComponent;
class UTruckUpgradeSettings;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnUpgradePurchased, EUpgradeCategory, Category, const FString&, TierName);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnSorvoCapacityChanged);

class UTruckUpgradeComponent : public UActorComponent
{
    KP_CLASS(UTruckUpgradeComponent, UActorComponent)

public:
    UTruckUpgradeComponent();

    // A tier was installed or sold.
    FOnUpgradePurchased OnUpgradePurchased;
    // Capacities may have changed.
    FOnSorvoCapacityChanged OnSorvoCapacityChanged;

    // The vehicle's own waste types and kilograms; a type neither listed nor added by an upgrade is not carried.
    TArray<FWasteTypeCapacity> BaseWasteTypeCapacitiesKg;
    // The listed types share one hold of SharedCapacityPoolKg.
    bool bSharedCapacityPool = false;
    float SharedCapacityPoolKg = 0.f;
    bool bHasAutoLoaders = true;
    float BaseCollectSpeedMultiplier = 1.f;
    // Installed tier index per category; a missing key is the base equipment (-1).
    TMap<EUpgradeCategory, int32> InstalledTierIndexByCategory;

    void BeginPlay() override;

    bool CanCollectWasteType(EWasteType Type) const;
    float GetWasteTypeCapacityKg(EWasteType Type) const;
    // The capacity the HUD shows: the whole pool for a pooled type.
    float ResultingCapacityKg(EWasteType Type) const;
    bool IsSharedCapacityPool() const { return bSharedCapacityPool; }
    bool IsPooledWasteType(EWasteType Type) const;
    TArray<EWasteType> GetPooledWasteTypes() const;
    float GetSharedPoolCapacityKg() const;
    float GetSharedPoolUsedKg() const;
    float GetCollectionExpMultiplier() const;

    int32 GetCurrentTierIndex(EUpgradeCategory Category) const;
    bool GetNextTierPreview(EUpgradeCategory Category, FTruckUpgradeTierDefinition& OutTier) const;
    bool IsCategoryAvailable(EUpgradeCategory Category) const;
    bool CanPurchaseNextUpgrade(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier = 1.f) const;
    bool PurchaseNextUpgrade(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier = 1.f);
    bool CanSellCurrentTier(EUpgradeCategory Category, FString& OutReason) const;
    bool SellCurrentTier(EUpgradeCategory Category, float& OutRefundAmount, FString& OutReason);
    // Installs the fleet record's tiers: no charge, no event.
    void RestoreInstalledTiers(const TMap<EUpgradeCategory, int32>& TierIndexByCategory);
    // A premium variant's scaling, each at least 0.0001.
    void SetVariantMultipliers(float Capacity, float EngineForce, float TopSpeed, float FuelUse, float CollectSpeed);
    // The host's purchase of the next tier reported to this machine; nothing is charged here.
    void ApplyPeerTier(EUpgradeCategory Category, int32 TierIndex);

    // The capacity rule on its own, also used for parked fleet vehicles.
    static float ComputeWasteTypeCapacityKg(const TArray<FWasteTypeCapacity>& Base, const TMap<EUpgradeCategory, int32>& Tiers,
                                            EWasteType Type, bool bUsePool, float PoolKg, float CapacityMultiplier);
    // The installed tier of Category in Tiers, or null for the base equipment or an index beyond the catalogue.
    static const FTruckUpgradeTierDefinition* FindInstalledTier(const TMap<EUpgradeCategory, int32>& Tiers,
                                                                 EUpgradeCategory Category);

    float GetVariantCapacityMultiplier() const { return VariantCapacityMultiplier; }

protected:
    void ApplyCategory(EUpgradeCategory Category);
    void ApplyAllCategories();
    void RemoveUnavailableTiers();
    bool IsInCoopSession() const;
    // The checks every buyer must pass; bSkipClientChecks leaves out the gate, level and reputation.
    bool CheckPurchase(EUpgradeCategory Category, FString& OutReason, float PriceMultiplier, bool bSkipClientChecks) const;
    // Charges (when an economy exists), installs and announces the next tier.
    void InstallNextTier(EUpgradeCategory Category, float PriceMultiplier);

    TWeakObjectPtr<UCollectionComponent> CargoComponent;
    float VariantCapacityMultiplier = 1.f;
    float VariantEngineForceMultiplier = 1.f;
    float VariantTopSpeedMultiplier = 1.f;
    float VariantFuelUseMultiplier = 1.f;
    float VariantCollectSpeedMultiplier = 1.f;
};

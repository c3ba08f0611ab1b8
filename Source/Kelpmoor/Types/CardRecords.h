#pragma once
// Records of the perk cards: definitions, cards in hand, running effects, history and saved state.
#include "Engine/Core/Array.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(ECardRarity, uint8, Common, Uncommon, Rare, Epic, Legendary)

KP_ENUM(ECardCategory, uint8, Collection, Vehicle, Site, Recycling, Market, Processing, Experience, Restoration,
        Logistics, Legendary)

// An Unsupported card is inert.
KP_ENUM(ECardEffectType, uint8, WeighbridgeCostReduction, CommodityValueBonus, MarketPriceFreeze, SupplyIndexProtection,
        FuelCostDiscount, FuelConsumptionReduction, FuelCapacityBonus, VehiclePerformanceBonus, CargoCapacityBonus,
        WasteWeightReduction, CollectionSpeedBonus, InstantCollectionCharges, CollectionRadiusBonus,
        InteractRadiusBonus, EXPBonus, ReputationBonus, ContractRewardBonus, ContaminationImmunity,
        ProcessingSpeedBonus, ProcessingCostReduction, ProcessingOutputBonus, LogisticsSpeedBonus, InstantContainerHaul,
        InstantCreditGrant, InstantRepairAllVehicles, Unsupported)

// Uses: lasts a number of triggering events; Time: lasts a number of seconds.
KP_ENUM(ECardDurationMode, uint8, Uses, Time)

// The event that uses up one use of a Uses-mode effect.
KP_ENUM(ECardUsesTrigger, uint8, Collection, Delivery, WeighbridgeUse, ContainerFill, Contract, Refuel, ProcessingBatch)

KP_ENUM(ECardExpSource, uint8, Any, Collection, Disposal, Contract)

KP_ENUM(ECardTag, uint8, Fuel, Contract, Reward, Glass, Metal, Paper, Demand, Vehicle, Weighbridge, Processing, Time,
        Volume)

// One card of the card pool.
struct FCardDefinition
{
    KP_STRUCT(FCardDefinition)

    FName CardId;
    FText CardName;
    FText Description;
    ECardRarity Rarity = ECardRarity::Common;
    ECardCategory Category = ECardCategory::Collection;
    ECardEffectType EffectType = ECardEffectType::WeighbridgeCostReduction;
    float Magnitude = 0.25f;
    ECardDurationMode DurationMode = ECardDurationMode::Uses;
    int32 DurationUses = 3;
    ECardUsesTrigger UsesTrigger = ECardUsesTrigger::Delivery;
    float DurationSeconds = 120.f;
    bool bAppliesToAllCommodities = false;
    FName TargetCommodityId;
    // When set, applies to every commodity whose id starts with it (ignoring case) instead of the target.
    FString CommodityIdPrefixFilter;
    ECardExpSource ExpSource = ECardExpSource::Any;
    float CooldownSeconds = 30.f;
    TArray<ECardTag> Tags;
    bool bRequiresLargeContract = false;

    bool AppliesToCommodity(FName CommodityId) const;
    // An Unsupported card: never drawn, refused by card packs, and changes nothing when played.
    bool IsInert() const { return EffectType == ECardEffectType::Unsupported; }
    // Instant effects act when played and leave no running effect.
    static bool IsInstantEffect(ECardEffectType EffectType);
};

struct FOwnedCard
{
    KP_STRUCT(FOwnedCard)

    int32 InstanceId = 0;
    FName CardId;
};

// A played card's effect while it runs, with its own copy of the definition's effect fields.
struct FActiveCardEffect
{
    KP_STRUCT(FActiveCardEffect)

    int32 InstanceId = 0;
    FName CardId;
    ECardEffectType EffectType = ECardEffectType::WeighbridgeCostReduction;
    float Magnitude = 0.f;
    ECardDurationMode DurationMode = ECardDurationMode::Uses;
    ECardUsesTrigger UsesTrigger = ECardUsesTrigger::Delivery;
    int32 RemainingUses = 0;
    float ExpiryWorldTimeSeconds = 0.f;
    bool bAppliesToAllCommodities = false;
    FName TargetCommodityId;
    FString CommodityIdPrefixFilter;
    ECardExpSource ExpSource = ECardExpSource::Any;
    TArray<ECardTag> Tags;
    bool bRequiresLargeContract = false;

    // A Uses effect runs while uses are left; a Time effect while world time is below its expiry.
    bool IsRunning(double WorldTimeSeconds) const;
    bool AppliesToCommodity(FName CommodityId) const;
};

// One line of the card history: "Granted", "Played", "Played (instant)" or "Expired".
struct FCardHistoryEntry
{
    KP_STRUCT(FCardHistoryEntry)

    FName CardId;
    FString Action;
    float WorldTimeSeconds = 0.f;
};

// A running effect as saved. World time restarts on load, so a Time effect keeps the seconds it has left.
struct FSavedActiveCardEffect
{
    KP_STRUCT(FSavedActiveCardEffect)

    FActiveCardEffect Effect;
    float RemainingSeconds = 0.f;

    static FSavedActiveCardEffect FromEffect(const FActiveCardEffect& Effect, double WorldTimeSeconds);
    // The effect with its expiry counted from the given world time.
    FActiveCardEffect ToEffect(double WorldTimeSeconds) const;
};

struct FCardSaveData
{
    KP_STRUCT(FCardSaveData)

    TArray<FName> HeldCardIds;
    TArray<FSavedActiveCardEffect> ActiveEffects;
};

// The card state as the host sends it to co-op clients.
struct FCardCoopMirror
{
    KP_STRUCT(FCardCoopMirror)

    TArray<FOwnedCard> Owned;
    TArray<FSavedActiveCardEffect> Active;
};

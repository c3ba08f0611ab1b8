/*
 * Decides which commodities a card touches and whether a played effect is still running, and
 * converts effects to and from their saved form. Definitions and active effects share one matching
 * rule, so a card behaves the same before and after it is played. Timed effects store an absolute
 * expiry in world time; FromEffect turns it into seconds left and ToEffect turns it back.
 */
#include "Kelpmoor/Types/CardRecords.h"

#include <algorithm>

KP_BEGIN_STRUCT(FCardDefinition)
KP_PROPERTY(CardId, Editable)
KP_PROPERTY(CardName, Editable)
KP_PROPERTY(Description, Editable)
KP_PROPERTY(Rarity, Editable)
KP_PROPERTY(Category, Editable)
KP_PROPERTY(EffectType, Editable)
KP_PROPERTY(Magnitude, Editable)
KP_PROPERTY(DurationMode, Editable)
KP_PROPERTY(DurationUses, Editable)
KP_PROPERTY(UsesTrigger, Editable)
KP_PROPERTY(DurationSeconds, Editable)
KP_PROPERTY(bAppliesToAllCommodities, Editable)
KP_PROPERTY(TargetCommodityId, Editable)
KP_PROPERTY(CommodityIdPrefixFilter, Editable)
KP_PROPERTY(ExpSource, Editable)
KP_PROPERTY(CooldownSeconds, Editable)
KP_PROPERTY(Tags, Editable)
KP_PROPERTY(bRequiresLargeContract, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FOwnedCard)
KP_PROPERTY(InstanceId, ReadOnly)
KP_PROPERTY(CardId, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FActiveCardEffect)
KP_PROPERTY(InstanceId, ReadOnly)
KP_PROPERTY(CardId, ReadOnly)
KP_PROPERTY(EffectType, ReadOnly)
KP_PROPERTY(Magnitude, ReadOnly)
KP_PROPERTY(DurationMode, ReadOnly)
KP_PROPERTY(UsesTrigger, ReadOnly)
KP_PROPERTY(RemainingUses, ReadOnly)
KP_PROPERTY(ExpiryWorldTimeSeconds, ReadOnly)
KP_PROPERTY(bAppliesToAllCommodities, ReadOnly)
KP_PROPERTY(TargetCommodityId, ReadOnly)
KP_PROPERTY(CommodityIdPrefixFilter, ReadOnly)
KP_PROPERTY(ExpSource, ReadOnly)
KP_PROPERTY(Tags, ReadOnly)
KP_PROPERTY(bRequiresLargeContract, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCardHistoryEntry)
KP_PROPERTY(CardId, ReadOnly)
KP_PROPERTY(Action, ReadOnly)
KP_PROPERTY(WorldTimeSeconds, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSavedActiveCardEffect)
KP_PROPERTY(Effect, Plain)
KP_PROPERTY(RemainingSeconds, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCardSaveData)
KP_PROPERTY(HeldCardIds, Plain)
KP_PROPERTY(ActiveEffects, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCardCoopMirror)
KP_PROPERTY(Owned, Plain)
KP_PROPERTY(Active, Plain)
KP_END_STRUCT()

namespace {
// The tests run from widest to narrowest: the all-commodities flag, then the prefix, then the
// exact id. A non-empty prefix replaces the target entirely: with prefix "Metal" and target
// "Glass", "metal_copper" matches and "Glass" does not.
bool CommodityMatches(bool bAllCommodities, FName TargetCommodityId, const FString& PrefixFilter, FName CommodityId)
{
    if (bAllCommodities)
    {
        return true;
    }
    // Without this, a card with no target set would match an unnamed commodity, since two None
    // names compare equal.
    if (CommodityId.IsNone())
    {
        return false;
    }
    if (!PrefixFilter.IsEmpty())
    {
        return CommodityId.ToString().StartsWith(PrefixFilter, ESearchCase::IgnoreCase);
    }
    return TargetCommodityId == CommodityId;
}
} // namespace

bool FCardDefinition::AppliesToCommodity(FName CommodityId) const
{
    return CommodityMatches(bAppliesToAllCommodities, TargetCommodityId, CommodityIdPrefixFilter, CommodityId);
}

bool FCardDefinition::IsInstantEffect(ECardEffectType EffectType)
{
    return EffectType == ECardEffectType::InstantContainerHaul || EffectType == ECardEffectType::InstantCreditGrant ||
           EffectType == ECardEffectType::InstantRepairAllVehicles;
}

bool FActiveCardEffect::IsRunning(double WorldTimeSeconds) const
{
    // The mode picks which counter matters: a timed effect ignores RemainingUses, and a use-based
    // one ignores the expiry.
    if (DurationMode == ECardDurationMode::Time)
    {
        // Strictly below, so an effect is already over at the exact moment of its expiry.
        return WorldTimeSeconds < static_cast<double>(ExpiryWorldTimeSeconds);
    }
    return RemainingUses > 0;
}

bool FActiveCardEffect::AppliesToCommodity(FName CommodityId) const
{
    return CommodityMatches(bAppliesToAllCommodities, TargetCommodityId, CommodityIdPrefixFilter, CommodityId);
}

FSavedActiveCardEffect FSavedActiveCardEffect::FromEffect(const FActiveCardEffect& Effect, double WorldTimeSeconds)
{
    FSavedActiveCardEffect Saved;
    Saved.Effect = Effect;
    // A use-based effect needs no conversion: its remaining uses are saved inside the copied
    // Effect, and RemainingSeconds stays 0.
    if (Effect.DurationMode == ECardDurationMode::Time)
    {
        // An expiry of 500 saved at world time 380 leaves 120 s; saved at 510 it leaves 0 rather
        // than -10.
        Saved.RemainingSeconds =
            static_cast<float>(std::max(0.0, static_cast<double>(Effect.ExpiryWorldTimeSeconds) - WorldTimeSeconds));
    }
    return Saved;
}

FActiveCardEffect FSavedActiveCardEffect::ToEffect(double WorldTimeSeconds) const
{
    FActiveCardEffect Out = Effect;
    if (Out.DurationMode == ECardDurationMode::Time)
    {
        // Replaces the copied expiry, which belongs to the world clock at saving. With 120 s left,
        // restoring at time 10 gives 130; with 0 s left the expiry equals the current time, so
        // IsRunning is false at once.
        Out.ExpiryWorldTimeSeconds = static_cast<float>(WorldTimeSeconds + RemainingSeconds);
    }
    return Out;
}

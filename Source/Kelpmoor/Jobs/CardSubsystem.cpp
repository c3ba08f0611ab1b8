/*
 * Keeps the hand of perk cards and the lasting effects that played cards start, and works out
 * price, reward, EXP and immunity answers from those effects. A card enters through GrantCard and
 * leaves through PlayCard, which either acts at once or adds an entry to ActiveEffects that ends
 * by clock or by counted uses. EndEffectAt closes an entry and starts the cooldown that later
 * draws respect. Grants, plays, spent uses and endings mark the save dirty, and one delayed write
 * covers them together. In co-op, clients forward their card actions to the host and take over a
 * mirrored copy of its state.
 */
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Sites/LogisticsDispatchSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

#include <iterator>

KP_BEGIN_CLASS(UCardSubsystem)
KP_PROPERTY(OwnedCards, Plain)
KP_PROPERTY(ActiveEffects, Plain)
KP_PROPERTY(CardHistory, Plain)
KP_PROPERTY(NextInstanceId, Plain)
KP_END_CLASS()

namespace {
// The waste types whose commodity an untargeted value, freeze or protection card draws when played.
constexpr EWasteType CardRandomTargetTypes[] = {
    EWasteType::MixedWaste,     EWasteType::Glass,      EWasteType::Plastic,           EWasteType::Cardboard,
    EWasteType::Metal,          EWasteType::GreenWaste, EWasteType::ConstructionWaste, EWasteType::ElectronicWaste,
    EWasteType::HazardousWaste, EWasteType::Recycling,  EWasteType::FoodWaste,         EWasteType::WoodWaste,
    EWasteType::Textiles};

// Price per ton that CaptureFreezePrice falls back on when neither the market nor the base value
// table knows the commodity.
constexpr float CardFreezeFallbackPrice = 10.f;

bool CardEffectIsLasting(ECardEffectType Type)
{
    return !FCardDefinition::IsInstantEffect(Type);
}

// True when a card names no commodity in any of the three ways. CommodityMatchesEffect would then
// match nothing but an empty id, so PlayCard draws a target for such commodity cards.
bool CardEffectTargetsNothing(const FActiveCardEffect& Effect)
{
    return !Effect.bAppliesToAllCommodities && Effect.TargetCommodityId.IsNone() &&
           Effect.CommodityIdPrefixFilter.IsEmpty();
}
} // namespace

UCardSubsystem* UCardSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
}

// ---- life ----

void UCardSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The save and progression subsystems are initialised here first, because the lines below load
    // from one and bind to the other.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    if (UPlayerProgressionSubsystem* Progression = Collection.InitializeDependency<UPlayerProgressionSubsystem>())
    {
        Progression->OnLevelUp.AddUniqueDynamic(this, &UCardSubsystem::HandlePlayerLeveledUp);
    }
    // The handle is kept because Deinitialize needs it to remove this binding from the global
    // delegate.
    TearDownBinding = FWorldDelegates::OnWorldBeginTearDown.AddUObject(this, &UCardSubsystem::HandleWorldTearDown);
    FCardSaveData Data;
    if (Save && Save->LoadCards(Data))
    {
        LoadSavedCards(Data);
    }
    if (UGameInstance* Instance = GetGameInstance())
    {
        // A repeating timer, started after loading. It ends timed effects even when nobody plays
        // or uses a card, and keeps their saved remaining time fresh.
        Instance->GetTimerManager().SetTimer(EffectTimer, this, &UCardSubsystem::HandleEffectSaveTimer,
                                             EffectCheckSeconds, true);
    }
}

void UCardSubsystem::Deinitialize()
{
    FWorldDelegates::OnWorldBeginTearDown.Remove(TearDownBinding);
    if (UGameInstance* Instance = GetGameInstance())
    {
        Instance->GetTimerManager().ClearTimer(SaveTimer);
        Instance->GetTimerManager().ClearTimer(EffectTimer);
        if (UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>())
        {
            Progression->OnLevelUp.RemoveDynamic(this, &UCardSubsystem::HandlePlayerLeveledUp);
        }
    }
    // Clearing SaveTimer above cancels a write that was still waiting, so it is made here
    // directly. Without this call the last changes before shutdown would be lost.
    FlushPendingSave();
    Super::Deinitialize();
}

// The snapshot is taken before the clock is banked, so a save made when no world is left still has
// a recent reading to measure remaining time against.
void UCardSubsystem::HandleWorldTearDown(UWorld* World)
{
    RefreshSnapshot();
    Clock.Bank(World, GetGameInstance());
}

double UCardSubsystem::GetCardClockSeconds() const
{
    return Clock.GetSeconds(GetGameInstance());
}

// Without a world the previous reading stays in place. MakeSaveData and CoopExportState depend on
// that when they run after the world is gone.
void UCardSubsystem::RefreshSnapshot()
{
    if (GetGameInstance() && GetGameInstance()->GetWorld())
    {
        SnapshotWorldSeconds = static_cast<float>(GetCardClockSeconds());
    }
}

// Counted effects run for as long as they are in the list, since they are removed when their last
// use is spent. A timed effect has already stopped at its exact expiry second, which matches the
// test in PruneExpiredEffects, so an expired entry that is not yet pruned has no influence. With
// no world there is no time to compare, and the effect counts as running.
bool UCardSubsystem::IsEffectRunning(const FActiveCardEffect& Effect) const
{
    if (Effect.DurationMode == ECardDurationMode::Uses)
    {
        return true;
    }
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    return !World || GetCardClockSeconds() < static_cast<double>(Effect.ExpiryWorldTimeSeconds);
}

// Role 0 means no co-op; both host and client count as a session.
bool UCardSubsystem::IsCoopSession() const
{
    return KPCoop::GetRole(GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr) != 0;
}

// ---- queries ----

bool UCardSubsystem::CommodityMatchesEffect(const FActiveCardEffect& Effect, FName CommodityId)
{
    if (Effect.bAppliesToAllCommodities)
    {
        return true;
    }
    if (Effect.CommodityIdPrefixFilter.IsEmpty())
    {
        return CommodityId == Effect.TargetCommodityId;
    }
    return CommodityId.ToString().StartsWith(Effect.CommodityIdPrefixFilter, ESearchCase::IgnoreCase);
}

// Two cards gain from a partner: LogisticsExpert from a running effect tagged Fuel, GlassBonanza
// from a running Demand effect that covers glass. The first partner found settles it, so several
// partners do not add up. The result is added to the magnitude before multiplying, and is 0 for
// other cards.
float UCardSubsystem::GetSynergyBonus(const FActiveCardEffect& Effect) const
{
    static const FName LogisticsExpert(TEXT("LogisticsExpert"));
    static const FName GlassBonanza(TEXT("GlassBonanza"));
    static const FName GlassCommodity(TEXT("Waste.Glass"));
    const bool bLogistics = Effect.CardId == LogisticsExpert;
    const bool bGlass = Effect.CardId == GlassBonanza;
    if (!bLogistics && !bGlass)
    {
        return 0.f;
    }
    for (const FActiveCardEffect& Other : ActiveEffects)
    {
        // An effect can't be its own partner, even when it carries the needed tag.
        if (Other.InstanceId == Effect.InstanceId || !IsEffectRunning(Other))
        {
            continue;
        }
        if (bLogistics && Other.Tags.Contains(ECardTag::Fuel))
        {
            return 0.05f;
        }
        if (bGlass && Other.Tags.Contains(ECardTag::Demand) && CommodityMatchesEffect(Other, GlassCommodity))
        {
            return 0.10f;
        }
    }
    return 0.f;
}

// Effects of one type multiply rather than add: magnitudes 0.2 and 0.1 give 1.2 * 1.1 = 1.32. With
// none running the result is 1, so callers can multiply without checking.
float UCardSubsystem::GetBonusMultiplier(ECardEffectType Type) const
{
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && IsEffectRunning(Effect))
        {
            Multiplier *= 1.f + Effect.Magnitude;
        }
    }
    return Multiplier;
}

// The magnitude is the share taken off. A 0.20 effect with a 0.05 synergy bonus leaves 0.75, and a
// second effect of 0.10 brings that to 0.675. Each factor stops at 0, so a reduction above 100
// percent can't turn a cost negative.
float UCardSubsystem::GetReductionMultiplier(ECardEffectType Type) const
{
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && IsEffectRunning(Effect))
        {
            Multiplier *= FMath::Max(0.f, 1.f - (Effect.Magnitude + GetSynergyBonus(Effect)));
        }
    }
    return Multiplier;
}

// The first match in play order wins. The pointer leads into ActiveEffects, so use it before
// anything adds or removes an effect.
const FActiveCardEffect* UCardSubsystem::FindRunningEffectForCommodity(ECardEffectType Type, FName CommodityId) const
{
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && IsEffectRunning(Effect) && CommodityMatchesEffect(Effect, CommodityId))
        {
            return &Effect;
        }
    }
    return nullptr;
}

// Each matching effect contributes 1 + magnitude + synergy, and the cap is applied once to the
// finished product. Three effects of 0.6 give 1.6 * 1.6 * 1.6 = 4.096, which the default cap cuts
// to 3.75.
float UCardSubsystem::GetCommodityValueMultiplier(FName CommodityId) const
{
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == ECardEffectType::CommodityValueBonus && IsEffectRunning(Effect) &&
            CommodityMatchesEffect(Effect, CommodityId))
        {
            Multiplier *= 1.f + Effect.Magnitude + GetSynergyBonus(Effect);
        }
    }
    const UCardSettings* Settings = GetDefault<UCardSettings>();
    if (Settings && Settings->MaxCommodityValueMultiplier > 0.f)
    {
        Multiplier = FMath::Min(Multiplier, Settings->MaxCommodityValueMultiplier);
    }
    return Multiplier;
}

float UCardSubsystem::GetWasteValueMultiplier(EWasteType Type) const
{
    return GetCommodityValueMultiplier(UWasteMarketSubsystem::GetCommodityIdForWasteType(Type));
}

bool UCardSubsystem::TryGetFrozenPrice(FName CommodityId, float& OutPrice) const
{
    if (const FActiveCardEffect* Freeze =
            FindRunningEffectForCommodity(ECardEffectType::MarketPriceFreeze, CommodityId))
    {
        // For a running freeze the magnitude is the price per ton that PlayCard stored, not a
        // percentage. OutPrice is left untouched when nothing is frozen.
        OutPrice = Freeze->Magnitude;
        return true;
    }
    return false;
}

bool UCardSubsystem::IsSupplyIndexProtected(FName CommodityId) const
{
    return FindRunningEffectForCommodity(ECardEffectType::SupplyIndexProtection, CommodityId) != nullptr;
}

float UCardSubsystem::GetEXPMultiplier(ECardExpSource Source) const
{
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        // An effect set to Any counts for every source; otherwise the source must be the same.
        // Synergy has no part here, unlike in the contract and commodity multipliers.
        if (Effect.EffectType == ECardEffectType::EXPBonus && IsEffectRunning(Effect) &&
            (Effect.ExpSource == ECardExpSource::Any || Effect.ExpSource == Source))
        {
            Multiplier *= 1.f + Effect.Magnitude;
        }
    }
    return Multiplier;
}

float UCardSubsystem::GetContractRewardMultiplier(bool bIsLargeTierContract) const
{
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        // An effect that requires a large contract is skipped for smaller ones; the rest apply to
        // both sizes.
        if (Effect.EffectType == ECardEffectType::ContractRewardBonus && IsEffectRunning(Effect) &&
            (!Effect.bRequiresLargeContract || bIsLargeTierContract))
        {
            Multiplier *= 1.f + Effect.Magnitude + GetSynergyBonus(Effect);
        }
    }
    return Multiplier;
}

bool UCardSubsystem::HasContaminationImmunity() const
{
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == ECardEffectType::ContaminationImmunity && IsEffectRunning(Effect))
        {
            return true;
        }
    }
    return false;
}

// Counts every entry in the list, so timed effects that have run out must be pruned first.
// PlayCard does that before it compares the number with the slot limit.
int32 UCardSubsystem::CountRunningEffects() const
{
    return ActiveEffects.Num();
}

// ---- uses, expiry, cooldowns, history ----

void UCardSubsystem::RecordHistory(FName CardId, const TCHAR* Action)
{
    FCardHistoryEntry Entry;
    Entry.CardId = CardId;
    Entry.Action = Action;
    Entry.WorldTimeSeconds = static_cast<float>(GetCardClockSeconds());
    CardHistory.Insert(Entry, 0);
    if (CardHistory.Num() > MaxHistoryEntries)
    {
        CardHistory.SetNum(MaxHistoryEntries);
    }
    MarkSaveDirty();
}

// Stores the clock time at which the card may be drawn again: ending at 100 with a cooldown of 300
// gives 400. Cards without a cooldown, or no longer in the pool, get no entry.
void UCardSubsystem::StartCooldown(FName CardId)
{
    FCardDefinition Definition;
    if (GetCardDefinition(CardId, Definition) && Definition.CooldownSeconds > 0.f)
    {
        const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
        const double Now = World ? GetCardClockSeconds() : 0.0;
        CardCooldowns.Add(CardId, static_cast<float>(Now + Definition.CooldownSeconds));
    }
}

void UCardSubsystem::EndEffectAt(int32 Index)
{
    // The id is copied out first because RemoveAt destroys the entry it comes from. The cooldown
    // therefore counts from the end of the effect, not from the moment it was played.
    const FName CardId = ActiveEffects[Index].CardId;
    ActiveEffects.RemoveAt(Index);
    StartCooldown(CardId);
    RecordHistory(CardId, TEXT("Expired"));
    OnCardEffectExpired.Broadcast(CardId);
}

// Does nothing without a world, as there is no current time to compare. Effects with counted uses
// are left to the methods that spend them.
void UCardSubsystem::PruneExpiredEffects()
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    const double Now = GetCardClockSeconds();
    // Walks backwards because EndEffectAt removes the entry; the indexes still to be visited don't
    // shift.
    for (int32 Index = ActiveEffects.Num() - 1; Index >= 0; --Index)
    {
        const FActiveCardEffect& Effect = ActiveEffects[Index];
        if (Effect.DurationMode == ECardDurationMode::Time && static_cast<double>(Effect.ExpiryWorldTimeSeconds) <= Now)
        {
            EndEffectAt(Index);
        }
    }
}

// One event takes one use from every effect that waits for this trigger, not just from the first.
// An effect with one use left drops to 0 and ends at once.
void UCardSubsystem::ConsumeUsesForTrigger(ECardUsesTrigger Trigger, FName CommodityId)
{
    if (KPCoop::ShouldForwardToHost(GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr))
    {
        // The client asks the host only if its mirrored copy has an effect on this trigger, which
        // spares needless messages. It doesn't lower its own counters; the new numbers arrive with
        // the host's state.
        const bool bAny = ActiveEffects.ContainsByPredicate([Trigger](const FActiveCardEffect& Effect) {
            return Effect.DurationMode == ECardDurationMode::Uses && Effect.UsesTrigger == Trigger;
        });
        if (bAny)
        {
            KPCoop::ForwardCareerAction(GetGameInstance()->GetWorld(), EKPCareerAction::ConsumeCardUses,
                                        static_cast<int32>(Trigger), CommodityId, 0.f);
        }
        return;
    }
    PruneExpiredEffects();
    for (int32 Index = ActiveEffects.Num() - 1; Index >= 0; --Index)
    {
        FActiveCardEffect& Effect = ActiveEffects[Index];
        // Collection charges are spent one at a time through SpendInstantCollectionCharge, so a
        // general trigger must not use them up as well.
        if (Effect.DurationMode != ECardDurationMode::Uses || Effect.UsesTrigger != Trigger ||
            Effect.EffectType == ECardEffectType::InstantCollectionCharges)
        {
            continue;
        }
        // A value bonus for glass keeps its use when plastic is delivered. The commodity is
        // compared for value bonuses alone; other effects lose a use whatever was delivered, and
        // an empty id skips the comparison.
        if (!CommodityId.IsNone() && Effect.EffectType == ECardEffectType::CommodityValueBonus &&
            !CommodityMatchesEffect(Effect, CommodityId))
        {
            continue;
        }
        --Effect.RemainingUses;
        MarkSaveDirty();
        if (Effect.RemainingUses < 1)
        {
            EndEffectAt(Index);
        }
    }
}

void UCardSubsystem::NotifyDisposalTransactionCompleted(EWasteType Type)
{
    ConsumeUsesForTrigger(ECardUsesTrigger::Delivery, UWasteMarketSubsystem::GetCommodityIdForWasteType(Type));
}

// Finds the charge effect that was added first, so with two such cards running the older one is
// emptied before the newer.
int32 UCardSubsystem::FindInstantCollectionCharge() const
{
    return ActiveEffects.IndexOfByPredicate(
        [](const FActiveCardEffect& Effect) { return Effect.EffectType == ECardEffectType::InstantCollectionCharges; });
}

// Takes a single charge and returns true, or returns false when no charge effect is running. The
// effect ends together with its last charge.
bool UCardSubsystem::SpendInstantCollectionCharge()
{
    PruneExpiredEffects();
    const int32 Index = FindInstantCollectionCharge();
    if (Index == INDEX_NONE)
    {
        return false;
    }
    FActiveCardEffect& Effect = ActiveEffects[Index];
    --Effect.RemainingUses;
    MarkSaveDirty();
    if (Effect.RemainingUses < 1)
    {
        EndEffectAt(Index);
    }
    return true;
}

bool UCardSubsystem::ConsumeInstantCollectionCharge()
{
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    if (KPCoop::ShouldForwardToHost(World))
    {
        // The host decides from its own copy; the client only asks when it believes it holds a charge.
        const int32 Index = FindInstantCollectionCharge();
        if (Index == INDEX_NONE || ActiveEffects[Index].RemainingUses < 1)
        {
            return false;
        }
        // The client returns true as soon as the request is sent, before the host has taken the
        // charge.
        KPCoop::ForwardCareerAction(World, EKPCareerAction::ConsumeCollectionCharge, 0, NAME_None, 0.f);
        return true;
    }
    return SpendInstantCollectionCharge();
}

// Spends directly, without the forwarding test that ConsumeInstantCollectionCharge makes first.
bool UCardSubsystem::HandleForwardedInstantCollectionCharge()
{
    return SpendInstantCollectionCharge();
}

// ---- cards ----

bool UCardSubsystem::GetCardDefinition(FName CardId, FCardDefinition& OutDefinition) const
{
    const UCardSettings* Settings = GetDefault<UCardSettings>();
    if (!Settings)
    {
        return false;
    }
    for (const FCardDefinition& Definition : Settings->CardPool)
    {
        if (Definition.CardId == CardId)
        {
            OutDefinition = Definition;
            return true;
        }
    }
    return false;
}

FString UCardSubsystem::SymbolForCurrentCurrency()
{
    return SymbolForCurrency(GetCurrencySetting());
}

bool UCardSubsystem::GrantCard(FName CardId)
{
    // In co-op a card can be granted only while a crew action is being applied; other attempts
    // leave the hand unchanged.
    if (IsCoopSession() && !KPCoop::IsApplyingCrewAction())
    {
        return false;
    }
    FCardDefinition Definition;
    if (!GetCardDefinition(CardId, Definition))
    {
        return false;
    }
    // Cards and effects draw their ids from the same counter, and two copies of one card are told
    // apart by this id.
    OwnedCards.Add({NextInstanceId++, CardId});
    RecordHistory(CardId, TEXT("Granted"));
    OnCardGranted.Broadcast(CardId);
    return true;
}

void UCardSubsystem::GrantRandomCard()
{
    const FName CardId = RollRandomCardId({}, ECardRarity::Common);
    if (!CardId.IsNone())
    {
        GrantCard(CardId);
    }
}

// One random card per level-up broadcast, whatever the new level is.
void UCardSubsystem::HandlePlayerLeveledUp(int32 NewLevel)
{
    GrantRandomCard();
}

// Draws in two steps: first a rarity by weight, then a card of that rarity with equal chances.
// More cards in a rarity therefore make each of them scarcer without making the rarity more
// common. Returns an empty name when no card qualifies.
FName UCardSubsystem::RollRandomCardId(const TArray<FName>& ExcludeIds, ECardRarity MinRarity) const
{
    const UCardSettings* Settings = GetDefault<UCardSettings>();
    if (!Settings || Settings->CardPool.Num() == 0)
    {
        return NAME_None;
    }
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const double Now = World ? GetCardClockSeconds() : 0.0;
    // Groups by rarity, in the order the pool first meets each rarity.
    TArray<ECardRarity> GroupRarities;
    // Runs parallel to GroupRarities: the same index means the same rarity in both, so they must
    // grow together. The pointers lead into the settings' pool.
    TArray<TArray<const FCardDefinition*>> Groups;
    for (const FCardDefinition& Definition : Settings->CardPool)
    {
        // The comparison relies on the rarity enum rising from common to legendary.
        if (Definition.Rarity < MinRarity || Definition.IsInert() || ExcludeIds.Contains(Definition.CardId))
        {
            continue;
        }
        const float* CooldownEnd = CardCooldowns.Find(Definition.CardId);
        // A card may be drawn again from the exact second its cooldown ends.
        if (CooldownEnd && Now < static_cast<double>(*CooldownEnd))
        {
            continue;
        }
        int32 Group = GroupRarities.IndexOfByKey(Definition.Rarity);
        if (Group == INDEX_NONE)
        {
            Group = GroupRarities.Add(Definition.Rarity);
            Groups.AddDefaulted();
        }
        Groups[Group].Add(&Definition);
    }
    float Total = 0.f;
    for (ECardRarity Rarity : GroupRarities)
    {
        // Rarities without a drawable card are left out, so their weight is shared among the
        // others. With just Common and Rare left, the default total is 50 + 15 = 65.
        Total += Settings->GetRarityWeight(Rarity);
    }
    if (Groups.Num() == 0 || Total <= 0.f)
    {
        return NAME_None;
    }
    float Roll = FGameRandom::Unit() * Total;
    // Starts at the last group in case rounding leaves a small remainder after all weights have
    // been taken off.
    int32 Picked = Groups.Num() - 1;
    for (int32 Group = 0; Group < Groups.Num(); ++Group)
    {
        const float Weight = Settings->GetRarityWeight(GroupRarities[Group]);
        // With Common 50 and Rare 15, a roll of 52 is above 50, leaves 2, and 2 falls within Rare.
        // A roll of 40 stays in Common.
        if (Roll > Weight)
        {
            Roll -= Weight;
            continue;
        }
        Picked = Group;
        break;
    }
    const TArray<const FCardDefinition*>& Chosen = Groups[Picked];
    return Chosen[FGameRandom::RandRange(0, Chosen.Num() - 1)]->CardId;
}

// Earlier choices are passed on as exclusions, so no card is offered twice. The list is shorter
// than Count when the pool runs out of drawable cards.
TArray<FName> UCardSubsystem::RollCardChoices(int32 Count, ECardRarity MinRarity) const
{
    TArray<FName> Choices;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FName CardId = RollRandomCardId(Choices, MinRarity);
        if (CardId.IsNone())
        {
            break;
        }
        Choices.Add(CardId);
    }
    return Choices;
}

// Looks for a price in order: a freeze already running on the commodity, the current market price,
// the base value, then the fixed fallback. Taking over the running freeze means a second card
// continues the same frozen price. The card's own magnitude serves only when there is no market
// subsystem.
float UCardSubsystem::CaptureFreezePrice(FName CommodityId, float DefinitionMagnitude) const
{
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == ECardEffectType::MarketPriceFreeze && IsEffectRunning(Effect) &&
            CommodityMatchesEffect(Effect, CommodityId))
        {
            return Effect.Magnitude;
        }
    }
    const UWasteMarketSubsystem* Market =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UWasteMarketSubsystem>() : nullptr;
    if (!Market)
    {
        return DefinitionMagnitude;
    }
    FMarketCommodityState State;
    if (Market->GetCommodityState(CommodityId, State))
    {
        return State.CurrentPricePerTon;
    }
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    const float* Base = Economy ? Economy->BaseValuesPerTon.Find(CommodityId) : nullptr;
    return Base ? *Base : CardFreezeFallbackPrice;
}

// Checks everything that can refuse the card before taking it out of the hand, so a refused card
// is not lost. Instant cards act and are gone; the others become an entry in ActiveEffects.
bool UCardSubsystem::PlayCard(int32 InstanceId)
{
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const int32 HandIndex =
        OwnedCards.IndexOfByPredicate([InstanceId](const FOwnedCard& Card) { return Card.InstanceId == InstanceId; });
    if (KPCoop::ShouldForwardToHost(World))
    {
        // The client checks just that it holds the card. True means the request went out, not that
        // the card was played.
        return HandIndex != INDEX_NONE &&
               KPCoop::ForwardCareerAction(World, EKPCareerAction::PlayCard, InstanceId, NAME_None, 0.f);
    }
    // Frees the slots of effects that have run out, so they don't count against the limit below.
    PruneExpiredEffects();
    FCardDefinition Definition;
    if (HandIndex == INDEX_NONE || !GetCardDefinition(OwnedCards[HandIndex].CardId, Definition))
    {
        return false;
    }
    // Container haul and repair cards can't be played in a co-op session and stay in the hand.
    if (IsCoopSession() && (Definition.EffectType == ECardEffectType::InstantContainerHaul ||
                            Definition.EffectType == ECardEffectType::InstantRepairAllVehicles))
    {
        return false;
    }
    // Instant cards skip the slot limit, so they can be played while all slots are taken.
    const bool bLasting = CardEffectIsLasting(Definition.EffectType);
    if (bLasting)
    {
        const UCardSettings* Settings = GetDefault<UCardSettings>();
        const int32 MaxActive = Settings ? Settings->MaxActiveCards : 3;
        if (CountRunningEffects() >= MaxActive)
        {
            OnCardSlotsFull.Broadcast(Definition.CardId);
            return false;
        }
    }
    // HandIndex is no longer valid after this line; the rest works from the copied definition.
    OwnedCards.RemoveAt(HandIndex);
    if (!bLasting)
    {
        ApplyInstantEffect(Definition);
        RecordHistory(Definition.CardId, TEXT("Played (instant)"));
        OnCardPlayed.Broadcast(Definition.CardId);
        return true;
    }

    FActiveCardEffect Effect;
    // The effect gets an id of its own instead of the card's. GetSynergyBonus and CoopImportState
    // tell effects apart by it.
    Effect.InstanceId = NextInstanceId++;
    Effect.CardId = Definition.CardId;
    Effect.EffectType = Definition.EffectType;
    Effect.Magnitude = Definition.Magnitude;
    Effect.DurationMode = Definition.DurationMode;
    Effect.UsesTrigger = Definition.UsesTrigger;
    Effect.RemainingUses = Definition.DurationUses;
    Effect.ExpiryWorldTimeSeconds = 0.f;
    Effect.bAppliesToAllCommodities = Definition.bAppliesToAllCommodities;
    Effect.TargetCommodityId = Definition.TargetCommodityId;
    Effect.CommodityIdPrefixFilter = Definition.CommodityIdPrefixFilter;
    Effect.ExpSource = Definition.ExpSource;
    Effect.Tags = Definition.Tags;
    Effect.bRequiresLargeContract = Definition.bRequiresLargeContract;
    const bool bCommodityCard = Effect.EffectType == ECardEffectType::CommodityValueBonus ||
                                Effect.EffectType == ECardEffectType::MarketPriceFreeze ||
                                Effect.EffectType == ECardEffectType::SupplyIndexProtection;
    if (bCommodityCard && CardEffectTargetsNothing(Effect))
    {
        // RandRange includes both ends, so the upper bound is the count less one: 13 types give 0
        // to 12. The drawn commodity then stays fixed for the life of the effect.
        const int32 Pick = FGameRandom::RandRange(0, static_cast<int32>(std::size(CardRandomTargetTypes)) - 1);
        Effect.TargetCommodityId = UWasteMarketSubsystem::GetCommodityIdForWasteType(CardRandomTargetTypes[Pick]);
    }
    if (Effect.EffectType == ECardEffectType::MarketPriceFreeze)
    {
        // Must follow the choice of target, whose price it reads, and come before the effect joins
        // ActiveEffects, where the search for a running freeze would find the new effect itself.
        Effect.Magnitude = CaptureFreezePrice(Effect.TargetCommodityId, Definition.Magnitude);
    }
    if (Effect.DurationMode == ECardDurationMode::Time)
    {
        const double Now = World ? GetCardClockSeconds() : 0.0;
        // Stored as a point on the card clock, not as a length: played at 200 with a duration of
        // 600, the effect ends at 800.
        Effect.ExpiryWorldTimeSeconds = static_cast<float>(Now + Definition.DurationSeconds);
    }
    ActiveEffects.Add(Effect);
    RecordHistory(Definition.CardId, TEXT("Played"));
    OnCardPlayed.Broadcast(Definition.CardId);
    return true;
}

void UCardSubsystem::ApplyInstantEffect(const FCardDefinition& Definition)
{
    UGameInstance* Instance = GetGameInstance();
    switch (Definition.EffectType)
    {
    case ECardEffectType::InstantCreditGrant: {
        const FString Name = Definition.CardName.ToString();
        // In co-op the money goes out as crew income; otherwise it is booked to the company as a
        // bonus, with a sound if the amount is above zero.
        if (IsCoopSession())
        {
            KPCoop::AwardCrewIncome(Instance ? Instance->GetWorld() : nullptr, Definition.Magnitude,
                                    FString::Printf(TEXT("card: %s"), *Name));
        }
        else if (USorvoEconomySubsystem* Economy =
                     Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        {
            Economy->AddCreditsWithCategory(Definition.Magnitude, ECompanyTransactionCategory::Bonus,
                                            FString::Printf(TEXT("Card: %s"), *Name));
            if (Definition.Magnitude > 0.f)
            {
                UGameAudioSubsystem::PlayMoneyEarned(Instance->GetWorld());
            }
        }
        break;
    }
    case ECardEffectType::InstantRepairAllVehicles:
    {
        // Every vehicle of the fleet, repaired whole and free.
        UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        UVehicleDamageSubsystem* Repairs = Instance->GetSubsystem<UVehicleDamageSubsystem>();
        if (Fleet && Repairs)
        {
            for (const FFleetVehicleData& Vehicle : Fleet->GetAllVehicles())
            {
                FString Message;
                Repairs->RepairVehicle(Vehicle.VehicleId, EVehicleRepairScope::All, Message, true);
            }
        }
        break;
    }
    case ECardEffectType::InstantContainerHaul:
        if (ULogisticsDispatchSubsystem* Logistics = Instance ? Instance->GetSubsystem<ULogisticsDispatchSubsystem>() : nullptr)
            Logistics->InstantlyResolveAllPending();
        break;
    default:
        break;
    }
}

// ---- saving ----

void UCardSubsystem::MarkSaveDirty()
{
    bSaveDirty = true;
    UGameInstance* Instance = GetGameInstance();
    if (!Instance || Instance->GetTimerManager().IsTimerActive(SaveTimer) ||
        Instance->GetTimerManager().IsTimerPending(SaveTimer))
    {
        return;
    }
    Instance->GetTimerManager().SetTimer(SaveTimer, this, &UCardSubsystem::FlushPendingSave, SaveDelaySeconds, false);
}

// Held cards are saved by id alone and get new instance ids on loading. Timed effects are saved as
// seconds left, measured from SnapshotWorldSeconds, so RefreshSnapshot has to run first.
FCardSaveData UCardSubsystem::MakeSaveData() const
{
    FCardSaveData Data;
    for (const FOwnedCard& Card : OwnedCards)
    {
        Data.HeldCardIds.Add(Card.CardId);
    }
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        FSavedActiveCardEffect Saved;
        Saved.Effect = Effect;
        if (Effect.DurationMode == ECardDurationMode::Time)
        {
            Saved.RemainingSeconds = Effect.ExpiryWorldTimeSeconds - SnapshotWorldSeconds;
            // Written as a negated test so that a value that is not a number is dropped too, along
            // with zero and negative times.
            if (!(Saved.RemainingSeconds > 0.f))
            {
                continue;
            }
        }
        Data.ActiveEffects.Add(Saved);
    }
    return Data;
}

void UCardSubsystem::FlushPendingSave()
{
    if (!bSaveDirty)
    {
        return;
    }
    // Cleared before the write, so a change made during it would mark the save dirty again.
    bSaveDirty = false;
    RefreshSnapshot();
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveCards(MakeSaveData());
    }
}

void UCardSubsystem::HandleEffectSaveTimer()
{
    if (!GetGameInstance() || !GetGameInstance()->GetWorld())
    {
        return;
    }
    PruneExpiredEffects();
    // The time left on a timed effect shrinks without any event that would mark the save dirty, so
    // a write is forced here. With no timed effects running, this timer forces none.
    const bool bTimed = ActiveEffects.ContainsByPredicate(
        [](const FActiveCardEffect& Effect) { return Effect.DurationMode == ECardDurationMode::Time; });
    if (bTimed)
    {
        bSaveDirty = true;
        FlushPendingSave();
    }
}

// Adds to the lists without clearing them first, so it expects them to be empty. Cards whose id is
// no longer in the pool are dropped, both from the hand and from the effects.
void UCardSubsystem::LoadSavedCards(const FCardSaveData& Data)
{
    FCardDefinition Definition;
    for (const FName& CardId : Data.HeldCardIds)
    {
        if (GetCardDefinition(CardId, Definition))
        {
            OwnedCards.Add({NextInstanceId++, CardId});
        }
    }
    // Gives the current clock reading from which the new expiry times are counted.
    RefreshSnapshot();
    for (const FSavedActiveCardEffect& Saved : Data.ActiveEffects)
    {
        if (!GetCardDefinition(Saved.Effect.CardId, Definition))
        {
            continue;
        }
        const bool bTime = Saved.Effect.DurationMode == ECardDurationMode::Time;
        if (bTime ? !(Saved.RemainingSeconds > 0.f) : Saved.Effect.RemainingUses <= 0)
        {
            continue;
        }
        // Magnitude and target come from the save, not from the definition, so a captured freeze
        // price and a randomly drawn commodity survive loading.
        FActiveCardEffect Effect = Saved.Effect;
        Effect.InstanceId = NextInstanceId++;
        if (bTime)
        {
            // Time left is limited to the card's present duration: with 900 seconds saved and a
            // definition of 600, the effect gets 600.
            Effect.ExpiryWorldTimeSeconds =
                SnapshotWorldSeconds + FMath::Min(Saved.RemainingSeconds, Definition.DurationSeconds);
        }
        ActiveEffects.Add(Effect);
    }
}

// ---- co-op ----

void UCardSubsystem::CoopExportState(FCardCoopMirror& Out) const
{
    const bool bWorld = GetGameInstance() && GetGameInstance()->GetWorld();
    // Falls back on the last snapshot when there is no world to read the clock from.
    const float Now = bWorld ? static_cast<float>(GetCardClockSeconds()) : SnapshotWorldSeconds;
    Out.Owned = OwnedCards;
    Out.Active.Reset();
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        FSavedActiveCardEffect& Saved = Out.Active.AddDefaulted_GetRef();
        Saved.Effect = Effect;
        // Sends seconds left because the expiry belongs to the sender's own clock. An expiry of
        // 620 at time 500 goes out as 120, and a receiver whose clock shows 80 sets it to 200.
        // Counted effects send 0.
        Saved.RemainingSeconds =
            Effect.DurationMode == ECardDurationMode::Time ? FMath::Max(0.f, Effect.ExpiryWorldTimeSeconds - Now) : 0.f;
    }
}

// Replaces hand and effects with the sender's, keeping the sent instance ids so that a later
// PlayCard request names the same card on both sides.
void UCardSubsystem::CoopImportState(const FCardCoopMirror& In)
{
    // Remembers which effects were already here, so that repeated imports don't announce them
    // again as newly played.
    TSet<int32> Before;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        Before.Add(Effect.InstanceId);
    }
    RefreshSnapshot();
    OwnedCards = In.Owned;
    ActiveEffects.Reset();
    for (const FOwnedCard& Card : OwnedCards)
    {
        // Moves the counter past every imported id, here and for the effects below, so that an id
        // given out later can't clash with one of them.
        NextInstanceId = FMath::Max(NextInstanceId, Card.InstanceId + 1);
    }
    for (const FSavedActiveCardEffect& Saved : In.Active)
    {
        FActiveCardEffect Effect = Saved.Effect;
        if (Effect.DurationMode == ECardDurationMode::Time)
        {
            Effect.ExpiryWorldTimeSeconds = SnapshotWorldSeconds + Saved.RemainingSeconds;
        }
        NextInstanceId = FMath::Max(NextInstanceId, Effect.InstanceId + 1);
        ActiveEffects.Add(Effect);
    }
    // Runs after the lists are complete, so listeners that query the subsystem see the whole new
    // state.
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (!Before.Contains(Effect.InstanceId))
        {
            OnCardPlayed.Broadcast(Effect.CardId);
        }
    }
}

// NextInstanceId is not reset, so ids handed out afterwards differ from earlier ones. No save is
// scheduled from here.
void UCardSubsystem::CoopResetState()
{
    OwnedCards.Reset();
    ActiveEffects.Reset();
    CardCooldowns.Reset();
    CardHistory.Reset();
}

bool UCardSubsystem::HostApplyCrewAction(APlayerController* Sender, EKPCareerAction Action, int32 IntArg, FName NameArg)
{
    // The sender is checked before any argument is read or any state touched.
    if (!KPCoop::CheckCrewActionSender(Sender, Action))
    {
        return false;
    }
    const TCHAR* Refusal = nullptr;
    bool bApplied = false;
    {
        // Marks the calls in this block as a crew action, which is what GrantCard looks for in
        // co-op. The mark ends with the block, before the refusal is logged.
        KPCoop::FScopedCrewAction Applying;
        switch (Action)
        {
        case EKPCareerAction::PlayCard:
            if (!OwnedCards.ContainsByPredicate([IntArg](const FOwnedCard& Card) { return Card.InstanceId == IntArg; }))
            {
                Refusal = TEXT("that card is not in the crew's hand");
                break;
            }
            bApplied = PlayCard(IntArg);
            break;
        case EKPCareerAction::ConsumeCardUses:
            // The number comes from the request, so its range is checked before it is cast to the
            // enum.
            if (IntArg < 0 || IntArg > static_cast<int32>(ECardUsesTrigger::ProcessingBatch))
            {
                Refusal = TEXT("no such uses trigger");
                break;
            }
            ConsumeUsesForTrigger(static_cast<ECardUsesTrigger>(IntArg), NameArg);
            // Reports success even if no effect was waiting for this trigger.
            bApplied = true;
            break;
        case EKPCareerAction::ConsumeCollectionCharge:
            bApplied = SpendInstantCollectionCharge();
            break;
        default:
            Refusal = TEXT("not a card action");
            break;
        }
    }
    // Logs requests that were turned down here. A card that PlayCard itself refuses, for example
    // for lack of a slot, returns false without a log line.
    if (Refusal)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused crew card action: %s."), Refusal);
    }
    return bApplied;
}

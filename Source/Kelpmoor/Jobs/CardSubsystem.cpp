#include "Kelpmoor/Jobs/CardSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"

KP_IMPLEMENT_CLASS(UCardSubsystem)

UCardSubsystem* UCardSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
}

double UCardSubsystem::GetWorldSeconds() const
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    // Without a world a time effect counts.
    return World ? World->GetTimeSeconds() : -1e30;
}

float UCardSubsystem::GetBonusMultiplier(ECardEffectType Type) const
{
    const double Now = GetWorldSeconds();
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && Effect.IsRunning(Now))
        {
            Multiplier *= 1.f + Effect.Magnitude;
        }
    }
    return Multiplier;
}

float UCardSubsystem::GetReductionMultiplier(ECardEffectType Type) const
{
    const double Now = GetWorldSeconds();
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && Effect.IsRunning(Now))
        {
            Multiplier *= FMath::Max(0.f, 1.f - Effect.Magnitude);
        }
    }
    return Multiplier;
}

const FActiveCardEffect* UCardSubsystem::FindRunningEffectForCommodity(ECardEffectType Type, FName CommodityId) const
{
    const double Now = GetWorldSeconds();
    for (const FActiveCardEffect& Effect : ActiveEffects)
    {
        if (Effect.EffectType == Type && Effect.IsRunning(Now) && Effect.AppliesToCommodity(CommodityId))
        {
            return &Effect;
        }
    }
    return nullptr;
}

void UCardSubsystem::ExpireEffectAt(int32 Index)
{
    FCardHistoryEntry& Entry = History.AddDefaulted_GetRef();
    Entry.CardId = ActiveEffects[Index].CardId;
    Entry.Action = TEXT("Expired");
    ActiveEffects.RemoveAt(Index);
}

int32 UCardSubsystem::FindInstantCollectionCharge() const
{
    const double Now = GetWorldSeconds();
    for (int32 Index = 0; Index < ActiveEffects.Num(); ++Index)
        if (ActiveEffects[Index].EffectType == ECardEffectType::InstantCollectionCharges && ActiveEffects[Index].IsRunning(Now))
            return Index;
    return INDEX_NONE;
}

bool UCardSubsystem::SpendInstantCollectionCharge()
{
    const int32 Index = FindInstantCollectionCharge();
    if (Index == INDEX_NONE) return false;
    FActiveCardEffect& Effect = ActiveEffects[Index];
    if (Effect.DurationMode == ECardDurationMode::Uses && --Effect.RemainingUses <= 0) ExpireEffectAt(Index);
    return true;
}

bool UCardSubsystem::ConsumeInstantCollectionCharge()
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    if (World && World->IsNetMode(NM_Client))
    {
        // The host decides from its own copy; the client only asks when it believes it holds a charge.
        if (FindInstantCollectionCharge() == INDEX_NONE) return false;
        KPCoop::RequestInstantCollectionCharge(World);
        return true;
    }
    return SpendInstantCollectionCharge();
}

bool UCardSubsystem::HandleForwardedInstantCollectionCharge()
{
    return SpendInstantCollectionCharge();
}

float UCardSubsystem::GetEXPMultiplier(ECardExpSource Source) const
{
    const double Now = GetWorldSeconds();
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
        if (Effect.EffectType == ECardEffectType::EXPBonus && Effect.IsRunning(Now) &&
            (Effect.ExpSource == ECardExpSource::Any || Effect.ExpSource == Source))
            Multiplier *= 1.f + Effect.Magnitude;
    return Multiplier;
}

float UCardSubsystem::GetWasteValueMultiplier(EWasteType Type) const
{
    const double Now = GetWorldSeconds();
    const FName Commodity = UWasteMarketSubsystem::GetCommodityIdForWasteType(Type);
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
        if (Effect.EffectType == ECardEffectType::CommodityValueBonus && Effect.IsRunning(Now) &&
            Effect.AppliesToCommodity(Commodity))
            Multiplier *= 1.f + Effect.Magnitude;
    return Multiplier;
}

bool UCardSubsystem::HasContaminationImmunity() const
{
    const double Now = GetWorldSeconds();
    for (const FActiveCardEffect& Effect : ActiveEffects)
        if (Effect.EffectType == ECardEffectType::ContaminationImmunity && Effect.IsRunning(Now)) return true;
    return false;
}

void UCardSubsystem::NotifyDisposalTransactionCompleted(EWasteType Type)
{
    ConsumeUsesForTrigger(ECardUsesTrigger::Delivery, UWasteMarketSubsystem::GetCommodityIdForWasteType(Type));
}

void UCardSubsystem::ConsumeUsesForTrigger(ECardUsesTrigger Trigger, FName CommodityId)
{
    for (int32 Index = ActiveEffects.Num() - 1; Index >= 0; --Index)
    {
        FActiveCardEffect& Effect = ActiveEffects[Index];
        if (Effect.DurationMode != ECardDurationMode::Uses || Effect.UsesTrigger != Trigger ||
            Effect.EffectType == ECardEffectType::InstantCollectionCharges)
        {
            continue;
        }
        if (!CommodityId.IsNone() && !Effect.AppliesToCommodity(CommodityId))
        {
            continue;
        }
        if (--Effect.RemainingUses <= 0)
        {
            ExpireEffectAt(Index);
        }
    }
}

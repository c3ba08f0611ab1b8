#include "Kelpmoor/Jobs/CardSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoop.h"

KP_IMPLEMENT_CLASS(UCardSubsystem)

double UCardSubsystem::WorldSeconds() const
{
    const UGameInstance* Instance = GetGameInstance();
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World ? World->GetTimeSeconds() : 0.0;
}

float UCardSubsystem::GetBonusMultiplier(ECardEffectType EffectType) const
{
    const double Now = WorldSeconds();
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
        if (Effect.EffectType == EffectType && Effect.IsRunning(Now)) Multiplier *= 1.f + Effect.Magnitude;
    return Multiplier;
}

float UCardSubsystem::GetEXPMultiplier(ECardExpSource Source) const
{
    const double Now = WorldSeconds();
    float Multiplier = 1.f;
    for (const FActiveCardEffect& Effect : ActiveEffects)
        if (Effect.EffectType == ECardEffectType::EXPBonus && Effect.IsRunning(Now) &&
            (Effect.ExpSource == ECardExpSource::Any || Effect.ExpSource == Source))
            Multiplier *= 1.f + Effect.Magnitude;
    return Multiplier;
}

int32 UCardSubsystem::FindInstantCollectionCharge() const
{
    const double Now = WorldSeconds();
    for (int32 Index = 0; Index < ActiveEffects.Num(); ++Index)
    {
        const FActiveCardEffect& Effect = ActiveEffects[Index];
        if (Effect.EffectType == ECardEffectType::InstantCollectionCharges && Effect.IsRunning(Now) &&
            (Effect.DurationMode != ECardDurationMode::Uses || Effect.RemainingUses > 0))
            return Index;
    }
    return INDEX_NONE;
}

bool UCardSubsystem::SpendInstantCollectionCharge()
{
    const int32 Index = FindInstantCollectionCharge();
    if (Index == INDEX_NONE) return false;
    FActiveCardEffect& Effect = ActiveEffects[Index];
    if (Effect.DurationMode == ECardDurationMode::Uses && --Effect.RemainingUses <= 0)
    {
        FCardHistoryEntry Entry;
        Entry.CardId = Effect.CardId;
        Entry.Action = TEXT("Expired");
        Entry.WorldTimeSeconds = float(WorldSeconds());
        History.Add(Entry);
        ActiveEffects.RemoveAt(Index);
    }
    return true;
}

bool UCardSubsystem::ConsumeInstantCollectionCharge()
{
    const UGameInstance* Instance = GetGameInstance();
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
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

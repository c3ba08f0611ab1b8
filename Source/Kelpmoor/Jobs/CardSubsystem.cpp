#include "Kelpmoor/Jobs/CardSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"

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

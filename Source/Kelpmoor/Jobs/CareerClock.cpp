#include "Kelpmoor/Jobs/CareerClock.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"

double FCareerClock::CountedWorldSeconds(const UWorld* World) const
{
    if (!World || World == BankedWorld.Get() || IsInMainMenu(World))
    {
        return 0.0;
    }
    return World->GetTimeSeconds();
}

double FCareerClock::GetSeconds(const UGameInstance* Instance) const
{
    return AccumulatedSeconds + CountedWorldSeconds(Instance ? Instance->GetWorld() : nullptr);
}

void FCareerClock::Bank(UWorld* World, const UGameInstance* Instance)
{
    if (!World || !World->IsGameWorld() || World == BankedWorld.Get() || IsInMainMenu(World) || !Instance ||
        World->GetGameInstance() != Instance)
    {
        return;
    }
    BankedWorld = World;
    AccumulatedSeconds += World->GetTimeSeconds();
}

void FCareerClock::Reset()
{
    AccumulatedSeconds = 0.0;
    BankedWorld.Reset();
}

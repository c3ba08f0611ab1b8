/*
 * Sums the time of finished worlds and the running one, with BankedWorld keeping any world from
 * counting twice.
 */
#include "Kelpmoor/Jobs/CareerClock.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"

bool FCareerClock::IsMenuWorld(const UWorld* World) const
{
    if (CheckedWorld.Get() != World)
    {
        CheckedWorld = const_cast<UWorld*>(World);
        bCheckedWorldIsMenu = IsInMainMenu(World);
    }
    return bCheckedWorldIsMenu;
}

double FCareerClock::CountedWorldSeconds(const UWorld* World) const
{
    // With 300 s banked and 40 s in the running world the clock reads 340; once that world is
    // banked this adds 0, so it stays 340, not 380.
    if (!World || World == BankedWorld.Get() || IsMenuWorld(World))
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
    if (!World || !World->IsGameWorld() || World == BankedWorld.Get() || IsMenuWorld(World) || !Instance ||
        World->GetGameInstance() != Instance)
    {
        return;
    }
    BankedWorld = World;
    AccumulatedSeconds += World->GetTimeSeconds();
}

// In a gameplay world the reading drops to that world's own time, not to 0.
void FCareerClock::Reset()
{
    AccumulatedSeconds = 0.0;
    BankedWorld.Reset();
}

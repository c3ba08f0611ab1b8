#pragma once
// Seconds of play that keep counting across level changes: the time of worlds already torn down, banked
// once each, plus the time of the gameplay world running now. The main menu does not count.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"

class UGameInstance;
class UWorld;

class FCareerClock
{
public:
    // World time banked from worlds that have been torn down.
    double AccumulatedSeconds = 0.0;
    // The last world whose time was banked.
    TWeakObjectPtr<UWorld> BankedWorld;

    // The banked total plus the time of the game instance's current world (0 for none, the banked one
    // or the main menu).
    double GetSeconds(const UGameInstance* Instance) const;
    // Banks a game world of this game instance once, when it is torn down.
    void Bank(UWorld* World, const UGameInstance* Instance);
    void Reset();

    // The time a world adds to the clock: 0 for none, the banked one or the main menu.
    double CountedWorldSeconds(const UWorld* World) const;

private:
    // Whether the last world asked about is the main menu, worked out once per world.
    bool IsMenuWorld(const UWorld* World) const;
    mutable TWeakObjectPtr<UWorld> CheckedWorld;
    mutable bool bCheckedWorldIsMenu = false;
};

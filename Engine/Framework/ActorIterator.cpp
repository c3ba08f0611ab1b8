#include "Engine/Framework/ActorIterator.h"

FActorIteratorBase::FActorIteratorBase(const UWorld* InWorld, UClass* InClass) : World(InWorld), Class(InClass)
{
    Advance();
}

void FActorIteratorBase::Advance()
{
    Current = nullptr;
    if (!World) return;
    const TArray<ULevel*>& Levels = World->GetLevels();
    while (LevelIndex < Levels.Num())
    {
        const TArray<AActor*>& Actors = Levels[LevelIndex]->Actors;
        while (++ActorIndex < Actors.Num())
        {
            AActor* Actor = Actors[ActorIndex];
            if (Actor && !Actor->IsActorBeingDestroyed() && (!Class || Actor->IsA(Class)))
            {
                Current = Actor;
                return;
            }
        }
        ++LevelIndex;
        ActorIndex = -1;
    }
}

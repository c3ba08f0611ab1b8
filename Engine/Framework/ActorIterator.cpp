/*
 * Steps a walk over a world's live actors from one match to the next, resuming from the level and
 * actor index where the last step stopped; a null current actor marks the end.
 */
#include "Engine/Framework/ActorIterator.h"

#include <algorithm>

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
        const ULevel* Level = Levels[LevelIndex];
        const TArray<AActor*>& Actors = Level->Actors;
        if (Class && Class != AActor::StaticClass())
        {
            // A walk over one class looks only where that class stands.
            const TArray<int32>& Indices = Level->IndicesOf(Class);
            const int32* First = Indices.GetData();
            const int32* Last = First + Indices.Num();
            // The indices must be in ascending order for this search. With 2, 5, 9 and ActorIndex
            // 5 it resumes at 9; the starting -1 begins at 2.
            for (const int32* Next = std::upper_bound(First, Last, ActorIndex); Next != Last; ++Next)
            {
                AActor* Actor = Actors[*Next];
                if (Actor && !Actor->IsActorBeingDestroyed())
                {
                    ActorIndex = *Next;
                    Current = Actor;
                    return;
                }
            }
            ++LevelIndex;
            // Both branches look strictly past ActorIndex, so -1 lets the next level begin at slot
            // 0.
            ActorIndex = -1;
            continue;
        }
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

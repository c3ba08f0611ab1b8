/*
 * Keeps one program-wide list of tickable objects, joined in the constructor and left in the
 * destructor, and walks it for one world at a time. Destruction only blanks an entry, and the
 * blanks are removed once no walk is running, so indexes hold while a Tick destroys objects or
 * starts another walk.
 */
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Core/Array.h"
#include "Engine/Object/Object.h"

namespace
{
struct FTickableEntry
{
    FTickableGameObject* Object = nullptr;
    // The object as a UObject, found on its first tick (it is still being made when it registers).
    const UObject* AsObject = nullptr;
    // Kept apart from AsObject, because null is also the lasting answer for an object that is no
    // UObject.
    bool bResolved = false;
    // The object's world, kept when it can never change.
    bool bWorldKept = false;
    UWorld* KeptWorld = nullptr;
};

struct FTickableRegistry
{
    TArray<FTickableEntry> Objects;
    int32 Iterating = 0;
    bool bNeedsCompact = false;
};

FTickableRegistry& Registry()
{
    // Made on first use, so it is ready even for a tickable constructed during static
    // initialisation.
    static FTickableRegistry Instance;
    return Instance;
}

void Compact(FTickableRegistry& R)
{
    R.Objects.RemoveAll([](const FTickableEntry& E) { return E.Object == nullptr; });
    R.bNeedsCompact = false;
}
} // namespace

FTickableGameObject::FTickableGameObject()
{
    Registry().Objects.Add(FTickableEntry{this});
}

FTickableGameObject::~FTickableGameObject()
{
    FTickableRegistry& R = Registry();
    for (int32 i = 0; i < R.Objects.Num(); ++i)
    {
        if (R.Objects[i].Object == this)
        {
            R.Objects[i].Object = nullptr;
            R.bNeedsCompact = true;
        }
    }
    if (R.Iterating == 0 && R.bNeedsCompact) Compact(R);
}

void FTickableGameObject::TickObjects(UWorld* World, float DeltaSeconds, bool bIsPaused)
{
    FTickableRegistry& R = Registry();
    ++R.Iterating;
    // Objects made while ticking start on the next frame.
    const int32 Count = R.Objects.Num();
    for (int32 i = 0; i < Count; ++i)
    {
        // This reference must not be used after Tick below: a new tickable may make the array
        // move.
        FTickableEntry& Entry = R.Objects[i];
        FTickableGameObject* T = Entry.Object;
        if (!T) continue;
        if (!Entry.bResolved)
        {
            Entry.AsObject = dynamic_cast<const UObject*>(T);
            Entry.bResolved = true;
            if (T->IsTickableWorldFixed())
            {
                Entry.KeptWorld = T->GetTickableGameObjectWorld();
                // A null world is not kept, so such an object is asked again on each walk.
                Entry.bWorldKept = Entry.KeptWorld != nullptr;
            }
        }
        if ((Entry.bWorldKept ? Entry.KeptWorld : T->GetTickableGameObjectWorld()) != World) continue;
        if (const UObject* AsObject = Entry.AsObject)
        {
            if (AsObject->HasAnyFlags(RF_ClassDefaultObject) || !IsValid(AsObject)) continue;
        }
        const ETickableTickType Type = T->GetTickableTickType();
        if (Type == ETickableTickType::Never) continue;
        if (Type == ETickableTickType::Conditional && !T->IsTickable()) continue;
        // Types other than Conditional skip IsTickable but are still held back by a pause.
        if (bIsPaused && !T->IsTickableWhenPaused()) continue;
        T->Tick(DeltaSeconds);
    }
    --R.Iterating;
    // Only the outermost walk compacts; a nested one would shift entries under the outer index.
    if (R.Iterating == 0 && R.bNeedsCompact) Compact(R);
}

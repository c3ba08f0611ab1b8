#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Core/Array.h"
#include "Engine/Object/Object.h"

namespace
{
struct FTickableRegistry
{
    TArray<FTickableGameObject*> Objects;
    int32 Iterating = 0;
    bool bNeedsCompact = false;
};

FTickableRegistry& Registry()
{
    static FTickableRegistry Instance;
    return Instance;
}

void Compact(FTickableRegistry& R)
{
    R.Objects.RemoveAll([](FTickableGameObject* O) { return O == nullptr; });
    R.bNeedsCompact = false;
}
} // namespace

FTickableGameObject::FTickableGameObject()
{
    Registry().Objects.Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
    FTickableRegistry& R = Registry();
    for (int32 i = 0; i < R.Objects.Num(); ++i)
    {
        if (R.Objects[i] == this)
        {
            R.Objects[i] = nullptr;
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
        FTickableGameObject* T = R.Objects[i];
        if (!T || T->GetTickableGameObjectWorld() != World) continue;
        if (const UObject* AsObject = dynamic_cast<const UObject*>(T))
        {
            if (AsObject->HasAnyFlags(RF_ClassDefaultObject) || !IsValid(AsObject)) continue;
        }
        const ETickableTickType Type = T->GetTickableTickType();
        if (Type == ETickableTickType::Never) continue;
        if (Type == ETickableTickType::Conditional && !T->IsTickable()) continue;
        if (bIsPaused && !T->IsTickableWhenPaused()) continue;
        T->Tick(DeltaSeconds);
    }
    --R.Iterating;
    if (R.Iterating == 0 && R.bNeedsCompact) Compact(R);
}

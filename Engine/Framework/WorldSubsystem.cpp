/*
 * Decides which worlds get a subsystem and finds the owning world through the outer object.
 */
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_ABSTRACT_CLASS(UWorldSubsystem)

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    return World && DoesSupportWorldType(World->WorldType);
}

bool UWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::Editor || WorldType == EWorldType::PIE;
}

UWorld* UWorldSubsystem::GetWorld() const
{
    // A null result is not kept, so the cast is tried again on the next call.
    if (!CachedWorld) CachedWorld = Cast<UWorld>(GetOuter());
    return CachedWorld;
}

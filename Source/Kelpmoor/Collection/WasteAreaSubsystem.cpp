#include "Kelpmoor/Collection/WasteAreaSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_IMPLEMENT_CLASS(UWasteAreaSubsystem)

UWasteAreaSubsystem* UWasteAreaSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UWasteAreaSubsystem>() : nullptr;
}

void UWasteAreaSubsystem::RegisterLocation(AWasteBin* Bin)
{
    if (!Bin) return;
    for (const TWeakObjectPtr<AWasteBin>& Existing : Bins)
    {
        if (Existing.Get() == Bin) return;
    }
    Bins.Add(Bin);
}

void UWasteAreaSubsystem::UnregisterLocation(AWasteBin* Bin)
{
    Bins.RemoveAll([Bin](const TWeakObjectPtr<AWasteBin>& Entry) { return !Entry.IsValid() || Entry.Get() == Bin; });
}

void UWasteAreaSubsystem::NoteLocationCollected(AWasteBin* Anchor, float Kg)
{
    if (Anchor && Kg > 0.f)
    {
        Anchor->LastEmptiedHours = GetGameHours();
    }
}

bool UWasteAreaSubsystem::FindLevelClock(const UWorld* World, int32& OutDay, float& OutHour)
{
    if (!World)
    {
        return false;
    }
    for (TActorIterator<ADayNightCycleManager> It(World); It; ++It)
    {
        if (IsValid(*It))
        {
            OutDay = It->GetDayNumber();
            OutHour = It->GetTimeOfDay();
            return true;
        }
    }
    return false;
}

double UWasteAreaSubsystem::GetGameHours() const
{
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    if (CachedAtWorldSeconds >= 0.0 && Now - CachedAtWorldSeconds < 2.0 && Now >= CachedAtWorldSeconds)
    {
        return CachedGameHours;
    }
    CachedAtWorldSeconds = Now;
    int32 Day = 1;
    float Hour = 0.f;
    if (FindLevelClock(World, Day, Hour))
    {
        CachedGameHours = double(Day - 1) * 24.0 + double(Hour);
        return CachedGameHours;
    }
    float DayLength = GetDefault<UWasteEconomySettings>()->DayLengthRealSeconds;
    if (DayLength <= 0.f) DayLength = 1800.f;
    DayLength = FMath::Max(DayLength, 1.f);
    CachedGameHours = Now * 24.0 / double(DayLength) + 8.0;
    return CachedGameHours;
}

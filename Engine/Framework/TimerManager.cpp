/*
 * Runs timers from a map of handle to timer data, with a heap of expiry times telling which is due
 * next. Changing a timer does not edit its heap entry: each entry carries the serial it was
 * scheduled with, and one that no longer matches is dropped when it surfaces. Next-tick timers and
 * those set while Tick runs wait in PendingNextTick, which the next Tick moves to the heap before
 * advancing the clock. ExpireTime is a point on the InternalTime clock, except in a paused timer,
 * where it holds the seconds left.
 */
#include "Engine/Framework/TimerManager.h"
#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Handles are unique across all managers, so a handle never names another manager's timer.
std::atomic<uint64> GTimerHandleCounter{0};

struct FHeapLater
{
    template <typename E>
    bool operator()(const E& A, const E& B) const
    {
        // The standard heap functions put the largest element in front, so comparing by "later"
        // brings up the earliest. Ties go to the older timer: handles 7 and 9 both due at 2.0 run
        // as 7, then 9.
        return A.ExpireTime != B.ExpireTime ? A.ExpireTime > B.ExpireTime : A.Handle > B.Handle;
    }
};
} // namespace

FTimerManager::FTimerManager() = default;
FTimerManager::~FTimerManager() = default;

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
    if (!InHandle.IsValid()) return nullptr;
    auto It = Timers.find(InHandle.Handle);
    return It == Timers.end() ? nullptr : &It->second;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
    return const_cast<FTimerManager*>(this)->FindTimer(InHandle);
}

void FTimerManager::Schedule(uint64 Handle, FTimerData& Data)
{
    // The new serial outdates any entry this handle already has in the heap, so at most one
    // counts.
    Data.Serial = ++NextSerial;
    Heap.push_back({Data.ExpireTime, Handle, Data.Serial});
    std::push_heap(Heap.begin(), Heap.end(), FHeapLater());
}

void FTimerManager::Remove(uint64 Handle)
{
    Timers.erase(Handle);
    // Cleared timers leave stale heap entries behind; rebuild once they dominate.
    if (Heap.size() > 64 && Heap.size() > 4 * Timers.size())
    {
        // With 10 timers left the rebuild starts at 65 entries, with 20 at 81.
        std::vector<FHeapEntry> Live;
        Live.reserve(Timers.size());
        for (const FHeapEntry& E : Heap)
        {
            auto It = Timers.find(E.Handle);
            if (It != Timers.end() && It->second.Serial == E.Serial && It->second.Status == EStatus::Active) Live.push_back(E);
        }
        Heap.swap(Live);
        // Dropping entries can break the heap order, so it is built again.
        std::make_heap(Heap.begin(), Heap.end(), FHeapLater());
    }
}

FTimerHandle FTimerManager::AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay, bool bNextTick)
{
    FTimerHandle NewHandle;
    // Counting starts at 1, which leaves 0 free to mean no timer, as in ExecutingHandle.
    NewHandle.Handle = ++GTimerHandleCounter;
    FTimerData& Data = Timers[NewHandle.Handle];
    Data.Delegate = InDelegate;
    Data.Rate = InRate;
    Data.bLoop = bInLoop;
    Data.bNextTick = bNextTick;
    // A negative first delay means one full period. At time 10 with rate 2, a delay of -1 gives 12
    // and a delay of 0.5 gives 10.5.
    Data.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? InFirstDelay : InRate);
    // A timer made during a tick (or for the next tick) waits for the next tick to become due.
    if (bTicking || bNextTick)
    {
        // Without this wait, a callback that keeps setting timers with no delay could hold Tick in
        // its loop forever.
        Data.Status = EStatus::Pending;
        PendingNextTick.Add(NewHandle.Handle);
    }
    else
    {
        Data.Status = EStatus::Active;
        Schedule(NewHandle.Handle, Data);
    }
    return NewHandle;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay)
{
    // The old timer goes even when the new settings are refused below, so a rate of 0 clears the
    // timer.
    if (FindTimer(InOutHandle)) Remove(InOutHandle.Handle);
    if (InRate <= 0.f || !InDelegate.IsBound())
    {
        InOutHandle.Invalidate();
        return;
    }
    // The handle is a new one, so copies of the old handle no longer find a timer.
    InOutHandle = AddTimer(InDelegate, InRate, bInLoop, InFirstDelay, false);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool bInLoop, float InFirstDelay)
{
    SetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), InRate, bInLoop, InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
    if (!InDelegate.IsBound()) return FTimerHandle();
    // Calls AddTimer directly, because SetTimer refuses a rate of 0.
    return AddTimer(InDelegate, 0.f, false, 0.f, true);
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
    return SetTimerForNextTick(FTimerDelegate::CreateLambda(std::move(Callback)));
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
    if (FindTimer(InHandle)) Remove(InHandle.Handle);
    InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    if (!Object) return;
    // Handles are collected first, since erasing from Timers inside the loop over it would
    // invalidate the iterator.
    TArray<uint64> Doomed;
    for (const auto& [Handle, Data] : Timers)
        if (Data.Delegate.IsBoundToObject(Object)) Doomed.Add(Handle);
    for (uint64 Handle : Doomed) Remove(Handle);
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status == EStatus::Paused) return;
    if (Data->Status == EStatus::Executing)
    {
        // A one-shot that is running is finishing anyway; a loop pauses with a full period left.
        if (!Data->bLoop) return;
        Data->ExpireTime = Data->Rate;
    }
    else if (Data->Status == EStatus::Active)
    {
        // Turns the due time into time left: due at 12 and paused at 10.5 leaves 1.5.
        Data->ExpireTime = std::max(0.0, Data->ExpireTime - InternalTime);
    }
    else // pending
    {
        // Taken off the list so that unpausing before the next tick does not enter the handle
        // twice.
        PendingNextTick.Remove(InHandle.Handle);
        Data->ExpireTime = Data->bNextTick ? 0.0 : std::max(0.0, Data->ExpireTime - InternalTime);
    }
    Data->Status = EStatus::Paused;
    ++Data->Serial; // drops its heap entry
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status != EStatus::Paused) return;
    // Turns the time left back into a due time: 1.5 left, resumed at 20, is due at 21.5.
    Data->ExpireTime = InternalTime + Data->ExpireTime;
    if (bTicking || Data->bNextTick)
    {
        // During a tick even a timer with no time left must wait, so it cannot fire again in the
        // same tick.
        Data->Status = EStatus::Pending;
        PendingNextTick.Add(InHandle.Handle);
    }
    else
    {
        Data->Status = EStatus::Active;
        Schedule(InHandle.Handle, *Data);
    }
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const { return FindTimer(InHandle) != nullptr; }

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    // Active here means not paused, so pending and executing timers count too.
    return Data && Data->Status != EStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == EStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == EStatus::Pending;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data ? Data->Rate : -1.f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data) return -1.f;
    switch (Data->Status)
    {
    // Already stored as time left, so the clock must not be subtracted again.
    case EStatus::Paused: return static_cast<float>(Data->ExpireTime);
    case EStatus::Executing: return 0.f;
    case EStatus::Pending:
        if (Data->bNextTick) return 0.f;
        [[fallthrough]];
    case EStatus::Active: return static_cast<float>(std::max(0.0, Data->ExpireTime - InternalTime));
    }
    return -1.f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data) return -1.f;
    // While the callback runs the time remaining is 0, so the whole period counts as elapsed.
    return Data->Rate - GetTimerRemaining(InHandle);
}

void FTimerManager::ClearAll()
{
    // The clock and the serial count carry on; handles held elsewhere just stop finding a timer.
    Timers.clear();
    Heap.clear();
    PendingNextTick.Reset();
}

void FTimerManager::Tick(float DeltaTime)
{
    bTicking = true;
    for (uint64 Handle : PendingNextTick)
    {
        auto It = Timers.find(Handle);
        // The list may still hold handles of timers cleared since they were added.
        if (It == Timers.end() || It->second.Status != EStatus::Pending) continue;
        FTimerData& Data = It->second;
        if (Data.bNextTick)
        {
            // Set before the clock advances, so the timer is due in this tick even when DeltaTime
            // is 0.
            Data.ExpireTime = InternalTime;
            Data.bNextTick = false;
        }
        Data.Status = EStatus::Active;
        Schedule(Handle, Data);
    }
    PendingNextTick.Reset();

    // A negative DeltaTime counts as 0, so the clock never runs backwards.
    InternalTime += std::max(0.f, DeltaTime);

    while (!Heap.empty() && Heap.front().ExpireTime <= InternalTime)
    {
        std::pop_heap(Heap.begin(), Heap.end(), FHeapLater());
        const FHeapEntry Top = Heap.back();
        Heap.pop_back();
        auto It = Timers.find(Top.Handle);
        // Drops entries left behind by timers that were cleared, paused or scheduled again.
        if (It == Timers.end() || It->second.Serial != Top.Serial || It->second.Status != EStatus::Active) continue;

        FTimerData* Data = &It->second;
        // A loop that fell behind is called once per period missed. Due at 1.0 with rate 0.5 and
        // the clock at 2.2, floor(1.2 / 0.5) + 1 gives 3 calls, for 1.0, 1.5 and 2.0.
        int64 CallCount = 1;
        if (Data->bLoop && Data->Rate > 0.f)
            CallCount = static_cast<int64>(std::floor((InternalTime - Data->ExpireTime) / Data->Rate)) + 1;
        // PauseTimer changes this status and clearing removes the timer, which is how the checks
        // after each call notice either.
        Data->Status = EStatus::Executing;
        ExecutingHandle = Top.Handle;
        for (int64 Call = 0; Call < CallCount; ++Call)
        {
            if (!Data->Delegate.IsBound()) break; // its object died
            Data->Delegate.Execute();
            // The callback may have cleared, paused or replaced this timer (and the map may have moved).
            It = Timers.find(Top.Handle);
            Data = It == Timers.end() ? nullptr : &It->second;
            if (!Data || Data->Status != EStatus::Executing) break;
        }
        ExecutingHandle = 0;
        // The callback has already settled this timer's state; scheduling or removing it here
        // would undo that.
        if (!Data || Data->Status != EStatus::Executing) continue;
        if (Data->bLoop && Data->Delegate.IsBound())
        {
            // Counted from the old due time and not from the clock, so the loop does not drift:
            // 1.0 plus 3 periods of 0.5 is 2.5.
            Data->ExpireTime += static_cast<double>(CallCount) * Data->Rate;
            Data->Status = EStatus::Active;
            Schedule(Top.Handle, *Data);
        }
        else
        {
            // Reached by one-shots that have run and by loops whose delegate is no longer bound.
            Remove(Top.Handle);
        }
    }
    bTicking = false;
}

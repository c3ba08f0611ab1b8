/*
 * Runs timed callbacks on a clock that moves only when Tick is called. Adding a ticker stores an
 * element with its next due time; Tick advances the clock and gathers the due elements under the
 * registry lock, then calls them with the lock released. Elements are held by shared pointer, so
 * one removed in the middle of a tick stays alive in the due list, and its bRemoved mark keeps it
 * from being called. A single process-wide lock serves every ticker, because removal searches all
 * of them.
 */
#include "Engine/Core/Ticker.h"

#include <algorithm>
#include <mutex>
#include <vector>

struct FTSTicker::FElement
{
    FDelegateHandle Handle;
    FString Name;
    FTickerDelegate Delegate;
    // Measured on the owning ticker's CurrentTime, the sum of its tick deltas, not on a wall
    // clock.
    double FireTime = 0.0;
    float Delay = 0.0f;
    bool bRemoved = false;
};

namespace {
// Live tickers, so a static RemoveTicker can find the one holding a handle.
struct FRegistry
{
    std::recursive_mutex Lock;
    std::vector<FTSTicker*> Tickers;
};

FRegistry& Registry()
{
    // Never deleted, so a ticker destroyed during static destruction still finds the lock and the
    // list.
    static FRegistry* R = new FRegistry();
    return *R;
}
} // namespace

FTSTicker::FTSTicker()
{
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    R.Tickers.push_back(this);
}

FTSTicker::~FTSTicker()
{
    Reset();
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    std::erase(R.Tickers, this);
}

FTSTicker& FTSTicker::GetCoreTicker()
{
    static FTSTicker* Core = new FTSTicker();
    return *Core;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
    if (!InDelegate.IsBound())
        return FDelegateHandle();
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    auto Element = MakeShared<FElement>();
    Element->Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
    Element->Delegate = InDelegate;
    Element->Delay = InDelay > 0.0f ? InDelay : 0.0f;
    // With the clock at 10.0 and a delay of 0.5, the first tick that brings the clock to 10.5 or
    // beyond calls it. With no delay it is due on the next tick.
    Element->FireTime = CurrentTime + Element->Delay;
    Elements.Add(Element);
    return Element->Handle;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
    if (!Function)
        return FDelegateHandle();
    const FDelegateHandle Handle = AddTicker(FTickerDelegate::CreateLambda(std::move(Function)), InDelay);
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    for (const auto& Element : Elements)
    {
        if (Element->Handle == Handle)
            Element->Name = InName ? InName : "";
    }
    return Handle;
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
    if (!Handle.IsValid())
        return;
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    for (FTSTicker* Ticker : R.Tickers)
    {
        for (int32 I = 0; I < Ticker->Elements.Num(); ++I)
        {
            if (Ticker->Elements[I]->Handle == Handle)
            {
                // A running Tick may hold this element in its due list, where RemoveAt does not
                // reach; the mark is what stops that call.
                Ticker->Elements[I]->bRemoved = true;
                Ticker->Elements.RemoveAt(I);
                return;
            }
        }
    }
}

void FTSTicker::Tick(float DeltaTime)
{
    TArray<TSharedPtr<FElement>> Nested;
    // A tick started inside a callback gets the local list, since resetting the shared one would
    // pull it from under the outer loop.
    TArray<TSharedPtr<FElement>>* DueList = &Nested;
    bool bOutermost = false;
    {
        FRegistry& R = Registry();
        std::lock_guard<std::recursive_mutex> Guard(R.Lock);
        bOutermost = !bTicking;
        bTicking = true;
        if (bOutermost) DueList = &DueScratch;
        DueList->Reset();
        CurrentTime += DeltaTime;
        for (const auto& Element : Elements)
        {
            if (Element->FireTime <= CurrentTime)
                DueList->Add(Element);
        }
    }
    TArray<TSharedPtr<FElement>>& Due = *DueList;
    // Callbacks run outside the lock, so they may add and remove tickers (and tick on other threads
    // is not blocked). One removed by an earlier callback of this tick is not called.
    for (const auto& Element : Due)
    {
        if (Element->bRemoved)
            continue;
        // An unbound delegate counts as having returned false, so its ticker is removed.
        const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
        if (!bKeep)
        {
            RemoveTicker(Element->Handle);
            continue;
        }
        // Counted from this tick, not from the old due time, so overshoot is not caught up: with a
        // delay of 1.0 and ticks of 0.4, it fires at 1.2 and then at 2.4.
        Element->FireTime = CurrentTime + Element->Delay;
    }
    // Lets go of the elements now, so those removed during the tick are not kept until the next
    // one.
    Due.Reset();
    if (bOutermost)
    {
        std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
        bTicking = false;
    }
}

int32 FTSTicker::NumTickers() const
{
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    return Elements.Num();
}

void FTSTicker::Reset()
{
    FRegistry& R = Registry();
    std::lock_guard<std::recursive_mutex> Guard(R.Lock);
    for (const auto& Element : Elements)
        Element->bRemoved = true;
    Elements.Reset();
}

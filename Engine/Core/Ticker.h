#pragma once
// The core ticker: callbacks run once per frame (or every Delay seconds) for as long as they return
// true. The frame loop ticks it every frame, paused or not.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class FTSTicker
{
public:
    using FDelegateHandle = ::FDelegateHandle;

    FTSTicker();
    ~FTSTicker();
    FTSTicker(const FTSTicker&) = delete;
    FTSTicker& operator=(const FTSTicker&) = delete;

    static FTSTicker& GetCoreTicker();

    // Delay 0 fires on every tick; otherwise each time Delay seconds of ticks have passed.
    // The callback receives the tick's delta time; returning false removes it.
    FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
    FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
    // Removes a ticker from whichever ticker holds it; safe while ticking.
    static void RemoveTicker(FDelegateHandle Handle);

    void Tick(float DeltaTime);
    int32 NumTickers() const;
    // Drops every ticker; for tests.
    void Reset();

private:
    struct FElement;
    TArray<TSharedPtr<FElement>> Elements;
    // The tickers due in the tick running, kept between ticks (a tick inside a callback uses its own).
    TArray<TSharedPtr<FElement>> DueScratch;
    bool bTicking = false;
    double CurrentTime = 0.0;
};

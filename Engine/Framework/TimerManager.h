#pragma once
// Timers: delegates called after a delay, once or in a loop, on the time of whoever ticks the manager.
// The world's manager runs on dilated game time and stops while the game is paused; the game
// instance's manager runs on real (undilated) time, ignores pause and survives level changes.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"
#include <unordered_map>
#include <vector>

DECLARE_DELEGATE(FTimerDelegate);

// Names one timer. A handle whose timer has finished or been cleared stays set but no longer exists.
class FTimerHandle
{
public:
    FTimerHandle() = default;
    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }
    bool operator==(const FTimerHandle& O) const { return Handle == O.Handle; }
    bool operator!=(const FTimerHandle& O) const { return Handle != O.Handle; }
    FString ToString() const { return FString::Printf("%llu", static_cast<unsigned long long>(Handle)); }
    uint64 GetId() const { return Handle; }

private:
    friend class FTimerManager;
    uint64 Handle = 0;
};

inline uint32 GetTypeHash(const FTimerHandle& H) { return static_cast<uint32>(H.GetId() ^ (H.GetId() >> 32)); }

class FTimerManager
{
public:
    FTimerManager();
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    // Rate <= 0 clears the timer. FirstDelay < 0 means the first call comes after Rate.
    template <typename UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, void (UserClass::*Method)(), float InRate, bool bInLoop = false, float InFirstDelay = -1.f)
    {
        SetTimer(InOutHandle, FTimerDelegate::CreateUObject(Object, Method), InRate, bInLoop, InFirstDelay);
    }
    template <typename UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, void (UserClass::*Method)() const, float InRate, bool bInLoop = false, float InFirstDelay = -1.f)
    {
        SetTimer(InOutHandle, FTimerDelegate::CreateUObject(Object, Method), InRate, bInLoop, InFirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay = -1.f);
    void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool bInLoop, float InFirstDelay = -1.f);
    // Calls the delegate on the next tick of this manager, whatever the time step.
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
    FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);
    template <typename UserClass>
    FTimerHandle SetTimerForNextTick(UserClass* Object, void (UserClass::*Method)())
    {
        return SetTimerForNextTick(FTimerDelegate::CreateUObject(Object, Method));
    }

    void ClearTimer(FTimerHandle& InHandle);
    void ClearAllTimersForObject(const void* Object);
    void PauseTimer(FTimerHandle InHandle);
    void UnPauseTimer(FTimerHandle InHandle);

    bool TimerExists(FTimerHandle InHandle) const;
    bool IsTimerActive(FTimerHandle InHandle) const;
    bool IsTimerPaused(FTimerHandle InHandle) const;
    bool IsTimerPending(FTimerHandle InHandle) const;
    // -1 when the timer does not exist.
    float GetTimerRate(FTimerHandle InHandle) const;
    float GetTimerElapsed(FTimerHandle InHandle) const;
    float GetTimerRemaining(FTimerHandle InHandle) const;

    // Advances this manager's clock and calls what came due, in due order. A looping timer that came due
    // several times within the step is called that many times.
    void Tick(float DeltaTime);
    void ClearAll();
    int32 NumTimers() const { return static_cast<int32>(Timers.size()); }
    double GetInternalTime() const { return InternalTime; }

private:
    enum class EStatus : uint8
    {
        Pending,
        Active,
        Paused,
        Executing
    };
    struct FTimerData
    {
        FTimerDelegate Delegate;
        double ExpireTime = 0.0;
        float Rate = 0.f;
        bool bLoop = false;
        EStatus Status = EStatus::Active;
        uint64 Serial = 0; // which heap entry is current
        bool bNextTick = false;
    };
    struct FHeapEntry
    {
        double ExpireTime;
        uint64 Handle;
        uint64 Serial;
    };

    FTimerHandle AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay, bool bNextTick);
    void Schedule(uint64 Handle, FTimerData& Data);
    void Remove(uint64 Handle);
    const FTimerData* FindTimer(FTimerHandle InHandle) const;
    FTimerData* FindTimer(FTimerHandle InHandle);

    std::unordered_map<uint64, FTimerData> Timers;
    std::vector<FHeapEntry> Heap;
    TArray<uint64> PendingNextTick;
    double InternalTime = 0.0;
    uint64 NextSerial = 0;
    uint64 ExecutingHandle = 0;
    bool bTicking = false;
};

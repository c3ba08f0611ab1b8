#pragma once
// A thread of its own for a long-running job: the job is an FRunnable, the thread runs its Init, Run and
// Exit in turn; Kill asks it to Stop and (with bWait) waits for the thread to end.
//   FRunnableThread* Thread = FRunnableThread::Create(&Job, TEXT("KPServerWatchdog"), 64 * 1024, TPri_BelowNormal);
//   Thread->Kill(true); delete Thread;
// The thread's name is given to the system as far as it takes it (15 characters on Linux).
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/String.h"

class FRunnable
{
public:
    virtual ~FRunnable() = default;
    // On the new thread, before Run; false skips Run.
    virtual bool Init() { return true; }
    virtual uint32 Run() = 0;
    // From another thread: asks Run to return soon.
    virtual void Stop() {}
    // On the thread, after Run.
    virtual void Exit() {}
};

enum EThreadPriority : uint8
{
    TPri_Normal,
    TPri_BelowNormal,
    TPri_Lowest,
};

class FRunnableThread
{
public:
    // Starts Runnable on a new thread with that name, stack size in bytes (0: the system's default) and
    // priority; null when no thread could be made.
    static FRunnableThread* Create(FRunnable* InRunnable, const TCHAR* ThreadName, uint32 InStackSize = 0,
                                   EThreadPriority InThreadPri = TPri_Normal);
    // Waits for the thread when it still runs.
    ~FRunnableThread();
    FRunnableThread(const FRunnableThread&) = delete;
    FRunnableThread& operator=(const FRunnableThread&) = delete;

    // Asks the runnable to stop; with bShouldWait waits until the thread has ended.
    bool Kill(bool bShouldWait = true);
    void WaitForCompletion();
    const FString& GetThreadName() const { return ThreadName; }
    uint32 GetStackSize() const { return StackSize; }
    EThreadPriority GetThreadPriority() const { return Priority; }

private:
    FRunnableThread() = default;
    static void* ThreadMain(void* Self);

    FRunnable* Runnable = nullptr;
    FString ThreadName;
    uint32 StackSize = 0;
    EThreadPriority Priority = TPri_Normal;
    unsigned long Handle = 0;
    bool bJoinable = false;
};

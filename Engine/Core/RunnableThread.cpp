/*
 * Runs an FRunnable on a POSIX thread. Create fills in the object and starts ThreadMain, which
 * calls Init, Run and Exit on the new thread; Kill calls Stop from the caller's thread.
 * WaitForCompletion joins, and the destructor goes through it, so the object outlives its thread.
 */
#include "Engine/Core/RunnableThread.h"

#include <climits>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

FRunnableThread* FRunnableThread::Create(FRunnable* InRunnable, const TCHAR* InThreadName, uint32 InStackSize,
                                         EThreadPriority InThreadPri)
{
    if (!InRunnable) return nullptr;
    FRunnableThread* Thread = new FRunnableThread();
    // Set before pthread_create, because the new thread reads these fields.
    Thread->Runnable = InRunnable;
    Thread->ThreadName = InThreadName ? InThreadName : TEXT("Unnamed");
    Thread->StackSize = InStackSize;
    Thread->Priority = InThreadPri;
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    if (InStackSize > 0)
    {
        // pthread_attr_setstacksize refuses sizes below the minimum; a requested size of 0 keeps
        // the default.
        const size_t Size = InStackSize < size_t(PTHREAD_STACK_MIN) ? size_t(PTHREAD_STACK_MIN) : size_t(InStackSize);
        pthread_attr_setstacksize(&Attributes, Size);
    }
    pthread_t Handle;
    const int Result = pthread_create(&Handle, &Attributes, &FRunnableThread::ThreadMain, Thread);
    pthread_attr_destroy(&Attributes);
    if (Result != 0)
    {
        delete Thread;
        return nullptr;
    }
    Thread->Handle = static_cast<unsigned long>(Handle);
    Thread->bJoinable = true;
    return Thread;
}

void* FRunnableThread::ThreadMain(void* Self)
{
    FRunnableThread* Thread = static_cast<FRunnableThread*>(Self);
    // Linux refuses names longer than 15 characters plus the terminator.
    pthread_setname_np(pthread_self(), Thread->ThreadName.Left(15).Std().c_str());
    // Below normal: a higher nice value for this thread alone (Linux schedules threads one by one).
    if (Thread->Priority != TPri_Normal)
    {
        const int Tid = static_cast<int>(syscall(SYS_gettid));
        const int Nice = getpriority(PRIO_PROCESS, Tid);
        setpriority(PRIO_PROCESS, Tid, Nice + (Thread->Priority == TPri_Lowest ? 10 : 5));
    }
    // Exit is called even when Init fails, so a runnable's Exit must cope with an unfinished Init.
    if (Thread->Runnable->Init())
    {
        Thread->Runnable->Run();
    }
    Thread->Runnable->Exit();
    return nullptr;
}

bool FRunnableThread::Kill(bool bShouldWait)
{
    if (Runnable) Runnable->Stop();
    if (bShouldWait) WaitForCompletion();
    return true;
}

void FRunnableThread::WaitForCompletion()
{
    if (!bJoinable) return;
    // Cleared so that the destructor does not join a second time after Kill has waited.
    bJoinable = false;
    pthread_join(static_cast<pthread_t>(Handle), nullptr);
}

FRunnableThread::~FRunnableThread()
{
    // Does not call Stop, so without an earlier Kill it blocks until Run returns by itself.
    WaitForCompletion();
}

/*
 * Starts other programs with posix_spawn and does not wait for them on the calling thread.
 * LaunchURL and ExploreFolder check their target and pass it to SpawnOpener, while
 * CreateDetachedProc starts a given executable directly. Both routes first look for a test
 * handler, under one shared lock, and return its answer without starting anything. Otherwise a
 * detached thread waits for the child, so that its process entry is released.
 */
#include "Engine/Core/PlatformProcess.h"

#include <spawn.h>
#include <unistd.h>
#include <string>
#include <vector>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "Engine/Core/Paths.h"

extern char** environ;

namespace {
std::mutex& HandlerLock()
{
    static std::mutex Lock;
    return Lock;
}

TFunction<bool(const FString&)>& TestHandler()
{
    static TFunction<bool(const FString&)> Handler;
    return Handler;
}

// Starts "xdg-open <Target>" and reaps it on a detached thread, so no zombie is left behind.
bool SpawnOpener(const FString& Target)
{
    {
        // The lock is held while the handler runs, so a handler must not launch anything or
        // replace a handler itself: std::mutex is not recursive.
        std::lock_guard<std::mutex> Guard(HandlerLock());
        if (TestHandler())
            return TestHandler()(Target);
    }
    std::string Program = "xdg-open";
    std::string Argument = Target.Std();
    char* Argv[] = {Program.data(), Argument.data(), nullptr};
    pid_t Child = 0;
    // Success means that the child was started, not that the target was opened.
    if (posix_spawnp(&Child, "xdg-open", nullptr, nullptr, Argv, environ) != 0)
        return false;
    std::thread([Child] {
        int Status = 0;
        waitpid(Child, &Status, 0);
    }).detach();
    return true;
}
TFunction<bool(const FString&, const TArray<FString>&)>& ProcHandler()
{
    static TFunction<bool(const FString&, const TArray<FString>&)> Handler;
    return Handler;
}
} // namespace

FString FPlatformProcess::ExecutablePath()
{
    char Buffer[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
    if (Length <= 0)
        return FString();
    Buffer[Length] = 0;
    return FString(Buffer);
}

bool FPlatformProcess::CreateDetachedProc(const FString& Executable, const TArray<FString>& Args, FString* OutError)
{
    {
        std::lock_guard<std::mutex> Guard(HandlerLock());
        if (ProcHandler())
            return ProcHandler()(Executable, Args);
    }
    std::vector<std::string> Words = {Executable.Std()};
    for (const FString& Arg : Args)
        Words.push_back(Arg.Std());
    // Pointers are taken only once Words is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> Argv;
    for (std::string& Word : Words)
        Argv.push_back(Word.data());
    Argv.push_back(nullptr);
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    // A session of its own detaches the child from this process's terminal, so a hang-up or Ctrl-C
    // there does not reach it.
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID);
    pid_t Child = 0;
    // Unlike posix_spawnp this does not search PATH, so Executable must be a path. A failure comes
    // back as the error number itself, not through errno.
    const int Result = posix_spawn(&Child, Words[0].c_str(), nullptr, &Attributes, Argv.data(), environ);
    posix_spawnattr_destroy(&Attributes);
    if (Result != 0)
    {
        if (OutError)
            *OutError = FString::Printf(TEXT("could not start %s (error %d)"), *Executable, Result);
        return false;
    }
    // Reaped when it ends while this process still runs; after that it is the system's.
    std::thread([Child] {
        int Status = 0;
        waitpid(Child, &Status, 0);
    }).detach();
    return true;
}

void FPlatformProcess::SetCreateProcHandlerForTests(TFunction<bool(const FString&, const TArray<FString>&)> Handler)
{
    std::lock_guard<std::mutex> Guard(HandlerLock());
    ProcHandler() = MoveTemp(Handler);
}

bool FPlatformProcess::IsWebAddress(const FString& URL)
{
    const std::string& S = URL.Std();
    size_t HostStart = 0;
    if (URL.StartsWith(TEXT("https://")))
        HostStart = 8;
    else if (URL.StartsWith(TEXT("http://")))
        HostStart = 7;
    else
        return false;
    if (HostStart >= S.size() || S[HostStart] == '/' || S[HostStart] == '?' || S[HostStart] == '#')
        return false;
    // unsigned char lets UTF-8 bytes above 127 pass instead of comparing as negative.
    for (unsigned char C : S)
        if (C <= 0x20 || C == 0x7F)
            return false;
    return true;
}

bool FPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* OutError)
{
    FString Address = URL ? FString(URL) : FString();
    if (Parms && *Parms)
        Address += Parms;
    // Tested after Parms is appended, so the check covers the exact text handed on.
    if (!IsWebAddress(Address))
    {
        if (OutError)
            *OutError = TEXT("only http and https addresses are opened");
        return false;
    }
    if (!SpawnOpener(Address))
    {
        if (OutError)
            *OutError = TEXT("xdg-open could not be started");
        return false;
    }
    return true;
}

bool FPlatformProcess::ExploreFolder(const TCHAR* FolderPath)
{
    if (!FolderPath || !*FolderPath || !FPaths::DirectoryExists(FolderPath))
        return false;
    // An absolute path never starts with "-", so the opener cannot mistake it for an option.
    return SpawnOpener(FPaths::ConvertRelativePathToFull(FolderPath));
}

void FPlatformProcess::SetOpenHandlerForTests(TFunction<bool(const FString& Target)> Handler)
{
    std::lock_guard<std::mutex> Guard(HandlerLock());
    TestHandler() = MoveTemp(Handler);
}

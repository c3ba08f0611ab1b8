#include "FuzzSupport.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/ObjectLifetime.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace KelpmoorFuzz
{
void Init()
{
    static const bool bDone = [] {
        // Every malformed input logs a warning; at thousands of inputs a second that is only noise.
        FLog::SetStdoutEnabled(false);
        FLog::SetFileEnabled(false);
        const std::string Saved = "/tmp/kelpmoor-fuzz-" + std::to_string(getpid());
        setenv("KP_SAVED_DIR", Saved.c_str(), 1);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(FString(Saved), TEXT("SaveGames")), true);
        FContentManager::EnsureRegistered();
        return true;
    }();
    (void)bDone;
}

FString ScratchDir()
{
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Scratch"));
    static const bool bMade = IFileManager::Get().MakeDirectory(*Dir, true);
    (void)bMade;
    return Dir;
}

void CollectGarbage()
{
    // Every input: objects left for later would look like a leak to libFuzzer, which then scans
    // the heap after each input.
    FObjectLifetime::CollectGarbage();
}

void Fail(const char* What, const std::string& Detail)
{
    std::fprintf(stderr, "\nBroken promise: %s\n%s\n", What, Detail.c_str());
    std::abort();
}
} // namespace KelpmoorFuzz

/*
 * Resolves paths to classes and objects by asking registered callbacks in turn and remembering
 * what they return, classes as plain pointers and objects as weak ones. StaticLoadClass and
 * StaticLoadObject clean the path text first, look it up, note a miss, and check the type last.
 * Failed lookups are not cached, so a loader registered later can still answer for the same path.
 * Misses gather in a separate record that ReportMissingContent summarises once, after which
 * NoteMissingFile changes how it reports.
 */
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Core/Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogContent, Log, All);

namespace
{
struct FLoaders
{
    TArray<FContentLoaders::FClassLoader> ClassLoaders;
    TArray<FContentLoaders::FObjectLoader> ObjectLoaders;
    TMap<FString, UClass*> Classes;
    // Held weakly: once an object is destroyed its entry yields null, and LoadObject asks the
    // loaders again.
    TMap<FString, FWeakObjectPtr> Objects;
};

FLoaders& Loaders()
{
    // Never deleted, so it can be used from static initialisers and during exit.
    static auto* L = new FLoaders();
    return *L;
}

// Class'/Game/X.X_C' and quotes -> /Game/X.X_C
FString CleanPath(const TCHAR* Path)
{
    if (!Path) return FString();
    FString S = FString(Path).TrimStartAndEnd();
    // For Class'/Game/X.X_C' the quote is at 5 and the length is 18, so Mid(6, 11) gives
    // /Game/X.X_C. The length test rejects text whose only quote is its last character, where the
    // count would be -1.
    const int32 Quote = S.Find("'");
    if (Quote != INDEX_NONE && S.EndsWith("'") && S.Len() > Quote + 1) S = S.Mid(Quote + 1, S.Len() - Quote - 2);
    return S.TrimQuotes();
}

// A name with no leading slash counts as a script path too, so a bare "WeatherSettings" is looked
// up among registered classes but is not passed to the content loaders or noted as missing.
bool IsScriptPath(const FString& Path)
{
    return Path.StartsWith("/Script/") || !Path.StartsWith("/");
}

// The sets hold the keys that prevent duplicates; the arrays hold the report lines in the order
// first seen.
struct FMissingContent
{
    TSet<FString> Paths;
    TArray<FString> Lines;
    TSet<FString> FilePaths;
    TArray<FString> Files;
    bool bSummarised = false;
};

FMissingContent& MissingContent()
{
    static auto* Missing = new FMissingContent();
    return *Missing;
}

// A missing content asset is noted once per path, unless the caller asked for quiet: in the log file
// only, so that the console shows the one summary line of start-up rather than a warning per asset.
void WarnMissing(const FString& Path, uint32 LoadFlags, const char* What)
{
    if ((LoadFlags & (LOAD_Quiet | LOAD_NoWarn)) || IsScriptPath(Path)) return;
    FMissingContent& Missing = MissingContent();
    // The key is the path alone: one missed first as a class and later as an object keeps its
    // single "class" line.
    if (Missing.Paths.Contains(Path)) return;
    Missing.Paths.Add(Path);
    const FString Line = FString::Printf("Failed to find %s '%s'", What, *Path);
    Missing.Lines.Add(Line);
    FLog::WriteToFile(LogContent, ELogVerbosity::Log, Line);
}
} // namespace

int32 FContentLoaders::GetMissingContentCount()
{
    return MissingContent().Lines.Num();
}

const TArray<FString>& FContentLoaders::GetMissingContent()
{
    return MissingContent().Lines;
}

void FContentLoaders::NoteMissingFile(const FString& File, const FString& Reason)
{
    FMissingContent& Missing = MissingContent();
    // Only the file name is compared, so the first reason given for a file is the one that stays.
    if (Missing.FilePaths.Contains(File)) return;
    Missing.FilePaths.Add(File);
    const FString Line = Reason.IsEmpty() ? File : FString::Printf("%s (%s)", *File, *Reason);
    Missing.Files.Add(Line);
    // Past the summary, the one mention is a warning of its own.
    if (Missing.bSummarised) UE_LOG(LogContent, Warning, TEXT("Content file not usable: %s"), *Line);
    else FLog::WriteToFile(LogContent, ELogVerbosity::Log, FString::Printf("Content file not usable: %s", *Line));
}

const TArray<FString>& FContentLoaders::GetMissingFiles()
{
    return MissingContent().Files;
}

void FContentLoaders::ReportMissingContent()
{
    FMissingContent& Missing = MissingContent();
    if (Missing.bSummarised) return;
    // Set before the lists are tested, so a call with nothing missing still uses up the one
    // summary, and files noted later get their own warnings.
    Missing.bSummarised = true;
    if (!Missing.Lines.IsEmpty())
        UE_LOG(LogContent, Warning, TEXT("%d content assets are not in Content/ and load as placeholders (listed in %s)"),
               Missing.Lines.Num(), *FLog::GetLogFilePath());
    if (!Missing.Files.IsEmpty())
        UE_LOG(LogContent, Warning, TEXT("%d content files are missing or unreadable and stay silent or empty: %s"),
               Missing.Files.Num(), *FString::Join(Missing.Files, TEXT(", ")));
}

void FContentLoaders::RegisterClassLoader(FClassLoader Loader)
{
    Loaders().ClassLoaders.Add(MoveTemp(Loader));
}

void FContentLoaders::RegisterObjectLoader(FObjectLoader Loader)
{
    Loaders().ObjectLoaders.Add(MoveTemp(Loader));
}

// Clears the caches together with the loaders, so no path is answered by a loader that is gone.
// The classes themselves are not destroyed, and the record of misses is kept.
void FContentLoaders::ResetLoaders()
{
    FLoaders& L = Loaders();
    L.ClassLoaders.Empty();
    L.ObjectLoaders.Empty();
    L.Classes.Empty();
    L.Objects.Empty();
}

UClass* FContentLoaders::LoadClass(const FString& Path)
{
    FLoaders& L = Loaders();
    // The key is the path exactly as passed: "/Game/X.X" and "/Game/X.X_C" are separate entries.
    if (UClass** Found = L.Classes.Find(Path)) return *Found;
    for (const FClassLoader& Loader : L.ClassLoaders)
    {
        if (UClass* Class = Loader(Path))
        {
            L.Classes.Add(Path, Class);
            return Class;
        }
    }
    return nullptr;
}

UObject* FContentLoaders::LoadObject(const UClass* ExpectedClass, const FString& Path)
{
    FLoaders& L = Loaders();
    // A cached object is returned without regard to ExpectedClass; StaticLoadObject makes that
    // check on the result.
    if (UObject* Found = FindLoadedObject(Path)) return Found;
    for (const FObjectLoader& Loader : L.ObjectLoaders)
    {
        if (UObject* Object = Loader(ExpectedClass, Path))
        {
            L.Objects.Add(Path, FWeakObjectPtr(Object));
            return Object;
        }
    }
    return nullptr;
}

UObject* FContentLoaders::FindLoadedObject(const FString& Path)
{
    FWeakObjectPtr* Found = Loaders().Objects.Find(Path);
    return Found ? Found->Get() : nullptr;
}

FString FContentLoaders::GetLoadedPath(const UObject* Object)
{
    // Needed because entries for destroyed objects also yield null, so a null Object would match
    // one of them.
    if (!Object) return FString();
    for (const auto& Entry : Loaders().Objects)
        if (Entry.Value.Get() == Object) return Entry.Key;
    return FString();
}

UClass* StaticLoadClass(const UClass* BaseClass, UObject* Outer, const TCHAR* InPath, const TCHAR* Filename, uint32 LoadFlags)
{
    const FString Path = CleanPath(InPath);
    if (Path.IsEmpty()) return nullptr;
    UClass* Class = IsScriptPath(Path) ? UClass::FindClass(Path) : UClass::FindClass(Path);
    if (!Class && !IsScriptPath(Path))
    {
        // The spelling given is tried first; only then is "/Game/X.X_C" retried as "/Game/X.X".
        Class = FContentLoaders::LoadClass(Path);
        // Blueprint class paths are often written with the generated "_C" suffix, or without it.
        if (!Class && Path.EndsWith("_C")) Class = FContentLoaders::LoadClass(Path.LeftChop(2));
    }
    if (!Class) WarnMissing(Path, LoadFlags, "class");
    // A class of the wrong type returns null but is not noted as missing, since it did load, and
    // it stays cached for callers with another base.
    if (Class && BaseClass && !Class->IsChildOf(BaseClass)) return nullptr;
    return Class;
}

UObject* StaticLoadObject(const UClass* Class, UObject* Outer, const TCHAR* InPath, const TCHAR* Filename, uint32 LoadFlags)
{
    const FString Path = CleanPath(InPath);
    // Script paths name classes, so they end here quietly, without reaching a loader or the
    // missing list.
    if (Path.IsEmpty() || IsScriptPath(Path)) return nullptr;
    UObject* Object = FContentLoaders::LoadObject(Class, Path);
    if (!Object) WarnMissing(Path, LoadFlags, "object");
    if (Object && Class && !Object->IsA(Class)) return nullptr;
    return Object;
}

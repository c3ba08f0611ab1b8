#pragma once
// Loading by path. Native classes answer "/Script/<Package>.Name"; "/Game/..." paths go to the loaders
// the framework registers (blueprint classes from .class.json, assets from the manifest). With no loader,
// or when no loader knows the path, a /Game path loads as nothing.
#include "Engine/Object/Object.h"

class FContentLoaders
{
public:
    using FClassLoader = TFunction<UClass*(const FString& Path)>;
    using FObjectLoader = TFunction<UObject*(const UClass* ExpectedClass, const FString& Path)>;

    // Loaders are asked in registration order; the first non-null answer wins (and is cached by path).
    static void RegisterClassLoader(FClassLoader Loader);
    static void RegisterObjectLoader(FObjectLoader Loader);
    static void ResetLoaders();

    static UClass* LoadClass(const FString& Path);
    static UObject* LoadObject(const UClass* ExpectedClass, const FString& Path);
    // An object loaded earlier through LoadObject, if it still lives.
    static UObject* FindLoadedObject(const FString& Path);
    // The content path an object was loaded from ("/Game/Meshes/X.X"); empty when it was not loaded by path.
    static FString GetLoadedPath(const UObject* Object);

    // Content paths that loaded nothing so far, one line each ("Failed to find object '/Game/...'"),
    // each written to the log file when first missed.
    static int32 GetMissingContentCount();
    static const TArray<FString>& GetMissingContent();
    // A content file that is there by name but could not be used (a sound file missing or unreadable):
    // noted once per file, named in the start-up summary.
    static void NoteMissingFile(const FString& File, const FString& Reason);
    static const TArray<FString>& GetMissingFiles();
    // One warning with the count, once a run (the engine loop's start-up), and one naming the missing
    // files; later misses go to the log file.
    static void ReportMissingContent();
};

// How a load by path reports a miss: by default a content path ("/Game/...", "/Engine/...") that
// loads nothing is noted once per path (see ReportMissingContent); LOAD_Quiet or LOAD_NoWarn skip it.
enum ELoadFlags : uint32
{
    LOAD_None = 0,
    LOAD_Quiet = 1u << 13,
    LOAD_NoWarn = 1u << 14,
};

// A native class or a loaded class by path; nullptr when not found or not a BaseClass.
UClass* StaticLoadClass(const UClass* BaseClass, UObject* Outer, const TCHAR* Path, const TCHAR* Filename = nullptr,
                        uint32 LoadFlags = LOAD_None);
// An object by path; a class path yields nothing (use StaticLoadClass).
UObject* StaticLoadObject(const UClass* Class, UObject* Outer, const TCHAR* Path, const TCHAR* Filename = nullptr,
                          uint32 LoadFlags = LOAD_None);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Path, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
    return Cast<T>(StaticLoadObject(T::StaticClass(), Outer, Path, Filename, LoadFlags));
}

template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Path, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
    return StaticLoadClass(T::StaticClass(), Outer, Path, Filename, LoadFlags);
}

// Objects by name inside Outer; with no outer, Name may be a path of outers ("Outer.Inner").
UObject* StaticFindObject(const UClass* Class, UObject* Outer, const TCHAR* Name);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name)
{
    if constexpr (std::is_same_v<T, UClass>)
        return UClass::FindClass(FString(Name));
    else if constexpr (std::is_same_v<T, UEnum>)
        return const_cast<UEnum*>(UEnum::Find(FString(Name)));
    else if constexpr (std::is_same_v<T, UScriptStruct>)
        return const_cast<UScriptStruct*>(UScriptStruct::Find(FString(Name)));
    else
        return Cast<T>(StaticFindObject(T::StaticClass(), Outer, Name));
}

#pragma once
// The loaded INI files by name ("Game", "GameUserSettings", "Engine"), each read on first use from
// Config/Default<Name>.ini with Saved/Config/<Name>.ini on top. Plain values:
//   FConfigCache::Get().GetInt(TEXT("/Script/Kelpmoor.WeatherSettings"), TEXT("Seed"), Seed, GGameIni);
// Reflected objects read the section named by their class path (see LoadObjectConfig).
#include "Engine/Config/ConfigFile.h"
#include "Engine/Core/Logging.h"
#include "Engine/Object/Class.h"

class UObject;

DECLARE_LOG_CATEGORY_EXTERN(LogConfig, Log, All);

// The names of the game's config files, for the File argument.
extern const TCHAR* GGameIni;
extern const TCHAR* GEngineIni;
extern const TCHAR* GGameUserSettingsIni;

class FConfigCache
{
public:
    static FConfigCache& Get();

    // The named file, loaded from its layers on first use.
    FConfigFile& FindOrLoad(const FString& File);
    // Config/Default<Name>.ini, then Saved/Config/<Name>.ini.
    static TArray<FString> GetLayerPaths(const FString& File);
    // (Re)loads File from the given layers, first to last (a missing layer is skipped).
    FConfigFile& LoadLayered(const FString& File, const TArray<FString>& Paths);
    // Forgets File; the next use reads its layers again.
    void Unload(const FString& File);
    // Reads the game's files now (start-up).
    void LoadGameConfig();

    // The last value of Key; false (Out untouched) when absent or, for numbers and bools, malformed.
    bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Out, const FString& File);
    bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Out, const FString& File);
    bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Out, const FString& File);
    bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Out, const FString& File);
    bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Out, const FString& File);
    // Every value of Key, in order; returns how many.
    int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out, const FString& File);
    const FConfigSection* GetSection(const TCHAR* Section, const FString& File);

    // In memory only, on top of the loaded layers.
    void SetString(const TCHAR* Section, const TCHAR* Key, const FString& Value, const FString& File);
    void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& File);
    void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& File);
    void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& File);
    void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, const FString& File);
    // Writes the keys set in memory on File into its saved layer (Saved/Config/<Name>.ini), keeping what
    // that file holds otherwise; true when the file was written (or nothing was set).
    bool Flush(const FString& File);

    // Sets every listed property of Object that Section holds. A value that does not parse leaves that
    // property as it was and logs one warning naming the file, section and key. Returns how many were set.
    // An empty Section means the class path ("/Script/Kelpmoor.WeatherSettings").
    int32 LoadObjectConfig(UObject* Object, const FString& File, const FString& Section = FString());
    // The same for a reflected record.
    int32 LoadStructConfig(const UStruct* Struct, void* Data, const FString& Section, const FString& File);
    // Writes every listed property of Object as Section of the file at Path, keeping its other sections.
    bool SaveObjectConfig(const UObject* Object, const FString& Path, const FString& Section = FString());

private:
    TMap<FString, FConfigFile> Files;
};

// The class default object: the constructor's defaults with the class's config applied (on first access).
template <typename T> const T* GetDefault()
{
    return T::StaticClass()->template GetDefaultObject<T>();
}

// The same object, for code that changes settings in memory (special builds, tests).
template <typename T> T* GetMutableDefault()
{
    return T::StaticClass()->template GetDefaultObject<T>();
}

template <typename T> const T* GetDefault(const UClass* Class)
{
    return Class ? static_cast<const T*>(Class->GetDefaultObject()) : nullptr;
}

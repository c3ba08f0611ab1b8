/*
 * Connects content paths to the loaders that answer them and to files on disk. Registration runs
 * during static initialization and hands the object layer one class loader and one object loader,
 * and the world one level loader. GetPackagePath is the gate for paths: it reduces a reference to
 * its package or returns an empty string, and the asset-name and file lookups both start from its
 * result. The folder override and the registered flag are shared state kept in function-local
 * statics.
 */
#include "Engine/Framework/ContentManager.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/DataAsset.h"
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"

namespace
{
FString& ContentDirOverride()
{
    static FString Dir;
    return Dir;
}

bool& LoadersRegistered()
{
    static bool bRegistered = false;
    return bRegistered;
}

// Built on first use, so it exists when RegisterAll runs during static initialization. Registering
// and unregistering both pass this one address.
FLevelFileLoader& LevelLoader()
{
    static FLevelFileLoader Loader;
    return Loader;
}

void RegisterAll()
{
    FContentLoaders::RegisterClassLoader([](const FString& Path) { return FBlueprintClassLoader::LoadClass(Path); });
    FContentLoaders::RegisterObjectLoader([](const UClass* Expected, const FString& Path) -> UObject* {
        if (Path.StartsWith(TEXT("/Engine/BasicShapes/"))) return FAssetManifest::Get().LoadBasicShape(Path);
        // The order decides who answers: a .table.json file is tried before an .asset.json file,
        // and the asset manifest gets whatever neither of them could load.
        if (UObject* Table = UDataTable::LoadTable(Path)) return Table;
        if (UObject* Asset = UDataAsset::LoadAsset(Expected, Path)) return Asset;
        return FAssetManifest::Get().LoadAsset(Expected, Path);
    });
    UWorld::RegisterLevelLoader(&LevelLoader());
    LoadersRegistered() = true;
}

// Classes register themselves at start-up; the content loaders do the same, so "/Game/" paths resolve
// in every program that links the engine.
const bool GContentLoadersAtStartUp = (RegisterAll(), true);
} // namespace

void FContentManager::EnsureRegistered()
{
    // The object layer's loaders can be reset (tests do): the built-in cube answers only while ours are in.
    if (LoadersRegistered() && FContentLoaders::LoadObject(UStaticMesh::StaticClass(), TEXT("/Engine/BasicShapes/Cube.Cube")))
        return;
    // Taken off first because RegisterAll registers the level loader again.
    UWorld::UnregisterLevelLoader(&LevelLoader());
    RegisterAll();
}

FString FContentManager::GetContentDir()
{
    const FString& Override = ContentDirOverride();
    if (Override.IsEmpty()) return FPaths::ProjectContentDir();
    // The slash matters because GetContentFile appends the relative path directly.
    return Override.EndsWith(TEXT("/")) ? Override : Override + TEXT("/");
}

void FContentManager::SetContentDirOverride(const FString& Dir)
{
    ContentDirOverride() = Dir;
    ResetCaches();
}

FString FContentManager::GetPackagePath(const FString& ObjectPath)
{
    FString Path = ObjectPath.TrimStartAndEnd().TrimQuotes();
    // Class'/Game/X.X' quoting.
    const int32 Quote = Path.Find(TEXT("'"));
    // For Class'/Game/X.X' the first quote is at index 5, so the text from index 6 up to the
    // closing quote remains: /Game/X.X.
    if (Quote != INDEX_NONE && Path.EndsWith(TEXT("'"))) Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
    if (!Path.StartsWith(TEXT("/Game/")) && !Path.StartsWith(TEXT("/Engine/"))) return FString();
    int32 Slash = INDEX_NONE;
    Path.FindLastChar('/', Slash);
    int32 Dot = INDEX_NONE;
    // Only a dot after the last slash starts an object name. /Game/A.B/C therefore stays whole,
    // while /Game/A/B.B_C becomes /Game/A/B.
    if (Path.FindLastChar('.', Dot) && Dot > Slash) Path = Path.Left(Dot);
    // Content paths name files below Content/: no way up or out of it.
    TArray<FString> Parts;
    Path.ParseIntoArray(Parts, TEXT("/"), true);
    for (const FString& Part : Parts)
        if (Part == TEXT("..") || Part == TEXT(".") || Part.Contains(TEXT("\\")) || Part.Contains(TEXT(":"))) return FString();
    // A root alone, such as /Game/, has one part and names no package.
    if (Parts.Num() < 2) return FString();
    return Path;
}

FString FContentManager::GetAssetName(const FString& ObjectPath)
{
    const FString Package = GetPackagePath(ObjectPath);
    int32 Slash = INDEX_NONE;
    return Package.FindLastChar('/', Slash) ? Package.RightChop(Slash + 1) : Package;
}

FString FContentManager::GetContentFile(const FString& ObjectPath, const FString& Extension)
{
    const FString Package = GetPackagePath(ObjectPath);
    if (!Package.StartsWith(TEXT("/Game/"))) return FString();
    // Drops the six characters of "/Game/": /Game/Vans/BP_Van with .class.json gives
    // Vans/BP_Van.class.json below the content folder.
    return GetContentDir() + Package.RightChop(6) + Extension;
}

void FContentManager::ResetCaches()
{
    FAssetManifest::Get().Reset();
    FSettingsTable::ResetCache();
}

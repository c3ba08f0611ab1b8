/*
 * Lists a content folder from the asset manifest's entries. A scan makes sure the manifest has
 * been read, and a listing turns its sorted package paths into FAssetData records.
 */
#include "Engine/Framework/AssetRegistry.h"

#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/ContentManager.h"

FSoftObjectPath FAssetData::GetSoftObjectPath() const
{
    return IsValid() ? FSoftObjectPath(PackageName.ToString() + TEXT(".") + AssetName.ToString()) : FSoftObjectPath();
}

IAssetRegistry& IAssetRegistry::Get()
{
    static IAssetRegistry Registry;
    return Registry;
}

void IAssetRegistry::ScanPathsSynchronous(const TArray<FString>& Paths, bool bForceRescan)
{
    // One read of the manifest files knows every folder; a forced rescan reads them again.
    if (bForceRescan) FAssetManifest::Get().Reset();
    FAssetManifest::Get().EnsureLoaded();
}

bool IAssetRegistry::GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssets, bool bRecursive) const
{
    // Records are appended, so whatever the caller already had in OutAssets stays in front.
    const TArray<FString> Packages = FAssetManifest::Get().GetPackagesInFolder(PackagePath.ToString(), bRecursive);
    for (const FString& Package : Packages)
    {
        FAssetData& Data = OutAssets.AddDefaulted_GetRef();
        Data.PackageName = FName(*Package);
        int32 Slash = INDEX_NONE;
        Package.FindLastChar('/', Slash);
        // For "/Game/Music/Rock/Drive_Rock" the last slash is at index 16, and Left(16) gives
        // "/Game/Music/Rock".
        Data.PackagePath = FName(*Package.Left(Slash));
        Data.AssetName = FName(*FContentManager::GetAssetName(Package));
        Data.AssetClass = FAssetManifest::Get().GetAssetClass(Package);
    }
    // An empty or unknown folder also returns true; callers must look at OutAssets.
    return true;
}

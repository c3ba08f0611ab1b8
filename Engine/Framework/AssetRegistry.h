#pragma once
// What the content holds, without loading it: every asset of a content folder with its name and class.
// The content is the asset manifest's entries, so a scan reads the manifest files (once) and a listing
// walks their paths.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/SoftObjectPtr.h"

class UClass;

struct FAssetData
{
    // "/Game/Music/Rock/Drive_Rock"
    FName PackageName;
    // "/Game/Music/Rock"
    FName PackagePath;
    // "Drive_Rock"
    FName AssetName;
    UClass* AssetClass = nullptr;

    bool IsValid() const { return !PackageName.IsNone(); }
    UClass* GetClass() const { return AssetClass; }
    // "/Game/Music/Rock/Drive_Rock.Drive_Rock"
    FSoftObjectPath GetSoftObjectPath() const;
};

class IAssetRegistry
{
public:
    static IAssetRegistry& Get();

    // Makes the folders' assets known before it returns.
    void ScanPathsSynchronous(const TArray<FString>& Paths, bool bForceRescan = false);
    // The assets directly in a folder, and with bRecursive in its sub-folders too, sorted by package.
    bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssets, bool bRecursive = false) const;
};

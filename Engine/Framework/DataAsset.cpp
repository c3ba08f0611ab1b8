/*
 * Reads a data asset from its JSON file, creating an object of the class the file names and
 * filling its reflected fields. Results are cached by package path, so the different spellings of
 * one path share an object. The cache holds weak pointers: an asset that has since been collected
 * is read from disk again.
 */
#include "Engine/Framework/DataAsset.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/ContentLoaders.h"

#include <nlohmann/json.hpp>

KP_IMPLEMENT_CLASS(UDataAsset)
KP_IMPLEMENT_CLASS(UPrimaryDataAsset)

UDataAsset* UDataAsset::LoadAsset(const UClass* ExpectedClass, const FString& Path)
{
    static TMap<FString, FWeakObjectPtr> Loaded;
    const FString File = FContentManager::GetContentFile(Path, TEXT(".asset.json"));
    if (File.IsEmpty()) return nullptr;
    const FString Package = FContentManager::GetPackagePath(Path);
    // Applied to cached and new assets alike. A mismatch returns nullptr to this caller, but the
    // asset stays cached for one that expects its real class.
    const auto Accept = [ExpectedClass](UDataAsset* Asset) -> UDataAsset* {
        return Asset && (!ExpectedClass || Asset->IsA(ExpectedClass)) ? Asset : nullptr;
    };
    if (FWeakObjectPtr* Found = Loaded.Find(Package))
        if (UDataAsset* Existing = Cast<UDataAsset>(Found->Get())) return Accept(Existing);

    // No warning here: the object loader tries this for any /Game/ path and moves on to the asset
    // manifest after nullptr.
    if (!IFileManager::Get().FileExists(*File)) return nullptr;
    FContentJson::FJson Json;
    FString Error;
    if (!FContentJson::LoadFile(File, Json, &Error) || !Json.is_object())
    {
        UE_LOG(LogEngine, Warning, TEXT("Data asset %s: %s"), *Package,
               Error.IsEmpty() ? TEXT("not a JSON object") : *Error);
        return nullptr;
    }
    // Only data-asset classes: a content file must not be able to make any other kind of object.
    const FString ClassName = FContentJson::ReadString(Json, "Class");
    UClass* Class = ClassName.IsEmpty() ? nullptr : UClass::FindClass(ClassName);
    if (!Class || !Class->IsChildOf(UDataAsset::StaticClass()) || Class->IsAbstract())
    {
        UE_LOG(LogEngine, Warning, TEXT("Data asset %s: \"%s\" is not a data asset class"), *Package, *ClassName);
        return nullptr;
    }
    UDataAsset* Asset = NewObject<UDataAsset>(nullptr, Class, FName(*FContentManager::GetAssetName(Package)),
                                              RF_Public | RF_Standalone);
    const auto Properties = Json.find("Properties");
    // Its references to other content (a portrait, a sound) are paths, loaded as the asset is read.
    const FRecordArchive::FScopedObjectPathResolver Resolver([](UClass* Class, const FString& Path) -> UObject* {
        return Path.StartsWith(TEXT("/Game/")) ? StaticLoadObject(Class, nullptr, *Path) : nullptr;
    });
    // Without Properties the asset keeps its class defaults. A failed read is only logged, and the
    // asset is still cached and returned.
    if (Properties != Json.end() && !FRecordArchive::FromJson(Asset, *Properties, &Error))
        UE_LOG(LogEngine, Warning, TEXT("Data asset %s: %s"), *Package, *Error);
    Loaded.Add(Package, FWeakObjectPtr(Asset));
    return Accept(Asset);
}

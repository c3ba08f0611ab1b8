/*
 * Turns an input asset path into an object, creating one when nothing could be loaded.
 * LoadOrCreate asks StaticLoadObject first and falls back to MakeFresh, while the registered
 * loader goes straight to MakeFresh for paths under /Game/. Both routes share one path-keyed table
 * of weak pointers, so they hand out the same object while it lives.
 */
#include "Engine/Input/InputAssetFallback.h"
#include "Engine/Core/Map.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Object/ContentLoaders.h"

namespace
{
TMap<FString, FWeakObjectPtr>& FreshAssets()
{
    // Allocated once and not deleted, so the table stays usable during static destruction.
    static auto* Assets = new TMap<FString, FWeakObjectPtr>();
    return *Assets;
}

bool IsInputAssetClass(const UClass* Class)
{
    return Class && (Class->IsChildOf(UInputAction::StaticClass()) || Class->IsChildOf(UInputMappingContext::StaticClass()));
}

// "/Game/Input/IA_Drive.IA_Drive" -> "IA_Drive"
FString AssetNameOf(const FString& Path)
{
    FString Name = Path;
    int32 Slash = INDEX_NONE;
    if (Name.FindLastChar('/', Slash)) Name = Name.RightChop(Slash + 1);
    int32 Dot = INDEX_NONE;
    if (Name.FindChar('.', Dot)) Name = Name.Left(Dot);
    // A path that ends in a slash, such as "/Game/Input/", leaves no name and gets this one.
    return Name.IsEmpty() ? FString(TEXT("InputAsset")) : Name;
}

UObject* MakeFresh(const UClass* Class, const FString& Path)
{
    // The table keeps nothing alive: if the object is gone, or does not fit Class, a new one is
    // made and stored under the path.
    if (FWeakObjectPtr* Found = FreshAssets().Find(Path))
    {
        UObject* Existing = Found->Get();
        if (Existing && Existing->IsA(Class)) return Existing;
    }
    UObject* Fresh = KpNewObject(const_cast<UClass*>(Class), nullptr, FName(*AssetNameOf(Path)), RF_Public);
    FreshAssets().Add(Path, FWeakObjectPtr(Fresh));
    return Fresh;
}
} // namespace

UObject* FInputAssetFallback::LoadOrCreate(const UClass* Class, const FString& Path)
{
    if (!IsInputAssetClass(Class) || Path.IsEmpty()) return nullptr;
    if (UObject* Loaded = StaticLoadObject(Class, nullptr, *Path)) return Loaded;
    return MakeFresh(Class, Path);
}

void FInputAssetFallback::RegisterMissingAssetLoader()
{
    static bool bRegistered = false;
    if (bRegistered) return;
    bRegistered = true;
    FContentLoaders::RegisterObjectLoader([](const UClass* ExpectedClass, const FString& Path) -> UObject*
    {
        if (!IsInputAssetClass(ExpectedClass) || !Path.StartsWith(TEXT("/Game/"))) return nullptr;
        return MakeFresh(ExpectedClass, Path);
    });
}

#pragma once
// Input assets by path: what the content loaders know, else a fresh named asset so the code that binds
// or adds it still runs. The same fresh asset comes back for the same path.
#include "Engine/Core/String.h"

class UClass;
class UObject;

class FInputAssetFallback
{
public:
    // Class is UInputAction or UInputMappingContext (or a subclass).
    static UObject* LoadOrCreate(const UClass* Class, const FString& Path);
    // Adds a content loader that answers unknown input-asset paths with fresh assets, so plain
    // LoadObject<UInputAction>(...) calls behave like LoadOrCreate. Register it after the loaders that
    // know real assets (loaders are asked in order). Registering twice does nothing.
    static void RegisterMissingAssetLoader();
};

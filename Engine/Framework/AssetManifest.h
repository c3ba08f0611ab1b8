#pragma once
// The asset manifest: what the game may know of its meshes (local bounds, sockets, material slots, LOD
// count), materials (parameters), textures (size), sounds (duration, looping, what
// their component's parameters do to pitch and volume; the sound's samples are a file beside its path), particle effects (their
// "Class", NiagaraSystem or ParticleSystem, and duration) and input assets. Read from
// Content/AssetManifest.json and every *.manifest.json below Content/, each an object of sections
// ("Meshes", "Materials", "Textures", "Sounds", "SoundClasses", "SoundMixes", "Effects", "InputActions",
// "InputMappingContexts") mapping
// asset paths to entries. A path with no entry loads as nothing.
#include "Engine/Core/String.h"

class UClass;
class UObject;

class FAssetManifest
{
public:
    static FAssetManifest& Get();

    // Reads the manifest files on first use.
    void EnsureLoaded();
    // Forgets the entries (read again on next use); loaded assets stay loaded.
    void Reset();
    // Adds the entries of one manifest document; false when it is not a manifest.
    bool AddManifestText(const FString& JsonText, FString* OutError = nullptr);

    bool HasAsset(const FString& Path);
    // The package paths of a section's entries ("Meshes", "Textures", "Materials" ...), sorted.
    TArray<FString> GetAssetPaths(const FString& Section);
    // The package paths of every entry in a content folder ("/Game/Music/Rock"), and with bRecursive in
    // its sub-folders too, sorted.
    TArray<FString> GetPackagesInFolder(const FString& Folder, bool bRecursive);
    // The class an entry makes (its section's, or the kind its "Class" names); nullptr without an entry.
    UClass* GetAssetClass(const FString& Path);
    // The asset, made from its entry on first load; nullptr when there is no entry or it is not an Expected.
    UObject* LoadAsset(const UClass* ExpectedClass, const FString& Path);
    // The package path ("/Game/Meshes/SM_Crate") of an asset this manifest made; empty for any other object.
    FString FindPackagePath(const UObject* Asset);
    // "/Engine/BasicShapes/Cube" (Sphere, Cylinder, Plane, Cone) as a static mesh; nullptr for other paths.
    UObject* LoadBasicShape(const FString& Path);

private:
    FAssetManifest() = default;
    bool bLoaded = false;
};

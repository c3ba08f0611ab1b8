#pragma once
// Where "/Game/..." paths live on disk and who answers them. Content/ mirrors the paths: a level
// "/Game/Levels/L_World" is Content/Levels/L_World.level.json, a blueprint class is a .class.json, a data
// table a .table.json, and meshes, materials, textures, sounds and input assets are entries of the
// asset manifests. The engine's basic shapes ("/Engine/BasicShapes/Cube" ...) are built in.
#include "Engine/Core/String.h"

class UClass;
class UObject;

class FContentManager
{
public:
    // Registers the content loaders with the object layer and the level-file loader with the world.
    // Runs at start-up; calling it again re-registers only when the loaders were reset since.
    static void EnsureRegistered();

    // Content/ of the project, or the folder a test set.
    static FString GetContentDir();
    static void SetContentDirOverride(const FString& Dir);

    // "/Game/Vans/BP_Van.BP_Van_C" and "/Game/Vans/BP_Van" -> "/Game/Vans/BP_Van"; "/Engine/..." likewise.
    // Empty for a path that is not a content path or tries to leave the content folder.
    static FString GetPackagePath(const FString& ObjectPath);
    // "BP_Van" for "/Game/Vans/BP_Van.BP_Van_C".
    static FString GetAssetName(const FString& ObjectPath);
    // The file of a /Game package with the given extension (".class.json"); empty when not a /Game path.
    static FString GetContentFile(const FString& ObjectPath, const FString& Extension);

    // Drops the cached manifests (tests that write manifest files call this).
    static void ResetCaches();
};

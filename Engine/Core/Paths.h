#pragma once
// The project's folders and path-string helpers. Paths use "/" and folders end in "/".
// KP_PROJECT_DIR and KP_SAVED_DIR in the environment move the project and its Saved folder.
#include "Engine/Core/String.h"
#include <initializer_list>

class FPaths
{
public:
    static FString ProjectDir();
    static FString ProjectSavedDir();
    static FString ProjectContentDir() { return ProjectDir() + "Content/"; }
    static FString ProjectConfigDir() { return ProjectDir() + "Config/"; }
    static FString ProjectLogDir() { return ProjectSavedDir() + "Logs/"; }
    static FString GeneratedConfigDir() { return ProjectSavedDir() + "Config/"; }
    static FString ProjectUserDir() { return ProjectDir(); }
    static FString RootDir() { return ProjectDir(); }
    static FString LaunchDir();

    // Joins parts with single "/" separators; empty parts are skipped.
    template <typename... Types> static FString Combine(const Types&... Parts)
    {
        return CombineList({FString(Parts)...});
    }
    static FString CombineList(std::initializer_list<FString> Parts);

    static FString GetCleanFilename(const FString& InPath);
    static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
    // Extension after the last dot of the file name ("sav"), with the dot when asked.
    static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
    // Folder part, without a trailing "/".
    static FString GetPath(const FString& InPath);
    static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
    static FString SetExtension(const FString& InPath, const FString& InNewExtension);

    static bool FileExists(const FString& InPath);
    static bool DirectoryExists(const FString& InPath);
    static bool IsRelative(const FString& InPath);
    // Backslashes to "/".
    static void NormalizeFilename(FString& InPath);
    // Also drops a trailing "/".
    static void NormalizeDirectoryName(FString& InPath);
    // Resolves "." and ".." segments; false when ".." would climb above the start.
    static bool CollapseRelativeDirectories(FString& InPath);
    // Absolute form of a path relative to the working folder, collapsed and normalised.
    static FString ConvertRelativePathToFull(const FString& InPath);
    static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
    // True when the full form of InPath lies inside InDirectory (or is it).
    static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);
    // Drops (or replaces) characters that cannot be part of a file name: / \ : * ? " < > | and controls.
    static FString MakeValidFileName(const FString& InString, char InReplacementChar = 0);
};

#pragma once
// File-system operations in the engine's names. Paths are plain UTF-8 strings, relative to the
// working folder unless absolute.
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Templates.h"

enum ECopyResult : uint32
{
    COPY_OK = 0,
    COPY_Fail = 1,
    COPY_Canceled = 2
};

class IFileManager
{
public:
    static IFileManager& Get();

    bool FileExists(const TCHAR* Filename) const;
    bool DirectoryExists(const TCHAR* InDirectory) const;
    // Size in bytes, or -1 when the file does not exist.
    int64 FileSize(const TCHAR* Filename) const;
    bool IsReadOnly(const TCHAR* Filename) const;
    bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue);
    // Creates the folder (and with Tree, every missing parent); true when it exists afterwards.
    bool MakeDirectory(const TCHAR* Path, bool Tree = false);
    // Deletes a file. A missing file is success unless RequireExists; a read-only file is only
    // deleted with EvenReadOnly.
    bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false);
    // Deletes an empty folder, or with Tree the folder and all it holds.
    bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false);
    // Copies Src to Dest, creating Dest's folder. Fails when Dest exists and !bReplace, or is
    // read-only and !bEvenIfReadOnly.
    uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool bReplace = true, bool bEvenIfReadOnly = false);
    // Renames Src to Dest (copying across file systems), creating Dest's folder.
    bool Move(const TCHAR* Dest, const TCHAR* Src, bool bReplace = true, bool bEvenIfReadOnly = false);
    // Clean file names (no folder) of the files in Directory, optionally with one extension
    // ("sav", ".sav" or "*.sav"), sorted by name.
    void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr) const;
    // Clean names matching a wildcard path such as "Saved/SaveGames/*.sav".
    void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Wildcard, bool bFiles, bool bDirectories) const;
    // Full paths under StartDirectory whose clean name matches Wildcard ("*", "*.json" ...).
    void FindFilesRecursive(TArray<FString>& FoundFiles, const TCHAR* StartDirectory, const TCHAR* Wildcard,
                            bool bFiles, bool bDirectories, bool bClearFileNames = true) const;
    // Calls Visitor(path, bIsDirectory) for each entry of Directory (sorted); it returns false to stop.
    bool IterateDirectory(const TCHAR* Directory, const TFunction<bool(const TCHAR*, bool)>& Visitor) const;
    // Last modification time (UTC), or FDateTime::MinValue() when missing.
    FDateTime GetTimeStamp(const TCHAR* Filename) const;
};

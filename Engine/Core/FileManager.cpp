/*
 * Queries, lists and changes files and folders through std::filesystem and POSIX calls, behind one
 * shared IFileManager instance. The find and iterate methods get their entries from ListDirectory,
 * so they share its sorted order and its treatment of a missing folder as empty. Copy and Move run
 * their refusal checks first, then create the target's folder through EnsureParent, which calls
 * back into MakeDirectory.
 */
#include "Engine/Core/FileManager.h"

#include "Engine/Core/Map.h"
#include "Engine/Core/Paths.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// '*' and '?' wildcards, without case.
bool WildcardMatch(const char* Pattern, const char* Name)
{
    if (!*Pattern)
        return !*Name;
    if (*Pattern == '*')
    {
        // Tries the rest of the pattern at each remaining position, including the end of the name,
        // so '*' can stand for nothing. With "*.txt" and "a.TXT", ".txt" fails against "a.TXT" and
        // then matches ".TXT".
        for (const char* N = Name;; ++N)
        {
            if (WildcardMatch(Pattern + 1, N))
                return true;
            if (!*N)
                return false;
        }
    }
    if (!*Name)
        return false;
    if (*Pattern != '?' && FChar::ToLower(*Pattern) != FChar::ToLower(*Name))
        return false;
    return WildcardMatch(Pattern + 1, Name + 1);
}

// Sorted entries of a folder (names only); empty when it does not exist.
TArray<TPair<FString, bool>> ListDirectory(const FString& Directory)
{
    TArray<TPair<FString, bool>> Entries;
    std::error_code Ec;
    fs::directory_iterator It(Directory.IsEmpty() ? fs::path(".") : fs::path(Directory.Std()), Ec);
    if (Ec)
        return Entries;
    for (const fs::directory_entry& Entry : It)
    {
        // With its own error code, an entry whose type cannot be read, such as a dangling link, is
        // listed as a file instead of throwing.
        std::error_code TypeEc;
        Entries.Add(TPair<FString, bool>(FString(Entry.path().filename().string()), Entry.is_directory(TypeEc)));
    }
    // The system returns entries in no fixed order. The comparison is by character code, so "B"
    // comes before "a".
    std::sort(Entries.begin(), Entries.end(), [](const auto& A, const auto& B) { return A.Key.Std() < B.Key.Std(); });
    return Entries;
}

bool EnsureParent(const TCHAR* Filename)
{
    const FString Dir = FPaths::GetPath(Filename);
    return Dir.IsEmpty() || IFileManager::Get().MakeDirectory(*Dir, true);
}
} // namespace

IFileManager& IFileManager::Get()
{
    static IFileManager Instance;
    return Instance;
}

bool IFileManager::FileExists(const TCHAR* Filename) const
{
    return Filename && FPaths::FileExists(Filename);
}

bool IFileManager::DirectoryExists(const TCHAR* InDirectory) const
{
    return InDirectory && FPaths::DirectoryExists(InDirectory);
}

int64 IFileManager::FileSize(const TCHAR* Filename) const
{
    if (!FileExists(Filename))
        return -1;
    std::error_code Ec;
    const auto Size = fs::file_size(Filename, Ec);
    return Ec ? -1 : static_cast<int64>(Size);
}

// By permission bits, not access(): the answer must not depend on running as root.
bool IFileManager::IsReadOnly(const TCHAR* Filename) const
{
    struct stat St;
    if (!Filename || stat(Filename, &St) != 0)
        return false;
    // Only the owner's write bit counts: 0644 is writable, 0444 is read-only. A missing file gives
    // false above, which lets WriteBytes go on to create it.
    return (St.st_mode & S_IWUSR) == 0;
}

bool IFileManager::SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue)
{
    std::error_code Ec;
    // The two directions are not symmetric: setting removes all three write bits, clearing
    // restores only the owner's. A file at 0664 becomes 0444 and then 0644.
    const fs::perms Write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (bNewReadOnlyValue)
        fs::permissions(Filename, Write, fs::perm_options::remove, Ec);
    else
        fs::permissions(Filename, fs::perms::owner_write, fs::perm_options::add, Ec);
    return !Ec;
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
    if (!Path || !*Path)
        return false;
    if (DirectoryExists(Path))
        return true;
    std::error_code Ec;
    if (Tree)
        fs::create_directories(Path, Ec);
    else
        fs::create_directory(Path, Ec);
    // Checks the outcome rather than Ec, so it also succeeds when another thread or process
    // created the folder first.
    return DirectoryExists(Path);
}

bool IFileManager::Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet)
{
    // A missing file counts as deleted unless RequireExists is set, but a folder of that name is a
    // failure.
    if (!FileExists(Filename))
        return !RequireExists && !DirectoryExists(Filename);
    if (IsReadOnly(Filename) && !EvenReadOnly)
        return false;
    // unlink needs write permission on the folder, not the file, so a read-only file needs no
    // permission change first.
    return unlink(Filename) == 0;
}

bool IFileManager::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
    if (!DirectoryExists(Path))
        return !RequireExists && !FileExists(Path);
    std::error_code Ec;
    // Without Tree, only an empty folder can be removed.
    if (Tree)
        fs::remove_all(Path, Ec);
    else
        fs::remove(Path, Ec);
    return !DirectoryExists(Path);
}

uint32 IFileManager::Copy(const TCHAR* Dest, const TCHAR* Src, bool bReplace, bool bEvenIfReadOnly)
{
    if (!FileExists(Src) || !Dest || !*Dest)
        return COPY_Fail;
    if (FileExists(Dest))
    {
        if (!bReplace)
            return COPY_Fail;
        if (IsReadOnly(Dest))
        {
            if (!bEvenIfReadOnly)
                return COPY_Fail;
            // The copy writes into the existing file, so its write bit must be set first.
            SetReadOnly(Dest, false);
        }
    }
    if (!EnsureParent(Dest))
        return COPY_Fail;
    std::error_code Ec;
    fs::copy_file(Src, Dest, fs::copy_options::overwrite_existing, Ec);
    return Ec ? COPY_Fail : COPY_OK;
}

bool IFileManager::Move(const TCHAR* Dest, const TCHAR* Src, bool bReplace, bool bEvenIfReadOnly)
{
    if (!Src || !Dest || !*Dest || (!FileExists(Src) && !DirectoryExists(Src)))
        return false;
    if (FileExists(Dest))
    {
        if (!bReplace)
            return false;
        // Unlike Copy, this leaves the old target's permissions alone, since rename replaces the
        // name without writing to that file.
        if (IsReadOnly(Dest) && !bEvenIfReadOnly)
            return false;
    }
    if (!EnsureParent(Dest))
        return false;
    // The fallback covers files only, so a folder that cannot be renamed fails. The original is
    // deleted only after the copy succeeded.
    if (std::rename(Src, Dest) == 0)
        return true;
    // Across file systems: copy, then remove the original.
    return FileExists(Src) && Copy(Dest, Src, bReplace, bEvenIfReadOnly) == COPY_OK && Delete(Src, true, true);
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension) const
{
    FString Ext = FileExtension ? FString(FileExtension) : FString();
    // "*.txt", ".txt" and "txt" all end up as ".txt"; "*" ends up empty, which accepts every file.
    if (Ext.StartsWith("*"))
        Ext.RightChopInline(1);
    if (!Ext.IsEmpty() && !Ext.StartsWith("."))
        Ext = "." + Ext;
    for (const auto& Entry : ListDirectory(Directory ? Directory : ""))
    {
        if (Entry.Value)
            continue;
        if (Ext.IsEmpty() || Ext == "." || Entry.Key.EndsWith(Ext))
            FoundFiles.Add(Entry.Key);
    }
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Wildcard, bool bFiles, bool bDirectories) const
{
    FString Path = Wildcard ? FString(Wildcard) : FString();
    FPaths::NormalizeFilename(Path);
    FString Pattern = FPaths::GetCleanFilename(Path);
    if (Pattern.IsEmpty())
        Pattern = "*";
    for (const auto& Entry : ListDirectory(FPaths::GetPath(Path)))
    {
        if ((Entry.Value ? bDirectories : bFiles) && WildcardMatch(*Pattern, *Entry.Key))
            FoundFiles.Add(Entry.Key);
    }
}

void IFileManager::FindFilesRecursive(TArray<FString>& FoundFiles, const TCHAR* StartDirectory, const TCHAR* Wildcard,
                                      bool bFiles, bool bDirectories, bool bClearFileNames) const
{
    // Clears only for the outer call; the recursion passes false so that results already collected
    // survive.
    if (bClearFileNames)
        FoundFiles.Reset();
    const FString Pattern = Wildcard && *Wildcard ? FString(Wildcard) : FString("*");
    const FString Start = StartDirectory ? FString(StartDirectory) : FString();
    for (const auto& Entry : ListDirectory(Start))
    {
        const FString Full = FPaths::Combine(Start, Entry.Key);
        if ((Entry.Value ? bDirectories : bFiles) && WildcardMatch(*Pattern, *Entry.Key))
            FoundFiles.Add(Full);
        // Descends whether or not the folder's own name matched, so "*.txt" still finds files
        // inside "maps".
        if (Entry.Value)
            FindFilesRecursive(FoundFiles, *Full, *Pattern, bFiles, bDirectories, false);
    }
}

bool IFileManager::IterateDirectory(const TCHAR* Directory, const TFunction<bool(const TCHAR*, bool)>& Visitor) const
{
    const FString Dir = Directory ? FString(Directory) : FString();
    if (!DirectoryExists(*Dir))
        return false;
    // The listing is complete before the first visit, so a Visitor may delete entries without
    // disturbing the walk. A false result means a missing folder or a Visitor that stopped early.
    for (const auto& Entry : ListDirectory(Dir))
    {
        if (!Visitor(*FPaths::Combine(Dir, Entry.Key), Entry.Value))
            return false;
    }
    return true;
}

FDateTime IFileManager::GetTimeStamp(const TCHAR* Filename) const
{
    struct stat St;
    if (!Filename || stat(Filename, &St) != 0)
        return FDateTime::MinValue();
    // Adds the sub-second part, converted from nanoseconds to ticks, so that two writes within one
    // second can still be told apart.
    return FDateTime::FromUnixTimestamp(St.st_mtim.tv_sec) +
           FTimespan(St.st_mtim.tv_nsec / ETimespan::NanosecondsPerTick);
}

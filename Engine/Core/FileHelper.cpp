/*
 * Loads whole files into strings, arrays or lines, and saves them either in place or through a
 * temp file renamed over the target. The loaders read through ReadAll into a local buffer and
 * replace the caller's result only once the read has succeeded. Plain saves go through WriteBytes,
 * which applies the write flags. Atomic saves go through WriteBytesAtomic, which keeps its temp
 * path in a process-wide set while it works; RemoveStaleAtomicTempFiles consults that set and the
 * process id in the temp name to tell abandoned files from active ones.
 */
#include "Engine/Core/FileHelper.h"

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool ReadAll(const TCHAR* Filename, std::string& Out)
{
    if (!Filename || !*Filename)
        return false;
    const int Fd = open(Filename, O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode))
    {
        close(Fd);
        return false;
    }
    Out.clear();
    // The size is only an allocation hint: the loop reads until read returns 0, so a file that
    // grows or shrinks meanwhile is still taken to its actual end.
    Out.reserve(static_cast<size_t>(St.st_size));
    char Buffer[65536];
    for (;;)
    {
        const ssize_t N = read(Fd, Buffer, sizeof(Buffer));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
        {
            close(Fd);
            return false;
        }
        if (N == 0)
            break;
        Out.append(Buffer, static_cast<size_t>(N));
    }
    close(Fd);
    return true;
}

bool WriteFd(int Fd, const char* Data, size_t Size)
{
    // write may take fewer bytes than asked: if 6 of 10 go out, Data advances by 6 and the next
    // call gets 4. A Size of 0 succeeds without writing.
    while (Size > 0)
    {
        const ssize_t N = write(Fd, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Data += N;
        Size -= static_cast<size_t>(N);
    }
    return true;
}

void MakeParentDirectory(const TCHAR* Filename)
{
    const FString Dir = FPaths::GetPath(Filename);
    if (!Dir.IsEmpty())
        IFileManager::Get().MakeDirectory(*Dir, true);
}

bool WriteBytes(const TCHAR* Filename, const char* Data, size_t Size, uint32 Flags)
{
    if (!Filename || !*Filename)
        return false;
    IFileManager& FM = IFileManager::Get();
    if ((Flags & FILEWRITE_NoReplaceExisting) && FM.FileExists(Filename))
        return false;
    if (FM.IsReadOnly(Filename))
    {
        if (!(Flags & FILEWRITE_EvenIfReadOnly))
            return false;
        FM.SetReadOnly(Filename, false);
    }
    MakeParentDirectory(Filename);
    const int Mode = O_WRONLY | O_CREAT | O_CLOEXEC | ((Flags & FILEWRITE_Append) ? O_APPEND : O_TRUNC);
    const int Fd = open(Filename, Mode, 0644);
    if (Fd < 0)
        return false;
    const bool bWritten = WriteFd(Fd, Data, Size);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; an error from close also fails the save.
    return close(Fd) == 0 && bWritten;
}

// The temp files this process is writing right now: a sweep for stale ones never touches them.
struct FAtomicWritesInFlight
{
    std::mutex Lock;
    std::set<std::string> Paths;

    static FAtomicWritesInFlight& Get()
    {
        // Never deleted, so a write running during static destruction still finds a live set.
        static FAtomicWritesInFlight* Writes = new FAtomicWritesInFlight();
        return *Writes;
    }
    void Add(const std::string& Path)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Paths.insert(Path);
    }
    void Remove(const std::string& Path)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Paths.erase(Path);
    }
    bool Contains(const std::string& Path)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        return Paths.count(Path) > 0;
    }
};

// "<target>.tmp<pid>_<n>": the process id that wrote it, or -1 when Name is not such a temp file.
long AtomicTempWriterPid(const std::string& Name)
{
    // Searches from the end because the target's own name may contain ".tmp". A marker at index 0
    // leaves no target name and is refused.
    const size_t Tmp = Name.rfind(".tmp");
    if (Tmp == std::string::npos || Tmp == 0)
        return -1;
    const char* P = Name.c_str() + Tmp + 4;
    const char* PidStart = P;
    while (*P >= '0' && *P <= '9')
        ++P;
    // At most nine digits, so the value fits a 32-bit process id. "a.dat.tmp412_7" yields 412;
    // "a.dat.tmp_7" and "a.dat.tmp412" yield -1.
    if (P == PidStart || P - PidStart > 9 || *P != '_')
        return -1;
    const char* CountStart = ++P;
    while (*P >= '0' && *P <= '9')
        ++P;
    if (P == CountStart || *P)
        return -1;
    return std::strtol(PidStart, nullptr, 10);
}

// Temp file beside the target, flushed to disk, then renamed over it. On any failure the temp file
// goes and the old target is untouched.
bool WriteBytesAtomic(const TCHAR* Filename, const char* Data, size_t Size)
{
    if (!Filename || !*Filename)
        return false;
    MakeParentDirectory(Filename);
    static std::atomic<uint32> Counter{0};
    const FString Temp = FString::Printf("%s.tmp%d_%u", Filename, static_cast<int>(getpid()), Counter.fetch_add(1));
    FAtomicWritesInFlight& InFlight = FAtomicWritesInFlight::Get();
    // Registered before the file exists; the other way round, a sweep on another thread could find
    // the file unlisted and delete it.
    InFlight.Add(Temp.Std());
    const int Fd = open(*Temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (Fd < 0)
    {
        InFlight.Remove(Temp.Std());
        return false;
    }
    bool bOk = WriteFd(Fd, Data, Size);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content. A failure skips the later steps except close, which runs regardless.
    bOk = bOk && fsync(Fd) == 0;
    bOk = (close(Fd) == 0) && bOk;
    bOk = bOk && rename(*Temp, Filename) == 0;
    if (!bOk)
        unlink(*Temp);
    InFlight.Remove(Temp.Std());
    if (!bOk)
        return false;
    // Make the rename itself durable.
    FString Dir = FPaths::GetPath(Filename);
    if (Dir.IsEmpty())
        Dir = ".";
    // The target is already replaced here, so failing to open or sync the folder does not change
    // the result.
    const int DirFd = open(*Dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DirFd >= 0)
    {
        fsync(DirFd);
        close(DirFd);
    }
    return true;
}

void DropBom(std::string& Text)
{
    if (Text.size() >= 3 && static_cast<unsigned char>(Text[0]) == 0xEF &&
        static_cast<unsigned char>(Text[1]) == 0xBB && static_cast<unsigned char>(Text[2]) == 0xBF)
    {
        Text.erase(0, 3);
    }
}
} // namespace

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
    std::string Text;
    if (!ReadAll(Filename, Text))
        return false;
    DropBom(Text);
    Result = FString(std::move(Text));
    return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
    std::string Bytes;
    if (!ReadAll(Filename, Bytes))
        return false;
    Result.Reset();
    Result.insert(Result.end(), Bytes.begin(), Bytes.end());
    return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
    std::string Text;
    if (!ReadAll(Filename, Text))
        return false;
    DropBom(Text);
    Result.Reset();
    size_t Start = 0;
    // "a\r\n\nb\n" gives "a", "" and "b": Start goes 0, 3, 4, then 6, which equals the size and
    // ends the loop without an entry for the final newline.
    while (Start < Text.size())
    {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        size_t LineEnd = End;
        // The LineEnd > Start test keeps an empty line from inspecting a byte that belongs to the
        // previous line or lies before the text.
        if (LineEnd > Start && Text[LineEnd - 1] == '\r')
            --LineEnd;
        Result.Add(FString(Text.substr(Start, LineEnd - Start)));
        Start = End + 1;
    }
    return true;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
                                   IFileManager* FileManager, uint32 WriteFlags)
{
    // When appending, the mark could land in the middle of the file, so it is left out.
    if (EncodingOptions == EEncodingOptions::ForceUTF8 && !(WriteFlags & FILEWRITE_Append))
    {
        const std::string WithBom = "\xEF\xBB\xBF" + String.Std();
        return WriteBytes(Filename, WithBom.data(), WithBom.size(), WriteFlags);
    }
    return WriteBytes(Filename, String.Std().data(), String.Std().size(), WriteFlags);
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager,
                                  uint32 WriteFlags)
{
    return WriteBytes(Filename, reinterpret_cast<const char*>(Array.data()), Array.size(), WriteFlags);
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename)
{
    std::string Text;
    for (const FString& Line : Lines)
    {
        Text += Line.Std();
        Text += '\n';
    }
    return WriteBytes(Filename, Text.data(), Text.size(), FILEWRITE_None);
}

bool FFileHelper::SaveStringToFileAtomic(const FString& String, const TCHAR* Filename)
{
    return WriteBytesAtomic(Filename, String.Std().data(), String.Std().size());
}

bool FFileHelper::SaveArrayToFileAtomic(const TArray<uint8>& Array, const TCHAR* Filename)
{
    return WriteBytesAtomic(Filename, reinterpret_cast<const char*>(Array.data()), Array.size());
}

int32 FFileHelper::RemoveStaleAtomicTempFiles(const TCHAR* Directory)
{
    if (!Directory || !*Directory)
        return 0;
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, Directory, nullptr);
    const long Self = static_cast<long>(getpid());
    int32 Removed = 0;
    for (const FString& Name : Names)
    {
        const long Pid = AtomicTempWriterPid(Name.Std());
        // Zero is skipped along with -1 because kill with pid 0 addresses the caller's whole
        // process group, not one process.
        if (Pid <= 0)
            continue;
        const FString Path = FPaths::Combine(FString(Directory), Name);
        // Under our own id, a file missing from the set was left by an earlier process that had
        // the same id. For other ids, signal 0 delivers nothing and only tests existence; EPERM
        // means the process exists but may not be signalled, so its file stays.
        if (Pid == Self ? FAtomicWritesInFlight::Get().Contains(Path.Std())
                        : (kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM))
            continue; // a write that is still going on, here or in another live process
        if (unlink(*Path) == 0)
            ++Removed;
    }
    return Removed;
}

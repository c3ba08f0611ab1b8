#pragma once
// Whole-file reads and writes. Writes create the target's folder. The atomic forms write a temporary
// file beside the target, flush it to disk and rename it over the target, so a reader (or a crash)
// sees the old file or the new one, never a torn one.
#include "Engine/Core/String.h"

class IFileManager;

// Flags for the plain (non-atomic) writes.
enum EFileWrite : uint32
{
    FILEWRITE_None = 0x00,
    FILEWRITE_NoFail = 0x01,
    FILEWRITE_NoReplaceExisting = 0x02,
    FILEWRITE_EvenIfReadOnly = 0x04,
    FILEWRITE_Append = 0x08,
    FILEWRITE_AllowRead = 0x10,
    FILEWRITE_Silent = 0x20
};

class FFileHelper
{
public:
    enum class EEncodingOptions
    {
        AutoDetect,
        ForceAnsi,
        ForceUnicode,
        ForceUTF8,
        ForceUTF8WithoutBOM
    };
    enum class EHashOptions
    {
        None = 0
    };

    // The file's text; a UTF-8 byte-order mark is dropped.
    static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
                                 uint32 ReadFlags = 0);
    static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);
    // One string per line ("\n" or "\r\n"), empty lines kept; no entry after a final newline.
    static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

    // UTF-8; ForceUTF8 also writes a byte-order mark.
    static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
                                 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
                                 IFileManager* FileManager = nullptr, uint32 WriteFlags = 0);
    static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = nullptr,
                                uint32 WriteFlags = 0);
    // Lines joined with "\n", each followed by one.
    static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename);

    static bool SaveStringToFileAtomic(const FString& String, const TCHAR* Filename);
    static bool SaveArrayToFileAtomic(const TArray<uint8>& Array, const TCHAR* Filename);
    // Removes the temp files that atomic writes into Directory left behind when their process died
    // mid-write ("<target>.tmp<pid>_<n>"); never one that a write of this or another live process
    // still owns. Returns how many went.
    static int32 RemoveStaleAtomicTempFiles(const TCHAR* Directory);
};

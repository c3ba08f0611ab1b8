/*
 * Works out the project's folders and edits paths as text. ProjectDir and ProjectSavedDir read the
 * environment on each call, so a changed variable takes effect at the next one. The splitting
 * functions share LastSlash and ExtensionDot, so they agree on where a file name and its extension
 * begin. ConvertRelativePathToFull joins a relative path to a base and collapses the result, and
 * IsUnderDirectory compares two paths treated that way.
 */
#include "Engine/Core/Paths.h"

#include "Engine/Core/PlatformMisc.h"
#include <filesystem>
#include <vector>

#ifndef KP_PROJECT_DIR
#define KP_PROJECT_DIR "."
#endif

namespace {
FString WithTrailingSlash(FString Dir)
{
    FPaths::NormalizeFilename(Dir);
    // An empty path stays empty; a slash added to it would name the root.
    if (!Dir.IsEmpty() && !Dir.EndsWith("/"))
        Dir += "/";
    return Dir;
}

int32 LastSlash(const FString& Path)
{
    const size_t Pos = Path.Std().find_last_of("/\\");
    return Pos == std::string::npos ? INDEX_NONE : static_cast<int32>(Pos);
}

// Index of the extension's dot in the file-name part, or INDEX_NONE.
int32 ExtensionDot(const FString& Path)
{
    const size_t Dot = Path.Std().find_last_of('.');
    if (Dot == std::string::npos)
        return INDEX_NONE;
    const int32 Slash = LastSlash(Path);
    // A dot before the last slash belongs to a folder: "a.b/file" has its dot at 1 and its slash
    // at 3, so there is no extension.
    return static_cast<int32>(Dot) > Slash ? static_cast<int32>(Dot) : INDEX_NONE;
}
} // namespace

FString FPaths::ProjectDir()
{
    const FString FromEnv = FPlatformMisc::GetEnvironmentVariable("KP_PROJECT_DIR");
    return WithTrailingSlash(FromEnv.IsEmpty() ? FString(KP_PROJECT_DIR) : FromEnv);
}

FString FPaths::ProjectSavedDir()
{
    const FString FromEnv = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
    return FromEnv.IsEmpty() ? ProjectDir() + "Saved/" : WithTrailingSlash(FromEnv);
}

FString FPaths::LaunchDir()
{
    // With an error code, a failure gives an empty path instead of an exception.
    std::error_code Ec;
    return WithTrailingSlash(FString(std::filesystem::current_path(Ec).string()));
}

// Drops at most one slash per join: "a/", "/b" and "c" give "a/b/c". A leading slash on the first
// part is kept, so the result can be absolute.
FString FPaths::CombineList(std::initializer_list<FString> Parts)
{
    std::string Out;
    for (const FString& Part : Parts)
    {
        if (Part.IsEmpty())
            continue;
        const std::string& P = Part.Std();
        if (Out.empty())
        {
            Out = P;
        }
        else if (Out.back() == '/')
        {
            Out += P[0] == '/' ? P.substr(1) : P;
        }
        else
        {
            Out += P[0] == '/' ? P : "/" + P;
        }
    }
    return FString(std::move(Out));
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
    // Relies on INDEX_NONE being -1: without a slash the sum is 0 and the whole string is kept.
    return InPath.RightChop(LastSlash(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
    const FString Name = bRemovePath ? GetCleanFilename(InPath) : InPath;
    // Only the last extension goes: "x.tar.gz" becomes "x.tar".
    const int32 Dot = ExtensionDot(Name);
    return Dot == INDEX_NONE ? Name : Name.Left(Dot);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
    const int32 Dot = ExtensionDot(InPath);
    if (Dot == INDEX_NONE)
        return FString();
    return InPath.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& InPath)
{
    const int32 Slash = LastSlash(InPath);
    return Slash == INDEX_NONE ? FString() : InPath.Left(Slash);
}

// Replaces an extension but does not add one; SetExtension adds one where there is none.
FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
    const int32 Dot = ExtensionDot(InPath);
    if (Dot == INDEX_NONE)
        return InPath;
    return SetExtension(InPath, InNewExtension);
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
    const int32 Dot = ExtensionDot(InPath);
    const FString Stem = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
    if (InNewExtension.IsEmpty())
        return Stem;
    return Stem + (InNewExtension.StartsWith(".") ? InNewExtension : "." + InNewExtension);
}

bool FPaths::FileExists(const FString& InPath)
{
    std::error_code Ec;
    return std::filesystem::is_regular_file(InPath.Std(), Ec);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
    std::error_code Ec;
    return std::filesystem::is_directory(InPath.Std(), Ec);
}

bool FPaths::IsRelative(const FString& InPath)
{
    return InPath.IsEmpty() || (InPath[0] != '/' && InPath[0] != '\\');
}

void FPaths::NormalizeFilename(FString& InPath)
{
    for (char& C : InPath.Std())
    {
        if (C == '\\')
            C = '/';
    }
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
    NormalizeFilename(InPath);
    // The length test keeps "/" itself, which would otherwise become an empty, relative path.
    while (InPath.Len() > 1 && InPath.EndsWith("/"))
        InPath.LeftChopInline(1);
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
    NormalizeFilename(InPath);
    // S refers to InPath's own text, so InPath must not be assigned until the loop is done.
    const std::string& S = InPath.Std();
    const bool bAbsolute = !S.empty() && S[0] == '/';
    const bool bTrailing = S.size() > 1 && S.back() == '/';
    std::vector<std::string> Parts;
    size_t Start = 0;
    bool bClimbedOut = false;
    // Walks the segments between slashes; "a/./b/../c" leaves "a" and "c". Empty segments are
    // dropped, so doubled slashes merge.
    while (Start <= S.size())
    {
        size_t End = S.find('/', Start);
        if (End == std::string::npos)
            End = S.size();
        const std::string Part = S.substr(Start, End - Start);
        if (Part == "..")
        {
            if (!Parts.empty() && Parts.back() != "..")
                Parts.pop_back();
            else if (bAbsolute)
                bClimbedOut = true;
            else
            {
                Parts.push_back(Part);
                bClimbedOut = true;
            }
        }
        else if (!Part.empty() && Part != ".")
        {
            Parts.push_back(Part);
        }
        Start = End + 1;
    }
    // InPath keeps its normalised but uncollapsed text here. "a/../../b" ends this way: the first
    // ".." removes "a" and the second has nothing left to remove.
    if (bClimbedOut)
        return false;
    std::string Out = bAbsolute ? "/" : "";
    for (size_t I = 0; I < Parts.size(); ++I)
    {
        if (I)
            Out += '/';
        Out += Parts[I];
    }
    // Without the Parts test "a/../" would turn from an empty path into "/", the root.
    if (bTrailing && !Parts.empty())
        Out += '/';
    InPath = FString(std::move(Out));
    return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
    return ConvertRelativePathToFull(LaunchDir(), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
    FString Path = InPath;
    NormalizeFilename(Path);
    FString Full = IsRelative(Path) ? Combine(BasePath, Path) : Path;
    FString Collapsed = Full;
    // A ".." above the root stays at the root, as the file system resolves it.
    if (!CollapseRelativeDirectories(Collapsed))
    {
        std::error_code Ec;
        Collapsed = FString(std::filesystem::weakly_canonical(Full.Std(), Ec).lexically_normal().string());
    }
    return Collapsed;
}

bool FPaths::IsUnderDirectory(const FString& InPath, const FString& InDirectory)
{
    FString Path = ConvertRelativePathToFull(InPath);
    FString Dir = ConvertRelativePathToFull(InDirectory);
    NormalizeDirectoryName(Path);
    NormalizeDirectoryName(Dir);
    // Adding a slash to "/" below would give "//", which no collapsed path starts with.
    if (Dir == "/")
        return true;
    // The added slash stops "/a/bc" from counting as inside "/a/b".
    return Path.Equals(Dir) || Path.StartsWith(Dir + "/", ESearchCase::CaseSensitive);
}

FString FPaths::MakeValidFileName(const FString& InString, char InReplacementChar)
{
    std::string Out;
    for (char C : InString.Std())
    {
        // The cast matters where char is signed: UTF-8 bytes above 127 would be negative and pass
        // for control characters.
        const bool bInvalid =
            static_cast<unsigned char>(C) < 32 || std::string_view("/\\:*?\"<>|").find(C) != std::string_view::npos;
        if (!bInvalid)
            Out += C;
        else if (InReplacementChar)
            Out += InReplacementChar;
    }
    return FString(std::move(Out));
}

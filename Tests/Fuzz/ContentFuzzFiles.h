#pragma once
// Content files for the fuzz targets that load through the game's own path lookup: the input is
// written as a file of a content folder of the fuzzer's own, then loaded by path as the game does.
#include "FuzzSupport.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ContentManager.h"

namespace KelpmoorFuzz
{
// Points the content loaders at the fuzzer's folder (once) and writes Text as the file RelativePath.
inline FString WriteContentFile(const FString& RelativePath, const std::string& Text)
{
    static const FString Dir = [] {
        const FString Content = FPaths::Combine(ScratchDir(), TEXT("Content"));
        IFileManager::Get().MakeDirectory(*Content, true);
        FContentManager::SetContentDirOverride(Content);
        return Content;
    }();
    const FString File = FPaths::Combine(Dir, RelativePath);
    TArray<uint8> Bytes;
    Bytes.Append(reinterpret_cast<const uint8*>(Text.data()), int32(Text.size()));
    FFileHelper::SaveArrayToFile(Bytes, *File);
    return File;
}
} // namespace KelpmoorFuzz

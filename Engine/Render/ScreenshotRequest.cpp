/*
 * Keeps one pending screenshot request in static state and turns it into a PNG file.
 * RequestScreenshot settles the file name and registers a ticker callback; WritePendingScreenshot
 * takes the request, clears it and writes either the caller's pixels or a generated gradient. A
 * request made while another is pending replaces the earlier name and UI flag, so one file comes
 * out.
 */
#include "Engine/Render/ScreenshotRequest.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Render/PngWriter.h"
#include "Engine/Render/ViewportState.h"

DEFINE_LOG_CATEGORY_STATIC(LogScreenshot, Log, All);

bool FScreenshotRequest::bRequested = false;
bool FScreenshotRequest::bShowUI = false;
FString FScreenshotRequest::Filename;
FString FScreenshotRequest::LastWritten;

FString FScreenshotRequest::GetScreenshotDir()
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), FString(TEXT("Screenshots"))) + TEXT("/");
}

FString FScreenshotRequest::GenerateNextBitmapFilename(const FString& BaseNameWithPath)
{
    for (int32 Index = 0; Index < 100000; ++Index)
    {
        const FString Candidate = FString::Printf(TEXT("%s%05d.png"), *BaseNameWithPath, Index);
        // Gaps are reused: with Shot00000.png and Shot00002.png on disk, the base name Shot yields
        // Shot00001.png.
        if (!FPaths::FileExists(Candidate))
            return Candidate;
    }
    return FString::Printf(TEXT("%s99999.png"), *BaseNameWithPath);
}

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix)
{
    FString Name = InFilename.IsEmpty() ? FString(TEXT("ScreenShot")) : InFilename;
    if (FPaths::IsRelative(Name))
        Name = GetScreenshotDir() + Name;
    // The extension comes off first so that the number lands before it: Shot.png with a suffix
    // becomes Shot00000.png.
    if (Name.EndsWith(TEXT(".png")))
        Name = Name.LeftChop(4);
    Filename = (InFilename.IsEmpty() || bAddFilenameSuffix) ? GenerateNextBitmapFilename(Name) : Name + TEXT(".png");
    bShowUI = bInShowUI;
    // While a request is pending only the name and flag change; no second callback is added.
    if (!bRequested)
    {
        // Written at the end of the frame in which it was asked for.
        FTSTicker::GetCoreTicker().AddTicker(TEXT("Screenshot"), 0.f,
                                             [](float)
                                             {
                                                 if (bRequested && !bBackendWrites)
                                                     WritePendingScreenshot();
                                                 // Returning false keeps the callback from running
                                                 // again.
                                                 return false;
                                             });
    }
    bRequested = true;
}

void FScreenshotRequest::Reset()
{
    bRequested = false;
    Filename.Reset();
}

void FScreenshotRequest::MakeHeadlessFrame(int32 Width, int32 Height, TArray<FColor>& OutPixels)
{
    OutPixels.SetNum(size_t(FMath::Max(Width, 0)) * size_t(FMath::Max(Height, 0)));
    for (int32 Y = 0; Y < Height; ++Y)
    {
        // T runs from 0 at the top row to 1 at the bottom; a single row takes 0, which avoids
        // dividing by zero. With Height 5, rows 0 and 1 are sky, and row 1 (T = 0.25) gets red
        // 132.
        const float T = Height > 1 ? float(Y) / float(Height - 1) : 0.f;
        // Sky above the horizon line, ground below it.
        const FColor Row = T < 0.5f ? FColor(uint8(110 + 90 * T), uint8(160 + 60 * T), 235, 255) : FColor(96, 110, 84, 255);
        for (int32 X = 0; X < Width; ++X)
            OutPixels[size_t(Y) * size_t(Width) + size_t(X)] = Row;
    }
}

FString FScreenshotRequest::WritePendingScreenshot(const TArray<FColor>* Pixels, int32 Width, int32 Height)
{
    if (!bRequested)
        return FString();
    // Copied because Reset empties Filename. Clearing before the write also means that a failed
    // write is not tried again.
    const FString Target = Filename;
    Reset();
    TArray<FColor> Headless;
    if (!Pixels)
    {
        // Without pixels the caller's Width and Height are ignored.
        Width = FViewportState::Get().Size.X;
        Height = FViewportState::Get().Size.Y;
        MakeHeadlessFrame(Width, Height, Headless);
        Pixels = &Headless;
    }
    if (!FPngWriter::WriteFile(Target, Width, Height, *Pixels))
    {
        UE_LOG(LogScreenshot, Warning, TEXT("Could not write screenshot %s"), *Target);
        return FString();
    }
    UE_LOG(LogScreenshot, Log, TEXT("Screenshot written to %s"), *Target);
    LastWritten = Target;
    return Target;
}

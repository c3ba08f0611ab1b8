#pragma once
// Screenshot requests: a request names the file (by default the next free "ScreenShot00000.png" under
// Saved/Screenshots/), and the frame is written as a PNG of the viewport size when the frame ends (the
// core ticker runs the pending request; the window back end may write it sooner with real pixels).
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"

class FScreenshotRequest
{
public:
    static void RequestScreenshot(bool bInShowUI) { RequestScreenshot(FString(), bInShowUI, true); }
    // A relative filename is taken under the screenshot folder; ".png" is added when missing. With
    // bAddFilenameSuffix the next free five-digit number is appended to the name.
    static void RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix);
    static bool IsScreenshotRequested() { return bRequested; }
    static const FString& GetFilename() { return Filename; }
    static bool ShouldShowUI() { return bShowUI; }
    // Drops a pending request.
    static void Reset();

    // Writes the pending request, from Pixels when given (Width x Height) or else a headless frame of
    // the viewport size. Returns the file written, empty when nothing was pending or the write failed.
    static FString WritePendingScreenshot(const TArray<FColor>* Pixels = nullptr, int32 Width = 0, int32 Height = 0);
    static const FString& GetLastWrittenFilename() { return LastWritten; }
    // While set, the frame-end ticker leaves pending requests to the window back end, which writes
    // them with the pixels it drew.
    static void SetBackendWritesFrames(bool bInBackendWrites) { bBackendWrites = bInBackendWrites; }
    // A back end draws real frames (a window): only then is a screenshot a picture of the game.
    static bool IsBackendWritingFrames() { return bBackendWrites; }

    // "<Folder>/<BaseName>NNNNN.png" with the lowest number not yet taken.
    static FString GenerateNextBitmapFilename(const FString& BaseNameWithPath);
    // Saved/Screenshots/
    static FString GetScreenshotDir();
    // The image the headless back end draws for a frame: a sky-to-ground gradient.
    static void MakeHeadlessFrame(int32 Width, int32 Height, TArray<FColor>& OutPixels);

private:
    static bool bRequested;
    static bool bShowUI;
    static FString Filename;
    static FString LastWritten;
    static inline bool bBackendWrites = false;
};

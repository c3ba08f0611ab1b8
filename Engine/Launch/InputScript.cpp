#include "Engine/Launch/InputScript.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Input/Key.h"
#include "Engine/Render/ScreenshotRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

bool FInputScript::Load(const FString& Path, FString& OutError)
{
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Path))
    {
        OutError = FString::Printf("cannot read %s", *Path);
        return false;
    }
    return Parse(Text, OutError);
}

bool FInputScript::Parse(const FString& Text, FString& OutError)
{
    Steps.Empty();
    Next = 0;
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines, false);
    for (int32 Index = 0; Index < Lines.Num(); ++Index)
    {
        const FString Line = Lines[Index].TrimStartAndEnd();
        if (Line.IsEmpty() || Line.StartsWith(TEXT("#"))) continue;
        auto Fail = [&](const TCHAR* Why) {
            OutError = FString::Printf("line %d \"%s\": %s", Index + 1, *Line, Why);
            Steps.Empty();
            return false;
        };
        FString FrameText, Rest;
        if (!Line.Split(TEXT(" "), &FrameText, &Rest)) return Fail(TEXT("a frame and a step are needed"));
        errno = 0;
        char* End = nullptr;
        const long long Frame = std::strtoll(*FrameText, &End, 10);
        if (errno != 0 || !End || *End != '\0' || Frame < 0) return Fail(TEXT("the frame is not a whole number"));
        Rest.TrimStartAndEndInline();
        FStep Step;
        Step.Frame = Frame;
        FString Word, Argument;
        if (!Rest.Split(TEXT(" "), &Word, &Argument)) Word = Rest;
        Argument.TrimStartAndEndInline();
        if (Word.Equals(TEXT("exec"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("shot"), ESearchCase::IgnoreCase))
        {
            if (Argument.IsEmpty()) return Fail(TEXT("a command or file is needed"));
            Step.Action = Word.Equals(TEXT("exec"), ESearchCase::IgnoreCase) ? EAction::Command : EAction::Screenshot;
            Step.Argument = Argument;
        }
        else
        {
            if (!FKey(*Word).IsValid()) return Fail(TEXT("not a key name"));
            Step.Argument = Word;
            if (Argument.IsEmpty()) Step.Action = EAction::Tap;
            else if (Argument.Equals(TEXT("down"), ESearchCase::IgnoreCase)) Step.Action = EAction::Press;
            else if (Argument.Equals(TEXT("up"), ESearchCase::IgnoreCase)) Step.Action = EAction::Release;
            else return Fail(TEXT("a key takes \"down\", \"up\" or nothing"));
        }
        Steps.Add(Step);
    }
    // Played in frame order; steps of one frame in file order.
    std::stable_sort(Steps.begin(), Steps.end(), [](const FStep& A, const FStep& B) { return A.Frame < B.Frame; });
    return true;
}

void FInputScript::PlayUntil(int64 Frame, UWorld* World)
{
    while (Next < Steps.Num() && Steps[Next].Frame <= Frame)
    {
        const FStep& Step = Steps[Next++];
        switch (Step.Action)
        {
        case EAction::Tap: Input.Tap(FKey(*Step.Argument)); break;
        case EAction::Press: Input.Press(FKey(*Step.Argument)); break;
        case EAction::Release: Input.Release(FKey(*Step.Argument)); break;
        case EAction::Screenshot: FScreenshotRequest::RequestScreenshot(Step.Argument, true, false); break;
        case EAction::Command: IConsoleManager::Get().ProcessUserConsoleInput(*Step.Argument, World); break;
        }
    }
}

/*
 * Plays a timed script of input, console commands, screenshots and on-screen text checks into the
 * running game. Load and Parse turn a whole text into Steps sorted by frame, while a streamed
 * script has its lines read and parsed one at a time by PlayUntil. PlayUntil is called with the
 * current frame, keeps its place in Next and hands each due step to PlayStep, except awaits, which
 * it handles itself and which push all later steps back through Delay. Steps that name on-screen
 * text look it up with FindAllDrawnText among the elements and world texts drawn last.
 */
#include "Engine/Launch/InputScript.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Input/Key.h"
#include "Engine/Input/Keys.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/ScreenshotRequest.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"

DEFINE_LOG_CATEGORY_STATIC(LogInputScript, Log, All);

#include <algorithm>
#include <cmath>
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

// All or nothing: the old steps go first, and one bad line empties the list again and names that
// line in OutError.
bool FInputScript::Parse(const FString& Text, FString& OutError)
{
    Steps.Empty();
    Next = 0;
    TArray<FString> Lines;
    // Empty lines are kept, so that Index + 1 is the line's number in the file.
    Text.ParseIntoArrayLines(Lines, false);
    for (int32 Index = 0; Index < Lines.Num(); ++Index)
    {
        FStep Step;
        bool bIsStep = false;
        FString Why;
        if (!ParseLine(Lines[Index], Step, bIsStep, Why))
        {
            OutError = FString::Printf("line %d \"%s\": %s", Index + 1, *Lines[Index].TrimStartAndEnd(), *Why);
            Steps.Empty();
            return false;
        }
        if (bIsStep) Steps.Add(Step);
    }
    // Played in frame order; steps of one frame in file order.
    std::stable_sort(Steps.begin(), Steps.end(), [](const FStep& A, const FStep& B) { return A.Frame < B.Frame; });
    return true;
}

// Reads one line such as "120 SpaceBar down". Blank lines and # comments return true with
// bOutIsStep false, so a caller must test both. OutStep is written only when the whole line is
// good, and OutWhy only when it is not.
bool FInputScript::ParseLine(const FString& RawLine, FStep& OutStep, bool& bOutIsStep, FString& OutWhy)
{
    bOutIsStep = false;
    const FString Line = RawLine.TrimStartAndEnd();
    if (Line.IsEmpty() || Line.StartsWith(TEXT("#"))) return true;
    auto Fail = [&](const TCHAR* Why) {
        OutWhy = Why;
        return false;
    };
    FString FrameText, Rest;
    // The first space ends the frame number, so a line holding a single word fails here.
    if (!Line.Split(TEXT(" "), &FrameText, &Rest)) return Fail(TEXT("a frame and a step are needed"));
    // strtoll reports a number too large through errno and never clears it, so an old error would
    // otherwise fail a good line.
    errno = 0;
    char* End = nullptr;
    const long long Frame = std::strtoll(*FrameText, &End, 10);
    // The end pointer must reach the end of the text, which turns away "12x" and "1.5".
    if (errno != 0 || !End || *End != '\0' || Frame < 0) return Fail(TEXT("the frame is not a whole number"));
    Rest.TrimStartAndEndInline();
    FStep Step;
    Step.Frame = Frame;
    FString Word, Argument;
    // Split fails when nothing follows the word, as in "30 SpaceBar": the word is then all of Rest
    // and Argument stays empty.
    if (!Rest.Split(TEXT(" "), &Word, &Argument)) Word = Rest;
    Argument.TrimStartAndEndInline();
    if (Word.Equals(TEXT("wheel"), ESearchCase::IgnoreCase) && !Argument.StartsWith(TEXT("\"")))
    {
        // The wheel turned over the game itself.
        char* NumberEnd = nullptr;
        const double Value = std::strtod(*Argument, &NumberEnd);
        // Zero is refused because PlayStep picks the scroll key by the sign.
        if (Argument.IsEmpty() || !NumberEnd || *NumberEnd != '\0' || Value == 0.0) return Fail(TEXT("the wheel takes a number of steps"));
        Step.Action = EAction::GameWheel;
        Step.Offset = FVector2D(Value, 0.0);
    }
    else if (Word.Equals(TEXT("click"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("wheel"), ESearchCase::IgnoreCase) ||
             Word.Equals(TEXT("find"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("await"), ESearchCase::IgnoreCase))
    {
        // A quoted text, then numbers.
        if (!Argument.StartsWith(TEXT("\""))) return Fail(TEXT("the on-screen text goes in double quotes"));
        // The search starts after the opening quote. For "Start" 4 -2 with its quotes, Close is 6,
        // Mid(1, 5) gives Start and Mid(7) leaves the two numbers. The first quote found ends the
        // text, so the text itself cannot hold one.
        const int32 Close = Argument.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
        if (Close == INDEX_NONE) return Fail(TEXT("the text's closing quote is missing"));
        Step.Argument = Argument.Mid(1, Close - 1);
        TArray<FString> Numbers;
        Argument.Mid(Close + 1).ParseIntoArrayWS(Numbers);
        TArray<double> Values;
        for (const FString& Number : Numbers)
        {
            char* NumberEnd = nullptr;
            const double Value = std::strtod(*Number, &NumberEnd);
            if (!NumberEnd || *NumberEnd != '\0') return Fail(TEXT("not a number after the text"));
            Values.Add(Value);
        }
        if (Word.Equals(TEXT("click"), ESearchCase::IgnoreCase))
        {
            // A single number is refused, as an offset needs both X and Y.
            if (Values.Num() != 0 && Values.Num() != 2) return Fail(TEXT("a click takes no offset or two numbers"));
            Step.Action = EAction::Click;
            Step.bOffset = Values.Num() == 2;
            if (Step.bOffset) Step.Offset = FVector2D(Values[0], Values[1]);
        }
        else if (Word.Equals(TEXT("wheel"), ESearchCase::IgnoreCase))
        {
            if (Values.Num() != 1) return Fail(TEXT("the wheel takes one number"));
            Step.Action = EAction::Wheel;
            Step.Offset = FVector2D(Values[0], 0.0);
        }
        else if (Word.Equals(TEXT("await"), ESearchCase::IgnoreCase))
        {
            if (Values.Num() > 1 || (Values.Num() == 1 && (Values[0] < 1.0 || Values[0] != std::floor(Values[0]))))
                return Fail(TEXT("await takes the text and at most one whole number of frames"));
            Step.Action = EAction::Await;
            // Offset.X carries the limit in frames to PlayUntil: 600 when the line gives none.
            Step.Offset = FVector2D(Values.Num() == 1 ? Values[0] : 600.0, 0.0);
        }
        else
        {
            if (Values.Num() != 0) return Fail(TEXT("find takes only the text"));
            Step.Action = EAction::Find;
        }
    }
    else if (Word.Equals(TEXT("exec"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("shot"), ESearchCase::IgnoreCase))
    {
        // The rest of the line is taken as it stands, so a command keeps its own spaces and needs
        // no quotes.
        if (Argument.IsEmpty()) return Fail(TEXT("a command or file is needed"));
        Step.Action = Word.Equals(TEXT("exec"), ESearchCase::IgnoreCase) ? EAction::Command : EAction::Screenshot;
        Step.Argument = Argument;
    }
    else if (Word.Equals(TEXT("type"), ESearchCase::IgnoreCase))
    {
        // A lone quote both starts and ends with one, hence the length test. Only the outer pair
        // is stripped, so quotes inside the text are typed too.
        if (!Argument.StartsWith(TEXT("\"")) || !Argument.EndsWith(TEXT("\"")) || Argument.Len() < 2)
            return Fail(TEXT("the typed text goes in double quotes"));
        Step.Action = EAction::Type;
        Step.Argument = Argument.Mid(1, Argument.Len() - 2);
    }
    else if (Word.Equals(TEXT("mouse"), ESearchCase::IgnoreCase))
    {
        TArray<FString> Numbers;
        Argument.ParseIntoArrayWS(Numbers);
        double Values[2] = {0.0, 0.0};
        if (Numbers.Num() != 2) return Fail(TEXT("a mouse move takes two numbers of pixels"));
        for (int32 I = 0; I < 2; ++I)
        {
            char* NumberEnd = nullptr;
            Values[I] = std::strtod(*Numbers[I], &NumberEnd);
            // strtod also reads "inf" and "nan", which are no distance to move.
            if (!NumberEnd || *NumberEnd != '\0' || !std::isfinite(Values[I])) return Fail(TEXT("a mouse move takes two numbers of pixels"));
        }
        Step.Action = EAction::Mouse;
        Step.Offset = FVector2D(Values[0], Values[1]);
    }
    else if (Word.Equals(TEXT("where"), ESearchCase::IgnoreCase))
    {
        if (!Argument.IsEmpty()) return Fail(TEXT("where takes nothing after it"));
        Step.Action = EAction::Where;
    }
    else
    {
        // Any word that is no command must name a key, so a misspelt command is reported as a bad
        // key name.
        if (!FKey(*Word).IsValid()) return Fail(TEXT("not a key name"));
        Step.Argument = Word;
        if (Argument.IsEmpty()) Step.Action = EAction::Tap;
        else if (Argument.Equals(TEXT("down"), ESearchCase::IgnoreCase)) Step.Action = EAction::Press;
        else if (Argument.Equals(TEXT("up"), ESearchCase::IgnoreCase)) Step.Action = EAction::Release;
        else return Fail(TEXT("a key takes \"down\", \"up\" or nothing"));
    }
    OutStep = Step;
    bOutIsStep = true;
    return true;
}

// Compares the whole drawn text, case included, with a pattern. It walks both strings once and, on
// a mismatch, goes back to the latest * and lets that one take one more character. Earlier stars
// need no second try.
bool FInputScript::MatchesText(const FString& Drawn, const FString& Text)
{
    // Without a *, the text itself; each * stands for any run of characters (bytes of the UTF-8 text, so
    // that the letters around a * may be any).
    const std::string& D = Drawn.Std();
    const std::string& P = Text.Std();
    if (P.find('*') == std::string::npos) return D == P;
    // Star is the place of the latest * in the pattern and Resume the place in the drawn text
    // where its run ends. With "S*t" on "Start", the * first takes nothing and t matches the
    // second letter. Text is then left over, so Resume moves on to 2, 3 and 4, where the last t
    // ends both strings.
    size_t At = 0, Pos = 0, Star = std::string::npos, Resume = 0;
    while (At < D.size())
    {
        if (Pos < P.size() && P[Pos] == '*') Star = Pos++, Resume = At;
        else if (Pos < P.size() && P[Pos] == D[At]) ++Pos, ++At;
        else if (Star != std::string::npos) Pos = Star + 1, At = ++Resume;
        else return false;
    }
    while (Pos < P.size() && P[Pos] == '*') ++Pos;
    // Trailing stars may stand for nothing, but any other pattern character left over means no
    // match.
    return Pos == P.size();
}

// Returns the position and size of each match from the bottom up, so that Last() is the topmost.
// OutDrawnTexts, when given, is emptied first and filled in the same order, so one index serves
// both arrays.
TArray<TPair<FVector2D, FVector2D>> FInputScript::FindAllDrawnText(const FString& Text, TArray<FString>* OutDrawnTexts)
{
    // By layer, a label over its shadow, a screen over the one below; text drawn fully transparent is not
    // on screen.
    struct FDrawnText
    {
        int32 Layer = 0;
        FVector2D Position, Size;
        FString Text;
    };
    TArray<FDrawnText> Found;
    const TArray<FSlateDrawElement>& Elements = FUIViewport::Get().GetElements().GetElements();
    for (int32 I = 0; I < Elements.Num(); ++I)
    {
        const FSlateDrawElement& Element = Elements[I];
        if (Element.Type != ESlateDrawElementType::Text || Element.Opacity <= 0.f) continue;
        if (MatchesText(Element.Text, Text)) Found.Add({Element.Layer, Element.GetPosition(), Element.GetSize(), Element.Text});
        // A wrapped text block draws one line below the other (a shadow, drawn apart, between them): the lines
        // from this one on, joined at the spaces they broke at, are the block's text too.
        FString Joined = Element.Text;
        // Last follows the line joined most recently, since each line is measured against the one
        // above it. Max is the lower right corner of the lines joined so far.
        FVector2D Last = Element.GetPosition();
        FVector2D Max = Element.GetPosition() + Element.GetSize();
        // Looks at no more than the 63 elements after this one, which bounds the work on a screen
        // full of text.
        for (int32 J = I + 1; J < Elements.Num() && J < I + 64; ++J)
        {
            const FSlateDrawElement& Next = Elements[J];
            if (Next.Type != ESlateDrawElementType::Text || Next.Layer != Element.Layer ||
                FMath::Abs(Next.GetPosition().X - Last.X) > 0.5)
                continue;
            // Text that is not lower, or is more than two of its own heights down, ends the block.
            // With Last.Y at 100 and a height of 20, a line at 120 joins and one at 145 stops the
            // search. Text without a height counts as 1 high.
            if (Next.GetPosition().Y <= Last.Y || Next.GetPosition().Y - Last.Y > 2.0 * FMath::Max(Next.GetSize().Y, 1.0)) break;
            Joined += TEXT(" ") + Next.Text;
            Last = Next.GetPosition();
            Max = FVector2D(FMath::Max(Max.X, Last.X + Next.GetSize().X), Last.Y + Next.GetSize().Y);
            // Every longer join is tested, so a pattern with a * can add several entries for one
            // block, each with the rectangle of its own lines.
            if (MatchesText(Joined, Text)) Found.Add({Element.Layer, Element.GetPosition(), Max - Element.GetPosition(), Joined});
        }
    }
    // The stable sort keeps the drawing order within a layer, so of two equal layers the one drawn
    // later counts as on top.
    std::stable_sort(Found.begin(), Found.end(), [](const FDrawnText& A, const FDrawnText& B) { return A.Layer < B.Layer; });
    TArray<TPair<FVector2D, FVector2D>> Out;
    if (OutDrawnTexts) OutDrawnTexts->Reset();
    // World text (signs, plates) lies under every widget.
    for (const FDrawnWorldText& World : FViewportState::Get().WorldTexts)
    {
        if (!MatchesText(World.Text, Text)) continue;
        // World texts go in first, so Last() is one of them only when no widget text matches.
        Out.Add(TPair<FVector2D, FVector2D>(World.Position, World.Size));
        if (OutDrawnTexts) OutDrawnTexts->Add(World.Text);
    }
    for (const FDrawnText& Drawn : Found)
    {
        Out.Add(TPair<FVector2D, FVector2D>(Drawn.Position, Drawn.Size));
        if (OutDrawnTexts) OutDrawnTexts->Add(Drawn.Text);
    }
    return Out;
}

// Gives the topmost match. The outputs are left untouched when nothing matches.
bool FInputScript::FindDrawnText(const FString& Text, FVector2D& OutPosition, FVector2D& OutSize, FString* OutDrawnText)
{
    TArray<FString> Texts;
    const TArray<TPair<FVector2D, FVector2D>> Found = FindAllDrawnText(Text, &Texts);
    if (Found.IsEmpty()) return false;
    OutPosition = Found.Last().Key;
    OutSize = Found.Last().Value;
    if (OutDrawnText) *OutDrawnText = Texts.Last();
    return true;
}

// Plays every step due by Frame, then for a streamed script reads on until a step lies in the
// future, the input ends or an exit is asked for.
void FInputScript::PlayUntil(int64 Frame, UWorld* World)
{
    for (;;)
    {
        // Delay is the sum of all frames spent in awaits. If an await at frame 100 is met after 30
        // frames, a step written for 110 plays at 140, so the gaps between steps stay as written.
        while (Next < Steps.Num() && Steps[Next].Frame + Delay <= Frame)
        {
            const FStep& Step = Steps[Next];
            if (Step.Action != EAction::Await)
            {
                PlayStep(Steps[Next++], World);
                continue;
            }
            // Waits a frame at a time: the text is looked for in what the last frame drew.
            if (!FindAllDrawnText(Step.Argument).IsEmpty())
                UE_LOG(LogInputScript, Log, TEXT("\"%s\" awaited %lld frames"), *Step.Argument, static_cast<long long>(Waited));
            else if (Waited < static_cast<int64>(Step.Offset.X))
            {
                // Both counters go up together: the raised Delay makes this same await due again
                // on the next frame, and returning keeps the later steps behind it.
                ++Waited;
                ++Delay;
                return;
            }
            else
                UE_LOG(LogInputScript, Warning, TEXT("\"%s\" is not on screen after %lld frames"), *Step.Argument,
                       static_cast<long long>(Waited));
            // Reached whether the text appeared or the limit ran out, so a missed await does not
            // stop the script. Waited starts afresh for the next await, while Delay stays.
            Waited = 0;
            ++Next;
        }
        // A streamed script goes on only once its writer has said what comes after this frame (or is done).
        if (!bStreaming || Next < Steps.Num() || FGameLoop::IsExitRequested()) return;
        FString Line;
        bool bEnd = false;
        // Without a line, an end or an exit request the loop goes round and asks again, so the
        // game does not step on in the meantime.
        if (!FGameLoop::PollInputLine(Line, bEnd, true))
        {
            // From here on later calls only play the steps already read.
            if (bEnd) bStreaming = false;
            if (bEnd || FGameLoop::IsExitRequested()) return;
            continue;
        }
        FStep Step;
        bool bIsStep = false;
        FString Why;
        // A bad streamed line is logged and dropped, whereas Parse refuses the whole script. Good
        // ones are added in the order they arrive, without sorting, so one written for a frame
        // already past plays at once.
        if (!ParseLine(Line, Step, bIsStep, Why))
            UE_LOG(LogInputScript, Warning, TEXT("\"%s\" is not a step: %s"), *Line, *Why);
        else if (bIsStep)
            Steps.Add(Step);
    }
}

void FInputScript::LogWhere(UWorld* World)
{
    const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    // Covers a missing world, controller or pawn alike, so a where step still writes one line.
    if (!Pawn)
    {
        UE_LOG(LogInputScript, Log, TEXT("where nobody"));
        return;
    }
    const FVector At = Pawn->GetActorLocation();
    const APlayerCameraManager* Camera = Controller->PlayerCameraManager;
    // The view can turn apart from the pawn, so its yaw is logged beside the pawn's own. The
    // control rotation stands in when there is no camera manager.
    const double ViewYaw = Camera ? Camera->GetCameraRotation().Yaw : Controller->GetControlRotation().Yaw;
    UE_LOG(LogInputScript, Log, TEXT("where %.1f %.1f %.1f yaw %.2f speed %.1f view %.2f"), At.X, At.Y, At.Z, Pawn->GetActorRotation().Yaw,
           Pawn->GetVelocity().Size(), ViewYaw);
}

// Carries out one step at once. World may be null: only console commands and where use it.
void FInputScript::PlayStep(const FStep& Step, UWorld* World)
{
    {
        switch (Step.Action)
        {
        case EAction::Tap: Input.Tap(FKey(*Step.Argument)); break;
        case EAction::Press: Input.Press(FKey(*Step.Argument)); break;
        case EAction::Release: Input.Release(FKey(*Step.Argument)); break;
        case EAction::Screenshot: FScreenshotRequest::RequestScreenshot(Step.Argument, true, false); break;
        case EAction::Command: IConsoleManager::Get().ProcessUserConsoleInput(*Step.Argument, World); break;
        case EAction::Where: LogWhere(World); break;
        // The window reports a move down as Mouse Y going down, as on a stick held back.
        case EAction::Mouse: Input.MoveMouse(float(Step.Offset.X), float(-Step.Offset.Y)); break;
        case EAction::Type: Input.TypeKeys(Step.Argument); break;
        case EAction::GameWheel:
            // As the window sends a turn of the wheel: the axis, then a tap of the scroll key.
            Input.SetAxis(EKeys::MouseWheelAxis, float(Step.Offset.X));
            // The sign alone picks the key, and there is one tap whatever the size: 3 and 1 differ
            // only in the axis value.
            Input.Tap(Step.Offset.X > 0.0 ? EKeys::MouseScrollUp : EKeys::MouseScrollDown);
            break;
        case EAction::Click:
        case EAction::Wheel:
        case EAction::Find:
        {
            TArray<FString> Drawn;
            const TArray<TPair<FVector2D, FVector2D>> Found = FindAllDrawnText(Step.Argument, &Drawn);
            // Text that is not there costs a warning and the step, and the script goes on.
            if (Found.IsEmpty())
            {
                UE_LOG(LogInputScript, Warning, TEXT("\"%s\" is not on screen"), *Step.Argument);
                break;
            }
            // A find names every drawing; a click or a turn of the wheel goes to the topmost.
            for (int32 Index = Step.Action == EAction::Find ? 0 : Found.Num() - 1; Index < Found.Num(); ++Index)
                UE_LOG(LogInputScript, Log, TEXT("\"%s\" at %.0f %.0f %.0f %.0f"), *Drawn[Index], Found[Index].Key.X,
                       Found[Index].Key.Y, Found[Index].Value.X, Found[Index].Value.Y);
            const FVector2D Position = Found.Last().Key;
            const FVector2D Size = Found.Last().Value;
            // A click's offset counts from the left edge and the middle of the height. For text at
            // 200, 100 sized 80 by 20, the offset 10 -4 clicks at 210, 106, and no offset clicks
            // the centre at 240, 110.
            const FVector2D At = Step.Action == EAction::Click && Step.bOffset
                                     ? Position + FVector2D(Step.Offset.X, Size.Y * 0.5 + Step.Offset.Y)
                                     : Position + Size * 0.5;
            if (Step.Action == EAction::Click) FWidgetInput::Get().Click(At);
            else if (Step.Action == EAction::Wheel)
            {
                // The wheel call takes no position, so the pointer is moved onto the text first.
                FWidgetInput::Get().ProcessMouseMove(At);
                FWidgetInput::Get().ProcessMouseWheel(float(Step.Offset.X));
            }
            break;
        }
        case EAction::Await: break; // waited for frame by frame in PlayUntil, never played as a step
        }
    }
}

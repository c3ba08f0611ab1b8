#pragma once
// Reading switches and values out of command lines and console commands:
// FParse::Param(Line, "headless") finds "-headless"; FParse::Value(Line, "Port=", Port) reads "-Port=7777".
// Quoted values ("-ExecCmds=\"a; b\"") are read whole, without their quotes; inside quotes a
// backslash-quote stands for '"' and a doubled backslash for '\'.
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/PlatformMisc.h"

class FParse
{
public:
    // Finds Match (e.g. "Port=") outside quotes, at the start of a word, and reads what follows.
    // A bare value ends at whitespace, or at ',' or ')' when bShouldStopOnSeparator.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Out, bool bShouldStopOnSeparator = true);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Out);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& Out) { return Bool(Stream, Match, Out); }
    // "1", "true", "yes", "on" read as true; "0", "false", "no", "off" as false. False when absent.
    static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
    // True when the stream holds the switch "-Param" (or "/Param") as a whole word outside quotes.
    static bool Param(const TCHAR* Stream, const TCHAR* Param);
    // Reads the next whitespace-separated token and advances Str past it. A token wholly in quotes
    // loses them; quotes inside a token (Key="a b") keep it together. False at the end.
    static bool Token(const TCHAR*& Str, FString& Arg, bool bUseEscape = false);
    static FString Token(const TCHAR*& Str, bool bUseEscape = false);
    // When Str starts with the word Match, advances past it (and following spaces) and returns true.
    static bool Command(const TCHAR** Str, const TCHAR* Match, bool bParseMightTriggerExecution = true);
    // Reads one line and advances past its end.
    static bool Line(const TCHAR** Str, FString& Result);
};

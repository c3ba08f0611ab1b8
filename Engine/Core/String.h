/*
 * Declares the string type and the text helpers around it: FString wraps one std::string, FCString
 * works on plain C strings, FChar classifies and folds single characters, and the Lex functions
 * turn values into text and back. FString's search and comparison operations fold case through
 * FChar, so its ASCII-only rules hold for them as well. Indices and lengths are int32 byte counts,
 * with INDEX_NONE for "not found". Cutting methods clamp their arguments, while element access,
 * InsertAt and RemoveAt expect a valid index from the caller.
 */
#pragma once
// FString: a UTF-8 string. Comparisons (==, <, Find, StartsWith, Contains ...) ignore case by default,
// as the game's code expects; pass ESearchCase::CaseSensitive where case matters.
#include "Engine/Core/Array.h"
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include <string>
#include <string_view>

// Owns its text and copies like a value. The constructors are implicit, so a literal can be passed
// wherever a const FString& is taken, at the price of building a temporary.
class FString
{
public:
    FString() = default;
    // Null gives an empty string.
    FString(const char* In) : Data(In ? In : "") {}
    FString(const std::string& In) : Data(In) {}
    FString(std::string&& In) : Data(std::move(In)) {}
    FString(std::string_view In) : Data(In) {}
    // Takes exactly Count bytes, zero bytes included, and needs no terminator. In must have that
    // many to read, and Count must not be negative.
    FString(int32 Count, const char* In) : Data(In, Count) {}

    // Raw access, the engine's *Str idiom.
    const char* operator*() const { return Data.c_str(); }
    const std::string& Std() const { return Data; }
    // Data is the only state, with no cached length or hash beside it, so changes made through
    // this reference need no follow-up.
    std::string& Std() { return Data; }
    TArray<char> GetCharArray() const;

    // In bytes, without the terminator: "é" has a length of 2 in UTF-8. The cast expects text that
    // fits an int32.
    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    // Does the same as Empty here.
    void Reset() { Data.clear(); }
    void Reserve(int32 N) { Data.reserve(N); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    // Not range-checked; IsValidIndex tells beforehand whether an index is usable. The reference,
    // like the pointer from operator*, holds only until the string is next changed in a way that
    // may move its text.
    char& operator[](int32 Index) { return Data[Index]; }
    char operator[](int32 Index) const { return Data[Index]; }

    FString& operator+=(const FString& O) { Data += O.Data; return *this; }
    // O must not be null here, unlike in the constructor.
    FString& operator+=(const char* O) { Data += O; return *this; }
    FString& operator+=(char C) { Data += C; return *this; }
    FString& Append(const FString& O) { Data += O.Data; return *this; }
    FString& AppendChar(char C) { Data += C; return *this; }
    FString& AppendChars(const char* Str, int32 Count) { Data.append(Str, Count); return *this; }
    // Index may be Len(), which appends; beyond that std::string throws out_of_range.
    void InsertAt(int32 Index, const FString& O) { Data.insert(Index, O.Data); }
    // A Count that reaches past the end removes what is left, but an Index beyond Len() throws
    // out_of_range.
    void RemoveAt(int32 Index, int32 Count = 1) { Data.erase(Index, Count); }
    FString& AppendInt(int64 Value) { Data += std::to_string(Value); return *this; }
    // The attribute counts the hidden this as argument 1, so the format is 2 and its values begin
    // at 3. Printf is static and has 1 and 2.
    FString& Appendf(const char* Format, ...) __attribute__((format(printf, 2, 3)));
    // Drop a prefix/suffix if it is there; says whether it was.
    bool RemoveFromStart(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase);
    bool RemoveFromEnd(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase);

    friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
    friend FString operator+(const FString& A, const char* B) { return FString(A.Data + B); }
    friend FString operator+(const char* A, const FString& B) { return FString(A + B.Data); }
    friend FString operator+(const FString& A, char B) { return FString(A.Data + B); }
    // Path joining: "Saved" / "Logs" is "Saved/Logs", with exactly one separator between.
    friend FString operator/(const FString& A, const FString& B);
    FString& operator/=(const FString& B) { return *this = *this / B; }

    // Equals and Compare respect case unless told otherwise, while the operators below ignore it:
    // for "Map" and "map", A == B is true but A.Equals(B) is false. Swapping one form for the
    // other changes the result.
    bool Equals(const FString& O, ESearchCase Case = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& O, ESearchCase Case = ESearchCase::CaseSensitive) const;
    friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
    friend bool operator==(const FString& A, const char* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
    friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
    friend bool operator!=(const FString& A, const char* B) { return !(A == B); }
    // Agrees with ==: strings that differ only in ASCII case are neither less nor greater, so an
    // ordered container using < holds "Key" and "KEY" as one key.
    friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }
    friend bool operator>(const FString& A, const FString& B) { return B < A; }
    friend bool operator<=(const FString& A, const FString& B) { return !(B < A); }
    friend bool operator>=(const FString& A, const FString& B) { return !(A < B); }

    bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart,
               int32 StartPosition = INDEX_NONE) const;
    // An empty Sub is contained in every string, the empty one too.
    bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase) const { return Find(Sub, Case) != INDEX_NONE; }
    bool FindChar(char C, int32& OutIndex) const;
    bool FindLastChar(char C, int32& OutIndex) const;

    FString Left(int32 Count) const;
    // The first Count characters of the UTF-8 text, never splitting a character (Left counts bytes).
    FString LeftChars(int32 Count) const;
    FString Right(int32 Count) const;
    // The default Count means "to the end", as Mid clamps it to what is there.
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    FString LeftChop(int32 Count) const;
    FString RightChop(int32 Count) const;
    // The Inline forms build the new string first and then assign it, so they save writing, not
    // the copy.
    void LeftInline(int32 Count) { *this = Left(Count); }
    void RightInline(int32 Count) { *this = Right(Count); }
    void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
    void RightChopInline(int32 Count) { *this = RightChop(Count); }
    void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }

    bool Split(const FString& Delim, FString* OutLeft, FString* OutRight, ESearchCase Case = ESearchCase::IgnoreCase,
               ESearchDir Dir = ESearchDir::FromStart) const;
    // An empty string gives no pieces; bCullEmpty drops the empty ones between adjacent delimiters.
    int32 ParseIntoArray(TArray<FString>& Out, const char* Delim, bool bCullEmpty = true) const;
    // Splits at any of the delimiters, the earliest match first.
    int32 ParseIntoArray(TArray<FString>& Out, const char* const* Delims, int32 NumDelims, bool bCullEmpty = true) const;
    // Splits at whitespace, and at ExtraDelim when given.
    int32 ParseIntoArrayWS(TArray<FString>& Out, const char* ExtraDelim = nullptr, bool bCullEmpty = true) const;
    // Ends a line at "\n", "\r" or "\r\n". Culling is on by default and drops blank lines, so pass
    // false where line numbers matter.
    int32 ParseIntoArrayLines(TArray<FString>& Out, bool bCullEmpty = true) const;

    FString Replace(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase) const;
    int32 ReplaceInline(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase);
    // Changes ASCII letters only, so the length in bytes stays the same and indices into the old
    // text fit the new one.
    FString ToUpper() const;
    FString ToLower() const;
    void ToUpperInline() { *this = ToUpper(); }
    void ToLowerInline() { *this = ToLower(); }
    FString TrimStartAndEnd() const;
    FString TrimStart() const;
    FString TrimEnd() const;
    void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
    void TrimStartInline() { *this = TrimStart(); }
    void TrimEndInline() { *this = TrimEnd(); }
    FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
    FString Reverse() const;
    bool IsNumeric() const;
    FString LeftPad(int32 Count) const;
    FString RightPad(int32 Count) const;

    // printf-style formatting; the compiler checks the format against the arguments.
    static FString Printf(const char* Format, ...) __attribute__((format(printf, 1, 2)));
    static FString FromInt(int64 Value);
    // With the default of one digit a whole number still shows as a fraction ("3.0"); pass 0 for
    // "3".
    static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
    static FString Chr(char C) { return FString(std::string(1, C)); }
    // A negative Count gives an empty string, where std::string would take it as a huge size.
    static FString ChrN(int32 Count, char C) { return FString(std::string(Count > 0 ? Count : 0, C)); }
    static FString Join(const TArray<FString>& Parts, const FString& Separator);

private:
    // The bytes as they were given: nothing here checks that they are well-formed UTF-8.
    std::string Data;
};

uint32 GetTypeHash(const FString& S);

// C-string helpers in the engine's names.
struct FCString
{
    // The Ato functions give 0 for null or for text without a number, so a caller cannot tell that
    // from a real "0"; LexTryParseString reports the difference.
    static int32 Atoi(const char* S);
    static int64 Atoi64(const char* S);
    static float Atof(const char* S);
    static double Atod(const char* S);
    static int32 Strtoi(const char* S, char** End, int32 Base);
    static bool ToBool(const char* S);
    static int32 Stricmp(const char* A, const char* B);
    static int32 Strlen(const char* S);
    static int32 Strcmp(const char* A, const char* B);
    static int32 Strncmp(const char* A, const char* B, SIZE_T Count);
    static int32 Strnicmp(const char* A, const char* B, SIZE_T Count);
    static const char* Strstr(const char* Str, const char* Find);
    // Like Strstr, gives a pointer into Str, or null when either argument is null or nothing
    // matches.
    static const char* Stristr(const char* Str, const char* Find);
    static bool IsNumeric(const char* S);
};
using FCStringAnsi = FCString;

// Plain ASCII tests that do not depend on the locale and take any char value, where the <cctype>
// functions need one that fits an unsigned char.
struct FChar
{
    static bool IsDigit(char C) { return C >= '0' && C <= '9'; }
    static bool IsAlpha(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
    static bool IsAlnum(char C) { return IsDigit(C) || IsAlpha(C); }
    static bool IsWhitespace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
    static bool IsUpper(char C) { return C >= 'A' && C <= 'Z'; }
    static bool IsLower(char C) { return C >= 'a' && C <= 'z'; }
    // Upper and lower case lie 32 apart in ASCII: 'a' is 97 and 'A' is 65. Bytes from 0x80 up are
    // in neither range and come back unchanged, so folding cannot damage a multi-byte character.
    static char ToUpper(char C) { return IsLower(C) ? static_cast<char>(C - 32) : C; }
    static char ToLower(char C) { return IsUpper(C) ? static_cast<char>(C + 32) : C; }
};

// String conversions used by config, console and records.
inline FString LexToString(const FString& V) { return V; }
FString LexToString(int32 V);
FString LexToString(int64 V);
FString LexToString(uint32 V);
FString LexToString(uint8 V);
FString LexToString(int8 V);
FString LexToString(int16 V);
FString LexToString(uint16 V);
FString LexToString(uint64 V);
FString LexToString(float V);
FString LexToString(double V);
// A bare const char* would choose this overload, as pointer to bool is a built-in conversion and
// ranks above the one to FString; the result would be "true". Wrap such text in an FString first.
FString LexToString(bool V);
// The short form where it reads back exactly ("0.25"), else enough digits that it does ("1e-07").
FString LexToExactString(float V);
// The numeric and bool overloads share one contract: the whole text has to be a value, apart from
// whitespace around it, and on failure, null included, the result is false and Out keeps what it
// had. A default can thus be put in Out beforehand.
bool LexTryParseString(int32& Out, const char* S);
bool LexTryParseString(int64& Out, const char* S);
bool LexTryParseString(float& Out, const char* S);
bool LexTryParseString(double& Out, const char* S);
bool LexTryParseString(bool& Out, const char* S);
bool LexTryParseString(int8& Out, const char* S);
bool LexTryParseString(int16& Out, const char* S);
bool LexTryParseString(uint8& Out, const char* S);
bool LexTryParseString(uint16& Out, const char* S);
bool LexTryParseString(uint32& Out, const char* S);
bool LexTryParseString(uint64& Out, const char* S);
// Cannot fail: the text is taken as it is, whitespace included, and null becomes an empty string.
inline bool LexTryParseString(FString& Out, const char* S) { Out = FString(S); return true; }

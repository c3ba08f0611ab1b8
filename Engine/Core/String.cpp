/*
 * Carries out FString's searches, cuts, splits, replacements and formatting, the C-string helpers,
 * and the conversions between numbers and text. Positions and lengths are byte counts into the one
 * std::string a string holds, and methods returning a new FString leave their source alone. Letter
 * case is folded through FChar for ASCII only, and comparison, search and hashing all rest on that
 * same folding, so they have to change together. Two families read numbers: the FCString ones take
 * what they can and fall back to zero, while the LexTryParseString ones go through ParseWith and
 * refuse text that is not wholly a value.
 */
#include "Engine/Core/String.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
char Lower(char C) { return FChar::ToLower(C); }

// The bytes of a multi-byte UTF-8 character are never folded, so accented letters match only when
// their bytes are the same, whatever Case says.
bool CharsEqual(char A, char B, ESearchCase Case)
{
    return Case == ESearchCase::CaseSensitive ? A == B : Lower(A) == Lower(B);
}
} // namespace

// The terminator is part of the array: Num() is Len() + 1, and an empty string gives one element.
TArray<char> FString::GetCharArray() const
{
    TArray<char> Out(Data.begin(), Data.end());
    Out.Add('\0');
    return Out;
}

bool FString::Equals(const FString& O, ESearchCase Case) const
{
    return Compare(O, Case) == 0;
}

// Gives exactly -1, 0 or 1. Without case, the folded common part decides first and then the
// length: "abc" against "ABD" is -1 at the third byte, and "ab" against "ABC" is -1 because it is
// shorter.
int32 FString::Compare(const FString& O, ESearchCase Case) const
{
    if (Case == ESearchCase::CaseSensitive) return Data.compare(O.Data) < 0 ? -1 : (Data == O.Data ? 0 : 1);
    const std::size_t N = std::min(Data.size(), O.Data.size());
    for (std::size_t i = 0; i < N; ++i)
    {
        const char A = Lower(Data[i]);
        const char B = Lower(O.Data[i]);
        // Compared unsigned so that bytes from 0x80 up sort after ASCII where char is signed, the
        // same order std::string uses in the case-sensitive branch.
        if (A != B) return static_cast<unsigned char>(A) < static_cast<unsigned char>(B) ? -1 : 1;
    }
    if (Data.size() == O.Data.size()) return 0;
    return Data.size() < O.Data.size() ? -1 : 1;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const
{
    // Has to come before the loop, which indexes Data by the prefix's length.
    if (Prefix.Data.size() > Data.size()) return false;
    for (std::size_t i = 0; i < Prefix.Data.size(); ++i)
        if (!CharsEqual(Data[i], Prefix.Data[i], Case)) return false;
    return true;
}

bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const
{
    if (Suffix.Data.size() > Data.size()) return false;
    const std::size_t Off = Data.size() - Suffix.Data.size();
    for (std::size_t i = 0; i < Suffix.Data.size(); ++i)
        if (!CharsEqual(Data[Off + i], Suffix.Data[i], Case)) return false;
    return true;
}

// Gives the byte index of a match or INDEX_NONE. An empty Sub matches at the first place tried: at
// the start position going forward, at Len() going backward without one.
int32 FString::Find(const FString& Sub, ESearchCase Case, ESearchDir Dir, int32 StartPosition) const
{
    const int32 N = Len();
    const int32 M = Sub.Len();
    if (M > N) return INDEX_NONE;
    auto MatchAt = [&](int32 At) {
        for (int32 j = 0; j < M; ++j)
            if (!CharsEqual(Data[At + j], Sub.Data[j], Case)) return false;
        return true;
    };
    if (Dir == ESearchDir::FromStart)
    {
        const int32 Begin = StartPosition == INDEX_NONE ? 0 : std::max(0, StartPosition);
        // A start position beyond the last place where Sub fits runs no pass at all and ends in
        // INDEX_NONE.
        for (int32 i = Begin; i + M <= N; ++i)
            if (MatchAt(i)) return i;
    }
    else
    {
        int32 Begin = N - M;
        // Going backward, StartPosition is the end a match may not pass, not the first index
        // tried. For "/" in "a/b/c" with StartPosition 3, Begin is min(4, 2) = 2, so the slash at
        // 3 is left out and the result is 1. Passing a found index back in therefore steps to the
        // match before it.
        if (StartPosition != INDEX_NONE) Begin = std::min(Begin, StartPosition - M);
        for (int32 i = Begin; i >= 0; --i)
            if (MatchAt(i)) return i;
    }
    return INDEX_NONE;
}

// Matches the exact byte, unlike Find, which ignores case by default. OutIndex is written on a
// miss too, as INDEX_NONE.
bool FString::FindChar(char C, int32& OutIndex) const
{
    const auto P = Data.find(C);
    OutIndex = P == std::string::npos ? INDEX_NONE : static_cast<int32>(P);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(char C, int32& OutIndex) const
{
    const auto P = Data.rfind(C);
    OutIndex = P == std::string::npos ? INDEX_NONE : static_cast<int32>(P);
    return OutIndex != INDEX_NONE;
}

FString FString::Left(int32 Count) const
{
    return FString(Data.substr(0, static_cast<std::size_t>(std::clamp(Count, 0, Len()))));
}

FString FString::LeftChars(int32 Count) const
{
    int32 Chars = 0;
    for (std::size_t Byte = 0; Byte < Data.size(); ++Byte)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character. The
        // cut falls on the beginning of the character after the last one wanted: "aéb" has
        // beginnings at bytes 0, 1 and 3, so a Count of 2 cuts at byte 3 and keeps "aé".
        const bool bStartsCharacter = (static_cast<unsigned char>(Data[Byte]) & 0xC0) != 0x80;
        if (bStartsCharacter && Chars++ == std::max(Count, 0)) return FString(Data.substr(0, Byte));
    }
    return *this;
}

FString FString::Right(int32 Count) const
{
    const int32 C = std::clamp(Count, 0, Len());
    return FString(Data.substr(Data.size() - C));
}

FString FString::Mid(int32 Start, int32 Count) const
{
    const int32 S = std::clamp(Start, 0, Len());
    // Added up in 64 bits because the default Count is the largest int32: with a Start of 5 the
    // sum would overflow in 32. The clamp then brings the end back to Len().
    const int64 E = std::clamp<int64>(static_cast<int64>(S) + std::max(Count, 0), S, Len());
    return FString(Data.substr(S, static_cast<std::size_t>(E - S)));
}

// Chopping more than there is gives an empty string; a negative Count chops nothing.
FString FString::LeftChop(int32 Count) const { return Left(Len() - std::clamp(Count, 0, Len())); }
FString FString::RightChop(int32 Count) const { return Right(Len() - std::clamp(Count, 0, Len())); }

// Both outputs stay untouched when the delimiter is empty or not found, and either may be null.
// "a=b=c" at "=" gives "a" and "b=c" from the start, "a=b" and "c" from the end. OutLeft must not
// be this very string when OutRight is wanted too, since the right part is cut after the left one
// is stored.
bool FString::Split(const FString& Delim, FString* OutLeft, FString* OutRight, ESearchCase Case, ESearchDir Dir) const
{
    if (Delim.IsEmpty()) return false;
    const int32 At = Find(Delim, Case, Dir);
    if (At == INDEX_NONE) return false;
    if (OutLeft) *OutLeft = Left(At);
    if (OutRight) *OutRight = Mid(At + Delim.Len());
    return true;
}

// The delimiter is matched with case. "a,,b" at "," gives two pieces when empty ones are culled
// and three when not; a delimiter at the very end then also leaves an empty last piece.
int32 FString::ParseIntoArray(TArray<FString>& Out, const char* Delim, bool bCullEmpty) const
{
    Out.Reset();
    if (Data.empty()) return 0;
    const std::string D = Delim ? Delim : "";
    // A null or empty delimiter cannot split, so the whole string comes back as one piece.
    if (D.empty())
    {
        if (!bCullEmpty || !Data.empty()) Out.Add(*this);
        return Out.Num();
    }
    std::size_t Start = 0;
    while (true)
    {
        const std::size_t At = Data.find(D, Start);
        const std::string Piece = Data.substr(Start, At == std::string::npos ? std::string::npos : At - Start);
        if (!bCullEmpty || !Piece.empty()) Out.Add(FString(Piece));
        if (At == std::string::npos) break;
        Start = At + D.size();
    }
    return Out.Num();
}

int32 FString::ParseIntoArray(TArray<FString>& Out, const char* const* Delims, int32 NumDelims, bool bCullEmpty) const
{
    Out.Reset();
    if (Data.empty()) return 0;
    std::size_t Start = 0;
    std::size_t i = 0;
    auto Flush = [&](std::size_t End) {
        if (!bCullEmpty || End > Start) Out.Add(FString(Data.substr(Start, End - Start)));
    };
    while (i < Data.size())
    {
        std::size_t Matched = 0;
        // At one position the first delimiter in the array wins, not the longest. With "-" listed
        // before "->", "a->b" splits into "a" and ">b", so a longer delimiter belongs ahead of its
        // own prefix.
        for (int32 d = 0; d < NumDelims && Matched == 0; ++d)
        {
            // Null and empty entries are passed over: a match of length zero would not move i
            // forward.
            const std::size_t L = Delims[d] ? std::strlen(Delims[d]) : 0;
            if (L > 0 && Data.compare(i, L, Delims[d]) == 0) Matched = L;
        }
        if (Matched == 0)
        {
            ++i;
            continue;
        }
        Flush(i);
        i += Matched;
        Start = i;
    }
    // The text after the last delimiter has no delimiter to flush it.
    Flush(Data.size());
    return Out.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& Out, const char* ExtraDelim, bool bCullEmpty) const
{
    const char* Delims[] = {" ", "\t", "\r", "\n", "\v", "\f", ExtraDelim};
    // The seventh entry counts only when there is something in it; otherwise the array is used up
    // to the six whitespace characters.
    const int32 Num = ExtraDelim && *ExtraDelim ? 7 : 6;
    return ParseIntoArray(Out, Delims, Num, bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& Out, bool bCullEmpty) const
{
    Out.Reset();
    std::string Cur;
    // Runs one step past the end, where a made-up '\n' flushes the last line. Without culling,
    // "a\n" therefore gives "a" and an empty line, and an empty string gives one empty line where
    // ParseIntoArray gives none.
    for (std::size_t i = 0; i <= Data.size(); ++i)
    {
        const bool bEnd = i == Data.size();
        const char C = bEnd ? '\n' : Data[i];
        if (C == '\r' || C == '\n')
        {
            // Takes "\r\n" as one line end; without the skip it would add an empty line between
            // the two.
            if (C == '\r' && i + 1 < Data.size() && Data[i + 1] == '\n') ++i;
            if (!bCullEmpty || !Cur.empty()) Out.Add(FString(Cur));
            Cur.clear();
            if (bEnd) break;
        }
        else
        {
            Cur += C;
        }
    }
    return Out.Num();
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase Case) const
{
    FString Copy = *this;
    Copy.ReplaceInline(From, To, Case);
    return Copy;
}

// Gives the number of replacements. The search goes on behind each match in the old text, so
// inserted text is never searched again: replacing "a" by "aa" in "aa" makes two replacements and
// ends with "aaaa".
int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase Case)
{
    if (From.IsEmpty()) return 0;
    int32 Count = 0;
    std::string Out;
    int32 i = 0;
    while (i < Len())
    {
        const int32 At = Find(From, Case, ESearchDir::FromStart, i);
        if (At == INDEX_NONE) break;
        Out.append(Data, i, At - i);
        Out += To.Data;
        i = At + From.Len();
        ++Count;
    }
    Out.append(Data, i, std::string::npos);
    // Data changes only here, after the last search, so From and To may refer to this same string.
    Data = std::move(Out);
    return Count;
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase Case)
{
    if (Prefix.IsEmpty() || !StartsWith(Prefix, Case)) return false;
    Data.erase(0, Prefix.Data.size());
    return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase Case)
{
    // An empty suffix would match everywhere; it counts as not being there.
    if (Suffix.IsEmpty() || !EndsWith(Suffix, Case)) return false;
    Data.erase(Data.size() - Suffix.Data.size());
    return true;
}

FString operator/(const FString& A, const FString& B)
{
    // An empty side adds no separator, so joining onto an empty base does not turn a relative path
    // into one from the root.
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    std::string Out = A.Data;
    const bool bASlash = Out.back() == '/' || Out.back() == '\\';
    const bool bBSlash = B.Data.front() == '/' || B.Data.front() == '\\';
    // Either kind of slash counts as a separator. A leading slash in B does not make it replace A:
    // "Saved" / "/Logs" is still "Saved/Logs".
    if (bASlash && bBSlash) Out.pop_back();
    else if (!bASlash && !bBSlash) Out += '/';
    Out += B.Data;
    return FString(std::move(Out));
}

FString FString::ToUpper() const
{
    std::string Out = Data;
    for (char& C : Out) C = FChar::ToUpper(C);
    return FString(Out);
}

FString FString::ToLower() const
{
    std::string Out = Data;
    for (char& C : Out) C = FChar::ToLower(C);
    return FString(Out);
}

FString FString::TrimStart() const
{
    std::size_t i = 0;
    while (i < Data.size() && FChar::IsWhitespace(Data[i])) ++i;
    return FString(Data.substr(i));
}

FString FString::TrimEnd() const
{
    std::size_t n = Data.size();
    while (n > 0 && FChar::IsWhitespace(Data[n - 1])) --n;
    return FString(Data.substr(0, n));
}

FString FString::TrimStartAndEnd() const { return TrimStart().TrimEnd(); }

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
    // At least two characters are needed, or a lone quote would serve as both the opening and the
    // closing one. One pair is taken off, so doubled quotes keep their inner pair.
    const bool bQuoted = Data.size() >= 2 && Data.front() == '"' && Data.back() == '"';
    if (bQuotesRemoved) *bQuotesRemoved = bQuoted;
    return bQuoted ? FString(Data.substr(1, Data.size() - 2)) : *this;
}

FString FString::Reverse() const { return FString(std::string(Data.rbegin(), Data.rend())); }

bool FString::IsNumeric() const { return FCString::IsNumeric(Data.c_str()); }

// Count is the total width in bytes, not the number of spaces added: "7" padded to 3 gets two
// spaces. Longer text is never cut.
FString FString::LeftPad(int32 Count) const
{
    return Len() >= Count ? *this : FString(std::string(Count - Len(), ' ') + Data);
}

FString FString::RightPad(int32 Count) const
{
    return Len() >= Count ? *this : FString(Data + std::string(Count - Len(), ' '));
}

namespace
{
// One pass into a stack buffer for the usual short line; a second pass only for long ones.
std::string FormatV(const char* Format, va_list Args)
{
    char Buf[512];
    va_list Copy;
    // The first vsnprintf uses up the list it is given, so it works on a copy and leaves Args for
    // the second pass.
    va_copy(Copy, Args);
    const int N = std::vsnprintf(Buf, sizeof(Buf), Format, Copy);
    va_end(Copy);
    if (N <= 0) return std::string();
    // N leaves out the terminator: 511 characters still fit the buffer, 512 were cut off and need
    // the second pass.
    if (static_cast<std::size_t>(N) < sizeof(Buf)) return std::string(Buf, static_cast<std::size_t>(N));
    // One byte more than the text, for the terminator vsnprintf writes; the resize below takes it
    // off again.
    std::string Out(static_cast<std::size_t>(N) + 1, '\0');
    std::vsnprintf(Out.data(), Out.size(), Format, Args);
    Out.resize(static_cast<std::size_t>(N));
    return Out;
}
} // namespace

FString FString::Printf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    std::string Out = FormatV(Format, Args);
    va_end(Args);
    return FString(std::move(Out));
}

FString& FString::Appendf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    // The text is fully formatted before Data changes, so an argument may point into this string.
    Data += FormatV(Format, Args);
    va_end(Args);
    return *this;
}

FString FString::FromInt(int64 Value) { return FString(std::to_string(Value)); }

// Writes six decimals and trims: 0.25 goes from "0.250000" to "0.25", and 3 from "3.000000" to
// "3.0" with the default minimum of one digit. A minimum above six does not add zeros.
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
    // Room for the largest double written out in full (309 digits, sign, point and six decimals).
    char Buf[400];
    std::snprintf(Buf, sizeof(Buf), "%.6f", Value);
    std::string S = Buf;
    // Drop trailing zeros, keeping at least the asked-for fraction digits.
    const auto Dot = S.find('.');
    // "inf" and "nan" have no point and go through unchanged.
    if (Dot != std::string::npos)
    {
        std::size_t Keep = Dot + 1 + static_cast<std::size_t>(std::max(0, MinFractionalDigits));
        while (S.size() > Keep && S.back() == '0') S.pop_back();
        // A bare point is left only when no fraction digits were asked for: 3 becomes "3." and
        // then "3".
        if (S.back() == '.') S.pop_back();
    }
    if (S == "-0") S = "0";
    // A tiny negative value rounds to zero but keeps its sign: -0.0000001 gives "-0.0" by now and
    // loses the minus here.
    if (S.rfind("-0.", 0) == 0 && S.find_first_not_of("-0.") == std::string::npos) S = S.substr(1);
    return FString(S);
}

FString FString::Join(const TArray<FString>& Parts, const FString& Separator)
{
    std::string Out;
    for (int32 i = 0; i < Parts.Num(); ++i)
    {
        if (i > 0) Out += Separator.Data;
        Out += Parts[i].Data;
    }
    return FString(std::move(Out));
}

uint32 GetTypeHash(const FString& S)
{
    // FNV-1a over lower-cased bytes, so that keys equal without case hash alike.
    uint32 H = 2166136261u;
    for (char C : S.Std())
    {
        // The folding has to stay the one Compare uses, or keys that are equal under == would land
        // on different hashes. The unsigned cast keeps bytes from 0x80 up from spreading their
        // sign over the upper bits of H.
        H ^= static_cast<unsigned char>(FChar::ToLower(C));
        H *= 16777619u;
    }
    return H;
}

// Out-of-range text saturates rather than wrapping into a number of the other sign.
int32 FCString::Atoi(const char* S)
{
    if (!S) return 0;
    // strtoll stops at the first character that does not fit and gives 0 without digits: "12abc"
    // reads as 12, "abc" as 0. It saturates at 64 bits itself, and the clamp then does so at 32:
    // "3000000000" gives 2147483647.
    const long long V = std::strtoll(S, nullptr, 10);
    return static_cast<int32>(std::clamp<long long>(V, INT32_MIN, INT32_MAX));
}
int64 FCString::Atoi64(const char* S) { return S ? std::strtoll(S, nullptr, 10) : 0; }
float FCString::Atof(const char* S) { return S ? std::strtof(S, nullptr) : 0.f; }
double FCString::Atod(const char* S) { return S ? std::strtod(S, nullptr) : 0.0; }
// S must not be null. End, when given, receives the place where reading stopped, which the clamp
// does not affect.
int32 FCString::Strtoi(const char* S, char** End, int32 Base)
{
    return static_cast<int32>(std::clamp<long long>(std::strtoll(S, End, Base), INT32_MIN, INT32_MAX));
}
bool FCString::ToBool(const char* S)
{
    if (!S) return false;
    const FString V = FString(S).TrimStartAndEnd();
    if (V == "true" || V == "yes" || V == "on") return true;
    if (V == "false" || V == "no" || V == "off" || V.IsEmpty()) return false;
    // Other text counts by its leading integer: "2" is true, while "maybe" and "0.5" both read as
    // 0 and are false.
    return Atoi(*V) != 0;
}
// Null counts as an empty string, through FString's constructor.
int32 FCString::Stricmp(const char* A, const char* B) { return FString(A).Compare(FString(B), ESearchCase::IgnoreCase); }
int32 FCString::Strlen(const char* S) { return S ? static_cast<int32>(std::strlen(S)) : 0; }
int32 FCString::Strcmp(const char* A, const char* B) { return std::strcmp(A ? A : "", B ? B : ""); }
int32 FCString::Strncmp(const char* A, const char* B, SIZE_T Count) { return std::strncmp(A ? A : "", B ? B : "", Count); }
int32 FCString::Strnicmp(const char* A, const char* B, SIZE_T Count)
{
    A = A ? A : "";
    B = B ? B : "";
    for (SIZE_T i = 0; i < Count; ++i)
    {
        const unsigned char CA = static_cast<unsigned char>(FChar::ToLower(A[i]));
        const unsigned char CB = static_cast<unsigned char>(FChar::ToLower(B[i]));
        if (CA != CB) return CA < CB ? -1 : 1;
        // Both strings end here together, so reading on would pass their terminators. If only one
        // ends, its zero byte already differs on the line before.
        if (CA == 0) return 0;
    }
    return 0;
}
const char* FCString::Strstr(const char* Str, const char* Find) { return Str && Find ? std::strstr(Str, Find) : nullptr; }
const char* FCString::Stristr(const char* Str, const char* Find)
{
    if (!Str || !Find) return nullptr;
    const int32 At = FString(Str).Find(FString(Find), ESearchCase::IgnoreCase);
    // The index was found in a temporary copy but holds for Str too, so the result points into the
    // caller's own text. An empty Find gives Str itself.
    return At == INDEX_NONE ? nullptr : Str + At;
}
// Takes an optional sign, digits and at most one point, with at least one digit: "-.5" and "5."
// pass; "-", " 5" and "1e5" do not.
bool FCString::IsNumeric(const char* S)
{
    if (!S || !*S) return false;
    if (*S == '-' || *S == '+') ++S;
    bool bDigits = false;
    bool bDot = false;
    for (; *S; ++S)
    {
        if (FChar::IsDigit(*S)) bDigits = true;
        else if (*S == '.' && !bDot) bDot = true;
        else return false;
    }
    return bDigits;
}

FString LexToString(int32 V) { return FString::FromInt(V); }
FString LexToString(int64 V) { return FString::FromInt(V); }
FString LexToString(uint32 V) { return FString(std::to_string(V)); }
// The 8-bit types are written as numbers, not characters: 65 gives "65".
FString LexToString(uint8 V) { return FString(std::to_string(V)); }
FString LexToString(int8 V) { return FString(std::to_string(V)); }
FString LexToString(int16 V) { return FString(std::to_string(V)); }
FString LexToString(uint16 V) { return FString(std::to_string(V)); }
FString LexToString(uint64 V) { return FString(std::to_string(V)); }
FString LexToString(float V) { return FString::SanitizeFloat(V); }
FString LexToString(double V) { return FString::SanitizeFloat(V); }
FString LexToString(bool V) { return V ? FString("true") : FString("false"); }

FString LexToExactString(float V)
{
    const FString Short = FString::SanitizeFloat(V);
    float Back = 0.f;
    // -0 stays -0: the sign is part of the value.
    if (LexTryParseString(Back, *Short) && Back == V && std::signbit(Back) == std::signbit(V))
        return Short;
    // Nine significant digits bring any finite float back exactly. Also reached by -0, whose short
    // form has lost its sign, and by infinities and NaN, which the parser refuses to read back.
    return FString::Printf("%.9g", static_cast<double>(V));
}

namespace
{
// The strict reading that the numeric LexTryParseString overloads share: Fn is one of the strto
// functions, whitespace may surround the number, and nothing else may. Out is written only on
// success.
template <typename T, typename F>
bool ParseWith(T& Out, const char* S, F Fn)
{
    if (!S) return false;
    while (FChar::IsWhitespace(*S)) ++S;
    if (!*S) return false;
    char* End = nullptr;
    // The strto functions set errno on a range error but do not clear it, so an earlier ERANGE
    // would make a good number fail.
    errno = 0;
    const auto V = Fn(S, &End);
    // End still at S means that no number was found; ERANGE means it did not fit the type Fn
    // reads.
    if (End == S || errno == ERANGE) return false;
    while (*End && FChar::IsWhitespace(*End)) ++End;
    if (*End) return false;
    Out = static_cast<T>(V);
    return true;
}
} // namespace

bool LexTryParseString(int32& Out, const char* S)
{
    int64 V = 0;
    if (!ParseWith(V, S, [](const char* P, char** E) { return std::strtoll(P, E, 10); })) return false;
    // Refused rather than saturated: "3000000000" fails here, where Atoi gives the largest int32.
    if (V < INT32_MIN || V > INT32_MAX) return false;
    Out = static_cast<int32>(V);
    return true;
}
bool LexTryParseString(int64& Out, const char* S)
{
    return ParseWith(Out, S, [](const char* P, char** E) { return std::strtoll(P, E, 10); });
}
// Numbers read from text are finite: "inf" and "nan" are refused like any other malformed value.
bool LexTryParseString(float& Out, const char* S)
{
    float V = 0.f;
    // Read into a local first, since ParseWith accepts "inf" and stores it before the finite check
    // can refuse it; Out then keeps its old value.
    if (!ParseWith(V, S, [](const char* P, char** E) { return std::strtof(P, E); }) || !std::isfinite(V)) return false;
    Out = V;
    return true;
}
bool LexTryParseString(double& Out, const char* S)
{
    double V = 0.0;
    if (!ParseWith(V, S, [](const char* P, char** E) { return std::strtod(P, E); }) || !std::isfinite(V)) return false;
    Out = V;
    return true;
}
// Stricter than ToBool: "2", "maybe" and an empty string are failures here rather than values, and
// leave Out as it was.
bool LexTryParseString(bool& Out, const char* S)
{
    if (!S) return false;
    const FString V = FString(S).TrimStartAndEnd();
    if (V == "true" || V == "yes" || V == "on" || V == "1") { Out = true; return true; }
    if (V == "false" || V == "no" || V == "off" || V == "0") { Out = false; return true; }
    return false;
}

namespace
{
// For integer types whose whole range fits in int64. The largest uint64 does not, so that overload
// reads with strtoull instead.
template <typename T>
bool ParseRanged(T& Out, const char* S)
{
    int64 V = 0;
    if (!LexTryParseString(V, S)) return false;
    // Checked before the narrowing, which would wrap: "300" for a uint8 would otherwise come out
    // as 44.
    if (V < static_cast<int64>(std::numeric_limits<T>::min()) || V > static_cast<int64>(std::numeric_limits<T>::max()))
        return false;
    Out = static_cast<T>(V);
    return true;
}
} // namespace

bool LexTryParseString(int8& Out, const char* S) { return ParseRanged(Out, S); }
bool LexTryParseString(int16& Out, const char* S) { return ParseRanged(Out, S); }
bool LexTryParseString(uint8& Out, const char* S) { return ParseRanged(Out, S); }
bool LexTryParseString(uint16& Out, const char* S) { return ParseRanged(Out, S); }
bool LexTryParseString(uint32& Out, const char* S) { return ParseRanged(Out, S); }
bool LexTryParseString(uint64& Out, const char* S)
{
    // strtoull takes "-1" as a huge number: refuse a sign outright.
    if (!S) return false;
    while (FChar::IsWhitespace(*S)) ++S;
    // Comes after the whitespace is skipped, so that " -1" is caught as well.
    if (*S == '-') return false;
    return ParseWith(Out, S, [](const char* P, char** E) { return std::strtoull(P, E, 10); });
}

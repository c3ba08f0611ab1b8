// One pass over the text: member names are matched against the struct's fields in place (the next
// declared field first), strings without escapes are used where they lie, numbers go through
// std::from_chars, and escaped strings are unescaped into one reused buffer.
#include "Engine/Object/RecordJsonReader.h"
#include "Engine/Object/JsonText.h"
#include "Engine/Object/JsonReader.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Timespan.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Object.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using EResult = FRecordJsonReader::EResult;

namespace
{
// Fields per struct whose repeats are tracked; past that a field must come after the one before it.
constexpr int32 TrackedFields = 256;

using RecordValue::As;

// A number as FJsonReader keeps it: non-negative integers unsigned, negative ones signed, else a double.
struct FNumber
{
    enum EKind : uint8
    {
        Unsigned,
        Signed,
        Double
    } Kind = Unsigned;
    uint64 U = 0;
    int64 I = 0;
    double D = 0;

    bool IsInteger() const { return Kind != Double; }
    // A plain cast for the Unsigned case, with no range check: ReadInteger compares U with the
    // int64 maximum itself before it casts.
    int64 AsInt64() const { return Kind == Unsigned ? int64(U) : I; }
    double AsDouble() const { return Kind == Unsigned ? double(U) : Kind == Signed ? double(I) : D; }
};

// A cursor over the text plus the first failure met. The value readers return false only after
// Malformed or Retry has set Status, so callers just pass the false on. Eat, Run and FastDouble
// are different: their false leaves Status alone and the caller decides what it means. Nothing is
// rolled back on failure, so the target may be partly filled when Status is not Read.
struct FParser
{
    const char* Begin;
    const char* P;
    const char* End;
    FString* OutError;
    EResult Status = EResult::Read;
    // There is only one buffer, so a view that String returned must be used or copied before the
    // next call to String.
    std::string Buffer; // the last escaped string, unescaped

    FParser(std::string_view Text, FString* InError)
        : Begin(Text.data()), P(Text.data()), End(Text.data() + Text.size()), OutError(InError)
    {
        // Steps over a UTF-8 byte order mark. Begin stays where it was, so byte positions in error
        // messages still count these three bytes.
        if (Text.size() >= 3 && Text.substr(0, 3) == "\xEF\xBB\xBF") P += 3;
    }

    // Returns false so that callers can write "return Malformed()". The first failure wins: once
    // Status has left Read, a later call changes neither the status nor the message.
    bool Malformed()
    {
        if (Status == EResult::Read)
        {
            Status = EResult::Malformed;
            if (OutError) *OutError = FString::Printf("malformed JSON at byte %d", int32(P - Begin));
        }
        // P is wherever parsing stopped, which can be a little past the byte that was refused, as
        // String steps over an escape letter before judging it.
        return false;
    }
    // For input this pass does not settle, though it found no syntax error up to here: an
    // unexpected kind of value, a repeated field, a value that does not fit. The rest of the text
    // has not been checked at that point, and OutError is left alone.
    bool Retry()
    {
        if (Status == EResult::Read) Status = EResult::Retry;
        return false;
    }

    // ---- syntax, as FJsonReader reads it ----

    void SkipSpace()
    {
        while (P < End && (*P == ' ' || *P == '\n' || *P == '\r' || *P == '\t')) ++P;
    }
    // The first byte of the next value; false at the end of the text.
    bool PeekValue(char& C)
    {
        // After success P stands on the byte in C, which is not consumed, so a caller can choose a
        // reader by C and that reader can peek again.
        SkipSpace();
        if (P >= End) return Malformed();
        C = *P;
        return true;
    }
    // Steps over C when it is the next byte after white space. The white space is consumed even
    // when C is not there, which is harmless between tokens but rules this out inside a string.
    bool Eat(char C)
    {
        SkipSpace();
        if (P < End && *P == C)
        {
            ++P;
            return true;
        }
        return false;
    }
    bool Literal(std::string_view Word)
    {
        // The length is compared first so that the view never reaches past End. The byte after the
        // word is not examined: in "truex" the x is refused when the caller looks for a comma or
        // closing bracket.
        if (size_t(End - P) < Word.size() || std::string_view(P, Word.size()) != Word) return Malformed();
        P += Word.size();
        return true;
    }

    // Plain bytes up to the next quote, backslash or control byte, UTF-8 checked.
    bool Run()
    {
        // Eight plain ASCII bytes at a time first: names and ids are nearly all of a save's strings.
        constexpr uint64 Ones = 0x0101010101010101ull, High = 0x8080808080808080ull;
        // Runs only while eight whole bytes remain, so the load stays inside the text; the byte
        // loop below takes the tail.
        for (uint64 W; End - P >= 8;)
        {
            // memcpy because P can have any alignment.
            std::memcpy(&W, P, 8);
            // The XOR turns each byte equal to the quote (or backslash) into zero, so that finding
            // the character becomes finding a zero byte.
            const uint64 Quote = W ^ (Ones * '"'), Slash = W ^ (Ones * '\\');
            // Leaves a high bit set if some byte is 0x80 or above, below 0x20, a quote or a
            // backslash. For a zero byte, subtracting one borrows and sets the high bit, while "&
            // ~Quote" drops bytes whose high bit was set already. A borrow may also flag a
            // neighbouring byte, which does no harm: the word is only tested against zero and the
            // loop below finds the exact place.
            const uint64 Flagged = (W & High) | ((W - Ones * 0x20) & ~W & High) | ((Quote - Ones) & ~Quote & High) |
                                   ((Slash - Ones) & ~Slash & High);
            if (Flagged) break;
            P += 8;
        }
        // Finishes byte by byte up to the stopping character. Once a non-ASCII byte has sent the
        // scan here, the rest of this run stays in this loop.
        while (P < End)
        {
            const uint8_t C = uint8_t(*P);
            if (C >= 0x20 && C < 0x80 && C != '"' && C != '\\') ++P;
            else if (C >= 0x80)
            {
                // False here means broken UTF-8. Stopping at a quote, backslash, control byte or
                // the end counts as success, and String looks at which one it was.
                if (!FJsonText::Utf8Sequence(P, End)) return false;
            }
            else break;
        }
        return true;
    }

    // After the opening quote. Out points into the text, or into Buffer when the string has escapes
    // (valid until the next string is read).
    bool String(std::string_view& Out)
    {
        const char* Start = P;
        if (!Run()) return Malformed();
        if (P < End && *P == '"')
        {
            // No escape was met: the view covers the bytes between the quotes and Buffer is
            // untouched, so an earlier view into Buffer remains good.
            Out = std::string_view(Start, size_t(P - Start));
            ++P;
            return true;
        }
        // Keeps the plain part read so far; the loop then alternates between one escape and one
        // plain run.
        Buffer.assign(Start, P);
        for (;;)
        {
            // Run stops only at the end, a control byte, a quote or a backslash. With the first
            // two refused here and the quote ending the loop below, the byte consumed can only be
            // a backslash.
            if (P >= End || uint8_t(*P) < 0x20) return Malformed();
            if (*P++ == '"') break;
            if (P >= End) return Malformed();
            switch (*P++)
            {
            case '"': Buffer += '"'; break;
            case '\\': Buffer += '\\'; break;
            case '/': Buffer += '/'; break;
            case 'b': Buffer += '\b'; break;
            case 'f': Buffer += '\f'; break;
            case 'n': Buffer += '\n'; break;
            case 'r': Buffer += '\r'; break;
            case 't': Buffer += '\t'; break;
            case 'u':
            {
                uint32_t Code;
                if (!FJsonText::Hex4(P, End, Code)) return Malformed();
                // The second half of a surrogate pair with no first half before it stands for no
                // character.
                if (Code >= 0xDC00 && Code <= 0xDFFF) return Malformed();
                if (Code >= 0xD800 && Code <= 0xDBFF)
                {
                    uint32_t Low;
                    if (End - P < 2 || P[0] != '\\' || P[1] != 'u') return Malformed();
                    P += 2;
                    if (!FJsonText::Hex4(P, End, Low) || Low < 0xDC00 || Low > 0xDFFF) return Malformed();
                    // Joins the halves, ten bits from each. For D83D and DE00: 0x10000 + (0x3D <<
                    // 10) + 0x200 = 0x1F600.
                    Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
                }
                FJsonText::AppendUtf8(Buffer, Code);
                break;
            }
            default: return Malformed();
            }
            const char* Plain = P;
            if (!Run()) return Malformed();
            Buffer.append(Plain, P);
        }
        Out = Buffer;
        return true;
    }

    // A decimal of at most 19 digits whose digits fit a double exactly and whose power of ten is within
    // 10^22: one multiplication or division gives the correctly rounded value, as from_chars would.
    static bool FastDouble(const char* S, const char* E, double& Out)
    {
        // Powers of ten up to 10^22 are exact in a double, so the single operation at the end is
        // the only step that rounds.
        static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const bool bNegative = *S == '-';
        if (bNegative) ++S;
        uint64 Mantissa = 0;
        int32 Digits = 0, Exponent = 0;
        bool bFraction = false;
        // Assumes the syntax was already checked by Number: every byte other than the point and
        // the exponent mark is taken as a digit.
        for (; S < E && *S != 'e' && *S != 'E'; ++S)
        {
            if (*S == '.')
            {
                bFraction = true;
                continue;
            }
            // Leading zeros do not use up the 19 digits, but behind the point they still shift the
            // exponent. "0.05" gives Mantissa 5 and Exponent -2, hence 5 / 100.
            if (Mantissa == 0 && *S == '0')
            {
                if (bFraction) --Exponent;
                continue;
            }
            // Nineteen digits stay below 2^64, so Mantissa cannot wrap.
            if (++Digits > 19) return false;
            Mantissa = Mantissa * 10 + uint64(*S - '0');
            if (bFraction) --Exponent;
        }
        if (S < E)
        {
            ++S;
            const bool bNegExp = *S == '-';
            if (*S == '+' || *S == '-') ++S;
            int32 X = 0;
            for (; S < E; ++S)
            {
                // Gives up long before X could overflow; Number then takes the from_chars route.
                if (X > 1000) return false;
                X = X * 10 + (*S - '0');
            }
            // Adds the written exponent to the shift from the fraction: "12.5e3" has Mantissa 125
            // and Exponent -1 + 3 = 2, giving 12500.
            Exponent += bNegExp ? -X : X;
        }
        // Up to 2^53 every integer converts to double without rounding.
        if (Mantissa > (uint64(1) << 53)) return false;
        double D = double(Mantissa);
        // Zero skips the exponent limit, because it is zero whatever the power.
        if (Mantissa != 0)
        {
            if (Exponent < -22 || Exponent > 22) return false;
            D = Exponent < 0 ? D / Powers[-Exponent] : D * Powers[Exponent];
        }
        // The sign is applied last, so "-0.0" keeps its negative zero.
        Out = bNegative ? -D : D;
        return true;
    }

    // Checks the syntax while stepping over the number, then converts it by the cheapest way that
    // is still exact. P must be before End on entry, as it is after PeekValue.
    bool Number(FNumber& Out)
    {
        const char* Start = P;
        const bool bNegative = *P == '-';
        if (bNegative) ++P;
        if (P >= End) return Malformed();
        // The integer part is summed up on the way: up to 19 digits cannot overflow.
        uint64 Whole = 0;
        const char* Digits = P;
        // A leading zero stands alone: in "012" the number ends after the 0, and the 1 is refused
        // by whoever looks for the next separator.
        if (*P == '0') ++P;
        else if (*P >= '1' && *P <= '9')
            for (; P < End && *P >= '0' && *P <= '9'; ++P) Whole = Whole * 10 + uint64(*P - '0');
        else return Malformed();
        // With more than 19 digits Whole may have wrapped, so it is used only when this holds.
        const bool bShort = P - Digits <= 19;
        bool bInteger = true;
        if (P < End && *P == '.')
        {
            bInteger = false;
            ++P;
            if (P >= End || *P < '0' || *P > '9') return Malformed();
            while (P < End && *P >= '0' && *P <= '9') ++P;
        }
        if (P < End && (*P == 'e' || *P == 'E'))
        {
            bInteger = false;
            ++P;
            if (P < End && (*P == '+' || *P == '-')) ++P;
            if (P >= End || *P < '0' || *P > '9') return Malformed();
            while (P < End && *P >= '0' && *P <= '9') ++P;
        }
        if (bInteger && bShort)
        {
            if (!bNegative)
            {
                Out.Kind = FNumber::Unsigned;
                Out.U = Whole;
                return true;
            }
            // A negative integer may reach 2^63 in size, one more than the largest positive int64.
            if (Whole <= uint64(1) << 63)
            {
                Out.Kind = FNumber::Signed;
                // The minimum is named directly because its positive counterpart does not fit an
                // int64 and could not be negated.
                Out.I = Whole == uint64(1) << 63 ? std::numeric_limits<int64>::min() : -int64(Whole);
                return true;
            }
        }
        // Integers of 20 digits or more, or negative ones below the int64 range, get here.
        // 18446744073709551615 has 20 digits and still fits U; one more than that fails from_chars
        // and is kept as a double.
        if (bInteger)
        {
            if (bNegative && std::from_chars(Start, P, Out.I).ec == std::errc())
            {
                Out.Kind = FNumber::Signed;
                return true;
            }
            if (!bNegative && std::from_chars(Start, P, Out.U).ec == std::errc())
            {
                Out.Kind = FNumber::Unsigned;
                return true;
            }
        }
        Out.Kind = FNumber::Double;
        if (FastDouble(Start, P, Out.D)) return true;
        const auto Result = std::from_chars(Start, P, Out.D);
        // from_chars leaves the output unset when out of range, so strtod tells the two cases
        // apart: a value too small comes back as tiny or zero and is accepted, while "1e400"
        // becomes infinite and is refused below.
        if (Result.ec == std::errc::result_out_of_range) Out.D = std::strtod(std::string(Start, P).c_str(), nullptr);
        else if (Result.ec != std::errc()) return Malformed();
        if (!std::isfinite(Out.D)) return Malformed();
        return true;
    }

    // Checks one value of any shape and steps over it.
    bool SkipValue(int Depth)
    {
        char C;
        if (!PeekValue(C)) return false;
        switch (C)
        {
        case '{':
        {
            // Depth is the number of containers already open around this value. The limit also
            // bounds the recursion, so hostile nesting such as a long row of brackets ends as an
            // error and not as a stack overflow.
            if (Depth >= FJsonReader::MaxDepth) return Malformed();
            ++P;
            // Only an empty object may close here. Inside the loop a comma must be followed by
            // another member, so {"a":1,} is malformed.
            if (Eat('}')) return true;
            for (;;)
            {
                SkipSpace();
                if (P >= End || *P != '"') return Malformed();
                ++P;
                std::string_view Key;
                if (!String(Key)) return false;
                if (!Eat(':')) return Malformed();
                if (!SkipValue(Depth + 1)) return false;
                if (Eat(',')) continue;
                if (Eat('}')) return true;
                return Malformed();
            }
        }
        case '[':
        {
            if (Depth >= FJsonReader::MaxDepth) return Malformed();
            ++P;
            if (Eat(']')) return true;
            for (;;)
            {
                if (!SkipValue(Depth + 1)) return false;
                if (Eat(',')) continue;
                if (Eat(']')) return true;
                return Malformed();
            }
        }
        case '"':
        {
            ++P;
            std::string_view S;
            return String(S);
        }
        case 't': return Literal("true");
        case 'f': return Literal("false");
        case 'n': return Literal("null");
        // Any other byte goes to Number, which refuses what does not start a number.
        default:
        {
            FNumber N;
            return Number(N);
        }
        }
    }

    // ---- typed values, as FRecordArchive::FromJson reads them ----

    // The next value when it is a string (Retry for any other kind).
    bool StringValue(std::string_view& Out)
    {
        char C;
        if (!PeekValue(C)) return false;
        if (C != '"') return Retry();
        ++P;
        return String(Out);
    }
    // A string, or null read as the empty string.
    bool StringOrNull(std::string_view& Out)
    {
        char C;
        if (!PeekValue(C)) return false;
        if (C == 'n')
        {
            Out = {};
            return Literal("null");
        }
        return StringValue(Out);
    }
    // The next value when it is a number (Retry for any other kind).
    bool NumberValue(FNumber& Out)
    {
        char C;
        if (!PeekValue(C)) return false;
        // A byte that could begin some other JSON value means the wrong kind, hence Retry;
        // anything else can start no value at all and is a syntax error.
        if (C != '-' && (C < '0' || C > '9')) return C == '{' || C == '[' || C == '"' || C == 't' || C == 'f' || C == 'n' ? Retry() : Malformed();
        return Number(Out);
    }
    bool IntegerValue(int64& Out)
    {
        FNumber N;
        if (!NumberValue(N)) return false;
        // A number written with a point or exponent counts as Double even when it is whole, so 5.0
        // is a Retry here, whereas ReadInteger accepts it.
        if (!N.IsInteger()) return Retry();
        Out = N.AsInt64();
        return true;
    }

    // Takes true and false as 1 and 0, and whole doubles such as 3.0, besides plain integers. What
    // does not fit the target type ends as Retry and not as a clamped value.
    bool ReadInteger(const FPropType* T, void* V)
    {
        char C;
        if (!PeekValue(C)) return false;
        const bool bSigned = RecordValue::IsSignedInt(T->Type);
        if (C == 't' || C == 'f')
        {
            if (!Literal(C == 't' ? "true" : "false")) return false;
            const bool B = C == 't';
            return (bSigned ? RecordValue::SetSigned(T->Type, V, B) : RecordValue::SetUnsigned(T->Type, V, B)) || Retry();
        }
        FNumber N;
        if (!NumberValue(N)) return false;
        bool bOk = false;
        switch (N.Kind)
        {
        case FNumber::Double:
            // The limits lie a little inside the int64 and uint64 ranges, because casting a double
            // outside the target's range is undefined behaviour.
            if (N.D != std::floor(N.D)) bOk = false;
            else if (bSigned) bOk = N.D >= -9.2e18 && N.D <= 9.2e18 && RecordValue::SetSigned(T->Type, V, int64(N.D));
            else bOk = N.D >= 0 && N.D <= 1.8e19 && RecordValue::SetUnsigned(T->Type, V, uint64(N.D));
            break;
        case FNumber::Unsigned:
            // The bound has to come before the cast, or 2^63 and above would turn negative.
            if (bSigned) bOk = N.U <= uint64(INT64_MAX) && RecordValue::SetSigned(T->Type, V, int64(N.U));
            else bOk = RecordValue::SetUnsigned(T->Type, V, N.U);
            break;
        case FNumber::Signed:
            // A negative number is never stored in an unsigned field; the test also keeps it from
            // wrapping to a huge value.
            if (bSigned) bOk = RecordValue::SetSigned(T->Type, V, N.I);
            else bOk = N.I >= 0 && RecordValue::SetUnsigned(T->Type, V, uint64(N.I));
            break;
        }
        return bOk || Retry();
    }

    // {"Namespace":..,"Key":..,"Source":..}: other members are skipped, a repeated one counts last.
    bool ReadTextObject(FText& Out, int Depth)
    {
        if (Depth >= FJsonReader::MaxDepth) return Malformed();
        ++P;
        std::string Parts[3];
        // Missing and Bad are kept apart because a missing Namespace or Key is acceptable and
        // gives an empty part, while one that is present but not a string is not.
        enum EState : uint8 { Missing, Good, Bad };
        EState States[3] = {Missing, Missing, Missing};
        if (!Eat('}'))
        {
            for (;;)
            {
                SkipSpace();
                if (P >= End || *P != '"') return Malformed();
                ++P;
                std::string_view Key;
                if (!String(Key)) return false;
                const int Which = Key == "Namespace" ? 0 : Key == "Key" ? 1 : Key == "Source" ? 2 : -1;
                if (!Eat(':')) return Malformed();
                char C;
                if (!PeekValue(C)) return false;
                if (Which >= 0 && C == '"')
                {
                    ++P;
                    std::string_view S;
                    if (!String(S)) return false;
                    // Copied at once, since S may lie in Buffer and the next member name could
                    // overwrite it.
                    Parts[Which].assign(S);
                    States[Which] = Good;
                }
                else
                {
                    if (!SkipValue(Depth + 1)) return false;
                    // Overrides an earlier Good, just as a later string overrides Bad: the last
                    // occurrence decides.
                    if (Which >= 0) States[Which] = Bad;
                }
                if (Eat(',')) continue;
                if (Eat('}')) break;
                return Malformed();
            }
        }
        if (States[2] != Good || States[0] == Bad || States[1] == Bad) return Retry();
        Out = RecordValue::MakeText(FString(std::move(Parts[0])), FString(std::move(Parts[1])), FString(std::move(Parts[2])));
        return true;
    }

    // Enumerator names as written, each with the value RecordValue::ReadEnum gives it; built once per read.
    struct FEnumNames
    {
        const UEnum* Enum = nullptr;
        TArray<std::pair<std::string, int64>> Names;
    };
    // Lives as long as the parser, so a container with thousands of enum values builds the table
    // for its enum once.
    TArray<FEnumNames> EnumTables;

    bool ReadEnumName(const FPropType* T, void* V, std::string_view Name)
    {
        const FEnumNames* Table = EnumTables.FindByPredicate([T](const FEnumNames& E) { return E.Enum == T->Enum; });
        if (!Table)
        {
            FEnumNames& New = EnumTables.AddDefaulted_GetRef();
            New.Enum = T->Enum;
            for (int32 I = 0; I < T->Enum->NumEnums(); ++I)
            {
                const FString Entry = T->Enum->GetNameStringByIndex(I);
                const int64 X = T->Enum->GetValueByNameString(Entry);
                // INDEX_NONE can be the lookup's "not found" or an enumerator's real value; the
                // index lookup settles which, so that an enumerator with that value is not lost.
                if (X != INDEX_NONE || T->Enum->GetIndexByNameString(Entry) != INDEX_NONE) New.Names.Add({Entry.Std(), X});
            }
            Table = &New;
        }
        for (const auto& [Entry, X] : Table->Names)
        {
            if (Entry == Name)
            {
                RecordValue::SetEnum(T, V, X);
                return true;
            }
        }
        // Another spelling, the full "EType::Name" or a number.
        return RecordValue::ReadEnum(T, V, FString(Name)) || Retry();
    }

    // State handed through the void pointer of FPropType::Insert to the two callbacks below, which
    // are plain function pointers and cannot capture anything.
    struct FInsertCtx
    {
        FParser* Parser;
        const FPropType* Type;
        int Depth;
        std::string_view MemberKey; // object-form maps: the member name is the key
        bool bPair;                 // array-form maps: [key, value]
    };

    // Supplies a map key or a set element. Type->Inner describes both.
    static bool ReadKeyFn(void* C, void* Into)
    {
        auto* X = static_cast<FInsertCtx*>(C);
        const FPropType* K = X->Type->Inner;
        // Tests the pointer, not the length: a member name of no characters still points at real
        // bytes, while the array forms leave MemberKey without data.
        if (X->MemberKey.data())
        {
            switch (K->Type)
            {
            case EPropType::String: As<FString>(Into) = FString(X->MemberKey); return true;
            case EPropType::Name: As<FName>(Into) = FName(FString(X->MemberKey)); return true;
            // Only enums are left here, because ReadContainer has sent every key type but string,
            // name and enum to Retry.
            default: return X->Parser->ReadEnumName(K, Into, X->MemberKey);
            }
        }
        return X->Parser->ReadValue(K, Into, X->Depth);
    }
    // Reads the value of a map entry. In the object form the colon has already been consumed; in
    // the pair form the comma between key and value is still ahead.
    static bool ReadValueFn(void* C, void* Into)
    {
        auto* X = static_cast<FInsertCtx*>(C);
        if (X->bPair)
        {
            X->Parser->SkipSpace();
            // A pair with a key but no value is sound JSON of the wrong shape, so Retry; a missing
            // comma is a syntax error.
            if (X->Parser->P < X->Parser->End && *X->Parser->P == ']') return X->Parser->Retry();
            if (!X->Parser->Eat(',')) return X->Parser->Malformed();
        }
        return X->Parser->ReadValue(X->Type->Value, Into, X->Depth);
    }

    // Reads arrays, sets and both map forms: {"k":v} and [[k,v],..]. C is the byte at P, already
    // peeked by ReadValue.
    bool ReadContainer(const FPropType* T, void* V, int Depth, char C)
    {
        const bool bMap = T->Type == EPropType::Map;
        if (C != '[' && !(bMap && C == '{')) return Retry();
        if (Depth >= FJsonReader::MaxDepth) return Malformed();
        ++P;
        // The old contents go first, so the text replaces the container and does not add to it. If
        // reading fails later, the elements read so far remain.
        T->Empty(V);
        const char Close = C == '[' ? ']' : '}';
        if (Eat(Close)) return true;
        // Elements sit one level deeper than the container, the same count SkipValue uses, so both
        // accept the same nesting.
        FInsertCtx Ctx{this, T, Depth + 1, {}, false};
        for (;;)
        {
            if (C == '{')
            {
                // Only string, name and enum keys are written as member names here; others go the slow way.
                if (T->Inner->Type != EPropType::String && T->Inner->Type != EPropType::Name &&
                    T->Inner->Type != EPropType::Enum)
                    return Retry();
                SkipSpace();
                if (P >= End || *P != '"') return Malformed();
                ++P;
                if (!String(Ctx.MemberKey)) return false;
                if (!Eat(':')) return Malformed();
                // The key is taken before the value is read, so a key in Buffer stays good long enough.
                if (!T->Insert(V, &Ctx, &ReadKeyFn, &ReadValueFn)) return false;
            }
            else if (T->Type == EPropType::Array)
            {
                // When the type provides AddBool, the element is read into a local and handed over
                // by value; otherwise it is added first and read in place.
                if (T->AddBool)
                {
                    bool B = false;
                    if (!ReadValue(T->Inner, &B, Depth + 1)) return false;
                    T->AddBool(V, B);
                }
                else if (!ReadValue(T->Inner, T->AddDefaulted(V), Depth + 1)) return false;
            }
            else if (T->Type == EPropType::Set)
            {
                // A set has no value part, so no value callback is given.
                if (!T->Insert(V, &Ctx, &ReadKeyFn, nullptr)) return false;
            }
            else
            {
                char E;
                if (!PeekValue(E)) return false;
                // The odd element is stepped over before Retry, so a syntax error inside it is
                // reported as Malformed.
                if (E != '[') return SkipValue(Depth + 1) && Retry();
                if (Depth + 1 >= FJsonReader::MaxDepth) return Malformed();
                ++P;
                if (Eat(']')) return Retry();
                // The pair's own brackets add a level: with the map at depth 0 the pair is at 1,
                // and its key and value are at 2.
                FInsertCtx Pair{this, T, Depth + 2, {}, true};
                if (!T->Insert(V, &Pair, &ReadKeyFn, &ReadValueFn)) return false;
                // A comma here means a third element, which is the wrong shape; any other byte is
                // a syntax error.
                if (!Eat(']')) return Eat(',') ? Retry() : Malformed();
            }
            if (Eat(',')) continue;
            if (Eat(Close)) return true;
            return Malformed();
        }
    }

    // Reads the next value into V, which must point to a live object of the type T describes.
    // Depth is the number of containers open around the value and is passed on unchanged to the
    // container and struct readers, which add to it for their contents.
    bool ReadValue(const FPropType* T, void* V, int Depth)
    {
        char C;
        if (!PeekValue(C)) return false;
        switch (T->Type)
        {
        case EPropType::Bool:
            if (C == 't' || C == 'f')
            {
                // C is compared only by its first letter, so V is written before Literal has
                // checked the whole word.
                As<bool>(V) = C == 't';
                return Literal(C == 't' ? "true" : "false");
            }
            else
            {
                int64 X;
                if (!IntegerValue(X)) return false;
                As<bool>(V) = X != 0;
                return true;
            }
        case EPropType::Int8:
        case EPropType::Int16:
        case EPropType::Int32:
        case EPropType::Int64:
        case EPropType::UInt8:
        case EPropType::UInt16:
        case EPropType::UInt32:
        case EPropType::UInt64: return ReadInteger(T, V);
        case EPropType::Float:
        case EPropType::Double:
        {
            FNumber N;
            if (!NumberValue(N)) return false;
            return RecordValue::SetFloating(T->Type, V, N.AsDouble()) || Retry();
        }
        case EPropType::String:
        {
            std::string_view S;
            if (!StringValue(S)) return false;
            As<FString>(V).Std().assign(S);
            return true;
        }
        case EPropType::Name:
        {
            std::string_view S;
            if (!StringValue(S)) return false;
            As<FName>(V) = FName(FString(S));
            return true;
        }
        case EPropType::Text:
        {
            if (C == '{') return ReadTextObject(As<FText>(V), Depth);
            std::string_view S;
            if (!StringValue(S)) return false;
            As<FText>(V) = FText::FromString(FString(S));
            return true;
        }
        case EPropType::Guid:
        {
            std::string_view S;
            if (!StringValue(S)) return false;
            return FGuid::Parse(FString(S), As<FGuid>(V)) || Retry();
        }
        case EPropType::DateTime:
        {
            if (C == '"')
            {
                std::string_view S;
                if (!StringValue(S)) return false;
                // The view has no terminating zero, so a std::string is made for the call; it
                // lives until the full expression ends.
                return FDateTime::ParseIso8601(std::string(S).c_str(), As<FDateTime>(V)) || Retry();
            }
            int64 X;
            if (!IntegerValue(X)) return false;
            As<FDateTime>(V) = FDateTime(X);
            return true;
        }
        case EPropType::Timespan:
        {
            int64 X;
            if (!IntegerValue(X)) return false;
            As<FTimespan>(V) = FTimespan(X);
            return true;
        }
        case EPropType::Enum:
        {
            if (C == '"')
            {
                std::string_view S;
                if (!StringValue(S)) return false;
                return ReadEnumName(T, V, S);
            }
            int64 X;
            if (!IntegerValue(X)) return false;
            // A number that names no enumerator is not stored.
            if (!T->Enum->IsValidEnumValue(X)) return Retry();
            RecordValue::SetEnum(T, V, X);
            return true;
        }
        case EPropType::Struct: return ReadStruct(T->Struct, V, Depth);
        case EPropType::Proxy:
        {
            // Types with a proxy are read through a temporary struct. It is filled from V first,
            // so fields absent from the text keep their present values when it is copied back.
            UScriptStruct::FScopedInstance Proxy(T->Struct);
            T->ToProxy(V, Proxy.Data);
            const bool bOk = ReadStruct(T->Struct, Proxy.Data, Depth);
            // Runs even when ReadStruct failed, so V then receives whatever had been read.
            T->FromProxy(Proxy.Data, V);
            return bOk;
        }
        case EPropType::Array:
        case EPropType::Set:
        case EPropType::Map: return ReadContainer(T, V, Depth, C);
        case EPropType::SoftObject:
        case EPropType::SoftObjectPath:
        case EPropType::SoftClass:
        case EPropType::SubclassOf:
        {
            std::string_view S;
            if (!StringOrNull(S)) return false;
            const FString Path(S);
            switch (T->Type)
            {
            case EPropType::SoftObject: As<FSoftObjectPtr>(V) = FSoftObjectPtr(FSoftObjectPath(Path)); return true;
            case EPropType::SoftObjectPath: As<FSoftObjectPath>(V) = FSoftObjectPath(Path); return true;
            case EPropType::SoftClass: As<FSoftClassPtr>(V) = FSoftClassPtr(FSoftObjectPath(Path)); return true;
            default: return RecordValue::SetClassByPath(V, Path) || Retry();
            }
        }
        // Object references are not restored from text: the value is checked and stepped over, and
        // V keeps what it held.
        case EPropType::Object:
        case EPropType::WeakObject: return SkipValue(Depth);
        }
        return Retry();
    }

    // The next saved field from Next on, if any.
    static int32 ExpectedField(const TArray<const FProperty*>& Fields, int32 Next)
    {
        // Unsaved fields are passed over here and in MatchField, so a member bearing the name of
        // one is treated as unknown.
        for (int32 I = Next; I < Fields.Num(); ++I)
            if (Fields[I]->IsSaved()) return I;
        return INDEX_NONE;
    }

    // The saved field called Key, trying the one after the last match first; INDEX_NONE when unknown.
    static int32 MatchField(const TArray<const FProperty*>& Fields, int32& Next, std::string_view Key)
    {
        const int32 Num = Fields.Num();
        for (int32 I = Next; I < Num; ++I)
        {
            if (!Fields[I]->IsSaved()) continue;
            // The comma operator moves Next past the match and then returns I.
            if (Fields[I]->GetNameStd() == Key) return Next = I + 1, I;
            break;
        }
        // Out of order: search from the start and continue from the match, so that the members
        // after it can be matched in place again. An unknown name leaves Next alone.
        for (int32 I = 0; I < Num; ++I)
            if (Fields[I]->IsSaved() && Fields[I]->GetNameStd() == Key) return Next = I + 1, I;
        return INDEX_NONE;
    }

    // Fills the struct at Data from an object. Fields the text does not mention keep the values
    // they had, so the caller decides the defaults by what Data holds beforehand.
    bool ReadStruct(const UStruct* Struct, void* Data, int Depth)
    {
        char C;
        if (!PeekValue(C)) return false;
        if (C != '{') return SkipValue(Depth) && Retry();
        if (Depth >= FJsonReader::MaxDepth) return Malformed();
        ++P;
        if (Eat('}')) return true;
        const TArray<const FProperty*>& Fields = Struct->GetProperties();
        int32 Next = 0, Last = INDEX_NONE;
        // One bit per field index: field 70 is bit 6 of word 1.
        uint64 Seen[TrackedFields / 64] = {};
        for (;;)
        {
            SkipSpace();
            if (P >= End || *P != '"') return Malformed();
            ++P;
            int32 Index = ExpectedField(Fields, Next);
            if (Index != INDEX_NONE)
            {
                // Files we wrote hold the next declared field here: compare its name in place.
                const std::string& Name = Fields[Index]->GetNameStd();
                // The length test comes first and leaves room for the closing quote. For a
                // six-letter name, P[6] must be that quote, and P then moves on by 7. Requiring
                // the quote keeps a longer name with the same beginning from matching.
                if (size_t(End - P) > Name.size() && P[Name.size()] == '"' && std::memcmp(P, Name.data(), Name.size()) == 0)
                {
                    P += Name.size() + 1;
                    Next = Index + 1;
                }
                else Index = INDEX_NONE;
            }
            // Reached when fields are missing, reordered, unknown or spelled with escapes. P is
            // still just after the opening quote, so String reads the name from its start.
            if (Index == INDEX_NONE)
            {
                std::string_view Key;
                if (!String(Key)) return false;
                Index = MatchField(Fields, Next, Key);
            }
            if (!Eat(':')) return Malformed();
            if (Index == INDEX_NONE)
            {
                if (!SkipValue(Depth + 1)) return false; // a field this build does not know
            }
            else
            {
                // A repeated field counts with its last value only: the tree path sorts that out.
                if (Index < TrackedFields)
                {
                    uint64& Word = Seen[Index / 64];
                    const uint64 Bit = uint64(1) << (Index % 64);
                    if (Word & Bit) return Retry();
                    Word |= Bit;
                }
                else if (Index <= Last) return Retry();
                // Set for every known field, tracked or not, so the first untracked index is also
                // compared with the one before it.
                Last = Index;
                const FProperty* Field = Fields[Index];
                if (!ReadValue(Field->GetType(), Field->ContainerPtrToValuePtr(Data), Depth + 1)) return false;
            }
            if (Eat(',')) continue;
            if (Eat('}')) return true;
            return Malformed();
        }
    }

    // Only white space may follow the top-level value.
    bool AtEnd()
    {
        SkipSpace();
        return P == End || Malformed();
    }

    // The next member name of an object being read; false (Malformed) when there is none.
    bool MemberName(std::string_view& Key)
    {
        SkipSpace();
        if (P >= End || *P != '"') return Malformed();
        ++P;
        return String(Key) && (Eat(':') || Malformed());
    }
};
} // namespace

// Status alone carries the result, so the return value of AtEnd can be ignored. Unless it is Read,
// Data may hold a mix of old and new values.
EResult FRecordJsonReader::Read(const UStruct* Struct, void* Data, std::string_view Text, FString* OutError)
{
    FParser Parser(Text, OutError);
    if (Parser.ReadStruct(Struct, Data, 0)) Parser.AtEnd();
    return Parser.Status;
}

// Uses the object's actual class, so fields declared by subclasses are covered as well. A null
// object gives Retry without a message.
EResult FRecordJsonReader::Read(UObject* Object, std::string_view Text, FString* OutError)
{
    if (!Object) return EResult::Retry;
    return Read(Object->GetClass(), Object, Text, OutError);
}

// Reads {ClassKey: path, RecordKey: {..}, ..}. The two members must come first and in this order,
// since the object has to exist before its record can be read into it in a single pass; any other
// arrangement gives Retry.
EResult FRecordJsonReader::ReadEnvelope(std::string_view Text, std::string_view ClassKey, std::string_view RecordKey,
                                        const TFunction<UObject*(const FString& ClassPath)>& MakeObject,
                                        UObject*& OutObject, FString* OutError)
{
    OutObject = nullptr;
    FParser Parser(Text, OutError);
    char C;
    if (!Parser.PeekValue(C)) return Parser.Status;
    if (C != '{') return EResult::Retry;
    ++Parser.P;
    if (Parser.Eat('}')) return EResult::Retry;
    std::string_view Key;
    if (!Parser.MemberName(Key)) return Parser.Status;
    if (Key != ClassKey) return EResult::Retry;
    std::string_view ClassPath;
    if (!Parser.StringValue(ClassPath)) return Parser.Status;
    // Copied now because ClassPath may lie in Buffer, which reading the next member name can
    // overwrite.
    const FString Path(ClassPath);
    if (!Parser.Eat(','))
    {
        if (Parser.Eat('}')) return EResult::Retry; // no record: the tree path says what is wrong
        Parser.Malformed();
        return Parser.Status;
    }
    if (!Parser.MemberName(Key)) return Parser.Status;
    // The && hides two causes: a different key leaves Status at Read and becomes Retry, while a
    // failed peek has already set Malformed.
    if (Key != RecordKey || !Parser.PeekValue(C)) return Parser.Status == EResult::Read ? EResult::Retry : Parser.Status;
    if (C != '{') return EResult::Retry;
    // Called only once the opening is known to be right. From here on OutObject may be set even
    // though the result is Malformed or Retry, so a caller has to look at both.
    OutObject = MakeObject(Path);
    // Depth is 1 because the envelope is already open. Without an object the record is still
    // checked for syntax, and the result can be Read with OutObject null.
    if (OutObject) Parser.ReadStruct(OutObject->GetClass(), OutObject, 1);
    else Parser.SkipValue(1);
    // Steps over further members until the closing brace. Each failing helper sets Status, which
    // is what ends the loop.
    while (Parser.Status == EResult::Read)
    {
        if (Parser.Eat('}'))
        {
            Parser.AtEnd();
            break;
        }
        if (!Parser.Eat(',')) Parser.Malformed();
        else if (Parser.MemberName(Key))
        {
            // A second class or record would have to replace the one already used, which cannot be
            // done in this pass.
            if (Key == ClassKey || Key == RecordKey) Parser.Retry();
            else Parser.SkipValue(1);
        }
    }
    return Parser.Status;
}

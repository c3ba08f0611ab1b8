// A recursive-descent JSON reader: strings are copied in runs between escapes, numbers go through
// std::from_chars.
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using FJson = nlohmann::ordered_json;

// A cursor over the text. Methods move P past what they accept, and there is no backtracking: one
// false return ends the whole parse, leaving Parse to discard the partial result.
struct FReader
{
    // The text need not be null-terminated, so P is tested against End before it is read.
    const char* P;
    const char* End;

    void SkipSpace()
    {
        while (P < End && (*P == ' ' || *P == '\n' || *P == '\r' || *P == '\t')) ++P;
    }
    // Checks only the word itself. In "truex" the "true" is accepted and the leftover x is refused
    // by whoever reads next.
    bool Literal(std::string_view Word)
    {
        if (size_t(End - P) < Word.size() || std::string_view(P, Word.size()) != Word) return false;
        P += Word.size();
        return true;
    }

    // After the opening quote.
    bool String(std::string& Out)
    {
        for (;;)
        {
            // Bytes that need no translation stay in the run and are appended together. A UTF-8
            // sequence is checked and stepped over in place, so it is part of the run as well.
            const char* Run = P;
            while (P < End && uint8_t(*P) >= 0x20 && *P != '"' && *P != '\\')
            {
                if (uint8_t(*P) < 0x80) ++P;
                else if (!FJsonText::Utf8Sequence(P, End)) return false;
            }
            Out.append(Run, P);
            // Raw control characters must be escaped in JSON. The cast matters where char is
            // signed: a byte such as 0xC3 would be negative and pass for a control character.
            if (P >= End || uint8_t(*P) < 0x20) return false;
            // Only a quote or a backslash can be here; either is consumed, and a backslash goes on
            // to the escape below.
            if (*P++ == '"') return true;
            if (P >= End) return false;
            switch (*P++)
            {
            case '"': Out += '"'; break;
            case '\\': Out += '\\'; break;
            case '/': Out += '/'; break;
            case 'b': Out += '\b'; break;
            case 'f': Out += '\f'; break;
            case 'n': Out += '\n'; break;
            case 'r': Out += '\r'; break;
            case 't': Out += '\t'; break;
            case 'u':
            {
                uint32_t Code;
                if (!FJsonText::Hex4(P, End, Code)) return false;
                // A low surrogate is valid only as the second half of a pair, which is read below.
                if (Code >= 0xDC00 && Code <= 0xDFFF) return false;
                if (Code >= 0xD800 && Code <= 0xDBFF)
                {
                    uint32_t Low;
                    if (End - P < 2 || P[0] != '\\' || P[1] != 'u') return false;
                    P += 2;
                    if (!FJsonText::Hex4(P, End, Low) || Low < 0xDC00 || Low > 0xDFFF) return false;
                    Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
                }
                FJsonText::AppendUtf8(Out, Code);
                break;
            }
            default: return false;
            }
        }
    }

    // Walks the JSON number grammar first, then converts the span from Start to P. Value calls it
    // for any character it does not recognise, with P before End, so stray characters are refused
    // here by the digit test.
    bool Number(FJson& Out)
    {
        const char* Start = P;
        const bool bNegative = *P == '-';
        if (bNegative) ++P;
        if (P >= End) return false;
        // A leading zero stands alone: "01" reads as 0 and the 1 is left for the caller to refuse.
        if (*P == '0') ++P;
        else if (*P >= '1' && *P <= '9')
            while (P < End && *P >= '0' && *P <= '9') ++P;
        else return false;
        bool bInteger = true;
        if (P < End && *P == '.')
        {
            bInteger = false;
            ++P;
            if (P >= End || *P < '0' || *P > '9') return false;
            while (P < End && *P >= '0' && *P <= '9') ++P;
        }
        if (P < End && (*P == 'e' || *P == 'E'))
        {
            // An exponent makes the value a double even when it is whole: 1e2 is stored as 100.0.
            bInteger = false;
            ++P;
            if (P < End && (*P == '+' || *P == '-')) ++P;
            if (P >= End || *P < '0' || *P > '9') return false;
            while (P < End && *P >= '0' && *P <= '9') ++P;
        }
        // 18446744073709551615 still fits the unsigned type; one more fails from_chars and falls
        // through to the double below.
        if (bInteger)
        {
            if (bNegative)
            {
                int64_t Value;
                if (std::from_chars(Start, P, Value).ec == std::errc())
                {
                    Out = Value;
                    return true;
                }
            }
            else
            {
                uint64_t Value;
                if (std::from_chars(Start, P, Value).ec == std::errc())
                {
                    Out = Value;
                    return true;
                }
            }
            // Too large for an integer: a double, as nlohmann does.
        }
        double Value;
        const auto Result = std::from_chars(Start, P, Value);
        // from_chars reports the same error for both ends of the range and leaves Value unset, so
        // strtod tells them apart: 1e-400 comes back as about zero, 1e400 as infinity, which the
        // finite test refuses. The string copy gives strtod its terminator.
        if (Result.ec == std::errc::result_out_of_range)
        {
            // Underflow reads as (nearly) zero; overflow is an error.
            Value = std::strtod(std::string(Start, P).c_str(), nullptr);
        }
        else if (Result.ec != std::errc())
        {
            return false;
        }
        if (!std::isfinite(Value)) return false;
        Out = Value;
        return true;
    }

    // Depth counts the containers around this value. The limit bounds the recursion, and so the
    // stack: 512 nested arrays pass, and the 513th arrives with Depth 512 and is refused.
    bool Value(FJson& Out, int Depth)
    {
        SkipSpace();
        if (P >= End) return false;
        switch (*P)
        {
        case '{':
        {
            if (Depth >= FJsonReader::MaxDepth) return false;
            ++P;
            Out = FJson::object();
            SkipSpace();
            // The empty object is handled apart because the loop insists on a key each time round,
            // which is also what refuses a trailing comma as in {"a":1,}.
            if (P < End && *P == '}')
            {
                ++P;
                return true;
            }
            for (;;)
            {
                SkipSpace();
                if (P >= End || *P != '"') return false;
                ++P;
                std::string Key;
                if (!String(Key)) return false;
                SkipSpace();
                if (P >= End || *P != ':') return false;
                ++P;
                FJson Member;
                if (!Value(Member, Depth + 1)) return false;
                // Indexing finds an existing key, so {"a":1,"b":2,"a":3} ends as a:3, b:2.
                Out[Key] = std::move(Member);
                SkipSpace();
                if (P < End && *P == ',')
                {
                    ++P;
                    continue;
                }
                if (P < End && *P == '}')
                {
                    ++P;
                    return true;
                }
                return false;
            }
        }
        case '[':
        {
            if (Depth >= FJsonReader::MaxDepth) return false;
            ++P;
            Out = FJson::array();
            auto& Items = Out.get_ref<FJson::array_t&>();
            SkipSpace();
            if (P < End && *P == ']')
            {
                ++P;
                return true;
            }
            for (;;)
            {
                // The element is parsed in place. The reference from back() stays valid because
                // the nested call writes only inside that element and does not grow this array. In
                // "[1,]" the nested call meets the bracket and fails.
                Items.emplace_back();
                if (!Value(Items.back(), Depth + 1)) return false;
                SkipSpace();
                if (P < End && *P == ',')
                {
                    ++P;
                    continue;
                }
                if (P < End && *P == ']')
                {
                    ++P;
                    return true;
                }
                return false;
            }
        }
        case '"':
        {
            ++P;
            std::string S;
            if (!String(S)) return false;
            Out = std::move(S);
            return true;
        }
        case 't': return Literal("true") && (Out = true, true);
        // The comma expression yields true after the assignment; the assigned value alone would
        // make a correctly read false look like a failure.
        case 'f': return Literal("false") && (Out = false, true);
        case 'n': return Literal("null") && (Out = nullptr, true);
        default: return Number(Out);
        }
    }
};
} // namespace

bool FJsonReader::Parse(std::string_view Text, nlohmann::ordered_json& Out)
{
    FReader Reader{Text.data(), Text.data() + Text.size()};
    if (Text.size() >= 3 && Text.substr(0, 3) == "\xEF\xBB\xBF") Reader.P += 3;
    Out = nullptr;
    if (!Reader.Value(Out, 0))
    {
        Out = nullptr;
        return false;
    }
    Reader.SkipSpace();
    // Anything but white space after the value, as in "1 2", fails the whole text.
    if (Reader.P != Reader.End)
    {
        Out = nullptr;
        return false;
    }
    return true;
}

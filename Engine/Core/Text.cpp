#include "Engine/Core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

struct FTextData
{
    FString Namespace;
    FString Key;
    FString Source;
    FString Display;
    bool bCultureInvariant = false;
    bool bTransient = false;
    bool bHasKey = false;
};

namespace {
const FString& EmptyString()
{
    static const FString Empty;
    return Empty;
}

std::shared_ptr<const FTextData> MakeData(FString Display, bool bInvariant, bool bTransient)
{
    auto D = std::make_shared<FTextData>();
    D->Source = Display;
    D->Display = std::move(Display);
    D->bCultureInvariant = bInvariant;
    D->bTransient = bTransient;
    return D;
}

// ---- Numbers ----------------------------------------------------------------------------------------

// A number as decimal digits: Int holds the integral digits (no leading zeros, "0" for zero), Frac the
// fraction digits exactly as they stand.
struct FDecimal
{
    bool bNegative = false;
    std::string Int;
    std::string Frac;
};

FDecimal FromUnsigned(uint64 Magnitude, bool bNegative)
{
    FDecimal D;
    D.bNegative = bNegative;
    D.Int = std::to_string(Magnitude);
    return D;
}

FDecimal FromSigned(int64 Value)
{
    // The magnitude of INT64_MIN does not fit an int64; take it in unsigned arithmetic.
    const uint64 Magnitude = Value < 0 ? uint64(0) - static_cast<uint64>(Value) : static_cast<uint64>(Value);
    return FromUnsigned(Magnitude, Value < 0);
}

// Parses the shortest decimal form that reads back as the same value, so 12.345 rounds as the
// player reads it (to 12.35 half from zero) rather than by its binary expansion 12.34499...
template <typename T> FDecimal FromFloating(T Value)
{
    char Buf[64];
    const auto Res = std::to_chars(Buf, Buf + sizeof(Buf), Value, std::chars_format::scientific);
    const std::string S(Buf, Res.ptr);
    FDecimal D;
    std::size_t i = 0;
    if (S[i] == '-')
    {
        D.bNegative = true;
        ++i;
    }
    const std::size_t E = S.find('e');
    std::string Digits;
    for (std::size_t j = i; j < E; ++j)
        if (S[j] != '.')
            Digits += S[j];
    const int Exponent = std::stoi(S.substr(E + 1));
    // Digits is d.ddd x 10^Exponent: the point sits after Exponent + 1 digits.
    const int Point = Exponent + 1;
    if (Point <= 0)
    {
        D.Int.assign(1, '0');
        D.Frac.assign(static_cast<std::size_t>(-Point), '0');
        D.Frac.append(Digits);
    }
    else if (Point >= static_cast<int>(Digits.size()))
    {
        D.Int = Digits + std::string(static_cast<std::size_t>(Point) - Digits.size(), '0');
    }
    else
    {
        D.Int = Digits.substr(0, static_cast<std::size_t>(Point));
        D.Frac = Digits.substr(static_cast<std::size_t>(Point));
    }
    const std::size_t FirstNonZero = D.Int.find_first_not_of('0');
    D.Int = FirstNonZero == std::string::npos ? "0" : D.Int.substr(FirstNonZero);
    return D;
}

bool ShouldRoundUp(const FDecimal& D, std::size_t Keep, ERoundingMode Mode)
{
    if (Keep >= D.Frac.size())
        return false;
    const char First = D.Frac[Keep];
    const bool bRestNonZero = D.Frac.find_first_not_of('0', Keep + 1) != std::string::npos;
    const bool bAnyNonZero = First != '0' || bRestNonZero;
    const bool bAboveHalf = First > '5' || (First == '5' && bRestNonZero);
    const bool bExactHalf = First == '5' && !bRestNonZero;
    switch (Mode)
    {
    case ERoundingMode::HalfToEven: {
        if (bAboveHalf)
            return true;
        if (!bExactHalf)
            return false;
        const char Last = Keep > 0 ? D.Frac[Keep - 1] : D.Int.back();
        return (Last - '0') % 2 == 1;
    }
    case ERoundingMode::HalfFromZero:
        return First >= '5';
    case ERoundingMode::HalfToZero:
        return bAboveHalf;
    case ERoundingMode::FromZero:
        return bAnyNonZero;
    case ERoundingMode::ToZero:
        return false;
    case ERoundingMode::ToNegativeInfinity:
        return bAnyNonZero && D.bNegative;
    case ERoundingMode::ToPositiveInfinity:
        return bAnyNonZero && !D.bNegative;
    }
    return false;
}

void RoundTo(FDecimal& D, std::size_t Keep, ERoundingMode Mode)
{
    const bool bUp = ShouldRoundUp(D, Keep, Mode);
    if (D.Frac.size() > Keep)
        D.Frac.resize(Keep);
    if (!bUp)
        return;
    // Add one unit in the last kept place, carrying through the fraction into the integral digits.
    for (std::size_t i = D.Frac.size(); i-- > 0;)
    {
        if (D.Frac[i] != '9')
        {
            ++D.Frac[i];
            return;
        }
        D.Frac[i] = '0';
    }
    for (std::size_t i = D.Int.size(); i-- > 0;)
    {
        if (D.Int[i] != '9')
        {
            ++D.Int[i];
            return;
        }
        D.Int[i] = '0';
    }
    D.Int.insert(D.Int.begin(), '1');
}

FString FormatDecimal(FDecimal D, const FNumberFormattingOptions& O)
{
    const std::size_t MinFrac = static_cast<std::size_t>(std::max(0, O.MinimumFractionalDigits));
    const std::size_t MaxFrac = std::max(MinFrac, static_cast<std::size_t>(std::max(0, O.MaximumFractionalDigits)));
    RoundTo(D, MaxFrac, O.RoundingMode);
    while (D.Frac.size() > MinFrac && D.Frac.back() == '0')
        D.Frac.pop_back();
    if (D.Frac.size() < MinFrac)
        D.Frac.append(MinFrac - D.Frac.size(), '0');

    if (D.Int == "0")
        D.Int.clear();
    const std::size_t MinInt = static_cast<std::size_t>(std::max(0, O.MinimumIntegralDigits));
    const std::size_t MaxInt = static_cast<std::size_t>(std::max(1, O.MaximumIntegralDigits));
    if (D.Int.size() < MinInt)
    {
        std::string Padded(MinInt - D.Int.size(), '0');
        Padded.append(D.Int);
        D.Int.swap(Padded);
    }
    if (D.Int.size() > MaxInt)
        D.Int.erase(0, D.Int.size() - MaxInt);
    if (D.Int.empty() && D.Frac.empty())
        D.Int.assign(1, '0');

    // A value that rounded to zero is written without a minus sign.
    const bool bZero =
        D.Int.find_first_not_of('0') == std::string::npos && D.Frac.find_first_not_of('0') == std::string::npos;
    std::string Out;
    if (D.bNegative && !bZero)
        Out += '-';
    else if (O.AlwaysSign)
        Out += '+';
    for (std::size_t i = 0; i < D.Int.size(); ++i)
    {
        if (O.UseGrouping && i > 0 && (D.Int.size() - i) % 3 == 0)
            Out += ',';
        Out += D.Int[i];
    }
    if (!D.Frac.empty())
    {
        Out += '.';
        Out += D.Frac;
    }
    return FString(std::move(Out));
}

const FNumberFormattingOptions& OptionsOrDefault(const FNumberFormattingOptions* Options)
{
    return Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
}

template <typename T> FString FormatFloating(T Value, const FNumberFormattingOptions& O)
{
    if (std::isnan(Value))
        return FString("NaN");
    if (std::isinf(Value))
        return FString(Value < 0 ? "-Infinity" : (O.AlwaysSign ? "+Infinity" : "Infinity"));
    return FormatDecimal(FromFloating(Value), O);
}

// x 100 by moving the decimal point, so 0.285 is 28.5 exactly and not 28.499999999999996.
template <typename T> FString FormatPercent(T Value, const FNumberFormattingOptions& O)
{
    if (std::isnan(Value) || std::isinf(Value))
        return FormatFloating(Value, O) + "%";
    FDecimal D = FromFloating(Value);
    D.Frac.resize(std::max<std::size_t>(D.Frac.size(), 2), '0');
    D.Int += D.Frac.substr(0, 2);
    D.Frac.erase(0, 2);
    const std::size_t FirstNonZero = D.Int.find_first_not_of('0');
    D.Int = FirstNonZero == std::string::npos ? "0" : D.Int.substr(FirstNonZero);
    return FormatDecimal(D, O) + "%";
}

const FNumberFormattingOptions& PercentDefault()
{
    static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetMaximumFractionalDigits(0);
    return Options;
}

// ---- Format patterns --------------------------------------------------------------------------------

// English cardinal and ordinal plural categories.
FString PluralCategory(const FFormatArgumentValue& Arg, bool bOrdinal)
{
    double V = 0.0;
    bool bInteger = true;
    switch (Arg.GetType())
    {
    case EFormatArgumentType::Int:
        V = static_cast<double>(Arg.GetIntValue());
        break;
    case EFormatArgumentType::UInt:
        V = static_cast<double>(Arg.GetUIntValue());
        break;
    case EFormatArgumentType::Float:
        V = Arg.GetFloatValue();
        break;
    case EFormatArgumentType::Double:
        V = Arg.GetDoubleValue();
        break;
    case EFormatArgumentType::Text:
        return FString("other");
    }
    bInteger = std::isfinite(V) && std::floor(V) == V;
    if (!bInteger)
        return FString("other");
    // Only the last two digits decide; fmod keeps values past the uint64 range defined.
    const double Magnitude = std::fabs(V);
    const uint64 N =
        Magnitude < 1e18 ? static_cast<uint64>(Magnitude) : 100 + static_cast<uint64>(std::fmod(Magnitude, 100.0));
    if (!bOrdinal)
        return FString(N == 1 ? "one" : "other");
    if (N % 10 == 1 && N % 100 != 11)
        return FString("one");
    if (N % 10 == 2 && N % 100 != 12)
        return FString("two");
    if (N % 10 == 3 && N % 100 != 13)
        return FString("few");
    return FString("other");
}

using FArgLookup = TFunction<const FFormatArgumentValue*(const FString&)>;

FString FormatPattern(const FString& Pattern, const FArgLookup& Lookup);

// Picks the form for Arg from "one=truck,other=trucks" (values may be quoted) and formats it, so a
// form can itself hold placeholders.
FString ApplyPluralForms(const FString& Forms, const FFormatArgumentValue& Arg, bool bOrdinal, const FArgLookup& Lookup)
{
    const FString Wanted = PluralCategory(Arg, bOrdinal);
    const std::string& S = Forms.Std();
    std::size_t i = 0;
    FString Other;
    while (i < S.size())
    {
        while (i < S.size() && (S[i] == ',' || FChar::IsWhitespace(S[i])))
            ++i;
        const std::size_t Eq = S.find('=', i);
        if (Eq == std::string::npos)
            break;
        const FString Category = FString(S.substr(i, Eq - i)).TrimStartAndEnd();
        i = Eq + 1;
        while (i < S.size() && FChar::IsWhitespace(S[i]))
            ++i;
        std::string Value;
        if (i < S.size() && S[i] == '"')
        {
            ++i;
            while (i < S.size() && S[i] != '"')
            {
                if (S[i] == '\\' && i + 1 < S.size())
                    ++i;
                Value += S[i++];
            }
            ++i;
        }
        else
        {
            // An unquoted form runs to the next comma outside braces.
            int Depth = 0;
            while (i < S.size() && (Depth > 0 || S[i] != ','))
            {
                if (S[i] == '{')
                    ++Depth;
                if (S[i] == '}')
                    --Depth;
                Value += S[i++];
            }
            Value = FString(Value).TrimEnd().Std();
        }
        if (Category == Wanted)
            return FormatPattern(FString(Value), Lookup);
        if (Category == "other")
            Other = FString(Value);
    }
    return FormatPattern(Other, Lookup);
}

FString FormatPattern(const FString& Pattern, const FArgLookup& Lookup)
{
    const std::string& S = Pattern.Std();
    std::string Out;
    Out.reserve(S.size());
    std::size_t i = 0;
    while (i < S.size())
    {
        const char C = S[i];
        if (C == '`' && i + 1 < S.size() && (S[i + 1] == '{' || S[i + 1] == '}' || S[i + 1] == '`'))
        {
            Out += S[i + 1];
            i += 2;
            continue;
        }
        if (C != '{')
        {
            Out += C;
            ++i;
            continue;
        }
        const std::size_t Close = S.find('}', i + 1);
        if (Close == std::string::npos)
        {
            Out.append(S, i, std::string::npos);
            break;
        }
        const FString Name(S.substr(i + 1, Close - i - 1));
        const FFormatArgumentValue* Arg = Lookup(Name);
        std::size_t Next = Close + 1;
        // An argument modifier: {0}|plural(...) or {0}|ordinal(...).
        if (Arg && S.compare(Next, 1, "|") == 0)
        {
            const std::size_t Open = S.find('(', Next);
            const FString Modifier(S.substr(Next + 1, Open == std::string::npos ? 0 : Open - Next - 1));
            if (Open != std::string::npos && (Modifier == "plural" || Modifier == "ordinal"))
            {
                int Depth = 0;
                bool bQuoted = false;
                std::size_t End = Open;
                for (; End < S.size(); ++End)
                {
                    if (S[End] == '"')
                        bQuoted = !bQuoted;
                    if (bQuoted)
                        continue;
                    if (S[End] == '(')
                        ++Depth;
                    if (S[End] == ')' && --Depth == 0)
                        break;
                }
                if (End < S.size())
                {
                    const FString Forms(S.substr(Open + 1, End - Open - 1));
                    Out += ApplyPluralForms(Forms, *Arg, Modifier == "ordinal", Lookup).Std();
                    i = End + 1;
                    continue;
                }
            }
        }
        if (Arg)
            Out += Arg->ToFormattedString().Std();
        else
            Out.append(S, i, Close - i + 1);
        i = Next;
    }
    return FString(std::move(Out));
}

bool ParseIndex(const FString& Name, int32& OutIndex)
{
    if (Name.IsEmpty())
        return false;
    for (char C : Name.Std())
        if (!FChar::IsDigit(C))
            return false;
    return LexTryParseString(OutIndex, *Name);
}
} // namespace

// ---- FNumberFormattingOptions -----------------------------------------------------------------------

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
    static const FNumberFormattingOptions Options;
    return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
    static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
    return Options;
}

// ---- FText ------------------------------------------------------------------------------------------

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::FromString(const FString& String)
{
    return FText(MakeData(String, false, false));
}

FText FText::FromName(const FName& Name)
{
    return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
    return FText(MakeData(String, true, false));
}

FText FText::AsCultureInvariant(const FText& Text)
{
    auto D = Text.Data ? std::make_shared<FTextData>(*Text.Data) : std::make_shared<FTextData>();
    D->bCultureInvariant = true;
    return FText(std::move(D));
}

FText FText::AsLocalizable_Advanced(const FString& Namespace, const FString& Key, const FString& Source)
{
    auto D = std::make_shared<FTextData>();
    D->Namespace = Namespace;
    D->Key = Key;
    D->Source = Source;
    D->Display = Source; // English is the source culture: no translation table to consult.
    D->bHasKey = true;
    return FText(std::move(D));
}

FText FText::MakeGenerated(FString Display)
{
    return FText(MakeData(std::move(Display), false, true));
}

FText FText::AsNumber(int8 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(int64(Value), Options);
}
FText FText::AsNumber(int16 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(int64(Value), Options);
}
FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(int64(Value), Options);
}
FText FText::AsNumber(uint8 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(uint64(Value), Options);
}
FText FText::AsNumber(uint16 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(uint64(Value), Options);
}
FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options)
{
    return AsNumber(uint64(Value), Options);
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatDecimal(FromSigned(Value), OptionsOrDefault(Options)));
}

FText FText::AsNumber(uint64 Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatDecimal(FromUnsigned(Value, false), OptionsOrDefault(Options)));
}

FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatFloating(Value, OptionsOrDefault(Options)));
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatFloating(Value, OptionsOrDefault(Options)));
}

FText FText::AsPercent(float Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatPercent(Value, Options ? *Options : PercentDefault()));
}

FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options)
{
    return MakeGenerated(FormatPercent(Value, Options ? *Options : PercentDefault()));
}

FText FText::Format(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments)
{
    const FArgLookup Lookup = [&Arguments](const FString& Name) { return Arguments.Find(Name); };
    return MakeGenerated(FormatPattern(Pattern.GetSourceText().ToString(), Lookup));
}

FText FText::Format(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments)
{
    const FArgLookup Lookup = [&Arguments](const FString& Name) -> const FFormatArgumentValue* {
        int32 Index = INDEX_NONE;
        return ParseIndex(Name, Index) && Arguments.IsValidIndex(Index) ? &Arguments[Index] : nullptr;
    };
    return MakeGenerated(FormatPattern(Pattern.GetSourceText().ToString(), Lookup));
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Parts)
{
    FString Out;
    for (int32 i = 0; i < Parts.Num(); ++i)
    {
        if (i > 0)
            Out += Delimiter.ToString();
        Out += Parts[i].ToString();
    }
    return MakeGenerated(std::move(Out));
}

FText FText::TrimPreceding(const FText& Text)
{
    return MakeGenerated(Text.ToString().TrimStart());
}
FText FText::TrimTrailing(const FText& Text)
{
    return MakeGenerated(Text.ToString().TrimEnd());
}
FText FText::TrimPrecedingAndTrailing(const FText& Text)
{
    return MakeGenerated(Text.ToString().TrimStartAndEnd());
}

const FString& FText::ToString() const
{
    return Data ? Data->Display : EmptyString();
}
const FString& FText::BuildSourceString() const
{
    return Data ? Data->Source : EmptyString();
}
FString FText::GetNamespace() const
{
    return Data ? Data->Namespace : FString();
}
FString FText::GetKey() const
{
    return Data ? Data->Key : FString();
}
bool FText::IsEmptyOrWhitespace() const
{
    return ToString().TrimStartAndEnd().IsEmpty();
}
bool FText::IsCultureInvariant() const
{
    return Data && Data->bCultureInvariant;
}
bool FText::IsTransient() const
{
    return Data && Data->bTransient;
}
FText FText::ToUpper() const
{
    return MakeGenerated(ToString().ToUpper());
}
FText FText::ToLower() const
{
    return MakeGenerated(ToString().ToLower());
}

bool FText::EqualTo(const FText& Other) const
{
    return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive);
}
bool FText::EqualToCaseIgnored(const FText& Other) const
{
    return ToString().Equals(Other.ToString(), ESearchCase::IgnoreCase);
}
int32 FText::CompareTo(const FText& Other) const
{
    return ToString().Compare(Other.ToString(), ESearchCase::CaseSensitive);
}
int32 FText::CompareToCaseIgnored(const FText& Other) const
{
    return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}

bool FText::IdenticalTo(const FText& Other) const
{
    if (Data == Other.Data)
        return true;
    if (!Data || !Other.Data)
        return IsEmpty() && Other.IsEmpty() && !(Data ? Data->bHasKey : Other.Data->bHasKey);
    if (Data->bHasKey != Other.Data->bHasKey)
        return false;
    const ESearchCase Exact = ESearchCase::CaseSensitive;
    if (Data->bHasKey)
        return Data->Namespace.Equals(Other.Data->Namespace, Exact) && Data->Key.Equals(Other.Data->Key, Exact) &&
               Data->Source.Equals(Other.Data->Source, Exact);
    return false;
}

// ---- FFormatArgumentValue / FTextInspector ----------------------------------------------------------

FString FFormatArgumentValue::ToFormattedString() const
{
    const FNumberFormattingOptions& O = FNumberFormattingOptions::DefaultWithGrouping();
    switch (Type)
    {
    case EFormatArgumentType::Int:
        return FormatDecimal(FromSigned(IntValue), O);
    case EFormatArgumentType::UInt:
        return FormatDecimal(FromUnsigned(UIntValue, false), O);
    case EFormatArgumentType::Float:
        return FormatFloating(FloatValue, O);
    case EFormatArgumentType::Double:
        return FormatFloating(DoubleValue, O);
    case EFormatArgumentType::Text:
        return TextValue.ToString();
    }
    return FString();
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
    if (Text.Data && Text.Data->bHasKey)
        return Text.Data->Namespace;
    return {};
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
    if (Text.Data && Text.Data->bHasKey)
        return Text.Data->Key;
    return {};
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
    return Text.Data ? &Text.Data->Source : nullptr;
}

#pragma once
// FText: text shown to the player. It carries the namespace, key and source string it was declared
// with (NSLOCTEXT/LOCTEXT), and offers the number and pattern formatting the UI uses, in English culture.
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include <concepts>
#include <memory>
#include <type_traits>

enum class ERoundingMode : uint8
{
    HalfToEven,   // 0.5 -> 0, 1.5 -> 2
    HalfFromZero, // 0.5 -> 1, -0.5 -> -1
    HalfToZero,   // 0.5 -> 0, -0.5 -> 0
    FromZero,
    ToZero,
    ToNegativeInfinity,
    ToPositiveInfinity
};

// How AsNumber/AsPercent write a number. Setters chain: Options.SetUseGrouping(false).SetMaximumFractionalDigits(1).
struct FNumberFormattingOptions
{
    bool AlwaysSign = false;
    bool UseGrouping = true;
    ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
    int32 MinimumIntegralDigits = 1;
    int32 MaximumIntegralDigits = 324;
    int32 MinimumFractionalDigits = 0;
    int32 MaximumFractionalDigits = 3;

    FNumberFormattingOptions& SetAlwaysSign(bool b)
    {
        AlwaysSign = b;
        return *this;
    }
    FNumberFormattingOptions& SetUseGrouping(bool b)
    {
        UseGrouping = b;
        return *this;
    }
    FNumberFormattingOptions& SetRoundingMode(ERoundingMode M)
    {
        RoundingMode = M;
        return *this;
    }
    FNumberFormattingOptions& SetMinimumIntegralDigits(int32 N)
    {
        MinimumIntegralDigits = N;
        return *this;
    }
    FNumberFormattingOptions& SetMaximumIntegralDigits(int32 N)
    {
        MaximumIntegralDigits = N;
        return *this;
    }
    FNumberFormattingOptions& SetMinimumFractionalDigits(int32 N)
    {
        MinimumFractionalDigits = N;
        return *this;
    }
    FNumberFormattingOptions& SetMaximumFractionalDigits(int32 N)
    {
        MaximumFractionalDigits = N;
        return *this;
    }

    static const FNumberFormattingOptions& DefaultWithGrouping();
    static const FNumberFormattingOptions& DefaultNoGrouping();
};

struct FTextData;
class FFormatArgumentValue;
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;
class FTextFormat;
// Anything FText::Format takes as one argument: a number, an FText or a string. The argument lists
// are ruled out first, so the test never looks into FFormatArgumentValue while it is incomplete.
template <typename T>
concept CFormatArgument = !std::is_same_v<std::remove_cvref_t<T>, FFormatOrderedArguments> &&
                          !std::is_same_v<std::remove_cvref_t<T>, FFormatNamedArguments> &&
                          std::is_constructible_v<FFormatArgumentValue, T>;

class FText
{
public:
    FText() = default;

    static const FText& GetEmpty();
    static FText FromString(const FString& String);
    static FText FromName(const FName& Name);
    // Text that is the same in every culture (numbers, player names, debug output).
    static FText AsCultureInvariant(const FString& String);
    static FText AsCultureInvariant(const FText& Text);
    // What NSLOCTEXT/LOCTEXT expand to.
    static FText AsLocalizable_Advanced(const FString& Namespace, const FString& Key, const FString& Source);

    // Numbers in English culture: grouping with ",", "." before the fraction. Without options:
    // grouping on, 0 to 3 fraction digits, half-to-even rounding.
    static FText AsNumber(int8 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(int16 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint8 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint16 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
    // Value x 100 followed by "%". Without options no fraction digits are shown (0.256 -> "26%").
    static FText AsPercent(float Value, const FNumberFormattingOptions* Options = nullptr);
    static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr);

    // "{0}" picks an ordered argument, "{Name}" a named one; "`{" writes a literal brace.
    // "{0}|plural(one=truck,other=trucks)" and "{0}|ordinal(one=st,two=nd,few=rd,other=th)" follow
    // English rules. A placeholder with no argument is written back as it stands.
    static FText Format(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments);
    static FText Format(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments);
    template <CFormatArgument... ArgTypes>
    static FText Format(const FTextFormat& Pattern, ArgTypes&&... Args);
    static FText FormatOrdered(const FTextFormat& Pattern, const FFormatOrderedArguments& Arguments)
    {
        return Format(Pattern, Arguments);
    }
    static FText FormatNamed(const FTextFormat& Pattern, const FFormatNamedArguments& Arguments)
    {
        return Format(Pattern, Arguments);
    }

    static FText Join(const FText& Delimiter, const TArray<FText>& Parts);
    static FText TrimPreceding(const FText& Text);
    static FText TrimTrailing(const FText& Text);
    static FText TrimPrecedingAndTrailing(const FText& Text);

    const FString& ToString() const;
    const FString& BuildSourceString() const;
    FString GetNamespace() const;
    FString GetKey() const;
    bool IsEmpty() const { return ToString().IsEmpty(); }
    bool IsEmptyOrWhitespace() const;
    bool IsCultureInvariant() const;
    // Made at run time (a number, a formatted pattern), not declared with a key.
    bool IsTransient() const;
    FText ToUpper() const;
    FText ToLower() const;

    // Comparisons are by the displayed string.
    bool EqualTo(const FText& Other) const;
    bool EqualToCaseIgnored(const FText& Other) const;
    int32 CompareTo(const FText& Other) const;
    int32 CompareToCaseIgnored(const FText& Other) const;
    // Same declaration (namespace, key and source), or the same instance.
    bool IdenticalTo(const FText& Other) const;

private:
    explicit FText(std::shared_ptr<const FTextData> InData) : Data(std::move(InData)) {}
    static FText MakeGenerated(FString Display);

    std::shared_ptr<const FTextData> Data;
    friend class FTextInspector;
};

// The pattern given to FText::Format; made from any FText.
class FTextFormat
{
public:
    FTextFormat() = default;
    FTextFormat(const FText& InText) : SourceText(InText) {}
    static FTextFormat FromString(const FString& String) { return FTextFormat(FText::FromString(String)); }
    const FText& GetSourceText() const { return SourceText; }

private:
    FText SourceText;
};

enum class EFormatArgumentType : uint8
{
    Int,
    UInt,
    Float,
    Double,
    Text
};

// One argument of FText::Format: a number or a text. Numbers are written as AsNumber writes them.
class FFormatArgumentValue
{
public:
    FFormatArgumentValue() : Type(EFormatArgumentType::Int) {}
    FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), TextValue(Value) {}
    FFormatArgumentValue(const FString& Value) : Type(EFormatArgumentType::Text), TextValue(FText::FromString(Value)) {}
    FFormatArgumentValue(const char* Value) : FFormatArgumentValue(FString(Value)) {}
    FFormatArgumentValue(float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
    FFormatArgumentValue(double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
    template <std::signed_integral T>
    FFormatArgumentValue(T Value) : Type(EFormatArgumentType::Int), IntValue(Value)
    {
    }
    template <std::unsigned_integral T>
    FFormatArgumentValue(T Value) : Type(EFormatArgumentType::UInt), UIntValue(Value)
    {
    }

    EFormatArgumentType GetType() const { return Type; }
    int64 GetIntValue() const { return IntValue; }
    uint64 GetUIntValue() const { return UIntValue; }
    float GetFloatValue() const { return FloatValue; }
    double GetDoubleValue() const { return DoubleValue; }
    const FText& GetTextValue() const { return TextValue; }
    // The argument as Format writes it.
    FString ToFormattedString() const;

private:
    EFormatArgumentType Type;
    int64 IntValue = 0;
    uint64 UIntValue = 0;
    float FloatValue = 0.f;
    double DoubleValue = 0.0;
    FText TextValue;
};

template <CFormatArgument... ArgTypes>
FText FText::Format(const FTextFormat& Pattern, ArgTypes&&... Args)
{
    FFormatOrderedArguments Ordered;
    Ordered.Reserve(sizeof...(ArgTypes));
    (Ordered.Add(FFormatArgumentValue(std::forward<ArgTypes>(Args))), ...);
    return Format(Pattern, Ordered);
}

// Read access to what a text was declared with, for saving and tests.
class FTextInspector
{
public:
    static TOptional<FString> GetNamespace(const FText& Text);
    static TOptional<FString> GetKey(const FText& Text);
    static const FString* GetSourceString(const FText& Text);
    static const FString& GetDisplayString(const FText& Text) { return Text.ToString(); }
};

inline FString LexToString(const FText& Text)
{
    return Text.ToString();
}

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral)                                                                   \
    FText::AsLocalizable_Advanced(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define LOCTEXT(InKey, InTextLiteral) NSLOCTEXT(LOCTEXT_NAMESPACE, InKey, InTextLiteral)
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))

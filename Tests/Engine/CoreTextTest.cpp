/*
 * Checks how numbers, percentages and message patterns turn into display text with English rules.
 * The number tests pass formatting options by pointer and compare the final string, so rounding,
 * carrying and grouping are tested together. The format tests fill patterns from ordered or named
 * arguments, with plural and ordinal forms chosen by value. The last test separates a text's
 * identity, its namespace and key, from what it displays.
 */
#include "Engine/Core/Text.h"
#include <gtest/gtest.h>
#include <limits>

// LOCTEXT takes its namespace from this macro, and the last test reads it back from a text.
#define LOCTEXT_NAMESPACE "HudTest"

namespace {
// Min pads with zeros and Max rounds: with 2 and 2, 1234.5 becomes 1,234.50.
FNumberFormattingOptions Fraction(int32 Min, int32 Max, ERoundingMode Mode = ERoundingMode::HalfToEven)
{
    return FNumberFormattingOptions().SetMinimumFractionalDigits(Min).SetMaximumFractionalDigits(Max).SetRoundingMode(
        Mode);
}
} // namespace

TEST(FTextNumberTest, EnglishGroupingAndFractionDigits)
{
    // The table stores the addresses of these options, so they must be named objects that outlive
    // it.
    const FNumberFormattingOptions TwoDigits = Fraction(2, 2);
    const FNumberFormattingOptions NoFraction = Fraction(0, 0);
    const FNumberFormattingOptions NoGrouping = FNumberFormattingOptions::DefaultNoGrouping();
    struct FCase
    {
        double Value;
        const FNumberFormattingOptions* Options;
        const char* Expected;
    };
    // Without options at most three fraction digits are kept: 999.9996 rounds to 1000.000, the
    // zeros are dropped and a comma appears, while -0.0004 rounds to 0.
    const FCase Cases[] = {
        {1234.5, &TwoDigits, "1,234.50"},    {12345.6, &NoFraction, "12,346"}, {1234567.0, nullptr, "1,234,567"},
        {1234567.0, &NoGrouping, "1234567"}, {999.9996, nullptr, "1,000"}, // carry through the fraction into a new
                                                                           // group
        {0.1 + 0.2, nullptr, "0.3"},                                       // shortest form, not the binary tail
        {-1234.5, &TwoDigits, "-1,234.50"},  {-0.0004, nullptr, "0"},      // rounded to zero: no minus sign
        {1e-7, &TwoDigits, "0.00"},          {123.0, nullptr, "123"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(FText::AsNumber(C.Value, C.Options).ToString().Std(), C.Expected) << C.Value;

    // The magnitude of the smallest int64 is one more than the type can hold, so it cannot simply
    // be negated.
    EXPECT_EQ(FText::AsNumber(int64(INT64_MIN)).ToString().Std(), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FText::AsNumber(uint64(UINT64_MAX), &NoGrouping).ToString().Std(), "18446744073709551615");
    // The temporary options live until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_EQ(FText::AsNumber(7, &FNumberFormattingOptions().SetMinimumIntegralDigits(3)).ToString().Std(), "007");
    EXPECT_EQ(FText::AsNumber(5, &FNumberFormattingOptions().SetAlwaysSign(true)).ToString().Std(), "+5");
    EXPECT_EQ(FText::AsNumber(0.1f).ToString().Std(), "0.1");
}

TEST(FTextNumberTest, RoundingModes)
{
    struct FCase
    {
        double Value;
        ERoundingMode Mode;
        const char* Expected;
    };
    using enum ERoundingMode;
    const FCase Cases[] = {
        {0.5, HalfToEven, "0"},
        {1.5, HalfToEven, "2"},
        {2.5, HalfToEven, "2"},
        {0.5, HalfFromZero, "1"},
        {1.5, HalfFromZero, "2"},
        {-0.5, HalfFromZero, "-1"},
        {2.5, HalfToZero, "2"},
        {2.51, HalfToZero, "3"},
        {2.1, FromZero, "3"},
        {-2.9, ToZero, "-2"},
        {2.1, ToPositiveInfinity, "3"},
        {-2.1, ToPositiveInfinity, "-2"},
        {2.9, ToNegativeInfinity, "2"},
        {-2.1, ToNegativeInfinity, "-3"},
        {12345.5, HalfToEven, "12,346"},
        {9.5, HalfFromZero, "10"},
        {2.0, FromZero, "2"},
    };
    for (const FCase& C : Cases)
    {
        const FNumberFormattingOptions O = Fraction(0, 0, C.Mode);
        EXPECT_EQ(FText::AsNumber(C.Value, &O).ToString().Std(), C.Expected) << C.Value << " mode " << int(C.Mode);
    }
    // Ties are judged on the number as written, not on its binary expansion (12.345 is 12.3449999...).
    const FNumberFormattingOptions FromZero2 = Fraction(0, 2, HalfFromZero);
    const FNumberFormattingOptions Even2 = Fraction(0, 2, HalfToEven);
    EXPECT_EQ(FText::AsNumber(12.345, &FromZero2).ToString().Std(), "12.35");
    EXPECT_EQ(FText::AsNumber(12.345, &Even2).ToString().Std(), "12.34");
    // 1.005 is stored slightly below its written value, yet it counts as a tie and goes up.
    EXPECT_EQ(FText::AsNumber(1.005, &FromZero2).ToString().Std(), "1.01");
}

TEST(FTextNumberTest, Percent)
{
    EXPECT_EQ(FText::AsPercent(0.256).ToString().Std(), "26%");
    EXPECT_EQ(FText::AsPercent(0.285).ToString().Std(), "28%"); // exactly 28.5, half to even
    EXPECT_EQ(FText::AsPercent(0.07f).ToString().Std(), "7%");
    EXPECT_EQ(FText::AsPercent(12.5).ToString().Std(), "1,250%");
    const FNumberFormattingOptions OneDigit = Fraction(1, 1);
    EXPECT_EQ(FText::AsPercent(0.5, &OneDigit).ToString().Std(), "50.0%");
    // -1.25 is a tie at one digit; the even neighbour is -1.2.
    EXPECT_EQ(FText::AsPercent(-0.0125, &OneDigit).ToString().Std(), "-1.2%");
}

TEST(FTextFormatTest, OrderedArguments)
{
    const FText Pattern = LOCTEXT("Delivered", "{0} delivered {1} kg to {2}, {0}!");
    EXPECT_EQ(FText::Format(Pattern, FText::FromString("Ana"), 12500, "Depot").ToString().Std(),
              "Ana delivered 12,500 kg to Depot, Ana!");

    FFormatOrderedArguments Args;
    Args.Add(1.25);
    // One argument was given, so {1} has no value and stays as written, as does the brace that is
    // never closed.
    EXPECT_EQ(FText::Format(LOCTEXT("Miss", "{0} {1} {x"), Args).ToString().Std(), "1.25 {1} {x");
    // A backtick makes the brace after it plain text.
    EXPECT_EQ(FText::Format(LOCTEXT("Esc", "`{0`} is {0}"), 3).ToString().Std(), "{0} is 3");
}

TEST(FTextFormatTest, NamedArgumentsAndPlurals)
{
    FFormatNamedArguments Args;
    Args.Add(TEXT("Driver"), FText::FromString("Bo"));
    Args.Add(TEXT("Bins"), 1);
    Args.Add(TEXT("Rank"), 22);
    // A placeholder with a form list prints just the chosen form, so the number itself needs a
    // placeholder of its own.
    const FText Pattern =
        LOCTEXT("Shift", "{Driver} emptied {Bins} {Bins}|plural(one=bin,other=bins), {Rank}{Rank}|ordinal(one=st,"
                         "two=nd,few=rd,other=th) {Missing}");
    EXPECT_EQ(FText::Format(Pattern, Args).ToString().Std(), "Bo emptied 1 bin, 22nd {Missing}");

    // Adding a key again replaces its value. Below, 11 ends in 1 but takes th, where 22 took nd
    // from its last digit.
    Args.Add(TEXT("Bins"), 3);
    Args.Add(TEXT("Rank"), 11);
    EXPECT_EQ(FText::Format(Pattern, Args).ToString().Std(), "Bo emptied 3 bins, 11th {Missing}");

    // A form may hold a placeholder itself, and a quoted form may hold a comma.
    FFormatNamedArguments Count;
    Count.Add(TEXT("N"), 2);
    EXPECT_EQ(
        FText::Format(LOCTEXT("Q", "{N}|plural(one=\"one truck, alone\",other={N} trucks)"), Count).ToString().Std(),
        "2 trucks");

    // Values past the integer range still pick their form by their last digits; infinity is "other".
    const FText Ordinal = LOCTEXT("Ord", "{0}|ordinal(one=st,two=nd,few=rd,other=th)");
    // The value is beyond uint64 and ends in 32, which gives nd.
    EXPECT_EQ(FText::Format(Ordinal, 36893488147419103232.0).ToString().Std(), "nd"); // 2^65
    EXPECT_EQ(FText::Format(Ordinal, std::numeric_limits<double>::infinity()).ToString().Std(), "th");
}

TEST(FTextTest, DeclarationIsKeptAndComparisonIsByDisplay)
{
    const FText A = LOCTEXT("Title", "Kelpmoor");
    const FText B = NSLOCTEXT("Other", "Name", "Kelpmoor");
    EXPECT_EQ(A.GetNamespace().Std(), "HudTest");
    EXPECT_EQ(FTextInspector::GetKey(A).GetValue().Std(), "Title");
    // Text made from a plain string has no key.
    EXPECT_FALSE(FTextInspector::GetKey(FText::FromString("x")).IsSet());
    EXPECT_TRUE(A.EqualTo(B));
    // Same display, but a different namespace and key: IdenticalTo looks at the declaration,
    // EqualTo at the text shown.
    EXPECT_FALSE(A.IdenticalTo(B));
    EXPECT_TRUE(A.IdenticalTo(LOCTEXT("Title", "Kelpmoor")));
    EXPECT_FALSE(A.EqualTo(FText::FromString("kelpmoor")));
    EXPECT_TRUE(A.EqualToCaseIgnored(FText::FromString("kelpmoor")));

    EXPECT_TRUE(FText().IsEmpty());
    EXPECT_TRUE(FText::FromString(" \t").IsEmptyOrWhitespace());
    EXPECT_TRUE(FText::AsCultureInvariant(A).IsCultureInvariant());
    EXPECT_EQ(FText::AsCultureInvariant(A).ToString().Std(), "Kelpmoor");
    EXPECT_TRUE(FText::AsNumber(3).IsTransient());

    const TArray<FText> Parts = {FText::FromString("a"), FText::FromString("b")};
    EXPECT_EQ(FText::Join(FText::FromString(", "), Parts).ToString().Std(), "a, b");
    EXPECT_EQ(FText::TrimPrecedingAndTrailing(FText::FromString("  x ")).ToString().Std(), "x");
}

#undef LOCTEXT_NAMESPACE

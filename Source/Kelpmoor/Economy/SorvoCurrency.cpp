/*
 * Turns amounts into money text in the currency picked in the user settings. Just the symbol
 * changes: an amount is never converted between currencies. The formatting functions put sign,
 * symbol and digits together in that order, with the digits made from the absolute value, and the
 * FText versions wrap the finished string.
 */
#include "Kelpmoor/Economy/SorvoCurrency.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

#include <cmath>

FText DisplayNameForCurrency(ESorvoCurrency Currency)
{
    switch (Currency)
    {
    case ESorvoCurrency::Credits:
        return NSLOCTEXT("Currency", "Credits", "Credits");
    case ESorvoCurrency::Dollars:
        return NSLOCTEXT("Currency", "Dollars", "Dollars");
    case ESorvoCurrency::Euros:
        return NSLOCTEXT("Currency", "Euros", "Euros");
    default:
        return NSLOCTEXT("Currency", "Pounds", "Pounds");
    }
}

FString SymbolForCurrency(ESorvoCurrency Currency)
{
    switch (Currency)
    {
    case ESorvoCurrency::Credits:
        return TEXT("C");
    case ESorvoCurrency::Dollars:
        return TEXT("$");
    case ESorvoCurrency::Euros:
        return TEXT("\xE2\x82\xAC");
    default:
        return TEXT("\xC2\xA3");
    }
}

ESorvoCurrency GetCurrencySetting()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    return Settings ? Settings->Currency : ESorvoCurrency::Pounds;
}

FString GetCurrencySymbol()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    if (!Settings)
    {
        return TEXT("\xC2\xA3");
    }
    // The blank separates the letter from the digits: "C 12", but "£12".
    return Settings->Currency == ESorvoCurrency::Credits ? FString(TEXT("C ")) : SymbolForCurrency(Settings->Currency);
}

namespace {
FString CurrencyNumberText(float Amount, int32 Decimals)
{
    // A negative count of decimals is treated as 0.
    const int32 Digits = FMath::Max(Decimals, 0);
    FNumberFormattingOptions Options;
    Options.UseGrouping = true;
    // Halves round up in size: 2.5 without decimals prints as "3".
    Options.RoundingMode = ERoundingMode::HalfFromZero;
    Options.MinimumIntegralDigits = 1;
    Options.MinimumFractionalDigits = Digits;
    Options.MaximumFractionalDigits = Digits;
    // The sign is dropped here because the callers put it in front of the symbol.
    return FText::AsNumber(std::fabs(double(Amount)), &Options).ToString();
}
} // namespace

FString FormatMoney(float Amount, int32 Decimals)
{
    // Without decimals, -0.4 is under the 0.5 bound and prints as "£0", while -0.6 prints as
    // "-£1". With two decimals the bound is 0.005, so -0.004 prints as "£0.00".
    const float Threshold = Decimals <= 0 ? 0.5f : 0.005f;
    const bool bMinus = Amount < 0.f && std::fabs(Amount) > Threshold;
    return FString(bMinus ? TEXT("-") : TEXT("")) + GetCurrencySymbol() + CurrencyNumberText(Amount, Decimals);
}

FString FormatMoneySigned(float Amount, int32 Decimals)
{
    return FString(Amount >= 0.f ? TEXT("+") : TEXT("-")) + GetCurrencySymbol() + CurrencyNumberText(Amount, Decimals);
}

FText FormatMoneyText(float Amount, int32 Decimals)
{
    // The string is already formatted, so it is wrapped as it stands and not localised again.
    return FText::AsCultureInvariant(FormatMoney(Amount, Decimals));
}

FText FormatMoneySignedText(float Amount, int32 Decimals)
{
    return FText::AsCultureInvariant(FormatMoneySigned(Amount, Decimals));
}

void SetCurrencyFromWord(const TArray<FString>& Args)
{
    USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    if (!Settings || Args.Num() == 0)
    {
        return;
    }
    // Lower case makes "Euros", "euro" and "E" equal. A word with another first letter leaves the
    // currency as it was, though the settings are still saved.
    const FString Word = Args[0].ToLower();
    if (Word.StartsWith(TEXT("c")))
        Settings->Currency = ESorvoCurrency::Credits;
    else if (Word.StartsWith(TEXT("p")))
        Settings->Currency = ESorvoCurrency::Pounds;
    else if (Word.StartsWith(TEXT("d")))
        Settings->Currency = ESorvoCurrency::Dollars;
    else if (Word.StartsWith(TEXT("e")))
        Settings->Currency = ESorvoCurrency::Euros;
    Settings->SaveSettings();
}

#include "Kelpmoor/Economy/SorvoCurrency.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

#include <cmath>

FText DisplayNameForCurrency(ESorvoCurrency Currency)
{
    switch (Currency)
    {
    case ESorvoCurrency::Credits: return NSLOCTEXT("Currency", "Credits", "Credits");
    case ESorvoCurrency::Dollars: return NSLOCTEXT("Currency", "Dollars", "Dollars");
    case ESorvoCurrency::Euros: return NSLOCTEXT("Currency", "Euros", "Euros");
    default: return NSLOCTEXT("Currency", "Pounds", "Pounds");
    }
}

FString SymbolForCurrency(ESorvoCurrency Currency)
{
    switch (Currency)
    {
    case ESorvoCurrency::Credits: return TEXT("C");
    case ESorvoCurrency::Dollars: return TEXT("$");
    case ESorvoCurrency::Euros: return TEXT("\xE2\x82\xAC");
    default: return TEXT("\xC2\xA3");
    }
}

ESorvoCurrency GetCurrencySetting()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    return Settings ? Settings->Currency : ESorvoCurrency::Pounds;
}

FString FormatMoney(float Amount, int32 Decimals)
{
    const int32 Digits = FMath::Clamp(Decimals, 0, 6);
    FNumberFormattingOptions Options;
    Options.UseGrouping = true;
    Options.MinimumFractionalDigits = Digits;
    Options.MaximumFractionalDigits = Digits;
    Options.RoundingMode = ERoundingMode::HalfFromZero;
    const double Magnitude = std::fabs(double(Amount));
    const FString Number = FText::AsNumber(Magnitude, &Options).ToString();
    // A value that rounds to zero shows without a sign.
    const bool bNegative = Amount < 0.f && std::round(Magnitude * std::pow(10.0, Digits)) > 0.0;
    return FString::Printf("%s%s%s", bNegative ? "-" : "", *SymbolForCurrency(GetCurrencySetting()), *Number);
}

FText FormatMoneySignedText(float Amount, int32 Decimals)
{
    const FString Text = FormatMoney(Amount, Decimals);
    return FText::FromString(Text.StartsWith(TEXT("-")) ? Text : FString(TEXT("+")) + Text);
}

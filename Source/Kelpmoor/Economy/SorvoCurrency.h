#pragma once
// The display currency and the shared money-formatting helpers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(ESorvoCurrency, uint8, Credits, Pounds, Dollars, Euros)

// "Credits", "Pounds", "Dollars", "Euros" (namespace "Currency"); any other value gives "Pounds".
FText DisplayNameForCurrency(ESorvoCurrency Currency);
// "C", "£", "$", "€"; any other value gives "£".
FString SymbolForCurrency(ESorvoCurrency Currency);
// The user's currency; Pounds without a settings object.
ESorvoCurrency GetCurrencySetting();
// "£1,234.50" (with Decimals fraction digits), "-£12" for a negative amount.
FString FormatMoney(float Amount, int32 Decimals);
// "+£12" / "-£12".
FText FormatMoneySignedText(float Amount, int32 Decimals);

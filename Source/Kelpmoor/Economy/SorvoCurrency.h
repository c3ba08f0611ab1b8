#pragma once
// The display currency and the shared money-text helpers (the symbol is a display choice only).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(ESorvoCurrency, uint8, Credits, Pounds, Dollars, Euros)

// "Credits", "Pounds", "Dollars", "Euros" (namespace "Currency"); any other value gives "Pounds".
FText DisplayNameForCurrency(ESorvoCurrency Currency);
// "C", "£", "$", "€"; any other value gives "£".
FString SymbolForCurrency(ESorvoCurrency Currency);
// The symbol money text uses: "C " (with a blank) for Credits; "£" without user settings.
FString GetCurrencySymbol();
// The user's currency; Pounds without a settings object.
ESorvoCurrency GetCurrencySetting();
// "£1,234.50"; a small negative that prints as zero carries no sign; "-£2".
FString FormatMoney(float Amount, int32 Decimals);
// "+£12" (zero included) / "-£12".
FString FormatMoneySigned(float Amount, int32 Decimals);
FText FormatMoneyText(float Amount, int32 Decimals);
FText FormatMoneySignedText(float Amount, int32 Decimals);
// "Currency.Set <word>": the first letter picks Credits, Pounds, Dollars or Euros; the settings are saved.
void SetCurrencyFromWord(const TArray<FString>& Args);

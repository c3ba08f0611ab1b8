#pragma once
// Small widget builders shared by the management screens: icon tiles, pills and rows of waste-type icons.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/WasteType.h"

class UBorder;
class UHorizontalBox;
class UTexture2D;
class UWidget;
class UWidgetTree;

// A framed tile of Width x Height in Color showing Icon at 92% x 84% of the size, or FallbackLetter
// when there is no icon.
UWidget* MakeIconTile(UWidgetTree* Tree, UTexture2D* Icon, float Width, float Height, const FLinearColor& Color,
                      const FString& FallbackLetter = FString(TEXT("?")));
// Up to MaxIcons waste-type icons of IconSize (tool tip: the type's name), then "+{0}" for the rest.
UHorizontalBox* MakeWasteTypeIconRow(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, float IconSize,
                                     int32 MaxIcons);
// A small label: Text in near-black at FontSize on a rounded box of Color (radius 4, padding 7 x 1).
UBorder* MakePill(UWidgetTree* Tree, const FText& Text, const FLinearColor& Color, float FontSize = 11.f);

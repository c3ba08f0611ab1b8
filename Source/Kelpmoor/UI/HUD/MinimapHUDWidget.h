#pragma once
// The minimap in a screen corner, with its marker categories.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UBorder;

// How one marker category looks and reads in the map filters.
struct FMinimapCategoryInfo
{
    FText Label;
    FText Description;
    FString Glyph; // may be empty
    FLinearColor Colour = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // 0 rounded square, 1 disc, 2 small disc.
    int32 Shape = 0;
};

class UMinimapHUDWidget : public UUserWidget
{
    KP_CLASS(UMinimapHUDWidget, UUserWidget)

public:
    UBorder* MapFrame = nullptr;

    void NativeOnInitialized() override;
    // The minimap's rectangle on screen when it is shown and laid out.
    bool GetScreenRect(FBox2D& OutRect) const;

    static FText CornerToText(EMinimapCorner Corner);
    // Values past the last category give the Trees entry.
    static const FMinimapCategoryInfo& GetCategoryInfo(EMinimapCategory Category);
};

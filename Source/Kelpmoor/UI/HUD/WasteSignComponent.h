#pragma once
// A site's or bin's floating sign: a title, a line of waste types and a third line, drawn as world text
// above its owner.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Types/WasteType.h"

class UWasteSignComponent : public UTextRenderComponent
{
    KP_CLASS(UWasteSignComponent, UTextRenderComponent)

public:
    UWasteSignComponent();

    EWasteType SignWasteType = EWasteType::MixedWaste;
    FText TitleLine;
    // 0 outside a game world, 1 not collectable, 2 collectable, 3 full.
    int32 SignStatus = 0;
    bool bSignHidden = true;
    // Never shown, whatever SetSignHidden asks (a plain unloading area has no sign).
    bool bHardHidden = false;
    // Where the sign lays out its parts above its owner.
    FVector PlacementOffset = FVector(0.0, 0.0, 0.0);

    // Hides the sign (dropping its parts) or shows it again with the last lines.
    void SetSignHidden(bool bHidden);
    // Shows the waste type's name, the state and Title as its third line, in the type's colour.
    void SetSignForBin(EWasteType WasteType, const FText& Title, float TextSize, int32 Status);
    // A drop-off's sign: the title, its accepted types (none, one or a list) and the line.
    void SetSignForDropOff(const TArray<EWasteType>& AcceptedTypes, const FText& Title, const FText& Line, float TextSize);
    // Three lines with that bar colour (no fill state).
    void SetSignLines(const FText& Title, const FText& SecondLine, const FText& ThirdLine, const FLinearColor& BarColour,
                      float TextSize);
    // Destroys the sign's created parts.
    void DropSignParts();

    const FText& GetSecondLine() const { return SecondLineText; }
    const FText& GetThirdLine() const { return ThirdLineText; }

private:
    void LayOut();

    FText SecondLineText;
    FText ThirdLineText;
    FLinearColor BarColour = FLinearColor(1.f, 1.f, 1.f, 1.f);
    bool bHasLines = false;
};

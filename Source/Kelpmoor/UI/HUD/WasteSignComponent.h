#pragma once
// A bin's floating sign: its waste type, a title line and its fill state, drawn as world text.
#include "Engine/Core/CoreMinimal.h"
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

    void SetSignHidden(bool bHidden);
    // Shows the waste type's name, the state and Title as its third line, in the type's colour.
    void SetSignForBin(EWasteType WasteType, const FText& Title, float TextSize, int32 Status);
};

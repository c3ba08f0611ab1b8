#pragma once
// The floating sign of a bin, drop-off, supply container or shipment bay: a dark panel with a coloured
// bar and up to three lines of world text naming the waste the place takes or holds. Its owner chooses
// the lines; the wayfinding subsystem places it over the owner, turns it to the camera and hides it far
// away. Its five parts are made at run time and dropped while the owner hides the sign.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/WasteType.h"

class APlayerController;
class UMaterialInstanceDynamic;
class UStaticMeshComponent;
class UTextRenderComponent;

KP_ENUM(ESignFillStatus, uint8, None, Empty, HasWaste, Full)

class UWasteSignComponent : public USceneComponent
{
    KP_CLASS(UWasteSignComponent, USceneComponent)

public:
    UWasteSignComponent();

    UStaticMeshComponent* Panel = nullptr;
    UStaticMeshComponent* ColorBar = nullptr;
    UTextRenderComponent* TitleLine = nullptr;
    UTextRenderComponent* SecondLine = nullptr;
    UTextRenderComponent* ThirdLine = nullptr;
    UMaterialInstanceDynamic* PanelMaterial = nullptr;
    UMaterialInstanceDynamic* BarMaterial = nullptr;
    // The owner has switched the sign off; no parts exist while set.
    bool bHardHidden = false;

    // World-space offset of the sign from its owner's location, cm.
    FVector SignOffset = FVector(0.0, 0.0, 150.0);
    bool bHasContent = false;
    // The shown state the wayfinding subsystem chose last.
    bool bSignVisible = true;
    FText CachedTitle;
    FText CachedSecondLine;
    FText CachedThirdLine;
    FLinearColor CachedColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float CachedTextSize = 14.f;
    ESignFillStatus CachedFillStatus = ESignFillStatus::None;

    // "[SYM]" (with "  EMPTY" or "  FULL"), the type's sign name and ThirdLine, in the type's colour.
    void SetSignForBin(EWasteType WasteType, const FText& InThirdLine, float TextSize, ESignFillStatus FillStatus);
    // A site's sign: its accepted types named (none on red, one with its symbol, several elided).
    void SetSignForDropOff(const TArray<EWasteType>& AcceptedTypes, const FText& SiteName, const FText& InThirdLine, float TextSize);
    void SetSignLines(const FText& Title, const FText& InSecondLine, const FText& InThirdLine, const FLinearColor& Colour, float TextSize);
    // Hiding drops the parts; showing makes them again from the last lines.
    void SetSignHidden(bool bHidden);
    void DropSignParts();
    // Shows or hides the sign and its parts (the wayfinding subsystem's distance rule).
    void ApplySignVisible(bool bVisible);
    // Where the backing plate stands on Player's screen (pixels, its bounds projected); false without a
    // plate or when part of it lies behind the camera.
    bool GetPlateOnScreen(const APlayerController& Player, FBox2D& OutRect) const;

    void OnRegister() override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

private:
    void CreateSignParts();
    void LayoutSign(const FText& Title, const FText& Second, const FText& Third, const FLinearColor& Colour, float TextSize,
                    ESignFillStatus FillStatus);
};

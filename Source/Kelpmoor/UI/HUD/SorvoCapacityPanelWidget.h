#pragma once
// How full the truck is: one cargo bar per waste type it can carry, at most MaxVisibleBars of them
// (types holding cargo first, in the order they were first loaded), and a "+" when it carries more types
// than are shown.
#include "Engine/UI/SlateTypes.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class ASorvoVanPawn;
class UCollectionComponent;
class UPanelWidget;
class UTextBlock;
class UTruckUpgradeComponent;
class UWasteCargoBarWidget;

class USorvoCapacityPanelWidget : public UUserWidget
{
    KP_CLASS(USorvoCapacityPanelWidget, UUserWidget)

public:
    // Below 1 counts as 1.
    int32 MaxVisibleBars = 4;
    // In the order the types first held cargo since the vehicle was set.
    TArray<EWasteType> SeenTypes;
    // Types holding cargo with no bar, the panel being full.
    TSet<EWasteType> HiddenLoadedTypes;
    UTextBlock* MoreTypesIndicator = nullptr;
    TSubclassOf<UWasteCargoBarWidget> CargoBarWidgetClass;
    FSlateFontInfo HUDFont;
    bool bHasHUDFont = false;
    // 0 or less leaves wrapping to the layout.
    float WrapWidth = 900.f;
    UPanelWidget* BarContainer = nullptr;
    TMap<EWasteType, UWasteCargoBarWidget*> ActiveCargoBars;
    TWeakObjectPtr<ASorvoVanPawn> CachedVehicle;
    TWeakObjectPtr<UCollectionComponent> CachedCollection;
    TWeakObjectPtr<UTruckUpgradeComponent> CachedUpgrades;

    void SetActiveVehicle(ASorvoVanPawn* NewVehicle);
    void HandleSorvoCapacityChanged();
    void HandleSorvoAmountChanged(EWasteType WasteType, float NewWeightKg);
    // The types that have a bar, in the order they are shown.
    TArray<EWasteType> GetShownTypes() const;
    bool IsMoreIndicatorShown() const;

protected:
    void NativeOnInitialized() override;
    void Rebuild();
    void ClearBars();
};

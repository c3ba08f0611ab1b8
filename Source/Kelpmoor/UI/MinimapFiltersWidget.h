#pragma once
// "MAP FILTERS": which marker categories the minimap draws, the "this area" radius of the waste status,
// and what the collection route leads to. Every change goes straight into the user settings; the
// settings are saved when the screen closes.
#include "Engine/Core/Templates.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCheckBox;
class UCommonTextBlock;
class USlider;
class UUniformGridPanel;

class UMinimapFiltersWidget : public USorvoActivatableWidget
{
    KP_CLASS(UMinimapFiltersWidget, USorvoActivatableWidget)

public:
    UMinimapFiltersWidget();

    // One per minimap category, index = category.
    TArray<UCheckBox*> CategoryBoxes;
    USlider* AreaRadiusSlider = nullptr;
    UCommonTextBlock* AreaRadiusValueText = nullptr;
    UCheckBox* RouteEnabledBox = nullptr;
    UCheckBox* RouteLitterBox = nullptr;
    UCheckBox* RouteScrapBox = nullptr;
    UUniformGridPanel* RouteTypeGrid = nullptr;
    // One per listed bin waste type, parallel to RouteTypes.
    TArray<UCheckBox*> RouteTypeBoxes;
    TArray<EWasteType> RouteTypes;

    void HandleCategoryToggled(bool bIsChecked);
    void HandleAreaRadiusChanged(float Value);
    void HandleRouteEnabledToggled(bool bIsChecked);
    void HandleRouteOptionToggled(bool bIsChecked);

    void HandleShowAllClicked();
    void HandleResetClicked();
    void HandleDoneClicked();
    void HandleRouteAllClicked();
    void HandleRouteNoneClicked();
    void HandleRouteMineClicked();

    // The boxes and the radius from the settings.
    void SyncCategories();
    // The bin waste types the route can lead to in this level, one box each.
    void RebuildRouteTypes();
    // The route boxes from the settings (without storing anything back).
    void SyncRoute();

    // "975 m", "1.0 km".
    static FText FormatRadius(float Metres);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    void SetRouteTypeBits(const TFunction<bool(EWasteType)>& ShouldSet);
    void MarkRouteDirty();
    void ClosePanel();

    bool bSyncingRoute = false;
};

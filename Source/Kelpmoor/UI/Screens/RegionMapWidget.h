#pragma once
// The regional expansion screen (M, or the yard's REGIONS tile): a card per region of the town with its
// picture, state, what it unlocks and how far its requirements are, and beside the cards the selected
// region in full: its requirements and opening fee, or for an open region its restoration projects,
// district recovery and infrastructure, funded here while the player is in it. Regions are unlocked and
// travelled to from their cards; the header names where the player is, the funds and the way to fast
// travel. Everything is redrawn when the regions report a change, never per frame.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Templates.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UScrollBox;
class USorvoSelectableCard;
class UVerticalBox;
class UWidget;
class UWidgetTree;
class UWrapBox;
struct FRegionDefinition;

class URegionMapWidget : public USorvoActivatableWidget
{
    KP_CLASS(URegionMapWidget, USorvoActivatableWidget)

public:
    UWrapBox* CardGrid = nullptr;
    UScrollBox* DetailScroll = nullptr;
    UVerticalBox* DetailBox = nullptr;
    UCommonTextBlock* HereText = nullptr;
    UCommonTextBlock* FundsText = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    TMap<FName, TWeakObjectPtr<USorvoSelectableCard>> CardsByRegion;
    FName SelectedRegionId;
    // The region whose detail is shown (the hovered one while the pointer is over a card).
    FName ShownRegionId;

    // A full redraw: header values, every card, the selected region's detail.
    void HandleRegionsChanged();
    void HandleRegionMessage(const FString& Message, bool bIsWarning);

    void SelectRegion(FName RegionId);
    void ShowRegionDetail(FName RegionId, bool bForce);

    void HandleUnlockClicked(FName RegionId);
    void HandleTravelClicked(FName RegionId);
    void HandleCardActivated(FName RegionId, bool bUnlock);
    void HandleFastTravelClicked();
    void HandleFundClicked(FName ProjectId);

    USorvoSelectableCard* GetRegionCard(FName RegionId) const;

    // The card's pill: "YOU ARE HERE" for the current region, else the state's word and colour.
    static void GetRegionStatePill(ERegionState State, bool bCurrent, FText& OutText, FLinearColor& OutColour);
    // The region's picture (tinted by its place in the list), a "?" tile without one; greyed with a padlock
    // while locked.
    static UWidget* MakeRegionThumbnail(UWidgetTree* Tree, const FRegionDefinition& Definition, int32 Index, float Width,
                                        float Height, ERegionState State);
    // A DONE / TO DO pill and the text beside it.
    static void AddRequirementRow(UWidgetTree* Tree, UVerticalBox* Parent, bool bDone, const FString& Text,
                                  float Indent);

    static const FLinearColor TitleColour;
    static const FLinearColor OpenColour;
    static const FLinearColor ReadyColour;
    static const FLinearColor LockedColour;
    static const FLinearColor AlarmColour;
    static const FLinearColor LightColour;
    static const FLinearColor WhiteColour;
    static const FLinearColor DimColour;
    static const FLinearColor StatusOkColour;
    static const FLinearColor StatusWarnColour;

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;

private:
    UCommonTextBlock* AddHeaderStat(class UHorizontalBox* Header, const FText& Caption);
    void BuildRegionCard(const FRegionDefinition& Definition, int32 Index);
    void BuildRegionDetail(const FRegionDefinition& Definition, int32 Index);
    void FillDetail(FName RegionId);
    void SetStatus(const FString& Message, bool bWarning);
    URegionSubsystem* GetRegions() const;
};

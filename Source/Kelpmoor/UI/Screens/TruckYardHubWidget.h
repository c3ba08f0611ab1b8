#pragma once
// The truck yard hub, the company's headquarters: the yard's parking use and a tile for each service
// (fleet, workshop, office, records, AI helpers, regions and rest), each with a live status line. A tile
// opens its screen; the rest tile sleeps off the driver's tiredness on the spot. Closing the hub brings
// the yard's prompt back.
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class ATruckYardBase;
class UCommonTextBlock;
class USorvoSelectableCard;
class UTruckYardInteractionComponent;
class UWrapBox;

enum class EHubTile : uint8
{
    Fleet = 0,
    Workshop = 1,
    Office = 2,
    Records = 3,
    AIHelpers = 4,
    Regions = 5,
    Rest = 6,
};

class UTruckYardHubWidget : public USorvoActivatableWidget
{
    KP_CLASS(UTruckYardHubWidget, USorvoActivatableWidget)

public:
    UWrapBox* TileGrid = nullptr;
    UCommonTextBlock* SubHeaderText = nullptr;

    // The yard entered and the vehicle's yard point, kept weakly; refreshes at once when open.
    void InitHub(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction);
    ATruckYardBase* GetYard() const { return TruckYard.Get(); }
    UTruckYardInteractionComponent* GetYardInteraction() const { return YardInteraction.Get(); }

    void RefreshHub();
    void RefreshRestStatus();
    void OpenTile(EHubTile Kind);

    // The tiles in grid order, with their kinds.
    const TArray<USorvoSelectableCard*>& GetTiles() const { return Tiles; }
    const TArray<EHubTile>& GetTileKinds() const { return TileKinds; }
    // The status line of a tile, or null when the tile is not shown.
    UCommonTextBlock* GetTileStatus(EHubTile Kind) const;
    int32 FocusedTileIndex = 0;
    bool CanRest() const { return bCanRest; }

    // "Tired {0}%  -  rest {1} h" or "Fully rested", and its colour.
    static FText MakeRestStatus(float Tiredness, float Hours);
    static FLinearColor RestStatusColour(float Tiredness);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    // The arrows move along the tiles.
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    void AddTile(EHubTile Kind, const FText& Title, const FText& Status, const FText& Tip, const TCHAR* ArtName,
                 const TCHAR* Glyph, const FLinearColor& Colour);
    void CloseScreen();

    TWeakObjectPtr<ATruckYardBase> TruckYard;
    TWeakObjectPtr<UTruckYardInteractionComponent> YardInteraction;
    TArray<USorvoSelectableCard*> Tiles;
    TArray<EHubTile> TileKinds;
    TArray<UCommonTextBlock*> TileStatuses;
    TWeakObjectPtr<UCommonTextBlock> RestStatusText;
    TWeakObjectPtr<USorvoSelectableCard> RestTileCard;
    bool bCanRest = false;
};

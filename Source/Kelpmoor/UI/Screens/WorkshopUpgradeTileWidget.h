#pragma once
// A tile offering one upgrade category of one vehicle at one workshop, with buy and sell buttons. A new
// tile holds nothing: no widgets yet, no vehicle or workshop, the Engine category and no listener; its
// widgets are built when it is initialised, and its owner fills in what it shows.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/VehicleType.h"

class AGarageWorkshopBase;
class ASorvoVanPawn;
class UBorder;
class UCommonTextBlock;
class UImage;
class USorvoMenuButton;

class UWorkshopUpgradeTileWidget : public UUserWidget
{
    KP_CLASS(UWorkshopUpgradeTileWidget, UUserWidget)

public:
    UBorder* IconSwatch = nullptr;
    UImage* IconImage = nullptr;
    UCommonTextBlock* NameText = nullptr;
    UCommonTextBlock* DescriptionText = nullptr;
    UCommonTextBlock* StatText = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* BuyButton = nullptr;
    USorvoMenuButton* SellButton = nullptr;
    UBorder* RootBorder = nullptr;

    // Raised after a buy or sell so that the owner can refresh.
    FSimpleMulticastDelegate OnChanged;
    TWeakObjectPtr<ASorvoVanPawn> Vehicle;
    TWeakObjectPtr<AGarageWorkshopBase> Workshop;
    EUpgradeCategory Category = EUpgradeCategory::Engine;

    // Buy the next tier or sell the fitted one at the workshop, whatever the answer, then OnChanged;
    // nothing without both the vehicle and the workshop.
    void HandleBuyClicked();
    void HandleSellClicked();

protected:
    void NativeOnInitialized() override;
};

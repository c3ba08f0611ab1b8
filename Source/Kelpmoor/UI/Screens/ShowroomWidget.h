#pragma once
// The showroom: a card for every vehicle and trailer the showroom stocks, with its price, a pill saying
// whether it can be bought and a BUY button, and beside the grid the details of the selected (or hovered)
// offer. Buying goes through the showroom and the fleet; the screen reports the answer on its status line.
// Closing it brings the showroom's prompt back.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Templates.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"

class AVehicleShowroom;
class UCommonTextBlock;
class UScrollBox;
class USorvoMenuButton;
class USorvoSelectableCard;
class UShowroomInteractionComponent;
class UVerticalBox;
class UWidget;
class UWidgetTree;
class UWrapBox;

// The grid, the details, the status line and CLOSE are laid out as in every card shop (SorvoUI::AddCardShopBody).
class UShowroomWidget : public USorvoActivatableWidget, public SorvoUI::FCardShopBody
{
    KP_CLASS(UShowroomWidget, USorvoActivatableWidget)

public:
    // A trailer offer's id is this plus its type; a vehicle offer's id is its type.
    static constexpr int32 TrailerOfferBase = 1000;

    UCommonTextBlock* HeaderText = nullptr;
    UCommonTextBlock* FundsText = nullptr;
    UCommonTextBlock* YardText = nullptr;

    // The showroom entered and the vehicle's showroom point, kept weakly; refreshes at once when open.
    void InitShowroom(AVehicleShowroom* InShowroom, UShowroomInteractionComponent* InShowroomInteraction);
    AVehicleShowroom* GetShowroom() const { return Showroom.Get(); }

    void RefreshShowroom();
    void RefreshFundsAndYard();
    void RebuildOffers();
    void SelectOffer(int32 Id);
    void PreviewOffer(int32 Id);
    void BuyVehicle(EVehicleType Type);
    void BuyTrailer(ETrailerType Type);

    int32 GetSelectedOfferId() const { return SelectedOfferId; }
    int32 GetShownOfferId() const { return ShownOfferId; }
    const TArray<int32>& GetOfferOrder() const { return OfferOrder; }
    // The card of an offer, or null; its BUY button.
    USorvoSelectableCard* GetOfferCard(int32 Id) const;
    USorvoMenuButton* GetOfferBuyButton(int32 Id) const;

    // The trailer picture of the cards and the details.
    static UWidget* MakeTrailerPicture(UWidgetTree* Tree, ETrailerType Type, float Width, float Height);
    // A multiplier as "x{0}" reads it: at most one fractional digit, rounded half to even.
    static FString FormatMultiplier(float Value);
    // Kilograms as the details show them: the nearest whole number, halves up, ungrouped.
    static FString FormatWholeKg(float Kg);

    static const FLinearColor Amber;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Orange;
    static const FLinearColor Red;
    static const FLinearColor Grey;
    static const FLinearColor LightGrey;
    static const FLinearColor HintGrey;
    static const FLinearColor White;

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    // The arrows move along the cards.
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    void AddVehicleOffer(EVehicleType Type);
    void AddTrailerOffer(ETrailerType Type);
    void AddOfferCard(int32 Id, const TFunction<UWidget*(UWidgetTree*)>& MakePicture, const FText& Name, float Price,
                      const FText& PillText, const FLinearColor& PillColour, const TArray<EWasteType>& WasteTypes,
                      bool bCanBuy, bool bGreyed, TFunction<void()> BuyAction);
    void ShowDetails(int32 Id);
    void BuildVehicleDetails(EVehicleType Type);
    void BuildTrailerDetails(ETrailerType Type);
    void AddDetailCaption(const FText& Text);
    void AddDetailRow(const FText& Label, const FText& Value, const FLinearColor& ValueColour);
    void AddDetailText(const FText& Text, float Size, const FLinearColor& Colour, bool bWrap);
    void RefreshAfterPurchase();
    void CloseScreen();

    TWeakObjectPtr<AVehicleShowroom> Showroom;
    TWeakObjectPtr<UShowroomInteractionComponent> ShowroomInteraction;
    TMap<int32, TWeakObjectPtr<USorvoSelectableCard>> OfferCards;
    TArray<int32> OfferOrder;
    int32 SelectedOfferId = -1;
    int32 ShownOfferId = -1;
};

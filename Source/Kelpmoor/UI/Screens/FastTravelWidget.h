#pragma once
// The fast-travel screen: the places of the region the vehicle can be sent to, nearest first, each a card
// with its kind, distance, travel time, landing and fee and a TRAVEL button (dimmed with the reason where
// the trip is refused). A load on board is only thrown away after a question; the trip itself runs once
// every screen is closed. The fast-travel key closes it again.
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UScrollBox;
class USorvoMenuButton;

class UFastTravelWidget : public USorvoActivatableWidget
{
    KP_CLASS(UFastTravelWidget, USorvoActivatableWidget)

public:
    UFastTravelWidget();

    UCommonTextBlock* CargoText = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    UScrollBox* ListBox = nullptr;
    USorvoMenuButton* CloseButton = nullptr;
    // One TRAVEL button a card, in list order.
    TArray<USorvoMenuButton*> TravelButtons;

    // The list as last shown.
    TArray<FFastTravelDestination> DestinationList;
    // A confirmed discard-and-travel closes the screens once the question has gone.
    bool bCloseWhenModalsGone = false;

    // Distance from cm: "%.1f km" from 1000 m on, else "%d m" (halves up).
    static FString FormatTravelDistance(float DistanceCm);
    // Time from game hours: "%d min" below an hour, else "%dh %02dm" (whole minutes, halves up).
    static FString FormatTravelTime(float Hours);

    void RefreshDestinations();
    // The TRAVEL button of the card at Index.
    void HandleTravelClicked(int32 Index);
    // Closes every open modal and menu screen (at most 8).
    void CloseAllScreens();

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    UWidget* NativeGetDesiredFocusTarget() const override;

    void AddDestinationRow(int32 Index, UFastTravelSubsystem* Subsystem);
    void CloseScreen();
};

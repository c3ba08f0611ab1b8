#pragma once
// Where a full container goes: every destination that could take it, open ones first and the best paying
// on top, with what each pays, how far it is, what the business wants and why a closed one is closed.
// SELECT sends the container there and closes the picker; BACK returns to the contracts board.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class AHaulageDestination;
class UCommonTextBlock;
class UScrollBox;
struct FHaulDestinationOffer;

class UHaulageDestinationWidget : public USorvoActivatableWidget
{
    KP_CLASS(UHaulageDestinationWidget, USorvoActivatableWidget)

public:
    // The job whose destinations are shown (set by the screen that opens the picker).
    int32 JobId = 0;
    UCommonTextBlock* HeaderText = nullptr;
    UCommonTextBlock* SummaryText = nullptr;
    UScrollBox* OfferListBox = nullptr;
    UCommonTextBlock* StatusText = nullptr;

    void Refresh();
    void AddOfferRow(const FHaulDestinationOffer& Offer);
    void SelectDestination(TWeakObjectPtr<AHaulageDestination> Destination);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    // Up and Down move along the SELECT buttons and BACK.
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    TArray<TWeakObjectPtr<UWidget>> Buttons;
    UWidget* BackButton = nullptr;
};

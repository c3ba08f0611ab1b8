#pragma once
// The AI helpers screen (K, and the truck yard's AI HELPERS tile): one row per hired driver with its
// truck's picture, name, status and live telemetry (truck, region, phase and task, where it is and is
// going, what it collects, load, fuel and money), and the controls that give it a truck, a region and
// what to collect, send it out, stop it and say what it does with its load, and rename it. Hiring is
// offered only at the truck yard. The helper service holds every rule; this screen shows and asks.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/SlateTypes.h"
#include "Kelpmoor/Types/AIHelperRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UAIHelperSubsystem;
class UCommonTextBlock;
class UEditableTextBox;
class UHorizontalBox;
class USizeBox;
class USorvoMenuButton;
class UVerticalBox;

// The widgets of one helper's row.
struct FHelperRow
{
    int32 SlotId = 0;
    UCommonTextBlock* NameText = nullptr;
    UEditableTextBox* NameEditor = nullptr;
    USorvoMenuButton* RenameButton = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    UCommonTextBlock* OverviewText = nullptr;
    UCommonTextBlock* LocationText = nullptr;
    UCommonTextBlock* CollectsText = nullptr;
    UCommonTextBlock* LoadText = nullptr;
    UCommonTextBlock* FuelText = nullptr;
    UCommonTextBlock* MoneyText = nullptr;
    UHorizontalBox* WasteIconBox = nullptr;
    USizeBox* TruckPictureBox = nullptr;
    // The truck type drawn in the picture box: -1 for no truck, -2 before the first drawing.
    int32 ShownTruckType = -2;
    FString WasteIconSignature;
    USorvoMenuButton* TruckButton = nullptr;
    USorvoMenuButton* RegionButton = nullptr;
    USorvoMenuButton* ModeButton = nullptr;
    USorvoMenuButton* TypeButton = nullptr;
    USorvoMenuButton* GoButton = nullptr;
    USorvoMenuButton* StopButton = nullptr;
    USorvoMenuButton* DetailsButton = nullptr;
    UHorizontalBox* StopChoiceRow = nullptr;
};

class UAIHelperTelemetryWidget : public USorvoActivatableWidget
{
    KP_CLASS(UAIHelperTelemetryWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* FundsText = nullptr;
    UCommonTextBlock* HintText = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* BuyButton = nullptr;
    UVerticalBox* RowContainer = nullptr;

    // Whether the screen was opened at the truck yard (where hiring is offered).
    void InitializeHiring(bool bInAtTruckYard);
    bool IsAtTruckYard() const { return bAtTruckYard; }

    void HandleSlotsChanged();
    void HandleHelperMessage(const FString& Message, bool bIsWarning);
    void HandleNameCommitted(const FText& Text, ETextCommit::Type CommitMethod);

    void RebuildRows();
    void RefreshRows();
    void RefreshHeader();

    void HandleHireClicked();
    void HandleTruckClicked(int32 SlotId);
    void HandleRegionClicked(int32 SlotId);
    void HandleModeClicked(int32 SlotId);
    void HandleTypeClicked(int32 SlotId);
    void HandleGoClicked(int32 SlotId);
    void HandleStopClicked(int32 SlotId);
    void HandleStopOptionClicked(int32 SlotId, EAIHelperStopOption Option);
    void HandleDetailsClicked(int32 SlotId);
    void HandleRenameClicked(int32 SlotId);

    const TArray<FHelperRow>& GetRows() const { return Rows; }
    int32 GetRenamingSlotId() const { return RenamingSlotId; }

    // "%.1f km" from 1000 m on, else "%.0f m".
    static FString FormatDistanceMetres(float Metres);

protected:
    void NativeOnInitialized() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    UAIHelperSubsystem* GetHelpers() const;
    void BuildRow(const FAIHelperSlot& Slot);
    void RefreshRow(FHelperRow& Row, const FAIHelperSlot& Slot);
    void RefreshTruckPicture(FHelperRow& Row, const FAIHelperSlot& Slot);
    void RefreshWasteIcons(FHelperRow& Row, const FAIHelperSlot& Slot);
    void ApplyRowDetails(FHelperRow& Row);
    void ShowResult(bool bOk, const FString& Reason, const FString& SuccessText);
    FHelperRow* FindRow(int32 SlotId);

    int32 RenamingSlotId = 0;
    bool bAtTruckYard = false;
    float RefreshTimer = 0.f;
    TArray<FHelperRow> Rows;
    TSet<int32> ExpandedSlots;
};

// The region's display name; the id itself for a region not defined, "-" for none.
FString RegionDisplayName(FName RegionId);

#pragma once
// The vehicle HUD: speed, engine speed and gear, fuel or battery, the credits with the gold lids under
// them, tiredness and sleep strikes, the truck's capacity panel, a bar per waste container of interest
// along the top edge clear of the minimap and, on a haulage truck, a card with the hauled container.
// Its layout gives the dials and texts; code adds the rest.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateTypes.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUDPulse.h"

class AWasteDropOffPointBase;
class ASorvoVanPawn;
class UContainerProgressBarWidget;
class UImage;
class UPanelWidget;
class URadialSlider;
class USizeBox;
class USorvoCapacityPanelWidget;
class UTextBlock;
class UCollectionComponent;
class UTruckUpgradeComponent;
class UTexture2D;
class UVerticalBox;
class UWrapBox;

class UVehicleHUDWidget : public UUserWidget
{
    KP_CLASS(UVehicleHUDWidget, UUserWidget)

public:
    UVehicleHUDWidget();

    // Container bars
    UWrapBox* ContainerBarBox = nullptr;
    TSubclassOf<UContainerProgressBarWidget> ContainerBarClass;
    TMap<TWeakObjectPtr<AWasteDropOffPointBase>, UContainerProgressBarWidget*> ContainerBars;
    int32 MaxVisibleContainerBars = 4;
    float ContainerUrgentFillFraction = 0.9f;
    // Space between two container bars, px.
    static constexpr double ContainerBarGap = 14.0;
    // Haulable containers holding waste, in the order they began to hold it.
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> TrackedContainers;
    // Tracked containers at least ContainerUrgentFillFraction full at the last rebuild; they get bars first.
    TSet<TWeakObjectPtr<AWasteDropOffPointBase>> UrgentContainers;
    UTextBlock* MoreContainersIndicator = nullptr;
    // The drop-off added and removed registrations.
    FDelegateHandle DelegateHandles[2];

    // Readouts, bound by name to the layout
    UTextBlock* SpeedLabelText = nullptr;
    URadialSlider* SpeedBar = nullptr;
    UTextBlock* SpeedValueText = nullptr;
    UTextBlock* RPMLabelText = nullptr;
    URadialSlider* RPMBar = nullptr;
    UTextBlock* RPMValueText = nullptr;
    UTextBlock* GearValueText = nullptr;
    UTextBlock* FuelLabelText = nullptr;
    URadialSlider* FuelBar = nullptr;
    UTextBlock* FuelValueText = nullptr;
    UTextBlock* CreditsLabelText = nullptr;
    UTextBlock* CreditsValueText = nullptr;
    UTextBlock* TirednessLabelText = nullptr;
    URadialSlider* TirednessBar = nullptr;
    UTextBlock* TirednessValueText = nullptr;
    UPanelWidget* StrikesRow = nullptr;
    UTextBlock* StrikesLabelText = nullptr;
    UTextBlock* StrikesValueText = nullptr;
    UPanelWidget* CargoBarContainer = nullptr;
    UTextBlock* TotalCapacityText = nullptr;
    TSubclassOf<USorvoCapacityPanelWidget> SorvoCapacityPanelClass;
    USorvoCapacityPanelWidget* SorvoCapacityPanel = nullptr;
    UVerticalBox* HaulerContainerCard = nullptr;
    USizeBox* HaulerContainerImageBox = nullptr;
    UImage* HaulerContainerImage = nullptr;
    UTextBlock* HaulerContainerText = nullptr;

    // Hauler container card
    float HaulerContainerImageHeight = 84.f;
    // Containers up to this capacity get the small picture.
    float SmallContainerMaxCapacityKg = 20000.f;
    FVector2D HaulerCardMargin = FVector2D(24.0, 40.0);
    bool bHaulerCardMode = false;
    // What the cargo readouts get back when the card hides; taken from the widgets on construct.
    ESlateVisibility SavedCargoBarVisibility = ESlateVisibility::SelfHitTestInvisible;
    ESlateVisibility SavedTotalCapacityVisibility = ESlateVisibility::SelfHitTestInvisible;
    // The picture the card shows now.
    TWeakObjectPtr<UTexture2D> HaulerCardState;

    // What a readout was last set to and the values it was made from: a refresh from the same values
    // leaves the text be unless something else has set it since.
    struct FShownReadout
    {
        bool bSet = false;
        int64 Values[3] = {0, 0, 0};
        FText Text;
    };
    FShownReadout ShownSpeed, ShownRPM, ShownGear, ShownCapacity, ShownFuelLabel, ShownFuel, ShownCredits;

    FSlateFontInfo HUDFont;
    float RefreshInterval = 0.05f;
    // Seconds since the last refresh of the readouts.
    float RefreshTimer = 0.f;

    // Credits and fuel
    FHUDPulse CreditsPulse;
    FHUDPulse FuelPulse;
    // Credits at the last refresh, in hundredths.
    int64 LastCreditsWhole = 0;
    bool bHasLastCredits = false;
    int32 LastFuelWhole = 0;
    TWeakObjectPtr<ASorvoVanPawn> FuelSource;
    FLinearColor CreditsGainFlashColor = FLinearColor(0.35f, 1.f, 0.45f, 1.f);
    FLinearColor CreditsSpendFlashColor = FLinearColor(1.f, 0.4f, 0.35f, 1.f);
    FLinearColor CreditsBaseColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor CreditsFlashColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float MoneyRightMargin = 24.f;

    // Gold lids
    UWidget* GoldLidsRow = nullptr;
    UTextBlock* GoldLidsText = nullptr;
    FHUDPulse GoldLidsPulse;
    // -1 while no count has been shown.
    int32 LastGoldLids = -1;

    // The tiredness last shown in TirednessValueText.
    int32 LastTirednessShown = -1;

    // Duration 0.28 s, peak 1.08, cooldown 0.4 s, never triggered.
    static FHUDPulse MakeReadoutPulse();

    // HUDFont on each text of the layout, in a fixed order.
    void ApplyTextFonts();
    // The gold lid icon and count, hung under the credits (or at the top right).
    void BuildGoldLidsRow();
    // The card with the hauled container's picture, at the bottom right.
    void BuildHaulerContainerCard();
    // Keeps the container bar box along the top edge, clear of a minimap in the upper half.
    void FitContainerBarBox(const FGeometry& AllottedGeometry);
    void HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle);
    void HandleContainerFillChanged(AWasteDropOffPointBase* Container);
    // Brings the tracked list up to date for one container; rebuilds the bars when needed.
    void TrackContainer(AWasteDropOffPointBase* Container);
    void RebuildContainerBars();
    // HUDFont at the size of the container bars' percentages.
    FSlateFontInfo ContainerLabelFont() const;
    void HandleDropOffAdded(AWasteDropOffPointBase* DropOff);
    void HandleDropOffRemoved(AWasteDropOffPointBase* DropOff);
    void RefreshHaulerCard(ASorvoVanPawn* Vehicle);
    // The funds text into the top-right corner, keeping the top the layout gave it.
    void PlaceFundsTopRight();
    // Every reading from the vehicle: the hauler card, speed, revolutions, gear, how full it is, fuel,
    // funds and tiredness.
    void RefreshFromVehicle(ASorvoVanPawn* Vehicle);
    // "Collected: {0}%": 0 when empty, else 1..100 of the capacity.
    static int32 CollectedPercent(float LoadKg, float CapacityKg);
    // How full the vehicle is by the capacities its cargo bars show: the shared pool's share, else the
    // fullest waste type's.
    static int32 CollectedPercentOf(const UCollectionComponent& Collection, const UTruckUpgradeComponent& Upgrades);
    // The tiredness read-out: the percentage.
    void RefreshTiredness();
    // The fuel (or battery) dial and its "{0} / {1} L" value, pulsing when the whole litres shown change.
    void RefreshFuel(ASorvoVanPawn* Vehicle);
    void RefreshCredits();
    void RefreshGoldLids();
    // The fuel label and value of their own, when the layout has none.
    void BuildFuelReadout();

protected:
    void NativeConstruct() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    bool IsTrackable(const AWasteDropOffPointBase* DropOff) const;
};

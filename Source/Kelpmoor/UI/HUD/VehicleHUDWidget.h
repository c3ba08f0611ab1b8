#pragma once
// The vehicle HUD: speed, engine speed, gear, fuel, credits, tiredness, strikes, cargo, the bars of nearby
// containers and the gold lid counter.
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
class UProgressBar;
class USizeBox;
class USorvoCapacityPanelWidget;
class UTextBlock;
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
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> TrackedContainers;
    // Tracked containers at least ContainerUrgentFillFraction full at the last rebuild; they get bars first.
    TSet<TWeakObjectPtr<AWasteDropOffPointBase>> UrgentContainers;
    UTextBlock* MoreContainersIndicator = nullptr;
    FDelegateHandle ContainerAppearedHandle;
    FDelegateHandle ContainerRemovedHandle;

    // Readouts, bound by name to the layout
    UTextBlock* SpeedLabelText = nullptr;
    UProgressBar* SpeedBar = nullptr;
    UTextBlock* SpeedValueText = nullptr;
    UTextBlock* RPMLabelText = nullptr;
    UProgressBar* RPMBar = nullptr;
    UTextBlock* RPMValueText = nullptr;
    UTextBlock* GearValueText = nullptr;
    UTextBlock* FuelLabelText = nullptr;
    UProgressBar* FuelBar = nullptr;
    UTextBlock* FuelValueText = nullptr;
    UTextBlock* CreditsLabelText = nullptr;
    UTextBlock* CreditsValueText = nullptr;
    UTextBlock* TirednessLabelText = nullptr;
    UProgressBar* TirednessBar = nullptr;
    UTextBlock* TirednessValueText = nullptr;
    UWidget* StrikesRow = nullptr;
    UTextBlock* StrikesLabelText = nullptr;
    UTextBlock* StrikesValueText = nullptr;
    UWidget* CargoBarContainer = nullptr;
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
    bool bShowingHaulerCard = false;
    // What the cargo readouts get back when the card hides; taken from the widgets on construct.
    ESlateVisibility CargoBarVisibility = ESlateVisibility::SelfHitTestInvisible;
    ESlateVisibility TotalCapacityVisibility = ESlateVisibility::SelfHitTestInvisible;
    TWeakObjectPtr<UTexture2D> HaulerCardTexture;

    // Designer data, but not listed with the properties: the engine layer has no reflected font type.
    FSlateFontInfo HUDFont;
    float RefreshInterval = 0.05f;
    // Seconds since the last refresh of the readouts.
    float RefreshTimer = 0.f;

    // Credits and fuel
    FHUDPulse CreditsPulse;
    FHUDPulse FuelPulse;
    // Credits at the last refresh, in hundredths.
    int64 LastShownCredits = 0;
    bool bHasShownCredits = false;
    int32 LastShownFuel = 0;
    TWeakObjectPtr<ASorvoVanPawn> FuelVehicle;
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
    int32 LastShownGoldLids = -1;

    // The tiredness last shown in TirednessValueText.
    FString TirednessWarning;

    // Duration 0.28 s, peak 1.08, cooldown 0.4 s, never triggered.
    static FHUDPulse MakeReadoutPulse();
    // The tiredness read-out of a designed layout: the percentage.
    void RefreshTiredness();
    // The fuel (or battery) dial and its "{0} / {1} L" value, pulsing when the whole litres shown change.
    void RefreshFuel(ASorvoVanPawn* Vehicle);
    // The fuel label and value of their own, when the layout has none.
    void BuildFuelReadout();

protected:
    void NativeConstruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};

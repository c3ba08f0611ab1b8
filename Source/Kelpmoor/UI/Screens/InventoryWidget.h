#pragma once
// The inventory screen (I): the driven vehicle's condition with its three damage tiers, their repair
// costs and the roadside repair offer; the driver's record of sleep strikes; and the cargo by waste type
// against the vehicle's payload.
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UVehicleDamageComponent;
class UVerticalBox;

class UInventoryWidget : public USorvoActivatableWidget
{
    KP_CLASS(UInventoryWidget, USorvoActivatableWidget)

public:
    UVerticalBox* ConditionColumn = nullptr;
    UVerticalBox* DriverRecordColumn = nullptr;
    UVerticalBox* CargoColumn = nullptr;

    void RefreshConditionSection();
    void RefreshDriverRecordSection();
    void RefreshCargoSection();
    // Closes the screen, then asks for the roadside mechanic; a refusal goes to the message log.
    void HandleRoadsideRepairClicked();

protected:
    void NativeOnInitialized() override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

private:
    void AddDamageTierRow(int32 Tier, float Damage, float Cost);

    // The driven vehicle's damage, listened to while the screen is up.
    TWeakObjectPtr<UVehicleDamageComponent> BoundDamage;
};

// "<tier>: <n>% damaged - repair <cost>" for tier 0 (minor), 1 (moderate) or 2 (major).
FText MakeDamageTierRowText(int32 Tier, float Damage, float Cost);
FText MakeTotalRepairCostText(float Cost);
FLinearColor GetDamageTierColour(int32 Tier);

#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "AIHelpers"

KP_BEGIN_CLASS(UAIHelperTelemetryWidget)
KP_PROPERTY(bAtTruckYard, Plain)
KP_END_CLASS()

FText UAIHelperTelemetryWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "AI HELPERS");
}

void UAIHelperTelemetryWidget::InitializeHiring(bool bInAtTruckYard)
{
    bAtTruckYard = bInAtTruckYard;
    Refresh();
}

void UAIHelperTelemetryWidget::BuildRows()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UAIHelperSubsystem* Helpers = Instance ? Instance->GetSubsystem<UAIHelperSubsystem>() : nullptr;
    if (!bAtTruckYard)
        AddLine(LOCTEXT("HireAtYard", "Hire AI drivers at the Truck Yard."), MutedColor);
    if (!Helpers || Helpers->Slots.IsEmpty())
    {
        AddLine(LOCTEXT("NoHelpers", "You have no AI drivers yet."), MutedColor);
        return;
    }
    for (const FAIHelperSlot& Slot : Helpers->Slots)
    {
        const FString Name = Slot.DriverName.IsEmpty() ? FString::Printf("Driver %d", Slot.SlotId) : Slot.DriverName;
        AddHeading(FText::FromString(Slot.VehicleName.IsEmpty() ? Name : FString::Printf("%s - %s", *Name, *Slot.VehicleName)));
        AddPair(LOCTEXT("Task", "Doing"), FText::FromString(Slot.TaskText),
                Slot.Phase == EAIHelperPhase::Inactive ? MutedColor : GoodColor);
        if (Slot.MaxFuel > 0.f)
            AddPair(LOCTEXT("Fuel", "Fuel"),
                    FText::FromString(FString::Printf("%d %%", int32(FMath::Clamp(Slot.Fuel / Slot.MaxFuel, 0.f, 1.f) * 100.f + 0.5f))));
        AddPair(LOCTEXT("Earned", "Earned (all runs)"), FText::FromString(SorvoUI::FormatMoneyWhole(Slot.LifetimeEarnings)));
        AddPair(LOCTEXT("Costs", "Costs (all runs)"), FText::FromString(SorvoUI::FormatMoneyWhole(Slot.LifetimeCosts)));
    }
}

#undef LOCTEXT_NAMESPACE

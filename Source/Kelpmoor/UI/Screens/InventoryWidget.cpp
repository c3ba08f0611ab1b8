#include "Kelpmoor/UI/Screens/InventoryWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "Inventory"

KP_IMPLEMENT_CLASS(UInventoryWidget)

namespace {
FText InventoryKg(float Kg)
{
    return FText::FromString(FString::Printf("%d kg", int32(std::lround(Kg))));
}

FText InventoryPercent(float Fraction)
{
    return FText::FromString(FString::Printf("%d %%", int32(std::lround(FMath::Clamp(Fraction, 0.f, 1.f) * 100.f))));
}
} // namespace

FText UInventoryWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "CARGO & CONDITION");
}

void UInventoryWidget::BuildRows()
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (!Van)
    {
        AddLine(LOCTEXT("NoVehicle", "You are not driving a vehicle."), MutedColor);
        return;
    }

    AddHeading(LOCTEXT("Cargo", "Cargo"));
    const UCollectionComponent* Hold = Van->GetCollectionComponent();
    bool bAny = false;
    if (Hold)
    {
        for (const FWasteCargoLoad& Load : Hold->GetCargoLoads())
        {
            if (Load.WeightKg <= 0.0001f)
                continue;
            bAny = true;
            AddPair(FText::FromString(SorvoUI::WasteTypeName(Load.WasteType)), InventoryKg(Load.WeightKg));
        }
    }
    if (!bAny)
        AddLine(LOCTEXT("Empty", "The hold is empty."), MutedColor);
    if (const USorvoVanMovementComponent* Move = Van->GetVanMovementComponent())
    {
        AddPair(LOCTEXT("Total", "Total load"),
                FText::FromString(FString::Printf("%d of %d kg", int32(std::lround(Move->GetSorvoWeightKg())),
                                                  int32(std::lround(FMath::Max(Move->GetMaxGrossVehicleWeightKg() - Move->GetBaseVehicleWeightKg(), 0.f))))),
                Move->IsOverweight() ? WarnColor : BodyColor);
        AddPair(LOCTEXT("Load", "Load"),
                StaticEnum<ESorvoVanWeightCategory>()->GetDisplayNameTextByValue(int64(Move->GetWeightCategory())));
    }

    AddHeading(LOCTEXT("Vehicle", "Vehicle"));
    if (const UTruckFuelComponent* Fuel = Van->GetFuelComponent())
    {
        const float Share = Fuel->MaxFuel > 0.f ? Fuel->CurrentFuel / Fuel->MaxFuel : 0.f;
        AddPair(Van->IsElectricVehicle() ? LOCTEXT("Charge", "Charge") : LOCTEXT("Fuel", "Fuel"), InventoryPercent(Share),
                Share < 0.15f ? WarnColor : BodyColor);
    }
    if (const UVehicleDamageComponent* Damage = Van->GetDamageComponent())
    {
        const FVehicleDamageState& State = Damage->GetDamageState();
        const bool bDamaged = State.Minor > 0.0001f || State.Moderate > 0.0001f || State.Major > 0.0001f;
        if (!bDamaged)
            AddPair(LOCTEXT("Damage", "Damage"), LOCTEXT("NoDamage", "none"), GoodColor);
        else
        {
            AddPair(LOCTEXT("Minor", "Minor damage"), InventoryPercent(State.Minor));
            AddPair(LOCTEXT("Moderate", "Moderate damage"), InventoryPercent(State.Moderate));
            AddPair(LOCTEXT("Major", "Major damage"), InventoryPercent(State.Major), State.Major >= 0.999f ? WarnColor : BodyColor);
        }
    }

    AddHeading(LOCTEXT("Driver", "Driver"));
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (const UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr)
    {
        AddPair(LOCTEXT("Tiredness", "Tiredness"), InventoryPercent(Tiredness->CurrentTiredness / 100.f));
        AddPair(LOCTEXT("Strikes", "Strikes for falling asleep"), FText::AsNumber(Tiredness->StrikeCount),
                Tiredness->StrikeCount > 0 ? WarnColor : BodyColor);
    }
}

#undef LOCTEXT_NAMESPACE

#include "Kelpmoor/UI/Screens/ShowroomWidget.h"

#include "Engine/Object/Reflection.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

#define LOCTEXT_NAMESPACE "Showroom"

KP_IMPLEMENT_CLASS(UShowroomWidget)

FText UShowroomWidget::GetScreenTitle() const
{
    const AVehicleShowroom* Place = Showroom.Get();
    return Place ? Place->ShowroomName : LOCTEXT("Title", "SHOWROOM");
}

void UShowroomWidget::InitShowroom(AVehicleShowroom* InShowroom, UShowroomInteractionComponent* InShowroomInteraction)
{
    Showroom = InShowroom;
    ShowroomInteraction = InShowroomInteraction;
    if (TitleText) TitleText->SetText(GetScreenTitle());
    Refresh();
}

void UShowroomWidget::BuildRows()
{
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Place)
    {
        AddLine(LOCTEXT("Closed", "The showroom is closed."), MutedColor);
        return;
    }
    if (!LastMessage.IsEmpty()) AddLine(FText::FromString(LastMessage), HeadingColor);
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    AddHeading(LOCTEXT("Vehicles", "Vehicles on sale"));
    if (Place->StockedVehicleTypes.IsEmpty()) AddLine(LOCTEXT("NoVehicles", "No vehicles in stock."), MutedColor);
    for (EVehicleType Type : Place->StockedVehicleTypes)
    {
        const float* Price = Yard->BasePurchasePriceByType.Find(Type);
        FString Reason;
        const bool bCan = Place->CanPurchaseVehicle(Type, Reason);
        AddPair(UTruckYardSettings::GetVehicleTypeDisplayName(Type),
                bCan ? FText::FromString(FormatMoney(Price ? *Price : 0.f, 0)) : FText::FromString(Reason),
                bCan ? GoodColor : MutedColor);
        if (bCan)
            AddButtonRow(*FString::Printf(TEXT("BuyVehicle_%s"), *StaticEnum<EVehicleType>()->GetNameStringByValue(int64(Type))),
                         LOCTEXT("Buy", "Buy"), [this, Type] { BuyVehicle(Type); });
    }
    if (!Place->StockedTrailerTypes.IsEmpty())
    {
        AddHeading(LOCTEXT("Trailers", "Trailers on sale"));
        for (ETrailerType Type : Place->StockedTrailerTypes)
        {
            FString Reason;
            const bool bCan = Place->CanPurchaseTrailer(Type, Reason);
            AddPair(UTruckYardSettings::GetTrailerTypeDisplayName(Type),
                    bCan ? FText::FromString(FormatMoney(Yard->GetTrailerPrice(Type), 0)) : FText::FromString(Reason),
                    bCan ? GoodColor : MutedColor);
            if (bCan)
                AddButtonRow(*FString::Printf(TEXT("BuyTrailer_%s"), *StaticEnum<ETrailerType>()->GetNameStringByValue(int64(Type))),
                             LOCTEXT("Buy", "Buy"), [this, Type] { BuyTrailer(Type); });
        }
    }
}

bool UShowroomWidget::BuyVehicle(EVehicleType Type)
{
    AVehicleShowroom* Place = Showroom.Get();
    if (!Place) return false;
    FString Reason;
    const bool bBought = Place->PurchaseVehicle(Type, Reason);
    const FString Name = UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString();
    LastMessage = bBought ? FString::Printf(TEXT("Purchased the %s -- it's now parked in your Truck Yard."), *Name)
                          : FString::Printf(TEXT("Can't buy the %s: %s"), *Name, *Reason);
    Refresh();
    return bBought;
}

bool UShowroomWidget::BuyTrailer(ETrailerType Type)
{
    AVehicleShowroom* Place = Showroom.Get();
    if (!Place) return false;
    FString Reason;
    const bool bBought = Place->PurchaseTrailer(Type, Reason);
    const FString Name = UTruckYardSettings::GetTrailerTypeDisplayName(Type).ToString();
    LastMessage = bBought ? FString::Printf(TEXT("Purchased the %s -- it waits at your Truck Yard."), *Name)
                          : FString::Printf(TEXT("Can't buy the %s: %s"), *Name, *Reason);
    Refresh();
    return bBought;
}

void UShowroomWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UShowroomInteractionComponent* Point = ShowroomInteraction.Get()) Point->RefreshPrompt();
}

#undef LOCTEXT_NAMESPACE

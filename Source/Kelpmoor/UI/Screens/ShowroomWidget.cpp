#include "Kelpmoor/UI/Screens/ShowroomWidget.h"

#include "Engine/Object/Reflection.h"
#include "Engine/UI/TextBlock.h"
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
    AddHeading(LOCTEXT("Vehicles", "Vehicles on sale"));
    if (Place->StockedVehicleTypes.IsEmpty()) AddLine(LOCTEXT("NoVehicles", "No vehicles in stock."), MutedColor);
    for (EVehicleType Type : Place->StockedVehicleTypes)
        AddLine(StaticEnum<EVehicleType>()->GetDisplayNameTextByValue(int64(Type)));
    if (!Place->StockedTrailerTypes.IsEmpty())
    {
        AddHeading(LOCTEXT("Trailers", "Trailers on sale"));
        for (ETrailerType Type : Place->StockedTrailerTypes)
            AddLine(StaticEnum<ETrailerType>()->GetDisplayNameTextByValue(int64(Type)));
    }
}

void UShowroomWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UShowroomInteractionComponent* Point = ShowroomInteraction.Get()) Point->RefreshPrompt();
}

#undef LOCTEXT_NAMESPACE

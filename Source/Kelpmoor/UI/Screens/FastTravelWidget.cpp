#include "Kelpmoor/UI/Screens/FastTravelWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "FastTravel"

KP_IMPLEMENT_CLASS(UFastTravelWidget)

FText UFastTravelWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "FAST TRAVEL");
}

void UFastTravelWidget::BuildRows()
{
    UFastTravelSubsystem* Subsystem = UFastTravelSubsystem::Get(this);
    Shown = Subsystem ? Subsystem->GatherDestinations() : TArray<FFastTravelDestination>();
    if (Shown.Num() == 0)
    {
        AddLine(LOCTEXT("Nothing", "There is nowhere to travel to from here."), MutedColor);
        return;
    }
    const float CargoKg = GetCargoKg(Subsystem);
    if (CargoKg > 0.0001f)
        AddLine(FText::FromString(FString::Printf(TEXT("%.0f kg of garbage on board: it is thrown away, unpaid, if you travel."),
                                                  CargoKg)),
                WarnColor);
    for (int32 Index = 0; Index < Shown.Num(); ++Index)
    {
        const FFastTravelDestination& Destination = Shown[Index];
        FText Reason;
        const bool bAllowed = Subsystem->CanTravelTo(Destination, Reason);
        const FString Details = FString::Printf(TEXT("%s - %s, %d min, %s"), *Destination.Kind.ToString(),
                                                *FormatMoney(Destination.Fee, 0),
                                                FMath::RoundToInt(Destination.TravelHours * 60.f),
                                                *Destination.ArrivalNote.ToString());
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(Destination.Name);
        Button->SetFontSize(16.f);
        Button->SetIsEnabled(bAllowed);
        Button->OnClicked().AddWeakLambda(this, [this, Index] { ChooseDestination(Index); });
        AddRowWidget(Button);
        AddLine(bAllowed ? FText::FromString(Details) : Reason, bAllowed ? BodyColor : MutedColor);
    }
}

bool UFastTravelWidget::ChooseDestination(int32 Index)
{
    UFastTravelSubsystem* Subsystem = UFastTravelSubsystem::Get(this);
    if (!Subsystem || !Shown.IsValidIndex(Index)) return false;
    const FFastTravelDestination Destination = Shown[Index];
    FText Reason;
    if (!Subsystem->CanTravelTo(Destination, Reason)) return false;
    const float CargoKg = GetCargoKg(Subsystem);
    if (CargoKg <= 0.0001f)
    {
        Travel(Destination, false);
        return true;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
    if (!Modal) return false;
    Modal->Configure(FText::FromString(FString::Printf(
                         TEXT("Discard all %.0f kg of garbage on board and travel to %s for %s?\nThe discarded waste is not paid for."),
                         CargoKg, *Destination.Name.ToString(), *FormatMoney(Destination.Fee, 0))),
                     FConfirmModalAction::CreateWeakLambda(this, [this, Destination] { Travel(Destination, true); }));
    return true;
}

void UFastTravelWidget::Travel(const FFastTravelDestination& Destination, bool bDiscardCargo)
{
    UFastTravelSubsystem* Subsystem = UFastTravelSubsystem::Get(this);
    FText Reason;
    if (Subsystem && Subsystem->RequestTravel(Destination, bDiscardCargo, Reason))
        CloseScreen();
    else
        Refresh();
}

#undef LOCTEXT_NAMESPACE

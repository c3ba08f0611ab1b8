#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioWidget)

FText UVehicleRadioWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "Radio");
}

void UVehicleRadioWidget::BuildRows()
{
    Face = WidgetTree->ConstructWidget<UVehicleRadioFaceWidget>(UVehicleRadioFaceWidget::StaticClass(), FName("RadioFace"));
    Face->SetInteractive(true);
    Face->SetCompact(false);
    Face->RefreshFromRadio();
    AddRowWidget(Face);
}

FReply UVehicleRadioWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == EKeys::F2)
    {
        UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr) UI->PopScreen();
        return FReply::Handled();
    }
    UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    if (Radio)
    {
        if (Key == EKeys::Period) Radio->NextStation();
        else if (Key == EKeys::Comma) Radio->PreviousStation();
        else if (Key == EKeys::Slash) Radio->TogglePower();
        else if (Key == EKeys::Equals) Radio->NudgeVolume(0.1f);
        else if (Key == EKeys::Hyphen) Radio->NudgeVolume(-0.1f);
        else return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE

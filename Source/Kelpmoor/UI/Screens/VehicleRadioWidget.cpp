#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"

#include "Engine/Input/Keys.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioWidget)

FText UVehicleRadioWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "Radio");
}

void UVehicleRadioWidget::BuildRows()
{
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    if (!Radio || !Radio->Stations.IsValidIndex(Radio->StationIndex))
    {
        AddLine(LOCTEXT("NoRadio", "The radio is not tuned in yet."), MutedColor);
        return;
    }
    const FRadioStationRuntime& Station = Radio->Stations[Radio->StationIndex];
    AddHeading(Station.Definition.DisplayName);
    if (!Station.Definition.Tagline.IsEmpty())
        AddLine(Station.Definition.Tagline, MutedColor);
    AddPair(LOCTEXT("Frequency", "Frequency"), FText::FromString(Station.Definition.Frequency));
    const FText Track = Station.Tracks.IsValidIndex(Radio->CurrentTrackIndex)
                            ? Station.Tracks[Radio->CurrentTrackIndex].DisplayName
                            : LOCTEXT("NoTrack", "Between tracks");
    AddPair(LOCTEXT("NowPlaying", "Now playing"), Track);
    AddPair(LOCTEXT("Power", "Power"), Radio->bPowerOn ? LOCTEXT("On", "On") : LOCTEXT("Off", "Off"),
            Radio->bPowerOn ? GoodColor : WarnColor);
    AddPair(LOCTEXT("Volume", "Volume"),
            FText::FromString(FString::Printf(TEXT("%d%%"), int32(Radio->Volume * 100.f + 0.5f))));
    AddPair(LOCTEXT("Stations", "Station"),
            FText::FromString(FString::Printf(TEXT("%d of %d"), Radio->StationIndex + 1, Radio->Stations.Num())));
    AddLine(LOCTEXT("Keys", ". and , next and previous station, / on and off, = and - volume; F2 or Esc closes."),
            MutedColor);
}

FReply UVehicleRadioWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == EKeys::F2)
    {
        CloseScreen();
        return FReply::Handled();
    }
    UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    bool bChanged = true;
    if (!Radio)
        bChanged = false;
    else if (Key == EKeys::Period)
        Radio->NextStation();
    else if (Key == EKeys::Comma)
        Radio->PreviousStation();
    else if (Key == EKeys::Slash)
        Radio->TogglePower();
    else if (Key == EKeys::Equals)
        Radio->NudgeVolume(0.1f);
    else if (Key == EKeys::Hyphen)
        Radio->NudgeVolume(-0.1f);
    else
        bChanged = false;
    if (bChanged)
    {
        Refresh();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE

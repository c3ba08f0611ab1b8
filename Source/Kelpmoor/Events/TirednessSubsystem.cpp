#include "Kelpmoor/Events/TirednessSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_IMPLEMENT_CLASS(UTirednessSubsystem)

void UTirednessSubsystem::AdvanceTirednessDay(int32 Day)
{
    if (TirednessStrikeCount > 0 && Day - TirednessLastStrikeDayNumber >= StrikeResetDays)
    {
        TirednessStrikeCount = 0;
        TirednessLastStrikeDayNumber = Day;
        OnTirednessChanged.Broadcast(CurrentTiredness, MaxTiredness);
    }
    SaveState();
}

void UTirednessSubsystem::SaveState()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
    {
        return;
    }
    const float Value = CurrentTiredness;
    const int32 Strikes = TirednessStrikeCount;
    const int32 LastDay = TirednessLastStrikeDayNumber;
    Save->ModifySave(TEXT("tiredness data"), [Value, Strikes, LastDay](USorvoSaveGame* Object) {
        Object->Tiredness = Value;
        Object->TirednessStrikeCount = Strikes;
        Object->TirednessLastStrikeDayNumber = LastDay;
    });
}

void UTirednessSubsystem::LoadPersistedState()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (const USorvoSaveGame* Object = Save ? Save->LoadSaveGameObject() : nullptr)
    {
        CurrentTiredness = Object->Tiredness;
        TirednessStrikeCount = Object->TirednessStrikeCount;
        TirednessLastStrikeDayNumber = Object->TirednessLastStrikeDayNumber;
        OnTirednessChanged.Broadcast(CurrentTiredness, MaxTiredness);
    }
}

float UTirednessSubsystem::GetHoursNeededToFullyRest() const
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    return Settings ? CurrentTiredness * 0.01f * Settings->HoursToFullyRestFromMaxTiredness : 0.f;
}

float UTirednessSubsystem::RestFully(UWorld* World, float HoursMultiplier, const FString& RestPlaceName)
{
    if (CurrentTiredness <= 0.f)
    {
        return 0.f;
    }
    const float Hours = GetHoursNeededToFullyRest() * FMath::Max(HoursMultiplier, 0.f);
    if (ADayNightCycleManager* Clock = FindDayNightCycleManager(World))
    {
        Clock->AdvanceTimeByHours(Hours);
    }
    LastRestPlaceName = RestPlaceName;
    CurrentTiredness = 0.f;
    SleepCheckSeconds = 0.f;
    OnTirednessChanged.Broadcast(0.f, MaxTiredness);
    OnDriverRested.Broadcast(Hours);
    SaveState();
    return Hours;
}

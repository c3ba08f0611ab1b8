#include "Kelpmoor/Events/TirednessSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

KP_IMPLEMENT_CLASS(UTirednessSubsystem)

void UTirednessSubsystem::AdvanceTirednessDay(int32 Day)
{
    if (TirednessStrikeCount > 0 && Day - TirednessLastStrikeDayNumber >= StrikeResetDays)
    {
        TirednessStrikeCount = 0;
        TirednessLastStrikeDayNumber = Day;
        OnTirednessChanged.Broadcast();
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
    const float Value = Tiredness;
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
        Tiredness = Object->Tiredness;
        TirednessStrikeCount = Object->TirednessStrikeCount;
        TirednessLastStrikeDayNumber = Object->TirednessLastStrikeDayNumber;
        OnTirednessChanged.Broadcast();
    }
}

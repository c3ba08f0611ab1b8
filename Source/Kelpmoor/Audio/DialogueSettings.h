#pragma once
// Dialogues and the new-game intro: the dialogue widget, the pause, the mentor's four portraits by mood,
// and the intro's dialogue, starting money, van name and notification.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class UDialogueAsset;
class UDialogueWidget;
class UTexture2D;

class UDialogueSettings : public UDeveloperSettings
{
    KP_CLASS(UDialogueSettings, UDeveloperSettings)

public:
    UDialogueSettings();
    FName GetCategoryName() const override { return FName("Game"); }

    // The widget a dialogue shows in when its caller names none.
    TSoftClassPtr<UDialogueWidget> DialogueWidgetClass;
    bool bPauseGameDuringDialogue = true;
    TSoftObjectPtr<UTexture2D> RayHappyPortrait;
    TSoftObjectPtr<UTexture2D> RayConcernedPortrait;
    TSoftObjectPtr<UTexture2D> RayDeadpanPortrait;
    TSoftObjectPtr<UTexture2D> RayDisgustedPortrait;
    bool bEnableNewGameIntro = true;
    // Seconds from the player's first van to the new-game intro.
    float IntroStartDelaySeconds = 1.5f;
    TSoftObjectPtr<UDialogueAsset> IntroDialogue;
    float StartingMoney = 2000.f;
    FString StartingVehicleName = TEXT("Old Transit Van");
    FString CurrencySymbol = TEXT("$");
    FText ReceivedNotificationFormat;

    // The mentor's portrait for the mood, else the concerned one, else the happy one; null when none loads.
    static UTexture2D* LoadRayPortrait(EZedivIvaMood Mood);
};

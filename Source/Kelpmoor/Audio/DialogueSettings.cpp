/*
 * Supplies the defaults for dialogues and the intro, and resolves a mood to a portrait texture.
 * The constructor stores asset paths only; the portraits are loaded when LoadRayPortrait asks for
 * one, and a missing texture falls through to the next candidate.
 */
#include "Kelpmoor/Audio/DialogueSettings.h"

#include "Engine/Render/Texture2D.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/UI/Screens/DialogueWidget.h"

KP_BEGIN_CLASS(UDialogueSettings)
KP_PROPERTY(DialogueWidgetClass, Editable)
KP_PROPERTY(bPauseGameDuringDialogue, Editable)
KP_PROPERTY(RayHappyPortrait, Editable)
KP_PROPERTY(RayConcernedPortrait, Editable)
KP_PROPERTY(RayDeadpanPortrait, Editable)
KP_PROPERTY(RayDisgustedPortrait, Editable)
KP_PROPERTY(bEnableNewGameIntro, Editable)
KP_PROPERTY(IntroStartDelaySeconds, Editable)
KP_PROPERTY(IntroDialogue, Editable)
KP_PROPERTY(StartingMoney, Editable)
KP_PROPERTY(StartingVehicleName, Editable)
KP_PROPERTY(CurrencySymbol, Editable)
KP_PROPERTY(ReceivedNotificationFormat, Editable)
KP_END_CLASS()

namespace {
TSoftObjectPtr<UTexture2D> Portrait(const TCHAR* Path)
{
    return TSoftObjectPtr<UTexture2D>(FSoftObjectPath(Path));
}
} // namespace

// DialogueWidgetClass gets no value here; while it is unset, StartDialogue uses the plain
// UDialogueWidget.
UDialogueSettings::UDialogueSettings()
{
    RayHappyPortrait = Portrait(TEXT("/Game/Images/Dodaz_Ray_Happy.Dodaz_Ray_Happy"));
    RayConcernedPortrait = Portrait(TEXT("/Game/Images/Dodaz_Ray_Concerned.Dodaz_Ray_Concerned"));
    RayDeadpanPortrait = Portrait(TEXT("/Game/Images/Dodaz_Ray_Deadpan_Joke.Dodaz_Ray_Deadpan_Joke"));
    RayDisgustedPortrait = Portrait(TEXT("/Game/Images/Dodaz_Ray_Disgusted.Dodaz_Ray_Disgusted"));
    IntroDialogue = TSoftObjectPtr<UDialogueAsset>(
        FSoftObjectPath(TEXT("/Game/Dialogue/DA_Dialogue_ZedivIva_Intro.DA_Dialogue_ZedivIva_Intro")));
    ReceivedNotificationFormat = NSLOCTEXT("Dialogue", "ReceivedFormat", "Received: {0}");
}

UTexture2D* UDialogueSettings::LoadRayPortrait(EZedivIvaMood Mood)
{
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    if (!Settings) return nullptr;
    // Happy is the starting choice, so a mood without a case of its own gets the happy portrait.
    const TSoftObjectPtr<UTexture2D>* ForMood = &Settings->RayHappyPortrait;
    switch (Mood)
    {
    case EZedivIvaMood::Concerned: ForMood = &Settings->RayConcernedPortrait; break;
    case EZedivIvaMood::Deadpan: ForMood = &Settings->RayDeadpanPortrait; break;
    case EZedivIvaMood::Disgusted: ForMood = &Settings->RayDisgustedPortrait; break;
    default: break;
    }
    // The first candidate that loads wins. Deadpan tries deadpan, concerned, then happy; the happy
    // mood tries happy, concerned, then happy again, which does no harm. The list holds pointers
    // into the settings object, so no soft pointer is copied.
    for (const TSoftObjectPtr<UTexture2D>* Candidate :
         {ForMood, &Settings->RayConcernedPortrait, &Settings->RayHappyPortrait})
    {
        if (UTexture2D* Texture = Candidate->LoadSynchronous()) return Texture;
    }
    return nullptr;
}

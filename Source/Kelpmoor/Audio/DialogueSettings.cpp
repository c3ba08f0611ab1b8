#include "Kelpmoor/Audio/DialogueSettings.h"

#include "Engine/Render/Texture2D.h"
#include "Kelpmoor/Audio/DialogueAsset.h"

KP_BEGIN_CLASS(UDialogueSettings)
KP_PROPERTY(IntroStartDelaySeconds, Editable)
KP_PROPERTY(IntroDialogue, Editable)
KP_PROPERTY(RayPortraits, Editable)
KP_END_CLASS()

UDialogueSettings::UDialogueSettings()
{
    IntroDialogue = TSoftObjectPtr<UDialogueAsset>(FSoftObjectPath(TEXT("/Game/Dialogue/DA_NewGameIntro.DA_NewGameIntro")));
    RayPortraits.Add(EZedivIvaMood::Happy,
                     TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Portraits/T_ZedivIva_Happy.T_ZedivIva_Happy"))));
}

UTexture2D* UDialogueSettings::LoadRayPortrait(EZedivIvaMood Mood)
{
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    const TSoftObjectPtr<UTexture2D>* Portrait = Settings ? Settings->RayPortraits.Find(Mood) : nullptr;
    return Portrait ? Portrait->LoadSynchronous() : nullptr;
}

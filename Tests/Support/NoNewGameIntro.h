#pragma once
// For an in-process play test: the new-game intro switched off in the loaded settings for as long as this
// lives (the configuration file is read once a process, so another test may have read it before
// SkipNewGameIntroIn wrote the setting). Header-only: the engine's tests link no game classes.
#include "Kelpmoor/Audio/DialogueSettings.h"

class FNoNewGameIntro
{
public:
    FNoNewGameIntro() : bBefore(GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro)
    {
        GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro = false;
    }
    ~FNoNewGameIntro() { GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro = bBefore; }
    FNoNewGameIntro(const FNoNewGameIntro&) = delete;
    FNoNewGameIntro& operator=(const FNoNewGameIntro&) = delete;

private:
    bool bBefore;
};

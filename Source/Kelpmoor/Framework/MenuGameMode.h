#pragma once
// The main-menu level's mode: no pawn, a plain controller, the UI root and the main menu.
#include "Kelpmoor/Framework/KelpmoorGameModeBase.h"

class AMenuGameMode : public AKelpmoorGameModeBase
{
    KP_CLASS(AMenuGameMode, AKelpmoorGameModeBase)

public:
    AMenuGameMode();

    void BeginPlay() override;
};

#pragma once
// The new-game intro: the mentor's first dialogue, once per career.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class APlayerController;

class UNewGameIntroSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UNewGameIntroSubsystem, UGameInstanceSubsystem)

public:
    bool bHasSeenIntro = false;
    bool bIntroRunning = false;

    bool HasSeenIntro() const { return bHasSeenIntro; }

    void Initialize(FSubsystemCollectionBase& Collection) override;
    // Starts the intro for the controller unless it has been seen, runs already or the controller has none
    // of the pieces it needs.
    void TryStartIntro(APlayerController* PlayerController);
    // The intro dialogue finished: remembered as seen and the help screen opens.
    void HandleIntroFinished();
    void ResetIntro();
    // Whether completing the intro pays the starting money on this machine: not on a crew member's machine
    // in a session, where the money is the host's crew pool and the host's career was paid once. The seen
    // flag is kept in every machine's own save all the same (see USorvoSaveSubsystem::SaveIntroFlag).
    bool PaysStartingMoney() const;
};

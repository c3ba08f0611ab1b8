#pragma once
// The new-game intro: once per career the mentor's welcome dialogue, and when it ends the starter van's
// name, the starting money, two "Received" notifications, the saved seen flag and the help screen.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class APlayerController;
class UDialogueAsset;
class UDialogueComponent;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnIntroNotification, const FString&, Message, const FLinearColor&, Color);

class UNewGameIntroSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UNewGameIntroSubsystem, UGameInstanceSubsystem)

public:
    // What the intro hands the player; the gameplay feedback HUD shows it.
    FOnIntroNotification OnIntroNotification;
    TObjectPtr<UDialogueAsset> ActiveIntroAsset = nullptr;
    TWeakObjectPtr<UDialogueComponent> ActiveComponent;
    // The saved flag, read once and then kept.
    TOptional<bool> HasSeenIntroCache;

    void Initialize(FSubsystemCollectionBase& Collection) override;

    // Starts the intro dialogue on the controller unless it is off, seen, running or cannot be shown.
    void TryStartIntro(APlayerController* PlayerController);
    bool HasSeenIntro();
    void ResetIntroFlag();
    // Whether completing the intro pays the starting money on this machine: not on a crew member's machine
    // in a session, where the money is the host's crew pool and the host's career was paid once. The seen
    // flag is kept in every machine's own save all the same (see USorvoSaveSubsystem::SaveIntroFlag).
    bool PaysStartingMoney() const;
    // Names the fleet's starter truck after the settings and gives any other vehicle wearing that name its
    // type's name back; false without a starter truck (or a fleet).
    bool ApplyStartingVehicleName();
    // Bound to the dialogue component: the intro's own dialogue ending completes the intro.
    void HandleDialogueFinished(UDialogueAsset* Dialogue);

    // Console: the saved career only changes in a single-player game or on a crew's host.
    static void ConsoleReset(const TArray<FString>& Words, UWorld* World);
    static void ConsoleReplay(const TArray<FString>& Words, UWorld* World);
    static void ConsoleFixVehicleName(const TArray<FString>& Words, UWorld* World);

private:
    void CompleteIntro();
};

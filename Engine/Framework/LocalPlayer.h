#pragma once
#include "Engine/Framework/Player.h"
// The player at this machine. It belongs to the game instance and outlives levels; each level gives
// it a new player controller.
#include "Engine/Framework/LocalPlayerSubsystem.h"
#include "Engine/Framework/Subsystem.h"

class APlayerController;
class UGameInstance;

class ULocalPlayer : public UPlayer
{
    KP_CLASS(ULocalPlayer, UPlayer)

public:

    void PlayerAdded(UGameInstance* InGameInstance, int32 InControllerId);
    void PlayerRemoved();
    int32 GetControllerId() const { return ControllerId; }
    int32 GetLocalPlayerIndex() const { return 0; }
    UGameInstance* GetGameInstance() const;
    UWorld* GetWorld() const override;
    APlayerController* GetPlayerController(const UWorld* InWorld) const { return PlayerController; }
    FString GetNickname() const { return TEXT("Player"); }

    template <typename T>
    T* GetSubsystem() const { return Subsystems.GetSubsystem<T>(); }
    template <typename T>
    static T* GetSubsystem(const ULocalPlayer* LocalPlayer) { return LocalPlayer ? LocalPlayer->GetSubsystem<T>() : nullptr; }

private:
    FSubsystemCollection<ULocalPlayerSubsystem> Subsystems;
    int32 ControllerId = 0;
};

#pragma once
// The bin-emptying sequence: lift, tip, thump, settle and return timings, its pieces and dust, the shake
// scales and limits and its sounds.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class UWorld;

class UBinEmptySettings : public UDeveloperSettings
{
    KP_CLASS(UBinEmptySettings, UDeveloperSettings)

public:
    UBinEmptySettings();

    float LiftSeconds = 0.28f;
    float TipSeconds = 0.32f;
    float ThumpDelay = 0.34f;
    float SettleSeconds = 0.2f;
    float ReturnSeconds = 0.38f;
    float CrunchDelay = 0.38f;
    float LiftCm = 14.f;
    float TipOvershootDegrees = 3.f;
    float SettleWobbleDegrees = 2.f;
    int32 TumbleBits = 12;
    int32 DustPuffs = 3;
    float ThumpShakeScale = 1.0f;
    float CrunchShakeScale = 0.45f;
    float MinSecondsBetweenThumps = 0.35f;
    float MinSecondsBetweenCrunches = 1.2f;
    FSoftObjectPath TumbleSound;
    FSoftObjectPath ThumpSound;
    FSoftObjectPath CrunchSound;
    float MinVolume = 0.5f;

    // "Bin.TestEmpty": plays the emptying sequence on the registered bin nearest the first player's pawn.
    static void ConsoleTestEmpty(const TArray<FString>& Words, UWorld* World);
};

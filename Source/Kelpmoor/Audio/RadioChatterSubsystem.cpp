#include "Kelpmoor/Audio/RadioChatterSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

KP_IMPLEMENT_CLASS(URadioChatterSubsystem)

URadioChatterSubsystem* URadioChatterSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<URadioChatterSubsystem>() : nullptr;
}

bool URadioChatterSubsystem::TriggerLine(ERadioTrigger Trigger, int32 Arg)
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (User && !User->bRadioChatter)
    {
        return false;
    }
    const FRadioChatterLines* Entry = GetDefault<URadioChatterSettings>()->FindTrigger(Trigger);
    if (!Entry || Entry->Lines.Num() == 0)
    {
        return false;
    }
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    if (const double* Next = NextAllowedTime.Find(Trigger); Next && Now < *Next)
    {
        return false;
    }
    if (Entry->Chance < 1.f && FMath::FRand() >= Entry->Chance)
    {
        return false;
    }
    NextAllowedTime.Add(Trigger, Now + FMath::Max(Entry->CooldownSeconds, 0.f));
    FString Line = Entry->Lines[FMath::RandRange(0, Entry->Lines.Num() - 1)];
    Line.ReplaceInline(TEXT("{0}"), *FString::FromInt(Arg));
    SpokenLines.Add(Line);
    OnChatterLine.Broadcast(Trigger, Line);
    return true;
}

#pragma once
// Makes the townspeople react when the collection vehicle drives past: a short mood bubble over their heads
// that shows how clean their street is.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/Reflection.h"

class AActor;
class UStaticMeshComponent;
class UWorld;

KP_ENUM(EPedestrianMood, uint8, Happy, Indifferent, Upset)
// What a bubble shows: a happy person a tick or a smile, an indifferent one a flat face, an upset one an
// angry face or a heap of rubbish.
KP_ENUM(EEmoteGlyph, uint8, Tick, Smile, Flat, Angry, Rubbish)

// Someone who can react.
struct FPedestrianWatcher
{
    TWeakObjectPtr<AActor> Actor;
    TWeakObjectPtr<UStaticMeshComponent> Component;
    float CooldownSeconds = 0.f;
    // Reacted to the current pass of the vehicle.
    bool bSeen = false;
};

// A bubble being shown (the HUD reads these).
struct FPedestrianEmote
{
    TWeakObjectPtr<UStaticMeshComponent> Component;
    FVector Anchor = FVector(0.0, 0.0, 0.0);
    EPedestrianMood Mood = EPedestrianMood::Indifferent;
    // The bubble's EEmoteGlyph.
    uint8 Variant = uint8(EEmoteGlyph::Flat);
    float AgeSeconds = 0.f;
};

class UPedestrianEmoteSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UPedestrianEmoteSubsystem, UTickableWorldSubsystem)

public:
    static UPedestrianEmoteSubsystem* Get(const UObject* WorldContext);
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Tick(float DeltaTime) override;

    static float GetEmoteLifetime() { return 2.8f; }
    static FLinearColor GetMoodColor(EPedestrianMood Mood);
    // The point above the person's head a bubble hangs from.
    static FVector GetAnchor(const UStaticMeshComponent* Component);
    // The mood of the place round a point, from how clean its waste area is.
    EPedestrianMood GetMoodAt(const FVector& Point) const;

    void AddEmote(const FPedestrianWatcher& Watcher, EPedestrianMood Mood);
    void RebuildWatchers();
    void CheckSight(float Elapsed);

    // Console: "Pedestrians.Emote [Happy|Meh|Upset]".
    static void ConsoleEmote(const TArray<FString>& Words, UWorld* World);

    TArray<FPedestrianWatcher> Watchers;
    TArray<FPedestrianEmote> Emotes;
    float SightSeconds = 0.f;
    float RebuildSeconds = 1000.f;
};

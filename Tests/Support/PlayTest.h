#pragma once
// Play tests: a real game instance, headless, on a level opened by name (from Content/) or built in
// code, stepped frame by frame with a fixed time step.
//
//   FPlayTest Play;
//   Play.OpenBuiltLevel([](UWorld& World) { World.SpawnActor<AMyDepot>(); });
//   ASSERT_TRUE(Play.StepUntil([&] { return Depot->IsOpen(); }, 600));
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"

class APlayerController;
class APawn;

class FPlayTest
{
public:
    // Starts a game instance of the given class (UGameInstance by default); no level is open yet.
    explicit FPlayTest(UClass* GameInstanceClass = nullptr);
    ~FPlayTest();
    FPlayTest(const FPlayTest&) = delete;
    FPlayTest& operator=(const FPlayTest&) = delete;

    // Opens a level now; "Name?Option=Value" works as on the command line.
    UWorld* OpenLevel(const FString& URL);
    // Opens a level built by the function (its spawns count as placed actors, in order), with URL Options
    // ("?Name=A") as the local player's log-in options.
    UWorld* OpenBuiltLevel(TFunction<void(UWorld&)> Build, const FString& Name = TEXT("PlayTestLevel"),
                           const FString& Options = FString());

    // Frames of FixedDt seconds each.
    void Step(int32 Frames = 1);
    void StepSeconds(double Seconds);
    // Steps until Predicate holds (checked before each frame) or MaxFrames pass; true if it held.
    bool StepUntil(const TFunction<bool()>& Predicate, int32 MaxFrames);

    UGameInstance* GameInstance() const { return Instance; }
    UWorld* World() const { return Instance ? Instance->GetWorld() : nullptr; }
    APlayerController* PlayerController() const;
    APawn* PlayerPawn() const;
    template <typename T>
    T* Spawn(const FVector& Location = FVector(0, 0, 0), const FRotator& Rotation = FRotator(0, 0, 0))
    {
        return World()->SpawnActor<T>(T::StaticClass(), Location, Rotation);
    }
    int64 FramesStepped() const { return Frames; }

    float FixedDt = 1.f / 60.f;

private:
    UGameInstance* Instance = nullptr;
    int64 Frames = 0;
    int32 BuiltLevelCounter = 0;
    TArray<FString> BuiltLevels;
};

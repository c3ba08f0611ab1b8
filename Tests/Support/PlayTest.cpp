/*
 * Runs one game instance by hand: the constructor makes and initialises it, opening a level loads
 * a map into it, and its frames come from Step, which the other stepping methods go through.
 * Levels built in code are registered under numbered names, kept so that the destructor can
 * unregister them.
 */
#include "PlayTest.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ObjectLifetime.h"

FPlayTest::FPlayTest(UClass* GameInstanceClass)
{
    UClass* Class = GameInstanceClass ? GameInstanceClass : UGameInstance::StaticClass();
    Instance = NewObject<UGameInstance>(nullptr, Class);
    Instance->Init();
}

FPlayTest::~FPlayTest()
{
    // The instance shuts down while its built levels are still registered; garbage goes last, once
    // the instance is marked.
    if (Instance)
    {
        Instance->Shutdown();
        Instance->MarkAsGarbage();
        Instance = nullptr;
    }
    for (const FString& Name : BuiltLevels) UWorld::UnregisterBuiltLevel(Name);
    FObjectLifetime::CollectGarbage();
}

UWorld* FPlayTest::OpenLevel(const FString& URL)
{
    return Instance->LoadMap(URL);
}

UWorld* FPlayTest::OpenBuiltLevel(TFunction<void(UWorld&)> Build, const FString& Name, const FString& Options)
{
    // Each built level gets its own registration, so two tests never share one by accident.
    const FString Unique = FString::Printf("%s_%d", *Name, BuiltLevelCounter++);
    UWorld::RegisterBuiltLevel(Unique, std::move(Build));
    BuiltLevels.Add(Unique);
    UWorld* NewWorld = Instance->LoadMap(Unique + Options);
    return NewWorld;
}

void FPlayTest::Step(int32 InFrames)
{
    for (int32 i = 0; i < InFrames; ++i)
    {
        Instance->TickFrame(FixedDt);
        ++Frames;
    }
}

void FPlayTest::StepSeconds(double Seconds)
{
    // Rounds to the nearest frame: at 60 frames a second, 0.51 seconds is 30.6 frames and steps
    // 31.
    const int64 Count = static_cast<int64>(Seconds / FixedDt + 0.5);
    for (int64 i = 0; i < Count; ++i) Step(1);
}

bool FPlayTest::StepUntil(const TFunction<bool()>& Predicate, int32 MaxFrames)
{
    for (int32 i = 0; i < MaxFrames; ++i)
    {
        if (Predicate()) return true;
        Step(1);
    }
    // A last look, so a condition met by the final frame still counts.
    return Predicate();
}

APlayerController* FPlayTest::PlayerController() const
{
    UWorld* W = World();
    return W ? W->GetFirstPlayerController() : nullptr;
}

APawn* FPlayTest::PlayerPawn() const
{
    APlayerController* PC = PlayerController();
    return PC ? PC->GetPawn() : nullptr;
}

// A blueprint actor's root keeps its template scale, composed with the spawn transform's scale, while
// the spawn transform alone places and turns it.
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/World.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
    EXPECT_TRUE(Actual.Equals(Expected, 1e-3)) << *Actual.ToString() << " vs " << *Expected.ToString();
}

USceneComponent* FindSceneComponent(const AActor* Actor, const char* Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component->GetName() == Name) return Cast<USceneComponent>(Component);
    return nullptr;
}
} // namespace

TEST(BlueprintSpawnScale, RootComposesTemplateScaleWithSpawnScale)
{
    FContentManager::EnsureRegistered();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UClass* Class = StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestScaledRoot"));
    ASSERT_NE(Class, nullptr);

    struct FCase
    {
        const char* Label;
        FTransform Spawn;
        FVector RootScale;
        FVector MastLocation;
    };
    const FCase Cases[] = {
        {"identity", FTransform::Identity, FVector(2, 2, 2), FVector(0, 0, 200)},
        {"moved, turned and stretched", FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(1, 1, 3)),
         FVector(2, 2, 6), FVector(100, 0, 600)},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Label);
        AActor* Actor = Play.World()->SpawnActor<AActor>(Class, C.Spawn);
        ASSERT_NE(Actor, nullptr);
        USceneComponent* Root = Actor->GetRootComponent();
        ASSERT_EQ(Root, FindSceneComponent(Actor, "Hull"));
        ExpectNear(Root->GetComponentScale(), C.RootScale);
        // The template's own location and rotation are not the root's.
        ExpectNear(Root->GetComponentLocation(), C.Spawn.GetLocation());
        EXPECT_NEAR(Root->GetComponentRotation().Yaw, C.Spawn.Rotator().Yaw, 1e-3);
        ExpectNear(FindSceneComponent(Actor, "Mast")->GetComponentLocation(), C.MastLocation);
    }

    // A deferred spawn finished with another transform composes once, with the final scale.
    AActor* Deferred = Play.World()->SpawnActorDeferred<AActor>(
        Class, FTransform(FRotator(0, 0, 0), FVector(0, 0, 0), FVector(3, 3, 3)));
    ASSERT_NE(Deferred, nullptr);
    Deferred->FinishSpawning(FTransform(FRotator(0, 0, 0), FVector(0, 0, 0), FVector(0.5, 0.5, 0.5)));
    ExpectNear(Deferred->GetRootComponent()->GetComponentScale(), FVector(1, 1, 1));
}

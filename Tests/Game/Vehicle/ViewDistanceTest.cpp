// How far the player's vehicle lets the world's meshes be drawn.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Checks which meshes get a maximum draw distance from the vehicle the player drives, and when.
// The level is built with a small, a huge and a tagged cube before the van spawns, and the test
// then changes the van's settings and reads the limit back from each mesh. The limit is the
// component's distance times the user's view distance scale, fixed here at 0.5. The game settings
// are global to the process, so SetUp and TearDown both reset them.
class ViewDistanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
        // Both values must be in place before the level opens, because the world start looks at
        // the options.
        USorvoGameUserSettings::Get()->GraphicsDefaultsVersion = 1; // past the first run: the world start keeps the options
        USorvoGameUserSettings::Get()->ViewDistanceScale = 0.5f;
        Play.OpenBuiltLevel([this](UWorld& World) {
            Small = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(3000, 0, 0), FRotator::ZeroRotator);
            Small->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Huge = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, 9000, 0), FRotator::ZeroRotator);
            Huge->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Huge->GetStaticMeshComponent()->SetRelativeScale3D(FVector(250.0, 10.0, 1.0)); // 250 m across
            Tagged = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, -3000, 0), FRotator::ZeroRotator);
            Tagged->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Tagged->GetStaticMeshComponent()->ComponentTags.Add(FName("NeverDistanceCull"));
        });
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 200));
        Play.Step(1);
    }
    // Puts the base settings class back and drops the cached file, so that later tests don't
    // inherit the 0.5 scale.
    void TearDown() override
    {
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    }
    // The limit set on the actor's mesh in cm; 0 means it is drawn at any distance.
    static float Cull(const AStaticMeshActor* Actor) { return Actor->GetStaticMeshComponent()->LDMaxDrawDistance; }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    AStaticMeshActor* Small = nullptr;
    AStaticMeshActor* Huge = nullptr;
    AStaticMeshActor* Tagged = nullptr;
};

TEST_F(ViewDistanceTest, OnlyAPlayersVehicleSetsCullDistancesAndSparesHugeAndTaggedMeshes)
{
    // A vehicle nobody drives changes nothing.
    Van->ViewDistance->MaxDrawDistance = 3000.f;
    Van->ViewDistance->ApplyToWorld();
    EXPECT_FLOAT_EQ(Cull(Small), 0.f);
    Van->ViewDistance->MaxDrawDistance = 20000.f;
    // Possessing the van is enough to apply its distance, with no call to ApplyToWorld: 20000 x
    // 0.5 = 10000.
    Play.PlayerController()->Possess(Van);
    EXPECT_FLOAT_EQ(Cull(Small), 10000.f);
    EXPECT_FLOAT_EQ(Cull(Huge), 0.f);
    EXPECT_FLOAT_EQ(Cull(Tagged), 0.f);
    EXPECT_FLOAT_EQ(Van->GetVanMesh()->LDMaxDrawDistance, 0.f) << "the vehicle's own meshes are left alone";

    // Actors that spawn later get theirs too.
    AStaticMeshActor* Later = Play.Spawn<AStaticMeshActor>(FVector(-3000, 0, 0));
    Later->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Later->GetStaticMeshComponent()->ComponentTags.Reset();
    // The cube mesh is assigned only after the spawn, so the limit is worked out again for this
    // one actor.
    Van->ViewDistance->ApplyToActor(Later);
    EXPECT_FLOAT_EQ(Cull(Later), 10000.f);

    // The setter raises 500 to the minimum of 1000 and updates the world at once, which leaves the
    // small cube at 1000 x 0.5 = 500.
    Van->ViewDistance->SetMaxDrawDistance(500.f);
    EXPECT_FLOAT_EQ(Van->ViewDistance->MaxDrawDistance, 1000.f);
    EXPECT_FLOAT_EQ(Cull(Small), 500.f);
    // The second argument multiplies the vehicle's distance and the user's scale stays out of it:
    // 1000 x 2 = 2000.
    EXPECT_FLOAT_EQ(UViewDistanceComponent::GetPlayerDrawDistance(Play.World(), 2.f), 2000.f);

    Van->ViewDistance->bEnableDistanceCulling = false;
    // Writing the flag directly touches no mesh; this call takes the limits set earlier back to 0.
    Van->ViewDistance->ApplyToWorld();
    EXPECT_FLOAT_EQ(Cull(Small), 0.f);
    EXPECT_FLOAT_EQ(UViewDistanceComponent::GetPlayerDrawDistance(Play.World(), 2.f), 0.f);

    // Leaving the vehicle keeps what was set while driving.
    Van->ViewDistance->bEnableDistanceCulling = true;
    Play.PlayerController()->UnPossess();
    EXPECT_FLOAT_EQ(Cull(Small), 0.f);
    // With no vehicle driven, the van's own 1000 no longer counts: the default 20000 x 2 gives
    // 40000.
    EXPECT_FLOAT_EQ(UViewDistanceComponent::GetPlayerDrawDistance(Play.World(), 2.f), 40000.f) << "the class defaults";
}
} // namespace

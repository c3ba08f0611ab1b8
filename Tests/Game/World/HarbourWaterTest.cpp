// The harbour's water: the wave formula and its wind, where the water is, the rescue spots, the surf
// near the camera and what floats on it.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/SceneComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/World/FloatingBobComponent.h"
#include "Kelpmoor/World/HarbourWater.h"
#include "Kelpmoor/World/HarbourWaveLibrary.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Outline points are in the water actor's own space, so a caller has to add the actor's location
// to find where an area lies in the world.
FHarbourWaterArea HarbourTestArea(const TCHAR* Name, std::initializer_list<FVector2D> Points, float WaveScale)
{
    FHarbourWaterArea Area;
    Area.Name = FName(Name);
    for (const FVector2D& P : Points) Area.Outline.Add(P);
    Area.WaveScale = WaveScale;
    return Area;
}

// Each test gets a fresh fixture and level, so rescue spots, surf points or wind changed in one
// test don't reach the next. The world owns the water; the fixture only points to it.
class HarbourWaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([this](UWorld& World) {
            // The offset shows up in every expected value below: local X -1000 to 1000 for the
            // basin becomes world X 0 to 2000, the channel spans world X 1000 to 4000, and the
            // surface lies at Z -50.
            Water = World.SpawnActor<AHarbourWater>(FVector(1000, 0, -50), FRotator(0, 0, 0));
            Water->Areas.Add(HarbourTestArea(TEXT("Basin"), {FVector2D(-1000, -1000), FVector2D(1000, -1000), FVector2D(1000, 1000),
                                                             FVector2D(-1000, 1000)}, 1.f));
            // Overlaps the basin's east half: the basin, first in the list, gives the wave strength there.
            Water->Areas.Add(HarbourTestArea(TEXT("Channel"), {FVector2D(0, -200), FVector2D(3000, -200), FVector2D(3000, 200),
                                                               FVector2D(0, 200)}, 0.4f));
            // Two points enclose no surface. The large strength would stand out if this area were
            // ever picked.
            Water->Areas.Add(HarbourTestArea(TEXT("Line"), {FVector2D(-5000, 0), FVector2D(5000, 0)}, 9.f));
        });
    }

    FPlayTest Play;
    AHarbourWater* Water = nullptr;
};

TEST_F(HarbourWaterTest, WavesNeedStrengthAndFollowTheWind)
{
    for (const float Scale : {0.f, -1.f}) EXPECT_EQ(UHarbourWaveLibrary::GetWaveHeight(Water, FVector2D(10, 20), Scale), 0.f);
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Water);
    ASSERT_NE(Weather, nullptr);
    Weather->WindAmount = 0.f;
    EXPECT_FLOAT_EQ(UHarbourWaveLibrary::GetWindFactor(Water), 0.6f);
    // Nothing steps the world between the two samples, so both are taken at the same world time
    // and only the wind differs: a calm height of 3 would have to become 3 * 1.4 / 0.6 = 7.
    const float Calm = UHarbourWaveLibrary::GetWaveHeight(Water, FVector2D(123, 456), 1.f);
    Weather->WindAmount = 1.f;
    EXPECT_FLOAT_EQ(UHarbourWaveLibrary::GetWindFactor(Water), 1.4f);
    EXPECT_NEAR(UHarbourWaveLibrary::GetWaveHeight(Water, FVector2D(123, 456), 1.f), Calm * 1.4f / 0.6f, 1e-3);
    // Never more than the four amplitudes together.
    EXPECT_LE(FMath::Abs(UHarbourWaveLibrary::GetWaveHeight(Water, FVector2D(-77, 9), 1.f)), (22 + 12 + 6 + 3) * 1.4f + 1e-3);
}

TEST_F(HarbourWaterTest, WhereTheWaterIs)
{
    float Surface = 0.f, Wave = 0.f;
    // Inside the basin, where the channel overlaps it: the first area's strength, the root's height.
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(1500, 0, -300), Surface, Wave), Water);
    EXPECT_FLOAT_EQ(Surface, -50.f);
    EXPECT_FLOAT_EQ(Wave, 1.f);
    // X 3500 is past the basin's end at 2000 but inside the channel, and Y 100 is within its 200
    // cm half-width, so the second area's strength comes back.
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(3500, 100, 0), Surface, Wave), Water);
    EXPECT_FLOAT_EQ(Wave, 0.4f);
    // On the quay; on the bounding rectangle's edge; on the two-point "outline".
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(1000, 1500, 0), Surface, Wave), nullptr);
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(1000, 1000, 0), Surface, Wave), nullptr);
    // World X -2000 lies on the line but outside both real areas, so only the line could claim it.
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(-2000, 0, 0), Surface, Wave), nullptr);
}

TEST_F(HarbourWaterTest, RescueSpotsAndTheSplash)
{
    FTransform Spot;
    EXPECT_FALSE(Water->FindNearestRescueSpot(FVector(0, 0, 0), Spot));
    // Spots are stored relative to the actor: these two stand at world (-500, 0, 50) and (2500, 0,
    // 50). The query at X 1800 is 700 cm along X from the second and 2300 from the first, and the
    // answer comes back in world space.
    Water->RescueSpots.Add(FTransform(FVector(-1500, 0, 100)));
    Water->RescueSpots.Add(FTransform(FVector(1500, 0, 100)));
    ASSERT_TRUE(Water->FindNearestRescueSpot(FVector(1800, 300, -400), Spot));
    EXPECT_TRUE(Spot.GetLocation().Equals(FVector(2500, 0, 50), 1e-3));
    ASSERT_NE(Water->SprayFX, nullptr);
    Water->PlaySplash(FVector(1200, 0, -300), 1.6f);
    EXPECT_EQ(Water->SprayFX->GetLiveCount(), 26);
    ASSERT_NE(Water->SplashAudio, nullptr);
    EXPECT_TRUE(Water->SplashAudio->IsPlaying());
    // The splash was asked for at Z -300, yet its sound sits at the surface height.
    EXPECT_NEAR(Water->SplashAudio->GetComponentLocation().Z, -50.0, 1e-3);
}

TEST_F(HarbourWaterTest, SurfSpraysTwiceAsOftenInFullWind)
{
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Water);
    ASSERT_NE(Weather, nullptr);
    ASSERT_NE(UGameplayStatics::GetPlayerCameraManager(Water, 0), nullptr);
    Water->SurfPoints.Reset();
    for (int32 I = 0; I < 40; ++I) Water->SurfPoints.Add(FVector(I * 10.0, 0, 0));
    int32 Counts[2] = {0, 0};
    for (int32 Windy = 0; Windy < 2; ++Windy)
    {
        // Both winds start with an empty schedule. With the actor's own tick left on, times could
        // also change between the comparisons below and go uncounted.
        Water->SurfNextTimes.Reset();
        // The surf's 4 Hz work, done here with the wind held (the weather's own blends are set aside).
        Water->SetActorTickEnabled(false);
        for (int32 Tick = 0; Tick < 4 * 300; ++Tick)
        {
            // Set again before each update, since stepping the world lets the weather move it.
            Weather->WindAmount = Windy ? 1.f : 0.f;
            // A spray shows only as a changed next time, hence the copy. On the first pass the
            // copy is empty, so drawing up the initial schedule isn't counted as spraying.
            const TArray<float> Before = Water->SurfNextTimes;
            Water->UpdateSurf();
            for (int32 I = 0; I < Before.Num(); ++I) Counts[Windy] += Water->SurfNextTimes[I] != Before[I];
            Play.StepSeconds(0.25);
        }
    }
    ASSERT_GT(Counts[0], 0);
    // 1200 updates of 0.25 s give 300 s for each wind over 40 points, enough to even out the
    // spread; the tolerance takes up the rest.
    EXPECT_NEAR(double(Counts[1]) / Counts[0], 2.0, 0.5);
}

TEST_F(HarbourWaterTest, AFloatOutsideTheWaterOnlyRollsAndInsideItHeaves)
{
    AActor* Buoy = Play.Spawn<AActor>(FVector(9000, 9000, 0));
    auto* Base = NewObject<USceneComponent>(Buoy, FName(TEXT("Base")));
    Buoy->SetRootComponent(Base);
    Base->RegisterComponent();
    // The spawn location was given before the actor had a root component to hold it, so it is set
    // again here.
    Buoy->SetActorLocation(FVector(9000, 9000, 0));
    auto* Bob = NewObject<UFloatingBobComponent>(Buoy, FName(TEXT("Bob")));
    Bob->SetupAttachment(Base);
    Bob->RegisterComponent();
    Bob->BeginPlay();
    Play.Step(30);
    EXPECT_EQ(Bob->ActiveWaveScale, 0.f);
    EXPECT_NEAR(Bob->GetRelativeLocation().Z, 0.0, 1e-6);
    EXPECT_NEAR(Bob->GetRelativeRotation().Pitch, 0.0, 1e-6);
    EXPECT_LE(FMath::Abs(Bob->GetRelativeRotation().Roll), 0.6 * 0.4 + 1e-4);

    // In the basin it heaves with the waves.
    Buoy->SetActorLocation(FVector(800, 300, 0));
    // Leaves the float time to notice that it is now over water. World (800, 300) is in the basin
    // alone, so its strength must read 1. The height checked is relative to the buoy's root, which
    // stays put.
    Play.StepSeconds(2.5);
    EXPECT_EQ(Bob->ActiveWaveScale, 1.f);
    EXPECT_GT(FMath::Abs(Bob->GetRelativeLocation().Z), 0.0);
}
} // namespace

// The sun's turn with the hour and the night sky: moon light, moon disc, stars and night clouds.
#include "DayNightTestFixture.h"
#include "Engine/Core/App.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMeshActor.h"

namespace {
bool Shown(const AActor* Actor)
{
    return Actor && !Actor->IsHidden() && Actor->GetRootComponent() && Actor->GetRootComponent()->IsVisible();
}

float Scalar(const UMaterialInstanceDynamic* MID, const TCHAR* Name)
{
    return MID ? MID->K2_GetScalarParameterValue(FName(Name)) : -1.f;
}
} // namespace

class DayNightSkyTest : public DayNightTest
{
protected:
    // The clock at an hour, after one (tiny) frame has turned the sky.
    void At(float Hour)
    {
        Clock->SetClock(1, Hour);
        Play->Step(1);
    }

    void OpenSky()
    {
        Clock = OpenClockLevel(true);
        ASSERT_NE(Clock, nullptr);
        ASSERT_NE(Clock->Sun, nullptr);
        ASSERT_NE(UGameplayStatics::GetPlayerCameraManager(Play->World(), 0), nullptr);
        Play->FixedDt = 1e-4f;
    }

    ADayNightCycleManager* Clock = nullptr;
};

TEST_F(DayNightSkyTest, SunPitchFollowsTheHourAndKeepsItsYawAndRoll)
{
    OpenSky();
    EXPECT_FLOAT_EQ(Clock->SunYaw, 30.f);
    EXPECT_EQ(Clock->Sun->GetComponent()->ForwardShadingPriority, 1);
    struct FCase
    {
        float Hour;
        double Pitch;
    };
    // The rotator keeps pitch in -90..90, so compare directions.
    for (const FCase& Case : {FCase{6.f, -180.0}, FCase{12.f, -90.0}, FCase{18.f, 0.0}, FCase{9.f, -135.0}})
    {
        At(Case.Hour);
        const FVector Expected = FRotator(Case.Pitch, 30.0, 0.0).Vector();
        const FVector Actual = Clock->Sun->GetActorForwardVector();
        EXPECT_NEAR(FVector::Dist(Expected, Actual), 0.0, 1e-3) << "at " << Case.Hour;
    }
}

TEST_F(DayNightSkyTest, NightSkyShowsByNightAndHidesByDay)
{
    OpenSky();
    At(12.f);
    EXPECT_EQ(Clock->Moon, nullptr) << "nothing of the night sky is needed at noon";

    At(22.f);
    ASSERT_NE(Clock->Moon, nullptr);
    ASSERT_NE(Clock->StarDome, nullptr);
    ASSERT_NE(Clock->NightCloudDome, nullptr);
    ASSERT_NE(Clock->MoonDisc, nullptr);
    UDirectionalLightComponent* MoonLight = Clock->Moon->GetComponent();
    EXPECT_TRUE(Shown(Clock->Moon));
    EXPECT_FLOAT_EQ(MoonLight->Intensity, Clock->MoonIntensityLux);
    EXPECT_EQ(MoonLight->ForwardShadingPriority, 2);
    EXPECT_FALSE(MoonLight->bAtmosphereSunLight);
    EXPECT_FALSE(MoonLight->CastShadows);
    EXPECT_TRUE(Shown(Clock->StarDome));
    EXPECT_TRUE(Shown(Clock->NightCloudDome));
    EXPECT_TRUE(Shown(Clock->MoonDisc));
    EXPECT_FLOAT_EQ(Scalar(Clock->StarsMID, TEXT("Brightness")), Clock->StarsBrightness);
    EXPECT_FLOAT_EQ(Scalar(Clock->NightCloudsMID, TEXT("Opacity")), Clock->NightCloudOpacity);
    EXPECT_FLOAT_EQ(Scalar(Clock->NightCloudsMID, TEXT("Speed")), Clock->NightCloudSpeed);
    EXPECT_FLOAT_EQ(Scalar(Clock->MoonDiscMID, TEXT("Brightness")), Clock->MoonDiscBrightness);
    EXPECT_TRUE(Clock->MoonDisc->GetStaticMeshComponent()->ComponentTags.Contains(FName(TEXT("NeverDistanceCull"))));
    EXPECT_FALSE(Clock->MoonDisc->GetStaticMeshComponent()->IsCollisionEnabled());

    // The domes sit on the camera, scaled to the sky distance.
    const FVector Camera = UGameplayStatics::GetPlayerCameraManager(Play->World(), 0)->GetCameraLocation();
    EXPECT_NEAR(FVector::Dist(Clock->StarDome->GetActorLocation(), Camera), 0.0, 1e-3);
    EXPECT_NEAR(FVector::Dist(Clock->MoonDisc->GetActorLocation(), Camera), Clock->SkyDistance, 1.0);
    // Stars turn with the hour; the cloud dome sits inside the star dome (same mesh) and the disc spans
    // its apparent size on the engine's 100 cm sphere.
    EXPECT_NEAR(FMath::UnwindDegrees(Clock->StarDome->GetActorRotation().Yaw), FMath::UnwindDegrees(22.0 * 15.0), 1e-3);
    EXPECT_NEAR(Clock->StarDome->GetActorScale3D().X / Clock->NightCloudDome->GetActorScale3D().X, 1.25 / 0.9, 1e-4);
    EXPECT_NEAR(Clock->MoonDisc->GetActorScale3D().X,
                std::tan(Clock->MoonDiscDegrees * PI / 360.0) * Clock->SkyDistance / 50.0, 1e-2);

    // Dusk: half-lit, the moon does not take the forward-shading slot yet.
    At(18.f);
    EXPECT_TRUE(Shown(Clock->Moon));
    EXPECT_NEAR(MoonLight->Intensity, Clock->MoonIntensityLux * 0.104f, 1e-3);
    EXPECT_EQ(MoonLight->ForwardShadingPriority, 0);

    // By day everything is hidden, not destroyed.
    ADirectionalLight* Moon = Clock->Moon;
    At(12.f);
    EXPECT_EQ(Clock->Moon, Moon);
    EXPECT_FALSE(Shown(Clock->Moon));
    EXPECT_FALSE(Shown(Clock->StarDome));
    EXPECT_FALSE(Shown(Clock->NightCloudDome));
    EXPECT_FALSE(Shown(Clock->MoonDisc));
}

TEST_F(DayNightSkyTest, NightFactorRampsOverDuskAndDawn)
{
    struct FCase
    {
        float Hour, Factor;
    };
    const FCase Cases[] = {{12.f, 0.f},     {17.6f, 0.f}, {17.6667f, 0.f}, {18.f, 0.104f}, {18.5f, 0.5f},
                           {19.3334f, 1.f}, {0.f, 1.f},   {4.6667f, 1.f},  {5.5f, 0.5f},   {6.3334f, 0.f}};
    for (const FCase& Case : Cases)
        EXPECT_NEAR(ADayNightCycleManager::ComputeNightFactor(Case.Hour), Case.Factor, 2e-3) << "at " << Case.Hour;
}

TEST_F(DayNightSkyTest, MoonIsUpTwelveHoursAndHighestAtOne)
{
    OpenSky();
    auto DiscElevation = [&] {
        const FVector Camera = UGameplayStatics::GetPlayerCameraManager(Play->World(), 0)->GetCameraLocation();
        const FVector Dir = (Clock->MoonDisc->GetActorLocation() - Camera).GetSafeNormal();
        return FMath::RadiansToDegrees(FMath::Asin(Dir.Z));
    };

    At(1.f);
    EXPECT_NEAR(DiscElevation(), Clock->MoonElevationDegrees, 0.01);
    EXPECT_NEAR(Clock->Moon->GetActorRotation().Pitch, -Clock->MoonElevationDegrees, 0.01);
    // Half way along its arc the moon faces the sun's compass direction turned by 90 degrees.
    EXPECT_NEAR(FMath::UnwindDegrees(Clock->Moon->GetActorRotation().Yaw), FMath::UnwindDegrees(30.0 + 90.0 + 180.0),
                0.01);

    // Low moon: the light never comes from below its minimum elevation; the disc still shows.
    At(19.5f);
    EXPECT_NEAR(Clock->Moon->GetActorRotation().Pitch, -Clock->MoonLightMinElevationDegrees, 0.01);
    EXPECT_TRUE(Shown(Clock->MoonDisc));
    EXPECT_LT(DiscElevation(), 10.0);

    // Between moonset and moonrise (night factor still up at 05:00 but moon down from 07:00 on).
    At(4.f);
    EXPECT_TRUE(Shown(Clock->MoonDisc));
    Clock->MoonSetHour = 3.f; // now set at 03:00
    At(4.f);
    EXPECT_FALSE(Shown(Clock->MoonDisc));
    EXPECT_FLOAT_EQ(Scalar(Clock->MoonDiscMID, TEXT("Brightness")), 0.f);
    EXPECT_TRUE(Shown(Clock->Moon));
}

TEST_F(DayNightSkyTest, NoCloudDomeWithoutOpacityAndMoonlightOffHidesAndSpawnsNothing)
{
    OpenSky();
    Clock->NightCloudOpacity = 0.f;
    At(23.f);
    EXPECT_EQ(Clock->NightCloudDome, nullptr);
    EXPECT_NE(Clock->StarDome, nullptr);

    Clock->bMoonlight = false;
    At(23.5f);
    EXPECT_FALSE(Shown(Clock->Moon));
    EXPECT_FALSE(Shown(Clock->StarDome));
    EXPECT_FALSE(Shown(Clock->MoonDisc));
    Clock->NightCloudOpacity = 0.3f;
    At(0.f);
    EXPECT_EQ(Clock->NightCloudDome, nullptr) << "moonlight off spawns nothing new";
}

TEST_F(DayNightSkyTest, WithoutASunTheSkyStandsStill)
{
    Clock = OpenClockLevel(false);
    ASSERT_NE(Clock, nullptr);
    Clock->SetClock(1, 23.f);
    Play->Step(1);
    EXPECT_EQ(Clock->Moon, nullptr);
    EXPECT_EQ(Clock->StarDome, nullptr);
}

TEST_F(DayNightSkyTest, NightDomesStayOnTheCameraWhenItMovesOrTheyAreMoved)
{
    OpenSky();
    APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(Play->World(), 0);
    At(23.f);
    ASSERT_NE(Clock->NightCloudDome, nullptr);
    auto OnCamera = [&](const AActor* Dome) {
        return FVector::Dist(Dome->GetActorLocation(), Camera->GetCameraLocation());
    };
    // Several frames with the camera standing still keep the domes where they are.
    Play->Step(3);
    EXPECT_NEAR(OnCamera(Clock->NightCloudDome), 0.0, 1e-3);
    const FVector Scale = Clock->NightCloudDome->GetActorScale3D();

    // Something else moves a dome: the next frame puts it back, at its own scale.
    Clock->NightCloudDome->SetActorLocation(Camera->GetCameraLocation() + FVector(500.0, 0.0, 0.0));
    Clock->NightCloudDome->SetActorScale3D(FVector(1.0, 1.0, 1.0));
    Play->Step(1);
    EXPECT_NEAR(OnCamera(Clock->NightCloudDome), 0.0, 1e-3);
    EXPECT_EQ(Clock->NightCloudDome->GetActorScale3D(), Scale);

    // The camera moves: both domes follow, and so does the disc.
    const FVector Before = Camera->GetCameraLocation();
    AStaticMeshActor* Target = Play->World()->SpawnActor<AStaticMeshActor>(Before, FRotator(0, 0, 0));
    ASSERT_NE(Target, nullptr);
    Camera->SetViewTarget(Target);
    Target->SetActorLocation(Before + FVector(2000.0, -1000.0, 300.0));
    Play->Step(2);
    ASSERT_GT(FVector::Dist(Camera->GetCameraLocation(), Before), 100.0);
    EXPECT_NEAR(OnCamera(Clock->NightCloudDome), 0.0, 1e-3);
    EXPECT_NEAR(OnCamera(Clock->StarDome), 0.0, 1e-3);
    EXPECT_NEAR(OnCamera(Clock->MoonDisc), Clock->SkyDistance, 1.0);

    // A larger sky scales the domes on the next frame even with nothing else changed.
    Clock->SkyDistance *= 2.f;
    Play->Step(1);
    EXPECT_NEAR(Clock->NightCloudDome->GetActorScale3D().X, Scale.X * 2.0, 1e-3 * Scale.X);
}

TEST_F(DayNightSkyTest, ARunThatNeverDrawsStillShowsAndHidesTheNightSky)
{
    OpenSky();
    struct FNoRendering
    {
        FNoRendering() { FApp::SetCanEverRender(false); }
        ~FNoRendering() { FApp::SetCanEverRender(true); }
    } NoRendering;
    At(22.f);
    ASSERT_NE(Clock->StarDome, nullptr);
    ASSERT_NE(Clock->MoonDisc, nullptr);
    EXPECT_TRUE(Shown(Clock->Moon));
    EXPECT_TRUE(Shown(Clock->StarDome));
    EXPECT_TRUE(Shown(Clock->NightCloudDome));
    EXPECT_TRUE(Shown(Clock->MoonDisc));
    EXPECT_FLOAT_EQ(Clock->Moon->GetComponent()->Intensity, Clock->MoonIntensityLux);
    EXPECT_FLOAT_EQ(Scalar(Clock->StarsMID, TEXT("Brightness")), Clock->StarsBrightness);
    At(12.f);
    EXPECT_FALSE(Shown(Clock->Moon));
    EXPECT_FALSE(Shown(Clock->StarDome));
    EXPECT_FALSE(Shown(Clock->MoonDisc));
}

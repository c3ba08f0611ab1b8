/*
 * Checks that a district's look follows two inputs: how far the camera is inside the district's
 * tile, and how far its recovery has come. The fixture installs one region and its own parameter
 * collection, opens a level with height fog and aims the view at a marker. A test then moves the
 * marker or changes recovery, steps the play test, and reads the post-process volume, the fog and
 * the parameters. Region and district settings are default objects shared by the whole process, so
 * the fixture puts back what it replaced, and a test that edits the profiles brings its own guard.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/ExponentialHeightFogComponent.h"
#include "Engine/Render/KismetMaterialLibrary.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DistrictRecoverySettings.h"
#include "Kelpmoor/World/DistrictRecoverySubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// The region subsystem keeps recovery to itself; tests set it through a member pointer.
struct FRegionRecoveryAccess : URegionSubsystem
{
    // Naming the member through the derived struct passes the access check, while the resulting
    // pointer still belongs to URegionSubsystem. It therefore works on the real subsystem, which
    // is no FRegionRecoveryAccess. The result is a reference, so Add and Remove change the live
    // map.
    static TMap<FName, float>& Of(URegionSubsystem* Regions) { return Regions->*(&FRegionRecoveryAccess::RegionRecovery); }
};

// Has to equal the RegionId of the default atmosphere profile, or FindDistrictState(Urban) would
// find nothing.
const FName Urban(TEXT("UrbanDecayDistrict"));
// The district's tile with the default tile size: x -50434..69234, y -51484..50415; its west edge is x = -50434.
const FVector DeepInside(10000.0, 0.0, 0.0);
// With a 12000 cm blend, presence is 0 from x = -56434 westward, so this point is well clear of
// the band. DeepInside is 50415 cm from its nearest edge, the north one, far beyond the 6000 cm at
// which presence reaches 1.
const FVector FarOutside(-200000.0, 0.0, 0.0);

class DistrictRecoveryTest : public ::testing::Test
{
protected:
    // Settings are replaced before the level opens, so nothing in the level starts from the old
    // ones. An ASSERT here ends SetUp and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        URegionSettings* Regions = GetMutableDefault<URegionSettings>();
        SavedRegions = Regions->Regions;
        FRegionDefinition Definition;
        Definition.RegionId = Urban;
        Definition.GridCell = FIntPoint(0, 0);
        Regions->Regions = {Definition};

        Collection = NewObject<UMaterialParameterCollection>(nullptr, FName(TEXT("MPC_DistrictTest")));
        // The default of -5 lies outside every value the tests expect. A parameter that reads 0 or
        // 1 was therefore written by the subsystem and is not just the collection's default.
        for (const TCHAR* Name : {TEXT("Grime"), TEXT("Power"), TEXT("Water")})
            Collection->ScalarParameters.Add({FName(Name), -5.f});
        UDistrictRecoverySettings* Config = GetMutableDefault<UDistrictRecoverySettings>();
        SavedCollection = Config->RecoveryCollection;
        Config->RecoveryCollection = Collection;

        Play.OpenBuiltLevel([this](UWorld& World) {
            World.SpawnActor<AExponentialHeightFog>();
            Eye = World.SpawnActor<AStaticMeshActor>(FarOutside, FRotator(0.0, 0.0, 0.0));
        });
        ASSERT_NE(Play.PlayerController(), nullptr);
        ASSERT_NE(Eye, nullptr);
        // The camera looks through a marker the test moves (the default pawn has no root to move).
        Play.PlayerController()->bAutoManageActiveCameraTarget = false;
        Play.PlayerController()->SetViewTarget(Eye);
        Play.Step(1);
        ASSERT_NE(Play.PlayerPawn(), nullptr);
        RegionSubsystem = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        ASSERT_NE(RegionSubsystem, nullptr);
        District = UDistrictRecoverySubsystem::Get(Play.World());
        ASSERT_NE(District, nullptr);
    }

    // Play is a member and still alive here, so the subsystem pointers can be used.
    // RegionSubsystem is null when SetUp stopped early, hence the check.
    void TearDown() override
    {
        GetMutableDefault<URegionSettings>()->Regions = SavedRegions;
        GetMutableDefault<UDistrictRecoverySettings>()->RecoveryCollection = SavedCollection;
        if (RegionSubsystem)
        {
            FRegionRecoveryAccess::Of(RegionSubsystem).Remove(Urban);
            RegionSubsystem->SetProjectRestored(FName(TEXT("UD.PowerGrid")), false);
        }
    }

    // Steps two frames after the move, so a test can read the grade, fog and parameters straight
    // after the call.
    void MoveCameraTo(const FVector& Location)
    {
        Eye->SetActorLocation(Location);
        Play.Step(2);
    }

    // Reads the value held for this world, which is where runtime writes go; the collection asset
    // itself keeps its -5 defaults.
    float Parameter(const TCHAR* Name)
    {
        return UKismetMaterialLibrary::GetScalarParameterValue(Play.World(), Collection, FName(Name));
    }

    FPlayTest Play;
    AStaticMeshActor* Eye = nullptr;
    TArray<FRegionDefinition> SavedRegions;
    TSoftObjectPtr<UMaterialParameterCollection> SavedCollection;
    UMaterialParameterCollection* Collection = nullptr;
    URegionSubsystem* RegionSubsystem = nullptr;
    UDistrictRecoverySubsystem* District = nullptr;
};
} // namespace

// Presence is a smoothstep of the signed distance to the nearest edge. At x = 3000, t = (3000 +
// 6000) / 12000 = 0.75 and 3t² - 2t³ = 0.84375; at x = -3000, t = 0.25 gives 0.15625. The two add
// up to 1, as the curve is symmetric about the border.
TEST(DistrictPresence, BlendsOverTheBorderWidthCentredOnTheBorder)
{
    const FBox2D Box(FVector2D(0.0, 0.0), FVector2D(100000.0, 100000.0));
    struct FCase
    {
        double X;
        float Expected;
    };
    // BorderBlendCm 12000: 6000 cm each side of the west edge.
    const FCase Cases[] = {{-7000.0, 0.f}, {-6000.0, 0.f}, {0.0, 0.5f},      {3000.0, 0.84375f},
                           {-3000.0, 0.15625f}, {6000.0, 1.f}, {50000.0, 1.f}};
    for (const FCase& Case : Cases)
        EXPECT_NEAR(UDistrictRecoverySubsystem::ComputePresence(Box, FVector(Case.X, 50000.0, 0.0), 12000.f),
                    Case.Expected, 1e-5)
            << "x = " << Case.X;
    // The nearest edge decides: close to the north edge while well inside east-west.
    EXPECT_NEAR(UDistrictRecoverySubsystem::ComputePresence(Box, FVector(50000.0, 100000.0, 0.0), 12000.f), 0.5f, 1e-5);
    // A default-constructed box holds no area and stands for a district whose bounds are unknown.
    // It has to give exactly 0, even for a point at the origin, where its zeroed corners lie.
    EXPECT_EQ(UDistrictRecoverySubsystem::ComputePresence(FBox2D(), FVector(0.0, 0.0, 0.0), 12000.f), 0.f);
}

TEST_F(DistrictRecoveryTest, AbandonedDistrictGradesTheWholeLevelAsTheCameraEnters)
{
    MoveCameraTo(FarOutside);
    // The volume is unbound, so its shape plays no part; the camera's presence acts through
    // BlendWeight alone.
    APostProcessVolume* Volume = District->GetVolume();
    ASSERT_NE(Volume, nullptr);
    EXPECT_TRUE(Volume->bUnbound);
    EXPECT_FLOAT_EQ(Volume->Priority, 10.f);
    EXPECT_FLOAT_EQ(Volume->BlendWeight, 0.f);

    MoveCameraTo(FVector(-50434.0, 0.0, 0.0));
    EXPECT_NEAR(Volume->BlendWeight, 0.5f, 1e-4);

    MoveCameraTo(DeepInside);
    EXPECT_FLOAT_EQ(Volume->BlendWeight, 1.f);
    const FPostProcessSettings& S = Volume->Settings;
    EXPECT_TRUE(S.bOverride_WhiteTemp && S.bOverride_ColorGain && S.bOverride_BloomIntensity);
    EXPECT_FLOAT_EQ(S.WhiteTemp, 7600.f);
    EXPECT_FLOAT_EQ(S.WhiteTint, -0.04f);
    EXPECT_TRUE(S.ColorSaturation.Equals(FVector4(0.72, 0.72, 0.72, 1.0), 1e-5));
    EXPECT_TRUE(S.ColorContrast.Equals(FVector4(0.98, 0.98, 0.98, 1.0), 1e-5));
    // The gain is blended in HSV, unlike the plain values around it, so it is compared with a
    // wider tolerance.
    EXPECT_TRUE(S.ColorGain.Equals(FVector4(0.86, 0.9, 0.97, 1.0), 1e-4));
    EXPECT_TRUE(S.ColorOffset.Equals(FVector4(0.004, 0.006, 0.01, 0.0), 1e-5));
    EXPECT_FLOAT_EQ(S.AutoExposureBias, -0.3f);
    EXPECT_FLOAT_EQ(S.VignetteIntensity, 0.62f);
    EXPECT_FLOAT_EQ(S.BloomIntensity, 0.4f);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Grime")), 1.f);
}

// Smoothing is exponential: after one time constant of 3 s the value is 1 - 1/e, about 0.632.
// After 33 s it is 1 - e^-11, within 0.00002 of 1, so the grade checked below is practically the
// fully recovered one.
TEST_F(DistrictRecoveryTest, RecoveryIsSmoothedTowardTheRegionValue)
{
    MoveCameraTo(DeepInside);
    const FDistrictRecoveryState* State = District->FindDistrictState(Urban);
    ASSERT_NE(State, nullptr);
    EXPECT_FLOAT_EQ(State->SmoothedRecovery, 0.f);

    FRegionRecoveryAccess::Of(RegionSubsystem).Add(Urban, 1.f);
    Play.StepSeconds(3.0); // one time constant of VisualSmoothingSeconds
    EXPECT_NEAR(State->SmoothedRecovery, 1.f - std::exp(-1.f), 0.02f);
    Play.StepSeconds(30.0);
    EXPECT_NEAR(State->SmoothedRecovery, 1.f, 1e-3f);

    const FPostProcessSettings& S = District->GetVolume()->Settings;
    EXPECT_NEAR(S.WhiteTemp, 6150.f, 1.f);
    EXPECT_NEAR(S.ColorSaturation.X, 1.04, 1e-4);
    EXPECT_TRUE(S.ColorOffset.Equals(FVector4(0.0, 0.0, 0.0, 0.0), 1e-5));
    EXPECT_NEAR(S.BloomIntensity, 0.675f, 1e-4);
    // Grime does not go to zero with recovery: it runs from 1 when abandoned to 0.45 when
    // recovered.
    EXPECT_NEAR(Parameter(TEXT("Grime")), 0.45f, 1e-3f);
}

TEST_F(DistrictRecoveryTest, ARestoredProjectFadesItsParameterInOverTheUtilityFade)
{
    MoveCameraTo(DeepInside);
    // Zero, not the collection's -5, shows that the parameters are written even while no project
    // is restored.
    EXPECT_FLOAT_EQ(Parameter(TEXT("Power")), 0.f);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Water")), 0.f);

    RegionSubsystem->SetProjectRestored(FName(TEXT("UD.PowerGrid")), true);
    // Three seconds is half the fade. The further 3.5 s pass its end, where the parameter has to
    // stop at exactly 1. Water staying at 0 shows that each project drives its own parameter.
    Play.StepSeconds(3.0);
    EXPECT_NEAR(Parameter(TEXT("Power")), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Water")), 0.f);
    Play.StepSeconds(3.5);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Power")), 1.f);
}

TEST_F(DistrictRecoveryTest, WeatherFogVanishesDeepInsideAndIsUntouchedOutside)
{
    UExponentialHeightFogComponent* Fog = Cast<AExponentialHeightFog>(UGameplayStatics::GetActorOfClass(
                                                                         Play.World(), AExponentialHeightFog::StaticClass()))
                                              ->GetComponent();
    ASSERT_NE(UWeatherSubsystem::Get(Play.World()), nullptr);
    const float Base = Fog->FogDensity;
    // With a base density of 0 both fog checks below would pass without any scaling.
    ASSERT_GT(Base, 0.f);

    MoveCameraTo(DeepInside);
    EXPECT_FLOAT_EQ(District->GetDistrictFogFactor(), 0.f);
    EXPECT_FLOAT_EQ(Fog->FogDensity, 0.f);

    // The density has to come back from a remembered base. Had it been scaled in place, it would
    // stay at 0, since 0 times a factor of 1 is still 0.
    MoveCameraTo(FarOutside);
    EXPECT_FLOAT_EQ(District->GetDistrictFogFactor(), 1.f);
    EXPECT_NEAR(Fog->FogDensity, Base, 1e-4f);
}

TEST_F(DistrictRecoveryTest, TheDistrictTheCameraIsMostInsideWinsAndTheFirstWinsTies)
{
    UDistrictRecoverySettings* Config = GetMutableDefault<UDistrictRecoverySettings>();
    const TArray<FDistrictAtmosphereProfile> SavedProfiles = Config->Profiles;
    // The destructor puts the profiles back even when an ASSERT leaves the test early; TearDown
    // does not restore them.
    struct FRestore
    {
        UDistrictRecoverySettings* Config;
        TArray<FDistrictAtmosphereProfile> Profiles;
        ~FRestore() { Config->Profiles = Profiles; }
    } Restore{Config, SavedProfiles};
    // A district with no known bounds, listed first: never present, but first on a tie at 0.
    FDistrictAtmosphereProfile Ghost;
    Ghost.RegionId = FName(TEXT("GhostDistrict"));
    Ghost.Abandoned.WhiteTemp = 5000.f;
    Ghost.FogScale = 0.5f;
    Config->Profiles = {Ghost, SavedProfiles[0]};

    MoveCameraTo(DeepInside);
    const APostProcessVolume* Volume = District->GetVolume();
    ASSERT_NE(Volume, nullptr);
    EXPECT_FLOAT_EQ(Volume->Settings.WhiteTemp, 7600.f);
    EXPECT_FLOAT_EQ(Volume->BlendWeight, 1.f);
    EXPECT_FLOAT_EQ(District->GetDistrictFogFactor(), 0.f);
    EXPECT_NE(District->FindDistrictState(Ghost.RegionId), nullptr);

    // Both districts now have presence 0, so the first listed supplies the settings, hence 5000.
    // Nothing of it shows: the blend weight is 0, and its fog scale of 0.5 counts for nothing at
    // presence 0, which leaves the factor at 1.
    MoveCameraTo(FarOutside);
    EXPECT_FLOAT_EQ(Volume->Settings.WhiteTemp, 5000.f);
    EXPECT_FLOAT_EQ(Volume->BlendWeight, 0.f);
    EXPECT_FLOAT_EQ(District->GetDistrictFogFactor(), 1.f);
}

// Recomputes the gain from the current inputs and compares it exactly. A blend result kept from an
// earlier frame would fail at the step whose input it had missed.
TEST_F(DistrictRecoveryTest, TheGradeGainFollowsEachInputOfItsBlend)
{
    UDistrictRecoverySettings* Config = GetMutableDefault<UDistrictRecoverySettings>();
    struct FRestore
    {
        UDistrictRecoverySettings* Config;
        TArray<FDistrictAtmosphereProfile> Profiles;
        ~FRestore() { Config->Profiles = Profiles; }
    } Restore{Config, Config->Profiles};
    ASSERT_EQ(Config->Profiles.Num(), 1);
    // A reference into the live settings, so the edits below reach the subsystem on its next
    // frame.
    FDistrictAtmosphereProfile& Profile = Config->Profiles[0];

    MoveCameraTo(DeepInside);
    const FDistrictRecoveryState* State = District->FindDistrictState(Urban);
    ASSERT_NE(State, nullptr);
    // Captures by reference, so every call reads the gains and the smoothed recovery as they stand
    // at that moment.
    auto ExpectGain = [&](const char* What) {
        const FLinearColor Want = FLinearColor::LerpUsingHSV(Profile.Abandoned.Gain, Profile.Recovered.Gain,
                                                             FMath::Clamp(State->SmoothedRecovery, 0.f, 1.f));
        EXPECT_EQ(District->GetVolume()->Settings.ColorGain, FVector4(Want.R, Want.G, Want.B, 1.0)) << What;
    };
    ExpectGain("abandoned");

    // Each step changes one input of the blend and leaves the others as they were.
    Profile.Abandoned.Gain = FLinearColor(0.5f, 0.62f, 0.7f, 1.f);
    Play.Step(1);
    ExpectGain("a new abandoned gain");
    FRegionRecoveryAccess::Of(RegionSubsystem).Add(Urban, 1.f);
    Play.Step(1);
    // Without some recovery by now, the next check would only repeat the previous one.
    ASSERT_GT(State->SmoothedRecovery, 0.f);
    ExpectGain("part recovered");
    Play.StepSeconds(90.0);
    ASSERT_GT(State->SmoothedRecovery, 0.99f);
    ExpectGain("recovered");
    Profile.Recovered.Gain = FLinearColor(0.9f, 0.8f, 0.6f, 1.f);
    Play.Step(1);
    ExpectGain("a new recovered gain");
}

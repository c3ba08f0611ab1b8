/*
 * These tests cover the small records behind vehicles, boats, photo mode and waste meshes, and the
 * motion of a single effect particle. The records are checked for their defaults, for the working
 * fields that must stay unreflected, and for a round trip through the archive. A particle is built
 * from a spawn description and moved on by Advance, whose result tells whether it still lives;
 * fade and scale are then read from its age as a fraction of its lifetime.
 */
#include "Kelpmoor/Types/FXParticle.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(VehiclePartRecords, Defaults)
{
    // A wheel without a mesh: 30 for the suspension and the animation, 50 for a trailer.
    const FVanSuspensionWheel Suspension;
    EXPECT_FLOAT_EQ(Suspension.Radius, 30.0f);
    EXPECT_EQ(Suspension.GroundNormal, FVector(0.0, 0.0, 1.0));
    EXPECT_FLOAT_EQ(FVanWheelInstance().Radius, 30.0f);
    EXPECT_FLOAT_EQ(FTrailerWheel().Radius, 50.0f);
    EXPECT_FLOAT_EQ(FRailVehicleParts().WheelRadius, 100.0f);
    EXPECT_EQ(FRailVehicleParts().WagonType, ERailWagonType::ContainerFlat);

    // Working state stays out of the archive; only the component references are listed.
    ExpectNotReflected<FVanSuspensionWheel>({"Radius", "bGrounded", "Compression", "GroundNormal"});
    ExpectNotReflected<FRailVehicleParts>({"bLocomotive", "Length", "WheelRadius"});

    ExpectDefaults<FPhotoModeView>({{"Pitch", -10.0}, {"Distance", 1200.0}, {"FieldOfView", 60.0}, {"Yaw", 0.0}});
    ExpectDefaults<FHarbourWaterArea>({{"WaveScale", 1.0}});

    const FHarbourBoatPart Part;
    EXPECT_TRUE(Part.Offset.Equals(FTransform::Identity));
    // The scale has to start at 1, since a zeroed transform would shrink the part to nothing.
    EXPECT_EQ(Part.Offset.GetScale3D(), FVector(1.0, 1.0, 1.0));
}

TEST(VehiclePartRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FHarbourBoatPart, FHarbourWaterArea, FPhotoModeView, FWasteTypeItemMeshes>();

    FHarbourWaterArea Basin;
    Basin.Name = "InnerBasin";
    Basin.Outline = {FVector2D(0.0, 0.0), FVector2D(5000.0, 0.0), FVector2D(5000.0, 3000.0)};
    Basin.WaveScale = 0.4f;
    ExpectSampleRoundTrips(Basin);

    FHarbourBoatPart Mast;
    Mast.Offset.SetLocation(FVector(0.0, 0.0, 350.0));
    ExpectSampleRoundTrips(Mast);

    FWasteTypeItemMeshes Meshes;
    Meshes.Bags.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Waste/Bag.Bag")));
    Meshes.BagShare = 0.6f;
    ExpectSampleRoundTrips(Meshes);
}

TEST(FXParticle, DefaultSpawnLivesOneSecondAndFadesOut)
{
    // The braces matter: with round brackets this line would declare a function instead of a
    // particle.
    FFXParticle Particle{FFXParticleSpawn()};
    EXPECT_FLOAT_EQ(Particle.GetFade(), 1.0f);
    EXPECT_EQ(Particle.GetScale(), FVector(0.1, 0.1, 0.1));

    EXPECT_TRUE(Particle.Advance(0.5f));
    EXPECT_NEAR(Particle.GetFade(), 0.5f, 1e-6f);
    // The scale holds still because a default spawn ends at the size it starts with.
    EXPECT_EQ(Particle.GetScale(), FVector(0.1, 0.1, 0.1));
    EXPECT_EQ(Particle.Location, FVector(0.0, 0.0, 0.0));

    // The second half second brings the age to exactly the lifetime of 1, which already counts as
    // dead.
    EXPECT_FALSE(Particle.Advance(0.5f));
    EXPECT_NEAR(Particle.GetFade(), 0.0f, 1e-6f);
}

TEST(FXParticle, StopsAtTheFloorOnItsFirstDownwardStep)
{
    FFXParticleSpawn Spawn;
    Spawn.Location = FVector(10.0, 20.0, 50.0);
    Spawn.Velocity = FVector(100.0, 0.0, 0.0);
    Spawn.Gravity = 980.0f;
    Spawn.bStopAtFloor = true;
    Spawn.FloorZ = 80.0f; // above the start
    FFXParticle Particle(Spawn);

    // Gravity turns the level flight downward in this very step, and the particle is already below
    // the floor, so it is lifted from 50 to 80 and stopped. Landing does not end its life, so
    // Advance still returns true.
    ASSERT_TRUE(Particle.Advance(0.016f));
    EXPECT_TRUE(Particle.bLanded);
    EXPECT_DOUBLE_EQ(Particle.Location.Z, 80.0);
    EXPECT_EQ(Particle.Velocity, FVector(0.0, 0.0, 0.0));
    Particle.Advance(0.1f);
    // X is still 10: neither the landing step, which would have added 1.6, nor the step after it
    // moves the particle sideways.
    EXPECT_EQ(Particle.Location, FVector(10.0, 20.0, 80.0));
}

TEST(FXParticle, MotionFadeInAndDelayedScale)
{
    FFXParticleSpawn Spawn;
    Spawn.Lifetime = 2.0f;
    Spawn.Velocity = FVector(0.0, 0.0, 100.0);
    Spawn.Acceleration = FVector(10.0, 0.0, 0.0);
    Spawn.Gravity = 100.0f;
    Spawn.Drag = 1.0f;
    Spawn.RotationRate = FRotator(0.0, 90.0, 0.0);
    Spawn.FadeInFraction = 0.5f;
    Spawn.ScaleDelayFraction = 0.5f;
    Spawn.EndScale = FVector(1.1, 1.1, 1.1);
    FFXParticle Particle(Spawn);

    Particle.Advance(0.5f);
    const double Damping = std::exp(-0.5);
    // The order within a step shows in these numbers: acceleration and gravity change the
    // velocity, drag then scales it by exp(-0.5), and the new velocity moves the particle. Upward
    // that is 100 - 50 = 50 before drag and about 30.3 after it, so Z rises by about 15.2.
    EXPECT_NEAR(Particle.Velocity.X, 5.0 * Damping, 1e-6);
    EXPECT_NEAR(Particle.Velocity.Z, 50.0 * Damping, 1e-6);
    EXPECT_NEAR(Particle.Location.Z, 25.0 * Damping, 1e-6);
    EXPECT_NEAR(Particle.Rotation.Yaw, 45.0, 1e-6);
    // t = 0.25: fading in at half strength, scale still waiting.
    EXPECT_NEAR(Particle.GetFade(), 0.75f * 0.5f, 1e-6f);
    EXPECT_NEAR(Particle.GetScale().X, 0.1, 1e-6);

    Particle.Advance(1.0f); // t = 0.75
    // The fade-in is over at t = 0.5, so what is left is 1 - 0.75.
    EXPECT_NEAR(Particle.GetFade(), 0.25f, 1e-6f);
    // The delay used up the first half, so growth is (0.75 - 0.5) / 0.5 = half done: 0.1 plus half
    // of the 1.0 between start and end size.
    EXPECT_NEAR(Particle.GetScale().X, 0.6, 1e-6);
}

TEST(FXParticle, LifetimeHasAFloor)
{
    FFXParticleSpawn Spawn;
    Spawn.Lifetime = 0.0f;
    FFXParticle Particle(Spawn);
    // The lifetime is raised when the particle is built, so the age fraction has no zero to divide
    // by. One step of 0.02 must still end it, which keeps MinLifetime at 0.02 or less.
    EXPECT_FLOAT_EQ(Particle.Spawn.Lifetime, FFXParticle::MinLifetime);
    EXPECT_TRUE(Particle.IsAlive());
    EXPECT_FALSE(Particle.Advance(0.02f));
}

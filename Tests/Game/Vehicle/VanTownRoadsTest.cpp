// The starter van on the town's own roads, as the game loads them: U-turns on Hill Road where a van was
// seen thrown onto its side, and a drive across every junction of the town from each of its streets,
// steered and paced through the pad's stick and triggers. No wheel may leave the road by more than 20 cm
// for more than half a second: a kerb, road piece or junction that throws a wheel up shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Support/PlayTest.h"

namespace {
constexpr double LiftLimitCm = 20.0;
constexpr double LiftLimitSeconds = 0.5;

// A street meeting a junction: the way out along it and the half width of its carriageway.
struct FArm
{
    FVector Out;
    double HalfWidth = 500.0;
    // To the road piece's other end.
    double Length = 0.0;
};

struct FJunction
{
    FString Name;
    FVector Centre;
    TArray<FArm> Arms;
};

// Left of a way along the ground (the town drives on the left).
FVector LeftOf(const FVector& Way)
{
    return FVector(Way.Y, -Way.X, 0.0);
}

double YawOf(const FVector& Way)
{
    return FMath::RadiansToDegrees(FMath::Atan2(Way.Y, Way.X));
}

// The van driven in the town, watched wheel by wheel.
class FTownDrive
{
public:
    FTownDrive()
    {
        UseOwnSavedDir();
        // Thirty steps a second, as a dedicated server runs the game: a quick drive.
        Play.FixedDt = 1.f / 30.f;
        World = Play.OpenLevel(TEXT("L_World"));
        if (!World)
            return;
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        // The ambient traffic is seeded from the clock; the roads alone are under test.
        IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
        Play.StepSeconds(2.0);
    }

    // The town's junctions, each with the streets that meet it, from the level's road pieces.
    TArray<FJunction> Junctions() const
    {
        TArray<FJunction> Out;
        for (TActorIterator<AActor> It(World); It; ++It)
            if (It->GetName().StartsWith(TEXT("Junction_")))
                Out.Add({It->GetName(), It->GetActorLocation() * FVector(1, 1, 0), {}});
        for (TActorIterator<AActor> It(World); It; ++It)
        {
            const USplineMeshComponent* Road = It->FindComponentByClass<USplineMeshComponent>();
            if (!Road || !Road->GetStaticMesh())
                continue;
            const FTransform& Frame = Road->GetComponentTransform();
            const FVector Ends[2] = {Frame.TransformPosition(Road->GetStartPosition()) * FVector(1, 1, 0),
                                     Frame.TransformPosition(Road->GetEndPosition()) * FVector(1, 1, 0)};
            for (int32 End = 0; End < 2; ++End)
                for (FJunction& Junction : Out)
                    if (FVector::Dist(Ends[End], Junction.Centre) < 100.0)
                        Junction.Arms.Add({(Ends[1 - End] - Ends[End]).GetSafeNormal(),
                                           Road->GetStaticMesh()->GetBounds().Max.Y, FVector::Dist(Ends[0], Ends[1])});
        }
        return Out;
    }

    // How far a van can drive out along the arm before something stands across its lane (a street closed
    // by the border piles), from the junction's middle.
    double OpenLength(const FJunction& Junction, const FArm& Arm) const
    {
        const FCollisionQueryParams Params(FName(TEXT("TownDriveOpenRoad")), false, Van);
        double Open = Arm.Length;
        for (const double Lane : {-0.5, 0.5})
        {
            const FVector From = Junction.Centre + Arm.Out * (Arm.HalfWidth + 300.0) +
                                 LeftOf(Arm.Out) * (Arm.HalfWidth * Lane) + FVector(0, 0, 100);
            const FVector To =
                Junction.Centre + Arm.Out * Arm.Length + LeftOf(Arm.Out) * (Arm.HalfWidth * Lane) + FVector(0, 0, 100);
            FHitResult Hit;
            if (World->SweepSingleByChannel(Hit, From, To, FQuat(FRotator(0, YawOf(Arm.Out), 0)), ECC_PhysicsBody,
                                            FCollisionShape::MakeBox(FVector(10, 100, 50)), Params))
                Open = FMath::Min(Open, Arm.HalfWidth + 300.0 + Hit.Distance);
        }
        return Open;
    }

    // Puts the van at rest on the road at Where, facing Yaw.
    void Start(const FVector& Where, double Yaw)
    {
        Input.SetAxis(EKeys::Gamepad_RightTriggerAxis, 0.f);
        Input.SetAxis(EKeys::Gamepad_LeftTriggerAxis, 0.f);
        Input.SetAxis(EKeys::Gamepad_LeftX, 0.f);
        Van->GetRecoveryComponent()->TeleportVehicle(FTransform(FRotator(0, Yaw, 0), FVector(Where.X, Where.Y, 5.0)));
        Play.StepSeconds(2.0);
        Lifted.Init(0.0, Van->GetSuspensionComponent()->Wheels.Num());
        Worst = FString();
        LongestLift = 0.0;
    }

    // Throttle or brake towards the speed (cm/s) on the pad's triggers.
    void HoldSpeed(double Target)
    {
        const double Error = Target - Van->GetVanMovementComponent()->GetForwardSpeed();
        Input.SetAxis(EKeys::Gamepad_RightTriggerAxis, float(FMath::Clamp(Error / 200.0, 0.0, 1.0)));
        Input.SetAxis(EKeys::Gamepad_LeftTriggerAxis, float(FMath::Clamp(-Error / 200.0, 0.0, 0.6)));
    }

    // One frame, then each wheel's height over the ground below it.
    void Step(const FString& Run)
    {
        Play.Step(1);
        const UVehicleSuspensionComponent* Suspension = Van->GetSuspensionComponent();
        const FTransform& Body = Van->GetVanMesh()->GetComponentTransform();
        const FCollisionQueryParams Params(FName(TEXT("TownDriveGround")), false, Van);
        for (int32 Index = 0; Index < Suspension->Wheels.Num(); ++Index)
        {
            const FVanSuspensionWheel& Wheel = Suspension->Wheels[Index];
            const FVector Centre = Body.TransformPosition(Wheel.LocalPosition);
            FHitResult Ground;
            const double GroundZ =
                World->LineTraceSingleByObjectType(Ground, Centre, Centre - FVector(0, 0, 1000),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic), Params)
                    ? Ground.ImpactPoint.Z
                    : 0.0;
            // A wheel that stands on a bin or cone knocked into the road stands on that, not on the road.
            FHitResult Under;
            const bool bOnLoose = World->LineTraceSingleByChannel(Under, Centre, Centre - FVector(0, 0, 1000), ECC_WorldStatic, Params) &&
                                  Under.GetComponent() && Under.GetComponent()->IsSimulatingPhysics();
            const double Lift = bOnLoose ? 0.0 : Centre.Z - Wheel.Radius - GroundZ;
            Lifted[Index] = Lift > LiftLimitCm ? Lifted[Index] + Play.FixedDt : 0.0;
            if (Lifted[Index] > LongestLift)
            {
                LongestLift = Lifted[Index];
                const FVector At = Van->GetActorLocation();
                Worst = FString::Printf("%s: wheel %d %.0f cm up at (%.0f, %.0f), %.0f cm/s", *Run, Index, Lift, At.X,
                                        At.Y, Van->GetVanMovementComponent()->GetForwardSpeed());
            }
        }
    }

    // Steers along the lines from where the van stands through the points, aiming 8 m and a second ahead on
    // them, at Speed, at CornerSpeed round the first point; true when the van got to the last point.
    bool DriveThrough(const std::vector<FVector>& Points, double Speed, double CornerSpeed, const FString& Run)
    {
        std::vector<FVector> Path = {Van->GetActorLocation() * FVector(1, 1, 0)};
        Path.insert(Path.end(), Points.begin(), Points.end());
        size_t Leg = 0;
        for (int32 Frame = 0; Frame < int32(20.0 / Play.FixedDt) && Leg + 1 < Path.size(); ++Frame)
        {
            const FVector At = Van->GetActorLocation() * FVector(1, 1, 0);
            const FVector Way = (Path[Leg + 1] - Path[Leg]).GetSafeNormal();
            const double Along = (At - Path[Leg]) | Way;
            const double LegLength = FVector::Dist(Path[Leg], Path[Leg + 1]);
            if (Along > LegLength - 100.0)
            {
                ++Leg;
                continue;
            }
            // The aim 8 m on and a second's drive further, round onto the next line where this one ends sooner.
            const double Going = FMath::Max(double(Van->GetVanMovementComponent()->GetForwardSpeed()), 0.0);
            double Ahead = Along + 800.0 + Going;
            FVector Aim = Path[Leg] + Way * FMath::Min(Ahead, LegLength);
            if (Ahead > LegLength && Leg + 2 < Path.size())
                Aim = Path[Leg + 1] + (Path[Leg + 2] - Path[Leg + 1]).GetSafeNormal() * (Ahead - LegLength);
            const double Want = FMath::RadiansToDegrees(FMath::Atan2(Aim.Y - At.Y, Aim.X - At.X));
            const double Error = FRotator::NormalizeAxis(Want - Van->GetActorRotation().Yaw);
            // Gentler at speed, as a driver steers.
            Input.SetAxis(EKeys::Gamepad_LeftX, float(FMath::Clamp(Error / (15.0 + Going / 100.0), -1.0, 1.0)));
            // Slowed for the corner from 25 m before the first point until the next.
            HoldSpeed(Leg == 1 || (Leg == 0 && LegLength - Along < 2500.0) ? CornerSpeed : Speed);
            Step(Run);
        }
        Stopped = FString::Printf("%s: the van stopped at (%.0f, %.0f) short of (%.0f, %.0f)", *Run,
                                  Van->GetActorLocation().X, Van->GetActorLocation().Y, Path.back().X, Path.back().Y);
        return Leg + 1 == Path.size();
    }

    FPlayTest Play;
    UWorld* World = nullptr;
    ASorvoVanPawn* Van = nullptr;
    FScriptedInput Input;
    TArray<double> Lifted;
    double LongestLift = 0.0;
    FString Worst, Stopped;
};
} // namespace

// Hill Road between Church Lane and Crawler Way, where the van was seen on its side after a U-turn: from
// either lane, on full lock either way at walking pace up to 20 mph, up the kerbs and over the verges.
TEST(VanTownRoads, UTurnsOnHillRoadKeepEveryWheelOnTheGround)
{
    FTownDrive Drive;
    ASSERT_NE(Drive.World, nullptr);
    ASSERT_NE(Drive.Van, nullptr);
    EXPECT_FALSE(TActorIterator<ATrafficCar>(Drive.World));
    for (const double Speed : {300.0, 500.0, 700.0, 900.0})
        for (const double Lane : {-250.0, 250.0})
            for (const float Lock : {-1.f, 1.f})
            {
                const FString Run =
                    FString::Printf("U-turn at %.0f cm/s from X %.0f, lock %.0f", Speed, 40000.0 + Lane, Lock);
                Drive.Start(FVector(40000.0 + Lane, -4000.0, 0.0), 90.0);
                double Turned = 0.0, LastYaw = Drive.Van->GetActorRotation().Yaw;
                for (int32 Frame = 0; Frame < int32(25.0 / Drive.Play.FixedDt) && Turned < 200.0; ++Frame)
                {
                    // Straight up the lane to the place, then full lock until the van has come round.
                    if (Drive.Van->GetActorLocation().Y > -1900.0)
                        Drive.Input.SetAxis(EKeys::Gamepad_LeftX, Lock);
                    Drive.HoldSpeed(Speed);
                    Drive.Step(Run);
                    const double Yaw = Drive.Van->GetActorRotation().Yaw;
                    Turned += FMath::Abs(FRotator::NormalizeAxis(Yaw - LastYaw));
                    LastYaw = Yaw;
                }
                EXPECT_GE(Turned, 180.0) << *Run;
                EXPECT_LE(Drive.LongestLift, LiftLimitSeconds) << *Drive.Worst;
            }
}

// Every junction of the town, driven into from each street that meets it and out along the street
// opposite, or round the corner where the street ends at it (a T), at up to 30 mph. A fresh game for every
// eight junctions, so that the driver never grows tired enough to nod off at the wheel.
TEST(VanTownRoads, EveryJunctionIsCrossedWithEveryWheelOnTheGround)
{
    int32 Runs = 0, JunctionCount = 1;
    for (int32 First = 0; First < JunctionCount; First += 8)
    {
        FTownDrive Drive;
        ASSERT_NE(Drive.World, nullptr);
        ASSERT_NE(Drive.Van, nullptr);
        const TArray<FJunction> Junctions = Drive.Junctions();
        JunctionCount = Junctions.Num();
        for (int32 Index = First; Index < First + 8 && Index < Junctions.Num(); ++Index)
        {
            const FJunction& Junction = Junctions[Index];
            ASSERT_GE(Junction.Arms.Num(), 3) << *Junction.Name;
            for (const FArm& From : Junction.Arms)
            {
                // Straight across where the street goes on, else round the corner to the left (or right).
                const FArm* To =
                    Junction.Arms.FindByPredicate([&](const FArm& Arm) { return (Arm.Out | From.Out) < -0.99; });
                if (!To)
                    To = Junction.Arms.FindByPredicate(
                        [&](const FArm& Arm) { return (Arm.Out | LeftOf(-From.Out)) > 0.99; });
                if (!To)
                    To = Junction.Arms.FindByPredicate(
                        [&](const FArm& Arm) { return (Arm.Out | LeftOf(-From.Out)) < -0.99; });
                ASSERT_NE(To, nullptr) << *Junction.Name;
                const bool bTurn = (To->Out | From.Out) > -0.99;
                const FVector In = -From.Out;
                const double FromOpen = Drive.OpenLength(Junction, From), ToOpen = Drive.OpenLength(Junction, *To);
                const FVector Start = Junction.Centre + From.Out * FMath::Min(4000.0, FromOpen - 500.0) +
                                      LeftOf(In) * (From.HalfWidth / 2.0);
                std::vector<FVector> Points;
                if (bTurn)
                    Points.push_back(Junction.Centre + From.Out * (From.HalfWidth + 300.0) +
                                     LeftOf(In) * (From.HalfWidth / 2.0));
                Points.push_back(Junction.Centre + To->Out * (To->HalfWidth + 1000.0) +
                                 LeftOf(To->Out) * (To->HalfWidth / 2.0));
                Points.push_back(Junction.Centre + To->Out * FMath::Min(3500.0, ToOpen - 500.0) +
                                 LeftOf(To->Out) * (To->HalfWidth / 2.0));
                const FString Run =
                    FString::Printf("%s at (%.0f, %.0f) from yaw %.0f %s", *Junction.Name, Junction.Centre.X,
                                    Junction.Centre.Y, YawOf(In), bTurn ? "round the corner" : "straight across");
                Drive.Start(Start, YawOf(In));
                EXPECT_TRUE(Drive.DriveThrough(Points, 1300.0, bTurn ? 500.0 : 1300.0, Run)) << *Drive.Stopped;
                EXPECT_LE(Drive.LongestLift, LiftLimitSeconds) << *Drive.Worst;
                ++Runs;
            }
        }
    }
    EXPECT_GE(JunctionCount, 30);
    EXPECT_GE(Runs, 100);
}

// Every vehicle class at its top speed with full steering held for a second on flat road keeps its wheels
// down (as it comes out of the turn too); the starter van stays upright through sharp steering corrections
// on and off a kerb at 25-30 mph.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

TEST(VanRollover, EveryClassStaysUprightAtTopSpeedWithFullSteering)
{
    UseOwnSavedDir();
    std::vector<std::string> Classes;
    for (const auto& Entry : std::filesystem::directory_iterator("Content/Blueprints/Vans"))
        Classes.push_back(Entry.path().filename().string().substr(0, Entry.path().filename().string().find('.')));
    std::sort(Classes.begin(), Classes.end());
    ASSERT_GE(Classes.size(), 20u);
    for (const std::string& Name : Classes)
        for (const float Steer : {1.f, -1.f})
        {
            FPlayTest Play;
            Play.OpenBuiltLevel([](UWorld& World) {
                AStaticMeshActor* Ground =
                    World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, 0, -50), FRotator::ZeroRotator);
                Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
                Ground->GetStaticMeshComponent()->SetRelativeScale3D(FVector(2000, 2000, 1));
            });
            const FString Path = FString::Printf(TEXT("/Game/Blueprints/Vans/%s.%s_C"), Name.c_str(), Name.c_str());
            UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *Path);
            ASSERT_NE(VanClass, nullptr) << Name;
            const FTransform Where(FRotator(0, 0, 0), FVector(-80000, 0, 30));
            ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
            ASSERT_NE(Van, nullptr) << Name;
            USorvoVanMovementComponent* Drive = Van->GetVanMovementComponent();
            UVehicleSuspensionComponent* Suspension = Van->GetSuspensionComponent();
            Play.StepSeconds(1.0);
            // Flat out until the speed stops growing.
            Drive->SetThrottleInput(1.f);
            float Last = 0.f;
            for (int32 Second = 0; Second < 60; ++Second)
            {
                Play.StepSeconds(1.0);
                if (Drive->GetForwardSpeed() < Last + 5.f) break;
                Last = Drive->GetForwardSpeed();
            }
            const float Top = Drive->GetForwardSpeed();
            // Full steering for a second, then a second more straight.
            double LongestLift = 0.0, LowestUp = 1.0;
            TArray<double> Lifted;
            Lifted.SetNum(Suspension->GetTotalWheelCount());
            for (int32 Frame = 0; Frame < 120; ++Frame)
            {
                Drive->SetSteeringInput(Frame < 60 ? Steer : 0.f);
                Play.Step();
                for (int32 Wheel = 0; Wheel < Suspension->Wheels.Num(); ++Wheel)
                {
                    Lifted[Wheel] = Suspension->Wheels[Wheel].bGrounded ? 0.0 : Lifted[Wheel] + Play.FixedDt;
                    LongestLift = FMath::Max(LongestLift, Lifted[Wheel]);
                }
                LowestUp = FMath::Min(LowestUp, Van->GetVanMesh()->GetUpVector().Z);
            }
            // No wheel off the road for more than a moment, the body close to level.
            EXPECT_LT(LongestLift, 0.1) << Name << " steer " << Steer << " at " << Top * 0.0223694 << " mph";
            EXPECT_GT(LowestUp, 0.95) << Name << " steer " << Steer << " at " << Top * 0.0223694 << " mph";
        }
}

// The starter van at 25-30 mph beside a kerb (a pavement 12 cm up), its driver correcting the steering
// again and again so that the near-side wheels run onto the kerb and off it: it stays on its wheels.
TEST(VanRollover, SteeringCorrectionsAlongAKerbAtThirtyMilesAnHourStayUpright)
{
    UseOwnSavedDir();
    for (const double Side : {1.0, -1.0})
    {
        FPlayTest Play;
        // The pavement's kerb edge runs along the road 130 cm from the van's line, on its right or left.
        const double Edge = 130.0 * Side;
        Play.OpenBuiltLevel([&](UWorld& World) {
            UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, 0, -50), FRotator::ZeroRotator);
            Ground->GetStaticMeshComponent()->SetStaticMesh(Cube);
            Ground->GetStaticMeshComponent()->SetRelativeScale3D(FVector(2000, 2000, 1));
            AStaticMeshActor* Pavement =
                World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, Edge + 150.0 * Side, 6), FRotator::ZeroRotator);
            Pavement->GetStaticMeshComponent()->SetStaticMesh(Cube);
            Pavement->GetStaticMeshComponent()->SetRelativeScale3D(FVector(2000, 3, 0.12));
        });
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        const FTransform Where(FRotator(0, 0, 0), FVector(-90000, 0, 30));
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        USorvoVanMovementComponent* Drive = Van->GetVanMovementComponent();
        Play.StepSeconds(1.0);
        double LowestUp = 1.0, MaxMph = 0.0, MinMph = 100.0, MostOnKerb = 0.0;
        int32 KerbCrossings = 0;
        bool bWasOver = false;
        for (int32 Frame = 0; Frame < 60 * 30; ++Frame)
        {
            const double T = Frame / 60.0;
            const FVector At = Van->GetActorLocation();
            const double Mph = Drive->GetForwardSpeed() * 0.0223694;
            // Up to speed, then held between 25 and 30 mph.
            Drive->SetThrottleInput(Mph < 27.5 ? 1.f : (Mph > 29.0 ? -0.2f : 0.f));
            // The line the driver aims at swings across the kerb edge every second and a half: a sharp
            // correction toward the pavement, then back off it.
            const double Target = T < 8.0 ? 0.0 : (FMath::Fmod(T, 3.0) < 1.5 ? Edge + 60.0 * Side : Edge - 150.0 * Side);
            const double HeadingError = FRotator::NormalizeAxis(Van->GetActorRotation().Yaw);
            const double Steer = FMath::Clamp((Target - At.Y) * 0.02 - HeadingError * 0.15, -1.0, 1.0);
            Drive->SetSteeringInput(float(Steer));
            Play.Step();
            if (T < 8.0) continue;
            MaxMph = FMath::Max(MaxMph, Mph);
            MinMph = FMath::Min(MinMph, Mph);
            const bool bOver = (At.Y - Edge) * Side > 0.0;
            KerbCrossings += bOver != bWasOver;
            bWasOver = bOver;
            MostOnKerb = FMath::Max(MostOnKerb, (At.Y - Edge) * Side);
            LowestUp = FMath::Min(LowestUp, Van->GetVanMesh()->GetUpVector().Z);
        }
        EXPECT_GT(KerbCrossings, 8) << "the van's line crossed the kerb edge again and again";
        EXPECT_GT(MinMph, 20.0);
        EXPECT_GT(MostOnKerb, 100.0) << "the near wheels went up onto the pavement";
        EXPECT_GT(LowestUp, 0.95) << "kerb on side " << Side;
    }
}

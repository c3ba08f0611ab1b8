// Every vehicle class at its top speed with full steering held for a second on flat road keeps its wheels
// down (as it comes out of the turn too).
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

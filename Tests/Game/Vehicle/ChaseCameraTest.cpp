// The chase camera in the town stays outside the vans and the buildings: turned round with the mouse at
// every pitch it allows, zoomed to its nearest, and beside another van as a crew member spawns. In the real
// game it comes back behind the van after a mouse look once the van drives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"

namespace
{
bool InsideBox(const FTransform& Transform, const FBox& LocalBox, const FVector& Point)
{
    const FVector Local = Transform.InverseTransformPosition(Point);
    return LocalBox.IsValid && Local.X > LocalBox.Min.X && Local.Y > LocalBox.Min.Y && Local.Z > LocalBox.Min.Z &&
           Local.X < LocalBox.Max.X && Local.Y < LocalBox.Max.Y && Local.Z < LocalBox.Max.Z;
}

// What the view point is inside of: a van's body or chassis box, or a building's mesh; empty when nothing.
FString ChaseCameraInside(UWorld* World, const FVector& Point)
{
    for (TActorIterator<ASorvoVanPawn> It(World); It; ++It)
    {
        ASorvoVanPawn* Van = *It;
        // The body, down to the road under it (between the wheels the screen would show its underside).
        if (UStaticMeshComponent* Body = Van->GetVanMesh(); Body && Body->GetStaticMesh())
        {
            FBox Shape = Body->GetStaticMesh()->GetBounds();
            Shape.Min.Z = FMath::Min(Shape.Min.Z, 0.0);
            if (InsideBox(Body->GetComponentTransform(), Shape, Point)) return Van->GetName() + TEXT(" body");
        }
        if (UVehicleSuspensionComponent* Suspension = Van->GetSuspensionComponent(); Suspension && Suspension->ChassisCollider)
        {
            const FVector Extent = Suspension->ChassisCollider->GetUnscaledBoxExtent();
            if (InsideBox(Suspension->ChassisCollider->GetComponentTransform(), FBox(-Extent, Extent), Point))
                return Van->GetName() + TEXT(" chassis");
        }
    }
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        const FString Name = It->GetName();
        if (It->ActorHasTag(TEXT("Ground")) || Name.StartsWith(TEXT("Junction")) || Name.StartsWith(TEXT("Tree"))) continue;
        UStaticMeshComponent* Mesh = It->GetStaticMeshComponent();
        if (Mesh && Mesh->GetStaticMesh() && InsideBox(Mesh->GetComponentTransform(), Mesh->GetStaticMesh()->GetBounds(), Point))
            return Name;
    }
    return FString();
}
} // namespace

TEST(ChaseCamera, TheViewPointStaysOutOfVansAndBuildingsWhereverTheMouseTurnsIt)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.5);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    APlayerCameraManager* CameraManager = Play.PlayerController()->PlayerCameraManager;
    ASSERT_NE(CameraManager, nullptr);

    // Another van parked alongside, as a crew member's spawns beside the host's.
    UClass* VanClass =
        StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Truck_LargeHauler.BP_Truck_LargeHauler_C"));
    ASSERT_NE(VanClass, nullptr);
    const FTransform Beside(Van->GetActorRotation(), Van->GetActorLocation() + Van->GetActorRightVector() * 330.0 + FVector(0, 0, 20));
    ASSERT_NE(Play.World()->SpawnActor(VanClass, &Beside), nullptr);
    Play.StepSeconds(1.0);

    FScriptedInput Input;
    int32 Checked = 0;
    TArray<FString> Inside;
    auto Check = [&](const TCHAR* When) {
        const FVector View = CameraManager->GetCameraLocation();
        const FString What = ChaseCameraInside(Play.World(), View);
        ++Checked;
        if (!What.IsEmpty() && Inside.Num() < 8)
            Inside.Add(FString::Printf(TEXT("%s (yaw %.0f, pitch %.0f): inside %s"), When, Van->GetCameraYaw(), Van->GetCameraPitch(), *What));
    };
    // Round at each pitch the mouse reaches, at the start distance and zoomed to the nearest.
    for (const bool bNearest : {false, true})
    {
        if (bNearest)
        {
            // The wheel in to the nearest chase distance (one turn more would go into the cab).
            for (int32 Turn = 0; Turn < 6; ++Turn)
            {
                FInputRouter::Get().InputAxis(EKeys::MouseWheelAxis, 1.f);
                Play.Step();
            }
            Play.Step(30);
            ASSERT_NEAR(Van->GetTargetCameraDistance(), Van->MinCameraDistance, 0.01f);
        }
        for (const float PitchMove : {-40.f, 20.f, 20.f, 20.f})
        {
            Input.MoveMouse(0.f, PitchMove);
            Play.Step(3);
            const float StartYaw = Van->GetCameraYaw();
            for (int32 Step = 0; Step < 72; ++Step)
            {
                Input.MoveMouse(2.5f, 0.f);
                Play.Step(2);
                Check(bNearest ? TEXT("nearest") : TEXT("start distance"));
            }
            EXPECT_NEAR(FRotator::NormalizeAxis(Van->GetCameraYaw() - StartYaw - 360.f), 0.f, 1.f) << "the mouse turns the camera round";
        }
    }
    EXPECT_GE(Van->GetCameraPitch(), Van->MinCameraPitch);
    EXPECT_LE(Van->GetCameraPitch(), Van->MaxCameraPitch);
    EXPECT_EQ(Checked, 2 * 4 * 72);
    EXPECT_TRUE(Inside.IsEmpty()) << *FString::Join(Inside, TEXT("\n"));
}

// The real game: the mouse turns the camera round to the van's front, then the driver sets off, and later
// looks round again while driving on. Two seconds after each look the camera is behind the van.
TEST(ChaseCamera, TheGameTurnsTheCameraBackBehindTheVanOnceItDrivesAfterAMouseLook)
{
    const FString Saved = TEXT("build/TestSaved/ChaseCameraExecutable");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    SkipNewGameIntroIn(Saved);
    // 60 frames a second: 30 frames of mouse moves of 3 px each turn the camera 180 degrees.
    FString Script = TEXT("60 where\n");
    for (int32 Frame = 61; Frame <= 90; ++Frame) Script += FString::Printf(TEXT("%d mouse 3 0\n"), Frame);
    Script += TEXT("91 where\n92 W down\n210 where\n");
    for (int32 Frame = 241; Frame <= 270; ++Frame) Script += FString::Printf(TEXT("%d mouse 3 0\n"), Frame);
    Script += TEXT("271 where\n390 where\n391 W up\n");
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Input.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Script, *ScriptFile));
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        FString::Printf(TEXT("L_World -headless -Frames=400 -InputScript=%s"), *ScriptFile), Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;

    // How far the view looks off the van's heading at each "where", and the van's speed.
    TArray<TPair<double, double>> Views;
    const std::string Output = *Run.Output;
    for (size_t At = Output.find("InputScript: where "); At != std::string::npos; At = Output.find("InputScript: where ", At + 1))
    {
        double X, Y, Z, Yaw, Speed, View;
        if (std::sscanf(Output.c_str() + At, "InputScript: where %lf %lf %lf yaw %lf speed %lf view %lf", &X, &Y, &Z, &Yaw, &Speed, &View) == 6)
            Views.Add({std::fabs(FRotator::NormalizeAxis(View - Yaw)), Speed});
    }
    ASSERT_EQ(Views.Num(), 5) << *Run.Output;
    EXPECT_LT(Views[0].Key, 5.0) << "the camera starts behind the van";
    EXPECT_GT(Views[1].Key, 170.0) << "the mouse turned it to the front";
    EXPECT_LT(Views[2].Key, 30.0) << "two seconds after the look, having set off: " << Views[2].Key << " degrees off";
    EXPECT_GT(Views[3].Key, 170.0) << "turned to the front again while driving";
    EXPECT_GT(Views[3].Value, 400.0) << "the van was driving when the driver looked round";
    EXPECT_LT(Views[4].Key, 90.0) << "two seconds after a look while driving: " << Views[4].Key << " degrees off";
}

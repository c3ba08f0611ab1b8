// The chase camera in the town stays outside the vans and the buildings: turned round with the mouse at
// every pitch it allows, zoomed to its nearest, beside another van as a crew member spawns, and with the van
// backed up to each of the town's drop-offs. In the real game it comes back behind the van after a mouse
// look once the van drives.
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
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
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
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        UStaticMeshComponent* Container = It->ContainerMesh;
        if (Container && Container->IsVisible() && Container->GetStaticMesh() &&
            InsideBox(Container->GetComponentTransform(), Container->GetStaticMesh()->GetBounds(), Point))
            return It->GetName() + TEXT(" container");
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

// Every drop-off the town places, with the van backed up to it as a driver stops to tip: its rear at the
// raised bay's barrier, and at each side of the container (or unloading area) where the van stands clear of
// walls. With the camera settled behind the van it is in no building, van or container, has room round the
// van's body and sees its roof.
TEST(ChaseCamera, AtEveryDropOffBayTheSettledCameraIsInTheOpenAndSeesTheVan)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.5);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    UWasteDisposalComponent* Disposal = Van->GetDisposalComponent();
    ASSERT_NE(Disposal, nullptr);
    APlayerCameraManager* CameraManager = Play.PlayerController()->PlayerCameraManager;
    UWorld* World = Play.World();
    const FCollisionQueryParams NotTheVan(FName(TEXT("BayView")), false, Van);
    auto GroundUnder = [&](const FVector& At, double& OutZ) {
        FHitResult Hit;
        if (!World->LineTraceSingleByChannel(Hit, At + FVector(0, 0, 1500), At - FVector(0, 0, 3000), ECC_WorldStatic, NotTheVan))
            return false;
        OutZ = Hit.ImpactPoint.Z;
        return true;
    };
    double StartGround = 0.0;
    ASSERT_TRUE(GroundUnder(Van->GetActorLocation(), StartGround));
    const double RideHeight = Van->GetActorLocation().Z - StartGround + 10.0;
    const FVector ChassisExtent = Van->GetSuspensionComponent()->ChassisCollider->GetUnscaledBoxExtent();

    struct FStop
    {
        AWasteDropOffPointBase* DropOff;
        FString Where;
        FVector Rear;
        double Yaw; // the van's heading; its back faces the drop-off
    };
    TArray<FStop> Stops;
    TArray<FString> NoStop;
    int32 DropOffs = 0;
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        AWasteDropOffPointBase* DropOff = *It;
        ++DropOffs;
        const int32 Before = Stops.Num();
        if (const UBoxComponent* Bay = DropOff->UpperBayArea)
        {
            const FTransform& BayWorld = Bay->GetComponentTransform();
            const FVector Extent = Bay->GetScaledBoxExtent();
            Stops.Add({DropOff, TEXT("raised bay"), BayWorld.TransformPosition(FVector(Extent.X - 40.0, 0.0, -Extent.Z) / BayWorld.GetScale3D()),
                       BayWorld.Rotator().Yaw + 180.0});
        }
        FTransform Zone;
        FVector Half;
        DropOff->GetUnloadZone(Zone, Half);
        const TCHAR* Sides[] = {TEXT("+X side"), TEXT("-X side"), TEXT("+Y side"), TEXT("-Y side")};
        const FVector Axes[] = {FVector(1, 0, 0), FVector(-1, 0, 0), FVector(0, 1, 0), FVector(0, -1, 0)};
        for (int32 Side = 0; Side < 4; ++Side)
        {
            const FVector Out = Zone.GetRotation().RotateVector(Axes[Side]);
            const FVector Rear = Zone.GetLocation() + Out * (FMath::Abs(FVector::DotProduct(Axes[Side], Half)) + 80.0);
            // The van stands where its chassis, lifted off the road, meets no wall, fence or container.
            const FQuat Heading = FRotator(0.0, Out.Rotation().Yaw, 0.0).Quaternion();
            const FVector Centre = Rear + Out * (ChassisExtent.X + 40.0);
            double Ground = 0.0;
            if (!GroundUnder(Centre, Ground)) continue;
            if (World->OverlapBlockingTestByChannel(FVector(Centre.X, Centre.Y, Ground + ChassisExtent.Z + 40.0), Heading, ECC_Camera,
                                                    FCollisionShape::MakeBox(ChassisExtent), NotTheVan))
                continue;
            Stops.Add({DropOff, Sides[Side], FVector(Rear.X, Rear.Y, Ground), Out.Rotation().Yaw});
        }
        if (Stops.Num() == Before) NoStop.Add(DropOff->GetName());
    }
    EXPECT_GE(DropOffs, 5) << "the town's drop-offs";
    EXPECT_TRUE(NoStop.IsEmpty()) << "drop-offs with no side the van can back up to: " << *FString::Join(NoStop, TEXT(", "));

    TArray<FString> Faults;
    for (const FStop& Stop : Stops)
    {
        const FString Name = Stop.DropOff->GetName() + TEXT(" ") + Stop.Where;
        // Rear point on the stop, wheels on the ground under the van's middle, standing still.
        Van->SetActorLocationAndRotation(FVector(0.0, 0.0, 0.0), FRotator(0.0, Stop.Yaw, 0.0), false, nullptr, ETeleportType::ResetPhysics);
        const FVector Offset = Disposal->GetRearUnloadPoint() - Van->GetActorLocation();
        FVector At = Stop.Rear - FVector(Offset.X, Offset.Y, 0.0);
        double Ground = Stop.Rear.Z;
        GroundUnder(At, Ground);
        At.Z = Ground + RideHeight;
        Van->SetActorLocationAndRotation(At, FRotator(0.0, Stop.Yaw, 0.0), false, nullptr, ETeleportType::ResetPhysics);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Van->GetVanMesh()->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
        // Driven in, the camera has come round behind the van.
        Van->HandleLookXY(float(FRotator::NormalizeAxis(Stop.Yaw - Van->GetCameraYaw())) / Van->CameraSensitivity, 0.f);
        Play.StepSeconds(2.0);
        if (FVector::Dist2D(Van->GetActorLocation(), At) > 150.0)
        {
            Faults.Add(Name + TEXT(": the van did not stay where it was stopped"));
            continue;
        }
        FText Reason;
        if (!Disposal->CheckUnloadConditions(Stop.DropOff, Reason))
            Faults.Add(Name + TEXT(": not a stop the game unloads at: ") + Reason.ToString());

        const FVector View = CameraManager->GetCameraLocation();
        if (const FString What = ChaseCameraInside(World, View); !What.IsEmpty()) Faults.Add(Name + TEXT(": camera inside ") + What);
        if (World->OverlapBlockingTestByChannel(View, FQuat::Identity, ECC_Camera, FCollisionShape::MakeSphere(8.f), NotTheVan))
            Faults.Add(Name + TEXT(": camera in blocking geometry"));
        // Room round the van's body to look at it from (not sitting in its roof), and its roof in sight: a
        // container taller than the van hides its middle from a camera risen over the container's wall.
        const FBox Bounds = Van->GetVanMesh()->GetComponentBounds();
        const FBox Shape = Van->GetVanMesh()->GetStaticMesh()->GetBounds();
        const FVector Local = Van->GetVanMesh()->GetComponentTransform().InverseTransformPosition(View);
        if (const double Room = ((Shape.GetClosestPointTo(Local) - Local) * Van->GetVanMesh()->GetComponentScale()).Size(); Room < 100.0)
            Faults.Add(FString::Printf(TEXT("%s: the camera is %.0f cm from the van's body"), *Name, Room));
        const FVector Body(Bounds.GetCenter().X, Bounds.GetCenter().Y, Bounds.Max.Z - 20.0);
        FHitResult Hit;
        if (World->LineTraceSingleByChannel(Hit, View, Body, ECC_Camera, NotTheVan) && Hit.bBlockingHit)
            Faults.Add(FString::Printf(TEXT("%s: the view of the van is blocked by %s's %s %.0f cm from the camera (arm %.0f cm)"), *Name,
                                       Hit.GetActor() ? *Hit.GetActor()->GetName() : TEXT("?"),
                                       Hit.GetComponent() ? *Hit.GetComponent()->GetName() : TEXT("?"), Hit.Distance,
                                       FVector::Dist(View, Body)));
    }
    EXPECT_GE(Stops.Num(), DropOffs);
    EXPECT_TRUE(Faults.IsEmpty()) << *FString::Join(Faults, TEXT("\n"));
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

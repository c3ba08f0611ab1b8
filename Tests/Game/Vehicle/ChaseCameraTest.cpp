// The chase camera in the town stays outside the vans and the buildings: turned round with the mouse at
// every pitch it allows, zoomed to its nearest, and beside another van as a crew member spawns.
#include <gtest/gtest.h>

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

// A traffic cone knocked over by the van, drawn in the window: lying on the road with its base towards the
// camera (as a cone the van sends flying ahead of it lands), it shows a dark rubber base, not a flat black
// square. Skips without a display.
#include "Engine/Core/CommandLine.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/SdlWindowBackend.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Support/PlayTest.h"
#include "Window/WindowBackendTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class KnockedConeWindowTest : public FWindowBackendTest
{
};
} // namespace

TEST_F(KnockedConeWindowTest, AConeKnockedAheadShowsItsBaseAsRubberNotABlackSquare)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([&](UWorld& World) { World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-50, 30, 0)); });
    Play.Step(1);
    FSceneFrame Scene;
    FSceneCollector::Collect(Play.World(), Scene);
    const FVector Forward = Scene.View.Rotation.RotateVector(FVector(1, 0, 0));
    const FVector Ahead = Scene.View.Location + Forward * 1200.0;
    const FVector Ground(Ahead.X, Ahead.Y, Ahead.Z - 300);
    AStaticMeshActor* Floor = Play.World()->SpawnActor<AStaticMeshActor>(Ground, FRotator(0, 0, 0));
    Floor->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Plane.Plane")));
    Floor->SetActorScale3D(FVector(80, 80, 1));
    AKnockableProp* Cone = Play.World()->SpawnActor<AKnockableProp>(Ground + FVector(0, 0, 64), FRotator(0, 0, 0));
    ASSERT_NE(Cone, nullptr);
    Play.Step(2);
    // Hit from behind the camera at 43 km/h: it flies on ahead and comes to rest.
    Cone->KnockOver(FVector(Forward.X, Forward.Y, 0.0).GetSafeNormal() * 1200.0, Cone->GetActorLocation());
    ASSERT_TRUE(Cone->bKnockedOver);
    for (int32 Step = 0; Step < 6; ++Step)
    {
        Backend->PumpEvents();
        Play.StepSeconds(0.5);
    }
    Backend->Present(Play.World());
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    Backend->ReadFrame(Pixels, W, H);
    FSceneCollector::Collect(Play.World(), Scene);
    FVector2D At;
    ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(Scene.View, FVector2D(W, H), Cone->GetActorLocation(), At));
    // Round where it lies: what the cone draws (not the pale ground and sky), and how much of it is black.
    int32 Drawn = 0, Black = 0;
    for (int32 Y = std::max(0, int32(At.Y) - 50); Y < std::min(H, int32(At.Y) + 50); ++Y)
        for (int32 X = std::max(0, int32(At.X) - 50); X < std::min(W, int32(At.X) + 50); ++X)
        {
            const FColor C = Pixels[Y * W + X];
            const int32 Brightest = std::max({int32(C.R), int32(C.G), int32(C.B)});
            if (Brightest < 140 || (C.R > 150 && C.B < 80)) ++Drawn;
            if (Brightest < 25) ++Black;
        }
    EXPECT_GT(Drawn, 30) << "the cone is in view at " << At.X << " " << At.Y;
    EXPECT_EQ(Black, 0) << Drawn << " px of the cone drawn";
}

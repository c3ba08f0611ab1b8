// Reversing into the Tip Road Transfer Station's bay from Tip Road in the game's window, S held until the
// van stands against the container's side, as a newcomer backs up to tip. All the way in, and standing
// there, the chase camera (as the game reports it with Vehicle.Camera) stays out of the van's body with room
// to look at it, and the bay's sign never stands between the camera and the van; the picture at the wall
// shows the van's rear and the container beyond it, not a wall of roof or of sign. Skips without a display.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Render/ViewProjection.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Game/Sites/FacilityBay.h"
#include "Support/PlayTest.h"
#include "Support/SteeredGame.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestPng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct FReportedSign
{
    std::string Name;
    FVector Centre;
    double Yaw = 0.0;
    FVector Half;
    bool bShown = false;
};

// One Vehicle.Camera report: the camera, the van's body (its transform and its box in its own space) and
// the site signs near the camera.
struct FCameraReport
{
    bool bValid = false;
    FVector Camera;
    FRotator Look;
    double Fov = 90.0;
    FTransform Body;
    FBox Box;
    std::vector<FReportedSign> Signs;
};

FCameraReport ParseCameraReport(const std::string& Output, size_t From)
{
    FCameraReport Report;
    for (size_t At = Output.find("Vehicle.Camera: ", From); At != std::string::npos; At = Output.find("Vehicle.Camera: ", At + 1))
    {
        const char* Line = Output.c_str() + At + 16;
        double X, Y, Z, P, Yw, R, F, SX, SY, SZ, A, B, C, D, E, G;
        char Name[256] = {0}, Shown[16] = {0};
        if (std::sscanf(Line, "camera %lf %lf %lf pitch %lf yaw %lf fov %lf", &X, &Y, &Z, &P, &Yw, &F) == 6)
        {
            Report = FCameraReport();
            Report.Camera = FVector(X, Y, Z);
            Report.Look = FRotator(P, Yw, 0.0);
            Report.Fov = F;
        }
        else if (std::sscanf(Line, "body %lf %lf %lf pitch %lf yaw %lf roll %lf scale %lf %lf %lf box %lf %lf %lf %lf %lf %lf", &X, &Y, &Z, &P, &Yw,
                             &R, &SX, &SY, &SZ, &A, &B, &C, &D, &E, &G) == 15)
        {
            Report.Body = FTransform(FRotator(P, Yw, R), FVector(X, Y, Z), FVector(SX, SY, SZ));
            Report.Box = FBox(FVector(A, B, C), FVector(D, E, G));
            Report.bValid = true;
        }
        else if (std::sscanf(Line, "sign \"%255[^\"]\" %lf %lf %lf yaw %lf half %lf %lf %lf %15s", Name, &X, &Y, &Z, &Yw, &SX, &SY, &SZ, Shown) == 9)
            Report.Signs.push_back({Name, FVector(X, Y, Z), Yw, FVector(SX, SY, SZ), std::string(Shown) == "shown"});
    }
    return Report;
}

// How far the camera stands from the van's body, in centimetres (0 inside it).
double CameraClearance(const FCameraReport& Report)
{
    const FVector Local = Report.Body.InverseTransformPosition(Report.Camera);
    return ((Report.Box.GetClosestPointTo(Local) - Local) * Report.Body.GetScale3D()).Size();
}

// A shown sign whose board stands across the line from the van to the camera, nearer the van than the
// camera is: seen from the camera it hides the van and the bay. Empty when there is none.
std::string SignBetween(const FCameraReport& Report)
{
    const FVector Van = Report.Body.GetLocation();
    const double DX = Report.Camera.X - Van.X, DY = Report.Camera.Y - Van.Y;
    const double Far = std::hypot(DX, DY);
    if (Far < 1.0) return std::string();
    for (const FReportedSign& Sign : Report.Signs)
    {
        if (!Sign.bShown) continue;
        const double SX = Sign.Centre.X - Van.X, SY = Sign.Centre.Y - Van.Y;
        const double Ahead = (SX * DX + SY * DY) / Far;
        const double Aside = std::fabs(SX * DY - SY * DX) / Far;
        if (Ahead > 0.0 && Ahead < Far && Aside < Sign.Half.Y) return Sign.Name;
    }
    return std::string();
}

std::string Describe(const FCameraReport& Report)
{
    const FVector Local = Report.Body.InverseTransformPosition(Report.Camera);
    return std::string(*FString::Printf(TEXT("camera %.0f %.0f %.0f (in the van's frame %.0f %.0f %.0f, pitch %.1f), van at %.0f %.0f"),
                                        Report.Camera.X, Report.Camera.Y, Report.Camera.Z, Local.X, Local.Y, Local.Z, Report.Look.Pitch,
                                        Report.Body.GetLocation().X, Report.Body.GetLocation().Y));
}
} // namespace

TEST(ReversingCameraWindowTest, BackingIntoTheTipRoadBayTheCameraShowsTheVansRearAndTheBay)
{
    if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
    const FString Saved = FreshWindowTestSaved(FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") +
                                                   TEXT("/ReversingCamera"),
                                               QuietCareerGameIni());
    setenv("KP_SAVED_DIR", *Saved, 1);
    FVector ZoneCentre, Out, ZoneHalf;
    double SideHalf = 0.0;
    {
        // The van on Tip Road 13 m out from the bay's container, its back to it, a load aboard; the world's
        // teardown saves the career with the van where it stands.
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        AWasteDropOffPointBase* Bay = nullptr;
        for (TActorIterator<AWasteDropOffPointBase> It(Play.World()); It; ++It)
            if (It->GetName() == TEXT("TransferStation_TipRoad_Bay")) Bay = *It;
        ASSERT_NE(Bay, nullptr);
        FTransform Zone;
        Bay->GetUnloadZone(Zone, ZoneHalf);
        ZoneCentre = Zone.GetLocation();
        // The container's side that faces the road (Tip Road runs north and south to the west of it).
        const FVector Sides[] = {Zone.GetRotation().RotateVector(FVector(1, 0, 0)), Zone.GetRotation().RotateVector(FVector(-1, 0, 0)),
                                 Zone.GetRotation().RotateVector(FVector(0, 1, 0)), Zone.GetRotation().RotateVector(FVector(0, -1, 0))};
        const double Halves[] = {ZoneHalf.X, ZoneHalf.X, ZoneHalf.Y, ZoneHalf.Y};
        int32 Best = 0;
        for (int32 I = 1; I < 4; ++I)
            if (Sides[I].X < Sides[Best].X) Best = I;
        Out = Sides[Best];
        SideHalf = Halves[Best];
        const FVector Start = ZoneCentre + Out * (Halves[Best] + 1300.0);
        LoadWasteAboard(Van, EWasteType::MixedWaste, 300.f);
        Van->SetActorLocationAndRotation(FVector(Start.X, Start.Y, 60.0), Out.Rotation(), false, nullptr, ETeleportType::ResetPhysics);
        Van->PutCameraBehind();
        Play.StepSeconds(2.0);
    }

    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_World", "-ResX=1280", "-ResY=720", "-FixedDt=0.0333333", "-Frames=4000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                           std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };
    FSteeredPlace Place = Game.Step(30);
    ASSERT_TRUE(Place.bValid) << Log();
    const double StartOut = (Place.X - ZoneCentre.X) * Out.X + (Place.Y - ZoneCentre.Y) * Out.Y;
    ASSERT_GT(StartOut, 1000.0) << "the van starts out on the road, " << Place.X << " " << Place.Y << "\n" << Log();

    // S held: the van backs up to the container until it stands against it.
    std::vector<std::string> Faults;
    auto Check = [&](const FCameraReport& Report, const char* When) {
        if (!Report.bValid)
        {
            Faults.push_back(std::string(When) + ": no camera report");
            return;
        }
        if (CameraClearance(Report) < 100.0)
            Faults.push_back(std::string(When) + ": the camera is in or just over the van's body, " + Describe(Report));
        if (const std::string Sign = SignBetween(Report); !Sign.empty())
            Faults.push_back(std::string(When) + ": the sign of " + Sign + " stands between the camera and the van, " + Describe(Report));
    };
    Game.Step(1, Game.HoldKeys({'S'}));
    int32 Still = 0;
    for (int32 Look = 0; Look < 120 && Still < 4; ++Look)
    {
        const size_t From = Game.GetOutput().size();
        Place = Game.Step(8, {"exec Vehicle.Camera"});
        Check(ParseCameraReport(Game.GetOutput(), From), "reversing");
        const double Moved = StartOut - ((Place.X - ZoneCentre.X) * Out.X + (Place.Y - ZoneCentre.Y) * Out.Y);
        Still = Moved > 500.0 && Place.Speed < 10.0 ? Still + 1 : 0;
    }
    ASSERT_EQ(Still, 4) << "the van came to stand against the container\n" << Log();
    Game.Step(1, Game.HoldKeys({}));
    const double Gap = (Place.X - ZoneCentre.X) * Out.X + (Place.Y - ZoneCentre.Y) * Out.Y;
    EXPECT_LT(Gap, 700.0) << "the van's middle within 7 m of the container's middle: it stands at the container";
    EXPECT_FALSE(Game.WaitForText("F to *nload*", 60).empty()) << "the van stands in the bay\n" << Log();

    // Settled against the wall, the camera back from its reversing swing.
    Game.Step(60);
    const std::string Shot = WindowTestShotIn(Saved, "AgainstTheWall");
    const size_t From = Game.GetOutput().size();
    Game.Step(3, {"exec Vehicle.Camera", "shot " + Shot});
    const FCameraReport Settled = ParseCameraReport(Game.GetOutput(), From);
    Check(Settled, "against the wall");
    // Nothing of the game's own ending is looked at here.
    Game.Kill();
    std::string All;
    for (const std::string& Fault : Faults) All += Fault + "\n";
    EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults:\n" << All;
    ASSERT_TRUE(Settled.bValid) << Log();

    // The picture: the van's rear (its top edge, middle) and the container's top edge beyond it are in
    // view, where the camera says they are.
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    ASSERT_TRUE(ReadWindowTestPng(FString(Shot.c_str()), Pixels, W, H)) << Shot;
    FMinimalViewInfo View;
    View.Location = Settled.Camera;
    View.Rotation = Settled.Look;
    View.FOV = float(Settled.Fov);
    const FVector RearTop = Settled.Body.TransformPosition(FVector(Settled.Box.Min.X, 0.0, Settled.Box.Max.Z));
    const FVector WallTop = ZoneCentre + Out * SideHalf + FVector(0.0, 0.0, ZoneHalf.Z);
    for (const auto& [What, Point] : {std::pair<const char*, FVector>{"the van's rear", RearTop}, {"the container's side", WallTop}})
    {
        FVector2D Screen;
        const bool bAhead = FViewProjection::ProjectWorldToScreen(View, FVector2D(W, H), Point, Screen);
        EXPECT_TRUE(bAhead && Screen.X > 0.0 && Screen.X < W && Screen.Y > 0.0 && Screen.Y < H)
            << What << (bAhead ? " out of the picture at " + std::to_string(Screen.X) + " " + std::to_string(Screen.Y) : std::string(" behind the camera"))
            << ", " << Shot;
    }
    // The van's roof does not fill the view (as it does with the camera in it): the pixels of the roof's
    // colour, taken where the middle of the roof is seen, are under a third of the picture.
    FVector2D Roof;
    ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(View, FVector2D(W, H), Settled.Body.TransformPosition(FVector(Settled.Box.GetCenter().X, 0.0,
                                                                                                                     Settled.Box.Max.Z)),
                                                      Roof));
    ASSERT_TRUE(Roof.X >= 2.0 && Roof.X < W - 2.0 && Roof.Y >= 2.0 && Roof.Y < H - 2.0) << "the roof in view, " << Shot;
    double R = 0.0, G = 0.0, B = 0.0;
    for (int32 Y = int32(Roof.Y) - 2; Y <= int32(Roof.Y) + 2; ++Y)
        for (int32 X = int32(Roof.X) - 2; X <= int32(Roof.X) + 2; ++X)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(W) + size_t(X)];
            R += C.R / 25.0, G += C.G / 25.0, B += C.B / 25.0;
        }
    int64 RoofLike = 0;
    for (const FColor& C : Pixels)
        if (std::fabs(C.R - R) + std::fabs(C.G - G) + std::fabs(C.B - B) < 60.0) ++RoofLike;
    EXPECT_LT(double(RoofLike) / double(Pixels.Num()), 1.0 / 3.0) << "the roof's colour " << R << " " << G << " " << B << ", " << Shot;
}

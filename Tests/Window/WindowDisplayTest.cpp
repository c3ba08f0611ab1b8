// The window back end on a real display (a virtual one under the test command): the frame it draws,
// text in the real font, SDL key events reaching a bound input action, and the game executable taking
// a screenshot of a lit level. Each test skips when no display can be opened.
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/EnhancedInputLocalPlayerSubsystem.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Input/Keys.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/SdlWindowBackend.h"
#include "Engine/Core/FileManager.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowBackendTest.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
class WindowDisplayTest : public FWindowBackendTest
{
protected:

    // Steps the world and shows a frame, as the engine loop does.
    void Frame(FPlayTest& Play)
    {
        Backend->PumpEvents();
        Play.Step(1);
        Backend->Present(Play.World());
    }

};

bool IsWhite(const FColor& C)
{
    return C.R > 200 && C.G > 200 && C.B > 200;
}

// A red cube straight ahead of the player's camera, lit by a sun.
void BuildLitCube(FPlayTest& Play)
{
    Play.OpenBuiltLevel([](UWorld& World) { World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-40, 30, 0)); });
    Play.Step(1);
    FSceneFrame Scene;
    FSceneCollector::Collect(Play.World(), Scene);
    const FVector Ahead = Scene.View.Location + Scene.View.Rotation.RotateVector(FVector(600, 0, 0));
    AStaticMeshActor* Cube = Play.World()->SpawnActor<AStaticMeshActor>(Ahead, FRotator(0, 30, 0));
    Cube->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Cube->GetStaticMeshComponent()->CreateDynamicMaterialInstance(0)->SetVectorParameterValue(
        FName(TEXT("Color")), FLinearColor(0.9f, 0.1f, 0.1f, 1.f));
}

} // namespace

TEST_F(WindowDisplayTest, DrawsTheLitWorldFromThePlayersCamera)
{
    FPlayTest Play;
    BuildLitCube(Play);
    Frame(Play);
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    Backend->ReadFrame(Pixels, W, H);
    ASSERT_EQ(W, FViewportState::Get().Size.X);
    ASSERT_EQ(H, FViewportState::Get().Size.Y);
    const FColor Centre = Pixels[size_t(H / 2) * W + W / 2];
    EXPECT_GT(Centre.R, 2 * Centre.G) << "the cube ahead is red";
    const FColor Corner = Pixels[5 * size_t(W) + 5];
    EXPECT_GT(Corner.B, Corner.R) << "the sky shows around it";

    // A hidden cube leaves the sky.
    FSceneFrame Scene;
    FSceneCollector::Collect(Play.World(), Scene);
    ASSERT_EQ(Scene.Meshes.Num(), 1);
    for (TActorIterator<AStaticMeshActor> It(Play.World()); It; ++It) It->SetActorHiddenInGame(true);
    Frame(Play);
    Backend->ReadFrame(Pixels, W, H);
    const FColor After = Pixels[size_t(H / 2) * W + W / 2];
    EXPECT_GT(After.B, After.R);

    // Frame time at this size, for the record.
    const double Start = FPlatformTime::Seconds();
    for (int32 I = 0; I < 30; ++I) Frame(Play);
    std::printf("[ window ] %d x %d: %.2f ms a frame\n", W, H, (FPlatformTime::Seconds() - Start) * 1000.0 / 30);
}

// The world is drawn depth first and nearest first: whichever of two cubes is spawned first, the nearer
// one hides the middle of the farther, the farther shows round it, and the sky only where neither is.
TEST_F(WindowDisplayTest, ANearerCubeHidesAFartherOneInEitherOrder)
{
    for (const bool bNearFirst : {true, false})
    {
        SCOPED_TRACE(bNearFirst ? "near cube spawned first" : "far cube spawned first");
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld& World) { World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-40, 30, 0)); });
        Play.Step(1);
        FSceneFrame Scene;
        FSceneCollector::Collect(Play.World(), Scene);
        const FVector Forward = Scene.View.Rotation.RotateVector(FVector(1, 0, 0));
        const FVector Right = Scene.View.Rotation.RotateVector(FVector(0, 1, 0));
        auto Spawn = [&](double Distance, double Scale, const FLinearColor& Color)
        {
            AStaticMeshActor* Cube = Play.World()->SpawnActor<AStaticMeshActor>(Scene.View.Location + Forward * Distance, Scene.View.Rotation);
            Cube->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Cube->SetActorScale3D(FVector(Scale));
            Cube->GetStaticMeshComponent()->CreateDynamicMaterialInstance(0)->SetVectorParameterValue(FName(TEXT("Color")), Color);
        };
        const FLinearColor Red(0.9f, 0.1f, 0.1f, 1.f), Blue(0.1f, 0.1f, 0.9f, 1.f);
        if (bNearFirst) Spawn(600.0, 1.0, Red);
        Spawn(1500.0, 5.0, Blue);
        if (!bNearFirst) Spawn(600.0, 1.0, Red);
        Frame(Play);
        TArray<FColor> Pixels;
        int32 W = 0, H = 0;
        Backend->ReadFrame(Pixels, W, H);
        auto At = [&](const FVector& World)
        {
            FVector2D Screen;
            EXPECT_TRUE(FViewProjection::ProjectWorldToScreen(Scene.View, FVector2D(W, H), World, Screen));
            return Pixels[size_t(FMath::Clamp(int32(Screen.Y), 0, H - 1)) * W + size_t(FMath::Clamp(int32(Screen.X), 0, W - 1))];
        };
        const FColor Middle = At(Scene.View.Location + Forward * 550.0);
        EXPECT_GT(Middle.R, 2 * Middle.B) << "the near red cube is in front";
        // Beside the near cube's face (50 cm from the line of sight at 5.5 m), inside the far one's (2.5 m at 12.5 m).
        const FColor Beside = At(Scene.View.Location + Forward * 1250.0 + Right * 180.0);
        EXPECT_GT(Beside.B, 2 * Beside.R) << "the far blue cube shows round it";
        const FColor Corner = Pixels[5 * size_t(W) + 5];
        EXPECT_GT(Corner.B, Corner.R) << "the sky shows around them";
        EXPECT_NE(Corner, Beside);
    }
}

TEST_F(WindowDisplayTest, WidgetTextShowsInTheRealFont)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    auto CountWhite = [&]()
    {
        Frame(Play);
        TArray<FColor> Pixels;
        int32 W = 0, H = 0;
        Backend->ReadFrame(Pixels, W, H);
        int32 White = 0;
        for (const FColor& C : Pixels) White += IsWhite(C) ? 1 : 0;
        return White;
    };
    EXPECT_EQ(CountWhite(), 0);

    UUserWidget* Screen = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), UUserWidget::StaticClass());
    UTextBlock* Label = Screen->WidgetTree->ConstructWidget<UTextBlock>();
    Label->SetText(FText::FromString(TEXT("Kelpmoor Waste Collection")));
    Label->SetFont(FSlateFontInfo(nullptr, 40.f, FName(TEXT("Bold"))));
    Label->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f)));
    Screen->WidgetTree->RootWidget = Label;
    Screen->AddToViewport();
    const int32 White = CountWhite();
    EXPECT_GT(White, 500) << "glyph pixels";
    EXPECT_LT(White, FViewportState::Get().Size.X * FViewportState::Get().Size.Y / 4);
}

TEST_F(WindowDisplayTest, PushedKeyEventsFireTheBoundAction)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    UInputAction* Horn = NewObject<UInputAction>(PC, FName(TEXT("IA_Horn")));
    UInputMappingContext* Driving = NewObject<UInputMappingContext>(PC, FName(TEXT("IMC_Driving")));
    Driving->MapKey(Horn, EKeys::H);
    ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer())->AddMappingContext(Driving, 0);
    int32 Started = 0, Completed = 0;
    UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PC->InputComponent);
    Input->BindActionValueLambda(Horn, ETriggerEvent::Started, [&](const FInputActionValue&) { ++Started; });
    Input->BindActionValueLambda(Horn, ETriggerEvent::Completed, [&](const FInputActionValue&) { ++Completed; });

    auto Push = [](Uint32 Type, SDL_Keycode Code, SDL_Scancode Scan)
    {
        SDL_Event Event{};
        Event.type = Type;
        Event.key.type = Type;
        Event.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Event.key.keysym.sym = Code;
        Event.key.keysym.scancode = Scan;
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
    };
    Push(SDL_KEYDOWN, SDLK_h, SDL_SCANCODE_H);
    Frame(Play);
    Frame(Play);
    EXPECT_EQ(Started, 1);
    Push(SDL_KEYUP, SDLK_h, SDL_SCANCODE_H);
    Frame(Play);
    EXPECT_EQ(Completed, 1);

    // Focus lost while the key is down lets go of it.
    Push(SDL_KEYDOWN, SDLK_h, SDL_SCANCODE_H);
    Frame(Play);
    EXPECT_EQ(Started, 2);
    SDL_Event Focus{};
    Focus.type = SDL_WINDOWEVENT;
    Focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Backend->HandleEvent(Focus);
    Frame(Play);
    EXPECT_EQ(Completed, 2);

    // Closing the window ends the loop.
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    EXPECT_FALSE(Backend->PumpEvents());
}

TEST_F(WindowDisplayTest, GameExecutableScreenshotsALitLevel)
{
    // The executable opens its own window: this one is not needed.
    Backend->Shutdown();
    const FString Shot = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/WindowTestShot.png");
    std::remove(*Shot);
    const FString Command = FString::Printf(
        TEXT("%s /Game/WindowTest/L_WindowTest -Frames=120 -ScreenshotAt=120 -ScreenshotFile=%s -MaxFPS=0 -NoVSync -NoSound < /dev/null > /dev/null 2>&1"),
        KP_GAME_EXECUTABLE, *Shot);
    ASSERT_EQ(std::system(*Command), 0);
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    ASSERT_TRUE(ReadWindowTestPng(Shot, Pixels, W, H));
    EXPECT_EQ(W, 1280);
    EXPECT_EQ(H, 720);
    // Not one colour: sky, ground and the lit and shaded sides of the shapes.
    std::set<uint32> Colours;
    for (const FColor& C : Pixels) Colours.insert(uint32(C.R) << 16 | uint32(C.G) << 8 | C.B);
    EXPECT_GE(Colours.size(), 6u);
    bool bRed = false, bYellow = false;
    for (const FColor& C : Pixels)
    {
        bRed |= C.R > 120 && C.G < 60 && C.B < 60;
        bYellow |= C.R > 120 && C.G > 100 && C.B < 60;
    }
    EXPECT_TRUE(bRed);
    EXPECT_TRUE(bYellow);
}

// A storm in the town as the player sees it: the rain's streaks are drawn. A streak is a thin, translucent
// line, so its pixels stand out from the pixels three to either side, which match each other.
TEST_F(WindowDisplayTest, GameExecutableDrawsTheRainOfAStorm)
{
    Backend->Shutdown();
    const FString Dir = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp");
    // Its own Saved folder, the mentor's intro off: a new career's intro would pause the storm and dim the view.
    const FString Saved = Dir + TEXT("/StormSaved");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    SkipNewGameIntroIn(Saved);
    auto StreakPixels = [&](const char* Commands, const FString& Shot) {
        std::remove(*Shot);
        const FString Command = FString::Printf(
            TEXT("KP_SAVED_DIR=%s %s L_World -Frames=300 -ScreenshotAt=300 -ScreenshotFile=%s -ExecCmds=\"%s\" -MaxFPS=0 -NoVSync -NoSound < /dev/null > /dev/null 2>&1"),
            *Saved, KP_GAME_EXECUTABLE, *Shot, Commands);
        TArray<FColor> Pixels;
        int32 W = 0, H = 0;
        if (std::system(*Command) != 0 || !ReadWindowTestPng(Shot, Pixels, W, H)) return -1;
        auto Diff = [](const FColor& A, const FColor& B) { return std::abs(A.R - B.R) + std::abs(A.G - B.G) + std::abs(A.B - B.B); };
        int32 Count = 0;
        for (int32 Y = 0; Y < H; ++Y)
            for (int32 X = 3; X < W - 3; ++X)
            {
                const FColor& P = Pixels[Y * W + X];
                const FColor& L = Pixels[Y * W + X - 3];
                const FColor& R = Pixels[Y * W + X + 3];
                Count += Diff(P, L) > 30 && Diff(P, R) > 30 && Diff(L, R) < 12;
            }
        return Count;
    };
    const int32 Clear = StreakPixels("", Dir + TEXT("/ClearShot.png"));
    const int32 Storm = StreakPixels("Weather.Set Storm", Dir + TEXT("/StormShot.png"));
    ASSERT_GE(Clear, 0);
    ASSERT_GE(Storm, 0);
    // The town has thin upright things of its own (fences, lamp posts, passing cars): the rain adds to them.
    EXPECT_GT(Storm - Clear, 600) << "the storm's rain streaks show (clear " << Clear << ", storm " << Storm << ")";
}

// The game's own levels in the executable's window: the town lit by its sun, and the main menu's buttons
// with their labels in the real font.
TEST_F(WindowDisplayTest, GameExecutableShowsTheTownAndTheMainMenu)
{
    Backend->Shutdown();
    const FString Dir = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp");
    auto Shoot = [&](const char* Level, const FString& Shot, TArray<FColor>& Pixels) {
        std::remove(*Shot);
        const FString Command = FString::Printf(
            TEXT("%s %s -Frames=120 -ScreenshotAt=120 -ScreenshotFile=%s -MaxFPS=0 -NoVSync -NoSound < /dev/null > /dev/null 2>&1"),
            KP_GAME_EXECUTABLE, Level, *Shot);
        if (std::system(*Command) != 0) return false;
        int32 W = 0, H = 0;
        return ReadWindowTestPng(Shot, Pixels, W, H) && W == 1280 && H == 720;
    };

    TArray<FColor> Town;
    ASSERT_TRUE(Shoot("L_World", Dir + TEXT("/TownShot.png"), Town));
    bool bSky = false, bGround = false;
    for (const FColor& C : Town)
    {
        bSky |= C.B > C.R + 40;
        bGround |= C.R >= C.B && C.R > 60;
    }
    EXPECT_TRUE(bSky) << "the sky shows above the town";
    EXPECT_TRUE(bGround) << "the lit ground shows below it";

    TArray<FColor> Menu;
    ASSERT_TRUE(Shoot("L_MainMenu", Dir + TEXT("/MenuShot.png"), Menu));
    int32 Light = 0, Gold = 0;
    for (const FColor& C : Menu)
    {
        Light += C.R > 180 && C.G > 180 && C.B > 180;
        Gold += C.R > 180 && C.G > 110 && C.B < 110;
    }
    EXPECT_GT(Light, 300) << "the buttons' labels are drawn";
    EXPECT_GT(Gold, 300) << "the title is drawn";
}

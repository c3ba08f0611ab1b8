// What the window back end draws, checked without a display: projection, shapes, fonts, keys, the
// mixer and the scene gathered from a world.
#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/DirectionalLightComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Window/SdlAudioMixer.h"
#include "Engine/Window/SdlInput.h"
#include "Engine/Window/TrueTypeFontMeasure.h"
#include "Engine/Window/WorldRenderer.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/Class.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// Feeds small, known inputs to the back end's projection, shape, font, key, mixer, scene-gathering
// and light-picking code and checks the plain data that comes back, so no window is opened. Most
// scene tests take one path: FPlayTest opens a built level and steps it, FSceneCollector::Collect
// turns the world into an FSceneFrame, and the checks read that frame. Several change the world
// and collect into the same frame again, which works only because Collect replaces the old
// contents. The mixer tests hand MixVoices an array it changes, so positions and end flags are
// read from the array, not from the voices copied into it.
TEST(WindowProjection, ClipSpaceMatchesTheGameplayProjection)
{
    struct FCase
    {
        FVector Camera;
        FRotator Rotation;
        float Fov;
        FVector Point;
    };
    // Every point lies in front of its camera, as the projection below must succeed. The rows go
    // from no rotation, to pitch and yaw, to pitch, yaw and roll together, so a wrong axis or
    // order of rotation shows in the later rows.
    const FCase Cases[] = {
        {FVector(0, 0, 0), FRotator(0, 0, 0), 90.f, FVector(1000, 200, -150)},
        {FVector(-500, 300, 800), FRotator(-30, 45, 0), 70.f, FVector(200, 400, 0)},
        {FVector(10, 20, 30), FRotator(10, -120, 5), 100.f, FVector(-400, -700, 90)},
    };
    const FVector2D Size(1280, 720);
    for (const FCase& C : Cases)
    {
        FMinimalViewInfo View;
        View.Location = C.Camera;
        View.Rotation = C.Rotation;
        View.FOV = C.Fov;
        FVector2D Expected;
        ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(View, Size, C.Point, Expected));
        double W = 0.0;
        // W receives the clip-space w from before the perspective divide. It must be positive: a
        // point behind the camera can divide to a plausible place on the screen, and only the sign
        // of w tells it apart.
        const FVector Ndc = FGLMatrix::ViewProjection(View, Size.X / Size.Y, 10.0, 100000.0).TransformPoint(C.Point, &W);
        EXPECT_GT(W, 0.0);
        // Normalised coordinates run from -1 to 1 across the window, so 0 lands on column 640 of
        // 1280.
        EXPECT_NEAR((Ndc.X * 0.5 + 0.5) * Size.X, Expected.X, 0.05);
        // The vertical axis is flipped: normalised Y points up while screen rows count down, so 1
        // is row 0 and -1 is row 720.
        EXPECT_NEAR((0.5 - Ndc.Y * 0.5) * Size.Y, Expected.Y, 0.05);
        // OpenGL keeps depths between -1 and 1. A value outside would mean the point is cut off by
        // the near plane at 10 or the far plane at 100000.
        EXPECT_GT(Ndc.Z, -1.0);
        EXPECT_LT(Ndc.Z, 1.0);
    }
}

TEST(WindowShapes, EveryShapeIsClosedTrianglesWithinItsBounds)
{
    // The loop runs up to the enum's Num entry, so a shape added before it is checked without a
    // change here.
    for (int32 I = 0; I < int32(EBasicShape::Num); ++I)
    {
        TArray<float> V;
        FShapeMesh::Build(EBasicShape(I), V);
        ASSERT_GT(V.Num(), 0);
        // A vertex is six floats, three of position and three of normal, and a triangle is three
        // vertices, hence 18. A box of 12 triangles would give 216 floats.
        EXPECT_EQ(V.Num() % 18, 0) << "shape " << I;
        for (int32 K = 0; K < V.Num(); K += 6)
        {
            // Shapes are centred on the origin and at most 100 units wide, so no coordinate passes
            // 50. The extra 0.001 allows for float rounding.
            for (int32 A = 0; A < 3; ++A) EXPECT_LE(std::abs(V[K + A]), 50.001f);
            // Normals must already have length 1 as built.
            EXPECT_NEAR(FVector(V[K + 3], V[K + 4], V[K + 5]).Size(), 1.0, 1e-4);
        }
    }
    // The lookup accepts a path with or without the object name after the dot. Both the folder and
    // the name count: a Sphere in another folder and a Torus in the right one are refused.
    EBasicShape Shape;
    EXPECT_TRUE(FShapeMesh::ShapeFromMeshPath(TEXT("/Engine/BasicShapes/Sphere.Sphere"), Shape));
    EXPECT_EQ(Shape, EBasicShape::Sphere);
    EXPECT_TRUE(FShapeMesh::ShapeFromMeshPath(TEXT("/Engine/BasicShapes/Cone"), Shape));
    EXPECT_EQ(Shape, EBasicShape::Cone);
    EXPECT_FALSE(FShapeMesh::ShapeFromMeshPath(TEXT("/Game/Meshes/Sphere.Sphere"), Shape));
    EXPECT_FALSE(FShapeMesh::ShapeFromMeshPath(TEXT("/Engine/BasicShapes/Torus"), Shape));
}

TEST(WindowFonts, RealMetricsReplaceTheFixedOnes)
{
    FTrueTypeFontMeasure Measure;
    ASSERT_TRUE(Measure.Load());
    const FSlateFontInfo Regular(nullptr, 24.f);
    const FSlateFontInfo Bold(nullptr, 24.f, FName(TEXT("Bold")));
    // The fixed metric gives every character the same width; a real font does not.
    EXPECT_GT(Measure.MeasureLineWidth(TEXT("WWWW"), Regular), 1.5 * Measure.MeasureLineWidth(TEXT("iiii"), Regular));
    EXPECT_GT(Measure.MeasureLineWidth(TEXT("Kelpmoor"), Bold), Measure.MeasureLineWidth(TEXT("Kelpmoor"), Regular));
    // Width grows in proportion to size, so 48 gives twice the width of 24. The tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(Measure.MeasureLineWidth(TEXT("Kelpmoor"), FSlateFontInfo(nullptr, 48.f)),
                2.0 * Measure.MeasureLineWidth(TEXT("Kelpmoor"), Regular), 1.0);
    EXPECT_GT(Measure.GetLineHeight(Regular), 24.0);
    EXPECT_EQ(Measure.MeasureLineWidth(FString(), Regular), 0.0);
    // Wrapping uses the real widths.
    FTextLayoutLines Lines;
    const double Word = Measure.MeasureLineWidth(TEXT("collection"), Regular);
    // The limit is one and a half words wide: one word fits, but two with a space need more than
    // two widths, so each of the three words gets its own line.
    Measure.Layout(TEXT("collection collection collection"), Regular, float(Word * 1.5), Lines);
    EXPECT_EQ(Lines.Lines.Num(), 3);

    FTrueTypeFont Missing;
    // A font that failed to load can still be asked for widths and answers 0.
    EXPECT_FALSE(Missing.LoadFromFile(TEXT("/nonexistent/font.ttf")));
    EXPECT_EQ(Missing.MeasureWidth(TEXT("abc"), 20.f), 0.f);
}

TEST(WindowFonts, DecodesUtf8AndKeepsStrayBytes)
{
    struct FCase
    {
        const char* Text;
        TArray<uint32> Codes;
    };
    // Good sequences join their payload bits: C3 A9 gives 3 * 64 + 0x29 = 0xE9. A broken sequence
    // yields each of its bytes as a code of its own, and the X after one is still read. The euro
    // sign's literal is split before the 5 because a hex escape takes in every hex digit that
    // follows, and would swallow it.
    const FCase Cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC" "5", {0x20AC, '5'}},
        {"\xF0\x9F\x9A\x9B", {0x1F69B}},
        {"\xC3", {0xC3}},
        {"\xE2\x82X", {0xE2, 0x82, 'X'}},
    };
    for (const FCase& C : Cases)
    {
        TArray<uint32> Out;
        FTrueTypeFont::DecodeUtf8(FString(C.Text), Out);
        EXPECT_EQ(Out, C.Codes) << C.Text;
    }
}

TEST(WindowInput, SdlKeysMapToTheLayersKeys)
{
    struct FCase
    {
        SDL_Keycode Code;
        SDL_Scancode Scan;
        FKey Expected;
    };
    // The keycode is tried before the scancode: Z typed on the key at the Y position, as on a
    // German keyboard, is Z. The scancode decides only when the keycode names no known key. The
    // keypad's Enter shares the main Enter key, and a key unknown both ways gives Invalid.
    const FCase Cases[] = {
        {SDLK_w, SDL_SCANCODE_W, EKeys::W},
        {SDLK_z, SDL_SCANCODE_Y, EKeys::Z},
        {SDLK_5, SDL_SCANCODE_5, EKeys::Five},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, EKeys::SpaceBar},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, EKeys::Escape},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, EKeys::LeftShift},
        {SDLK_F10, SDL_SCANCODE_F10, EKeys::F10},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, EKeys::Enter},
        // A layout's own letter on the Q key still reads as Q.
        {0x40000000 | 0x1FF, SDL_SCANCODE_Q, EKeys::Q},
        {SDLK_MUTE, SDL_SCANCODE_MUTE, EKeys::Invalid},
    };
    for (const FCase& C : Cases) EXPECT_EQ(FSdlInput::KeyFromSdl(C.Code, C.Scan), C.Expected) << C.Code;
    // Controller buttons are named by position, so SDL's A becomes the bottom face button.
    EXPECT_EQ(FSdlInput::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_A), EKeys::Gamepad_FaceButton_Bottom);
    EXPECT_EQ(FSdlInput::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), EKeys::Gamepad_DPad_Left);
}

TEST(WindowAudio, VoicesMixAtTheirVolumesEndAndLoop)
{
    // Mono samples at the device's rate.
    auto Constant = [](float Value, int32 Frames)
    {
        auto S = MakeShared<FSoundFileData>();
        S->SampleRate = FSdlAudioMixer::SampleRate;
        S->NumChannels = 1;
        // With one channel, the count of samples is also the count of frames.
        S->Samples.Init(Value, Frames);
        return TSharedPtr<const FSoundFileData>(S);
    };
    // The output is interleaved stereo: frame F has its left sample at 2 * F and its right at 2 *
    // F + 1, so eight frames need 16 floats.
    float Out[8 * 2] = {};
    TArray<FMixVoice> Voices;
    FMixVoice Half;
    Half.Samples = Constant(0.8f, 100);
    // Setting the current and target volume alike keeps the level steady; a difference would ramp
    // across the block.
    Half.Volume = Half.TargetVolume = 0.5f;
    // This voice has no samples at all. It must add nothing and leave the other voice's sound
    // alone.
    FMixVoice Silent;
    Silent.Volume = Silent.TargetVolume = 1.f;
    Voices = {Half, Silent};
    FSdlAudioMixer::MixVoices(Voices, Out, 8);
    // 0.8 at volume 0.5 gives 0.4. Index 0 is the first frame's left side and 15 the last frame's
    // right, so mono sound reaches both sides for the whole block.
    EXPECT_FLOAT_EQ(Out[0], 0.4f);
    EXPECT_FLOAT_EQ(Out[15], 0.4f);

    // Two loud voices clip instead of wrapping round; a short one ends, a looping one wraps.
    float Loud[4 * 2] = {};
    FMixVoice A, B;
    // Both voices share a sound only two frames long, while the block is four. Frames 0 and 1 sum
    // to 1.8 and clip to 1; after that A has ended and B, looping, plays on alone at 0.9, which
    // index 6 (frame 3, left) shows.
    A.Samples = B.Samples = Constant(0.9f, 2);
    A.Volume = A.TargetVolume = B.Volume = B.TargetVolume = 1.f;
    B.bLooping = true;
    Voices = {A, B};
    FSdlAudioMixer::MixVoices(Voices, Loud, 4);
    EXPECT_FLOAT_EQ(Loud[0], 1.f);
    EXPECT_FLOAT_EQ(Loud[6], 0.9f);
    EXPECT_TRUE(Voices[0].bFinished);
    EXPECT_FALSE(Voices[1].bFinished);

    // A volume change ramps across the block rather than jumping.
    float Ramp[4 * 2] = {};
    FMixVoice C;
    C.Samples = Constant(1.f, 10);
    C.Volume = 0.f;
    C.TargetVolume = 1.f;
    Voices = {C};
    FSdlAudioMixer::MixVoices(Voices, Ramp, 4);
    EXPECT_LT(Ramp[0], Ramp[6]);
    // Index 6 is the last of the four frames. It plays at exactly the target volume, so the next
    // block can carry on without a step.
    EXPECT_FLOAT_EQ(Ramp[6], 1.f);

    // A sound at half the device's rate, played at pitch 1, takes twice the frames and reads between its
    // samples; a loop reads across its seam (its last sample leads back into its first).
    auto Ramp4 = MakeShared<FSoundFileData>();
    // At half the device's rate the read position moves half a sample per output frame. Frame 1
    // (index 2) reads at 0.5, between 0 and 0.2; frame 7 (index 14) reads at 3.5, between 0.6 and
    // the first sample's 0; frame 8 (index 16) is back at the start.
    Ramp4->SampleRate = FSdlAudioMixer::SampleRate / 2;
    Ramp4->NumChannels = 1;
    Ramp4->Samples = {0.f, 0.2f, 0.4f, 0.6f};
    FMixVoice D;
    D.Samples = Ramp4;
    D.Volume = D.TargetVolume = 1.f;
    D.bLooping = true;
    Voices = {D};
    float Slow[10 * 2] = {};
    FSdlAudioMixer::MixVoices(Voices, Slow, 10);
    EXPECT_NEAR(Slow[2], 0.1f, 1e-6);   // half way from the first sample to the second
    EXPECT_NEAR(Slow[14], 0.3f, 1e-6);  // half way from the last back to the first
    EXPECT_NEAR(Slow[16], 0.f, 1e-6);

    // Pitch glides across the block as volume does: from 1 to 2 over 4 frames, 1.25 + 1.5 + 1.75 frames on.
    FMixVoice E;
    E.Samples = Constant(0.5f, 100);
    E.Volume = E.TargetVolume = 1.f;
    E.Pitch = 1.f;
    E.TargetPitch = 2.f;
    Voices = {E};
    float Glide[4 * 2] = {};
    FSdlAudioMixer::MixVoices(Voices, Glide, 4);
    // Pitch is raised before each frame's step, so the four steps are 1.25, 1.5, 1.75 and 2, which
    // add up to 6.5. The sound's 100 samples are enough for the voice not to end.
    EXPECT_NEAR(Voices[0].Position, 1.25 + 1.5 + 1.75 + 2.0, 1e-9);
    EXPECT_FLOAT_EQ(Voices[0].Pitch, 2.f);
}

TEST(WindowAudio, AStreamedVoiceMixesAsItsDecodedSoundWouldAndWaitsForWhatIsNotDecoded)
{
    // The rain loop, decoded whole (seam smoothed) for one voice and streamed for the other, at a pitch
    // that reads between samples: block after block, the same mix.
    const FString File = FSoundFile::FindFor(TEXT("/Game/SFX/Generated/Amb_Rain_Loop"));
    auto Whole = MakeShared<FSoundFileData>();
    ASSERT_TRUE(FSoundFile::Load(File, *Whole));
    // The stream has to deliver its loop with the seam already smoothed, so the whole copy needs
    // the same treatment; otherwise the mixes would part at the first wrap.
    FSoundFile::SmoothLoopSeam(*Whole);
    TArray<uint8> Bytes;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *File));
    auto Stream = MakeShared<FSoundStream>();
    ASSERT_TRUE(Stream->OpenMemory(Bytes, true, 0.0, nullptr));
    FMixVoice Decoded, Streamed;
    Decoded.Samples = Whole;
    Streamed.Stream = Stream;
    for (FMixVoice* V : {&Decoded, &Streamed})
    {
        V->bLooping = true;
        V->Volume = V->TargetVolume = 1.f;
        V->Pitch = V->TargetPitch = 1.37f;
    }
    // The copies are taken after the loop above has set up both voices. Each goes in an array of
    // its own so that the two mixes can be compared.
    TArray<FMixVoice> A = {Decoded}, B = {Streamed};
    // Enough blocks for one and a half passes, so the seam is crossed once. A block uses 1024 *
    // 1.37 source frames, scaled by the ratio of the rates. For 48000 frames at the device's rate
    // that is 72000 / 1402.88, or 51 after truncation, plus 1 to cover the remainder.
    const int32 Blocks = int32(1.5 * Whole->GetNumFrames() / (1.37 * 1024.0 * Whole->SampleRate / FSdlAudioMixer::SampleRate)) + 1;
    for (int32 Block = 0; Block < Blocks; ++Block)
    {
        // Decoding happens here, not in the mixer, so the stream must be filled before each mix or
        // the streamed voice would fall behind the decoded one.
        Stream->Fill();
        float OutA[1024 * 2] = {}, OutB[1024 * 2] = {};
        FSdlAudioMixer::MixVoices(A, OutA, 1024);
        FSdlAudioMixer::MixVoices(B, OutB, 1024);
        // The step of 7 is odd, so the samples compared alternate between left and right.
        for (int32 I = 0; I < 1024 * 2; I += 7) ASSERT_NEAR(OutA[I], OutB[I], 1e-5) << Block << " " << I;
    }
    // A streamed voice's position keeps counting past the end of the sound instead of wrapping, so
    // a value above the sound's length proves that the loop point was passed.
    EXPECT_GT(B[0].Position, double(Whole->GetNumFrames())) << "round the seam";
    EXPECT_FALSE(B[0].bFinished);

    // Left unfilled, the stream runs dry: the voice waits in silence instead of ending or reading stale samples.
    float Dry[1024 * 2] = {};
    // Nothing fills the stream any more, so these blocks use up what was decoded ahead.
    for (int32 Block = 0; Block < 200; ++Block) FSdlAudioMixer::MixVoices(B, Dry, 1024);
    EXPECT_FALSE(B[0].bFinished);
    // The voice may never read beyond the frames the stream has written so far.
    EXPECT_LE(B[0].Position, double(Stream->GetWritten()));
    // Wipes what the earlier blocks left, so the level checked below comes from the last mix
    // alone.
    std::fill(std::begin(Dry), std::end(Dry), 0.f);
    FSdlAudioMixer::MixVoices(B, Dry, 1024);
    EXPECT_EQ(*std::max_element(std::begin(Dry), std::end(Dry)), 0.f);
}

namespace
{
// Spawns an actor showing one of the engine's basic shapes. Shape is used twice, as package and as
// object name: "Cone" loads /Engine/BasicShapes/Cone.Cone.
AStaticMeshActor* PlaceShape(UWorld& World, const TCHAR* Shape, const FVector& Location)
{
    AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(Location, FRotator(0, 0, 0));
    Actor->GetStaticMeshComponent()->SetStaticMesh(
        LoadObject<UStaticMesh>(nullptr, *(FString(TEXT("/Engine/BasicShapes/")) + Shape + TEXT(".") + Shape)));
    return Actor;
}
} // namespace

TEST(WindowScene, GathersWhatIsVisibleWithItsShapeColourAndPlace)
{
    FPlayTest Play;
    // Filled in by the level's build callback and used after it; the world that Play holds owns
    // the actors.
    AStaticMeshActor *Ball = nullptr, *Hidden = nullptr, *HiddenInGame = nullptr, *ActorHidden = nullptr, *Far = nullptr;
    ADirectionalLight* Sun = nullptr;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            Ball = PlaceShape(World, TEXT("Sphere"), FVector(500, 0, 100));
            Hidden = PlaceShape(World, TEXT("Cube"), FVector(600, 0, 100));
            HiddenInGame = PlaceShape(World, TEXT("Cube"), FVector(700, 0, 100));
            ActorHidden = PlaceShape(World, TEXT("Cube"), FVector(800, 0, 100));
            Far = PlaceShape(World, TEXT("Cone"), FVector(90000, 0, 0));
            Sun = World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-30, 0, 0));
        });
    // Three separate ways to hide a mesh, one per cube: the component's visibility, the
    // component's in-game flag and the actor's in-game flag. Each must be enough by itself to keep
    // its cube out of the frame.
    Hidden->GetStaticMeshComponent()->SetVisibility(false);
    HiddenInGame->GetStaticMeshComponent()->SetHiddenInGame(true);
    ActorHidden->SetActorHiddenInGame(true);
    // The cone stands 900 m out and is drawn only up to 50 m, so distance alone leaves it out.
    Far->GetStaticMeshComponent()->SetCullDistance(5000.f);
    UMaterialInstanceDynamic* Paint = Ball->GetStaticMeshComponent()->CreateDynamicMaterialInstance(0);
    ASSERT_NE(Paint, nullptr);
    Paint->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(1.f, 0.f, 0.f, 1.f));
    Play.Step(2);

    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    ASSERT_EQ(Frame.Meshes.Num(), 1);
    EXPECT_EQ(Frame.Meshes[0].Shape, EBasicShape::Sphere);
    EXPECT_NEAR(Frame.Meshes[0].Model.GetTranslation().X, 500.0, 1e-3);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.R, 1.f);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.G, 0.f);

    // The sun points down at 30 degrees: the light comes from 30 degrees above the horizon.
    ASSERT_TRUE(Frame.bHasSun);
    // SunDirection points towards the sun, against the way the light travels, so its Z is plus sin
    // 30, or 0.5.
    EXPECT_NEAR(Frame.SunDirection.Z, 0.5, 1e-3);
    EXPECT_GT(Frame.SunColor.R, 0.f);

    // Turned off, it lights nothing; and the far cone shows once culling allows it.
    Sun->GetLightComponent()->SetIntensity(0.f);
    // A cull distance of 0 means no limit.
    Far->GetStaticMeshComponent()->SetCullDistance(0.f);
    FSceneCollector::Collect(Play.World(), Frame);
    EXPECT_FALSE(Frame.bHasSun);
    // The ball and the cone; the three hidden cubes stay out.
    EXPECT_EQ(Frame.Meshes.Num(), 2);
}

TEST(WindowScene, InstancesAndCameraComeFromTheWorld)
{
    FPlayTest Play;
    UInstancedStaticMeshComponent* Trees = nullptr;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            AActor* Forest = World.SpawnActor<AActor>(FVector(1000, 0, 0), FRotator(0, 0, 0));
            Trees = NewObject<UInstancedStaticMeshComponent>(Forest, FName(TEXT("Trees")));
            Forest->SetRootComponent(Trees);
            Trees->RegisterComponent();
            // An actor's place is that of its root component, so it is set again now that Trees
            // has become the root.
            Forest->SetActorLocation(FVector(1000, 0, 0));
            Trees->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder")));
            for (int32 I = 0; I < 3; ++I) Trees->AddInstance(FTransform(FVector(0, 200.0 * I, 0)));
        });
    Play.Step(2);
    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    ASSERT_EQ(Frame.Meshes.Num(), 3);
    EXPECT_EQ(Frame.Meshes[2].Shape, EBasicShape::Cylinder);
    // Instance places are relative to their component: the third instance gets X 1000 from the
    // actor and Y 2 * 200 = 400 from its own transform.
    EXPECT_NEAR(Frame.Meshes[2].Model.GetTranslation().X, 1000.0, 1e-3);
    EXPECT_NEAR(Frame.Meshes[2].Model.GetTranslation().Y, 400.0, 1e-3);
    Trees->RemoveInstance(0);
    FSceneCollector::Collect(Play.World(), Frame);
    EXPECT_EQ(Frame.Meshes.Num(), 2);

    APlayerController* Player = Play.PlayerController();
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(Player->PlayerCameraManager, nullptr);
    // The world has not stepped since the last collect, so the two locations can be compared
    // exactly.
    EXPECT_EQ(Frame.View.Location, Player->PlayerCameraManager->GetCameraCacheView().Location);
    Player->PlayerCameraManager->SetManualCameraFade(0.5f, FLinearColor(0.f, 0.f, 0.f, 1.f), false);
    FSceneCollector::Collect(Play.World(), Frame);
    EXPECT_FLOAT_EQ(Frame.FadeAmount, 0.5f);
}

TEST(WindowScene, DistanceCullingMeasuresToTheNearestPartOfAMesh)
{
    // Each mesh reaches 300 m ahead of the camera and is drawn up to 50 m away: a long one, standing on
    // that far end (a road piece, an instance) or on its middle (a box), is drawn while its near end is
    // within the 50 m.
    struct FCase
    {
        const TCHAR* What;
        double NearEndCm; // ahead of the camera; 0: a plain 1 m cube at the origin
        bool bSpline;
        bool bInstanced;
        bool bDrawn;
    };
    const FCase Cases[] = {
        {TEXT("a cube 1 m wide"), 0.0, false, false, false},
        {TEXT("a long box reaching 10 m from the camera"), 1000.0, false, false, true},
        {TEXT("a long box stopping 60 m off"), 6000.0, false, false, false},
        {TEXT("an instance of a long box reaching 10 m from the camera"), 1000.0, false, true, true},
        {TEXT("a road piece bent back to 10 m from the camera"), 1000.0, true, false, true},
        {TEXT("a road piece bent back to 60 m off"), 6000.0, true, false, false},
    };
    // In centimetres: 300 m to the mesh's origin or far end, and a 50 m drawing limit.
    const double Ahead = 30000.0, Limit = 5000.0;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(*FString(C.What));
        FPlayTest Play;
        AActor* Host = nullptr;
        // The level opens without the mesh because the mesh is placed relative to the camera,
        // whose position is known only after a first collect.
        Play.OpenBuiltLevel([&](UWorld& World) { Host = World.SpawnActor<AActor>(FVector(0, 0, 0), FRotator(0, 0, 0)); });
        Play.Step(2);
        FSceneFrame Frame;
        FSceneCollector::Collect(Play.World(), Frame);
        const FVector Camera = Frame.View.Location;
        // Only the yaw is kept, so the mesh lies level even if the camera looks up or down.
        const FVector Forward = FRotator(0.0, Frame.View.Rotation.Yaw, 0.0).Vector();
        // The mesh runs back towards the camera from its origin, down to NearEndCm ahead of it.
        const double Length = C.NearEndCm > 0.0 ? Ahead - C.NearEndCm : 100.0;
        UStaticMeshComponent* Mesh = nullptr;
        if (C.bSpline)
        {
            USplineMeshComponent* Road = NewObject<USplineMeshComponent>(Host, FName(TEXT("Road")));
            Road->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Roads/SM_Road_Path.SM_Road_Path")));
            const FVector Back = -Forward * Length;
            // Both tangents equal the vector from start to end, which makes the piece straight.
            // For a near end at 1000 it runs 29000 back from an origin 30000 ahead.
            Road->SetStartAndEnd(FVector::ZeroVector, Back, Back, Back);
            Mesh = Road;
        }
        else if (C.bInstanced)
        {
            UInstancedStaticMeshComponent* Instanced = NewObject<UInstancedStaticMeshComponent>(Host, FName(TEXT("Boxes")));
            Instanced->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            // The cube is 100 wide and centred on its origin, so a scale of Length / 100 and a
            // shift of half the length back put the far end on the actor and the near end at
            // NearEndCm.
            Instanced->AddInstance(FTransform(Forward.Rotation(), -Forward * (Length * 0.5), FVector(Length / 100.0, 1.0, 1.0)));
            Mesh = Instanced;
        }
        else
        {
            Mesh = NewObject<UStaticMeshComponent>(Host, FName(TEXT("Box")));
            Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        }
        Host->SetRootComponent(Mesh);
        Mesh->RegisterComponent();
        if (!C.bSpline && !C.bInstanced)
        {
            // The box's origin is its centre: it stands half its length further on, turned along the view.
            Host->SetActorLocationAndRotation(Camera + Forward * (Ahead - (C.NearEndCm > 0.0 ? Length * 0.5 : 0.0)), Forward.Rotation());
            // For a near end at 1000 the length is 29000: the box is scaled by 290 and its centre
            // stands 15500 ahead. Measured to the centre it would be culled at 5000; measured to
            // its near end it is drawn.
            Host->SetActorScale3D(FVector(Length / 100.0, 1.0, 1.0));
        }
        else
            Host->SetActorLocationAndRotation(Camera + Forward * Ahead, FRotator(0, 0, 0));
        Mesh->SetCullDistance(float(Limit));
        Play.Step(1);
        FSceneCollector::Collect(Play.World(), Frame);
        // The level holds no other mesh, so any entry in the frame is the one under test.
        EXPECT_EQ(!Frame.Meshes.IsEmpty(), C.bDrawn);
    }
}

TEST(WindowScene, AMeshWithShapePartsDrawsEachInItsSlotsColour)
{
    FPlayTest Play;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            AStaticMeshActor* Tree = World.SpawnActor<AStaticMeshActor>(FVector(2000, 0, 0), FRotator(0, 0, 0));
            Tree->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestTree.SM_TestTree")));
        });
    Play.Step(2);
    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    // One component gives one draw per shape part. The checks below rely on their order: trunk,
    // crown, then the part of unknown shape.
    ASSERT_EQ(Frame.Meshes.Num(), 3);
    // The trunk: a cylinder over its own box, in the bark colour of the slot it names.
    EXPECT_EQ(Frame.Meshes[0].Shape, EBasicShape::Cylinder);
    EXPECT_NEAR(Frame.Meshes[0].Model.GetTranslation().X, 2000.0, 1e-3);
    EXPECT_NEAR(Frame.Meshes[0].Model.GetTranslation().Z, 200.0, 1e-3);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.R, 0.5f);
    // The crown takes the first slot when it names none; an unknown shape draws as a cube.
    EXPECT_EQ(Frame.Meshes[1].Shape, EBasicShape::Sphere);
    EXPECT_NEAR(Frame.Meshes[1].Model.GetTranslation().Z, 650.0, 1e-3);
    EXPECT_FLOAT_EQ(Frame.Meshes[1].Color.G, 1.f);
    EXPECT_EQ(Frame.Meshes[2].Shape, EBasicShape::Cube);
    EXPECT_FLOAT_EQ(Frame.Meshes[2].Color.R, 0.5f);
}

TEST(WindowScene, InstancesTakeTheirOwnColourWhenTheMaterialAsks)
{
    FPlayTest Play;
    UInstancedStaticMeshComponent* Leaves = nullptr;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            AActor* Host = World.SpawnActor<AActor>(FVector(1000, 0, 0), FRotator(0, 0, 0));
            Leaves = NewObject<UInstancedStaticMeshComponent>(Host, FName(TEXT("Leaves")));
            Host->SetRootComponent(Leaves);
            Leaves->RegisterComponent();
            Leaves->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/AutumnLeaves/SM_AutumnLeaf_A.SM_AutumnLeaf_A")));
            Leaves->SetNumCustomDataFloats(3);
            Leaves->AddInstance(FTransform(FVector(0, 0, 0)));
            // The three custom floats are read as red, green and blue.
            Leaves->SetCustomData(0, {0.9f, 0.3f, 0.1f});
        });
    Play.Step(2);
    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    ASSERT_EQ(Frame.Meshes.Num(), 1);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.R, 0.9f);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.G, 0.3f);

    // Without the material's say-so the custom data means something else: the material's colour shows.
    Leaves->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/M_TestLeaf")));
    FSceneCollector::Collect(Play.World(), Frame);
    ASSERT_EQ(Frame.Meshes.Num(), 1);
    // The instance still carries its 0.9 and 0.3, so 0 red and full green can only come from the
    // new material.
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.R, 0.f);
    EXPECT_FLOAT_EQ(Frame.Meshes[0].Color.G, 1.f);
}

TEST(WindowScene, SkyDarkensAsTheSunSets)
{
    const FLinearColor Rayleigh(0.175f, 0.41f, 1.f, 1.f), White(1.f, 1.f, 1.f, 1.f);
    // The first argument is the sun's height above the horizon in radians; a negative one puts it
    // below.
    const FLinearColor Noon = FSceneCollector::SkyColorForSun(FMath::DegreesToRadians(60.0), Rayleigh, White);
    const FLinearColor Dusk = FSceneCollector::SkyColorForSun(FMath::DegreesToRadians(2.0), Rayleigh, White);
    const FLinearColor Night = FSceneCollector::SkyColorForSun(FMath::DegreesToRadians(-30.0), Rayleigh, White);
    EXPECT_GT(Noon.B, Noon.R);
    EXPECT_GT(Dusk.R, Noon.R);
    EXPECT_LT(Night.R + Night.G + Night.B, 0.3f * (Noon.R + Noon.G + Noon.B));
}

TEST(WindowScene, EachMeshIsShadedByTheLocalLightsWhoseRadiusReachesIt)
{
    // Nine lights along X, 10 m apart, each reaching 4 m: the ninth is past what the shader holds.
    FSceneFrame Frame;
    for (int32 I = 0; I < 9; ++I)
    {
        // The reference points into the array and is good only until the next light is added,
        // which may move the storage.
        FSceneLocalLight& Light = Frame.LocalLights.AddDefaulted_GetRef();
        Light.Position = FVector(1000.0 * I, 0, 0);
        Light.Radius = 400.f;
    }
    struct FCase
    {
        FVector Center;
        float Radius;
        TArray<int32> Lights;
    };
    // A light counts when the distance between centres is at most 400 plus the mesh's radius. At X
    // 2500 both neighbours are 500 away: radius 60 reaches 460 and catches neither, radius 200
    // reaches 600 and catches both. In the rows at Y 500, 498 falls short and exactly 500 counts.
    const FCase Cases[] = {
        {FVector(2000, 0, 0), 10.f, {2}},               // under one lamp
        {FVector(2500, 0, 0), 60.f, {}},                // between two, out of reach of both
        {FVector(2500, 0, 0), 200.f, {2, 3}},           // wide enough to catch both
        {FVector(2000, 500, 0), 98.f, {}},              // two centimetres short of the radius
        {FVector(2000, 500, 0), 100.f, {2}},            // touching it
        {FVector(4000, 0, 0), 100000.f, {0, 1, 2, 3, 4, 5, 6, 7}},  // the ground: all eight, never the ninth
        {FVector(8000, 0, 0), 10.f, {}},                // only the ninth, which is not drawn
    };
    for (const FCase& Case : Cases)
    {
        FSceneMeshDraw Mesh;
        Mesh.BoundsCenter = Case.Center;
        Mesh.BoundsRadius = Case.Radius;
        int32 Count = -1, List = -1;
        FWorldRenderer::ReachingLights(Frame, Mesh, Count, List);
        TArray<int32> Got;
        // List packs one light index into every three bits, lowest first: lights 2 and 3 are 2 + 3
        // * 8 = 26, where 26 & 7 is 2 and 26 >> 3 is 3. Three bits hold 0 to 7, so the ninth
        // light's index, 8, could not be stored.
        for (int32 K = 0; K < Count; ++K) Got.Add((List >> (3 * K)) & 7);
        EXPECT_EQ(Got, Case.Lights) << Case.Center.X << ", " << Case.Center.Y << " radius " << Case.Radius;
    }
}

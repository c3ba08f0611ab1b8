// The town's own models and pictures: every mesh the manifests name has geometry inside its bounds, every
// texture has pixels, every material names textures that exist; a spline mesh bends along its segment;
// an image widget shows its texture's pixels, glyphs keep blank room round them in the font atlas, and a
// mesh in the sun casts a shadow on the ground. The display tests skip when no display can be opened.
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstance.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/Window/SceneCollector.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/Window/FontAtlas.h"
#include "Engine/Window/MeshGeometry.h"
#include "Engine/Window/MeshGeometryCache.h"
#include "Engine/Window/SdlWindowBackend.h"
#include "Engine/Window/TextureCache.h"
#include "Engine/Window/TrueTypeFontMeasure.h"
#include "Support/PlayTest.h"
#include "Window/WindowBackendTest.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{
bool HasPixels(const FString& File, int32* OutColours = nullptr)
{
    int32 W = 0, H = 0;
    TArray<uint8> Pixels;
    if (!FTextureCache::DecodePng(File, W, H, Pixels) || W <= 0 || H <= 0) return false;
    std::set<uint32> Colours;
    for (int32 I = 0; I + 3 < Pixels.Num(); I += 4)
        Colours.insert(uint32(Pixels[I]) << 24 | uint32(Pixels[I + 1]) << 16 | uint32(Pixels[I + 2]) << 8 | Pixels[I + 3]);
    if (OutColours) *OutColours = int32(Colours.size());
    return true;
}
} // namespace

TEST(ModelContent, EveryMeshTextureAndMaterialOfTheManifestsHasItsFiles)
{
    FAssetManifest& Manifest = FAssetManifest::Get();
    int32 Meshes = 0;
    for (const FString& Path : Manifest.GetAssetPaths(TEXT("Meshes")))
    {
        // The tests' own content keeps its stand-in shapes on purpose; engine paths are built in.
        if (!Path.StartsWith(TEXT("/Game/")) || Path.StartsWith(TEXT("/Game/Test/"))) continue;
        const UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *Path);
        ASSERT_NE(Mesh, nullptr) << *Path;
        FMeshGeometry Geometry;
        FString Error;
        ASSERT_TRUE(FMeshGeometry::LoadObj(Mesh->GeometryFile, Geometry, &Error)) << *Path << ": " << *Error;
        ++Meshes;
        if (Mesh->Bounds.IsValid)
        {
            const FBox Slack(Mesh->Bounds.Min - FVector(0.06), Mesh->Bounds.Max + FVector(0.06));
            EXPECT_TRUE(Slack.IsInsideOrOn(Geometry.Bounds.Min) && Slack.IsInsideOrOn(Geometry.Bounds.Max))
                << *Path << " reaches out of its bounds";
        }
        for (const FMeshSection& Section : Geometry.Sections)
            if (!Section.TextureFile.IsEmpty()) { EXPECT_TRUE(HasPixels(Section.TextureFile)) << *Path << ": " << *Section.TextureFile; }
    }
    EXPECT_GT(Meshes, 400);

    int32 Textures = 0;
    for (const FString& Path : Manifest.GetAssetPaths(TEXT("Textures")))
    {
        if (Path.StartsWith(TEXT("/Game/Test/"))) continue;
        const UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, *Path);
        ASSERT_NE(Texture, nullptr) << *Path;
        int32 Colours = 0;
        EXPECT_TRUE(HasPixels(Texture->SourceFile, &Colours)) << *Path;
        EXPECT_GT(Colours, 1) << *Path << " is one flat colour";
        ++Textures;
    }
    EXPECT_GT(Textures, 50);

    for (const FString& Path : Manifest.GetAssetPaths(TEXT("Materials")))
    {
        const UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, *Path);
        ASSERT_NE(Material, nullptr) << *Path;
        TArray<const UTexture*> Named;
        if (const UMaterial* Base = Cast<UMaterial>(Material))
            for (const auto& Pair : Base->TextureParameterDefaults) Named.Add(Pair.Value);
        if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Material))
            for (const auto& Pair : Instance->TextureParameterValues) Named.Add(Pair.Value);
        for (const UTexture* Texture : Named)
        {
            const UTexture2D* Texture2D = Cast<UTexture2D>(Texture);
            ASSERT_NE(Texture2D, nullptr) << *Path << " names a texture that is not there";
            EXPECT_TRUE(HasPixels(Texture2D->SourceFile)) << *Path;
        }
    }
}

// Each of the fleet's classes drives in a body of its own (its cab, load body and tools), drawn from its
// own geometry file.
TEST(ModelContent, EveryVehicleClassWearsABodyOfItsOwn)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    TMap<FString, FString> BodyOf;
    for (const auto& Entry : std::filesystem::directory_iterator(std::string(*FContentManager::GetContentDir()) + "Blueprints/Vans"))
    {
        const std::string File = Entry.path().filename().string();
        if (File.size() < 11 || File.substr(File.size() - 11) != ".class.json") continue;
        const FString Name(File.substr(0, File.size() - 11).c_str());
        UClass* Class = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *FString::Printf(TEXT("/Game/Blueprints/Vans/%s.%s_C"), *Name, *Name));
        ASSERT_NE(Class, nullptr) << *Name;
        const FTransform Where(FVector(BodyOf.Num() * 2000.0, 0, 100));
        const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(Class, &Where));
        ASSERT_NE(Van, nullptr) << *Name;
        const UStaticMesh* Body = Van->GetVanMesh() ? Van->GetVanMesh()->GetStaticMesh() : nullptr;
        ASSERT_NE(Body, nullptr) << *Name;
        EXPECT_TRUE(IFileManager::Get().FileExists(*Body->GeometryFile)) << *Name << ": " << *Body->GeometryFile;
        for (const auto& Pair : BodyOf) EXPECT_NE(Pair.Value, Body->GetPathName()) << *Name << " and " << *Pair.Key << " share a body";
        BodyOf.Add(Name, Body->GetPathName());
    }
    EXPECT_EQ(BodyOf.Num(), 24);
}

TEST(ModelContent, AMeshWhoseFileIsMissingKeepsItsStandInAndIsNamedOnce)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, FName(TEXT("SM_NoFile")));
    Mesh->SetBounds(FBox(FVector(-50, -50, 0), FVector(50, 50, 100)));
    Mesh->GeometryFile = FContentManager::GetContentDir() + TEXT("Meshes/NoSuchFolder/SM_NoFile.obj");
    const int32 Before = FContentLoaders::GetMissingFiles().Num();
    EXPECT_EQ(FMeshGeometryCache::Get().Find(Mesh), nullptr);
    EXPECT_EQ(FMeshGeometryCache::Get().Find(Mesh), nullptr);
    ASSERT_EQ(FContentLoaders::GetMissingFiles().Num(), Before + 1) << "named once";
    EXPECT_NE(FContentLoaders::GetMissingFiles().Last().Find(TEXT("SM_NoFile.obj")), INDEX_NONE);

    // In the scene it is still drawn: as the box of its bounds, in its tint.
    FPlayTest Play;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(FVector(2000, 0, 0), FRotator(0, 0, 0));
            Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
        });
    Play.Step(1);
    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    ASSERT_EQ(Frame.Meshes.Num(), 1);
    EXPECT_EQ(Frame.Meshes[0].Section, nullptr);
    EXPECT_EQ(Frame.Meshes[0].Shape, EBasicShape::Cube);
}

TEST(ModelContent, ASplineMeshLaysTheRoadAlongItsCurve)
{
    const UStaticMesh* Road = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Roads/SM_Road_Path.SM_Road_Path"));
    ASSERT_NE(Road, nullptr);
    FMeshGeometry Straight;
    ASSERT_TRUE(FMeshGeometry::LoadObj(Road->GeometryFile, Straight));
    // A quarter turn of 20 m radius: from the origin heading +X to (2000, 2000) heading +Y.
    FSplineMeshParams Params;
    Params.StartPos = FVector(0, 0, 0);
    Params.StartTangent = FVector(3000, 0, 0);
    Params.EndPos = FVector(2000, 2000, 0);
    Params.EndTangent = FVector(0, 3000, 0);
    FMeshGeometry Bent;
    FMeshGeometry::Bend(Straight, Params, 0, FVector(0, 0, 1), Bent);
    ASSERT_EQ(Bent.Sections.Num(), Straight.Sections.Num());
    const double HalfWidth = Road->Bounds.Max.Y;
    float MaxU = 0.f;
    for (const FMeshSection& Section : Bent.Sections)
        for (int32 I = 0; I < Section.Vertices.Num(); I += FMeshGeometry::FloatsPerVertex)
        {
            const FVector P(Section.Vertices[I], Section.Vertices[I + 1], Section.Vertices[I + 2]);
            // Every point is within the road's half width of the curve's ends' span, and its surface still faces up.
            EXPECT_GT(P.X, -HalfWidth - 1.0);
            EXPECT_LT(P.X, 2000.0 + HalfWidth + 1.0);
            EXPECT_GT(P.Y, -HalfWidth - 1.0);
            EXPECT_LT(P.Y, 2000.0 + HalfWidth + 1.0);
            MaxU = FMath::Max(MaxU, Section.Vertices[I + 6]);
        }
    // The end of the piece lies across the road at the segment's end: X spans the width round 2000.
    EXPECT_NEAR(Bent.Bounds.Max.Y, 2000.0, 1.0);
    EXPECT_GT(Bent.Bounds.Max.X, 2000.0 + HalfWidth * 0.9);
    // Markings keep their length: the texture repeats along the 28 m chord, not once over it.
    EXPECT_GT(MaxU, 3.f);
}

namespace
{
class ModelWindowTest : public FWindowBackendTest
{
};
} // namespace

TEST_F(ModelWindowTest, AnImageShowsItsTexturesPixels)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UUserWidget* Screen = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), UUserWidget::StaticClass());
    UImage* Icon = Screen->WidgetTree->ConstructWidget<UImage>();
    Icon->SetBrushFromTexture(LoadObject<UTexture2D>(nullptr, TEXT("/Game/UI/WasteIcons/T_WasteIcon_Glass.T_WasteIcon_Glass")), true);
    Screen->WidgetTree->RootWidget = Icon;
    Screen->AddToViewport();
    Backend->PumpEvents();
    Play.Step(1);
    Backend->Present(Play.World());
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    Backend->ReadFrame(Pixels, W, H);
    // The glass icon: a green badge with a white bottle and rim, not one flat tint.
    int32 Green = 0, White = 0;
    for (const FColor& C : Pixels)
    {
        if (C.G > 120 && C.R < 80 && C.B < 120) ++Green;
        if (C.R > 220 && C.G > 220 && C.B > 220) ++White;
    }
    EXPECT_GT(Green, 500);
    EXPECT_GT(White, 200);
}

TEST_F(ModelWindowTest, EveryGlyphKeepsBlankRoomRoundItInTheAtlas)
{
    FTrueTypeFontMeasure Fonts;
    ASSERT_TRUE(Fonts.Load());
    FFontAtlas Atlas;
    ASSERT_TRUE(Atlas.Init());
    struct FRect
    {
        int32 X0, Y0, X1, Y1;
    };
    TArray<FRect> Rects;
    for (const FSlateFontInfo& Info : {FSlateFontInfo(nullptr, 12.f, FName(TEXT("Regular"))), FSlateFontInfo(nullptr, 24.f, FName(TEXT("Bold")))})
    {
        const FTrueTypeFont& Font = Fonts.FontFor(Info);
        for (int32 EmPx : {13, 31})
            for (uint32 Code = 33; Code < 383; ++Code)
            {
                const FAtlasGlyph& G = Atlas.Find(Font, EmPx, Code);
                if (G.Width <= 0) continue;
                Rects.Add({int32(std::lround(G.U0 * FFontAtlas::Size)), int32(std::lround(G.V0 * FFontAtlas::Size)),
                           int32(std::lround(G.U1 * FFontAtlas::Size)), int32(std::lround(G.V1 * FFontAtlas::Size))});
            }
    }
    ASSERT_GT(Rects.Num(), 1000);
    // Sampling reaches at most a texel past a glyph's box: no other glyph may sit that close.
    const int32 Room = FFontAtlas::Padding * 2;
    int32 Crowded = 0;
    for (int32 A = 0; A < Rects.Num(); ++A)
        for (int32 B = A + 1; B < Rects.Num(); ++B)
        {
            const FRect &P = Rects[A], &Q = Rects[B];
            if (P.X0 < Q.X1 + Room && Q.X0 < P.X1 + Room && P.Y0 < Q.Y1 + Room && Q.Y0 < P.Y1 + Room) ++Crowded;
        }
    EXPECT_EQ(Crowded, 0);
}

TEST_F(ModelWindowTest, AMeshInTheSunCastsAShadowOnTheGround)
{
    FPlayTest Play;
    // The sun shines from the left of the view, so the shadow falls to the right, in sight.
    const FRotator Sun(-40, 90, 0);
    Play.OpenBuiltLevel([&](UWorld& World) { World.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), Sun); });
    Play.Step(1);
    FSceneFrame Scene;
    FSceneCollector::Collect(Play.World(), Scene);
    const FVector Ahead = Scene.View.Location + Scene.View.Rotation.RotateVector(FVector(1500, 0, 0));
    // The ground 4 m under the camera's line of sight, seen from above.
    const FVector Ground = Ahead - FVector(0, 0, 400);
    AStaticMeshActor* Floor = Play.World()->SpawnActor<AStaticMeshActor>(Ground, FRotator(0, 0, 0));
    Floor->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Plane.Plane")));
    Floor->SetActorScale3D(FVector(60, 60, 1));
    AStaticMeshActor* Box = Play.World()->SpawnActor<AStaticMeshActor>(Ground + FVector(0, 0, 150), FRotator(0, 0, 0));
    Box->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Box->SetActorScale3D(FVector(1, 1, 3));
    Backend->PumpEvents();
    Play.Step(1);
    Backend->Present(Play.World());
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    Backend->ReadFrame(Pixels, W, H);
    FSceneCollector::Collect(Play.World(), Scene);
    ASSERT_TRUE(Scene.bSunShadows);
    // The shadow of the box's top lies down the sun's rays from it; lit ground lies the other way.
    const FVector Down = Sun.RotateVector(FVector(1, 0, 0)).GetSafeNormal();
    const FVector Top = Ground + FVector(0, 0, 250);
    const FVector Tip = Top + Down * ((Top.Z - Ground.Z) / -Down.Z);
    const FVector Shade = Ground + (Tip - Ground) * 0.6;
    const FVector Lit = Ground - FVector(Down.X, Down.Y, 0).GetSafeNormal() * 400.0;
    FVector2D ShadeAt, LitAt;
    const FVector2D Size(W, H);
    ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(Scene.View, Size, Shade, ShadeAt));
    ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(Scene.View, Size, Lit, LitAt));
    auto Luma = [&](const FVector2D& P)
    {
        const FColor C = Pixels[size_t(FMath::Clamp(int32(P.Y), 0, H - 1)) * W + size_t(FMath::Clamp(int32(P.X), 0, W - 1))];
        return 0.3 * C.R + 0.59 * C.G + 0.11 * C.B;
    };
    EXPECT_LT(Luma(ShadeAt), Luma(LitAt) * 0.8) << "shadow at " << ShadeAt.X << "," << ShadeAt.Y << ", lit at " << LitAt.X << "," << LitAt.Y;
}

TEST_F(ModelWindowTest, TheTownAtTheStartShowsTheVanAgainstTheGroundWithItsOwnOutlineAndTheRoadsAndBinsApart)
{
    // The town as a new game opens it, drawn in this window at frame 120.
    const int32 FilesBefore = FContentLoaders::GetMissingFiles().Num();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(119);
    Backend->PumpEvents();
    Play.Step(1);
    Backend->Present(Play.World());
    EXPECT_EQ(FContentLoaders::GetMissingContentCount(), 0) << (FContentLoaders::GetMissingContent().IsEmpty() ? std::string() : FContentLoaders::GetMissingContent()[0].Std());
    EXPECT_EQ(FContentLoaders::GetMissingFiles().Num(), FilesBefore) << FContentLoaders::GetMissingFiles().Last().Std();
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    Backend->ReadFrame(Pixels, W, H);
    FSceneFrame Scene;
    FSceneCollector::Collect(Play.World(), Scene);
    const FVector2D Size(W, H);
    auto PixelAt = [&](const FVector& World, FColor& Out)
    {
        FVector2D At;
        if (!FViewProjection::ProjectWorldToScreen(Scene.View, Size, World, At) || At.X < 0 || At.Y < 0 || At.X >= W || At.Y >= H) return false;
        Out = Pixels[size_t(At.Y) * W + size_t(At.X)];
        return true;
    };
    auto Differ = [](const FColor& A, const FColor& B) { return std::abs(A.R - B.R) + std::abs(A.G - B.G) + std::abs(A.B - B.B) > 36; };

    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    const FVector VanAt = Van->GetActorLocation();
    // The open ground beside the van, away from its shadow: the side the sun is on.
    const FVector Sunward = FVector(Scene.SunDirection.X, Scene.SunDirection.Y, 0).GetSafeNormal();
    FColor Ground, VanColour;
    ASSERT_TRUE(PixelAt(FVector(VanAt.X, VanAt.Y, 2.0) + Sunward * 450.0, Ground));
    FBox VanBox;
    for (UActorComponent* Component : Van->GetComponents())
        if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
            if (Mesh->GetStaticMesh() && Mesh->IsVisible() && Mesh->GetStaticMesh()->Bounds.IsValid)
                VanBox += Mesh->GetStaticMesh()->Bounds.TransformBy(Mesh->GetComponentTransform());
    ASSERT_TRUE(VanBox.IsValid);
    ASSERT_TRUE(PixelAt(VanBox.GetCenter(), VanColour));
    EXPECT_TRUE(Differ(VanColour, Ground)) << "the van against the ground";

    // The van's outline is its own, not its bounds' rectangle: part of that rectangle is ground.
    FBox2D Rect;
    for (int32 I = 0; I < 8; ++I)
    {
        const FVector Corner((I & 1) ? VanBox.Max.X : VanBox.Min.X, (I & 2) ? VanBox.Max.Y : VanBox.Min.Y, (I & 4) ? VanBox.Max.Z : VanBox.Min.Z);
        FVector2D At;
        if (FViewProjection::ProjectWorldToScreen(Scene.View, Size, Corner, At)) Rect += At;
    }
    ASSERT_TRUE(Rect.bIsValid);
    int32 Inside = 0, Background = 0;
    for (int32 Y = FMath::Max(0, int32(Rect.Min.Y)); Y < FMath::Min(H, int32(Rect.Max.Y)); ++Y)
        for (int32 X = FMath::Max(0, int32(Rect.Min.X)); X < FMath::Min(W, int32(Rect.Max.X)); ++X)
        {
            ++Inside;
            const FColor& C = Pixels[size_t(Y) * W + X];
            Background += !Differ(C, Ground) || (C.B > C.R + 40 && C.B > 150) ? 1 : 0;
        }
    ASSERT_GT(Inside, 1000);
    EXPECT_GT(Background, Inside / 20) << "ground or sky shows inside the van's rectangle";
    EXPECT_LT(Background, Inside * 3 / 4);

    // Roads and bins in sight are apart from the ground and the van.
    int32 Roads = 0, Bins = 0;
    for (TActorIterator<AActor> It(Play.World()); It; ++It)
        for (UActorComponent* Component : It->GetComponents())
            if (const USplineMeshComponent* Road = Cast<USplineMeshComponent>(Component))
                for (int32 K = 1; K < 10 && Roads < 5; ++K)
                {
                    const FVector At = Road->GetComponentTransform().TransformPosition(Road->EvaluatePosition(K / 10.f)) + FVector(0, 0, 3);
                    FColor C;
                    // The centre line is painted: a little to one side is the asphalt.
                    const FVector Side = FVector(0, 0, 1) ^ Road->GetComponentTransform().TransformVector(Road->EvaluateTangent(K / 10.f)).GetSafeNormal();
                    if (FVector::Dist(At, Scene.View.Location) < 16000.0 && PixelAt(At + Side * 200.0, C))
                    {
                        EXPECT_TRUE(Differ(C, Ground)) << "road against the ground";
                        ++Roads;
                    }
                }
    for (TActorIterator<ACollectibleItem> It(Play.World()); It; ++It)
    {
        FColor C;
        // The bins near enough to stand clear of whatever lies between (the yard's, by the start).
        if (It->bIsBin && FVector::Dist(It->GetActorLocation(), Scene.View.Location) < 6000.0 && PixelAt(It->GetActorLocation(), C))
        {
            EXPECT_TRUE(Differ(C, Ground) && Differ(C, VanColour)) << "bin " << *It->GetName();
            ++Bins;
        }
    }
    EXPECT_GT(Roads, 0) << "the roads round the start are in sight";
    EXPECT_GT(Bins, 0) << "a bin is in sight of the start";

    // The game as a player starts it, in a window of its own with a fresh Saved folder, shoots the same
    // picture at frame 120: the yard's bins stand apart from the yard's asphalt and the van.
    char SavedDir[] = "/tmp/kp-town-shot-XXXXXX";
    ASSERT_NE(mkdtemp(SavedDir), nullptr);
    const FString Shot = FString(SavedDir) + TEXT("/Start.png");
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -ResX=1280 -ResY=720 -Frames=120 -ScreenshotAt=120 -ScreenshotFile=%s ")
                                                TEXT("-MaxFPS=0 -NoVSync -NoSound < /dev/null > /dev/null 2>&1"),
                                            SavedDir, KP_GAME_EXECUTABLE, *Shot);
    ASSERT_EQ(std::system(*Command), 0);
    TArray<FColor> Game;
    int32 GW = 0, GH = 0;
    ASSERT_TRUE(ReadWindowTestPng(Shot, Game, GW, GH));
    ASSERT_EQ(GW, W);
    ASSERT_EQ(GH, H);
    auto GameAt = [&](const FVector& World, FColor& Out)
    {
        FVector2D At;
        if (!FViewProjection::ProjectWorldToScreen(Scene.View, Size, World, At) || At.X < 0 || At.Y < 0 || At.X >= W || At.Y >= H) return false;
        Out = Game[size_t(At.Y) * W + size_t(At.X)];
        return true;
    };
    FColor GameGround, GameVan;
    ASSERT_TRUE(GameAt(FVector(VanAt.X, VanAt.Y, 2.0) + Sunward * 450.0, GameGround));
    ASSERT_TRUE(GameAt(VanBox.GetCenter(), GameVan));
    EXPECT_TRUE(Differ(GameVan, GameGround)) << "the van against the yard";
    int32 YardBins = 0;
    for (TActorIterator<ACollectibleItem> It(Play.World()); It; ++It)
    {
        FColor C;
        if (It->GetName().StartsWith(TEXT("Bin_Yard")) && GameAt(It->GetActorLocation(), C))
        {
            EXPECT_TRUE(Differ(C, GameGround) && Differ(C, GameVan)) << "bin " << *It->GetName() << " in the game's own screenshot";
            ++YardBins;
        }
    }
    EXPECT_EQ(YardBins, 3) << "the yard's two wheelie bins and its litter bin";
    std::filesystem::remove_all(SavedDir);
    std::printf("[ town ] roads sampled %d, bins %d\n", Roads, Bins);
}

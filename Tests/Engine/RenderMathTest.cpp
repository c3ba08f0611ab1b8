// Spline, projection and PNG maths of the presentation layer.
#include "Engine/Render/PngWriter.h"
#include "Engine/Render/SplineCurves.h"
#include "Engine/Render/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <zlib.h>

namespace
{
// Each point goes in with key 0, while the tests below treat keys as point indices, so curves are
// usable only after UpdateSpline has run.
FSplineCurves MakeCurves(std::initializer_list<FVector> Points, ESplinePointType::Type Type = ESplinePointType::Curve, bool bLoop = false)
{
    FSplineCurves C;
    for (const FVector& P : Points)
        C.Points.Add(FSplinePoint(0.f, P, Type));
    // Set before UpdateSpline so that the rebuild sees the closing segment; the square below
    // expects a length of 400, not 300.
    C.bClosedLoop = bLoop;
    C.UpdateSpline();
    return C;
}

// A quarter circle of radius R about the origin from (R, 0) to (0, R), as one Hermite segment with the
// usual circle-fitting tangent length (deviation from the true circle is below 0.03 %).
FSplineCurves QuarterCircle(double R)
{
    // A Bezier handle for a quarter circle is 4/3 * (sqrt(2) - 1) * R, and a Hermite tangent is
    // three times the handle. For R = 1000 that gives about 1656.85.
    const double K = 4.0 * (std::sqrt(2.0) - 1.0) / 3.0 * 3.0 * R;
    FSplineCurves C;
    C.Points.Add(FSplinePoint(0.f, FVector(R, 0, 0), FVector(0, K, 0), FVector(0, K, 0)));
    C.Points.Add(FSplinePoint(1.f, FVector(0, R, 0), FVector(-K, 0, 0), FVector(-K, 0, 0)));
    C.UpdateSpline();
    return C;
}
} // namespace

TEST(RenderSpline, StraightSplineIsEvenlyPaced)
{
    const FSplineCurves C = MakeCurves({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(2000, 0, 0)});
    EXPECT_NEAR(C.GetSplineLength(), 2000.0, 0.01);
    // The distances cover both ends, the join at 1000, a point just before it and one inside the
    // second segment.
    for (double D : {0.0, 250.0, 999.0, 1000.0, 1730.0, 2000.0})
    {
        const float Key = C.GetInputKeyAtDistance(float(D));
        EXPECT_TRUE(C.EvalPosition(Key).Equals(FVector(D, 0, 0), 0.05)) << D;
        // Normalised because the derivative's length depends on the parameterisation.
        // GetSafeNormal returns zero for a tiny vector, so the tangents at both ends must not
        // vanish either.
        EXPECT_TRUE(C.EvalDerivative(Key).GetSafeNormal().Equals(FVector(1, 0, 0), 1e-4)) << D;
    }
    // Past either end clamps to the end points.
    EXPECT_TRUE(C.EvalPosition(C.GetInputKeyAtDistance(-50.f)).Equals(FVector(0, 0, 0), 0.01));
    EXPECT_TRUE(C.EvalPosition(C.GetInputKeyAtDistance(5000.f)).Equals(FVector(2000, 0, 0), 0.01));
    EXPECT_NEAR(C.GetDistanceAtPoint(1), 1000.0, 0.01);
}

TEST(RenderSpline, CurvedSplineMatchesCircleArc)
{
    const double R = 1000.0;
    const FSplineCurves C = QuarterCircle(R);
    EXPECT_NEAR(C.GetSplineLength(), UE_DOUBLE_PI * R / 2.0, 2.0);
    // A third of the way along the arc is at 30 degrees, heading along the circle's tangent.
    const float Key = C.GetInputKeyAtDistance(float(UE_DOUBLE_PI * R / 6.0));
    const double A = UE_DOUBLE_PI / 6.0;
    // For R = 1000 the expected point is about (866, 500). The tolerance of 3 leaves room for the
    // fit and for the distance lookup.
    EXPECT_TRUE(C.EvalPosition(Key).Equals(FVector(R * std::cos(A), R * std::sin(A), 0), 3.0)) << *C.EvalPosition(Key).ToString();
    EXPECT_TRUE(C.EvalDerivative(Key).GetSafeNormal().Equals(FVector(-std::sin(A), std::cos(A), 0), 0.01));
    // Distance and key lookups invert each other.
    EXPECT_NEAR(C.GetDistanceAtInputKey(Key), UE_DOUBLE_PI * R / 6.0, 0.05);
    // The closest key to a point outside the arc at 60 degrees lands on the arc at 60 degrees.
    const double B = UE_DOUBLE_PI / 3.0;
    // The query point lies at radius 1300, about (650, 1126). The nearest point of a circle lies
    // on the same ray from the centre, here (500, 866).
    const float Closest = C.FindInputKeyClosestTo(FVector(1.3 * R * std::cos(B), 1.3 * R * std::sin(B), 0));
    EXPECT_TRUE(C.EvalPosition(Closest).Equals(FVector(R * std::cos(B), R * std::sin(B), 0), 3.0));
}

TEST(RenderSpline, ClosedLinearLoopAndDegenerateSplines)
{
    const FSplineCurves Square =
        MakeCurves({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0)}, ESplinePointType::Linear, true);
    EXPECT_EQ(Square.NumSegments(), 4);
    EXPECT_NEAR(Square.GetSplineLength(), 400.0, 1e-3);
    // Three sides use up 300, so 350 is halfway down the closing side from (0, 100) to (0, 0). The
    // key 4.5 below wraps to 0.5, the middle of the first side.
    EXPECT_TRUE(Square.EvalPosition(Square.GetInputKeyAtDistance(350.f)).Equals(FVector(0, 50, 0), 1e-3));
    // Keys wrap round a loop.
    EXPECT_TRUE(Square.EvalPosition(4.5f).Equals(FVector(50, 0, 0), 1e-3));

    // With no points there is nothing to interpolate: length 0 and the zero vector. A single point
    // is returned for a key between points too, and its closest key is 0.
    const FSplineCurves Empty = MakeCurves({});
    EXPECT_EQ(Empty.GetSplineLength(), 0.f);
    EXPECT_EQ(Empty.EvalPosition(Empty.GetInputKeyAtDistance(10.f)), FVector::ZeroVector);
    const FSplineCurves Single = MakeCurves({FVector(5, 6, 7)});
    EXPECT_EQ(Single.GetSplineLength(), 0.f);
    EXPECT_EQ(Single.EvalPosition(0.7f), FVector(5, 6, 7));
    EXPECT_EQ(Single.FindInputKeyClosestTo(FVector(100, 0, 0)), 0.f);
}

TEST(RenderProjection, WorldPointsLandWhereTheCameraMathsSays)
{
    FMinimalViewInfo View;
    View.Location = FVector(0, 0, 0);
    View.Rotation = FRotator(0, 0, 0);
    View.FOV = 90.f;
    const FVector2D Size(1920, 1080);
    // Screen is also the expected output when projection fails, which is (0, 0) in those rows.
    struct FCase
    {
        FVector World;
        bool bOnScreen;
        FVector2D Screen;
    };
    // With a 90 degree horizontal field, 1 unit sideways per unit ahead is the screen's edge (960 px).
    const FCase Cases[] = {
        {FVector(1000, 0, 0), true, FVector2D(960, 540)},
        {FVector(1000, 1000, 0), true, FVector2D(1920, 540)},
        {FVector(1000, -500, 0), true, FVector2D(480, 540)},
        {FVector(1000, 0, 500), true, FVector2D(960, 60)},
        {FVector(2000, 0, -1000), true, FVector2D(960, 1020)},
        {FVector(-10, 0, 0), false, FVector2D(0, 0)},
        {FVector(0, 300, 0), false, FVector2D(0, 0)},
    };
    for (const FCase& Case : Cases)
    {
        // Starts at (-1, -1) so the failing cases prove that the output is overwritten with zero,
        // not left alone.
        FVector2D Screen(-1, -1);
        EXPECT_EQ(FViewProjection::ProjectWorldToScreen(View, Size, Case.World, Screen), Case.bOnScreen) << *Case.World.ToString();
        EXPECT_TRUE(Screen.Equals(Case.Screen, 1e-6)) << *Case.World.ToString();
    }

    // A camera turned right by 90 degrees and raised looks along +Y; a narrower field magnifies.
    View.Location = FVector(0, 0, 200);
    View.Rotation = FRotator(0, 90, 0);
    View.FOV = 60.f;
    FVector2D Screen;
    ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(View, Size, FVector(100, 1000, 200), Screen));
    // Facing +Y, the camera's right is -X, so the point is 100 to the left at depth 1000. Half of
    // 60 degrees gives a scale of 960 / tan(30), about 1662.8 px, and X is about 793.7.
    EXPECT_NEAR(Screen.X, 960.0 - 0.1 * 960.0 / std::tan(UE_DOUBLE_PI / 6.0), 1e-6);
    EXPECT_NEAR(Screen.Y, 540.0, 1e-6);
}

TEST(RenderProjection, DeprojectInvertsProjectAndStartsOnTheNearPlane)
{
    FMinimalViewInfo View;
    View.Location = FVector(100, -200, 300);
    View.Rotation = FRotator(-20, 35, 0);
    View.FOV = 75.f;
    const FVector2D Size(1280, 720);
    for (const FVector2D& Pixel : {FVector2D(0, 0), FVector2D(640, 360), FVector2D(1200, 50), FVector2D(10, 700)})
    {
        FVector Origin, Direction;
        ASSERT_TRUE(FViewProjection::DeprojectScreenToWorld(View, Size, Pixel, Origin, Direction));
        EXPECT_NEAR(Direction.Size(), 1.0, 1e-9);
        // Unrotating the offset puts it in camera space, where X is depth. Testing X and not the
        // distance holds off-centre pixels to a flat near plane.
        EXPECT_NEAR(View.Rotation.UnrotateVector(Origin - View.Location).X, FViewProjection::NearClipPlane, 1e-6);
        FVector2D Back;
        // Each point along the ray must project back to the same pixel, so the 5000 is an
        // arbitrary depth.
        ASSERT_TRUE(FViewProjection::ProjectWorldToScreen(View, Size, Origin + Direction * 5000.0, Back));
        EXPECT_TRUE(Back.Equals(Pixel, 1e-6)) << *Pixel.ToString();
    }
    FVector Origin, Direction;
    // An empty viewport has no pixel scale, so the call must report failure.
    EXPECT_FALSE(FViewProjection::DeprojectScreenToWorld(View, FVector2D(0, 0), FVector2D(1, 1), Origin, Direction));
}

namespace
{
// PNG integers are big-endian. Each byte is widened before shifting, since a promoted int could
// overflow at 24 bits. The caller must make sure that At + 3 is inside the array.
uint32 ReadU32(const TArray<uint8>& B, size_t At)
{
    return uint32(B[At]) << 24 | uint32(B[At + 1]) << 16 | uint32(B[At + 2]) << 8 | uint32(B[At + 3]);
}
} // namespace

TEST(RenderPng, EncodesSignatureHeaderAndPixels)
{
    TArray<FColor> Pixels;
    // The four channels get different values, so swapped channels or pixels show up in the byte
    // checks below.
    for (int32 I = 0; I < 6; ++I)
        Pixels.Add(FColor(uint8(I * 40), uint8(255 - I), uint8(I), uint8(200 + I)));
    TArray<uint8> Png;
    ASSERT_TRUE(FPngWriter::Encode(3, 2, Pixels, Png));

    const uint8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 25 is the whole IHDR chunk: 4 bytes of length, 4 of type, 13 of data and 4 of CRC.
    ASSERT_GT(Png.Num(), 8 + 25);
    EXPECT_EQ(std::memcmp(Png.data(), Signature, 8), 0);
    EXPECT_EQ(ReadU32(Png, 8), 13u);
    EXPECT_EQ(std::memcmp(Png.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(ReadU32(Png, 16), 3u);
    EXPECT_EQ(ReadU32(Png, 20), 2u);
    // Bit depth 8 and colour type 6 mean RGBA with one byte per channel.
    EXPECT_EQ(Png[24], 8);
    EXPECT_EQ(Png[25], 6);
    // A chunk's CRC covers type and data but not the length: 4 + 13 = 17 bytes from offset 12,
    // with the CRC stored right after them at 29.
    EXPECT_EQ(ReadU32(Png, 29), uint32(crc32(0, Png.data() + 12, 17)));

    // The IDAT chunk inflates back to the filtered rows.
    const size_t IdatAt = 33;
    ASSERT_EQ(std::memcmp(Png.data() + IdatAt + 4, "IDAT", 4), 0);
    const uint32 IdatSize = ReadU32(Png, IdatAt);
    // Each row is one filter byte plus 3 pixels of 4 bytes, so two rows take 26 bytes.
    std::vector<uint8> Raw(2 * (3 * 4 + 1));
    // uncompress reads this as the buffer's capacity and overwrites it with the size produced.
    uLongf RawSize = uLongf(Raw.size());
    ASSERT_EQ(uncompress(Raw.data(), &RawSize, Png.data() + IdatAt + 8, IdatSize), Z_OK);
    ASSERT_EQ(RawSize, Raw.size());
    EXPECT_EQ(Raw[0], 0);
    EXPECT_EQ(Raw[13], 0);
    // Row 1 starts at 13, its filter byte takes one and two pixels take 8, so offset 22 is the red
    // of pixel 5.
    EXPECT_EQ(Raw[13 + 1 + 4 * 2 + 0], Pixels[5].R);
    EXPECT_EQ(Raw[13 + 1 + 4 * 2 + 3], Pixels[5].A);
    // IEND has no data, so the file ends with 4 bytes of type and 4 of CRC.
    EXPECT_EQ(std::memcmp(Png.data() + Png.Num() - 8, "IEND", 4), 0);

    // Six pixels cannot fill 3 x 3. The 0 x 0 image is refused although its pixel count matches.
    EXPECT_FALSE(FPngWriter::Encode(3, 3, Pixels, Png));
    EXPECT_FALSE(FPngWriter::Encode(0, 0, TArray<FColor>(), Png));
}

TEST(RenderPng, WritesFileMakingItsFolder)
{
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "kp_render_png_test" / "nested";
    // Removing the parent leaves both folder levels missing, so WriteFile has to create the whole
    // path.
    std::filesystem::remove_all(Dir.parent_path());
    const FString File = FString((Dir / "shot.png").string().c_str());
    TArray<FColor> Pixels;
    Pixels.SetNum(16 * 9);
    ASSERT_TRUE(FPngWriter::WriteFile(File, 16, 9, Pixels));
    // More than 33 bytes means that something follows the signature and the IHDR chunk.
    EXPECT_GT(std::filesystem::file_size((Dir / "shot.png")), 33u);
    std::filesystem::remove_all(Dir.parent_path());
}

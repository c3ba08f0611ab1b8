/*
 * Builds and applies 4 x 4 matrices that multiply column vectors: translation sits in column 3,
 * and in A * B the right-hand matrix acts first. Each builder starts from the identity a new
 * matrix holds and writes its own entries over it. A model matrix from FromTransform therefore
 * goes to the right of a ViewProjection or Orthographic one, and TransformPoint repeats on the CPU
 * the divide by W that the GPU does after the vertex stage.
 */
#include "Engine/Window/GLMatrix.h"

#include "Engine/Core/Math/MathUtility.h"

FGLMatrix FGLMatrix::operator*(const FGLMatrix& B) const
{
    FGLMatrix R;
    for (int Row = 0; Row < 4; ++Row)
        for (int Col = 0; Col < 4; ++Col)
        {
            // Summing in double and rounding once on storing loses less than float partial sums
            // when translations are large.
            double Sum = 0.0;
            for (int K = 0; K < 4; ++K) Sum += double(At(Row, K)) * double(B.At(K, Col));
            R.At(Row, Col) = float(Sum);
        }
    return R;
}

FVector FGLMatrix::TransformPoint(const FVector& P, double* OutW) const
{
    double Out[4];
    for (int Row = 0; Row < 4; ++Row)
        Out[Row] = At(Row, 0) * P.X + At(Row, 1) * P.Y + At(Row, 2) * P.Z + At(Row, 3);
    if (OutW) *OutW = Out[3];
    // A W near zero would blow the divide up, so 1 takes its place. OutW still gets the raw W,
    // negative for a point behind a ViewProjection camera.
    const double W = std::abs(Out[3]) > 1e-12 ? Out[3] : 1.0;
    return FVector(Out[0] / W, Out[1] / W, Out[2] / W);
}

FGLMatrix FGLMatrix::FromTransform(const FTransform& Transform)
{
    FGLMatrix R;
    const FQuat Rotation = Transform.GetRotation();
    const FVector Scale = Transform.GetScale3D();
    // Each axis is scaled before it is rotated, so a scale of 2 on X makes column 0 twice the
    // rotated X axis.
    const FVector Axes[3] = {Rotation.RotateVector(FVector(Scale.X, 0, 0)), Rotation.RotateVector(FVector(0, Scale.Y, 0)),
                             Rotation.RotateVector(FVector(0, 0, Scale.Z))};
    for (int Col = 0; Col < 3; ++Col)
    {
        R.At(0, Col) = float(Axes[Col].X);
        R.At(1, Col) = float(Axes[Col].Y);
        R.At(2, Col) = float(Axes[Col].Z);
    }
    const FVector T = Transform.GetLocation();
    R.At(0, 3) = float(T.X);
    R.At(1, 3) = float(T.Y);
    R.At(2, 3) = float(T.Z);
    return R;
}

FGLMatrix FGLMatrix::FromScaleOffset(const FVector& Scale, const FVector& Offset)
{
    FGLMatrix R;
    R.At(0, 0) = float(Scale.X);
    R.At(1, 1) = float(Scale.Y);
    R.At(2, 2) = float(Scale.Z);
    R.At(0, 3) = float(Offset.X);
    R.At(1, 3) = float(Offset.Y);
    R.At(2, 3) = float(Offset.Z);
    return R;
}

FGLMatrix FGLMatrix::ViewProjection(const FMinimalViewInfo& View, double AspectRatio, double NearPlane, double FarPlane)
{
    // Camera space: forward, right and up of the view rotation; clip X from right, Y from up, W from
    // the forward distance, as the viewport projection of the gameplay code does.
    const FVector Forward = View.Rotation.RotateVector(FVector(1, 0, 0));
    const FVector Right = View.Rotation.RotateVector(FVector(0, 1, 0));
    const FVector Up = View.Rotation.RotateVector(FVector(0, 0, 1));
    // The clamp keeps the half angle off 0 and 90 degrees, where the cotangent below has no usable
    // value.
    const double Fov = FMath::Clamp(double(View.FOV), 0.001, 179.0);
    const double A = 1.0 / std::tan(FMath::DegreesToRadians(Fov) * 0.5);
    // The field of view is horizontal, so the aspect ratio enlarges only Y: 90 degrees at 16:9
    // gives A = 1 and B = 1.78.
    const double B = A * (AspectRatio > 0.0 ? AspectRatio : 1.0);
    // K1 and K2 send the near plane to depth -1 and the far plane to 1 after the divide. With
    // planes 10 and 1000, K1 = 1.0202 and K2 = -20.202, so distance 10 gives (10.202 - 20.202) /
    // 10 = -1. The planes must differ.
    const double K1 = (FarPlane + NearPlane) / (FarPlane - NearPlane);
    const double K2 = -2.0 * FarPlane * NearPlane / (FarPlane - NearPlane);
    const FVector& C = View.Location;
    FGLMatrix R;
    auto SetRow = [&R](int Row, const FVector& Axis, double Scale, double Constant)
    {
        R.At(Row, 0) = float(Axis.X * Scale);
        R.At(Row, 1) = float(Axis.Y * Scale);
        R.At(Row, 2) = float(Axis.Z * Scale);
        R.At(Row, 3) = float(Constant);
    };
    SetRow(0, Right, A, -A * FVector::DotProduct(Right, C));
    SetRow(1, Up, B, -B * FVector::DotProduct(Up, C));
    SetRow(2, Forward, K1, -K1 * FVector::DotProduct(Forward, C) + K2);
    SetRow(3, Forward, 1.0, -FVector::DotProduct(Forward, C));
    return R;
}

FGLMatrix FGLMatrix::Orthographic(const FVector& Forward, const FVector& Center, double HalfWidth, double HalfDepth, double Snap)
{
    const FVector F = Forward.GetSafeNormal();
    // Right comes from a cross product with the helper, which vanishes if the two are parallel, so
    // a nearly vertical view takes world X instead of Z.
    const FVector Helper = std::abs(F.Z) > 0.99 ? FVector(1, 0, 0) : FVector(0, 0, 1);
    FVector Right(Helper.Y * F.Z - Helper.Z * F.Y, Helper.Z * F.X - Helper.X * F.Z, Helper.X * F.Y - Helper.Y * F.X);
    Right = Right.GetSafeNormal();
    const FVector Up(F.Y * Right.Z - F.Z * Right.Y, F.Z * Right.X - F.X * Right.Z, F.X * Right.Y - F.Y * Right.X);
    double CR = FVector::DotProduct(Right, Center), CU = FVector::DotProduct(Up, Center);
    if (Snap > 0.0)
    {
        // Floor steps evenly across zero, where truncation would not: with Snap 0.5, 10.7 becomes
        // 10.5 and -0.3 becomes -0.5. Depth is left unsnapped.
        CR = std::floor(CR / Snap) * Snap;
        CU = std::floor(CU / Snap) * Snap;
    }
    const double CF = FVector::DotProduct(F, Center);
    FGLMatrix R;
    auto SetRow = [&R](int Row, const FVector& Axis, double Scale, double Constant)
    {
        R.At(Row, 0) = float(Axis.X * Scale);
        R.At(Row, 1) = float(Axis.Y * Scale);
        R.At(Row, 2) = float(Axis.Z * Scale);
        R.At(Row, 3) = float(Constant);
    };
    SetRow(0, Right, 1.0 / HalfWidth, -CR / HalfWidth);
    SetRow(1, Up, 1.0 / HalfWidth, -CU / HalfWidth);
    SetRow(2, F, 1.0 / HalfDepth, -CF / HalfDepth);
    R.At(3, 0) = R.At(3, 1) = R.At(3, 2) = 0.f;
    R.At(3, 3) = 1.f;
    return R;
}

FGLMatrix FGLMatrix::PixelOrtho(double Width, double Height)
{
    FGLMatrix R;
    R.At(0, 0) = float(2.0 / std::max(Width, 1.0));
    // The negative scale flips Y: pixel (0, 0) lands on (-1, 1) and (Width, Height) on (1, -1).
    // Sizes under 1 count as 1, so an empty viewport does not divide by zero.
    R.At(1, 1) = float(-2.0 / std::max(Height, 1.0));
    R.At(0, 3) = -1.f;
    R.At(1, 3) = 1.f;
    return R;
}

#pragma once
// A 4 x 4 float matrix in OpenGL's column-major order, built from the world's transforms and camera
// views (world X forward, Y right, Z up; centimetres).
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/CameraTypes.h"

struct FGLMatrix
{
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int Row, int Col) { return M[Col * 4 + Row]; }
    float At(int Row, int Col) const { return M[Col * 4 + Row]; }
    FGLMatrix operator*(const FGLMatrix& B) const;
    // The point after the matrix and the perspective divide (W is kept in OutW).
    FVector TransformPoint(const FVector& P, double* OutW = nullptr) const;
    FVector GetTranslation() const { return FVector(At(0, 3), At(1, 3), At(2, 3)); }

    // Translation x rotation x scale.
    static FGLMatrix FromTransform(const FTransform& Transform);
    static FGLMatrix FromScaleOffset(const FVector& Scale, const FVector& Offset);
    // World to clip space for a camera view (horizontal field of view) on a viewport of that aspect.
    static FGLMatrix ViewProjection(const FMinimalViewInfo& View, double AspectRatio, double NearPlane, double FarPlane);
    // A parallel projection looking along Forward at Center: HalfWidth across (square), HalfDepth each
    // way along the view (the sun's shadow map). Right and up are Snap-aligned so the picture does not
    // crawl as the centre moves: the centre is rounded to whole texels of that size.
    static FGLMatrix Orthographic(const FVector& Forward, const FVector& Center, double HalfWidth, double HalfDepth, double Snap = 0.0);
    // Viewport pixels (top-left origin, Y down) to clip space.
    static FGLMatrix PixelOrtho(double Width, double Height);
};

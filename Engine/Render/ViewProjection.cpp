/*
 * Converts between world points and viewport pixels with a pinhole model, in which one focal
 * length in pixels serves both axes. Projecting turns the point into camera space and divides by
 * depth; deprojecting undoes those steps to give a ray.
 */
#include "Engine/Render/ViewProjection.h"

#include "Engine/Core/Math/MathUtility.h"

namespace
{
// Pixels per unit of (sideways / forward) at the given horizontal field of view.
double FocalPixels(const FMinimalViewInfo& View, const FVector2D& ViewportSize)
{
    // Kept inside 0 to 180 degrees, where the half-angle tangent is positive and finite. At 90
    // degrees and 1920 pixels wide the result is 960 / tan(45) = 960.
    const double Fov = FMath::Clamp(double(View.FOV), 0.001, 179.0);
    return (ViewportSize.X * 0.5) / std::tan(FMath::DegreesToRadians(Fov) * 0.5);
}
} // namespace

bool FViewProjection::ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector2D& ViewportSize, const FVector& WorldLocation,
                                           FVector2D& OutScreen)
{
    OutScreen = FVector2D::ZeroVector;
    if (ViewportSize.X <= 0.0 || ViewportSize.Y <= 0.0)
        return false;
    const FVector Local = View.Rotation.UnrotateVector(WorldLocation - View.Location);
    if (Local.X <= UE_KINDA_SMALL_NUMBER)
        return false;
    const double Focal = FocalPixels(View, ViewportSize);
    // With a focal length of 960 on 1920 x 1080, a local point (100, 50, 0) lands at X = 960 + 0.5
    // * 960 = 1440, Y = 540.
    OutScreen.X = ViewportSize.X * 0.5 + Local.Y / Local.X * Focal;
    OutScreen.Y = ViewportSize.Y * 0.5 - Local.Z / Local.X * Focal;
    return true;
}

bool FViewProjection::DeprojectScreenToWorld(const FMinimalViewInfo& View, const FVector2D& ViewportSize, const FVector2D& Screen,
                                             FVector& OutWorldOrigin, FVector& OutWorldDirection)
{
    OutWorldOrigin = FVector::ZeroVector;
    OutWorldDirection = FVector::ZeroVector;
    if (ViewportSize.X <= 0.0 || ViewportSize.Y <= 0.0)
        return false;
    const double Focal = FocalPixels(View, ViewportSize);
    const FVector Ray(1.0, (Screen.X - ViewportSize.X * 0.5) / Focal, -(Screen.Y - ViewportSize.Y * 0.5) / Focal);
    // The ray has forward length 1, so scaling it before normalizing puts the origin exactly on
    // the near plane.
    OutWorldOrigin = View.Location + View.Rotation.RotateVector(Ray * NearClipPlane);
    OutWorldDirection = View.Rotation.RotateVector(Ray).GetSafeNormal();
    return true;
}

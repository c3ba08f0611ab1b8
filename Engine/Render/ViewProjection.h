#pragma once
// Projection between the world and a viewport for a camera view: X forward, Y right, Z up; the field of
// view is horizontal; screen X grows right and Y grows down from the top-left corner.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/CameraTypes.h"

struct FViewProjection
{
    // Distance of the near plane that deprojected rays start on, in centimetres.
    static constexpr double NearClipPlane = 10.0;

    // False (and OutScreen zero) for a point on or behind the camera plane.
    static bool ProjectWorldToScreen(const FMinimalViewInfo& View, const FVector2D& ViewportSize, const FVector& WorldLocation,
                                     FVector2D& OutScreen);
    // The point on the near plane under the screen position, and the unit direction away from the camera.
    static bool DeprojectScreenToWorld(const FMinimalViewInfo& View, const FVector2D& ViewportSize, const FVector2D& Screen,
                                       FVector& OutWorldOrigin, FVector& OutWorldDirection);
};

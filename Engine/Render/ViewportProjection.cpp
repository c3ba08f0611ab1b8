// The projection helpers of the gameplay statics, the player controller and the widget layout library:
// the player's camera view projected onto the viewport of FViewportState.
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/ParticleSystemComponent.h"
#include "Engine/Render/ViewProjection.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/Render/WidgetLayoutLibrary.h"

namespace
{
// Picks the view that the projections below work from. The player must not be null; both callers
// check that first.
FMinimalViewInfo PlayerView(const APlayerController* Player)
{
    // The camera manager's cached view is preferred, since it brings its own field of view along
    // with location and rotation.
    if (Player->PlayerCameraManager)
        return Player->PlayerCameraManager->GetCameraCacheView();
    // Without a camera manager only location and rotation are filled in, so the field of view
    // stays at the struct's default.
    FMinimalViewInfo View;
    Player->GetPlayerViewPoint(View.Location, View.Rotation);
    return View;
}
} // namespace

// Joins the player's view to the shared viewport size and leaves the arithmetic to
// FViewProjection. The result is false, with a zero position, for a null player, an empty viewport
// or a point on or behind the camera plane. True does not mean the position lies within the
// viewport's edges, as those are not tested.
bool UGameplayStatics::ProjectWorldToScreen(const APlayerController* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
                                            bool bPlayerViewportRelative)
{
    ScreenPosition = FVector2D::ZeroVector;
    if (!Player)
        return false;
    // One player fills the viewport, so viewport-relative and absolute positions agree.
    return FViewProjection::ProjectWorldToScreen(PlayerView(Player), FViewportState::Get().GetSizeVector(), WorldPosition, ScreenPosition);
}

bool UGameplayStatics::DeprojectScreenToWorld(const APlayerController* Player, const FVector2D& ScreenPosition, FVector& WorldPosition,
                                              FVector& WorldDirection)
{
    // Cleared before the null check, so a failed call leaves zero vectors and not the caller's old
    // values.
    WorldPosition = FVector::ZeroVector;
    WorldDirection = FVector::ZeroVector;
    if (!Player)
        return false;
    return FViewProjection::DeprojectScreenToWorld(PlayerView(Player), FViewportState::Get().GetSizeVector(), ScreenPosition, WorldPosition,
                                                   WorldDirection);
}

// Spawns a particle component at a world location through the spawn routine shared by effect
// components.
UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
                                                                   FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy,
                                                                   EPSCPoolMethod PoolingMethod, bool bAutoActivateSystem)
{
    // The downcast relies on the class passed in the same call; a null result stays null through
    // it.
    return static_cast<UParticleSystemComponent*>(UFXSystemComponent::SpawnAtLocation(
        WorldContextObject, UParticleSystemComponent::StaticClass(), EmitterTemplate, Location, Rotation, Scale, bAutoDestroy, bAutoActivateSystem));
}

// Works like SpawnEmitterAtLocation but hangs the effect on a component, at the named attach
// point; LocationType is passed on with the location, rotation and scale.
UParticleSystemComponent* UGameplayStatics::SpawnEmitterAttached(UParticleSystem* EmitterTemplate, USceneComponent* AttachToComponent,
                                                                 FName AttachPointName, FVector Location, FRotator Rotation, FVector Scale,
                                                                 EAttachLocation::Type LocationType, bool bAutoDestroy,
                                                                 EPSCPoolMethod PoolingMethod, bool bAutoActivate)
{
    return static_cast<UParticleSystemComponent*>(UFXSystemComponent::SpawnAttached(UParticleSystemComponent::StaticClass(), EmitterTemplate,
                                                                                     AttachToComponent, AttachPointName, Location, Rotation,
                                                                                     Scale, LocationType, bAutoDestroy, bAutoActivate));
}

// Passes this controller to the gameplay statics, so both routes give the same result.
bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative) const
{
    return UGameplayStatics::ProjectWorldToScreen(this, WorldLocation, ScreenLocation, bPlayerViewportRelative);
}

// The two floats are viewport pixels, packed into a vector for the shared deprojection.
bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const
{
    return UGameplayStatics::DeprojectScreenToWorld(this, FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
}

// Reports the shared viewport size in whole pixels, without dividing by the DPI scale.
void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    SizeX = FViewportState::Get().Size.X;
    SizeY = FViewportState::Get().Size.Y;
}

// Projects to pixels first, then converts to layout units. At a DPI scale of 2, pixel (1440, 540)
// becomes (720, 270).
bool UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(APlayerController* PlayerController, FVector WorldLocation,
                                                                FVector2D& ScreenPosition, bool bPlayerViewportRelative)
{
    FVector2D Pixels;
    const bool bOnScreen = UGameplayStatics::ProjectWorldToScreen(PlayerController, WorldLocation, Pixels, bPlayerViewportRelative);
    // A zero or negative scale counts as 1, which keeps the division below defined.
    const double Scale = FViewportState::Get().DPIScale > 0.f ? FViewportState::Get().DPIScale : 1.0;
    // Written on failure too: the projection has zeroed the pixels by then, so the caller gets
    // zero.
    ScreenPosition = Pixels / Scale;
    return bOnScreen;
}

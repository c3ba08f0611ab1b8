/*
 * Turns a world into one frame of plain draw data by a single walk over the actors' components.
 * The camera is worked out first, because distance culling, light fading and the ranking of local
 * lights measure from it. Mesh components are split into pieces that carry a section or a basic
 * shape, a colour and a texture, and each piece becomes one draw under its component's or
 * instance's transform. Lights, sky and fog are only noted during the walk; sorting the local
 * lights and deriving sky colour, fog light and ambient wait until it ends, since they depend on
 * which sun and sky were found. Debug records from the physics scene are added last, as lines or
 * texts.
 */
#include "Engine/Window/SceneCollector.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/DebugDrawList.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Render/DirectionalLightComponent.h"
#include "Engine/Render/ExponentialHeightFogComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SkyAtmosphereComponent.h"
#include "Engine/Render/SkyLightComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/Window/MeshGeometryCache.h"

namespace
{
// The parameter "Color" is asked for first, and "BaseColor" only when the material does not have
// it. Without a material, Default comes back with its alpha set to 1.
FLinearColor MaterialColor(const UMeshComponent* Mesh, int32 Slot = 0, const FLinearColor& Default = FLinearColor(0.7f, 0.7f, 0.7f, 1.f))
{
    FLinearColor Color = Default;
    const UMaterialInterface* Material = Mesh->GetMaterial(Slot);
    if (Material && !Material->GetVectorParameterValue(FName(TEXT("Color")), Color))
        Material->GetVectorParameterValue(FName(TEXT("BaseColor")), Color);
    // The game's body paint takes its knocks as "DamageMinor" (0..1): scuffed and dulled towards grime.
    float Battered = 0.f;
    // Wear at or below zero leaves the paint exactly as the material gives it.
    if (Material && Material->GetScalarParameterValue(FName(TEXT("DamageMinor")), Battered) && Battered > 0.f)
    {
        // The grime share tops out at 0.6, so even fully battered paint keeps 40% of its colour.
        // At 0.5 the share is 0.3, and a red of 0.7 becomes 0.7 * 0.7 + 0.2 * 0.3 = 0.55.
        const float Share = 0.6f * FMath::Clamp(Battered, 0.f, 1.f);
        Color = Color * (1.f - Share) + FLinearColor(0.2f, 0.18f, 0.15f, 1.f) * Share;
    }
    // Alpha plays no part in the piece's colour; MaterialLook reads it separately and folds it
    // into the opacity.
    Color.A = 1.f;
    return Color;
}

// The shape and its placement inside the component: a basic shape as is, anything else as a cube
// stretched over the mesh's bounds (a 100 cm cube when it has none).
FGLMatrix MeshLocal(const UStaticMeshComponent* Component, EBasicShape& OutShape)
{
    const UStaticMesh* Mesh = Component->GetStaticMesh();
    OutShape = EBasicShape::Cube;
    // Basic shapes are loaded once each, under their own name.
    const FString Path = TEXT("/Engine/BasicShapes/") + (Mesh ? Mesh->GetName() : FString());
    // A matching name is not enough, since another mesh could be called the same as a basic shape.
    // Only the very asset that the manifest loads for this path is drawn as the shape itself.
    if (Mesh && FShapeMesh::ShapeFromMeshPath(Path, OutShape) && FAssetManifest::Get().LoadBasicShape(Path) == Mesh)
        return FGLMatrix();
    // The name test may already have written another shape before the asset comparison failed, so
    // the cube has to be set again.
    OutShape = EBasicShape::Cube;
    if (Mesh && Mesh->Bounds.IsValid)
    {
        const FVector Size = Mesh->Bounds.Max - Mesh->Bounds.Min;
        // The unit cube is 100 cm wide and centred on its origin, hence the division by 100 and
        // the offset to the middle of the bounds. Bounds from (0, 0, 0) to (200, 100, 50) give a
        // scale of (2, 1, 0.5) and an offset of (100, 50, 25).
        return FGLMatrix::FromScaleOffset(Size / 100.0, (Mesh->Bounds.Max + Mesh->Bounds.Min) * 0.5);
    }
    return FGLMatrix();
}

// Default is the answer both without a material and when the parameter lookup writes nothing to
// Value.
float MaterialScalar(const UMaterialInterface* Material, const TCHAR* Name, float Default)
{
    float Value = Default;
    if (Material) Material->GetScalarParameterValue(FName(Name), Value);
    return Value;
}

// How an effect material draws: "Opacity" (below 1: blended), "InstanceOpacity" set (each instance's
// opacity is its first custom data value, as pooled particles fade), and "Glow" (its own light). The
// material's colour alpha multiplies the opacity.
struct FMaterialLook
{
    float Opacity = 1.f;
    bool bInstanceOpacity = false;
    float Emissive = 0.f;
};

FMaterialLook MaterialLook(const UMeshComponent* Mesh, int32 Slot = 0)
{
    FMaterialLook Look;
    const UMaterialInterface* Material = Mesh->GetMaterial(Slot);
    // A mesh without a material is opaque and does not glow.
    if (!Material) return Look;
    // Starts white with alpha 1, so a material with no colour parameter keeps its "Opacity"
    // unchanged.
    FLinearColor Color(1.f, 1.f, 1.f, 1.f);
    if (!Material->GetVectorParameterValue(FName(TEXT("Color")), Color)) Material->GetVectorParameterValue(FName(TEXT("BaseColor")), Color);
    // Both factors count: an "Opacity" of 0.5 with a colour alpha of 0.5 gives 0.25. The clamp
    // keeps out-of-range material values from reaching the draw.
    Look.Opacity = FMath::Clamp(MaterialScalar(Material, TEXT("Opacity"), 1.f) * Color.A, 0.f, 1.f);
    Look.bInstanceOpacity = MaterialScalar(Material, TEXT("InstanceOpacity"), 0.f) > 0.f;
    // A negative "Glow" counts as none; there is no upper limit.
    Look.Emissive = FMath::Max(MaterialScalar(Material, TEXT("Glow"), 0.f), 0.f);
    return Look;
}

// A material with "InstanceColor" set takes each instance's colour from its first three custom data values.
bool UsesInstanceColor(const UInstancedStaticMeshComponent* Instanced)
{
    float Flag = 0.f;
    const UMaterialInterface* Material = Instanced->GetMaterial(0);
    // The test for three custom data floats comes first because InstanceColor reads indices 0 to 2
    // without checking them itself.
    return Instanced->NumCustomDataFloats >= 3 && Material && Material->GetScalarParameterValue(FName(TEXT("InstanceColor")), Flag) && Flag > 0.f;
}

// Call this only when UsesInstanceColor is true for the component. Alpha is fixed at 1, as opacity
// travels separately.
FLinearColor InstanceColor(const UInstancedStaticMeshComponent* Instanced, int32 Instance)
{
    return FLinearColor(Instanced->GetCustomDataValue(Instance, 0), Instanced->GetCustomDataValue(Instance, 1),
                        Instanced->GetCustomDataValue(Instance, 2), 1.f);
}

// The pieces a mesh is drawn as, each in the mesh component's space with its colour: the sections of
// its own geometry (bent along the segment for a spline mesh), else its stand-in shapes.
struct FMeshPiece
{
    EBasicShape Shape = EBasicShape::Cube;
    // Not owned: it points into geometry handed out by the mesh geometry cache. When it is set,
    // Shape and Local are not used for placing the piece.
    const FMeshSection* Section = nullptr;
    const UTexture* Texture = nullptr;
    FGLMatrix Local;
    FLinearColor Color;
    // The piece's box in the component's space.
    FBox Box;
};

const UTexture* MaterialTexture(const UMeshComponent* Mesh, int32 Slot)
{
    const UMaterialInterface* Material = Mesh->GetMaterial(Slot);
    UTexture* Texture = nullptr;
    // A failed lookup gives nullptr, whatever it may have left in the variable.
    if (Material && !Material->GetTextureParameterValue(FName(TEXT("BaseColorTexture")), Texture)) Texture = nullptr;
    return Texture;
}

void MeshPieces(const UStaticMeshComponent* Component, TArray<FMeshPiece>& Out)
{
    Out.Reset();
    const UStaticMesh* Mesh = Component->GetStaticMesh();
    const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Component);
    // A spline mesh must use the geometry bent for that component; the plain lookup by mesh would
    // give the straight version.
    const FMeshGeometry* Geometry = Spline ? FMeshGeometryCache::Get().FindBent(Spline) : FMeshGeometryCache::Get().Find(Mesh);
    if (Geometry)
    {
        for (const FMeshSection& Section : Geometry->Sections)
        {
            FMeshPiece& Piece = Out.AddDefaulted_GetRef();
            Piece.Section = &Section;
            Piece.Box = Section.Bounds;
            Piece.Color = Section.Color;
            // A negative slot means no material applies, so the section keeps its own colour and
            // no texture is set here.
            if (Section.Slot >= 0)
            {
                // The fallback is white, not the usual grey, because the tint is multiplied in:
                // grey would darken sections whose material has no colour. A section red of 0.5
                // under a tint of 0.8 gives 0.4.
                const FLinearColor Tint = MaterialColor(Component, Section.Slot, FLinearColor(1.f, 1.f, 1.f, 1.f));
                Piece.Color = FLinearColor(Section.Color.R * Tint.R, Section.Color.G * Tint.G, Section.Color.B * Tint.B, 1.f);
                Piece.Texture = MaterialTexture(Component, Section.Slot);
            }
        }
        return;
    }
    if (Mesh && !Mesh->ShapeParts.IsEmpty())
    {
        for (const FStaticMeshShapePart& Part : Mesh->ShapeParts)
        {
            FMeshPiece& Piece = Out.AddDefaulted_GetRef();
            // An unknown shape name is drawn as a cube, so the part still shows.
            if (!FShapeMesh::ShapeFromMeshPath(TEXT("/Engine/BasicShapes/") + Part.Shape, Piece.Shape)) Piece.Shape = EBasicShape::Cube;
            // Without a valid box Local keeps its default and the part stays a 100 cm shape, which
            // is what the fallback box on the next statement describes.
            if (Part.Box.IsValid)
                Piece.Local = FGLMatrix::FromScaleOffset((Part.Box.Max - Part.Box.Min) / 100.0, (Part.Box.Max + Part.Box.Min) * 0.5);
            Piece.Box = Part.Box.IsValid ? Part.Box : FBox(FVector(-50), FVector(50));
            Piece.Color = MaterialColor(Component, Part.MaterialIndex);
            Piece.Texture = MaterialTexture(Component, Part.MaterialIndex);
        }
        return;
    }
    // The last resort is always exactly one piece. With no mesh or no valid bounds, both the shape
    // and its culling box are 100 cm wide.
    FMeshPiece& Piece = Out.AddDefaulted_GetRef();
    Piece.Local = MeshLocal(Component, Piece.Shape);
    Piece.Box = Mesh && Mesh->Bounds.IsValid ? Mesh->Bounds : FBox(FVector(-50), FVector(50));
    Piece.Color = MaterialColor(Component);
    Piece.Texture = MaterialTexture(Component, 0);
}

// A draw of one piece under a component's (or instance's) transform, with a sphere round it for culling.
FSceneMeshDraw PieceDraw(const FMeshPiece& Piece, const FGLMatrix& Model, const FTransform& Transform, const FLinearColor& Color,
                         float Opacity, float Emissive, bool bCastShadow)
{
    FSceneMeshDraw Draw;
    Draw.Shape = Piece.Shape;
    Draw.Section = Piece.Section;
    Draw.Texture = Piece.Texture;
    Draw.Model = Piece.Section ? Model : Model * Piece.Local;
    Draw.Color = Color;
    Draw.Opacity = Opacity;
    Draw.Emissive = Emissive;
    Draw.bCastShadow = bCastShadow;
    Draw.BoundsCenter = Transform.TransformPosition(Piece.Box.GetCenter());
    // The extent is half the box, so its length reaches from centre to corner. Using the largest
    // axis scale keeps the sphere big enough under rotation and uneven scaling: a 100 cm cube has
    // 86.6, and a scale of (1, 3, 2) makes it 259.8.
    Draw.BoundsRadius = float(Piece.Box.GetExtent().Size() * Transform.GetScale3D().GetAbsMax());
    return Draw;
}

// A component without an owner is judged on its own registration and visibility alone.
bool IsDrawn(const USceneComponent* Component, const AActor* Owner)
{
    return Component->IsRegistered() && Component->IsVisible() && !(Owner && Owner->IsHidden());
}

// How far off a mesh is still drawn; 0 at any distance.
float DrawDistanceLimit(const UMeshComponent* Mesh)
{
    if (Mesh->bNeverDistanceCull) return 0.f;
    // The component's own limit wins when it is set; otherwise the cached one applies, and a value
    // of 0 there means no limit.
    return Mesh->LDMaxDrawDistance > 0.f ? Mesh->LDMaxDrawDistance : Mesh->CachedMaxDrawDistance;
}

// The box a mesh is drawn within, in its component's space: a spline mesh's as bent along its segment.
FBox DrawnLocalBounds(const UStaticMeshComponent* Component)
{
    // If no bent geometry with valid bounds is available, the straight mesh's bounds serve
    // instead.
    if (const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Component))
        if (const FMeshGeometry* Bent = FMeshGeometryCache::Get().FindBent(Spline); Bent && Bent->Bounds.IsValid) return Bent->Bounds;
    const UStaticMesh* Mesh = Component->GetStaticMesh();
    return Mesh && Mesh->Bounds.IsValid ? Mesh->Bounds : FBox(FVector(-50), FVector(50));
}

// Beyond its draw distance, measured from the camera to the nearest point of the mesh's box (under the
// component's or instance's transform): a road piece hundreds of metres long stays while the driver is on
// any of it, however far off the end it stands on.
bool IsCulled(float Limit, const FBox& LocalBounds, const FTransform& Transform, const FVector& Camera)
{
    if (Limit <= 0.f) return false;
    // The nearest point is found in the component's space, where the box is axis-aligned. Scaling
    // the gap brings it back to world length, and rotation can be left out since it does not
    // change a length. With bounds of ±50, scale 2 and the camera 2000 along X, the local gap is
    // 950 and the real one 1900. Inside the box the gap is zero, so the mesh stays.
    const FVector Local = Transform.InverseTransformPosition(Camera);
    const FVector Gap = (LocalBounds.GetClosestPointTo(Local) - Local) * Transform.GetScale3D();
    return Gap.SizeSquared() > double(Limit) * Limit;
}

FLinearColor LightColor(const ULightComponentBase* Light, float Scale)
{
    FLinearColor C = Light->GetLightColor() * (Light->Intensity * Scale);
    // Brightness belongs in the colour channels only, so alpha is put back to 1 after the scaling.
    C.A = 1.f;
    return C;
}

void AddDebugLines(const FDebugDrawRecord& R, TArray<FSceneLine>& Out)
{
    const FLinearColor Color(R.Color);
    auto Line = [&](const FVector& A, const FVector& B) { Out.Add({A, B, Color}); };
    switch (R.Kind)
    {
    case EDebugDrawKind::Line: Line(R.A, R.B); break;
    case EDebugDrawKind::Point:
    {
        // A point becomes a cross of three lines; Size is the arm length, and at least 4 so that
        // tiny points remain visible.
        const double S = FMath::Max(R.Size, 4.f);
        Line(R.A - FVector(S, 0, 0), R.A + FVector(S, 0, 0));
        Line(R.A - FVector(0, S, 0), R.A + FVector(0, S, 0));
        Line(R.A - FVector(0, 0, S), R.A + FVector(0, 0, S));
        break;
    }
    case EDebugDrawKind::Box:
    {
        FVector Corners[8];
        for (int32 I = 0; I < 8; ++I)
        {
            // The three low bits of the index pick the sign on X, Y and Z, with B as the
            // half-size: corner 5 is (+X, -Y, +Z).
            const FVector Local((I & 1) ? R.B.X : -R.B.X, (I & 2) ? R.B.Y : -R.B.Y, (I & 4) ? R.B.Z : -R.B.Z);
            Corners[I] = R.A + R.Rotation.RotateVector(Local);
        }
        // Corners that differ in one bit share an edge. Drawing only from the corner where that
        // bit is clear gives each of the 12 edges once.
        for (int32 I = 0; I < 8; ++I)
            for (int32 Bit = 1; Bit < 8; Bit <<= 1)
                if (!(I & Bit)) Line(Corners[I], Corners[I | Bit]);
        break;
    }
    case EDebugDrawKind::Sphere:
    case EDebugDrawKind::Capsule:
    {
        const int32 Segments = FMath::Clamp(R.Segments, 8, 32);
        // B.Z is the capsule's half-height with its caps, so taking off the radius leaves half of
        // the straight part: 88 with a radius of 34 gives 54. A capsule no taller than its radius
        // allows becomes a sphere.
        const double Half = R.Kind == EDebugDrawKind::Capsule ? FMath::Max(R.B.Z - R.Size, 0.0) : 0.0;
        for (int32 Plane = 0; Plane < 3; ++Plane)
            for (int32 S = 0; S < Segments; ++S)
            {
                auto P = [&](int32 K)
                {
                    const double A = 2.0 * UE_PI * K / Segments;
                    const double C = std::cos(A) * R.Size, D = std::sin(A) * R.Size;
                    FVector V = Plane == 0 ? FVector(C, D, 0) : (Plane == 1 ? FVector(C, 0, D) : FVector(0, C, D));
                    // In the two upright rings, the upper points move up and the lower ones down
                    // by Half, which pulls a circle into a capsule outline. The flat ring stays at
                    // the centre, and for a sphere Half is 0.
                    if (Plane > 0) V.Z += V.Z >= 0 ? Half : -Half;
                    return R.A + R.Rotation.RotateVector(V);
                };
                Line(P(S), P(S + 1));
            }
        break;
    }
    default: break;
    }
}

FMinimalViewInfo CameraView(const UWorld* World)
{
    FMinimalViewInfo View;
    // These values stand only when the world has no player controller, or as the starting values
    // handed to GetPlayerViewPoint.
    View.Location = FVector(-1500, 0, 800);
    View.Rotation = FRotator(-25, 0, 0);
    if (APlayerController* Player = World->GetFirstPlayerController())
    {
        if (Player->PlayerCameraManager)
            View = Player->PlayerCameraManager->GetCameraCacheView();
        else
            Player->GetPlayerViewPoint(View.Location, View.Rotation);
    }
    const FVector2D Size = FViewportState::Get().GetSizeVector();
    // Set after the player's view, because copying the camera cache replaces the whole struct. The
    // ratio follows the window, 1920 by 1080 giving 1.78, and a height of zero gives 1 instead of
    // a division by zero.
    View.AspectRatio = Size.Y > 0 ? float(Size.X / Size.Y) : 1.f;
    return View;
}
} // namespace

float FSceneCollector::DaylightForSun(double SunElevation)
{
    // Full day from 10 degrees up, night from 8 below.
    const double T = FMath::Clamp((FMath::RadiansToDegrees(SunElevation) + 8.0) / 18.0, 0.0, 1.0);
    // The smooth curve is flat at both ends, so the light does not jump where the clamp takes
    // over. One degree above the horizon gives T = 0.5 and a result of 0.5; the horizon itself
    // gives about 0.42.
    return float(T * T * (3.0 - 2.0 * T));
}

FLinearColor FSceneCollector::SkyColorForSun(double SunElevation, const FLinearColor& Rayleigh, const FLinearColor& Luminance)
{
    // Day: the scattering colour, softened towards white; dusk: warm near the horizon; night: deep blue.
    const FLinearColor Day = FLinearColor(0.25f + 0.45f * Rayleigh.R, 0.3f + 0.45f * Rayleigh.G, 0.35f + 0.5f * Rayleigh.B, 1.f);
    const FLinearColor Dusk(0.85f, 0.5f, 0.35f, 1.f);
    const FLinearColor Night(0.02f, 0.03f, 0.08f, 1.f);
    const float Elevation = float(FMath::RadiansToDegrees(SunElevation));
    auto Mix = [](const FLinearColor& A, const FLinearColor& B, float T)
    { return FLinearColor(A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, 1.f); };
    FLinearColor Sky;
    // Neighbouring bands agree where they meet, so the colour never jumps: 12 degrees is Day, 0 is
    // Dusk and -8 is Night. At 6 degrees the sky is halfway from Dusk to Day, at -4 halfway from
    // Dusk to Night.
    if (Elevation >= 12.f) Sky = Day;
    else if (Elevation >= 0.f) Sky = Mix(Dusk, Day, Elevation / 12.f);
    else if (Elevation >= -8.f) Sky = Mix(Dusk, Night, -Elevation / 8.f);
    else Sky = Night;
    // The luminance tints the result channel by channel, night colour included.
    Sky = Sky * Luminance;
    Sky.A = 1.f;
    return Sky;
}

void FSceneCollector::Collect(const UWorld* World, FSceneFrame& Out)
{
    // Clearing first lets a frame be reused without keeping old entries, and a null world leaves
    // the defaults.
    Out = FSceneFrame();
    if (!World) return;
    Out.View = CameraView(World);
    const FVector Camera = Out.View.Location;
    if (APlayerController* Player = World->GetFirstPlayerController())
        if (APlayerCameraManager* Manager = Player->PlayerCameraManager)
        {
            Out.FadeColor = Manager->FadeColor;
            Out.FadeAmount = FMath::Clamp(Manager->FadeAmount, 0.f, 1.f);
        }

    // Starts below zero because the comparison further down is strict: a light of intensity 0 that
    // counts as on can still be chosen.
    float SunBrightness = -1.f;
    const UDirectionalLightComponent* AtmosphereSun = nullptr;
    // Negative means that no drawn sky light was found, which is not the same as one with
    // intensity 0.
    float SkyLightIntensity = -1.f;
    const USkyAtmosphereComponent* Sky = nullptr;
    TArray<TPair<double, FSceneLocalLight>> Locals;
    TArray<FMeshPiece> Pieces;
    for (FActorIterator It(World); It; ++It)
    {
        AActor* Actor = *It;
        for (UActorComponent* Component : Actor->GetComponents())
        {
            // Instanced meshes are static mesh components too, so this test must come before the
            // static mesh one; otherwise they would be drawn once at the component instead of once
            // per instance.
            if (UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(Component))
            {
                if (!IsDrawn(Instanced, Actor)) continue;
                MeshPieces(Instanced, Pieces);
                const bool bInstanceColor = UsesInstanceColor(Instanced);
                const FMaterialLook Look = MaterialLook(Instanced);
                // The flag alone is not enough: without at least one custom data value there is no
                // opacity to read.
                const bool bInstanceOpacity = Look.bInstanceOpacity && Instanced->NumCustomDataFloats >= 1;
                if (Look.Opacity <= 0.f) continue;
                const float Limit = DrawDistanceLimit(Instanced);
                // The bounds are the same for all instances, so they are found once, and only when
                // a draw distance makes them necessary.
                const FBox Bounds = Limit > 0.f ? DrawnLocalBounds(Instanced) : FBox();
                for (int32 I = 0; I < Instanced->GetInstanceCount(); ++I)
                {
                    FTransform Transform;
                    if (!Instanced->GetInstanceTransform(I, Transform, true)) continue;
                    // Pools park their unused instances at a vanishing scale: nothing to draw.
                    if (Transform.GetScale3D().GetAbsMax() < 0.001 || IsCulled(Limit, Bounds, Transform, Camera)) continue;
                    // The instance's fade multiplies the material's opacity: 0.5 with a custom
                    // value of 0.4 gives 0.2.
                    const float Opacity = Look.Opacity * (bInstanceOpacity ? FMath::Clamp(Instanced->GetCustomDataValue(I, 0), 0.f, 1.f) : 1.f);
                    if (Opacity <= 0.004f) continue;
                    const FGLMatrix Model = FGLMatrix::FromTransform(Transform);
                    for (const FMeshPiece& Piece : Pieces)
                        Out.Meshes.Add(PieceDraw(Piece, Model, Transform, bInstanceColor ? InstanceColor(Instanced, I) : Piece.Color, Opacity,
                                                 Look.Emissive, Instanced->CastShadow));
                }
            }
            else if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
            {
                if (!IsDrawn(Mesh, Actor) || !Mesh->GetStaticMesh()) continue;
                const FTransform& Transform = Mesh->GetComponentTransform();
                const float Limit = DrawDistanceLimit(Mesh);
                if (Limit > 0.f && IsCulled(Limit, DrawnLocalBounds(Mesh), Transform, Camera)) continue;
                MeshPieces(Mesh, Pieces);
                const FMaterialLook Look = MaterialLook(Mesh);
                if (Look.Opacity <= 0.f) continue;
                const FGLMatrix Model = FGLMatrix::FromTransform(Transform);
                for (const FMeshPiece& Piece : Pieces)
                    Out.Meshes.Add(PieceDraw(Piece, Model, Transform, Piece.Color, Look.Opacity, Look.Emissive, Mesh->CastShadow));
                // What the game asks as "was it seen lately" (traffic decides by it whether to move a
                // stuck car away).
                Actor->LastRenderTime = World->GetTimeSeconds();
            }
            else if (UDirectionalLightComponent* Sun = Cast<UDirectionalLightComponent>(Component))
            {
                // The sky follows the atmosphere's sun, lit or not (at night it is below the horizon).
                if (Sun->IsRegistered() && Sun->bAtmosphereSunLight && Sun->AtmosphereSunLightIndex == 0 && !AtmosphereSun)
                    AtmosphereSun = Sun;
                // The brightest directional light lights the scene: the sun, or at night the moon.
                if (!IsDrawn(Sun, Actor) || !Sun->IsLightOn() || Sun->Intensity <= SunBrightness) continue;
                // Of two equally bright lights the first one found stays.
                SunBrightness = Sun->Intensity;
                Out.bHasSun = true;
                // The light's direction is the way it shines, while the frame wants the way
                // towards it, hence the minus sign.
                Out.SunDirection = -Sun->GetDirection().GetSafeNormal();
                Out.SunColor = LightColor(Sun, 0.1f);
                Out.bSunShadows = Sun->CastShadows;
            }
            else if (UPointLightComponent* Point = Cast<UPointLightComponent>(Component))
            {
                if (!IsDrawn(Point, Actor) || !Point->IsLightOn()) continue;
                FSceneLocalLight Light;
                Light.Position = Point->GetComponentLocation();
                // Fades with distance from the camera; a light that has faded out fully is dropped
                // here and takes no place among the nearest.
                const float Fade = Point->GetDistanceFade(FVector::Dist(Light.Position, Camera));
                if (Fade <= 0.f) continue;
                // Candelas (lumens spread over the sphere), on the scale where the sun's 10 lux is 1.
                const float Candelas = Point->IntensityUnits == ELightUnits::Lumens ? 1.f / (4.f * UE_PI) : 1.f;
                // A lamp of 1000 lumens is about 79.6 candelas, so its colour is multiplied by
                // about 7.96 before fading. Units other than lumens are taken as they are.
                Light.Color = LightColor(Point, Fade * Candelas * 0.1f);
                Light.Radius = FMath::Max(Point->AttenuationRadius, 1.f);
                // A plain point light keeps the default cosines of -2, which lie below the cosine
                // of every real angle.
                if (USpotLightComponent* Spot = Cast<USpotLightComponent>(Point))
                {
                    Light.Direction = Spot->GetDirection().GetSafeNormal();
                    Light.CosOuter = std::cos(FMath::DegreesToRadians(Spot->GetHalfConeAngle()));
                    Light.CosInner = std::cos(FMath::DegreesToRadians(Spot->GetInnerHalfConeAngle()));
                }
                // Ranks by distance to the edge of the light's reach, negative when the camera is
                // inside it. A light 3000 away with radius 2500 scores 500 and goes before one 800
                // away with radius 100, which scores 700.
                const double Distance = FVector::Dist(Light.Position, Camera) - Light.Radius;
                Locals.Add(TPair<double, FSceneLocalLight>{Distance, Light});
            }
            else if (USkyLightComponent* SkyLight = Cast<USkyLightComponent>(Component))
            {
                // When several are drawn, the last one visited decides; the sky atmosphere below
                // follows the same rule.
                if (IsDrawn(SkyLight, Actor)) SkyLightIntensity = SkyLight->IsVisible() ? SkyLight->Intensity : 0.f;
            }
            else if (USkyAtmosphereComponent* Atmosphere = Cast<USkyAtmosphereComponent>(Component))
            {
                if (IsDrawn(Atmosphere, Actor)) Sky = Atmosphere;
            }
            else if (UExponentialHeightFogComponent* Fog = Cast<UExponentialHeightFogComponent>(Component))
            {
                // A later drawn fog replaces the values of an earlier one. Its colour is still the
                // full daytime one here and is dimmed after the walk.
                if (!IsDrawn(Fog, Actor)) continue;
                Out.FogDensity = Fog->FogDensity;
                Out.FogHeightFalloff = Fog->FogHeightFalloff;
                Out.FogHeight = float(Fog->GetComponentLocation().Z);
                Out.FogStartDistance = Fog->StartDistance;
                Out.FogMaxOpacity = Fog->FogMaxOpacity;
                Out.FogCutoffDistance = Fog->FogCutoffDistance;
                Out.FogColor = Fog->FogInscatteringColor;
            }
            else if (UTextRenderComponent* Text = Cast<UTextRenderComponent>(Component))
            {
                if (!IsDrawn(Text, Actor) || Text->Text.IsEmpty()) continue;
                FSceneText Entry;
                Entry.Location = Text->GetComponentLocation();
                Entry.Text = Text->Text.ToString();
                Entry.Color = FLinearColor(Text->TextRenderColor);
                // Only the Z scale of the component affects the height of the letters: 26 with a
                // YScale of 1.5 and a Z scale of 2 gives 78.
                Entry.WorldSize = Text->WorldSize * Text->YScale * float(Text->GetComponentTransform().GetScale3D().Z);
                Entry.HorizontalAlignment = uint8(Text->HorizontalAlignment);
                Entry.Source = Actor;
                Out.Texts.Add(Entry);
            }
        }
    }

    // The nearest few local lights, forward-shaded.
    Locals.Sort([](const TPair<double, FSceneLocalLight>& A, const TPair<double, FSceneLocalLight>& B) { return A.Key < B.Key; });
    for (int32 I = 0; I < Locals.Num() && I < FSceneFrame::MaxLocalLights; ++I) Out.LocalLights.Add(Locals[I].Value);

    // The sky's colour and the fog's light follow the sun of the atmosphere, not the moon that may
    // light the scene at night.
    FVector SkySun = Out.SunDirection;
    if (AtmosphereSun) SkySun = -AtmosphereSun->GetDirection().GetSafeNormal();
    // For a unit vector, Z is the sine of the elevation: 0.5 means 30 degrees. The clamp matters
    // because rounding could push Z just past 1, where asin gives NaN. With no sun at all, 45
    // degrees stands in, which is full day.
    const double Elevation = AtmosphereSun || Out.bHasSun ? std::asin(FMath::Clamp(SkySun.Z, -1.0, 1.0)) : UE_PI / 4.0;
    Out.SunElevation = Elevation;
    // Without a drawn atmosphere the frame's default sky colour stays, whatever the sun's height.
    if (Sky)
        Out.SkyColor = SkyColorForSun(Elevation, Sky->RayleighScattering, Sky->SkyLuminanceFactor);
    const float Daylight = DaylightForSun(Elevation);
    // Fog keeps 3% of its colour at night, so it does not turn fully black: a red of 0.45 falls to
    // 0.0135.
    Out.FogColor = Out.FogColor * (0.03f + 0.97f * Daylight);
    Out.FogColor.A = 1.f;
    // The sky lights what the sun does not reach, as bright as the sky light is (weather dims it).
    Out.Ambient = Out.SkyColor * 0.45f + FLinearColor(0.06f, 0.06f, 0.06f, 0.f) * (0.2f + 0.8f * Daylight);
    // With no sky light the ambient stays as computed; an intensity of 0 turns it black, and
    // anything above 2 counts as 2.
    if (SkyLightIntensity >= 0.f) Out.Ambient = Out.Ambient * FMath::Clamp(SkyLightIntensity, 0.f, 2.f);
    Out.Ambient.A = 1.f;

    if (FPhysicsScene* Physics = World->GetPhysicsScene())
        for (const FDebugDrawRecord& Record : Physics->GetDebugDraw().GetRecords())
        {
            // Debug strings become centred world texts of size 18 with no source actor; the other
            // kinds are passed on to be turned into lines.
            if (Record.Kind == EDebugDrawKind::String)
                Out.Texts.Add({Record.A, Record.Text, FLinearColor(Record.Color), 18.f, 1});
            else
                AddDebugLines(Record, Out.Lines);
        }
}

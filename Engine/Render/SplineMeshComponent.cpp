/*
 * Stores the parameters of a bent mesh and derives a simple collision box from them. Each setter
 * writes its values and then calls Changed, which runs UpdateMesh unless the caller passes false.
 * To make several edits at the cost of one rebuild, pass false to each setter and call UpdateMesh
 * at the end. Point and tangent queries are answered from the parameters directly, so they see new
 * values even before a rebuild.
 */
#include "Engine/Render/SplineMeshComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Physics/CollisionShapeDesc.h"
#include "Engine/Render/StaticMesh.h"

KP_IMPLEMENT_CLASS(USplineMeshComponent)

void USplineMeshComponent::SetStartAndEnd(const FVector& StartPos, const FVector& StartTangent, const FVector& EndPos, const FVector& EndTangent,
                                          bool bUpdateMesh)
{
    SplineParams.StartPos = StartPos;
    SplineParams.StartTangent = StartTangent;
    SplineParams.EndPos = EndPos;
    SplineParams.EndTangent = EndTangent;
    // Runs after all four values are stored, so a rebuild never sees a half-changed segment.
    Changed(bUpdateMesh);
}

void USplineMeshComponent::SetStartPosition(const FVector& StartPos, bool bUpdateMesh) { SplineParams.StartPos = StartPos; Changed(bUpdateMesh); }
void USplineMeshComponent::SetStartTangent(const FVector& StartTangent, bool bUpdateMesh) { SplineParams.StartTangent = StartTangent; Changed(bUpdateMesh); }
void USplineMeshComponent::SetEndPosition(const FVector& EndPos, bool bUpdateMesh) { SplineParams.EndPos = EndPos; Changed(bUpdateMesh); }
void USplineMeshComponent::SetEndTangent(const FVector& EndTangent, bool bUpdateMesh) { SplineParams.EndTangent = EndTangent; Changed(bUpdateMesh); }
void USplineMeshComponent::SetStartScale(const FVector2D& StartScale, bool bUpdateMesh) { SplineParams.StartScale = StartScale; Changed(bUpdateMesh); }
void USplineMeshComponent::SetEndScale(const FVector2D& EndScale, bool bUpdateMesh) { SplineParams.EndScale = EndScale; Changed(bUpdateMesh); }
void USplineMeshComponent::SetStartRoll(float StartRoll, bool bUpdateMesh) { SplineParams.StartRoll = StartRoll; Changed(bUpdateMesh); }
void USplineMeshComponent::SetEndRoll(float EndRoll, bool bUpdateMesh) { SplineParams.EndRoll = EndRoll; Changed(bUpdateMesh); }
void USplineMeshComponent::SetStartOffset(const FVector2D& StartOffset, bool bUpdateMesh) { SplineParams.StartOffset = StartOffset; Changed(bUpdateMesh); }
void USplineMeshComponent::SetEndOffset(const FVector2D& EndOffset, bool bUpdateMesh) { SplineParams.EndOffset = EndOffset; Changed(bUpdateMesh); }
// The direction is stored normalised, so callers may pass a vector of another length.
void USplineMeshComponent::SetSplineUpDir(const FVector& InSplineUpDir, bool bUpdateMesh) { SplineUpDir = InSplineUpDir.GetSafeNormal(); Changed(bUpdateMesh); }
void USplineMeshComponent::SetForwardAxis(ESplineMeshAxis::Type InForwardAxis, bool bUpdateMesh) { ForwardAxis = InForwardAxis; Changed(bUpdateMesh); }

FVector USplineMeshComponent::EvaluatePosition(float Alpha) const
{
    return SplineParams.PositionAt(Alpha);
}

FVector USplineMeshComponent::EvaluateTangent(float Alpha) const
{
    return SplineParams.TangentAt(Alpha);
}

// Lays the box along the horizontal chord from start to end, turned by yaw only; tangents, roll
// and end offsets do not enter. Without a mesh, a valid box, the X forward axis or a horizontal
// chord of at least 1 unit, the base class's shape is used.
FCollisionShapeDesc USplineMeshComponent::GetCollisionShapeDesc() const
{
    const UStaticMesh* Mesh = GetStaticMesh();
    const FVector Chord = SplineParams.EndPos - SplineParams.StartPos;
    const double Length = FVector(Chord.X, Chord.Y, 0.0).Size();
    if (!Mesh || ForwardAxis != ESplineMeshAxis::X || Length < 1.0)
        return Super::GetCollisionShapeDesc();
    const FBox Box = Mesh->GetCollisionBox();
    if (!Box.IsValid)
        return Super::GetCollisionShapeDesc();
    const double Across = (SplineParams.StartScale.X + SplineParams.EndScale.X) * 0.5;
    // Extents are half sizes. A chord of (300, 400) has length 500 and gives 250 along; a mesh 100
    // wide with end scales 1 and 2 gives 50 * 1.5 = 75 across. The absolute value keeps a
    // mirrored, negative scale from producing a negative extent.
    const FVector Extent(Length * 0.5, FMath::Abs((Box.Max.Y - Box.Min.Y) * 0.5 * Across), (Box.Max.Z - Box.Min.Z) * 0.5);
    const FVector Mid = (SplineParams.StartPos + SplineParams.EndPos) * 0.5;
    FCollisionShapeDesc Desc = FCollisionShapeDesc::MakeBox(Extent);
    Desc.LocalTransform = FTransform(FRotator(0.0, FMath::RadiansToDegrees(FMath::Atan2(Chord.Y, Chord.X)), 0.0),
                                     FVector(Mid.X, Mid.Y, Mid.Z + (Box.Max.Z + Box.Min.Z) * 0.5), FVector(1.0, 1.0, 1.0));
    return Desc;
}

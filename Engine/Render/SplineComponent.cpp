/*
 * Edits and samples a spline whose points are stored in the component's local space. Editing
 * methods convert incoming world values to local, change SplineCurves.Points and, unless told not
 * to, call UpdateSpline to refresh the derived data. Queries by distance or by nearest point first
 * find an input key, then go through the input key methods, which evaluate in local space and
 * convert the result on the way out. After edits made with bUpdateSpline false, UpdateSpline must
 * run before keys, automatic tangents and distances can be relied on.
 */
#include "Engine/Render/SplineComponent.h"

#include "Engine/Core/Math/Quat.h"

KP_IMPLEMENT_CLASS(USplineComponent)

namespace
{
// The rotation whose X axis is Forward and whose Z axis is as close to Up as Forward allows.
FQuat MakeFromXZ(const FVector& Forward, const FVector& Up)
{
    // A forward vector too short to normalise falls back to the X axis, so the result is still a
    // rotation.
    const FVector X = Forward.GetSafeNormal(UE_SMALL_NUMBER, FVector(1, 0, 0));
    FVector Y = (Up ^ X).GetSafeNormal();
    // Up is parallel to Forward here, so their cross product vanished. World Z is tried instead,
    // and if Forward is vertical too, the Y axis is used. Forward (0,0,1) with Up (0,0,1) ends
    // with Y = (0,1,0) and Z = (-1,0,0).
    if (Y.IsZero())
        Y = (FVector(0, 0, 1) ^ X).GetSafeNormal(UE_SMALL_NUMBER, FVector(0, 1, 0));
    // X and Y are perpendicular unit vectors, so Z comes out with unit length and needs no
    // normalising.
    const FVector Z = X ^ Y;
    // Columns are the images of the unit axes.
    const double R00 = X.X, R10 = X.Y, R20 = X.Z, R01 = Y.X, R11 = Y.Y, R21 = Y.Z, R02 = Z.X, R12 = Z.Y, R22 = Z.Z;
    // Matrix to quaternion conversion. The four branches differ in which component is taken from
    // the square root; the others are divided by S. Choosing W for a positive trace, and otherwise
    // the component with the largest diagonal entry, keeps S at about 2 or more, so the division
    // stays accurate even for half turns. For the identity, Trace is 3, S is 4 and Q is (0, 0, 0,
    // 1).
    const double Trace = R00 + R11 + R22;
    FQuat Q;
    if (Trace > 0.0)
    {
        const double S = std::sqrt(Trace + 1.0) * 2.0;
        Q = FQuat((R21 - R12) / S, (R02 - R20) / S, (R10 - R01) / S, 0.25 * S);
    }
    else if (R00 > R11 && R00 > R22)
    {
        const double S = std::sqrt(1.0 + R00 - R11 - R22) * 2.0;
        Q = FQuat(0.25 * S, (R01 + R10) / S, (R02 + R20) / S, (R21 - R12) / S);
    }
    else if (R11 > R22)
    {
        const double S = std::sqrt(1.0 + R11 - R00 - R22) * 2.0;
        Q = FQuat((R01 + R10) / S, 0.25 * S, (R12 + R21) / S, (R02 - R20) / S);
    }
    else
    {
        const double S = std::sqrt(1.0 + R22 - R00 - R11) * 2.0;
        Q = FQuat((R02 + R20) / S, (R12 + R21) / S, 0.25 * S, (R10 - R01) / S);
    }
    // Removes the small rounding error left by the divisions.
    return Q.GetNormalized();
}
} // namespace

USplineComponent::USplineComponent()
{
    // Two points make one segment, so a fresh component can be sampled at once.
    SplineCurves.Points.Add(FSplinePoint(0.f, FVector(0, 0, 0)));
    SplineCurves.Points.Add(FSplinePoint(1.f, FVector(100, 0, 0)));
    SplineCurves.UpdateSpline();
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

FVector USplineComponent::ToLocalPosition(const FVector& V, ESplineCoordinateSpace::Type Space) const
{
    // Any space other than World is taken as local and passed through unchanged.
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(V) : V;
}
FVector USplineComponent::ToLocalVector(const FVector& V, ESplineCoordinateSpace::Type Space) const
{
    // Vectors take the rotation and scale of the component but not its translation. At a component
    // scale of 2, a world tangent (200, 0, 0) is stored as (100, 0, 0) when the component is
    // unrotated.
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformVector(V) : V;
}
FVector USplineComponent::FromLocalPosition(const FVector& V, ESplineCoordinateSpace::Type Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(V) : V;
}
FVector USplineComponent::FromLocalVector(const FVector& V, ESplineCoordinateSpace::Type Space) const
{
    return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVector(V) : V;
}

void USplineComponent::UpdateSpline()
{
    SplineCurves.UpdateSpline();
}

void USplineComponent::ClearSplinePoints(bool bUpdateSpline)
{
    // Leaves no points at all; the two default points do not come back.
    SplineCurves.Points.Empty();
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
    // The count before the append serves as the new key, so a third point gets key 2.
    SplineCurves.Points.Add(FSplinePoint(float(SplineCurves.Points.Num()), ToLocalPosition(Position, CoordinateSpace)));
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::AddSplinePointAtIndex(const FVector& Position, int32 Index, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
    // Out-of-range indices are pulled in rather than rejected: a negative one inserts at the
    // front, one past the end appends.
    const int32 At = FMath::Clamp(Index, 0, SplineCurves.Points.Num());
    // The new key equals that of the point it pushes back. Inserting at 1 into keys 0, 1 gives 0,
    // 1, 1 until UpdateSpline renumbers them.
    SplineCurves.Points.Insert(FSplinePoint(float(At), ToLocalPosition(Position, CoordinateSpace)), At);
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::AddPoint(const FSplinePoint& Point, bool bUpdateSpline)
{
    // The point goes to the end whatever key it carries, and its position and tangents are stored
    // unconverted.
    SplineCurves.Points.Add(Point);
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::AddPoints(const TArray<FSplinePoint>& Points, bool bUpdateSpline)
{
    for (const FSplinePoint& P : Points)
        SplineCurves.Points.Add(P);
    // One update after the loop covers the whole batch.
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
    SplineCurves.Points.Empty();
    // Num() grows with each append, so the keys come out as 0, 1, 2 and so on. An empty input
    // leaves an empty spline.
    for (const FVector& P : Points)
        SplineCurves.Points.Add(FSplinePoint(float(SplineCurves.Points.Num()), ToLocalPosition(P, CoordinateSpace)));
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::RemoveSplinePoint(int32 Index, bool bUpdateSpline)
{
    // A bad index changes nothing and also skips the update, even if earlier edits are still
    // waiting for one.
    if (!SplineCurves.Points.IsValidIndex(Index))
        return;
    SplineCurves.Points.RemoveAt(Index);
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace,
                                                bool bUpdateSpline)
{
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return;
    SplineCurves.Points[PointIndex].Position = ToLocalPosition(InLocation, CoordinateSpace);
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent, ESplineCoordinateSpace::Type CoordinateSpace,
                                               bool bUpdateSpline)
{
    // Equal arrive and leave tangents keep the curve's direction and speed continuous through the
    // point.
    SetTangentsAtSplinePoint(PointIndex, InTangent, InTangent, CoordinateSpace, bUpdateSpline);
}

void USplineComponent::SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent, const FVector& InLeaveTangent,
                                                ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return;
    FSplinePoint& P = SplineCurves.Points[PointIndex];
    P.ArriveTangent = ToLocalVector(InArriveTangent, CoordinateSpace);
    P.LeaveTangent = ToLocalVector(InLeaveTangent, CoordinateSpace);
    // Without the custom type, the next UpdateSpline would treat the tangents as automatic and
    // replace the ones just set.
    P.Type = ESplinePointType::CurveCustomTangent;
    if (bUpdateSpline)
        UpdateSpline();
}

void USplineComponent::SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline)
{
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return;
    // Only the type changes here; tangents already stored stay until an update recalculates them.
    SplineCurves.Points[PointIndex].Type = Type;
    if (bUpdateSpline)
        UpdateSpline();
}

ESplinePointType::Type USplineComponent::GetSplinePointType(int32 PointIndex) const
{
    // A bad index reports Constant, which callers cannot tell from a point that really has that
    // type.
    return SplineCurves.Points.IsValidIndex(PointIndex) ? SplineCurves.Points[PointIndex].Type : ESplinePointType::Constant;
}

void USplineComponent::SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline)
{
    SplineCurves.bClosedLoop = bInClosedLoop;
    if (bUpdateSpline)
        UpdateSpline();
}

FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return FromLocalPosition(FVector::ZeroVector, CoordinateSpace);
    return FromLocalPosition(SplineCurves.Points[PointIndex].Position, CoordinateSpace);
}

FVector USplineComponent::GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // Unlike a location, a missing tangent is the zero vector in both spaces.
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return FVector::ZeroVector;
    return FromLocalVector(SplineCurves.Points[PointIndex].ArriveTangent, CoordinateSpace);
}

FVector USplineComponent::GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    if (!SplineCurves.Points.IsValidIndex(PointIndex))
        return FVector::ZeroVector;
    return FromLocalVector(SplineCurves.Points[PointIndex].LeaveTangent, CoordinateSpace);
}

FVector USplineComponent::GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return FromLocalPosition(SplineCurves.EvalPosition(InKey), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // The derivative is taken per unit of input key, not per unit of distance, so its length
    // varies with how far apart the points are.
    return FromLocalVector(SplineCurves.EvalDerivative(InKey), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // Normalised after the conversion, so component scale cannot change the length. Where the
    // tangent vanishes the result is the zero vector.
    return GetTangentAtSplineInputKey(InKey, CoordinateSpace).GetSafeNormal();
}

FQuat USplineComponent::GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // The point rotation contributes only its up axis, which sets the roll; the heading comes from
    // the curve's derivative.
    const FQuat PointRotation = SplineCurves.EvalPointRotation(InKey).Quaternion();
    const FQuat Local = MakeFromXZ(SplineCurves.EvalDerivative(InKey), PointRotation.RotateVector(FVector(0, 0, 1)));
    // The local rotation applies first, then the component's. Component scale plays no part.
    return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentQuat() * Local : Local;
}

FRotator USplineComponent::GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).Rotator();
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // The distance methods share this pattern: look up the key for the distance, then reuse the
    // input key version. The lookup depends on the length table from the last UpdateSpline.
    return GetLocationAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetTangentAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetDirectionAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // The rotation's Y axis, so it follows the roll given by the points.
    return GetQuaternionAtDistanceAlongSpline(Distance, CoordinateSpace).GetRightVector();
}

FVector USplineComponent::GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetQuaternionAtDistanceAlongSpline(Distance, CoordinateSpace).GetUpVector();
}

FQuat USplineComponent::GetQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetQuaternionAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FRotator USplineComponent::GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetQuaternionAtDistanceAlongSpline(Distance, CoordinateSpace).Rotator();
}

FVector USplineComponent::GetScaleAtDistanceAlongSpline(float Distance) const
{
    // Point scale only; the component's own scale is not multiplied in.
    return SplineCurves.EvalScale(SplineCurves.GetInputKeyAtDistance(Distance));
}

FTransform USplineComponent::GetTransformAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale) const
{
    // Found once and used for rotation, position and scale, so all three describe the same spot.
    const float Key = SplineCurves.GetInputKeyAtDistance(Distance);
    FTransform Local(GetQuaternionAtSplineInputKey(Key, ESplineCoordinateSpace::Local), SplineCurves.EvalPosition(Key),
                     bUseScale ? SplineCurves.EvalScale(Key) : FVector::OneVector);
    // Composed left to right: spline transform first, then the component's. The component's scale
    // therefore still shows in a world result when bUseScale is false.
    return CoordinateSpace == ESplineCoordinateSpace::World ? Local * GetComponentTransform() : Local;
}

float USplineComponent::FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const
{
    // The search runs on local points, so the world location must be brought into that space
    // first.
    return SplineCurves.FindInputKeyClosestTo(GetComponentTransform().InverseTransformPosition(WorldLocation));
}

FVector USplineComponent::FindLocationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    // The nearest-point methods each run the search anew; callers that need several values can
    // keep the key and use the input key methods.
    return GetLocationAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindDirectionClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetDirectionAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FRotator USplineComponent::FindRotationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetRotationAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

FVector USplineComponent::FindTangentClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const
{
    return GetTangentAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}

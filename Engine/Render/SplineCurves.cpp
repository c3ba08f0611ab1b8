/*
 * Evaluates a spline through its points and converts between input keys and distances along it.
 * UpdateSpline must run after an edit, because the evaluators read the tangents it sets and the
 * distance lookups read the table it fills. SegmentAt turns a key into a segment and a fraction T,
 * which then go to SegmentPosition or SegmentDerivative, or blend the rotations or scales of the
 * two end points. IntegrateSpeed measures arc length from the derivative, both to build the table
 * and to refine lookups between its entries.
 */
#include "Engine/Render/SplineCurves.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Quat.h"

#include <limits>

// A loop has one more segment, from the last point back to the first: four points give 4 segments
// closed and 3 open. Fewer than two points give none, even when closed.
int32 FSplineCurves::NumSegments() const
{
    const int32 N = Points.Num();
    if (N < 2)
        return 0;
    return bClosedLoop ? N : N - 1;
}

// Tangents must be set before the table is built, since the table integrates speeds that depend on
// them.
void FSplineCurves::UpdateSpline()
{
    const int32 N = Points.Num();
    for (int32 I = 0; I < N; ++I)
        Points[I].InputKey = float(I);

    // Automatic tangents: Catmull-Rom in the middle, the one-sided difference at the ends of an open
    // spline (so a straight run of points stays straight and evenly paced).
    for (int32 I = 0; I < N; ++I)
    {
        FSplinePoint& P = Points[I];
        // Custom tangents stay as they were set; the other types have theirs overwritten on each
        // update.
        if (P.Type == ESplinePointType::CurveCustomTangent)
            continue;
        FVector Tangent = FVector::ZeroVector;
        if (N >= 2)
        {
            const bool bFirst = I == 0, bLast = I == N - 1;
            if (bClosedLoop || (!bFirst && !bLast))
            {
                // The indices wrap so that a loop is smooth at its seam: with N = 4, point 0 uses
                // points 3 and 1.
                const FVector& Prev = Points[(I + N - 1) % N].Position;
                const FVector& Next = Points[(I + 1) % N].Position;
                Tangent = (Next - Prev) * 0.5;
            }
            else if (bFirst)
                Tangent = Points[1].Position - P.Position;
            else
                Tangent = P.Position - Points[N - 2].Position;
        }
        if (P.Type == ESplinePointType::Constant)
            Tangent = FVector::ZeroVector;
        P.ArriveTangent = Tangent;
        P.LeaveTangent = Tangent;
    }

    // Arc-length table.
    const int32 Segments = NumSegments();
    DistanceTable.Reset();
    DistanceTable.reserve(size_t(Segments) * (StepsPerSegment + 1));
    double Running = 0.0;
    for (int32 S = 0; S < Segments; ++S)
    {
        // Each segment stores its own start, repeating the previous segment's end, so segment S
        // begins at entry S * 17 and the lookups can index it directly.
        DistanceTable.Add(Running);
        for (int32 Step = 1; Step <= StepsPerSegment; ++Step)
        {
            Running += IntegrateSpeed(S, double(Step - 1) / StepsPerSegment, double(Step) / StepsPerSegment);
            DistanceTable.Add(Running);
        }
    }
    TotalLength = float(Running);
}

// Needs at least one segment, so callers rule out shorter splines first. A loop wraps the key, an
// open spline clamps it. With 4 closed segments, key -0.5 becomes 3.5, giving segment 3 and T 0.5.
void FSplineCurves::SegmentAt(float InputKey, int32& OutSegment, double& OutT) const
{
    const int32 Segments = NumSegments();
    double Key = InputKey;
    if (bClosedLoop && Segments > 0)
    {
        Key = std::fmod(Key, double(Segments));
        if (Key < 0.0)
            Key += Segments;
    }
    Key = FMath::Clamp(Key, 0.0, double(Segments));
    // On an open spline of 3 segments, key 3 floors to 3, which is no segment; the minimum gives
    // segment 2 with T 1.
    OutSegment = FMath::Min(int32(std::floor(Key)), Segments - 1);
    OutT = Key - OutSegment;
}

// The type of the segment's first point governs all of it; the second point's type has no say. The
// modulo joins a loop's last point to its first.
FVector FSplineCurves::SegmentPosition(int32 Segment, double T) const
{
    const int32 N = Points.Num();
    const FSplinePoint& A = Points[Segment];
    const FSplinePoint& B = Points[(Segment + 1) % N];
    switch (A.Type)
    {
    case ESplinePointType::Constant:
        // Holds the first point for the whole segment and jumps only when T reaches 1.
        return T < 1.0 ? A.Position : B.Position;
    case ESplinePointType::Linear:
        return A.Position + (B.Position - A.Position) * T;
    default:
    {
        const double T2 = T * T, T3 = T2 * T;
        const double H00 = 2 * T3 - 3 * T2 + 1, H10 = T3 - 2 * T2 + T, H01 = -2 * T3 + 3 * T2, H11 = T3 - T2;
        return A.Position * H00 + A.LeaveTangent * H10 + B.Position * H01 + B.ArriveTangent * H11;
    }
    }
}

// Must match SegmentPosition case by case, because arc lengths are built from the size of this
// vector. Constant segments return zero and so add no length.
FVector FSplineCurves::SegmentDerivative(int32 Segment, double T) const
{
    const int32 N = Points.Num();
    const FSplinePoint& A = Points[Segment];
    const FSplinePoint& B = Points[(Segment + 1) % N];
    switch (A.Type)
    {
    case ESplinePointType::Constant:
        return FVector::ZeroVector;
    case ESplinePointType::Linear:
        return B.Position - A.Position;
    default:
    {
        const double T2 = T * T;
        const double D00 = 6 * T2 - 6 * T, D10 = 3 * T2 - 4 * T + 1, D01 = -6 * T2 + 6 * T, D11 = 3 * T2 - 2 * T;
        return A.Position * D00 + A.LeaveTangent * D10 + B.Position * D01 + B.ArriveTangent * D11;
    }
    }
}

// Half and Mid map the nodes from [-1, 1] to [T0, T1]. The weights sum to 2, so a constant speed
// of 100 over a step of 1/16 gives 100 * 2 * 1/32 = 6.25.
double FSplineCurves::IntegrateSpeed(int32 Segment, double T0, double T1) const
{
    // Five-point Gauss-Legendre quadrature of the speed over [T0, T1].
    static const double Nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
    static const double Weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                      0.2369268850561891};
    const double Half = (T1 - T0) * 0.5, Mid = (T0 + T1) * 0.5;
    double Sum = 0.0;
    for (int32 I = 0; I < 5; ++I)
        Sum += Weights[I] * SegmentDerivative(Segment, Mid + Half * Nodes[I]).Size();
    return Sum * Half;
}

FVector FSplineCurves::EvalPosition(float InputKey) const
{
    if (Points.Num() == 0)
        return FVector::ZeroVector;
    if (Points.Num() == 1)
        return Points[0].Position;
    int32 Segment;
    double T;
    SegmentAt(InputKey, Segment, T);
    return SegmentPosition(Segment, T);
}

FVector FSplineCurves::EvalDerivative(float InputKey) const
{
    if (Points.Num() < 2)
        return FVector::ZeroVector;
    int32 Segment;
    double T;
    SegmentAt(InputKey, Segment, T);
    return SegmentDerivative(Segment, T);
}

// Blends by T without looking at the point type, so rotation turns gradually even along a Constant
// segment. EvalScale does the same.
FRotator FSplineCurves::EvalPointRotation(float InputKey) const
{
    if (Points.Num() == 0)
        return FRotator::ZeroRotator;
    if (Points.Num() == 1)
        return Points[0].Rotation;
    int32 Segment;
    double T;
    SegmentAt(InputKey, Segment, T);
    const FQuat A = Points[Segment].Rotation.Quaternion();
    const FQuat B = Points[(Segment + 1) % Points.Num()].Rotation.Quaternion();
    return FQuat::Slerp(A, B, T).Rotator();
}

FVector FSplineCurves::EvalScale(float InputKey) const
{
    if (Points.Num() == 0)
        return FVector::OneVector;
    if (Points.Num() == 1)
        return Points[0].Scale;
    int32 Segment;
    double T;
    SegmentAt(InputKey, Segment, T);
    const FVector& A = Points[Segment].Scale;
    const FVector& B = Points[(Segment + 1) % Points.Num()].Scale;
    return A + (B - A) * T;
}

float FSplineCurves::GetSegmentLength(int32 Segment) const
{
    if (Segment < 0 || Segment >= NumSegments())
        return 0.f;
    const int32 Base = Segment * (StepsPerSegment + 1);
    return float(DistanceTable[Base + StepsPerSegment] - DistanceTable[Base]);
}

float FSplineCurves::GetDistanceAtPoint(int32 PointIndex) const
{
    const int32 Segments = NumSegments();
    if (PointIndex <= 0 || Segments == 0)
        return 0.f;
    // Covers the end point of an open spline and the closing point of a loop, neither of which
    // starts a segment in the table.
    if (PointIndex >= Segments)
        return TotalLength;
    return float(DistanceTable[PointIndex * (StepsPerSegment + 1)]);
}

float FSplineCurves::GetDistanceAtInputKey(float InputKey) const
{
    const int32 Segments = NumSegments();
    if (Segments == 0)
        return 0.f;
    // Only an open spline stops at its full length here; on a loop the key wraps, so the key equal
    // to the segment count gives distance 0.
    if (!bClosedLoop && InputKey >= float(Segments))
        return TotalLength;
    int32 Segment;
    double T;
    SegmentAt(InputKey, Segment, T);
    const int32 Base = Segment * (StepsPerSegment + 1);
    // Takes the table entry at or before T and integrates just the rest: T = 0.3 gives step 4,
    // which starts at 0.25. The minimum keeps T = 1 in the last step.
    const int32 Step = FMath::Min(int32(T * StepsPerSegment), StepsPerSegment - 1);
    const double StepStart = double(Step) / StepsPerSegment;
    return float(DistanceTable[Base + Step] + IntegrateSpeed(Segment, StepStart, T));
}

// Inverts GetDistanceAtInputKey. Distances outside the spline are clamped to its ends, on a loop
// as well; they do not wrap.
float FSplineCurves::GetInputKeyAtDistance(float Distance) const
{
    const int32 Segments = NumSegments();
    if (Segments == 0 || TotalLength <= 0.f)
        return 0.f;
    const double D = FMath::Clamp(double(Distance), 0.0, double(TotalLength));
    // Find the segment, then the step inside it, then interpolate within the step.
    int32 Segment = 0;
    // The comparison includes equality, so a distance on a boundary moves on to the next segment
    // and zero-length segments are passed over.
    while (Segment < Segments - 1 && DistanceTable[(Segment + 1) * (StepsPerSegment + 1)] <= D)
        ++Segment;
    const int32 Base = Segment * (StepsPerSegment + 1);
    int32 Step = 0;
    while (Step < StepsPerSegment - 1 && DistanceTable[Base + Step + 1] <= D)
        ++Step;
    const double D0 = DistanceTable[Base + Step], D1 = DistanceTable[Base + Step + 1];
    double T = double(Step) / StepsPerSegment;
    const double StepSize = 1.0 / StepsPerSegment;
    // A step without length would divide by zero, so T stays at its start.
    if (D1 > D0)
    {
        T += StepSize * (D - D0) / (D1 - D0);
        // Two Newton steps on the arc length make the lookup exact enough on curved steps.
        for (int32 Iter = 0; Iter < 2; ++Iter)
        {
            const double Speed = SegmentDerivative(Segment, T).Size();
            if (Speed <= UE_SMALL_NUMBER)
                break;
            // Err is how far the length at T overshoots D. Dividing it by the speed, the slope of
            // length over T, gives the correction.
            const double Err = D0 + IntegrateSpeed(Segment, double(Step) / StepsPerSegment, T) - D;
            // The clamp keeps a correction from leaving the step that is known to contain D.
            T = FMath::Clamp(T - Err / Speed, double(Step) * StepSize, double(Step + 1) * StepSize);
        }
    }
    return float(Segment + T);
}

float FSplineCurves::FindInputKeyClosestTo(const FVector& Position) const
{
    const int32 Segments = NumSegments();
    if (Segments == 0)
        return 0.f;
    // Coarse samples, then a golden-section refinement around the best one.
    constexpr int32 Samples = 32;
    double BestKey = 0.0, BestDist = std::numeric_limits<double>::max();
    for (int32 S = 0; S < Segments; ++S)
        for (int32 I = 0; I <= Samples; ++I)
        {
            const double T = double(I) / Samples;
            const double Dist = FVector::DistSquared(SegmentPosition(S, T), Position);
            // The strict comparison keeps the earliest key when samples tie, such as the shared
            // end of two segments.
            if (Dist < BestDist)
            {
                BestDist = Dist;
                BestKey = S + T;
            }
        }
    // Goes through SegmentAt because the search range may straddle two segments: a best key of 1.0
    // is refined between 0.96875 and 1.03125.
    auto DistAt = [&](double Key)
    {
        int32 Segment;
        double T;
        SegmentAt(float(Key), Segment, T);
        return FVector::DistSquared(SegmentPosition(Segment, T), Position);
    };
    double Lo = FMath::Max(0.0, BestKey - 1.0 / Samples), Hi = FMath::Min(double(Segments), BestKey + 1.0 / Samples);
    const double Ratio = 0.6180339887498949;
    for (int32 Iter = 0; Iter < 40; ++Iter)
    {
        const double A = Hi - (Hi - Lo) * Ratio, B = Lo + (Hi - Lo) * Ratio;
        // Drops the outer part beyond the worse probe, leaving about 0.618 of the range each pass.
        if (DistAt(A) < DistAt(B))
            Hi = B;
        else
            Lo = A;
    }
    double Key = (Lo + Hi) * 0.5;
    // The end of a loop is the same place as its start, so it is reported as key 0.
    if (bClosedLoop && Key >= Segments)
        Key -= Segments;
    return float(Key);
}

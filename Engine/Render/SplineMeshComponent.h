#pragma once
// A static mesh bent along one Hermite segment from a start to an end (positions and tangents in the
// component's space), with scale and roll at each end.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Render/StaticMeshComponent.h"

namespace ESplineMeshAxis
{
enum Type : uint8
{
    X,
    Y,
    Z
};
}

struct FSplineMeshParams
{
    FVector StartPos = FVector::ZeroVector;
    FVector StartTangent = FVector(100, 0, 0);
    FVector2D StartScale = FVector2D(1, 1);
    float StartRoll = 0.f;
    FVector2D StartOffset = FVector2D(0, 0);
    FVector EndPos = FVector(100, 0, 0);
    FVector EndTangent = FVector(100, 0, 0);
    FVector2D EndScale = FVector2D(1, 1);
    float EndRoll = 0.f;
    FVector2D EndOffset = FVector2D(0, 0);

    // The segment's point and tangent at T (0 at the start, 1 at the end).
    FVector PositionAt(double T) const
    {
        const double T2 = T * T, T3 = T2 * T;
        return StartPos * (2 * T3 - 3 * T2 + 1) + StartTangent * (T3 - 2 * T2 + T) + EndPos * (-2 * T3 + 3 * T2) + EndTangent * (T3 - T2);
    }
    FVector TangentAt(double T) const
    {
        const double T2 = T * T;
        return StartPos * (6 * T2 - 6 * T) + StartTangent * (3 * T2 - 4 * T + 1) + EndPos * (-6 * T2 + 6 * T) + EndTangent * (3 * T2 - 2 * T);
    }
};

class USplineMeshComponent : public UStaticMeshComponent
{
    KP_CLASS(USplineMeshComponent, UStaticMeshComponent)

public:
    FSplineMeshParams SplineParams;
    FVector SplineUpDir = FVector(0, 0, 1);
    ESplineMeshAxis::Type ForwardAxis = ESplineMeshAxis::X;

    void SetStartAndEnd(const FVector& StartPos, const FVector& StartTangent, const FVector& EndPos, const FVector& EndTangent, bool bUpdateMesh = true);
    void SetStartPosition(const FVector& StartPos, bool bUpdateMesh = true);
    void SetStartTangent(const FVector& StartTangent, bool bUpdateMesh = true);
    void SetEndPosition(const FVector& EndPos, bool bUpdateMesh = true);
    void SetEndTangent(const FVector& EndTangent, bool bUpdateMesh = true);
    void SetStartScale(const FVector2D& StartScale = FVector2D(1, 1), bool bUpdateMesh = true);
    void SetEndScale(const FVector2D& EndScale = FVector2D(1, 1), bool bUpdateMesh = true);
    void SetStartRoll(float StartRoll, bool bUpdateMesh = true);
    void SetEndRoll(float EndRoll, bool bUpdateMesh = true);
    void SetStartOffset(const FVector2D& StartOffset, bool bUpdateMesh = true);
    void SetEndOffset(const FVector2D& EndOffset, bool bUpdateMesh = true);
    void SetSplineUpDir(const FVector& InSplineUpDir, bool bUpdateMesh = true);
    void SetForwardAxis(ESplineMeshAxis::Type InForwardAxis, bool bUpdateMesh = true);
    FVector GetStartPosition() const { return SplineParams.StartPos; }
    FVector GetStartTangent() const { return SplineParams.StartTangent; }
    FVector GetEndPosition() const { return SplineParams.EndPos; }
    FVector GetEndTangent() const { return SplineParams.EndTangent; }
    FVector2D GetStartScale() const { return SplineParams.StartScale; }
    FVector2D GetEndScale() const { return SplineParams.EndScale; }
    float GetStartRoll() const { return SplineParams.StartRoll; }
    float GetEndRoll() const { return SplineParams.EndRoll; }
    // Marks the bent mesh for rebuilding; a registered one with collision gets its query box anew.
    void UpdateMesh()
    {
        MarkRenderStateDirty();
        if (IsRegistered() && GetCollisionEnabled() != ECollisionEnabled::NoCollision)
            RecreatePhysicsState();
    }

    // Queries see a bent mesh as one box along its chord, as wide and high as the mesh (forward axis X).
    FCollisionShapeDesc GetCollisionShapeDesc() const override;

    // The segment's point at Alpha (0 at the start, 1 at the end), in component space.
    FVector EvaluatePosition(float Alpha) const;
    FVector EvaluateTangent(float Alpha) const;

private:
    void Changed(bool bUpdateMesh)
    {
        if (bUpdateMesh)
            UpdateMesh();
    }
};

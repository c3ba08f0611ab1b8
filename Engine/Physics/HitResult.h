#pragma once
// What a trace, sweep or contact found: where, the surface normal, how far along, and what was hit.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Name.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class UPrimitiveComponent;
class UPhysicalMaterial;

struct FHitResult
{
    // Index of the face hit (complex traces), or INDEX_NONE.
    int32 FaceIndex = INDEX_NONE;
    // How far along the trace, 0..1; 1 when nothing was hit.
    float Time = 1.f;
    // From the trace start to Location, in centimetres.
    float Distance = 0.f;
    // Where the moving shape was when it hit (for a line, the impact point).
    FVector Location = FVector::ZeroVector;
    // Where the shapes touched.
    FVector ImpactPoint = FVector::ZeroVector;
    // Normal of the moving shape at impact (for a line, equal to ImpactNormal).
    FVector Normal = FVector::ZeroVector;
    // Normal of the surface that was hit.
    FVector ImpactNormal = FVector::ZeroVector;
    FVector TraceStart = FVector::ZeroVector;
    FVector TraceEnd = FVector::ZeroVector;
    // How deep the shape started inside what it hit (bStartPenetrating only).
    float PenetrationDepth = 0.f;
    // Index of the shape within the body that was hit.
    int32 Item = INDEX_NONE;
    int32 ElementIndex = INDEX_NONE;
    FName BoneName;
    FName MyBoneName;
    TWeakObjectPtr<UPhysicalMaterial> PhysMaterial;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    TWeakObjectPtr<AActor> HitActor;
    bool bBlockingHit = false;
    bool bStartPenetrating = false;

    FHitResult() = default;
    explicit FHitResult(float InTime) : Time(InTime) {}
    FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

    AActor* GetActor() const { return HitActor.Get(); }
    UPrimitiveComponent* GetComponent() const { return Component.Get(); }
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
    void Reset(float InTime = 1.f, bool bPreserveTraceData = true)
    {
        const FVector Start = TraceStart, End = TraceEnd;
        *this = FHitResult(InTime);
        if (bPreserveTraceData)
        {
            TraceStart = Start;
            TraceEnd = End;
        }
    }
    // The first blocking hit in a list, or nullptr.
    static const FHitResult* GetFirstBlockingHit(const TArray<FHitResult>& Hits)
    {
        for (const FHitResult& H : Hits)
            if (H.bBlockingHit) return &H;
        return nullptr;
    }
};

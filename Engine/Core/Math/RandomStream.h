#pragma once
// FRandomStream: a seeded, reproducible random stream (32-bit linear congruential). The same seed always
// gives the same draws, which placement and per-object choices rely on.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/String.h"

struct FVector;

class FRandomStream
{
public:
    FRandomStream() = default;
    FRandomStream(int32 InSeed) { Initialize(InSeed); }

    void Initialize(int32 InSeed) { InitialSeed = Seed = static_cast<uint32>(InSeed); }
    // Back to the initial seed: the same draws again.
    void Reset() { Seed = InitialSeed; }
    int32 GetInitialSeed() const { return static_cast<int32>(InitialSeed); }
    int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }
    // Reseeds from the process-wide generator (FMath::Rand).
    void GenerateNewSeed();

    // Advances the state and returns a fraction in [0, 1) made of the state's top 23 bits.
    float GetFraction() const;
    // Advances the state and returns it.
    uint32 GetUnsignedInt() const;
    float FRand() const { return GetFraction(); }
    // Min + trunc(fraction x (Max - Min + 1)), never above Max; Min when Max < Min.
    int32 RandRange(int32 Min, int32 Max) const;
    float FRandRange(float Min, float Max) const { return Min + (Max - Min) * GetFraction(); }
    float RandRange(float Min, float Max) const { return FRandRange(Min, Max); }
    // 0 .. A-1; 0 when A <= 0.
    int32 RandHelper(int32 A) const;
    // A uniformly random unit vector.
    FVector VRand() const;
    FVector GetUnitVector() const;

    // "FRandomStream(InitialSeed=.., Seed=..)"
    FString ToString() const;

private:
    void MutateSeed() const { Seed = Seed * 196314165u + 907633515u; }

    uint32 InitialSeed = 0;
    // Drawing is logically const (the engine's draws are const members), so the state is mutable.
    mutable uint32 Seed = 0;
};

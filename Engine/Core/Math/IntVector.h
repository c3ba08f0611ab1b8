/*
 * Holds three int32 values with componentwise arithmetic, exact comparison and hashing, so a cell
 * coordinate can serve as a key. Operators return new values except the compound ones, which
 * modify the object and return it for chaining. All arithmetic is int32, and results must fit that
 * type.
 */
#pragma once
// FIntVector: three integers, used for volume cells.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/String.h"

struct FIntVector
{
    int32 X = 0;
    int32 Y = 0;
    int32 Z = 0;

    static const FIntVector ZeroValue;
    static const FIntVector NoneValue;

    constexpr FIntVector() = default;
    constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so a lone integer does not silently turn into a vector with three equal
    // components.
    constexpr explicit FIntVector(int32 V) : X(V), Y(V), Z(V) {}
    constexpr explicit FIntVector(EForceInit) {}

    constexpr FIntVector operator+(const FIntVector& O) const { return {X + O.X, Y + O.Y, Z + O.Z}; }
    constexpr FIntVector operator-(const FIntVector& O) const { return {X - O.X, Y - O.Y, Z - O.Z}; }
    constexpr FIntVector operator*(int32 S) const { return {X * S, Y * S, Z * S}; }
    // Each component truncates towards zero: (-5, 5, 9) / 2 gives (-2, 2, 4). S must not be 0.
    constexpr FIntVector operator/(int32 S) const { return {X / S, Y / S, Z / S}; }
    constexpr FIntVector operator-() const { return {-X, -Y, -Z}; }
    FIntVector& operator+=(const FIntVector& O)
    {
        X += O.X;
        Y += O.Y;
        Z += O.Z;
        return *this;
    }
    FIntVector& operator-=(const FIntVector& O)
    {
        X -= O.X;
        Y -= O.Y;
        Z -= O.Z;
        return *this;
    }
    FIntVector& operator*=(int32 S)
    {
        X *= S;
        Y *= S;
        Z *= S;
        return *this;
    }
    constexpr bool operator==(const FIntVector& O) const { return X == O.X && Y == O.Y && Z == O.Z; }
    constexpr bool operator!=(const FIntVector& O) const { return !(*this == O); }
    // Index 0 is X, 1 is Y, and any other value falls through to Z without a range check.
    int32& operator[](int32 I) { return I == 0 ? X : (I == 1 ? Y : Z); }
    int32 operator[](int32 I) const { return I == 0 ? X : (I == 1 ? Y : Z); }

    // Compares X with Y first, then the larger with Z: (2, 7, 5) goes to the Y branch and gives 7.
    constexpr int32 GetMax() const { return X > Y ? (X > Z ? X : Z) : (Y > Z ? Y : Z); }
    constexpr int32 GetMin() const { return X < Y ? (X < Z ? X : Z) : (Y < Z ? Y : Z); }
    constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
    // "X=1 Y=2 Z=3"
    FString ToString() const;
};

inline constexpr FIntVector FIntVector::ZeroValue{0, 0, 0};
// Lives outside the struct because FIntVector is incomplete until its closing brace.
inline constexpr FIntVector FIntVector::NoneValue{INDEX_NONE, INDEX_NONE, INDEX_NONE};

inline uint32 GetTypeHash(const FIntVector& V)
{
    // Folds in all three fields that operator== compares, keeping hash and equality consistent.
    return HashCombine(HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)), GetTypeHash(V.Z));
}

/*
 * Pairs two int32 values with componentwise arithmetic, exact comparison and hashing, so a point
 * can serve as a key. Arithmetic stays in int32 and returns new values, while the compound
 * operators change the point in place. Results must fit int32, since nothing here widens or
 * saturates.
 */
#pragma once
// FIntPoint: a pair of integers, used for grid cells and screen sizes.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/String.h"

struct FIntPoint
{
    int32 X = 0;
    int32 Y = 0;

    static const FIntPoint ZeroValue;
    // Both components are INDEX_NONE. It is an ordinary value, so arithmetic on it is not blocked.
    static const FIntPoint NoneValue;

    constexpr FIntPoint() = default;
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    constexpr explicit FIntPoint(int32 V) : X(V), Y(V) {}
    // The argument only selects this overload; the zeros come from the field initialisers.
    constexpr explicit FIntPoint(EForceInit) {}

    constexpr FIntPoint operator+(const FIntPoint& O) const { return {X + O.X, Y + O.Y}; }
    constexpr FIntPoint operator-(const FIntPoint& O) const { return {X - O.X, Y - O.Y}; }
    constexpr FIntPoint operator*(int32 S) const { return {X * S, Y * S}; }
    // Integer division truncates towards zero, so (-7, 7) / 2 gives (-3, 3). S must not be 0.
    constexpr FIntPoint operator/(int32 S) const { return {X / S, Y / S}; }
    constexpr FIntPoint operator*(const FIntPoint& O) const { return {X * O.X, Y * O.Y}; }
    constexpr FIntPoint operator/(const FIntPoint& O) const { return {X / O.X, Y / O.Y}; }
    constexpr FIntPoint operator-() const { return {-X, -Y}; }
    FIntPoint& operator+=(const FIntPoint& O)
    {
        X += O.X;
        Y += O.Y;
        return *this;
    }
    FIntPoint& operator-=(const FIntPoint& O)
    {
        X -= O.X;
        Y -= O.Y;
        return *this;
    }
    FIntPoint& operator*=(int32 S)
    {
        X *= S;
        Y *= S;
        return *this;
    }
    FIntPoint& operator/=(int32 S)
    {
        X /= S;
        Y /= S;
        return *this;
    }
    constexpr bool operator==(const FIntPoint& O) const { return X == O.X && Y == O.Y; }
    constexpr bool operator!=(const FIntPoint& O) const { return !(*this == O); }
    // Index 0 selects X and every other index selects Y; there is no range check.
    int32& operator[](int32 I) { return I == 0 ? X : Y; }
    int32 operator[](int32 I) const { return I == 0 ? X : Y; }

    constexpr int32 GetMax() const { return X > Y ? X : Y; }
    constexpr int32 GetMin() const { return X < Y ? X : Y; }
    // Stays in int32, so the sum must fit: (30000, 30000) gives 1800000000, which does. Size()
    // squares in double instead.
    constexpr int32 SizeSquared() const { return X * X + Y * Y; }
    int32 Size() const;
    constexpr FIntPoint ComponentMin(const FIntPoint& O) const { return {X < O.X ? X : O.X, Y < O.Y ? Y : O.Y}; }
    constexpr FIntPoint ComponentMax(const FIntPoint& O) const { return {X > O.X ? X : O.X, Y > O.Y ? Y : O.Y}; }
    // "X=1 Y=2"
    FString ToString() const;
};

// Defined after the struct because a constexpr object needs its complete type; inline lets many
// source files include the definition.
inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};
inline constexpr FIntPoint FIntPoint::NoneValue{INDEX_NONE, INDEX_NONE};

inline uint32 GetTypeHash(const FIntPoint& P)
{
    // Hashes the same fields operator== compares, so equal points get equal hashes.
    return HashCombine(GetTypeHash(P.X), GetTypeHash(P.Y));
}

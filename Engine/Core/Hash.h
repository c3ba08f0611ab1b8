/*
 * Reduces keys to 32-bit hashes through one overload set, GetTypeHash, which FKeyHash calls for
 * whatever key type a container holds. A class becomes usable as a key by declaring its own
 * overload in its namespace.
 */
#pragma once
// GetTypeHash for the built-in key types; class types declare their own next to the class.
#include "Engine/Core/CoreTypes.h"
#include <cstring>
#include <functional>
#include <type_traits>

// Order matters: (0, 1) gives 0x9e3779ba, while (1, 0) gives 0x9e3779f8.
inline uint32 HashCombine(uint32 A, uint32 B)
{
    return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}
inline uint32 GetTypeHash(int8 V) { return static_cast<uint32>(V); }
inline uint32 GetTypeHash(uint8 V) { return V; }
inline uint32 GetTypeHash(int16 V) { return static_cast<uint32>(V); }
inline uint32 GetTypeHash(uint16 V) { return V; }
inline uint32 GetTypeHash(int32 V) { return static_cast<uint32>(V); }
inline uint32 GetTypeHash(uint32 V) { return V; }
// Folds the high half into the low one, so 1 << 32 hashes to 1 instead of 0.
inline uint32 GetTypeHash(int64 V) { return static_cast<uint32>(V) ^ static_cast<uint32>(static_cast<uint64>(V) >> 32); }
inline uint32 GetTypeHash(uint64 V) { return static_cast<uint32>(V) ^ static_cast<uint32>(V >> 32); }
inline uint32 GetTypeHash(bool V) { return V ? 1u : 0u; }
// Hashes the bit pattern; a numeric cast would drop the fraction.
inline uint32 GetTypeHash(float V) { uint32 B; std::memcpy(&B, &V, 4); return B; }
inline uint32 GetTypeHash(double V) { uint64 B; std::memcpy(&B, &V, 8); return GetTypeHash(B); }
inline uint32 GetTypeHash(const void* P) { return GetTypeHash(reinterpret_cast<uint64>(P)); }
template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
inline uint32 GetTypeHash(E V) { return GetTypeHash(static_cast<std::underlying_type_t<E>>(V)); }
// Hashes the address, not what it points to.
template <typename T>
inline uint32 GetTypeHash(T* P) { return GetTypeHash(static_cast<const void*>(P)); }

// The hash functor the maps and sets use: whatever GetTypeHash says for the key.
struct FKeyHash
{
    template <typename K>
    std::size_t operator()(const K& Key) const { return GetTypeHash(Key); }
};

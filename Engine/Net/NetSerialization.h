#pragma once
// The wire encoding of replicated values and remote-call parameters. Integers travel as variable-length
// numbers (signed ones zig-zagged), floats as their four bytes, strings with their length, reflected
// records field by field, containers with their count, and object references as net ids. A reader never
// trusts a size it reads: counts and lengths are checked against the bytes that are left, every read
// fails once the message is exhausted or malformed, and the error sticks.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"

#include <tuple>
#include <type_traits>
#include <vector>

class AActor;

// Turns objects into net ids and back (the net driver's package map).
class INetObjectResolver
{
public:
    virtual ~INetObjectResolver() = default;
    // 0 when the object has no id on this connection.
    virtual uint32 GetNetGUID(const UObject* Object) = 0;
    virtual UObject* GetObjectFromNetGUID(uint32 NetGUID) = 0;
};

class FNetWriter
{
public:
    INetObjectResolver* Resolver = nullptr;

    void WriteByte(uint8 Value) { Bytes.push_back(Value); }
    void WriteBytes(const void* Data, size_t Size);
    void WriteUInt(uint64 Value);
    void WriteInt(int64 Value) { WriteUInt((static_cast<uint64>(Value) << 1) ^ static_cast<uint64>(Value >> 63)); }
    void WriteFloat(float Value);
    void WriteDouble(double Value);
    void WriteString(const FString& Value);
    void WriteObject(const UObject* Object);

    const std::vector<uint8>& GetData() const { return Bytes; }
    std::vector<uint8>& GetData() { return Bytes; }
    size_t Num() const { return Bytes.size(); }
    void Reset() { Bytes.clear(); }

private:
    std::vector<uint8> Bytes;
};

class FNetReader
{
public:
    // Longest string and most container elements a reader takes, whatever the message claims.
    static constexpr size_t MaxStringBytes = 64 * 1024;
    static constexpr size_t MaxElements = 64 * 1024;

    FNetReader(const uint8* InData, size_t InSize, INetObjectResolver* InResolver = nullptr)
        : Data(InData), Size(InSize), Resolver(InResolver)
    {
    }

    // Values read from a client: non-finite floats are refused, and a name that is not in the name
    // table already (no object, component or game value is called so) is a bad message, so that no
    // text a peer sends becomes a lasting name.
    bool bRejectNonFinite = false;
    bool bKnownNamesOnly = false;
    // Takes both checks of another reader.
    void CopyChecks(const FNetReader& Other)
    {
        bRejectNonFinite = Other.bRejectNonFinite;
        bKnownNamesOnly = Other.bKnownNamesOnly;
    }

    bool ReadByte(uint8& Out);
    bool ReadBytes(void* Out, size_t Count);
    bool ReadUInt(uint64& Out);
    bool ReadInt(int64& Out);
    bool ReadFloat(float& Out);
    bool ReadDouble(double& Out);
    bool ReadString(FString& Out, size_t MaxBytes = MaxStringBytes);
    // A reference to an object of Class (null stays null; an unknown id reads as null).
    bool ReadObject(UObject*& Out);
    // A name (looked up only, with bKnownNamesOnly).
    bool ReadName(FName& Out, size_t MaxBytes = 1024);
    // A count of elements, each at least one byte long.
    bool ReadCount(size_t& Out);
    // A sub-reader over the next Count bytes (this reader moves past them).
    bool ReadSlice(size_t Count, FNetReader& Out);

    bool IsError() const { return bError; }
    void SetError() { bError = true; }
    size_t GetRemaining() const { return bError ? 0 : Size - Pos; }
    bool AtEnd() const { return !bError && Pos == Size; }
    const uint8* GetCursor() const { return Data + Pos; }
    INetObjectResolver* GetResolver() const { return Resolver; }

private:
    const uint8* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    INetObjectResolver* Resolver = nullptr;
    bool bError = false;
};

// Reflected values, by their type description.
namespace NetValue
{
void Write(FNetWriter& Writer, const FPropType* Type, const void* Value);
bool Read(FNetReader& Reader, const FPropType* Type, void* Value);
void WriteStruct(FNetWriter& Writer, const UStruct* Struct, const void* Data);
bool ReadStruct(FNetReader& Reader, const UStruct* Struct, void* Data);
} // namespace NetValue

// Vectors quantised for the wire: to whole units, tenths and hundredths.
struct FVector_NetQuantize : FVector
{
    using FVector::FVector;
    FVector_NetQuantize() = default;
    FVector_NetQuantize(const FVector& V) : FVector(V) {}
};
struct FVector_NetQuantize10 : FVector
{
    using FVector::FVector;
    FVector_NetQuantize10() = default;
    FVector_NetQuantize10(const FVector& V) : FVector(V) {}
};
struct FVector_NetQuantize100 : FVector
{
    using FVector::FVector;
    FVector_NetQuantize100() = default;
    FVector_NetQuantize100(const FVector& V) : FVector(V) {}
};
// A unit vector, each axis to 1/32767.
struct FVector_NetQuantizeNormal : FVector
{
    using FVector::FVector;
    FVector_NetQuantizeNormal() = default;
    FVector_NetQuantizeNormal(const FVector& V) : FVector(V) {}
};

namespace NetQuantize
{
void WriteVector(FNetWriter& Writer, const FVector& Value, double Scale);
bool ReadVector(FNetReader& Reader, FVector& Value, double Scale);
// A rotation as three 16-bit angles.
void WriteRotator(FNetWriter& Writer, const FRotator& Value);
bool ReadRotator(FNetReader& Reader, FRotator& Value);
} // namespace NetQuantize

template <typename T>
struct TIsWeakObjectPtr : std::false_type
{
};
template <typename T>
struct TIsWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type
{
    using Pointee = T;
};

// One typed value: the quantised vectors and object pointers by hand, everything else through
// reflection.
template <typename T>
struct TNetSerializer
{
    static void Write(FNetWriter& Writer, const T& Value)
    {
        if constexpr (std::is_pointer_v<T>) Writer.WriteObject(Value);
        else if constexpr (TIsWeakObjectPtr<T>::value) Writer.WriteObject(Value.Get());
        else if constexpr (std::is_same_v<T, FVector_NetQuantize>) NetQuantize::WriteVector(Writer, Value, 1.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantize10>) NetQuantize::WriteVector(Writer, Value, 10.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantize100>) NetQuantize::WriteVector(Writer, Value, 100.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantizeNormal>) NetQuantize::WriteVector(Writer, Value, 32767.0);
        else NetValue::Write(Writer, KpPropType(static_cast<const T*>(nullptr)), &Value);
    }
    static bool Read(FNetReader& Reader, T& Value)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            UObject* Object = nullptr;
            if (!Reader.ReadObject(Object)) return false;
            Value = Cast<std::remove_cv_t<std::remove_pointer_t<T>>>(Object);
            return true;
        }
        else if constexpr (TIsWeakObjectPtr<T>::value)
        {
            UObject* Object = nullptr;
            if (!Reader.ReadObject(Object)) return false;
            Value = Cast<typename TIsWeakObjectPtr<T>::Pointee>(Object);
            return true;
        }
        else if constexpr (std::is_same_v<T, FVector_NetQuantize>) return NetQuantize::ReadVector(Reader, Value, 1.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantize10>) return NetQuantize::ReadVector(Reader, Value, 10.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantize100>) return NetQuantize::ReadVector(Reader, Value, 100.0);
        else if constexpr (std::is_same_v<T, FVector_NetQuantizeNormal>) return NetQuantize::ReadVector(Reader, Value, 32767.0);
        else return NetValue::Read(Reader, KpPropType(static_cast<const T*>(nullptr)), &Value);
    }
};

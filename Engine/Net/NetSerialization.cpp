/*
 * Turns numbers, text, object references and reflected properties into the net byte stream and
 * back. NetValue follows a type description, recursing through structs and containers, and the
 * writer and reader handle the primitives beneath it, while a resolver maps actors to ids and ids
 * to actors. The stream carries no field names or type tags, so both directions must visit the
 * same types in the same order, and a change to one side needs its twin on the other. A failed
 * read sets the reader's error flag, after which further reads fail as well. NetQuantize sends
 * vectors and rotators as rounded integers, at some loss of precision.
 */
#include "Engine/Net/NetSerialization.h"
#include "Engine/Core/Utf8.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Object/Archive.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>

void FNetWriter::WriteBytes(const void* Data, size_t Count)
{
    const uint8* P = static_cast<const uint8*>(Data);
    Bytes.insert(Bytes.end(), P, P + Count);
}

// Seven bits go into each byte, lowest group first, and the high bit says that more follow. 300
// becomes 0xAC 0x02: the low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2. Values
// below 128 take one byte and the largest 64-bit value takes ten.
void FNetWriter::WriteUInt(uint64 Value)
{
    while (Value >= 0x80)
    {
        Bytes.push_back(static_cast<uint8>(Value | 0x80));
        Value >>= 7;
    }
    Bytes.push_back(static_cast<uint8>(Value));
}

void FNetWriter::WriteFloat(float Value)
{
    uint32 Bits = 0;
    std::memcpy(&Bits, &Value, 4);
    // Shifting the bits out, lowest byte first, fixes the order on the wire whatever the byte
    // order of the machine.
    for (int32 I = 0; I < 4; ++I) Bytes.push_back(static_cast<uint8>(Bits >> (8 * I)));
}

void FNetWriter::WriteDouble(double Value)
{
    uint64 Bits = 0;
    std::memcpy(&Bits, &Value, 8);
    for (int32 I = 0; I < 8; ++I) Bytes.push_back(static_cast<uint8>(Bits >> (8 * I)));
}

void FNetWriter::WriteString(const FString& Value)
{
    const std::string& S = Value.Std();
    // The prefix counts bytes of UTF-8, not characters, and no terminator is sent.
    WriteUInt(S.size());
    WriteBytes(S.data(), S.size());
}

void FNetWriter::WriteObject(const UObject* Object)
{
    // An actor by its id; a component by its actor's id and its name.
    const AActor* Actor = Cast<AActor>(Object);
    const UActorComponent* Component = Actor ? nullptr : Cast<UActorComponent>(Object);
    if (Component) Actor = Component->GetOwner();
    // The id is 0 for a null object, for one that is neither an actor nor a component, for a
    // component without an owner, and when there is no resolver. The kind byte and name are then
    // left out, and ReadObject stops after a zero id to match.
    const uint32 Id = (Actor && Resolver) ? Resolver->GetNetGUID(Actor) : 0;
    WriteUInt(Id);
    if (Id == 0) return;
    WriteByte(Component ? 1 : 0);
    if (Component) WriteString(Component->GetName());
}

bool FNetReader::ReadByte(uint8& Out)
{
    // The comma expression records the error and yields false in one step. The flag is tested
    // first, so one failure makes the reads after it fail instead of resuming at a wrong position.
    if (bError || Pos >= Size) return bError = true, false;
    Out = Data[Pos++];
    return true;
}

bool FNetReader::ReadBytes(void* Out, size_t Count)
{
    // Comparing with Size - Pos, rather than Pos + Count with Size, keeps a huge Count from
    // wrapping around. It relies on Pos never passing Size.
    if (bError || Count > Size - Pos) return bError = true, false;
    std::memcpy(Out, Data + Pos, Count);
    Pos += Count;
    return true;
}

bool FNetReader::ReadUInt(uint64& Out)
{
    Out = 0;
    // Shifts 0, 7 and so on up to 63 allow ten bytes, enough for 64 bits. If the tenth still
    // announces another, the loop ends and the value is an error, so a run of marked bytes cannot
    // keep it going.
    for (int32 Shift = 0; Shift < 64; Shift += 7)
    {
        uint8 Byte = 0;
        if (!ReadByte(Byte)) return false;
        Out |= static_cast<uint64>(Byte & 0x7f) << Shift;
        if (!(Byte & 0x80)) return true;
    }
    return bError = true, false;
}

bool FNetReader::ReadInt(int64& Out)
{
    uint64 Raw = 0;
    if (!ReadUInt(Raw)) return false;
    // Undoes the zigzag form, in which the lowest bit holds the sign so that small negative
    // numbers stay short. The second operand is 0 for an even Raw and all ones for an odd one: 4
    // gives 2, and 3 gives 1 with every bit flipped, which is -2.
    Out = static_cast<int64>((Raw >> 1) ^ (~(Raw & 1) + 1));
    return true;
}

bool FNetReader::ReadFloat(float& Out)
{
    uint8 B[4];
    if (!ReadBytes(B, 4)) return false;
    const uint32 Bits = uint32(B[0]) | uint32(B[1]) << 8 | uint32(B[2]) << 16 | uint32(B[3]) << 24;
    std::memcpy(&Out, &Bits, 4);
    // With bRejectNonFinite set, a NaN or infinity counts as a malformed message. Out has already
    // been overwritten by then, so a caller must not use it after a false return.
    if (bRejectNonFinite && !std::isfinite(Out)) return bError = true, false;
    return true;
}

bool FNetReader::ReadDouble(double& Out)
{
    uint8 B[8];
    if (!ReadBytes(B, 8)) return false;
    uint64 Bits = 0;
    for (int32 I = 0; I < 8; ++I) Bits |= uint64(B[I]) << (8 * I);
    std::memcpy(&Out, &Bits, 8);
    if (bRejectNonFinite && !std::isfinite(Out)) return bError = true, false;
    return true;
}

bool FNetReader::ReadString(FString& Out, size_t MaxBytes)
{
    uint64 Length = 0;
    if (!ReadUInt(Length)) return false;
    // The length is checked as 64 bits, before it is narrowed to size_t and before the text is
    // allocated. MaxBytes limits the bytes on the wire; a repaired text can be longer, since
    // U+FFFD takes three bytes in UTF-8.
    if (Length > MaxBytes || Length > GetRemaining()) return bError = true, false;
    Out = FString(std::string(reinterpret_cast<const char*>(Data + Pos), static_cast<size_t>(Length)));
    Pos += static_cast<size_t>(Length);
    // Text from a peer is UTF-8 as it should be: a broken byte becomes U+FFFD here, so nothing read off
    // the wire is taken for other characters or reaches the log raw.
    if (!FUtf8::IsValid(Out.Std())) Out = FUtf8::Repair(Out);
    return true;
}

// False means malformed data only. A null reference, an id that resolves to no actor and a
// component name the actor does not have all return true with Out null, so a caller must be ready
// for null after a successful read.
bool FNetReader::ReadObject(UObject*& Out)
{
    Out = nullptr;
    uint64 Id = 0;
    if (!ReadUInt(Id)) return false;
    if (Id == 0) return true;
    // Ids are 32 bits wide. Without this check the cast below would cut a larger number down to
    // some other object's id.
    if (Id > 0xffffffffull) return bError = true, false;
    uint8 Kind = 0;
    if (!ReadByte(Kind) || Kind > 1) return bError = true, false;
    FName ComponentName;
    // The name is read before the actor is looked up, so that an unknown actor still leaves the
    // position at the start of the next value.
    if (Kind == 1 && !ReadName(ComponentName, 256)) return false;
    AActor* Actor = Resolver ? Cast<AActor>(Resolver->GetObjectFromNetGUID(static_cast<uint32>(Id))) : nullptr;
    if (!Actor) return true;
    if (Kind == 0)
    {
        Out = Actor;
        return true;
    }
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (Component && Component->GetFName() == ComponentName)
        {
            Out = Component;
            break;
        }
    }
    return true;
}

bool FNetReader::ReadName(FName& Out, size_t MaxBytes)
{
    FString Text;
    if (!ReadString(Text, MaxBytes)) return false;
    // With bKnownNamesOnly the text is looked up with FNAME_Find, and a result of None is taken to
    // mean the name is unknown. An empty text and the word None in any case are let through, since
    // None is their proper value.
    Out = bKnownNamesOnly ? FName(Text, FNAME_Find) : FName(Text);
    if (bKnownNamesOnly && Out.IsNone() && !Text.IsEmpty() && !Text.Equals(TEXT("None"), ESearchCase::IgnoreCase))
        return bError = true, false;
    return true;
}

bool FNetReader::ReadCount(size_t& Out)
{
    uint64 Count = 0;
    if (!ReadUInt(Count)) return false;
    // Elements are taken to need at least one byte each, so a count above the bytes left cannot be
    // true. Refusing it here stops a short message from making a container grow to a size it has
    // no data for.
    if (Count > MaxElements || Count > GetRemaining()) return bError = true, false;
    Out = static_cast<size_t>(Count);
    return true;
}

bool FNetReader::ReadSlice(size_t Count, FNetReader& Out)
{
    if (bError || Count > Size - Pos) return bError = true, false;
    // The slice gets this reader's resolver and checks, so nested data is read under the same
    // rules. This reader then steps over all Count bytes, however many of them the slice's user
    // consumes.
    Out = FNetReader(Data + Pos, Count, Resolver);
    Out.CopyChecks(*this);
    Pos += Count;
    return true;
}

// ---- Reflected values ------------------------------------------------------------------------------

namespace
{
int64 NetValueGetSigned(EPropType Type, const void* V)
{
    switch (Type)
    {
    case EPropType::Int8: return *static_cast<const int8*>(V);
    case EPropType::Int16: return *static_cast<const int16*>(V);
    case EPropType::Int32: return *static_cast<const int32*>(V);
    case EPropType::Int64: return *static_cast<const int64*>(V);
    default: return 0;
    }
}

uint64 NetValueGetUnsigned(EPropType Type, const void* V)
{
    switch (Type)
    {
    case EPropType::UInt8: return *static_cast<const uint8*>(V);
    case EPropType::UInt16: return *static_cast<const uint16*>(V);
    case EPropType::UInt32: return *static_cast<const uint32*>(V);
    case EPropType::UInt64: return *static_cast<const uint64*>(V);
    default: return 0;
    }
}

// Widens by the enum's own signedness, because the reading side validates the widened number: a
// stored byte 0xFF is sent as -1 for a signed enum and as 255 for an unsigned one. A size other
// than 1, 2 or 4 is read as eight bytes.
int64 NetValueGetEnum(const FPropType* T, const void* V)
{
    switch (T->EnumSize)
    {
    case 1: return T->bEnumSigned ? int64(*static_cast<const int8*>(V)) : int64(*static_cast<const uint8*>(V));
    case 2: return T->bEnumSigned ? int64(*static_cast<const int16*>(V)) : int64(*static_cast<const uint16*>(V));
    case 4: return T->bEnumSigned ? int64(*static_cast<const int32*>(V)) : int64(*static_cast<const uint32*>(V));
    default: return *static_cast<const int64*>(V);
    }
}

// Types that travel as their JSON text (rare on the wire, and their JSON form already checks them).
bool NetValueUsesJson(EPropType Type)
{
    switch (Type)
    {
    case EPropType::Guid:
    case EPropType::DateTime:
    case EPropType::Timespan:
    case EPropType::SoftObject:
    case EPropType::SoftClass:
    case EPropType::SubclassOf:
    case EPropType::SoftObjectPath: return true;
    default: return false;
    }
}

// Insert takes a plain context pointer and lambdas that capture nothing, so the reader and the
// element types travel in here. A null Value marks a container whose entries are keys alone.
struct FNetContainerReadContext
{
    FNetReader* Reader;
    const FPropType* Key;
    const FPropType* Value;
};

struct FNetContainerWriteContext
{
    FNetWriter* Writer;
    const FPropType* Key;
    const FPropType* Value;
};
} // namespace

void NetValue::WriteStruct(FNetWriter& Writer, const UStruct* Struct, const void* Data)
{
    for (const FProperty* Property : Struct->GetProperties())
        Write(Writer, Property->GetType(), Property->ContainerPtrToValuePtr(Data));
}

// Stops at the first property that fails; those read before it have already been stored in Data.
bool NetValue::ReadStruct(FNetReader& Reader, const UStruct* Struct, void* Data)
{
    for (const FProperty* Property : Struct->GetProperties())
        if (!Read(Reader, Property->GetType(), Property->ContainerPtrToValuePtr(Data))) return false;
    return true;
}

void NetValue::Write(FNetWriter& Writer, const FPropType* T, const void* V)
{
    if (NetValueUsesJson(T->Type))
    {
        Writer.WriteString(FString(FRecordArchive::ValueToJson(T, V).dump()));
        return;
    }
    switch (T->Type)
    {
    case EPropType::Bool: Writer.WriteByte(*static_cast<const bool*>(V) ? 1 : 0); return;
    case EPropType::Int8:
    case EPropType::Int16:
    case EPropType::Int32:
    case EPropType::Int64: Writer.WriteInt(NetValueGetSigned(T->Type, V)); return;
    case EPropType::UInt8:
    case EPropType::UInt16:
    case EPropType::UInt32:
    case EPropType::UInt64: Writer.WriteUInt(NetValueGetUnsigned(T->Type, V)); return;
    case EPropType::Float: Writer.WriteFloat(*static_cast<const float*>(V)); return;
    case EPropType::Double: Writer.WriteDouble(*static_cast<const double*>(V)); return;
    case EPropType::String: Writer.WriteString(*static_cast<const FString*>(V)); return;
    case EPropType::Name: Writer.WriteString(static_cast<const FName*>(V)->ToString()); return;
    case EPropType::Text:
    {
        const FText& Text = *static_cast<const FText*>(V);
        Writer.WriteString(Text.GetNamespace());
        Writer.WriteString(Text.GetKey());
        Writer.WriteString(Text.ToString());
        return;
    }
    case EPropType::Enum: Writer.WriteInt(NetValueGetEnum(T, V)); return;
    case EPropType::Struct: WriteStruct(Writer, T->Struct, V); return;
    case EPropType::Proxy:
    {
        // The value is converted into a temporary instance of the proxy struct, whose properties
        // are what travels. The instance belongs to this block and must be deleted here.
        void* Proxy = T->Struct->NewInstance();
        T->ToProxy(V, Proxy);
        WriteStruct(Writer, T->Struct, Proxy);
        T->Struct->DeleteInstance(Proxy);
        return;
    }
    case EPropType::Array:
    {
        const int32 Count = T->Num(V);
        Writer.WriteUInt(static_cast<uint64>(Count));
        for (int32 I = 0; I < Count; ++I)
        {
            // Containers that supply GetBool are read through it by index instead of by element
            // address. Each bool still takes one byte, as a single Bool does.
            if (T->GetBool) Writer.WriteByte(T->GetBool(V, I) ? 1 : 0);
            else Write(Writer, T->Inner, T->At(const_cast<void*>(V), I));
        }
        return;
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        Writer.WriteUInt(static_cast<uint64>(T->Num(V)));
        FNetContainerWriteContext Context{&Writer, T->Inner, T->Value};
        T->ForEach(V, &Context, [](void* Ctx, const void* Key, const void* Value) {
            auto* C = static_cast<FNetContainerWriteContext*>(Ctx);
            Write(*C->Writer, C->Key, Key);
            if (C->Value) Write(*C->Writer, C->Value, Value);
        });
        return;
    }
    case EPropType::Object:
        // Only references whose field type is known travel; others read back as nothing.
        Writer.WriteObject(T->SetObject && T->GetObject ? static_cast<const UObject*>(T->GetObject(V)) : nullptr);
        return;
    // Weak references go out as a zero id. Read consumes it and leaves the field as it was.
    case EPropType::WeakObject: Writer.WriteObject(nullptr); return;
    default: Writer.WriteByte(0); return;
    }
}

bool NetValue::Read(FNetReader& R, const FPropType* T, void* V)
{
    if (R.IsError()) return false;
    if (NetValueUsesJson(T->Type))
    {
        FString Text;
        if (!R.ReadString(Text)) return false;
        // The last argument turns exceptions off, so text that does not parse comes back as a
        // discarded value, tested next.
        const FRecordArchive::FJson Json = FRecordArchive::FJson::parse(Text.Std(), nullptr, false);
        if (Json.is_discarded() || !FRecordArchive::ValueFromJson(T, V, Json)) return R.SetError(), false;
        return true;
    }
    switch (T->Type)
    {
    case EPropType::Bool:
    {
        uint8 B = 0;
        if (!R.ReadByte(B) || B > 1) return R.SetError(), false;
        *static_cast<bool*>(V) = B != 0;
        return true;
    }
    case EPropType::Int8:
    case EPropType::Int16:
    case EPropType::Int32:
    case EPropType::Int64:
    {
        int64 X = 0;
        // The wire number does not say how wide its field is, so a value that SetSigned refuses
        // for this type fails the whole read.
        if (!R.ReadInt(X) || !RecordValue::SetSigned(T->Type, V, X)) return R.SetError(), false;
        return true;
    }
    case EPropType::UInt8:
    case EPropType::UInt16:
    case EPropType::UInt32:
    case EPropType::UInt64:
    {
        uint64 X = 0;
        if (!R.ReadUInt(X) || !RecordValue::SetUnsigned(T->Type, V, X)) return R.SetError(), false;
        return true;
    }
    case EPropType::Float: return R.ReadFloat(*static_cast<float*>(V));
    case EPropType::Double: return R.ReadDouble(*static_cast<double*>(V));
    case EPropType::String: return R.ReadString(*static_cast<FString*>(V));
    case EPropType::Name:
    {
        return R.ReadName(*static_cast<FName*>(V));
    }
    case EPropType::Text:
    {
        FString Namespace, Key, Source;
        if (!R.ReadString(Namespace, 1024) || !R.ReadString(Key, 1024) || !R.ReadString(Source)) return false;
        *static_cast<FText*>(V) = RecordValue::MakeText(Namespace, Key, Source);
        return true;
    }
    case EPropType::Enum:
    {
        int64 X = 0;
        if (!R.ReadInt(X)) return false;
        // An enum type without a description cannot be checked and is refused, like a number that
        // is not one of its values.
        if (!T->Enum || !T->Enum->IsValidEnumValue(X)) return R.SetError(), false;
        RecordValue::SetEnum(T, V, X);
        return true;
    }
    case EPropType::Struct: return ReadStruct(R, T->Struct, V);
    case EPropType::Proxy:
    {
        void* Proxy = T->Struct->NewInstance();
        const bool bOk = ReadStruct(R, T->Struct, Proxy);
        // V is touched only after the whole proxy has been read, so a failure leaves the old value
        // in place. The temporary is deleted either way.
        if (bOk) T->FromProxy(Proxy, V);
        T->Struct->DeleteInstance(Proxy);
        return bOk;
    }
    case EPropType::Array:
    {
        size_t Count = 0;
        if (!R.ReadCount(Count)) return false;
        // The old contents are replaced, not merged. They go only once the count has been
        // accepted, but a bad element later on leaves the array with just the elements read so
        // far.
        T->Empty(V);
        for (size_t I = 0; I < Count; ++I)
        {
            if (T->AddBool)
            {
                uint8 B = 0;
                if (!R.ReadByte(B) || B > 1) return R.SetError(), false;
                T->AddBool(V, B != 0);
            }
            else if (!Read(R, T->Inner, T->AddDefaulted(V))) return false;
        }
        return true;
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        size_t Count = 0;
        if (!R.ReadCount(Count)) return false;
        T->Empty(V);
        FNetContainerReadContext Context{&R, T->Inner, T->Value};
        for (size_t I = 0; I < Count; ++I)
        {
            const bool bOk = T->Insert(
                V, &Context,
                [](void* Ctx, void* Into) {
                    auto* C = static_cast<FNetContainerReadContext*>(Ctx);
                    return Read(*C->Reader, C->Key, Into);
                },
                [](void* Ctx, void* Into) {
                    auto* C = static_cast<FNetContainerReadContext*>(Ctx);
                    return !C->Value || Read(*C->Reader, C->Value, Into);
                });
            // A refusal by Insert and an error in the reader both end the read, and SetError makes
            // sure the reader shows it in either case.
            if (!bOk || R.IsError()) return R.SetError(), false;
        }
        return true;
    }
    case EPropType::Object:
    {
        UObject* Object = nullptr;
        if (!R.ReadObject(Object)) return false;
        // A reference to an object of the wrong class reads as nothing.
        if (T->SetObject && !T->SetObject(V, Object)) T->SetObject(V, nullptr);
        return true;
    }
    case EPropType::WeakObject:
    {
        UObject* Ignored = nullptr;
        return R.ReadObject(Ignored);
    }
    default:
    {
        // Matches the single zero byte that Write sends for a type it does not handle, keeping
        // later values aligned.
        uint8 Ignored = 0;
        return R.ReadByte(Ignored);
    }
    }
}

// ---- Quantised values ------------------------------------------------------------------------------

void NetQuantize::WriteVector(FNetWriter& Writer, const FVector& Value, double Scale)
{
    // This limit lies below 2^53, so a clamped axis is a whole number that a double holds exactly
    // and that fits int64. With a Scale of 100, 1.237 is sent as 124 and reads back as 1.24. A NaN
    // or infinite axis is sent as 0.
    const double Limit = 4.0e15;
    for (double Axis : {Value.X, Value.Y, Value.Z})
    {
        double Q = std::isfinite(Axis) ? std::round(Axis * Scale) : 0.0;
        Q = Q > Limit ? Limit : (Q < -Limit ? -Limit : Q);
        Writer.WriteInt(static_cast<int64>(Q));
    }
}

// Scale must be the writer's and not zero. Value is assigned only after all three axes have
// arrived.
bool NetQuantize::ReadVector(FNetReader& Reader, FVector& Value, double Scale)
{
    int64 X = 0, Y = 0, Z = 0;
    if (!Reader.ReadInt(X) || !Reader.ReadInt(Y) || !Reader.ReadInt(Z)) return false;
    Value = FVector(double(X) / Scale, double(Y) / Scale, double(Z) / Scale);
    return true;
}

namespace
{
// Maps a full turn onto 65536 steps of about 0.0055 degrees. -90 wraps to 270 and becomes 49152.
// The mask matters just below a full turn: 359.999 rounds to 65536, which must come out as 0.
uint16 NetQuantizeAngle(double Degrees)
{
    if (!std::isfinite(Degrees)) return 0;
    const double Wrapped = std::fmod(Degrees, 360.0);
    return static_cast<uint16>(static_cast<int64>(std::llround((Wrapped < 0 ? Wrapped + 360.0 : Wrapped) * 65536.0 / 360.0)) & 0xffff);
}

double NetUnquantizeAngle(uint16 Value)
{
    const double Degrees = Value * 360.0 / 65536.0;
    // Brings the angle back above -180 and up to 180: 49152 is 270 degrees and returns as -90,
    // while 32768 stays 180.
    return Degrees > 180.0 ? Degrees - 360.0 : Degrees;
}
} // namespace

void NetQuantize::WriteRotator(FNetWriter& Writer, const FRotator& Value)
{
    for (double Axis : {Value.Pitch, Value.Yaw, Value.Roll})
    {
        const uint16 Q = NetQuantizeAngle(Axis);
        // Low byte first, two bytes an axis with no length prefix, so a rotator always takes the
        // six bytes that ReadRotator asks for.
        Writer.WriteByte(static_cast<uint8>(Q));
        Writer.WriteByte(static_cast<uint8>(Q >> 8));
    }
}

bool NetQuantize::ReadRotator(FNetReader& Reader, FRotator& Value)
{
    uint8 B[6];
    if (!Reader.ReadBytes(B, 6)) return false;
    Value = FRotator(NetUnquantizeAngle(uint16(B[0] | B[1] << 8)), NetUnquantizeAngle(uint16(B[2] | B[3] << 8)),
                     NetUnquantizeAngle(uint16(B[4] | B[5] << 8)));
    return true;
}

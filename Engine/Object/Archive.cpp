/*
 * Turns reflected records into JSON and into a one-line text form, reads both back, and compares
 * or copies them field by field. Everything is driven by the property list of a struct: a struct
 * function walks the fields and a value function switches on the field's type, and the two call
 * each other for nested data. JSON can be built as a tree or written straight to a string, and
 * both must give the same bytes. Readers report through a shared FError that keeps the first
 * message. The public FRecordArchive methods at the end are thin entries into these helpers, and
 * RecordValue lends some of them to the streaming reader.
 */
#include "Engine/Object/Archive.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Timespan.h"
#include "Engine/Core/Utf8.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/Object.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using FJson = FRecordArchive::FJson;

namespace
{
// ---- scalar access -------------------------------------------------------------------------------------

using RecordValue::As;

// Picks between the signed and unsigned helper pairs below. It is false for floats, enums and
// everything else too, so a caller must already know that the type is an integer before it takes
// false to mean unsigned.
bool IsSignedInt(EPropType T)
{
    return T == EPropType::Int8 || T == EPropType::Int16 || T == EPropType::Int32 || T == EPropType::Int64;
}

// Widens the field to int64 so that callers need one code path. The default arm reads eight bytes,
// so passing a type that is not a signed integer would read beyond a smaller field.
int64 GetSigned(EPropType T, const void* V)
{
    switch (T)
    {
    case EPropType::Int8: return As<int8>(V);
    case EPropType::Int16: return As<int16>(V);
    case EPropType::Int32: return As<int32>(V);
    default: return As<int64>(V);
    }
}
// The same widening for unsigned fields, with the same precondition: any type other than the three
// named ones is read as eight bytes.
uint64 GetUnsigned(EPropType T, const void* V)
{
    switch (T)
    {
    case EPropType::UInt8: return As<uint8>(V);
    case EPropType::UInt16: return As<uint16>(V);
    case EPropType::UInt32: return As<uint32>(V);
    default: return As<uint64>(V);
    }
}
// Checks the range before narrowing, and a refused value leaves the field as it was. For Int8, 127
// is stored, while 200 returns false instead of wrapping to -56.
bool SetSigned(EPropType T, void* V, int64 X)
{
    switch (T)
    {
    case EPropType::Int8: if (X < INT8_MIN || X > INT8_MAX) return false; As<int8>(V) = int8(X); return true;
    case EPropType::Int16: if (X < INT16_MIN || X > INT16_MAX) return false; As<int16>(V) = int16(X); return true;
    case EPropType::Int32: if (X < INT32_MIN || X > INT32_MAX) return false; As<int32>(V) = int32(X); return true;
    default: As<int64>(V) = X; return true;
    }
}
// A float or double field takes only what it can hold: not "inf" or "nan", nothing beyond the float
// range for a float (1e39 would become infinity), and no non-zero value that a float rounds to zero.
bool SetFloating(EPropType T, void* V, double X)
{
    if (!std::isfinite(X)) return false;
    if (T == EPropType::Double)
    {
        As<double>(V) = X;
        return true;
    }
    // Narrowing comes first and the result is judged afterwards. Lost precision is accepted (0.1
    // becomes the nearest float), but 1e-60 becomes 0 while X is not 0, so it is refused.
    const float F = float(X);
    if (!std::isfinite(F) || (F == 0.f && X != 0.0)) return false;
    As<float>(V) = F;
    return true;
}

// Only the upper bound can be tested here. A caller holding a signed number must refuse negatives
// first, because -1 converted to uint64 would arrive as the largest value and pass for a UInt64
// field.
bool SetUnsigned(EPropType T, void* V, uint64 X)
{
    switch (T)
    {
    case EPropType::UInt8: if (X > UINT8_MAX) return false; As<uint8>(V) = uint8(X); return true;
    case EPropType::UInt16: if (X > UINT16_MAX) return false; As<uint16>(V) = uint16(X); return true;
    case EPropType::UInt32: if (X > UINT32_MAX) return false; As<uint32>(V) = uint32(X); return true;
    default: As<uint64>(V) = X; return true;
    }
}

// The enum's signedness decides how a narrow value is widened: the byte 0xFF is -1 when
// bEnumSigned is set and 255 otherwise. The result has to match the value the enum's own table
// holds, or the name lookup fails.
int64 GetEnum(const FPropType* T, const void* V)
{
    switch (T->EnumSize)
    {
    case 1: return T->bEnumSigned ? int64(As<int8>(V)) : int64(As<uint8>(V));
    case 2: return T->bEnumSigned ? int64(As<int16>(V)) : int64(As<uint16>(V));
    case 4: return T->bEnumSigned ? int64(As<int32>(V)) : int64(As<uint32>(V));
    default: return As<int64>(V);
    }
}
// Stores the low bytes without a range check, so callers pass values that the enum already knows.
// Writing through unsigned types loses nothing: -1 in one byte is stored as 0xFF, which GetEnum
// reads as -1 again for a signed enum.
void SetEnum(const FPropType* T, void* V, int64 X)
{
    switch (T->EnumSize)
    {
    case 1: As<uint8>(V) = uint8(X); break;
    case 2: As<uint16>(V) = uint16(X); break;
    case 4: As<uint32>(V) = uint32(X); break;
    default: As<int64>(V) = X; break;
    }
}

// The shortest text that reads back as the same float (0.1f is "0.1", not 0.10000000149).
std::string ShortFloat(float F)
{
    char Buf[64];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), F);
    return std::string(Buf, R.ptr);
}
// The double counterpart, used by the text export. The JSON writer goes through WriteDouble
// instead, because its layout has to match nlohmann's.
std::string ShortDouble(double D)
{
    char Buf[64];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), D);
    return std::string(Buf, R.ptr);
}

// Accepts the usual spellings in any letter case and leaves Out alone when none matches. The comma
// expression assigns Out and then returns true. Spaces are not trimmed here, so " true" in quotes
// is refused.
bool ParseBool(const FString& S, bool& Out)
{
    for (const char* T : {"true", "yes", "on", "1"})
        if (S.Equals(T, ESearchCase::IgnoreCase)) return Out = true, true;
    for (const char* F : {"false", "no", "off", "0"})
        if (S.Equals(F, ESearchCase::IgnoreCase)) return Out = false, true;
    return false;
}

bool ParseDouble(const FString& S, double& Out)
{
    std::string Str = S.TrimStartAndEnd().Std();
    // A C++ style suffix is allowed, so "1.5f" reads as 1.5. A lone "f" becomes empty and is
    // refused on the next line.
    if (!Str.empty() && (Str.back() == 'f' || Str.back() == 'F')) Str.pop_back();
    if (Str.empty()) return false;
    // Only finite values in range: "inf", "nan" and 1e999 are refused rather than kept as something the
    // writer cannot write back.
    char* End = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const double Parsed = std::strtod(Str.c_str(), &End);
    // End still at the start means that no number was found, and End before the terminator means
    // trailing characters, as in "1.5x". Out is assigned only after all the checks pass.
    if (!End || *End != '\0' || End == Str.c_str() || errno == ERANGE || !std::isfinite(Parsed)) return false;
    Out = Parsed;
    return true;
}

// Succeeds only if the whole trimmed text is one number. For "12x" the 12 may already be in Out
// when false is returned, so callers parse into a local and copy it on success.
bool ParseInt64(const FString& S, int64& Out)
{
    const std::string Str = S.TrimStartAndEnd().Std();
    const char* B = Str.data();
    const char* E = B + Str.size();
    // from_chars does not take a leading plus sign, so it is stepped over by hand. If nothing
    // follows it, from_chars reports an error.
    if (B != E && *B == '+') ++B;
    auto R = std::from_chars(B, E, Out);
    return R.ec == std::errc() && R.ptr == E && B != E;
}

// Works like ParseInt64 for values up to 2^64-1. from_chars accepts no minus sign for an unsigned
// type, so "-1" fails here instead of wrapping.
bool ParseUInt64(const FString& S, uint64& Out)
{
    const std::string Str = S.TrimStartAndEnd().Std();
    const char* B = Str.data();
    const char* E = B + Str.size();
    if (B != E && *B == '+') ++B;
    auto R = std::from_chars(B, E, Out);
    return R.ec == std::errc() && R.ptr == E && B != E;
}

// A text with neither namespace nor key is a plain string. The writers use the same test to choose
// between a bare string and the three-part form, so a text comes back as the kind it was.
FText MakeText(const FString& Namespace, const FString& Key, const FString& Source)
{
    if (Namespace.IsEmpty() && Key.IsEmpty()) return FText::FromString(Source);
    return FText::AsLocalizable_Advanced(Namespace, Key, Source);
}

// Writes the field on each path, so when it returns false the old class has already been replaced
// by null. An empty path and "None" in any letter case are valid ways to clear it.
bool SetClassByPath(void* V, const FString& Path)
{
    FSubclassOfBase& S = As<FSubclassOfBase>(V);
    if (Path.IsEmpty() || Path.Equals("None", ESearchCase::IgnoreCase))
    {
        S.SetRaw(nullptr);
        return true;
    }
    UClass* Class = StaticLoadClass(nullptr, nullptr, *Path);
    S.SetRaw(Class);
    // Content that is not there loads as nothing; an unknown native class is a mistake.
    return Class || Path.StartsWith("/Game/");
}

// Gives an empty string for a null class, which SetClassByPath turns back into null.
FString ClassPath(const UClass* C)
{
    return C ? C->GetPathName() : FString();
}

// Where a value sits ("Entries[3].Waste"), built only when something fails.
struct FPath
{
    // Nodes live on the stack of the recursive readers and point up to the caller's node. A node
    // is therefore valid only while the call that made it is running, and making one costs no
    // allocation.
    const FPath* Parent = nullptr;
    // Borrowed text. A node for a field sets Name, a node for an array element sets Index, and the
    // root sets neither.
    const char* Name = nullptr;
    int32 Index = INDEX_NONE;
    // Asks the parent first, so the text grows from the outermost value inwards: a field node adds
    // its name after a dot, and an element node with Index 3 adds "[3]".
    FString ToString() const
    {
        FString Out = Parent ? Parent->ToString() : FString();
        if (Name) Out += (Out.IsEmpty() ? FString() : FString(".")) + Name;
        if (Index != INDEX_NONE) Out += FString::Printf("[%d]", Index);
        return Out.IsEmpty() ? FString("value") : Out;
    }
};

// Shared by one whole read. Readers of structs and containers go on after a bad element, so
// keeping only the first message reports the earliest failure and not the last.
struct FError
{
    // May be null when the caller wants no message. bOk still records the failure in that case.
    FString* Out = nullptr;
    bool bOk = true;
    void Fail(const FString& Message)
    {
        if (bOk && Out) *Out = Message;
        bOk = false;
    }
};

// ---- JSON ----------------------------------------------------------------------------------------------

FJson StructToJson(const UStruct* Struct, const void* Data);
// The struct and value functions call each other, so they are declared ahead of their definitions.
// The recursion goes as deep as the data is nested.
bool StructFromJson(const UStruct* Struct, void* Data, const FJson& J, FError& Err, const FPath& Where);
FJson ValueToJsonImpl(const FPropType* T, const void* V);
bool ValueFromJsonImpl(const FPropType* T, void* V, const FJson& J, FError& Err, const FPath& Where);
// Set while a data asset's file is read (FScopedObjectPathResolver); game thread only.
FRecordArchive::FObjectPathResolver GObjectPathResolver;

// Decides the JSON shape of a map: an object with the keys as member names, or an array of [key,
// value] pairs. Both writers and the reader use this one test, so a change here changes the file
// format.
bool KeyIsString(const FPropType* K)
{
    return K->Type == EPropType::String || K->Type == EPropType::Name || K->Type == EPropType::Enum;
}

// Builds the tree form of one value. WriteValue has the same cases and must give the text that
// this tree would dump to, so a change to one needs the same change in the other.
FJson ValueToJsonImpl(const FPropType* T, const void* V)
{
    switch (T->Type)
    {
    case EPropType::Bool: return As<bool>(V);
    case EPropType::Int8:
    case EPropType::Int16:
    case EPropType::Int32:
    case EPropType::Int64: return GetSigned(T->Type, V);
    case EPropType::UInt8:
    case EPropType::UInt16:
    case EPropType::UInt32:
    case EPropType::UInt64: return GetUnsigned(T->Type, V);
    case EPropType::Float:
    {
        const float F = As<float>(V);
        // JSON has no infinity or NaN, and nlohmann dumps them as null, which the reader refuses
        // for a number field. Zero keeps the file readable.
        if (!std::isfinite(F)) return 0.0;
        // Going through the shortest text gives the double 0.1 for 0.1f. A direct cast would give
        // 0.10000000149011612 and put that in the file.
        return std::strtod(ShortFloat(F).c_str(), nullptr);
    }
    case EPropType::Double: return std::isfinite(As<double>(V)) ? As<double>(V) : 0.0;
    case EPropType::String: return As<FString>(V).Std();
    case EPropType::Name: return As<FName>(V).ToString().Std();
    case EPropType::Text:
    {
        const FText& X = As<FText>(V);
        if (X.GetNamespace().IsEmpty() && X.GetKey().IsEmpty()) return X.ToString().Std();
        return FJson{{"Namespace", X.GetNamespace().Std()}, {"Key", X.GetKey().Std()}, {"Source", X.ToString().Std()}};
    }
    case EPropType::Guid: return As<FGuid>(V).ToString().Std();
    case EPropType::DateTime: return As<FDateTime>(V).GetTicks();
    case EPropType::Timespan: return As<FTimespan>(V).GetTicks();
    case EPropType::Enum:
    {
        const int64 X = GetEnum(T, V);
        const FString Name = T->Enum->GetNameStringByValue(X);
        // A value without an enumerator name is kept as its number, so nothing is lost on the way
        // out.
        return Name.IsEmpty() ? FJson(X) : FJson(Name.Std());
    }
    case EPropType::Struct: return StructToJson(T->Struct, V);
    case EPropType::Proxy:
    {
        UScriptStruct::FScopedInstance P(T->Struct);
        // The field's own type has no property list to walk here, so its content is first
        // converted into a temporary instance of the proxy struct, and that instance is written as
        // an ordinary struct.
        T->ToProxy(V, P.Data);
        return StructToJson(T->Struct, P.Data);
    }
    case EPropType::Array:
    {
        FJson A = FJson::array();
        const int32 N = T->Num(V);
        // When GetBool is set, elements are read by value through it and not by address through
        // At. The const_cast only satisfies At's signature; the element is not changed.
        for (int32 I = 0; I < N; ++I)
            A.push_back(T->GetBool ? FJson(T->GetBool(V, I)) : ValueToJsonImpl(T->Inner, T->At(const_cast<void*>(V), I)));
        return A;
    }
    case EPropType::Set:
    {
        // The callback captures nothing, so everything it needs travels through the context
        // pointer. The context and the array live in this block and are used only while ForEach
        // runs.
        struct FCtx { const FPropType* T; FJson* A; } Ctx{T, nullptr};
        FJson A = FJson::array();
        Ctx.A = &A;
        T->ForEach(V, &Ctx, [](void* C, const void* K, const void*) {
            auto* X = static_cast<FCtx*>(C);
            X->A->push_back(ValueToJsonImpl(X->T->Inner, K));
        });
        return A;
    }
    case EPropType::Map:
    {
        struct FCtx { const FPropType* T; FJson* Out; bool bObject; } Ctx{T, nullptr, KeyIsString(T->Inner)};
        FJson Out = Ctx.bObject ? FJson::object() : FJson::array();
        Ctx.Out = &Out;
        T->ForEach(V, &Ctx, [](void* C, const void* K, const void* Val) {
            auto* X = static_cast<FCtx*>(C);
            FJson Key = ValueToJsonImpl(X->T->Inner, K);
            FJson Value = ValueToJsonImpl(X->T->Value, Val);
            // A key that came out as a string is the member name. An enum value without a name
            // came out as a number, so 7 is stored under the member "7", since JSON member names
            // must be strings.
            if (X->bObject && Key.is_string()) (*X->Out)[Key.get<std::string>()] = MoveTemp(Value);
            else if (X->bObject) (*X->Out)[Key.dump()] = MoveTemp(Value);
            else X->Out->push_back(FJson::array({MoveTemp(Key), MoveTemp(Value)}));
        });
        return Out;
    }
    case EPropType::SoftObject: return As<FSoftObjectPtr>(V).ToString().Std();
    case EPropType::SoftObjectPath: return As<FSoftObjectPath>(V).ToString().Std();
    case EPropType::SoftClass: return As<FSoftClassPtr>(V).ToString().Std();
    case EPropType::SubclassOf: return ClassPath(As<FSubclassOfBase>(V).GetRaw()).Std();
    case EPropType::Object:
    {
        const UObject* O = *static_cast<UObject* const*>(V);
        return O ? FJson(O->GetPathName().Std()) : FJson(nullptr);
    }
    case EPropType::WeakObject:
    {
        const UObject* O = As<FWeakObjectPtr>(V).Get();
        return O ? FJson(O->GetPathName().Std()) : FJson(nullptr);
    }
    }
    // Reached only for a type that no case handles, which is saved as null. WriteValue ends the
    // same way.
    return nullptr;
}

// Emits saved fields in declared order. StructFromJson depends on that order for its fast lookup.
FJson StructToJson(const UStruct* Struct, const void* Data)
{
    FJson J = FJson::object();
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved()) continue;
        // Field names are unique, so no lookup is needed before adding one.
        J.get_ref<FJson::object_t&>().emplace_back(P->GetNameStd(), ValueToJsonImpl(P->GetType(), P->ContainerPtrToValuePtr(Data)));
    }
    return J;
}

// ---- JSON text, written straight out -------------------------------------------------------------------
// The same bytes nlohmann's dump() gives for the tree StructToJson builds, without building the tree: a
// save file is written on every funds change, so this path is kept free of per-field allocations.

// Whether any of eight bytes read as one word is a control byte, non-ASCII, a quote or a backslash.
bool HasEscapeOrHighByte(uint64 Word)
{
    // These constants hold the same byte in all eight lanes. Subtracting one from each lane sets
    // the high bit of a lane that was zero, and the mask with ~V drops lanes whose high bit was
    // set beforehand.
    constexpr uint64 Ones = 0x0101010101010101ull, High = 0x8080808080808080ull;
    const auto HasZeroByte = [](uint64 V) { return (V - Ones) & ~V & High; };
    // XOR with a repeated character turns a match into a zero byte, and subtracting 0x20 finds
    // control bytes: 0x0A - 0x20 gives 0xEA with the high bit set, while 'A' gives 0x21. A borrow
    // can mark a neighbouring lane wrongly, but only after a real hit in a lower lane, so the yes
    // or no answer stays right.
    return ((Word & High) | ((Word - Ones * 0x20) & ~Word & High) | HasZeroByte(Word ^ (Ones * '"')) |
            HasZeroByte(Word ^ (Ones * '\\'))) != 0;
}

// A broken UTF-8 byte becomes U+FFFD: the reader refuses a file holding one, and one bad name must
// not make the whole save unreadable.
void WriteString(std::string& Out, std::string_view S)
{
    // Nearly every saved string is plain ASCII with nothing to escape: one copy, quotes included.
    size_t I = 0;
    const size_t N = S.size();
    for (uint64 Word; I + 8 <= N && (std::memcpy(&Word, S.data() + I, 8), !HasEscapeOrHighByte(Word));) I += 8;
    while (I < N)
    {
        const unsigned char C = static_cast<unsigned char>(S[I]);
        if (C < 0x20 || C >= 0x80 || C == '"' || C == '\\') break;
        ++I;
    }
    if (I == N)
    {
        Out += '"';
        Out.append(S.data(), N);
        Out += '"';
        return;
    }
    Out += '"';
    size_t Plain = 0; // start of the run not yet copied
    while (I < S.size())
    {
        const unsigned char C = static_cast<unsigned char>(S[I]);
        if (C >= 0x20 && C != '"' && C != '\\' && C < 0x80)
        {
            ++I;
            continue;
        }
        if (C >= 0x80)
        {
            const size_t Len = FUtf8::SequenceLength(S, I);
            if (Len)
            {
                I += Len;
                continue;
            }
        }
        // Copies the run before the special byte, then its replacement. For a"b this appends a,
        // then the escaped quote, and sets Plain to 2, so the tail copy after the loop adds b.
        Out.append(S.data() + Plain, I - Plain);
        switch (C)
        {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\b': Out += "\\b"; break;
        case '\f': Out += "\\f"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        default:
            if (C < 0x20)
            {
                static const char Hex[] = "0123456789abcdef";
                const char Esc[6] = {'\\', 'u', '0', '0', Hex[C >> 4], Hex[C & 15]};
                Out.append(Esc, 6);
            }
            else Out += "\xEF\xBF\xBD";
        }
        // Advances by one byte even in a broken sequence, so that the next byte is examined afresh
        // and valid text after the damage is kept.
        Plain = ++I;
    }
    Out.append(S.data() + Plain, S.size() - Plain);
    Out += '"';
}

template <typename T>
void WriteInteger(std::string& Out, T X)
{
    // The longest 64-bit results take 20 characters (-9223372036854775808 and
    // 18446744073709551615), so the conversion cannot run out of room and its error code is not
    // examined.
    char Buf[24];
    const auto R = std::to_chars(Buf, Buf + sizeof(Buf), X);
    Out.append(Buf, R.ptr);
}

// Numbers take nlohmann's own digits and layout ("1.0", "0.25", "1e+16"), so files read back bit for bit
// and stay the same text as before.
void WriteDouble(std::string& Out, double D)
{
    // null is what dump() gives for such a number. WriteValue replaces non-finite fields with 0.0
    // before calling, so its output does not contain this.
    if (!std::isfinite(D))
    {
        Out += "null";
        return;
    }
    char Buf[64];
    // This function is in the library's detail namespace, not its public interface, so check it
    // when the library is updated. It requires a finite value, which the test above ensures.
    Out.append(Buf, nlohmann::detail::to_chars(Buf, Buf + sizeof(Buf), D));
}

void WriteStruct(std::string& Out, const UStruct* Struct, const void* Data);

// Appends the JSON text of one value to Out and leaves what is already there. Each case has to
// give the same text as the matching case in ValueToJsonImpl.
void WriteValue(std::string& Out, const FPropType* T, const void* V)
{
    switch (T->Type)
    {
    case EPropType::Bool: Out += As<bool>(V) ? "true" : "false"; return;
    case EPropType::Int8:
    case EPropType::Int16:
    case EPropType::Int32:
    case EPropType::Int64: WriteInteger(Out, GetSigned(T->Type, V)); return;
    case EPropType::UInt8:
    case EPropType::UInt16:
    case EPropType::UInt32:
    case EPropType::UInt64: WriteInteger(Out, GetUnsigned(T->Type, V)); return;
    case EPropType::Float:
    {
        // Saved as the double nearest the float's shortest text, as the tree does.
        const float F = As<float>(V);
        if (!std::isfinite(F)) return WriteDouble(Out, 0.0);
        // A whole float below 2^24 is its own shortest text, and the tree writes that double as "N.0".
        if (F == std::trunc(F) && std::fabs(F) < 16777216.f)
        {
            // Converting -0.0 to an integer drops the sign, so it is written by hand to give
            // "-0.0", as the tree does. The cast itself is in range, because the magnitude is
            // below 16777216.
            if (F == 0.f && std::signbit(F)) Out += '-';
            WriteInteger(Out, int32(F));
            Out += ".0";
            return;
        }
        // Other floats go through text, as in the tree: 0.1f becomes "0.1", that is read as the
        // double 0.1, and WriteDouble lays it out.
        char Buf[32];
        const char* End = std::to_chars(Buf, Buf + sizeof(Buf), F).ptr;
        double D = 0;
        std::from_chars(Buf, End, D);
        WriteDouble(Out, D);
        return;
    }
    case EPropType::Double: WriteDouble(Out, std::isfinite(As<double>(V)) ? As<double>(V) : 0.0); return;
    case EPropType::String: WriteString(Out, As<FString>(V).Std()); return;
    case EPropType::Name: WriteString(Out, As<FName>(V).ToString().Std()); return;
    case EPropType::Text:
    {
        const FText& X = As<FText>(V);
        if (X.GetNamespace().IsEmpty() && X.GetKey().IsEmpty()) return WriteString(Out, X.ToString().Std());
        // The member order is that of the tree version, and the text must stay the same. Names and
        // punctuation are fixed, so only the three values need escaping.
        Out += "{\"Namespace\":";
        WriteString(Out, X.GetNamespace().Std());
        Out += ",\"Key\":";
        WriteString(Out, X.GetKey().Std());
        Out += ",\"Source\":";
        WriteString(Out, X.ToString().Std());
        Out += '}';
        return;
    }
    case EPropType::Guid:
    {
        // FGuid::ToString()'s 32 upper-case digits, without going through printf.
        static const char Hex[] = "0123456789ABCDEF";
        const FGuid& G = As<FGuid>(V);
        char Buf[34];
        Buf[0] = Buf[33] = '"';
        // Each part gives eight digits, highest four bits first, because the shift runs from 28
        // down to 0. Part 1 fills Buf[9] to Buf[16], and Buf[0] and Buf[33] hold the quotes.
        const uint32 Parts[4] = {G.A, G.B, G.C, G.D};
        for (int32 Part = 0; Part < 4; ++Part)
            for (int32 Digit = 0; Digit < 8; ++Digit) Buf[1 + Part * 8 + Digit] = Hex[(Parts[Part] >> (28 - 4 * Digit)) & 15];
        Out.append(Buf, sizeof(Buf));
        return;
    }
    case EPropType::DateTime: WriteInteger(Out, As<FDateTime>(V).GetTicks()); return;
    case EPropType::Timespan: WriteInteger(Out, As<FTimespan>(V).GetTicks()); return;
    case EPropType::Enum:
    {
        const int64 X = GetEnum(T, V);
        // The index tells an unknown value from a known one. Without a usable name the number is
        // written, as in the tree.
        const int32 Index = T->Enum->GetIndexByValue(X);
        const FString Name = T->Enum->GetNameStringByIndex(Index);
        if (Index == INDEX_NONE || Name.IsEmpty()) WriteInteger(Out, X);
        else WriteString(Out, Name.Std());
        return;
    }
    case EPropType::Struct: WriteStruct(Out, T->Struct, V); return;
    case EPropType::Proxy:
    {
        UScriptStruct::FScopedInstance P(T->Struct);
        T->ToProxy(V, P.Data);
        WriteStruct(Out, T->Struct, P.Data);
        return;
    }
    case EPropType::Array:
    {
        Out += '[';
        const int32 N = T->Num(V);
        for (int32 I = 0; I < N; ++I)
        {
            if (I) Out += ',';
            if (T->GetBool) Out += T->GetBool(V, I) ? "true" : "false";
            else WriteValue(Out, T->Inner, T->At(const_cast<void*>(V), I));
        }
        Out += ']';
        return;
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        // Sets and maps share this code. ForEach hands over a null value pointer for a set, and
        // that is how the callback tells the two apart.
        struct FCtx { const FPropType* T; std::string* Out; bool bObject; bool bFirst; };
        FCtx Ctx{T, &Out, T->Type == EPropType::Map && KeyIsString(T->Inner), true};
        Out += Ctx.bObject ? '{' : '[';
        T->ForEach(V, &Ctx, [](void* C, const void* K, const void* Val) {
            auto* X = static_cast<FCtx*>(C);
            std::string& O = *X->Out;
            if (!X->bFirst) O += ',';
            X->bFirst = false;
            if (!Val)
            {
                WriteValue(O, X->T->Inner, K);
                return;
            }
            if (X->bObject)
            {
                // A string, name or named enumerator is the key itself; an unnamed enum value its number's text.
                std::string Key;
                // The key is written to a scratch string first, because its form is not known
                // beforehand. A leading quote means that it is already a finished JSON string; a
                // number such as 7 is passed through WriteString to become "7".
                WriteValue(Key, X->T->Inner, K);
                if (Key.front() == '"') O += Key;
                else WriteString(O, Key);
                O += ':';
                WriteValue(O, X->T->Value, Val);
                return;
            }
            O += '[';
            WriteValue(O, X->T->Inner, K);
            O += ',';
            WriteValue(O, X->T->Value, Val);
            O += ']';
        });
        Out += Ctx.bObject ? '}' : ']';
        return;
    }
    case EPropType::SoftObject: WriteString(Out, As<FSoftObjectPtr>(V).ToString().Std()); return;
    case EPropType::SoftObjectPath: WriteString(Out, As<FSoftObjectPath>(V).ToString().Std()); return;
    case EPropType::SoftClass: WriteString(Out, As<FSoftClassPtr>(V).ToString().Std()); return;
    case EPropType::SubclassOf: WriteString(Out, ClassPath(As<FSubclassOfBase>(V).GetRaw()).Std()); return;
    case EPropType::Object:
    case EPropType::WeakObject:
    {
        // A weak reference is resolved first, so one whose object is gone is written as null, like
        // an empty reference.
        const UObject* O = T->Type == EPropType::Object ? *static_cast<UObject* const*>(V) : As<FWeakObjectPtr>(V).Get();
        if (O) WriteString(Out, O->GetPathName().Std());
        else Out += "null";
        return;
    }
    }
    Out += "null";
}

void WriteStruct(std::string& Out, const UStruct* Struct, const void* Data)
{
    Out += '{';
    bool bFirst = true;
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved()) continue;
        // The comma is decided after the IsSaved test, so skipped fields leave neither a leading
        // comma nor a double one.
        if (!bFirst) Out += ',';
        bFirst = false;
        // Field names are C++ identifiers: nothing in them needs escaping.
        Out += '"';
        Out += P->GetNameStd();
        Out += "\":";
        WriteValue(Out, P->GetType(), P->ContainerPtrToValuePtr(Data));
    }
    Out += '}';
}

// Accepts every JSON spelling of a whole number that fits the field, and changes nothing when it
// returns false. A boolean counts as 0 or 1.
bool ReadInteger(const FPropType* T, void* V, const FJson& J)
{
    if (J.is_boolean()) return IsSignedInt(T->Type) ? SetSigned(T->Type, V, J.get<bool>()) : SetUnsigned(T->Type, V, J.get<bool>());
    if (J.is_number_float())
    {
        const double D = J.get<double>();
        // 3.0 is accepted as 3, while 3.5 is refused and not rounded.
        if (D != std::floor(D)) return false;
        // The limits lie just inside the 64-bit ranges (2^63 is about 9.223e18 and 2^64 about
        // 1.845e19), because converting a double beyond the target's range is undefined. SetSigned
        // or SetUnsigned then applies the narrower limit of the field.
        if (IsSignedInt(T->Type)) return D >= -9.2e18 && D <= 9.2e18 && SetSigned(T->Type, V, int64(D));
        return D >= 0 && D <= 1.8e19 && SetUnsigned(T->Type, V, uint64(D));
    }
    // This test must come before is_number_integer, which nlohmann also answers with true for
    // unsigned numbers. Otherwise a value above INT64_MAX would be fetched as a signed one and
    // turn negative.
    if (J.is_number_unsigned())
    {
        const uint64 U = J.get<uint64>();
        if (IsSignedInt(T->Type)) return U <= uint64(INT64_MAX) && SetSigned(T->Type, V, int64(U));
        return SetUnsigned(T->Type, V, U);
    }
    if (J.is_number_integer())
    {
        const int64 I = J.get<int64>();
        if (IsSignedInt(T->Type)) return SetSigned(T->Type, V, I);
        return I >= 0 && SetUnsigned(T->Type, V, uint64(I));
    }
    return false;
}

// Takes an enumerator name, or a number written as text if the enum has that value. The field is
// not touched when it returns false.
bool ReadEnum(const FPropType* T, void* V, const FString& Name)
{
    const int64 X = T->Enum->GetValueByNameString(Name);
    // INDEX_NONE is the answer for an unknown name, but it could also be the real value of an
    // enumerator. The second lookup by index settles which it is.
    if (X == INDEX_NONE && T->Enum->GetIndexByNameString(Name) == INDEX_NONE)
    {
        int64 N = 0;
        if (!ParseInt64(Name, N) || !T->Enum->IsValidEnumValue(N)) return false;
        SetEnum(T, V, N);
        return true;
    }
    SetEnum(T, V, X);
    return true;
}

// Reads one value into V. A scalar of the wrong kind returns false through Bad, while structs and
// containers go on past a bad part and return false at the end, so V may be partly filled after a
// failure.
bool ValueFromJsonImpl(const FPropType* T, void* V, const FJson& J, FError& Err, const FPath& Where)
{
    // Returns false so that a case can end with it in one expression. The message holds the path,
    // the expected kind and the JSON that was found.
    auto Bad = [&](const char* Expect) {
        Err.Fail(FString::Printf("%s: expected %s, got %s", *Where.ToString(), Expect, J.dump().c_str()));
        return false;
    };
    switch (T->Type)
    {
    case EPropType::Bool:
        // Whole numbers are accepted too, with anything other than 0 as true. A number with a
        // fraction is not.
        if (J.is_boolean()) As<bool>(V) = J.get<bool>();
        else if (J.is_number_integer() || J.is_number_unsigned()) As<bool>(V) = J.get<int64>() != 0;
        else return Bad("a bool");
        return true;
    case EPropType::Int8:
    case EPropType::Int16:
    case EPropType::Int32:
    case EPropType::Int64:
    case EPropType::UInt8:
    case EPropType::UInt16:
    case EPropType::UInt32:
    case EPropType::UInt64: return ReadInteger(T, V, J) || Bad("an integer in range");
    case EPropType::Float:
    case EPropType::Double:
        if (!J.is_number() || !SetFloating(T->Type, V, J.get<double>())) return Bad("a number in range");
        return true;
    case EPropType::String:
        if (!J.is_string()) return Bad("a string");
        As<FString>(V) = FString(J.get_ref<const std::string&>());
        return true;
    case EPropType::Name:
        if (!J.is_string()) return Bad("a name");
        As<FName>(V) = FName(FString(J.get_ref<const std::string&>()));
        return true;
    case EPropType::Text:
        // A plain string gives a text without a key. In the object form Source is required and the
        // other two may be absent, but they must be strings if present, because nlohmann's value()
        // throws on a member of another type.
        if (J.is_string()) As<FText>(V) = FText::FromString(FString(J.get<std::string>()));
        else if (J.is_object() && J.contains("Source") && J["Source"].is_string() &&
                 (!J.contains("Namespace") || J["Namespace"].is_string()) && (!J.contains("Key") || J["Key"].is_string()))
            As<FText>(V) = MakeText(FString(J.value("Namespace", std::string())), FString(J.value("Key", std::string())),
                                    FString(J["Source"].get<std::string>()));
        else return Bad("a text");
        return true;
    case EPropType::Guid:
        if (!J.is_string() || !FGuid::Parse(FString(J.get<std::string>()), As<FGuid>(V))) return Bad("a guid");
        return true;
    case EPropType::DateTime:
        // The writers produce ticks. ISO 8601 text is accepted as well, which suits files edited
        // by hand.
        if (J.is_number_integer() || J.is_number_unsigned()) As<FDateTime>(V) = FDateTime(J.get<int64>());
        else if (!J.is_string() || !FDateTime::ParseIso8601(J.get<std::string>().c_str(), As<FDateTime>(V))) return Bad("a date");
        return true;
    case EPropType::Timespan:
        if (!J.is_number_integer() && !J.is_number_unsigned()) return Bad("ticks");
        As<FTimespan>(V) = FTimespan(J.get<int64>());
        return true;
    case EPropType::Enum:
        if (J.is_string()) return ReadEnum(T, V, FString(J.get<std::string>())) || Bad("an enumerator");
        if ((J.is_number_integer() || J.is_number_unsigned()) && T->Enum->IsValidEnumValue(J.get<int64>()))
        {
            SetEnum(T, V, J.get<int64>());
            return true;
        }
        return Bad("an enumerator");
    case EPropType::Struct: return StructFromJson(T->Struct, V, J, Err, Where);
    case EPropType::Proxy:
    {
        UScriptStruct::FScopedInstance P(T->Struct);
        // The proxy starts from the field's current content, so members absent from the JSON keep
        // their present values instead of falling back to the proxy's defaults.
        T->ToProxy(V, P.Data);
        const bool bOk = StructFromJson(T->Struct, P.Data, J, Err, Where);
        // Runs after a failure as well, so the members that were read correctly still reach the
        // field. The text reader differs: it gives up before this step.
        T->FromProxy(P.Data, V);
        return bOk;
    }
    case EPropType::Array:
    {
        if (!J.is_array()) return Bad("an array");
        // Emptied only once the JSON is known to be an array, so a value of the wrong kind leaves
        // the old elements in place. The Set and Map case below does the same.
        T->Empty(V);
        bool bOk = true;
        for (size_t I = 0; I < J.size(); ++I)
        {
            const FPath At{&Where, nullptr, int32(I)};
            if (T->AddBool)
            {
                bool B = false;
                // Where AddBool is set, the element is read into a local and handed over by value.
                // A bad element is still added, as false here or as a default in the other branch,
                // so later elements keep their positions.
                bOk &= ValueFromJsonImpl(T->Inner, &B, J[I], Err, At);
                T->AddBool(V, B);
            }
            else bOk &= ValueFromJsonImpl(T->Inner, T->AddDefaulted(V), J[I], Err, At);
        }
        return bOk;
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        const bool bMap = T->Type == EPropType::Map;
        // A set has to be an array. A map may be an object or an array of pairs, whatever its key
        // type, so both forms are readable for every map.
        if (!J.is_array() && !(bMap && J.is_object())) return Bad(bMap ? "a map" : "a set");
        T->Empty(V);
        // Carries what the two Insert callbacks need. Key and Value point into the JSON being read
        // or at KeyHolder, so they are valid only for the entry in hand.
        struct FCtx { const FPropType* T; const FJson* Key; const FJson* Value; FJson KeyHolder; FError* Err; FPath Where;
                      const std::string* KeyText; };
        FCtx Ctx{T, nullptr, nullptr, FJson(), &Err, Where, nullptr};
        auto ReadKey = [](void* C, void* Into) {
            auto* X = static_cast<FCtx*>(C);
            // Object members keyed by string or name are read straight from the member name.
            if (X->KeyText && X->T->Inner->Type == EPropType::String) return As<FString>(Into) = FString(*X->KeyText), true;
            if (X->KeyText && X->T->Inner->Type == EPropType::Name) return As<FName>(Into) = FName(FString(*X->KeyText)), true;
            // An enum key arrives here. Its member name is copied into KeyHolder, which Key
            // already points to, and is then read like any other JSON string.
            if (X->KeyText) X->KeyHolder = *X->KeyText;
            return ValueFromJsonImpl(X->T->Inner, Into, *X->Key, *X->Err, X->Where);
        };
        auto ReadValue = [](void* C, void* Into) {
            auto* X = static_cast<FCtx*>(C);
            return ValueFromJsonImpl(X->T->Value, Into, *X->Value, *X->Err, X->Where);
        };
        bool bOk = true;
        if (J.is_object())
        {
            for (auto It = J.begin(); It != J.end(); ++It)
            {
                if (KeyIsString(T->Inner)) Ctx.KeyText = &It.key();
                else
                {
                    // A non-string key written as its JSON text.
                    Ctx.KeyHolder = It.key();
                    FJson Parsed;
                    // For a map with integer keys, the member "5" is parsed to the number 5, which
                    // the integer case accepts. A name that is not JSON text stays a string, for
                    // key types that are read from one.
                    if (FJsonReader::Parse(It.key(), Parsed)) Ctx.KeyHolder = Parsed;
                }
                Ctx.Key = &Ctx.KeyHolder;
                Ctx.Value = &It.value();
                bOk &= T->Insert(V, &Ctx, ReadKey, ReadValue);
            }
            return bOk;
        }
        for (const FJson& E : J)
        {
            if (bMap)
            {
                // A malformed pair is skipped and the remaining entries are still read, but the
                // result is false.
                if (!E.is_array() || E.size() != 2)
                {
                    Err.Fail(Where.ToString() + ": map entries are [key, value]");
                    bOk = false;
                    continue;
                }
                Ctx.Key = &E[0];
                Ctx.Value = &E[1];
            }
            else Ctx.Key = &E;
            bOk &= T->Insert(V, &Ctx, ReadKey, ReadValue);
        }
        return bOk;
    }
    case EPropType::SoftObject:
        // null counts as an empty path and clears the field. The other path types below follow the
        // same rule.
        if (!J.is_string() && !J.is_null()) return Bad("a path");
        As<FSoftObjectPtr>(V) = FSoftObjectPtr(FSoftObjectPath(J.is_string() ? FString(J.get<std::string>()) : FString()));
        return true;
    case EPropType::SoftObjectPath:
        if (!J.is_string() && !J.is_null()) return Bad("a path");
        As<FSoftObjectPath>(V) = FSoftObjectPath(J.is_string() ? FString(J.get<std::string>()) : FString());
        return true;
    case EPropType::SoftClass:
        if (!J.is_string() && !J.is_null()) return Bad("a class path");
        As<FSoftClassPtr>(V) = FSoftClassPtr(FSoftObjectPath(J.is_string() ? FString(J.get<std::string>()) : FString()));
        return true;
    case EPropType::SubclassOf:
        if (!J.is_string() && !J.is_null()) return Bad("a class path");
        return SetClassByPath(V, J.is_string() ? FString(J.get<std::string>()) : FString()) || Bad("a known class");
    case EPropType::Object:
        // A reference is set only while a resolver is installed. Without one, or when the resolver
        // finds nothing, the field keeps its value and this still counts as success; only an
        // object that SetObject refuses is an error.
        if (GObjectPathResolver && J.is_string() && T->TargetClass && T->SetObject)
        {
            if (UObject* Object = GObjectPathResolver(T->TargetClass(), FString(J.get<std::string>())))
                return T->SetObject(V, Object) || Bad("an object of the field's class");
        }
        return true;
    // Weak references are written as paths but are not restored from them, so the field keeps what
    // it had.
    case EPropType::WeakObject: return true;
    }
    return false;
}



// Fields missing from the JSON keep their values, and members that match no field are ignored. A
// bad field does not stop the others from being read.
bool StructFromJson(const UStruct* Struct, void* Data, const FJson& J, FError& Err, const FPath& Where)
{
    if (!J.is_object())
    {
        Err.Fail(FString::Printf("%s: expected an object for %s", *Where.ToString(), *Struct->GetName()));
        return false;
    }
    bool bOk = true;
    const FJson::object_t& Members = J.get_ref<const FJson::object_t&>();
    size_t Next = 0;
    for (const FProperty* P : Struct->GetProperties())
    {
        // References are not saved, but a data asset's file may name content for them.
        const bool bPathReference = GObjectPathResolver && P->GetType()->Type == EPropType::Object;
        if (!P->IsSaved() && !bPathReference) continue;
        // Fields come in declared order in files we wrote, so the next member is nearly always the one.
        const std::string& Name = P->GetNameStd();
        const FJson* Value = nullptr;
        // Next is the member expected for this field. With fields A, B, C and members A, C, A
        // matches at 0, B is looked up and not found, and C still matches at 1, because a missing
        // field does not move Next.
        if (Next < Members.size() && Members.begin()[Next].first == Name) Value = &Members.begin()[Next++].second;
        else
        {
            const auto It = Members.find(Name);
            if (It == Members.end()) continue; // written before the field existed: keep the default
            Value = &It->second;
            // After a search, matching continues behind the member that was found, so a file in a
            // different order costs a few lookups and then falls back into step.
            Next = size_t(It - Members.begin()) + 1;
        }
        const FPath At{&Where, Name.c_str()};
        bOk &= ValueFromJsonImpl(P->GetType(), P->ContainerPtrToValuePtr(Data), *Value, Err, At);
    }
    return bOk;
}

// ---- text ----------------------------------------------------------------------------------------------

bool NeedsQuotes(const FString& S)
{
    // An empty name written bare would leave nothing between two delimiters, so it is quoted.
    if (S.IsEmpty()) return true;
    for (char C : S.Std())
    {
        // The list leaves out spaces, commas, parentheses, equals signs and quotes, because the
        // reader treats those as structure. Non-ASCII bytes are outside it as well and cause
        // quoting.
        const bool bPlain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
                            C == '-' || C == '.' || C == '/' || C == ':';
        if (!bPlain) return true;
    }
    return false;
}

// The inverse of FTextReader::ReadQuoted; an escape added to one must be added to the other.
FString Quote(const FString& S)
{
    std::string Out = "\"";
    for (char C : S.Std())
    {
        // Only the backslash is added here. The character itself follows at the end of the loop
        // body, so a quote comes out as a backslash and a quote.
        if (C == '"' || C == '\\') Out += '\\';
        // Line breaks and NUL bytes are escaped, so the text stays one line of a config file.
        if (C == '\n') { Out += "\\n"; continue; }
        if (C == '\r') { Out += "\\r"; continue; }
        if (C == '\0') { Out += "\\0"; continue; }
        Out += C;
    }
    Out += '"';
    return FString(Out);
}

FString MaybeQuote(const FString& S)
{
    return NeedsQuotes(S) ? Quote(S) : S;
}

FString ExportStruct(const UStruct* Struct, const void* Data);

// Gives the text that FTextReader reads. Strings are quoted without exception, because a bare
// token is trimmed and ends at a comma or parenthesis; names and paths are quoted only when they
// need it.
FString ExportValue(const FPropType* T, const void* V)
{
    switch (T->Type)
    {
    case EPropType::Bool: return As<bool>(V) ? "True" : "False";
    case EPropType::Float: return FString(ShortFloat(As<float>(V)));
    case EPropType::Double: return FString(ShortDouble(As<double>(V)));
    case EPropType::String: return Quote(As<FString>(V));
    case EPropType::Name: return MaybeQuote(As<FName>(V).ToString());
    case EPropType::Text:
    {
        const FText& X = As<FText>(V);
        if (X.GetNamespace().IsEmpty() && X.GetKey().IsEmpty()) return Quote(X.ToString());
        // ReadText recognises this form by its three quoted arguments, which are namespace, key
        // and source in that order.
        return "NSLOCTEXT(" + Quote(X.GetNamespace()) + ", " + Quote(X.GetKey()) + ", " + Quote(X.ToString()) + ")";
    }
    case EPropType::Guid: return As<FGuid>(V).ToString();
    case EPropType::DateTime: return FString::Printf("%lld", (long long)As<FDateTime>(V).GetTicks());
    case EPropType::Timespan: return FString::Printf("%lld", (long long)As<FTimespan>(V).GetTicks());
    case EPropType::Enum:
    {
        const int64 X = GetEnum(T, V);
        const FString Name = T->Enum->GetNameStringByValue(X);
        return Name.IsEmpty() ? FString::Printf("%lld", (long long)X) : Name;
    }
    case EPropType::Struct: return ExportStruct(T->Struct, V);
    case EPropType::Proxy:
    {
        UScriptStruct::FScopedInstance P(T->Struct);
        T->ToProxy(V, P.Data);
        return ExportStruct(T->Struct, P.Data);
    }
    case EPropType::Array:
    {
        FString Out = "(";
        const int32 N = T->Num(V);
        for (int32 I = 0; I < N; ++I)
        {
            if (I) Out += ",";
            Out += T->GetBool ? FString(T->GetBool(V, I) ? "True" : "False")
                              : ExportValue(T->Inner, T->At(const_cast<void*>(V), I));
        }
        return Out + ")";
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        // Sets come out as (a,b) and maps as ((k1,v1),(k2,v2)). A null value pointer marks a set
        // element.
        struct FCtx { const FPropType* T; FString Out; bool bFirst; } Ctx{T, "(", true};
        T->ForEach(V, &Ctx, [](void* C, const void* K, const void* Val) {
            auto* X = static_cast<FCtx*>(C);
            if (!X->bFirst) X->Out += ",";
            X->bFirst = false;
            if (!Val) X->Out += ExportValue(X->T->Inner, K);
            else X->Out += "(" + ExportValue(X->T->Inner, K) + "," + ExportValue(X->T->Value, Val) + ")";
        });
        return Ctx.Out + ")";
    }
    case EPropType::SoftObject: return As<FSoftObjectPtr>(V).IsNull() ? FString("None") : MaybeQuote(As<FSoftObjectPtr>(V).ToString());
    case EPropType::SoftObjectPath: return As<FSoftObjectPath>(V).IsNull() ? FString("None") : MaybeQuote(As<FSoftObjectPath>(V).ToString());
    case EPropType::SoftClass: return As<FSoftClassPtr>(V).IsNull() ? FString("None") : MaybeQuote(As<FSoftClassPtr>(V).ToString());
    case EPropType::SubclassOf:
    {
        const UClass* C = As<FSubclassOfBase>(V).GetRaw();
        return C ? MaybeQuote(C->GetPathName()) : FString("None");
    }
    case EPropType::Object:
    {
        const UObject* O = *static_cast<UObject* const*>(V);
        return O ? MaybeQuote(O->GetPathName()) : FString("None");
    }
    case EPropType::WeakObject:
    {
        const UObject* O = As<FWeakObjectPtr>(V).Get();
        return O ? MaybeQuote(O->GetPathName()) : FString("None");
    }
    default:
        // The integer types are what remains for this arm. They are widened to 64 bits so that one
        // format each for signed and unsigned is enough.
        if (IsSignedInt(T->Type)) return FString::Printf("%lld", (long long)GetSigned(T->Type, V));
        return FString::Printf("%llu", (unsigned long long)GetUnsigned(T->Type, V));
    }
}

// Writes saved fields as (Count=3,Label="x"). Names are included, so the reader depends neither on
// the order nor on every field being present.
FString ExportStruct(const UStruct* Struct, const void* Data)
{
    FString Out = "(";
    bool bFirst = true;
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved()) continue;
        if (!bFirst) Out += ",";
        bFirst = false;
        Out += P->GetName() + "=" + ExportValue(P->GetType(), P->ContainerPtrToValuePtr(Data));
    }
    return Out + ")";
}

// Reads the text forms above.
struct FTextReader
{
    // Borrowed, like Err: the string and the error object must outlive the reader. The import
    // functions keep both in their own scope.
    const std::string& S;
    // Moves only forward. The reader does not backtrack, so each choice has to be made from the
    // next character or two before anything is consumed.
    size_t Pos = 0;
    FError& Err;

    void SkipWs()
    {
        while (Pos < S.size() && (S[Pos] == ' ' || S[Pos] == '\t' || S[Pos] == '\r' || S[Pos] == '\n')) ++Pos;
    }
    bool AtEnd() { SkipWs(); return Pos >= S.size(); }
    // Skips spaces and returns the next character without consuming it, or NUL at the end of the
    // text. Eat is built on it, so a failed Eat may still have moved past spaces.
    char Peek() { SkipWs(); return Pos < S.size() ? S[Pos] : '\0'; }
    bool Eat(char C)
    {
        if (Peek() != C) return false;
        ++Pos;
        return true;
    }
    // Returns false so that a caller can report and leave in one statement. FError keeps the first
    // message, so an outer call cannot replace a more exact one from inside.
    bool Fail(const FString& Message)
    {
        Err.Fail(FString::Printf("%s at %d in \"%s\"", *Message, int32(Pos), S.c_str()));
        return false;
    }

    // Pos must be on the opening quote. Out is assigned only when the closing quote is found.
    bool ReadQuoted(FString& Out)
    {
        std::string R;
        ++Pos; // opening quote
        while (Pos < S.size() && S[Pos] != '"')
        {
            if (S[Pos] == '\\' && Pos + 1 < S.size())
            {
                ++Pos;
                // After a backslash, n, r and 0 give a line feed, a carriage return and a NUL
                // byte, and any other character stands for itself, which covers the quote and the
                // backslash.
                R += S[Pos] == 'n' ? '\n' : S[Pos] == 'r' ? '\r' : S[Pos] == '0' ? '\0' : S[Pos];
            }
            else R += S[Pos];
            ++Pos;
        }
        if (Pos >= S.size()) return Fail("unterminated string");
        ++Pos;
        Out = FString(R);
        return true;
    }

    // A scalar token: quoted, or bare up to a delimiter. At the top level a bare token runs to the end.
    bool ReadToken(FString& Out, bool bTop, bool bStopAtEquals, bool* bWasQuoted = nullptr)
    {
        SkipWs();
        if (bWasQuoted) *bWasQuoted = false;
        if (Pos < S.size() && S[Pos] == '"')
        {
            // Lets the caller tell a quoted "None", which is real text, from the bare word that
            // means no value.
            if (bWasQuoted) *bWasQuoted = true;
            return ReadQuoted(Out);
        }
        const size_t Start = Pos;
        int32 Depth = 0;
        while (Pos < S.size())
        {
            const char C = S[Pos];
            if (!bTop)
            {
                // Delimiters inside parentheses belong to the token, so from f(a,b),c the token is
                // f(a,b). A closing parenthesis at depth 0 ends the token and is left for the
                // caller, because it closes the surrounding value.
                if (C == '(') ++Depth;
                else if (C == ')' && Depth-- == 0) break;
                else if (Depth == 0 && (C == ',' || (bStopAtEquals && C == '='))) break;
            }
            ++Pos;
        }
        // The token may be empty and the result is still true. Callers for which an empty token is
        // wrong have to check it themselves.
        Out = FString(S.substr(Start, Pos - Start)).TrimStartAndEnd();
        return true;
    }

    // Skips one value of any shape (for fields this build does not know).
    bool SkipValue()
    {
        SkipWs();
        int32 Depth = 0;
        while (Pos < S.size())
        {
            const char C = S[Pos];
            // Quoted text is passed over as a whole, so a comma or parenthesis inside it does not
            // count as structure.
            if (C == '"')
            {
                FString Ignored;
                if (!ReadQuoted(Ignored)) return false;
                continue;
            }
            if (C == '(') ++Depth;
            else if (C == ')')
            {
                // Stops in front of the delimiter without consuming it, since ReadStruct eats the
                // comma or the closing parenthesis itself.
                if (Depth == 0) return true;
                --Depth;
            }
            else if (C == ',' && Depth == 0) return true;
            ++Pos;
        }
        return Depth == 0 || Fail("unbalanced parentheses");
    }

    // Reads (Name=Value,...) in any order; fields that are not named keep their values. It stops
    // at the first error, and the fields read before it stay changed.
    bool ReadStruct(const UStruct* Struct, void* Data)
    {
        if (!Eat('(')) return Fail("expected '(' for " + Struct->GetName());
        if (Eat(')')) return true;
        while (true)
        {
            FString Key;
            ReadToken(Key, false, true);
            if (Key.IsEmpty() || !Eat('=')) return Fail("expected Name=Value");
            // A name that is unknown, or that belongs to a field that is not saved, is passed over
            // together with its value, so text holding extra fields still loads.
            if (const FProperty* P = Struct->FindPropertyByName(FName(Key)); P && P->IsSaved())
            {
                // The general message is added only when the nested read failed without recording
                // one of its own.
                if (!ReadValue(P->GetType(), P->ContainerPtrToValuePtr(Data), false, false))
                    return Err.bOk ? Fail("bad value for " + Key) : false;
            }
            else if (!SkipValue()) return false;
            // A trailing comma is an error: after it the loop expects another name, finds ")" and
            // fails.
            if (Eat(',')) continue;
            if (Eat(')')) return true;
            return Fail("expected ',' or ')'");
        }
    }

    bool ReadText(FText& Out, bool bTop)
    {
        SkipWs();
        for (const char* Macro : {"NSLOCTEXT", "LOCTEXT", "INVTEXT"})
        {
            const size_t Len = std::char_traits<char>::length(Macro);
            // The parenthesis has to follow the word at once. Ordinary text that merely begins
            // with such a word is then read as plain text below.
            if (S.compare(Pos, Len, Macro) != 0 || Pos + Len >= S.size() || S[Pos + Len] != '(') continue;
            Pos += Len + 1;
            TArray<FString> Args;
            while (true)
            {
                if (Peek() != '"') return Fail("expected a quoted string");
                FString A;
                if (!ReadQuoted(A)) return false;
                Args.Add(A);
                if (Eat(',')) continue;
                if (Eat(')')) break;
                return Fail("expected ',' or ')'");
            }
            // The form is chosen by the number of arguments and not by the macro's name: three
            // give namespace, key and source, two give key and source, and one gives a
            // culture-invariant text.
            if (Args.Num() == 3) Out = MakeText(Args[0], Args[1], Args[2]);
            else if (Args.Num() == 2) Out = MakeText(FString(), Args[0], Args[1]);
            else if (Args.Num() == 1) Out = FText::AsCultureInvariant(Args[0]);
            else return Fail("bad text macro");
            return true;
        }
        FString Token;
        if (!ReadToken(Token, bTop, false)) return false;
        Out = FText::FromString(Token);
        return true;
    }

    // bTop means that the value is the whole input, so a bare token may contain commas and
    // parentheses. bStopAtEquals is set only for the key of a map entry written as Key=Value.
    bool ReadValue(const FPropType* T, void* V, bool bTop, bool bStopAtEquals)
    {
        switch (T->Type)
        {
        case EPropType::Struct: return ReadStruct(T->Struct, V);
        case EPropType::Proxy:
        {
            UScriptStruct::FScopedInstance P(T->Struct);
            T->ToProxy(V, P.Data);
            // A struct that fails half-way is dropped with the temporary proxy, so nothing from it
            // is copied back into the field.
            if (!ReadStruct(T->Struct, P.Data)) return false;
            T->FromProxy(P.Data, V);
            return true;
        }
        case EPropType::Text: return ReadText(As<FText>(V), bTop);
        case EPropType::Array:
        case EPropType::Set:
        case EPropType::Map: return ReadContainer(T, V);
        default: break;
        }
        // Start is taken before Peek, which skips leading spaces. Taking it afterwards would lose
        // them from the string.
        if (const size_t Start = Pos; T->Type == EPropType::String && bTop && Peek() != '"')
        {
            // A whole bare string is taken as it is, spaces included (a config value "  x  " keeps them).
            As<FString>(V) = FString(S.substr(Start));
            Pos = S.size();
            return true;
        }
        FString Tok;
        bool bQuoted = false;
        if (!ReadToken(Tok, bTop, bStopAtEquals, &bQuoted)) return false;
        // Both an empty bare token and a bare None mean no value for names and paths. In quotes
        // the same word is taken literally.
        const bool bNone = !bQuoted && (Tok.IsEmpty() || Tok.Equals("None", ESearchCase::IgnoreCase));
        switch (T->Type)
        {
        case EPropType::Bool: return ParseBool(Tok, As<bool>(V));
        case EPropType::Float:
        {
            double D = 0;
            // The double is range-checked before it is stored as a float, so 1e39 is refused here
            // just as in JSON.
            return ParseDouble(Tok, D) && SetFloating(EPropType::Float, V, D);
        }
        case EPropType::Double: return ParseDouble(Tok, As<double>(V));
        case EPropType::String: As<FString>(V) = Tok; return true;
        case EPropType::Name: As<FName>(V) = bNone ? FName() : FName(Tok); return true;
        case EPropType::Guid: return FGuid::Parse(Tok, As<FGuid>(V));
        case EPropType::DateTime:
        {
            int64 Ticks = 0;
            // Plain ticks, which is what the export writes, are tried first. Only text that is not
            // one whole number is tried as a date.
            if (ParseInt64(Tok, Ticks)) { As<FDateTime>(V) = FDateTime(Ticks); return true; }
            return FDateTime::Parse(Tok, As<FDateTime>(V)) || FDateTime::ParseIso8601(*Tok, As<FDateTime>(V));
        }
        case EPropType::Timespan:
        {
            int64 Ticks = 0;
            if (!ParseInt64(Tok, Ticks)) return false;
            As<FTimespan>(V) = FTimespan(Ticks);
            return true;
        }
        case EPropType::Enum: return ReadEnum(T, V, Tok);
        case EPropType::SoftObject: As<FSoftObjectPtr>(V) = FSoftObjectPtr(FSoftObjectPath(bNone ? FString() : Tok)); return true;
        case EPropType::SoftObjectPath: As<FSoftObjectPath>(V) = FSoftObjectPath(bNone ? FString() : Tok); return true;
        case EPropType::SoftClass: As<FSoftClassPtr>(V) = FSoftClassPtr(FSoftObjectPath(bNone ? FString() : Tok)); return true;
        case EPropType::SubclassOf: return SetClassByPath(V, bNone ? FString() : Tok);
        // The token has been consumed but the reference is not restored. Returning true lets the
        // rest of the struct be read, and the field keeps its value.
        case EPropType::Object:
        case EPropType::WeakObject: return true;
        default: break;
        }
        if (IsSignedInt(T->Type))
        {
            // Parsing goes into a local and the range check follows, so a number too large for the
            // field leaves it unchanged.
            int64 X = 0;
            return ParseInt64(Tok, X) && SetSigned(T->Type, V, X);
        }
        uint64 X = 0;
        return ParseUInt64(Tok, X) && SetUnsigned(T->Type, V, X);
    }

    // Hands the reader to the Insert callbacks, which capture nothing. Key and value callbacks
    // both advance the same reader, so the key has to be read before the value.
    struct FInsertCtx
    {
        FTextReader* R;
        const FPropType* T;
        bool bPairForm;
    };

    bool ReadContainer(const FPropType* T, void* V)
    {
        if (!Eat('(')) return Fail("expected '('");
        // Emptied only after the opening parenthesis is seen. After a later error the container
        // holds the elements read up to that point.
        T->Empty(V);
        if (Eat(')')) return true;
        while (true)
        {
            if (!ReadElement(T, V)) return Err.bOk ? Fail("bad element") : false;
            if (Eat(',')) continue;
            if (Eat(')')) return true;
            return Fail("expected ',' or ')'");
        }
    }

    bool ReadElement(const FPropType* T, void* V)
    {
        if (T->Type == EPropType::Array)
        {
            if (T->AddBool)
            {
                bool B = false;
                if (!ReadValue(T->Inner, &B, false, false)) return false;
                T->AddBool(V, B);
                return true;
            }
            // The element is added before it is read, because the read needs its address. If the
            // read fails, the new element stays at the end of the array.
            return ReadValue(T->Inner, T->AddDefaulted(V), false, false);
        }
        FInsertCtx Ctx{this, T, false};
        auto ReadKey = [](void* C, void* Into) {
            auto* X = static_cast<FInsertCtx*>(C);
            // The key ends at "=" only in the Key=Value form. Within parentheses a comma ends it,
            // so a bare key there may contain an equals sign.
            return X->R->ReadValue(X->T->Inner, Into, false, X->T->Type == EPropType::Map && !X->bPairForm);
        };
        if (T->Type == EPropType::Set) return T->Insert(V, &Ctx, ReadKey, nullptr);
        // "(Key,Value)" or "Key=Value"
        Ctx.bPairForm = Eat('(');
        auto ReadMapValue = [](void* C, void* Into) {
            auto* X = static_cast<FInsertCtx*>(C);
            // The separator is consumed here because the value callback is the first code to run
            // after the key has been read.
            if (!X->R->Eat(X->bPairForm ? ',' : '=')) return X->R->Fail("expected a map value");
            return X->R->ReadValue(X->T->Value, Into, false, false);
        };
        if (!T->Insert(V, &Ctx, ReadKey, ReadMapValue)) return false;
        return !Ctx.bPairForm || Eat(')') || Fail("expected ')' after a map entry");
    }
};

bool ValueEqualsImpl(const FPropType* T, const void* A, const void* B);

// Compares saved fields only, so two records that differ just in unsaved fields count as equal.
bool StructEquals(const UStruct* Struct, const void* A, const void* B)
{
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved()) continue;
        if (!ValueEqualsImpl(P->GetType(), P->ContainerPtrToValuePtr(A), P->ContainerPtrToValuePtr(B))) return false;
    }
    return true;
}

// Whether the container B holds an element (and for maps a value) equal to Key/Value.
bool ContainsEqual(const FPropType* T, const void* B, const void* Key, const void* Value)
{
    struct FCtx { const FPropType* T; const void* Key; const void* Value; bool bFound; } Ctx{T, Key, Value, false};
    T->ForEach(B, &Ctx, [](void* C, const void* K, const void* V) {
        auto* X = static_cast<FCtx*>(C);
        // ForEach runs over the whole container, so once a match is found the remaining calls
        // return here at once. For a set Value is null, and an equal key is enough.
        if (X->bFound || !ValueEqualsImpl(X->T->Inner, X->Key, K)) return;
        X->bFound = !X->Value || ValueEqualsImpl(X->T->Value, X->Value, V);
    });
    return Ctx.bFound;
}

bool ValueEqualsImpl(const FPropType* T, const void* A, const void* B)
{
    switch (T->Type)
    {
    case EPropType::Bool: return As<bool>(A) == As<bool>(B);
    // Plain comparison: 0.0 equals -0.0, and NaN does not equal itself, so a record holding NaN
    // differs even from its own copy.
    case EPropType::Float: return As<float>(A) == As<float>(B);
    case EPropType::Double: return As<double>(A) == As<double>(B);
    case EPropType::String: return As<FString>(A).Equals(As<FString>(B), ESearchCase::CaseSensitive);
    case EPropType::Name: return As<FName>(A) == As<FName>(B);
    case EPropType::Text:
        // The visible string alone is not enough, because two texts may read alike and still have
        // different localization keys.
        return As<FText>(A).ToString().Equals(As<FText>(B).ToString(), ESearchCase::CaseSensitive) &&
               As<FText>(A).GetNamespace() == As<FText>(B).GetNamespace() && As<FText>(A).GetKey() == As<FText>(B).GetKey();
    case EPropType::Guid: return As<FGuid>(A) == As<FGuid>(B);
    case EPropType::DateTime: return As<FDateTime>(A).GetTicks() == As<FDateTime>(B).GetTicks();
    case EPropType::Timespan: return As<FTimespan>(A).GetTicks() == As<FTimespan>(B).GetTicks();
    case EPropType::Enum: return GetEnum(T, A) == GetEnum(T, B);
    case EPropType::Struct: return StructEquals(T->Struct, A, B);
    case EPropType::Proxy:
    {
        // Both sides are converted and compared as proxy structs, so only what the proxy saves
        // takes part in the comparison.
        UScriptStruct::FScopedInstance PA(T->Struct), PB(T->Struct);
        T->ToProxy(A, PA.Data);
        T->ToProxy(B, PB.Data);
        return StructEquals(T->Struct, PA.Data, PB.Data);
    }
    case EPropType::Array:
    {
        const int32 N = T->Num(A);
        if (N != T->Num(B)) return false;
        for (int32 I = 0; I < N; ++I)
        {
            if (T->GetBool ? T->GetBool(A, I) != T->GetBool(B, I)
                           : !ValueEqualsImpl(T->Inner, T->At(const_cast<void*>(A), I), T->At(const_cast<void*>(B), I)))
                return false;
        }
        return true;
    }
    case EPropType::Set:
    case EPropType::Map:
    {
        // With equal counts and no duplicate keys, finding each entry of A in B is enough, and the
        // order does not matter. Each lookup scans B, so two maps of 1000 entries can take up to a
        // million key comparisons.
        if (T->Num(A) != T->Num(B)) return false;
        struct FCtx { const FPropType* T; const void* B; bool bEqual; } Ctx{T, B, true};
        T->ForEach(A, &Ctx, [](void* C, const void* K, const void* V) {
            auto* X = static_cast<FCtx*>(C);
            if (X->bEqual && !ContainsEqual(X->T, X->B, K, V)) X->bEqual = false;
        });
        return Ctx.bEqual;
    }
    case EPropType::SoftObject: return As<FSoftObjectPtr>(A).ToSoftObjectPath() == As<FSoftObjectPtr>(B).ToSoftObjectPath();
    case EPropType::SoftObjectPath: return As<FSoftObjectPath>(A) == As<FSoftObjectPath>(B);
    case EPropType::SoftClass: return As<FSoftClassPtr>(A).ToSoftObjectPath() == As<FSoftClassPtr>(B).ToSoftObjectPath();
    case EPropType::SubclassOf: return As<FSubclassOfBase>(A).GetRaw() == As<FSubclassOfBase>(B).GetRaw();
    // References are equal when they point to the same object; the contents of the objects are not
    // compared.
    case EPropType::Object: return *static_cast<UObject* const*>(A) == *static_cast<UObject* const*>(B);
    case EPropType::WeakObject: return As<FWeakObjectPtr>(A) == As<FWeakObjectPtr>(B);
    default:
        if (IsSignedInt(T->Type)) return GetSigned(T->Type, A) == GetSigned(T->Type, B);
        return GetUnsigned(T->Type, A) == GetUnsigned(T->Type, B);
    }
}
} // namespace

// The current resolver is saved in the initializer list before the body replaces it. Scopes can
// therefore nest, provided they end in reverse order, as local variables do.
FRecordArchive::FScopedObjectPathResolver::FScopedObjectPathResolver(FObjectPathResolver Resolve)
    : Previous(GObjectPathResolver)
{
    GObjectPathResolver = MoveTemp(Resolve);
}

// Puts back the resolver that was active before, which may be none. Object fields are then left
// alone by the JSON reader again.
FRecordArchive::FScopedObjectPathResolver::~FScopedObjectPathResolver()
{
    GObjectPathResolver = MoveTemp(Previous);
}

// ---------------------------------------------------------------------------------------------------------

FJson FRecordArchive::ToJson(const UStruct* Struct, const void* Data)
{
    return StructToJson(Struct, Data);
}

// Changes Data field by field, so a false result can leave it partly updated. A caller that needs
// all or nothing should read into a temporary record first.
bool FRecordArchive::FromJson(const UStruct* Struct, void* Data, const FJson& Json, FString* OutError)
{
    FError Err{OutError};
    return StructFromJson(Struct, Data, Json, Err, FPath()) && Err.bOk;
}

// Appends to Out without clearing it, so a caller can place a record inside larger JSON text.
void FRecordArchive::WriteJson(const UStruct* Struct, const void* Data, std::string& Out)
{
    WriteStruct(Out, Struct, Data);
}

void FRecordArchive::WriteJson(const UObject* Object, std::string& Out)
{
    // A null object is written as an empty object, which matches the tree version and stays valid
    // JSON.
    if (Object) WriteStruct(Out, Object->GetClass(), Object);
    else Out += "{}";
}

void FRecordArchive::WriteJsonString(std::string_view Text, std::string& Out)
{
    WriteString(Out, Text);
}

FJson FRecordArchive::ToJson(const UObject* Object)
{
    return Object ? StructToJson(Object->GetClass(), Object) : FJson::object();
}

bool FRecordArchive::FromJson(UObject* Object, const FJson& Json, FString* OutError)
{
    // A null object gives false without a message, because no read has begun.
    return Object && FromJson(Object->GetClass(), Object, Json, OutError);
}

FJson FRecordArchive::ValueToJson(const FPropType* Type, const void* Value)
{
    return ValueToJsonImpl(Type, Value);
}

bool FRecordArchive::ValueFromJson(const FPropType* Type, void* Value, const FJson& Json, FString* OutError)
{
    FError Err{OutError};
    return ValueFromJsonImpl(Type, Value, Json, Err, FPath()) && Err.bOk;
}

FString FRecordArchive::ExportText(const UStruct* Struct, const void* Data)
{
    return ExportStruct(Struct, Data);
}

bool FRecordArchive::ImportText(const UStruct* Struct, void* Data, const FString& Text, FString* OutError)
{
    FError Err{OutError};
    // The reader keeps a reference to this string, so it must be Text's own storage and not a
    // temporary.
    const std::string& S = Text.Std();
    FTextReader R{S, 0, Err};
    if (!R.ReadStruct(Struct, Data)) return R.Err.bOk ? R.Fail("malformed") : false;
    // Anything but spaces after the closing parenthesis is an error. By then the fields have
    // already been written to Data.
    return R.AtEnd() || R.Fail("unexpected text after the value");
}

FString FRecordArchive::ExportValueText(const FPropType* Type, const void* Value)
{
    return ExportValue(Type, Value);
}

bool FRecordArchive::ImportValueText(const FPropType* Type, void* Value, const FString& Text, FString* OutError)
{
    FError Err{OutError};
    const std::string& S = Text.Std();
    FTextReader R{S, 0, Err};
    // bTop is true because the text holds just this value, so a bare string may contain commas and
    // keeps its spaces.
    if (!R.ReadValue(Type, Value, true, false)) return R.Err.bOk ? R.Fail("bad " + Type->GetCPPType() + " value") : false;
    return R.AtEnd() || R.Fail("unexpected text after the value");
}

FString FRecordArchive::Dump(const UStruct* Struct, const void* Data)
{
    FString Out;
    // Unlike ExportStruct this includes fields that are not saved, one on each line. There are no
    // enclosing parentheses, so ImportText cannot read the result.
    for (const FProperty* P : Struct->GetProperties())
        Out += P->GetName() + " = " + ExportValue(P->GetType(), P->ContainerPtrToValuePtr(Data)) + "\n";
    return Out;
}

bool FRecordArchive::Equals(const UStruct* Struct, const void* A, const void* B)
{
    return StructEquals(Struct, A, B);
}

bool FRecordArchive::ValueEquals(const FPropType* Type, const void* A, const void* B)
{
    return ValueEqualsImpl(Type, A, B);
}

// Copies each saved field by turning it into JSON and reading that into Dest, so the rules of the
// format apply: non-finite numbers become 0, and weak references keep what Dest had. Fields that
// are not saved stay as they are in Dest.
void FRecordArchive::CopyProperties(const UStruct* Struct, void* Dest, const void* Src)
{
    if (Dest == Src) return;
    // It has no output string, and its state is not looked at afterwards. A field that cannot be
    // read back does not stop the others.
    FError Err;
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved()) continue;
        ValueFromJsonImpl(P->GetType(), P->ContainerPtrToValuePtr(Dest), ValueToJsonImpl(P->GetType(), P->ContainerPtrToValuePtr(Src)),
                          Err, FPath());
    }
}

// ---- shared with the streaming reader -------------------------------------------------------------------

bool RecordValue::IsSignedInt(EPropType Type) { return ::IsSignedInt(Type); }
// The leading :: is needed in these forwarders. Without it the name would resolve to the
// RecordValue function itself, which would then call itself without end.
bool RecordValue::SetSigned(EPropType Type, void* Value, int64 X) { return ::SetSigned(Type, Value, X); }
bool RecordValue::SetUnsigned(EPropType Type, void* Value, uint64 X) { return ::SetUnsigned(Type, Value, X); }
bool RecordValue::SetFloating(EPropType Type, void* Value, double X) { return ::SetFloating(Type, Value, X); }
void RecordValue::SetEnum(const FPropType* Type, void* Value, int64 X) { ::SetEnum(Type, Value, X); }
bool RecordValue::ReadEnum(const FPropType* Type, void* Value, const FString& Name) { return ::ReadEnum(Type, Value, Name); }
FText RecordValue::MakeText(const FString& Namespace, const FString& Key, const FString& Source)
{
    return ::MakeText(Namespace, Key, Source);
}
bool RecordValue::SetClassByPath(void* Value, const FString& Path) { return ::SetClassByPath(Value, Path); }

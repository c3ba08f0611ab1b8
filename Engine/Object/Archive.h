#pragma once
// FRecordArchive: reads and writes reflected records and objects by field name.
//   JSON: one member per saved field, in declared order. Missing fields keep their defaults, unknown
//   fields are skipped. Enums are written by name; on read the short name, the full "EWasteType::Glass"
//   and a number are accepted. Structs nest as objects, arrays and sets as arrays, maps as objects when
//   the key is a string, name or enum, else as arrays of [key, value].
//   Text (config values, console dumps): structs "(A=1,B=(C=2))", arrays and sets "(1,2,3)", maps
//   "((Key,Value),(Key,Value))" (on read "(Key=Value,...)" is accepted too), strings quoted when they
//   hold anything but letters, digits and "_-./:".
#include "Engine/Object/Reflection.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

class UObject;

class FRecordArchive
{
public:
    using FJson = nlohmann::ordered_json;

    static FJson ToJson(const UStruct* Struct, const void* Data);
    // False when a present field had the wrong type or an unknown enum name (the other fields are still read).
    static bool FromJson(const UStruct* Struct, void* Data, const FJson& Json, FString* OutError = nullptr);
    static FJson ToJson(const UObject* Object);
    static bool FromJson(UObject* Object, const FJson& Json, FString* OutError = nullptr);
    // Appends the same text as ToJson(...).dump() without building the tree (saves take this path).
    static void WriteJson(const UStruct* Struct, const void* Data, std::string& Out);
    static void WriteJson(const UObject* Object, std::string& Out);
    // Appends Text as a JSON string.
    static void WriteJsonString(std::string_view Text, std::string& Out);

    static FJson ValueToJson(const FPropType* Type, const void* Value);
    static bool ValueFromJson(const FPropType* Type, void* Value, const FJson& Json, FString* OutError = nullptr);

    static FString ExportText(const UStruct* Struct, const void* Data);
    // False on malformed text or a malformed value (fields before it are already set).
    static bool ImportText(const UStruct* Struct, void* Data, const FString& Text, FString* OutError = nullptr);
    static FString ExportValueText(const FPropType* Type, const void* Value);
    // A whole value; a bare (unquoted) string takes the text as it is.
    static bool ImportValueText(const FPropType* Type, void* Value, const FString& Text, FString* OutError = nullptr);

    // While one of these lives, a plain object reference written as a path ("/Game/UI/T_X.T_X") is pointed
    // at what Resolve loads for it (the field's class and the path); without one such references are
    // skipped, as saves need. Data assets read their files under one.
    using FObjectPathResolver = TFunction<UObject*(UClass* Class, const FString& Path)>;
    struct FScopedObjectPathResolver
    {
        explicit FScopedObjectPathResolver(FObjectPathResolver Resolve);
        ~FScopedObjectPathResolver();
        FObjectPathResolver Previous;
    };

    // Field by field, for the console: "Name = value" lines.
    static FString Dump(const UStruct* Struct, const void* Data);

    static bool Equals(const UStruct* Struct, const void* A, const void* B);
    static bool ValueEquals(const FPropType* Type, const void* A, const void* B);
    // Copies every saved field of Struct from Src to Dest.
    static void CopyProperties(const UStruct* Struct, void* Dest, const void* Src);
};

// Value conversions shared by the JSON tree reader above and the streaming reader (RecordJsonReader.h),
// so both read every field alike.
namespace RecordValue
{
bool IsSignedInt(EPropType Type);
// False when X does not fit the field.
bool SetSigned(EPropType Type, void* Value, int64 X);
bool SetUnsigned(EPropType Type, void* Value, uint64 X);
// A float or double field: false for a non-finite value or one a float cannot hold.
bool SetFloating(EPropType Type, void* Value, double X);
void SetEnum(const FPropType* Type, void* Value, int64 X);
// "Glass", "EWasteType::Glass" or a number naming an enumerator.
bool ReadEnum(const FPropType* Type, void* Value, const FString& Name);
FText MakeText(const FString& Namespace, const FString& Key, const FString& Source);
// False for an unknown native class (content that is not there loads as nothing).
bool SetClassByPath(void* Value, const FString& Path);
} // namespace RecordValue

#pragma once
// FRecordJsonReader: reads JSON text straight into a reflected record or object, without building a
// document first (save slots load through it). It checks the text exactly as FJsonReader does (strict
// JSON, UTF-8, a leading byte-order mark skipped, at most 512 levels, nothing but space after the value)
// and fills fields as FRecordArchive::FromJson does.
//
// It only ever says Read when the tree path would read the very same record. Anything it does not
// decide alone (a repeated field, a value of the wrong type, a map keyed by numbers written as an
// object, members out of the expected order) comes back as Retry: the caller throws the half-filled
// record away and reads the text through FJsonReader + FRecordArchive::FromJson, which decides.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Templates.h"

#include <string_view>

class FString;
class UObject;
class UStruct;

class FRecordJsonReader
{
public:
    enum class EResult : uint8
    {
        Read,      // every field set; the record is good
        Malformed, // not valid JSON: the tree path refuses it too
        Retry      // read it again through the tree path
    };

    // The whole text is one object holding the record's fields.
    static EResult Read(const UStruct* Struct, void* Data, std::string_view Text, FString* OutError = nullptr);
    static EResult Read(UObject* Object, std::string_view Text, FString* OutError = nullptr);

    // An envelope {"<ClassKey>":"<class path>","<RecordKey>":{...}, ...} with those two members first and in
    // that order (members after them are checked and skipped). MakeObject gets the class path and returns the
    // object to fill, or null when it cannot make one (the envelope is still checked; OutObject stays null).
    static EResult ReadEnvelope(std::string_view Text, std::string_view ClassKey, std::string_view RecordKey,
                                const TFunction<UObject*(const FString& ClassPath)>& MakeObject, UObject*& OutObject,
                                FString* OutError = nullptr);
};

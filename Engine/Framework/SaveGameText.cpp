/*
 * Turns a save object into JSON text and back. Read tries ReadStreaming first and parses the text
 * again with ReadTree only when the retry flag comes back set. Both readers load the class by its
 * stored path, insist that it derives from USaveGame, and return a filled object or nullptr.
 */
#include "Engine/Framework/SaveGameText.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/RecordJsonReader.h"
#include <nlohmann/json.hpp>

namespace
{
// Writer and readers share these keys, so renaming one makes existing saves unreadable.
const char* const ClassKey = "SaveGameClass";
const char* const PropertiesKey = "Properties";
} // namespace

bool FSaveGameText::Write(USaveGame* SaveGameObject, std::string& OutText)
{
    // On failure OutText is left as it was.
    if (!SaveGameObject || !IsValid(SaveGameObject)) return false;
    // Written straight to text: {"SaveGameClass":"...","Properties":{...}}.
    OutText.clear();
    // Reserving 16 * 1024 = 16384 bytes up front spares smaller saves repeated regrowth.
    OutText.reserve(16 * 1024);
    // The keys are appended without escaping and must stay free of quotes and backslashes; the
    // class path goes through WriteJsonString instead.
    OutText += "{\"";
    OutText += ClassKey;
    OutText += "\":";
    FRecordArchive::WriteJsonString(SaveGameObject->GetClass()->GetPathName().Std(), OutText);
    OutText += ",\"";
    OutText += PropertiesKey;
    OutText += "\":";
    FRecordArchive::WriteJson(SaveGameObject, OutText);
    OutText += '}';
    return true;
}

// Files as we write them are read in one pass straight into the object; anything that pass leaves open
// (a hand-edited file, a wrong-typed field) is read again through the JSON tree, which decides.
USaveGame* FSaveGameText::ReadStreaming(std::string_view Text, const FString& Source, bool& bOutRetry)
{
    bOutRetry = false;
    FString ClassPath;
    UObject* Object = nullptr;
    // The callback turns the stored class path into the object to fill, or returns nullptr to
    // refuse the class. It also keeps the path for the warning below.
    const FRecordJsonReader::EResult Result = FRecordJsonReader::ReadEnvelope(
        Text, ClassKey, PropertiesKey,
        [&ClassPath](const FString& Path) -> UObject* {
            ClassPath = Path;
            UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, *Path);
            if (!Class || !Class->IsChildOf(USaveGame::StaticClass())) return nullptr;
            return NewObject<USaveGame>(nullptr, Class);
        },
        Object);
    USaveGame* Loaded = Cast<USaveGame>(Object);
    if (Result == FRecordJsonReader::EResult::Read)
    {
        // The text was read but yielded no save object, so the class is what failed.
        if (!Loaded) UE_LOG(LogSaveGame, Warning, TEXT("Save %s names unknown save class %s"), *Source, *ClassPath);
        return Loaded;
    }
    // Never hand out a half-filled object.
    if (Object) Object->MarkAsGarbage();
    // Damage is final and reported here. Any other result asks for a retry without a warning,
    // since ReadTree reports its own failures.
    if (Result == FRecordJsonReader::EResult::Malformed)
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s is damaged and was not loaded"), *Source);
    else bOutRetry = true;
    return nullptr;
}

USaveGame* FSaveGameText::ReadTree(std::string_view Text, const FString& Source)
{
    nlohmann::ordered_json Root;
    // The order of tests matters: contains needs an object to look in, and operator[] on a
    // non-const tree would insert a null for a missing key.
    if (!FJsonReader::Parse(Text, Root) || !Root.is_object() || !Root.contains(ClassKey) || !Root[ClassKey].is_string() ||
        !Root.contains(PropertiesKey) || !Root[PropertiesKey].is_object())
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s is damaged and was not loaded"), *Source);
        return nullptr;
    }
    const FString ClassPath(Root[ClassKey].get<std::string>());
    UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, *ClassPath);
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()))
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s names unknown save class %s"), *Source, *ClassPath);
        return nullptr;
    }
    USaveGame* Loaded = NewObject<USaveGame>(nullptr, Class);
    if (!Loaded) return nullptr;
    if (!FRecordArchive::FromJson(Loaded, Root[PropertiesKey]))
    {
        // Never hand out a half-filled object.
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s does not match %s and was not loaded"), *Source, *ClassPath);
        Loaded->MarkAsGarbage();
        return nullptr;
    }
    return Loaded;
}

USaveGame* FSaveGameText::Read(std::string_view Text, const FString& Source)
{
    bool bRetry = false;
    USaveGame* Loaded = ReadStreaming(Text, Source, bRetry);
    // When a retry is asked for, Loaded is nullptr, so nothing is lost by dropping it.
    return bRetry ? ReadTree(Text, Source) : Loaded;
}

/*
 * Keeps layered INI files by name in one process-wide map and moves values between them, callers
 * and reflected objects. Lookups go through FindOrLoad, which fills an entry from its layers
 * before a section is searched. Setters change that entry alone and tag their values with
 * InMemorySource; Flush later picks keys for the disk by that tag. Loading an object imports its
 * properties one at a time, so a bad value costs only its own property. Saving an object goes
 * straight to the file and leaves a loaded entry stale until Unload.
 */
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Object.h"

DEFINE_LOG_CATEGORY(LogConfig);

const TCHAR* GGameIni = TEXT("Game");
const TCHAR* GEngineIni = TEXT("Engine");
const TCHAR* GGameUserSettingsIni = TEXT("GameUserSettings");

namespace
{
// The source named by values set at run time.
const TCHAR* const InMemorySource = TEXT("(set in memory)");
} // namespace

namespace {
bool ParseBool(const FString& Text, bool& Out)
{
    static const char* const TrueWords[] = {"true", "1", "yes", "on"};
    static const char* const FalseWords[] = {"false", "0", "no", "off"};
    for (const char* Word : TrueWords)
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
            return Out = true, true;
    // The comma sets Out first and then returns true, since the result tells that a word matched,
    // not which one: "off" gives Out = false and returns true.
    for (const char* Word : FalseWords)
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
            return Out = false, true;
    return false;
}

// Imports Values into one property; on any failure the property gets back its earlier value.
class FPropertyConfigReader
{
public:
    FPropertyConfigReader(const FPropType* InType, void* InValue) : Type(InType), Value(InValue) {}

    bool Apply(const TArray<FConfigValue>& Values, FString& OutBadValue)
    {
        // ApplyArray empties the array before it reads the elements, so without this copy a bad
        // third value would leave just the first two behind.
        const FString Saved = FRecordArchive::ExportValueText(Type, Value);
        const bool bOk =
            Type->Type == EPropType::Array ? ApplyArray(Values, OutBadValue) : ApplyWhole(Values, OutBadValue);
        if (!bOk)
            FRecordArchive::ImportValueText(Type, Value, Saved);
        return bOk;
    }

private:
    // Reads everything but arrays. A plain property takes the last value; a Set or Map gets its
    // values joined, so "a" and "b" are imported as "(a,b)". With no values, as after "!Key=", a
    // plain property stays as it is, while a Set or Map is imported from "()".
    bool ApplyWhole(const TArray<FConfigValue>& Values, FString& OutBadValue)
    {
        FString Text;
        if (Type->Type == EPropType::Set || Type->Type == EPropType::Map)
        {
            // One value may hold the whole container; several are its elements.
            if (Values.Num() == 1 && Values[0].Value.StartsWith(TEXT("(")) &&
                FRecordArchive::ImportValueText(Type, Value, Values[0].Value))
                return true;
            TArray<FString> Parts;
            for (const FConfigValue& V : Values)
                Parts.Add(V.Value);
            Text = FString("(") + FString::Join(Parts, TEXT(",")) + ")";
        }
        else
        {
            if (Values.Num() == 0)
                return true;
            Text = Values.Last().Value;
        }
        if (FRecordArchive::ImportValueText(Type, Value, Text))
            return true;
        OutBadValue = Text;
        return false;
    }

    bool ApplyArray(const TArray<FConfigValue>& Values, FString& OutBadValue)
    {
        // A single "(a,b,c)" is the whole array; otherwise each value is one element.
        // (A struct element "(X=1)" does not read as a whole array, so trying the whole form first is safe
        // for struct arrays too, and "()" stays an empty array rather than one default element.)
        if (Values.Num() == 1 && Values[0].Value.StartsWith(TEXT("(")) && Values[0].Value.EndsWith(TEXT(")")) &&
            FRecordArchive::ImportValueText(Type, Value, Values[0].Value))
            return true;
        // From here the values replace the array's earlier elements and do not extend them; a
        // cleared key, which has no values, leaves the array empty.
        Type->Empty(Value);
        for (const FConfigValue& V : Values)
        {
            if (Type->AddBool)
            {
                bool Element = false;
                if (!FRecordArchive::ImportValueText(Type->Inner, &Element, V.Value))
                {
                    OutBadValue = V.Value;
                    return false;
                }
                Type->AddBool(Value, Element);
                continue;
            }
            void* Element = Type->AddDefaulted(Value);
            if (!FRecordArchive::ImportValueText(Type->Inner, Element, V.Value))
            {
                // A struct array may also be written whole: "((A=1),(A=2))".
                if (Values.Num() == 1 && FRecordArchive::ImportValueText(Type, Value, V.Value))
                    return true;
                OutBadValue = V.Value;
                return false;
            }
        }
        return true;
    }

    // Both pointers are borrowed: ApplySection makes one reader per property on the stack and
    // drops it before the next.
    const FPropType* Type;
    void* Value;
};

// Walks the properties, not the section's keys, so a property without a key keeps its value and a
// key that matches no saved property is passed over.
int32 ApplySection(const UStruct* Struct, void* Data, const FConfigSection& Section, const FString& SectionName)
{
    int32 Applied = 0;
    for (const FProperty* Property : Struct->GetProperties())
    {
        if (!Property->IsSaved())
            continue;
        const TArray<FConfigValue>* Values = Section.Find(Property->GetName());
        if (!Values)
            continue;
        FString BadValue;
        FPropertyConfigReader Reader(Property->GetType(), Property->ContainerPtrToValuePtr(Data));
        if (Reader.Apply(*Values, BadValue))
        {
            ++Applied;
            continue;
        }
        // Finds the file to name in the warning. With "1" from A and a bad "x" from B, Source is
        // first A, then B. The joined text of a Set or Map may equal none of the values; then the
        // first value's file stays.
        FString Source;
        for (const FConfigValue& V : *Values)
            if (V.Value == BadValue || Source.IsEmpty())
                Source = V.SourceFile;
        UE_LOG(LogConfig, Warning, TEXT("%s: [%s] %s: cannot read \"%s\" as %s; keeping %s"), *Source, *SectionName,
               *Property->GetName(), *BadValue, *Property->GetCPPType(),
               *FRecordArchive::ExportValueText(Property->GetType(), Property->ContainerPtrToValuePtr(Data)));
    }
    return Applied;
}
} // namespace

FConfigCache& FConfigCache::Get()
{
    // Allocated once and not deleted, so the cache can still be used while static objects are
    // being destroyed.
    static FConfigCache* Cache = new FConfigCache();
    return *Cache;
}

TArray<FString> FConfigCache::GetLayerPaths(const FString& File)
{
    TArray<FString> Paths;
    // Order matters: LoadLayered lets a later path override an earlier one, and Flush takes the
    // last as the file to write.
    Paths.Add(FPaths::ProjectConfigDir() + "Default" + File + ".ini");
    Paths.Add(FPaths::GeneratedConfigDir() + File + ".ini");
    return Paths;
}

// Starts from nothing, so values set in memory and not flushed are lost. The entry exists even
// when no layer could be read, which keeps FindOrLoad from trying the disk again until Unload.
FConfigFile& FConfigCache::LoadLayered(const FString& File, const TArray<FString>& Paths)
{
    FConfigFile& Config = Files.FindOrAdd(File);
    Config.Empty();
    // FConfigFile::Empty drops only the sections; without this line the paths of an earlier load
    // would stay listed.
    Config.SourcePaths.Empty();
    Config.Name = File;
    for (const FString& Path : Paths)
        Config.CombineFromFile(Path);
    return Config;
}

FConfigFile& FConfigCache::FindOrLoad(const FString& File)
{
    if (FConfigFile* Loaded = Files.Find(File))
        return *Loaded;
    return LoadLayered(File, GetLayerPaths(File));
}

// Also ends the life of references and section pointers that FindOrLoad or GetSection gave out for
// this name.
void FConfigCache::Unload(const FString& File)
{
    Files.Remove(File);
}

void FConfigCache::LoadGameConfig()
{
    for (const TCHAR* File : {GGameIni, GEngineIni, GGameUserSettingsIni})
    {
        const FConfigFile& Config = FindOrLoad(File);
        for (const FString& Path : Config.SourcePaths)
            UE_LOG(LogConfig, Log, TEXT("Read %s"), *Path);
    }
}

const FConfigSection* FConfigCache::GetSection(const TCHAR* Section, const FString& File)
{
    return FindOrLoad(File).FindSection(Section);
}

bool FConfigCache::GetString(const TCHAR* Section, const TCHAR* Key, FString& Out, const FString& File)
{
    const FConfigSection* Found = GetSection(Section, File);
    const FConfigValue* Value = Found ? Found->FindLast(Key) : nullptr;
    if (!Value)
        return false;
    Out = Value->Value;
    return true;
}

bool FConfigCache::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Out, const FString& File)
{
    FString Text;
    // Parsed apart from Out, so text that is not a number leaves the caller's default in place.
    int32 Parsed = 0;
    if (!GetString(Section, Key, Text, File) || !LexTryParseString(Parsed, *Text))
        return false;
    Out = Parsed;
    return true;
}

bool FConfigCache::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Out, const FString& File)
{
    FString Text;
    float Parsed = 0.f;
    if (!GetString(Section, Key, Text, File) || !LexTryParseString(Parsed, *Text))
        return false;
    Out = Parsed;
    return true;
}

bool FConfigCache::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Out, const FString& File)
{
    FString Text;
    double Parsed = 0.0;
    if (!GetString(Section, Key, Text, File) || !LexTryParseString(Parsed, *Text))
        return false;
    Out = Parsed;
    return true;
}

bool FConfigCache::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Out, const FString& File)
{
    FString Text;
    return GetString(Section, Key, Text, File) && ParseBool(Text, Out);
}

int32 FConfigCache::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out, const FString& File)
{
    // Unlike the single-value getters, this empties Out even when the key is absent, and a result
    // of 0 does not tell an absent key from a cleared one.
    Out.Empty();
    const FConfigSection* Found = GetSection(Section, File);
    const TArray<FConfigValue>* Values = Found ? Found->Find(Key) : nullptr;
    if (Values)
        for (const FConfigValue& V : *Values)
            Out.Add(V.Value);
    return Out.Num();
}

void FConfigCache::SetString(const TCHAR* Section, const TCHAR* Key, const FString& Value, const FString& File)
{
    // FindOrLoad reads the layers before the value is set, so a later lookup does not load them
    // over it.
    TArray<FConfigValue>& Values = FindOrLoad(File).FindOrAddSection(Section).Entries.FindOrAdd(Key);
    Values.Empty();
    Values.Add(FConfigValue{Value, FString(InMemorySource)});
}

void FConfigCache::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& File)
{
    SetString(Section, Key, FString::FromInt(Value), File);
}

void FConfigCache::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& File)
{
    SetString(Section, Key, LexToExactString(Value), File);
}

void FConfigCache::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& File)
{
    SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), File);
}

void FConfigCache::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, const FString& File)
{
    TArray<FConfigValue>& Entries = FindOrLoad(File).FindOrAddSection(Section).Entries.FindOrAdd(Key);
    Entries.Empty();
    for (const FString& V : Values)
        Entries.Add(FConfigValue{V, FString(InMemorySource)});
}

bool FConfigCache::Flush(const FString& File)
{
    const FConfigFile* Loaded = Files.Find(File);
    if (!Loaded)
        return true;
    const FString Path = GetLayerPaths(File).Last();
    // The saved layer is read again on its own and the changed keys are put into it. Writing
    // Loaded instead would copy the default layer's values into the user's file, where they would
    // hide later changes to the defaults.
    FConfigFile OnDisk;
    OnDisk.CombineFromFile(Path);
    bool bAny = false;
    for (const auto& [SectionName, Section] : Loaded->GetSections())
    {
        for (const auto& [Key, Values] : Section.Entries)
        {
            // Looking at the last value is enough, as SetString and SetArray replace a key's whole
            // list. The tag stays after writing, so a later Flush writes the same keys again.
            if (Values.IsEmpty() || Values.Last().SourceFile != InMemorySource)
                continue;
            OnDisk.FindOrAddSection(SectionName).Entries.FindOrAdd(Key) = Values;
            bAny = true;
        }
    }
    return !bAny || OnDisk.Write(Path);
}

int32 FConfigCache::LoadStructConfig(const UStruct* Struct, void* Data, const FString& Section, const FString& File)
{
    if (!Struct || !Data)
        return 0;
    const FConfigSection* Found = FindOrLoad(File).FindSection(Section);
    return Found ? ApplySection(Struct, Data, *Found, Section) : 0;
}

int32 FConfigCache::LoadObjectConfig(UObject* Object, const FString& File, const FString& Section)
{
    if (!Object)
        return 0;
    const FString SectionName = Section.IsEmpty() ? Object->GetClass()->GetPathName() : Section;
    return LoadStructConfig(Object->GetClass(), Object, SectionName, File);
}

bool FConfigCache::SaveObjectConfig(const UObject* Object, const FString& Path, const FString& Section)
{
    if (!Object)
        return false;
    const FString SectionName = Section.IsEmpty() ? Object->GetClass()->GetPathName() : Section;
    // Keep the file's other sections as they are on disk.
    FConfigFile OnDisk;
    OnDisk.CombineFromFile(Path);
    // Removing the section first drops keys of properties that are no longer saved, and lets the
    // loop below give each key exactly one value.
    OnDisk.RemoveSection(SectionName);
    FConfigSection& Out = OnDisk.FindOrAddSection(SectionName);
    for (const FProperty* Property : Object->GetClass()->GetProperties())
    {
        if (!Property->IsSaved())
            continue;
        // A property at its default is written too. An array goes out as one text, the whole form
        // that ApplyArray tries first.
        const FString Text =
            FRecordArchive::ExportValueText(Property->GetType(), Property->ContainerPtrToValuePtr(Object));
        Out.Entries.FindOrAdd(Property->GetName()).Add(FConfigValue{Text, Path});
    }
    return OnDisk.Write(Path);
}

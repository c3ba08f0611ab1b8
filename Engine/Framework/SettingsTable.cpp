/*
 * Loads settings tables from JSON files, checks their rows against a reflected struct, and hands
 * the rows that pass to the caller as decoded struct instances. The first ReadRows for a table
 * reads and checks the file, logs its problems and caches the result; later calls replay the
 * cached rows. The cache is keyed by table name alone, so the struct, key field and row check
 * given on that first read decide which rows exist until ResetCache. Registrars collect load
 * functions, which CheckAll runs to gather the problems of the registered tables.
 */
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Class.h"

#include <nlohmann/json.hpp>

namespace {
using FJson = FContentJson::FJson;

// What one read of a table left: the rows that passed (as read from the file) and what was wrong.
struct FReadTable
{
    // Kept as JSON, so ReadRows decodes them again on each call.
    TArray<FJson> Rows;
    TArray<FString> Problems;
};

TMap<FString, FReadTable>& ReadTables()
{
    static TMap<FString, FReadTable> Tables;
    return Tables;
}

struct FRegistered
{
    FString Table;
    void (*Load)();
};

// A function-local static is built on first call, so registrars constructed during static
// initialization can add to it whatever order they run in.
TArray<FRegistered>& Registered()
{
    static TArray<FRegistered> List;
    return List;
}

// Members of Json that Struct has no saved field for, as "Outer.Field" paths (nested records too).
void FindUnknownFields(const UStruct* Struct, const FJson& Json, const FString& Where, TArray<FString>& Out);

// Descends only through records and containers. A value whose JSON kind does not fit the type adds
// nothing here; FromJson judges the values themselves.
void FindUnknownInValue(const FPropType* Type, const FJson& Json, const FString& Where, TArray<FString>& Out)
{
    switch (Type->Type)
    {
    case EPropType::Struct:
        if (Json.is_object())
            FindUnknownFields(Type->Struct, Json, Where, Out);
        break;
    case EPropType::Array:
    case EPropType::Set:
        if (Json.is_array())
            for (size_t I = 0; I < Json.size(); ++I)
                FindUnknownInValue(Type->Inner, Json[I], FString::Printf("%s[%d]", *Where, int32(I)), Out);
        break;
    // Only the map's values are searched, and the key goes into the path: key "A" in field "Costs"
    // gives "Costs[A]".
    case EPropType::Map:
        if (Json.is_object())
            for (auto It = Json.begin(); It != Json.end(); ++It)
                FindUnknownInValue(Type->Value, *It, FString::Printf("%s[%s]", *Where, It.key().c_str()), Out);
        break;
    default:
        break;
    }
}

// Json must be an object, because asking an array iterator for its key throws; the callers test
// this first. Indexes in paths count from 0, so an unknown "Foo" in the third element of "Items"
// is reported as "Items[2].Foo".
void FindUnknownFields(const UStruct* Struct, const FJson& Json, const FString& Where, TArray<FString>& Out)
{
    for (auto It = Json.begin(); It != Json.end(); ++It)
    {
        const FString Name(It.key().c_str());
        const FString At = Where.IsEmpty() ? Name : Where + TEXT(".") + Name;
        const FProperty* Found = nullptr;
        // A property that exists but is not saved counts as unknown too.
        for (const FProperty* P : Struct->GetProperties())
            if (P->IsSaved() && P->GetNameStd() == It.key())
                Found = P;
        // An unknown member is reported once and not searched further.
        if (!Found)
            Out.Add(At);
        else
            FindUnknownInValue(Found->GetType(), *It, At, Out);
    }
}

// Content paths a read value names that are not there, as "Field: path" (nested records too).
void FindMissingInValue(const FPropType* Type, const void* Value, const FString& Where, TArray<FString>& Out);

// Looks at the instance in memory rather than the JSON, so a path held by a saved field is checked
// whether or not the row gave it.
void FindMissingInStruct(const UStruct* Struct, const void* Data, const FString& Where, TArray<FString>& Out)
{
    for (const FProperty* P : Struct->GetProperties())
    {
        if (!P->IsSaved())
            continue;
        const FString At = Where.IsEmpty() ? P->GetName() : Where + TEXT(".") + P->GetName();
        FindMissingInValue(P->GetType(), P->ContainerPtrToValuePtr(Data), At, Out);
    }
}

void FindMissingInValue(const FPropType* Type, const void* Value, const FString& Where, TArray<FString>& Out)
{
    FString Path;
    // The three soft reference kinds set Path and break to the check after the switch; the other
    // kinds return from inside it.
    switch (Type->Type)
    {
    case EPropType::SoftObject:
        Path = static_cast<const FSoftObjectPtr*>(Value)->ToString();
        break;
    case EPropType::SoftObjectPath:
        Path = static_cast<const FSoftObjectPath*>(Value)->ToString();
        break;
    case EPropType::SoftClass:
        Path = static_cast<const FSoftClassPtr*>(Value)->ToString();
        break;
    case EPropType::Struct:
        FindMissingInStruct(Type->Struct, Value, Where, Out);
        return;
    case EPropType::Array:
        if (!Type->AddBool)
            for (int32 I = 0; I < Type->Num(Value); ++I)
                FindMissingInValue(Type->Inner, Type->At(const_cast<void*>(Value), I),
                                   FString::Printf("%s[%d]", *Where, I), Out);
        return;
    case EPropType::Set:
    case EPropType::Map: {
        // The lambda captures nothing, so its state travels through this struct. It points at this
        // call's parameters and is valid only while ForEach runs.
        struct FCtx
        {
            const FPropType* Type;
            const FString* Where;
            TArray<FString>* Out;
        } Ctx{Type, &Where, &Out};
        // Entries are reported under the container's own path, without a key or index. When there
        // is no value type or no element, the key alone is checked.
        Type->ForEach(Value, &Ctx, [](void* C, const void* Key, const void* Element) {
            const FCtx& X = *static_cast<const FCtx*>(C);
            FindMissingInValue(X.Type->Inner, Key, *X.Where, *X.Out);
            if (X.Type->Value && Element)
                FindMissingInValue(X.Type->Value, Element, *X.Where, *X.Out);
        });
        return;
    }
    default:
        return;
    }
    // An empty path or "None" means the reference is not set, which is allowed.
    if (!Path.IsEmpty() && Path != TEXT("None") && !FSettingsTable::ContentExists(Path))
        Out.Add(FString::Printf("%s: \"%s\" is not in the content", *Where, *Path));
}

FString RowLabel(const FJson& Row, const char* KeyField, int32 Index)
{
    // The contains test must come before the lookup: indexing a const JSON object by an absent key
    // is undefined.
    const FJson* Key = KeyField && Row.is_object() && Row.contains(KeyField) ? &Row[KeyField] : nullptr;
    if (Key && Key->is_string())
        return FString::Printf("row %d '%s'", Index + 1, Key->get<std::string>().c_str());
    // Rows are numbered from 1 here, so index 0 gives "row 1". A missing or non-string key leaves
    // just the number.
    return FString::Printf("row %d", Index + 1);
}

// Reads the file and keeps the rows that pass every check.
FReadTable ReadTableFile(const FString& Table, const UScriptStruct* Struct, const char* KeyField,
                         const TFunction<FString(const void*)>& CheckRow)
{
    FReadTable Result;
    const FString File = FSettingsTable::GetFile(Table);
    FJson Doc;
    FString Error;
    if (File.IsEmpty() || !IFileManager::Get().FileExists(*File))
    {
        Result.Problems.Add(FString::Printf("%s: no such file; the table has no rows", *File));
        return Result;
    }
    // Error stays empty when the file parses but its top level is, say, an array; the message then
    // says "not a JSON object".
    if (!FContentJson::LoadFile(File, Doc, &Error) || !Doc.is_object())
    {
        Result.Problems.Add(FString::Printf("%s: %s; the table has no rows", *File,
                                            Error.IsEmpty() ? TEXT("not a JSON object") : *Error));
        return Result;
    }
    const FString StructName = FContentJson::ReadString(Doc, "RowStruct");
    if (UScriptStruct::Find(StructName) != Struct)
    {
        Result.Problems.Add(FString::Printf("%s: RowStruct is \"%s\", the rows are %s; the table has no rows", *File,
                                            *StructName, *Struct->GetName()));
        return Result;
    }
    const auto Rows = Doc.find("Rows");
    if (Rows == Doc.end() || !Rows->is_array())
    {
        Result.Problems.Add(FString::Printf("%s: \"Rows\" is not a list of rows; the table has no rows", *File));
        return Result;
    }
    // Stays null when no key field is given or no property has that name, and the empty and
    // duplicate key checks are then skipped.
    const FProperty* Key = nullptr;
    if (KeyField)
        for (const FProperty* P : Struct->GetProperties())
            if (P->GetNameStd() == KeyField)
                Key = P;
    TArray<FString> Keys;
    for (int32 Index = 0; Index < int32(Rows->size()); ++Index)
    {
        const FJson& Row = (*Rows)[size_t(Index)];
        const FString Label = RowLabel(Row, KeyField, Index);
        // Faults are collected rather than stopping at the first, so one read can report several
        // for the same row.
        TArray<FString> Faults;
        if (!Row.is_object())
        {
            Faults.Add(TEXT("not an object of fields"));
        }
        else
        {
            TArray<FString> Unknown;
            FindUnknownFields(Struct, Row, FString(), Unknown);
            for (const FString& Field : Unknown)
                Faults.Add(FString::Printf("field '%s': %s has no such field", *Field, *Struct->GetName()));
            UScriptStruct::FScopedInstance Scratch(Struct);
            FString ReadError;
            // RightChop(6) drops the leading "value.", turning "value.Damage" into "Damage".
            if (!FRecordArchive::FromJson(Struct, Scratch.Data, Row, &ReadError))
                Faults.Add(FString::Printf(
                    "field %s", *(ReadError.StartsWith(TEXT("value.")) ? ReadError.RightChop(6) : ReadError)));
            TArray<FString> Missing;
            FindMissingInStruct(Struct, Scratch.Data, FString(), Missing);
            for (const FString& Field : Missing)
                Faults.Add(FString::Printf("field %s", *Field));
            if (Key)
            {
                // Keys are compared as JSON text, which lets one list serve any key type. Text
                // keeps its quotes, while a number such as 0 dumps as 0 and so does not count as
                // empty.
                const FString KeyText =
                    FRecordArchive::ValueToJson(Key->GetType(), Key->ContainerPtrToValuePtr(Scratch.Data))
                        .dump()
                        .c_str();
                // A key is recorded even if the row has other faults, so a later row with the same
                // key is refused although the earlier one was left out.
                if (KeyText == TEXT("\"\"") || KeyText == TEXT("\"None\""))
                    Faults.Add(FString::Printf("field '%s': empty", KeyField));
                else if (Keys.Contains(KeyText))
                    Faults.Add(FString::Printf("field '%s': %s is used by an earlier row", KeyField, *KeyText));
                else
                    Keys.Add(KeyText);
            }
            // CheckRow sees only rows that passed the checks above, so it can rely on decoded
            // fields and present references. It returns an empty string to accept the row.
            if (Faults.IsEmpty())
            {
                const FString Own = CheckRow(Scratch.Data);
                if (!Own.IsEmpty())
                    Faults.Add(FString::Printf("field %s", *Own));
            }
        }
        for (const FString& Fault : Faults)
            Result.Problems.Add(FString::Printf("%s, %s, %s; the row is left out", *File, *Label, *Fault));
        if (Faults.IsEmpty())
            Result.Rows.Add(Row);
    }
    return Result;
}
} // namespace

FString FSettingsTable::GetFile(const FString& Table)
{
    return FContentManager::GetContentFile(FString(TEXT("/Game/Data/")) + Table, TEXT(".table.json"));
}

// AddRow gets a pointer to a temporary instance and must copy what it wants to keep. It must not
// call ResetCache, since the loop is still walking the cached rows.
void FSettingsTable::ReadRows(const TCHAR* Table, const UScriptStruct* Struct, const char* KeyField,
                              const TFunction<FString(const void*)>& CheckRow,
                              const TFunction<void(const void*)>& AddRow)
{
    const FString Name(Table);
    FReadTable* Read = ReadTables().Find(Name);
    if (!Read)
    {
        // A failed read is cached as well, so a missing file is not looked for again, nor its
        // warning repeated, until ResetCache.
        Read = &ReadTables().Add(Name, ReadTableFile(Name, Struct, KeyField, CheckRow));
        for (const FString& Problem : Read->Problems)
            UE_LOG(LogEngine, Warning, TEXT("Settings table %s"), *Problem);
    }
    for (const FJson& Row : Read->Rows)
    {
        // A fresh instance for each row keeps values from carrying over from the row before. The
        // same JSON already decoded without error during the first read.
        UScriptStruct::FScopedInstance Scratch(Struct);
        FRecordArchive::FromJson(Struct, Scratch.Data, Row);
        AddRow(Scratch.Data);
    }
}

// Empty both for a table without problems and for one not read yet, so load the table before
// relying on the answer.
TArray<FString> FSettingsTable::GetProblems(const FString& Table)
{
    const FReadTable* Read = ReadTables().Find(Table);
    return Read ? Read->Problems : TArray<FString>();
}

FSettingsTable::FRegistrar::FRegistrar(const TCHAR* Table, void (*Load)())
{
    Registered().Add({FString(Table), Load});
}

// One loader can fill several tables; it gets an entry for each, and CheckAll therefore calls it
// once per table.
FSettingsTable::FRegistrar::FRegistrar(std::initializer_list<const TCHAR*> Tables, void (*Load)())
{
    for (const TCHAR* Table : Tables)
        Registered().Add({FString(Table), Load});
}

// Tables already cached report what their earlier read found; call ResetCache first to check the
// files as they are now. OutTables is appended to, not cleared.
TArray<FString> FSettingsTable::CheckAll(TArray<FString>* OutTables)
{
    TArray<FString> Problems;
    for (const FRegistered& Entry : Registered())
    {
        Entry.Load();
        Problems.Append(GetProblems(Entry.Table));
        if (OutTables)
            OutTables->Add(Entry.Table);
    }
    return Problems;
}

bool FSettingsTable::ContentExists(const FString& Path)
{
    // Script paths name classes rather than content files, so they are looked up among the
    // classes.
    if (Path.StartsWith(TEXT("/Script/")))
        return UClass::FindClass(Path) != nullptr;
    const FString Package = FContentManager::GetPackagePath(Path);
    if (Package.IsEmpty())
        return false;
    // Existence is tested by loading the shape, so this branch does more than look up a name.
    if (Package.StartsWith(TEXT("/Engine/BasicShapes/")))
        return FAssetManifest::Get().LoadBasicShape(Package) != nullptr;
    if (FAssetManifest::Get().HasAsset(Package))
        return true;
    // Content the manifest does not list still counts if a file with one of these extensions is on
    // disk.
    for (const TCHAR* Extension : {TEXT(".class.json"), TEXT(".table.json"), TEXT(".asset.json"), TEXT(".level.json")})
        if (IFileManager::Get().FileExists(*FContentManager::GetContentFile(Package, Extension)))
            return true;
    return false;
}

// Runs the same reference check as the table reader on an instance the caller already holds.
TArray<FString> FSettingsTable::FindMissingReferences(const UStruct* Struct, const void* Data)
{
    TArray<FString> Missing;
    FindMissingInStruct(Struct, Data, FString(), Missing);
    return Missing;
}

// Drops rows and problems but keeps the registrations. Data already handed out through AddRow is
// not touched; loaders must run again to pick up changed files.
void FSettingsTable::ResetCache()
{
    ReadTables().Empty();
}

/*
 * Owns a table's rows as untyped instances that RowStruct creates, copies and deletes. RowMap
 * holds the raw pointers, so each removal must go through RowStruct while it is still the struct
 * that made the rows. Loading a table parses its JSON, picks the row struct by name and fills one
 * new instance for each accepted row, collecting problems instead of stopping at the first.
 * LoadTable caches finished tables weakly by package path.
 */
#include "Engine/Framework/DataTable.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Framework/ContentJson.h"

#include <nlohmann/json.hpp>
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"

// The row base has no fields of its own; rows list theirs.
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
KP_BEGIN_STRUCT(FTableRowBase)
KP_END_STRUCT()

KP_IMPLEMENT_CLASS(UDataTable)

UDataTable::~UDataTable()
{
    EmptyTable();
}

TArray<FName> UDataTable::GetRowNames() const
{
    TArray<FName> Names;
    for (const auto& Pair : RowMap) Names.Add(Pair.Key);
    return Names;
}

void* UDataTable::FindRowUnchecked(FName RowName) const
{
    void* const* Found = RowMap.Find(RowName);
    return Found ? *Found : nullptr;
}

bool UDataTable::CheckRowType(const UScriptStruct* Wanted, const FString& ContextString) const
{
    // FindRow and GetAllRows static_cast the stored pointers after this check, so a table without
    // a struct, or with an unrelated one, has to be refused here.
    if (RowStruct && RowStruct->IsChildOf(Wanted)) return true;
    UE_LOG(LogEngine, Error, TEXT("UDataTable::FindRow : '%s' specified incorrect type for DataTable '%s'."), *ContextString,
           *GetName());
    return false;
}

void UDataTable::WarnMissingRow(FName RowName, const FString& ContextString) const
{
    UE_LOG(LogEngine, Warning, TEXT("UDataTable::FindRow : '%s' requested row '%s' not in DataTable '%s'."), *ContextString,
           *RowName.ToString(), *GetName());
}

void UDataTable::SetRowStruct(const UScriptStruct* InRowStruct)
{
    // Must come before the assignment, since the old rows can only be deleted through the struct
    // that created them.
    EmptyTable();
    RowStruct = InRowStruct;
}

void* UDataTable::AddEmptyRow(FName RowName)
{
    // Frees an existing instance of that name first; otherwise Add would replace its pointer and
    // leak it. Callers make sure RowStruct is set.
    RemoveRow(RowName);
    void* Row = RowStruct->NewInstance();
    RowMap.Add(RowName, Row);
    return Row;
}

void UDataTable::AddRow(FName RowName, const FTableRowBase& RowData)
{
    if (!RowStruct || RowName.IsNone()) return;
    RowStruct->CopyScriptStruct(AddEmptyRow(RowName), &RowData);
}

void UDataTable::RemoveRow(FName RowName)
{
    if (void** Found = RowMap.Find(RowName))
    {
        // The instance is deleted before Remove, because Found points into the map entry.
        RowStruct->DeleteInstance(*Found);
        RowMap.Remove(RowName);
    }
}

void UDataTable::EmptyTable()
{
    for (auto& Pair : RowMap) RowStruct->DeleteInstance(Pair.Value);
    RowMap.Empty();
}

TArray<FString> UDataTable::CreateTableFromJSONString(const FString& JsonText)
{
    using FJson = FContentJson::FJson;
    TArray<FString> Problems;
    // The old rows go while RowStruct still describes them. Text that does not parse therefore
    // leaves an empty table with its previous struct.
    EmptyTable();
    FJson Doc;
    if (!FJsonReader::Parse(JsonText.Std(), Doc) || !Doc.is_object())
    {
        Problems.Add(TEXT("not a JSON object"));
        return Problems;
    }
    const FString StructName = FContentJson::ReadString(Doc, "RowStruct");
    RowStruct = UScriptStruct::Find(StructName);
    if (!RowStruct)
    {
        Problems.Add(FString::Printf("unknown row struct '%s'", *StructName));
        return Problems;
    }
    auto ReadRow = [&](const FString& RowName, const FJson& Fields) {
        if (RowName.IsEmpty() || !Fields.is_object())
        {
            Problems.Add(TEXT("a row without a name or fields"));
            return;
        }
        // Needed because AddEmptyRow replaces a row of the same name, which would make the last
        // one win.
        if (RowMap.Contains(FName(*RowName)))
        {
            Problems.Add(FString::Printf("row '%s' appears twice; the first is kept", *RowName));
            return;
        }
        FString Error;
        // The row is in the table before its fields are read, so a row with a bad field stays,
        // with a problem reported.
        if (!FRecordArchive::FromJson(RowStruct, AddEmptyRow(FName(*RowName)), Fields, &Error))
            Problems.Add(FString::Printf("row '%s': %s", *RowName, *Error));
    };
    // A missing Rows member counts as an empty object, giving a valid table with no rows.
    const FJson Rows = Doc.contains("Rows") ? Doc["Rows"] : FJson::object();
    if (Rows.is_object())
        for (auto It = Rows.begin(); It != Rows.end(); ++It) ReadRow(FString(It.key().c_str()), *It);
    else if (Rows.is_array())
        for (const FJson& Row : Rows) ReadRow(FContentJson::ReadString(Row, "Name"), Row);
    return Problems;
}

UDataTable* UDataTable::LoadTable(const FString& Path)
{
    static TMap<FString, FWeakObjectPtr> Loaded;
    const FString File = FContentManager::GetContentFile(Path, TEXT(".table.json"));
    if (File.IsEmpty()) return nullptr;
    const FString Package = FContentManager::GetPackagePath(Path);
    if (FWeakObjectPtr* Found = Loaded.Find(Package))
        if (UDataTable* Existing = Cast<UDataTable>(Found->Get())) return Existing;
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *File)) return nullptr;
    UDataTable* Table = NewObject<UDataTable>(nullptr, FName(*FContentManager::GetAssetName(Package)), RF_Public | RF_Standalone);
    const TArray<FString> Problems = Table->CreateTableFromJSONString(Text);
    for (const FString& Problem : Problems) UE_LOG(LogEngine, Warning, TEXT("Data table %s: %s"), *Package, *Problem);
    // A new table starts without a struct, so null here means the JSON did not parse or named an
    // unknown struct. Nothing is cached, and the next call reads the file again.
    if (!Table->RowStruct)
    {
        // A table whose rows cannot be read is no table at all.
        Table->MarkAsGarbage();
        return nullptr;
    }
    Loaded.Add(Package, FWeakObjectPtr(Table));
    return Table;
}

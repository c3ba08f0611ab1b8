#pragma once
// Data tables: rows of one reflected row struct, found by row name, read from a ".table.json" file
// ("/Game/Data/DT_BinTypes" -> Content/Data/DT_BinTypes.table.json):
//   { "RowStruct": "BinTypeRow", "Rows": { "Household": { "Field": 1, ... }, ... } }
// Rows may also be an array of objects, each with its row name in "Name". Rows keep the file's order.
#include "Engine/Core/Map.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"

// Base of every data-table row; a row is found by its row name.
struct FTableRowBase
{
    KP_STRUCT(FTableRowBase)

    virtual ~FTableRowBase() = default;
};

class UDataTable : public UObject
{
    KP_CLASS(UDataTable, UObject)

public:
    ~UDataTable() override;

    // Nullptr (with a warning naming the context unless told not to) when the row is missing or the
    // table's rows are not a T.
    template <typename T>
    T* FindRow(FName RowName, const FString& ContextString, bool bWarnIfRowMissing = true) const
    {
        if (!CheckRowType(T::StaticStruct(), ContextString)) return nullptr;
        void* Row = FindRowUnchecked(RowName);
        if (!Row && bWarnIfRowMissing) WarnMissingRow(RowName, ContextString);
        return static_cast<T*>(Row);
    }
    // Every row, in table order; nothing when the rows are not a T.
    template <typename T>
    void GetAllRows(const FString& ContextString, TArray<T*>& OutRowArray) const
    {
        if (!CheckRowType(T::StaticStruct(), ContextString)) return;
        for (const auto& Pair : RowMap) OutRowArray.Add(static_cast<T*>(Pair.Value));
    }
    TArray<FName> GetRowNames() const;
    void* FindRowUnchecked(FName RowName) const;
    const TMap<FName, void*>& GetRowMap() const { return RowMap; }
    const UScriptStruct* GetRowStruct() const { return RowStruct; }
    int32 GetNumRows() const { return RowMap.Num(); }

    // Sets the row struct and drops all rows.
    void SetRowStruct(const UScriptStruct* InRowStruct);
    // Copies RowData (which must be of the table's row struct) in as RowName, replacing a row of that name.
    void AddRow(FName RowName, const FTableRowBase& RowData);
    void RemoveRow(FName RowName);
    void EmptyTable();
    // Reads rows in the .table.json form; returns the problems found (rows with problems still load
    // what they can; an unknown row struct loads nothing).
    TArray<FString> CreateTableFromJSONString(const FString& JsonText);

    // The table at a content path, read on first use; nullptr when there is no such file.
    static UDataTable* LoadTable(const FString& Path);

private:
    bool CheckRowType(const UScriptStruct* Wanted, const FString& ContextString) const;
    void WarnMissingRow(FName RowName, const FString& ContextString) const;
    void* AddEmptyRow(FName RowName);

    const UScriptStruct* RowStruct = nullptr;
    TMap<FName, void*> RowMap;
};

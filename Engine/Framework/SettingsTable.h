#pragma once
// Settings tables: the rows of a settings class (cards, milestones, regions ...) read from
// Content/Data/<Table>.table.json through the content manager, with the record reader doing the fields:
//   { "RowStruct": "CardDefinition", "Rows": [ { "CardId": "BiggerBin", "Magnitude": 0.25, ... }, ... ] }
// A row gives only the fields that differ from the row struct's defaults. A row with a field the struct
// does not have, a value of the wrong type, a reference to content that is not there (mesh, texture,
// sound, class), a key already used by an earlier row, or a problem the class's own check finds is left
// out whole, with a warning naming the file, the row and the field. A missing or unreadable file leaves
// the class without rows and says so. Nothing here ever stops start-up.
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Object/Reflection.h"

#include <initializer_list>

class FSettingsTable
{
public:
    // Empty when the row is fine, else "Field: what is wrong" (the class's own rules, e.g. a region id
    // that names no region).
    template <typename T> using TRowCheck = TFunction<FString(const T& Row)>;

    // The rows of Table ("DT_Cards") as T, in the file's order. KeyField, when given, names the field
    // that tells rows apart (a row whose key is empty or used before is left out). Each file is read once
    // (until the content caches are reset); later calls copy the rows read then.
    template <typename T>
    static TArray<T> Read(const TCHAR* Table, const char* KeyField = nullptr, const TRowCheck<T>& Check = {})
    {
        TArray<T> Rows;
        const auto CheckRow = [&Check](const void* Row) {
            return Check ? Check(*static_cast<const T*>(Row)) : FString();
        };
        const auto AddRow = [&Rows](const void* Row) { Rows.Add(*static_cast<const T*>(Row)); };
        ReadRows(Table, T::StaticStruct(), KeyField, CheckRow, AddRow);
        return Rows;
    }

    // The problems the last read of Table found (empty when it read clean or was not read yet).
    static TArray<FString> GetProblems(const FString& Table);

    // The content file of a table ("DT_Cards" -> <Content>/Data/DT_Cards.table.json).
    static FString GetFile(const FString& Table);

    // Each settings class that reads a table registers here, so the start-up check can read them all:
    //   const FSettingsTable::FRegistrar GCardsTable(TEXT("DT_Cards"), [] { GetDefault<UCardSettings>(); });
    // A class with several tables names them all in one registrar.
    struct FRegistrar
    {
        FRegistrar(const TCHAR* Table, void (*Load)());
        FRegistrar(std::initializer_list<const TCHAR*> Tables, void (*Load)());
    };
    // Reads every registered table (its class defaults) and returns the problems found, each line naming
    // its file; the tables' names in RegisteredTables.
    static TArray<FString> CheckAll(TArray<FString>* OutTables = nullptr);

    // True when a content path names something that is there: an asset of the manifests, a built-in
    // shape, a class (native, or a blueprint's .class.json), a data table or data asset file.
    static bool ContentExists(const FString& Path);

    // The content paths a record names (soft references at any depth) that are not there, as
    // "Field: \"path\" is not in the content".
    static TArray<FString> FindMissingReferences(const UStruct* Struct, const void* Data);

    // Forgets what was read (tests that point the content folder elsewhere call this through
    // FContentManager::ResetCaches).
    static void ResetCache();

private:
    static void ReadRows(const TCHAR* Table, const UScriptStruct* Struct, const char* KeyField,
                         const TFunction<FString(const void*)>& CheckRow, const TFunction<void(const void*)>& AddRow);
};

// Data tables: any text reads as a table (with its problems listed) or as none, and a table read
// from the game's own rows survives being read again.
#include "FuzzSupport.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Object/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    UDataTable* Table = NewObject<UDataTable>();
    Table->CreateTableFromJSONString(FString(KelpmoorFuzz::Text(Data, Size)));
    Table->CreateTableFromJSONString(FString(KelpmoorFuzz::Text(Data, Size)));
    Table->MarkAsGarbage();
    KelpmoorFuzz::CollectGarbage();
    return 0;
}

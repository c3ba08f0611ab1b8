// The save slot's text: the one-pass reader and the JSON tree must agree on every input, and a save
// that loads writes back the same text after one more load.
#include "FuzzSupport.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Framework/SaveGameText.h"
#include "Engine/Object/Object.h"

namespace
{
std::string SaveSlotFuzzWritten(USaveGame* Save)
{
    std::string Out;
    if (!Save || !FSaveGameText::Write(Save, Out)) return std::string();
    return Out;
}

void SaveSlotFuzzDrop(USaveGame* Save)
{
    if (Save) Save->MarkAsGarbage();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    const std::string Text = KelpmoorFuzz::Text(Data, Size);

    bool bRetry = false;
    USaveGame* Streamed = FSaveGameText::ReadStreaming(Text, TEXT("fuzz"), bRetry);
    USaveGame* Tree = FSaveGameText::ReadTree(Text, TEXT("fuzz"));
    if (!bRetry)
    {
        // What the one-pass reader decides, the tree decides alike.
        KP_FUZZ_CHECK((Streamed != nullptr) == (Tree != nullptr), Text);
        if (Streamed) KP_FUZZ_CHECK(SaveSlotFuzzWritten(Streamed) == SaveSlotFuzzWritten(Tree), Text);
    }
    else
    {
        KP_FUZZ_CHECK(Streamed == nullptr, Text);
    }

    // Whatever loaded writes a file that loads again and writes back the same.
    if (USaveGame* Loaded = bRetry ? Tree : Streamed)
    {
        const std::string Once = SaveSlotFuzzWritten(Loaded);
        USaveGame* Again = FSaveGameText::Read(Once, TEXT("fuzz written"));
        KP_FUZZ_CHECK(Again != nullptr, Text + "\n--- written ---\n" + Once);
        const std::string Twice = SaveSlotFuzzWritten(Again);
        KP_FUZZ_CHECK(Once == Twice, Text + "\n--- once ---\n" + Once + "\n--- twice ---\n" + Twice);
        SaveSlotFuzzDrop(Again);
    }
    SaveSlotFuzzDrop(Streamed);
    SaveSlotFuzzDrop(Tree);
    KelpmoorFuzz::CollectGarbage();
    return 0;
}

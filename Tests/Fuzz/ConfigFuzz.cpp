// The INI config: a file read, written and read again holds the same keys and values, and a section
// applied to a record, written back as the settings writer writes it and applied again, gives the same
// record (a value that cannot round-trip is refused when read).
#include "FuzzSupport.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/ConfigFile.h"
#include "Engine/Core/Name.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(EConfigFuzzMode, uint8, Off, Gentle, Storm)

struct FConfigFuzzPoint
{
    KP_STRUCT(FConfigFuzzPoint)
    int32 X = 1;
    float Y = 2.f;
    FName Tag = FName("Start");
};
KP_BEGIN_STRUCT(FConfigFuzzPoint)
KP_PROPERTY(X, Editable)
KP_PROPERTY(Y, Editable)
KP_PROPERTY(Tag, Editable)
KP_END_STRUCT()

struct FConfigFuzzRecord
{
    KP_STRUCT(FConfigFuzzRecord)
    int32 Count = 3;
    uint8 Small = 4;
    int64 Big = 5;
    float Rate = 0.5f;
    double Exact = 0.25;
    bool bEnabled = true;
    FString Title = TEXT("Kelpmoor");
    FName Region = FName("Harbour");
    EConfigFuzzMode Mode = EConfigFuzzMode::Gentle;
    FConfigFuzzPoint Point;
    TArray<float> Weights;
    TArray<FString> Names;
    TArray<FConfigFuzzPoint> Points;
    TMap<FName, int32> Counts;
};
KP_BEGIN_STRUCT(FConfigFuzzRecord)
KP_PROPERTY(Count, Editable)
KP_PROPERTY(Small, Editable)
KP_PROPERTY(Big, Editable)
KP_PROPERTY(Rate, Editable)
KP_PROPERTY(Exact, Editable)
KP_PROPERTY(bEnabled, Editable)
KP_PROPERTY(Title, Editable)
KP_PROPERTY(Region, Editable)
KP_PROPERTY(Mode, Editable)
KP_PROPERTY(Point, Editable)
KP_PROPERTY(Weights, Editable)
KP_PROPERTY(Names, Editable)
KP_PROPERTY(Points, Editable)
KP_PROPERTY(Counts, Editable)
KP_END_STRUCT()

namespace
{
std::string ConfigFuzzValues(const FConfigFile& File)
{
    std::string Out;
    for (const auto& Section : File.GetSections())
    {
        Out += "[" + Section.Key.Std() + "]\n";
        for (const auto& Key : Section.Value.Entries)
        {
            Out += Key.Key.Std() + ":";
            for (const FConfigValue& V : Key.Value) Out += " <" + V.Value.Std() + ">";
            Out += "\n";
        }
    }
    return Out;
}

// Applies Text's section "S" to a fresh record through the config cache, as settings are loaded.
void ConfigFuzzApply(const FString& Text, FConfigFuzzRecord& Out)
{
    FConfigCache& Cache = FConfigCache::Get();
    FConfigFile& File = Cache.LoadLayered(TEXT("KelpmoorFuzz"), TArray<FString>());
    File.CombineFromText(Text, TEXT("fuzz"));
    Cache.LoadStructConfig(FConfigFuzzRecord::StaticStruct(), &Out, TEXT("S"), TEXT("KelpmoorFuzz"));
}

// The record as the settings writer writes it: every field's text under section "S".
FString ConfigFuzzWrite(const FConfigFuzzRecord& Record)
{
    FConfigFile File;
    FConfigSection& Section = File.FindOrAddSection(TEXT("S"));
    for (const FProperty* Property : FConfigFuzzRecord::StaticStruct()->GetProperties())
    {
        const FString Text = FRecordArchive::ExportValueText(Property->GetType(), Property->ContainerPtrToValuePtr(&Record));
        Section.Entries.FindOrAdd(Property->GetName()).Add(FConfigValue{Text, TEXT("fuzz")});
    }
    return File.ToText();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    const FString Input(KelpmoorFuzz::Text(Data, Size));

    // The file itself: what is read is what is written.
    FConfigFile Read;
    Read.CombineFromText(Input, TEXT("fuzz"));
    const FString Written = Read.ToText();
    FConfigFile Reread;
    Reread.CombineFromText(Written, TEXT("fuzz written"));
    KP_FUZZ_CHECK(ConfigFuzzValues(Read) == ConfigFuzzValues(Reread),
                  Input.Std() + "\n--- read ---\n" + ConfigFuzzValues(Read) + "--- reread ---\n" + ConfigFuzzValues(Reread));
    KP_FUZZ_CHECK(Reread.ToText().Std() == Written.Std(), Input.Std() + "\n--- written ---\n" + Written.Std());

    // Typed values: read, written and read again, unchanged.
    FConfigFuzzRecord First;
    ConfigFuzzApply(Input, First);
    const FString Saved = ConfigFuzzWrite(First);
    FConfigFuzzRecord Second;
    ConfigFuzzApply(Saved, Second);
    KP_FUZZ_CHECK(FRecordArchive::Equals(FConfigFuzzRecord::StaticStruct(), &First, &Second),
                  Input.Std() + "\n--- saved ---\n" + Saved.Std() + "\n--- read back ---\n" +
                      FRecordArchive::Dump(FConfigFuzzRecord::StaticStruct(), &Second).Std());
    return 0;
}

// The game's JSON reader (saves and every content file): it accepts exactly what strict JSON is, builds
// what nlohmann-json builds for the same text, and what it reads writes and reads back the same.
#include "FuzzSupport.h"
#include "Engine/Object/JsonReader.h"
#include <nlohmann/json.hpp>

namespace
{
int32 JsonFuzzDepth(const std::string& Text)
{
    int32 Depth = 0, Max = 0;
    for (const char C : Text)
    {
        if (C == '[' || C == '{') Max = std::max(Max, ++Depth);
        else if (C == ']' || C == '}') --Depth;
    }
    return Max;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    const std::string Text = KelpmoorFuzz::Text(Data, Size);

    nlohmann::ordered_json Ours;
    const bool bOurs = FJsonReader::Parse(Text, Ours);
    if (!bOurs) KP_FUZZ_CHECK(Ours.is_null(), Text);

    // nlohmann-json takes a NUL byte for the end of the text and nests without limit; elsewhere the
    // two agree on every byte.
    if (Text.find('\0') == std::string::npos && JsonFuzzDepth(Text) < 400)
    {
        const nlohmann::ordered_json Theirs = nlohmann::ordered_json::parse(Text, nullptr, false);
        KP_FUZZ_CHECK(bOurs == !Theirs.is_discarded(), Text);
        if (bOurs) KP_FUZZ_CHECK(Ours == Theirs, Text);
    }
    else if (Text.find('\0') != std::string::npos)
    {
        // A NUL byte can only stand inside a string as \u0000, never raw.
        KP_FUZZ_CHECK(!bOurs, Text);
    }

    if (bOurs)
    {
        const std::string Written = Ours.dump();
        nlohmann::ordered_json Again;
        KP_FUZZ_CHECK(FJsonReader::Parse(Written, Again), Text + "\n--- written ---\n" + Written);
        KP_FUZZ_CHECK(Again.dump() == Written, Text + "\n--- written ---\n" + Written);
    }
    return 0;
}

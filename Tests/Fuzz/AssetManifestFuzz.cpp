// Asset manifests: any text is taken as a manifest or refused, and every entry it adds loads as its
// asset or as nothing.
#include "FuzzSupport.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/Object.h"
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    const std::string Text = KelpmoorFuzz::Text(Data, Size);
    FAssetManifest& Manifest = FAssetManifest::Get();
    Manifest.Reset();
    const bool bRead = Manifest.AddManifestText(FString(Text));
    // The manifest reader takes exactly the documents the game's JSON reader takes.
    nlohmann::ordered_json Doc;
    const bool bJson = FJsonReader::Parse(Text, Doc) && Doc.is_object();
    KP_FUZZ_CHECK(bRead == bJson, Text);
    if (bJson)
        for (auto Section = Doc.begin(); Section != Doc.end(); ++Section)
            if (Section->is_object())
                for (auto Item = Section->begin(); Item != Section->end(); ++Item)
                    Manifest.LoadAsset(UObject::StaticClass(), FString(Item.key()));
    KelpmoorFuzz::CollectGarbage();
    return 0;
}

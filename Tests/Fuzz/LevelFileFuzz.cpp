// Level files: a world opened on any text as Content/Levels/<name>.level.json places what it can and
// tears down cleanly.
#include "ContentFuzzFiles.h"
#include "Engine/Framework/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    KelpmoorFuzz::WriteContentFile(TEXT("Levels/L_Fuzz.level.json"), KelpmoorFuzz::Text(Data, Size));
    UWorld* World = UWorld::CreateWorld(EWorldType::Game, nullptr, TEXT("L_Fuzz"));
    if (World)
    {
        World->LoadLevelActors(TEXT("L_Fuzz"));
        World->InitializeActorsForPlay();
        World->BeginPlay();
        World->Tick(1.f / 60.f);
        World->DestroyWorld();
    }
    KelpmoorFuzz::CollectGarbage();
    return 0;
}

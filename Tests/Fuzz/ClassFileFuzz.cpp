// Blueprint class files: any text as a .class.json loads as a class or as nothing, and an actor of a
// class that loads spawns and goes.
#include "ContentFuzzFiles.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Framework/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    static UWorld* World = [] {
        UWorld* W = UWorld::CreateWorld(EWorldType::Game, nullptr, TEXT("L_ClassFuzz"));
        W->InitializeActorsForPlay();
        W->BeginPlay();
        return W;
    }();
    // Loaded classes are kept by path: every input is a class of its own.
    static int32 Counter = 0;
    const FString Name = FString::Printf("BP_Fuzz%d", Counter++);
    const FString File = KelpmoorFuzz::WriteContentFile(TEXT("Fuzz/") + Name + TEXT(".class.json"), KelpmoorFuzz::Text(Data, Size));
    UClass* Class = FBlueprintClassLoader::LoadClass(TEXT("/Game/Fuzz/") + Name);
    IFileManager::Get().Delete(*File);
    if (Class && Class->IsChildOf(AActor::StaticClass()) && !Class->IsAbstract())
    {
        if (AActor* Actor = World->SpawnActor<AActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator))
        {
            World->Tick(1.f / 60.f);
            Actor->Destroy();
        }
    }
    World->Tick(1.f / 60.f);
    KelpmoorFuzz::CollectGarbage();
    return 0;
}

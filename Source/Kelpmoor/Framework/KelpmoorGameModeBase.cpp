/*
 * Picks the default pawn and player controller classes for the levels' modes. The first
 * construction tries the blueprint paths through FindFirstClass, which completes each with
 * CompleteClassPath before loading it. Function statics keep the results, so later instances reuse
 * them, a null one included, and the native classes fill in for null.
 */
#include "Kelpmoor/Framework/KelpmoorGameModeBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(AKelpmoorGameModeBase)

namespace {
// The first of the paths that loads as a class of Base; null (and a note in the log) when none does.
UClass* FindFirstClass(UClass* Base, std::initializer_list<const TCHAR*> Paths)
{
    // Order is preference: a later path is tried only after the earlier ones failed to load.
    for (const TCHAR* Path : Paths)
    {
        const FString Full = AKelpmoorGameModeBase::CompleteClassPath(Path);
        if (UClass* Class = StaticLoadClass(Base, nullptr, *Full))
            return Class;
        UE_LOG(LogKelpmoor, Log, TEXT("CDO Constructor (KelpmoorGameModeBase): failed to find %s"), *Full);
    }
    return nullptr;
}
} // namespace

AKelpmoorGameModeBase::AKelpmoorGameModeBase()
{
    // Looked up once per process and shared by every instance.
    static UClass* const PawnBlueprint =
        FindFirstClass(APawn::StaticClass(),
                       {TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan"), TEXT("/Game/Blueprints/Vans/BP_Van_Parent"),
                        TEXT("/Game/Blueprints/Vans/BP_Truck_Sorvo")});
    static UClass* const ControllerBlueprint =
        FindFirstClass(APlayerController::StaticClass(), {TEXT("/Game/Blueprints/BP_KelpmoorPlayerController")});

    DefaultPawnClass = PawnBlueprint ? PawnBlueprint : ASorvoVanPawn::StaticClass();
    PlayerControllerClass = ControllerBlueprint ? ControllerBlueprint : AKelpmoorPlayerController::StaticClass();
}

FString AKelpmoorGameModeBase::CompleteClassPath(const FString& Path)
{
    // A dot means the object is already named, so nothing is appended.
    if (Path.Contains(TEXT(".")))
        return Path;
    // Without a slash the index stays -1, so Mid(0) takes the whole text: "BP_Y" becomes
    // "BP_Y.BP_Y_C".
    int32 Slash = INDEX_NONE;
    Path.FindLastChar('/', Slash);
    return Path + TEXT(".") + Path.Mid(Slash + 1) + TEXT("_C");
}

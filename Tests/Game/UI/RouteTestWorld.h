#pragma once
// A built level for the collection route and wayfinding tests: its own Saved folder and fresh user
// settings of the game's class, the platform clock pinned (stepped by the test), and a van at the origin
// that takes every waste type the test gives it room for.
#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

class FRouteTestWorld
{
public:
    explicit FRouteTestWorld(TFunction<void(UWorld&)> Build = [](UWorld&) {})
    {
        UseOwnSavedDir();
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
        User = USorvoGameUserSettings::Get();
        FPlatformTime::SetTestOverride(Clock);
        Play.OpenBuiltLevel(MoveTemp(Build));
    }
    ~FRouteTestWorld()
    {
        FPlatformTime::ClearTestOverride();
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    }

    // A van at Where, possessed, with this much room for each type (the other types it refuses).
    ASorvoVanPawn* Van(const TArray<EWasteType>& Types, float RoomKg = 1000.f, const FVector& Where = FVector(0.0, 0.0, 100.0))
    {
        ASorvoVanPawn* V = Play.Spawn<ASorvoVanPawn>(Where);
        TArray<FWasteTypeCapacity> Capacities;
        for (EWasteType Type : Types)
        {
            FWasteTypeCapacity& Capacity = Capacities.AddDefaulted_GetRef();
            Capacity.WasteType = Type;
            Capacity.CapacityKg = RoomKg;
        }
        V->UpgradeComponent->BaseWasteTypeCapacitiesKg = Capacities;
        Play.PlayerController()->Possess(V);
        return V;
    }

    AWasteBin* Bin(const FVector& Where, EWasteType Type = EWasteType::MixedWaste, const TCHAR* Name = TEXT(""), float FillKg = 30.f)
    {
        AWasteBin* B = Play.Spawn<AWasteBin>(Where);
        B->Mesh->SetSimulatePhysics(false);
        B->WasteType = Type;
        B->LocationName = Name;
        B->CurrentFillKg = FillKg;
        B->RefreshFill();
        return B;
    }

    // Moves the pinned clock on and steps one frame.
    void Advance(double Seconds)
    {
        Clock += Seconds;
        FPlatformTime::SetTestOverride(Clock);
        Play.Step(1);
    }

    FPlayTest Play;
    USorvoGameUserSettings* User = nullptr;
    double Clock = 1000.0;
};

#pragma once
// How the coop tests log players in: the join options a player's game sends, and a controller the test
// spawned itself made a crew member of the host's session.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Support/PlayTest.h"

// "?Name=<Name>?KPCompat=<this build's id>?KPPid=<Pid>?KPName=<Name>", as BuildJoinOptions writes them.
inline FString CoopTestJoinOptions(const FString& Name, const FString& Pid)
{
    return FString::Printf(TEXT("?Name=%s?KPCompat=%s?KPPid=%s?KPName=%s"), *Name, *GetCompatId(), *Pid, *Name);
}

// Gives the controller's co-op player state the id and records the member on the host.
inline FKPCrewMember* CoopTestMakeMember(AKPGameModeCoop* Host, APlayerController* Controller, const FString& Id,
                                         const FString& Name)
{
    AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    if (!Host || !Host->GetSession() || !State)
    {
        return nullptr;
    }
    State->CoopPlayerId = Id;
    bool bCreated = false;
    FKPCrewMember& Member = Host->GetSession()->FindOrAddMember(Id, Name, 0.0, bCreated);
    Member.bConnected = true;
    return &Member;
}

// A player who logs in as a remote player does: a controller of its own with its link, the host's login
// steps, and a moment for the welcome.
inline APlayerController* CoopTestJoin(FPlayTest& Play, AKPGameModeCoop* Host, const FString& Options)
{
    APlayerController* Controller = Play.World()->SpawnActor<APlayerController>();
    UKPCoopControllerComponent* Link = NewObject<UKPCoopControllerComponent>(Controller);
    Link->RegisterComponent();
    EXPECT_TRUE(Host->InitNewPlayer(Controller, FUniqueNetIdRepl(), Options).IsEmpty());
    Host->PostLogin(Controller);
    Play.StepSeconds(0.2);
    return Controller;
}

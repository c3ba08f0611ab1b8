#pragma once
// The named collision presets ("BlockAll", "OverlapAllDynamic", "Pawn" ...) and the names of the game's
// own channels ("GameTraceChannel1" may be called "Vehicle"). One table for the process.
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Physics/CollisionTypes.h"

struct FCollisionResponseTemplate
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer ResponseToChannels;
};

class UCollisionProfile
{
public:
    static UCollisionProfile* Get();

    static FName NoCollision_ProfileName;
    static FName BlockAll_ProfileName;
    static FName BlockAllDynamic_ProfileName;
    static FName OverlapAll_ProfileName;
    static FName OverlapAllDynamic_ProfileName;
    static FName Pawn_ProfileName;
    static FName PhysicsActor_ProfileName;
    static FName Vehicle_ProfileName;
    static FName CustomCollisionProfileName;

    // False (Out untouched) for an unknown name.
    bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& Out) const;
    // Adds or replaces a profile (config and tests).
    void AddProfile(const FCollisionResponseTemplate& Template);

    // Channel names: the engine's own ("WorldStatic", "Visibility" ...) and game channels, which keep
    // "GameTraceChannelN" until given a name.
    FName GetChannelName(ECollisionChannel Channel) const;
    void SetChannelName(ECollisionChannel Channel, FName Name);
    // ECC_MAX when no channel has that name (either the given one or the default spelling).
    ECollisionChannel FindChannel(FName Name) const;

    // Names game channels from the [/Script/Engine.CollisionProfile] section of the engine and game
    // config, one line a channel:
    //   +DefaultChannelResponses=(Channel=ECC_GameTraceChannel1,Name="Vehicle",DefaultResponse=ECR_Block)
    // Runs once when the table is first used; call again after the config changed. Returns how many
    // channels were named; a line that is not a game channel with a name is skipped with a warning.
    int32 LoadChannelNamesFromConfig();

private:
    UCollisionProfile();
    TMap<FName, FCollisionResponseTemplate> Profiles;
    FName ChannelNames[ECC_MAX];
};

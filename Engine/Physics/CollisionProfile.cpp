#include "Engine/Physics/CollisionProfile.h"

FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
FName UCollisionProfile::Vehicle_ProfileName(TEXT("Vehicle"));
FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));

UCollisionProfile* UCollisionProfile::Get()
{
    static UCollisionProfile Instance;
    return &Instance;
}

UCollisionProfile::UCollisionProfile()
{
    static const char* EngineNames[] = {"WorldStatic", "WorldDynamic", "Pawn", "Visibility", "Camera", "PhysicsBody",
                                        "Vehicle", "Destructible"};
    for (int32 I = 0; I < ECC_MAX; ++I)
    {
        if (I < 8) ChannelNames[I] = FName(EngineNames[I]);
        else if (I < ECC_GameTraceChannel1) ChannelNames[I] = FName(*FString::Printf("EngineTraceChannel%d", I - ECC_EngineTraceChannel1 + 1));
        else ChannelNames[I] = FName(*FString::Printf("GameTraceChannel%d", I - ECC_GameTraceChannel1 + 1));
    }

    auto Add = [this](FName Name, ECollisionEnabled::Type Enabled, ECollisionChannel Type, ECollisionResponse All,
                      std::initializer_list<std::pair<ECollisionChannel, ECollisionResponse>> Except) {
        FCollisionResponseTemplate T;
        T.Name = Name;
        T.CollisionEnabled = Enabled;
        T.ObjectType = Type;
        T.ResponseToChannels.SetAllChannels(All);
        for (const auto& [Channel, Response] : Except) T.ResponseToChannels.SetResponse(Channel, Response);
        AddProfile(T);
    };
    using namespace ECollisionEnabled;
    Add(NoCollision_ProfileName, NoCollision, ECC_WorldStatic, ECR_Ignore, {});
    Add(BlockAll_ProfileName, QueryAndPhysics, ECC_WorldStatic, ECR_Block, {});
    Add(OverlapAll_ProfileName, QueryOnly, ECC_WorldStatic, ECR_Overlap, {});
    Add(BlockAllDynamic_ProfileName, QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {});
    Add(OverlapAllDynamic_ProfileName, QueryOnly, ECC_WorldDynamic, ECR_Overlap, {});
    Add(FName("IgnoreOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}});
    Add(FName("OverlapOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Ignore, {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}});
    Add(Pawn_ProfileName, QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}});
    Add(FName("Spectator"), QueryOnly, ECC_Pawn, ECR_Ignore, {{ECC_WorldStatic, ECR_Block}});
    Add(PhysicsActor_ProfileName, QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {});
    Add(Vehicle_ProfileName, QueryAndPhysics, ECC_Vehicle, ECR_Block, {});
    Add(FName("Trigger"), QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}});
    Add(FName("UI"), QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}});
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& Out) const
{
    const FCollisionResponseTemplate* Found = Profiles.Find(ProfileName);
    if (!Found) return false;
    Out = *Found;
    return true;
}

void UCollisionProfile::AddProfile(const FCollisionResponseTemplate& Template)
{
    Profiles.Add(Template.Name, Template);
}

FName UCollisionProfile::GetChannelName(ECollisionChannel Channel) const
{
    return Channel < ECC_MAX ? ChannelNames[Channel] : NAME_None;
}

void UCollisionProfile::SetChannelName(ECollisionChannel Channel, FName Name)
{
    if (Channel < ECC_MAX && !Name.IsNone()) ChannelNames[Channel] = Name;
}

ECollisionChannel UCollisionProfile::FindChannel(FName Name) const
{
    if (Name.IsNone()) return ECC_MAX;
    for (int32 I = 0; I < ECC_MAX; ++I)
        if (ChannelNames[I] == Name) return ECollisionChannel(I);
    // The default spelling still names a renamed channel.
    for (int32 I = ECC_GameTraceChannel1; I < ECC_MAX; ++I)
        if (Name == FName(*FString::Printf("GameTraceChannel%d", I - ECC_GameTraceChannel1 + 1))) return ECollisionChannel(I);
    return ECC_MAX;
}

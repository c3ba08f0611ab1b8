#include "Kelpmoor/World/SkyTrafficSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(USkyTrafficSettings)
KP_PROPERTY(bEnableSkyTraffic, Editable)
KP_PROPERTY(MinGapSeconds, Editable)
KP_PROPERTY(MaxGapSeconds, Editable)
KP_PROPERTY(MaxAircraftAtOnce, Editable)
KP_PROPERTY(DayStartHour, Editable)
KP_PROPERTY(DayEndHour, Editable)
KP_PROPERTY(AircraftTypes, Editable)
KP_END_CLASS()

namespace {
TSoftObjectPtr<UStaticMesh> SkyMesh(const TCHAR* Name)
{
    if (!Name)
        return TSoftObjectPtr<UStaticMesh>();
    return TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(TEXT("/Game/Environment/Sky/%s.%s"), Name, Name)));
}

TArray<TSoftObjectPtr<UStaticMesh>> SkyMeshes(std::initializer_list<const TCHAR*> Names)
{
    TArray<TSoftObjectPtr<UStaticMesh>> Meshes;
    for (const TCHAR* Name : Names)
        Meshes.Add(SkyMesh(Name));
    return Meshes;
}

TArray<TSoftObjectPtr<USoundBase>> Sounds(const TCHAR* Folder, std::initializer_list<const TCHAR*> Names)
{
    TArray<TSoftObjectPtr<USoundBase>> Result;
    for (const TCHAR* Name : Names)
        Result.Add(TSoftObjectPtr<USoundBase>(
            FSoftObjectPath(FString::Printf(TEXT("/Game/SFX/%s/%s.%s"), Folder, Name, Name))));
    return Result;
}
} // namespace

USkyTrafficSettings::USkyTrafficSettings()
{
    FSkyAircraftType Prop;
    Prop.Name = TEXT("Prop");
    Prop.BodyMeshes = SkyMeshes({TEXT("SM_Sky_PropPlane_Red"), TEXT("SM_Sky_PropPlane_Blue"), TEXT("SM_Sky_PropPlane_Green")});
    Prop.RotorMesh = SkyMesh(TEXT("SM_Sky_PropPlane_Prop"));
    Prop.RotorAxis = FVector(1.0, 0.0, 0.0);
    Prop.RotorDegreesPerSecond = 1500.f;
    Prop.Scale = 1.6f;
    Prop.AltitudeMinCm = 22000.f;
    Prop.AltitudeMaxCm = 42000.f;
    Prop.SpeedMinCmPerSec = 5000.f;
    Prop.SpeedMaxCmPerSec = 6500.f;
    Prop.MaxPassOffsetCm = 60000.f;
    Prop.PathHalfLengthCm = 600000.f;
    Prop.NoseDownDegrees = 0.f;
    Prop.Weight = 5.f;
    Prop.bDaylightOnly = true;
    Prop.Sounds = Sounds(TEXT("Planes"), {TEXT("Plane_1"), TEXT("Plane_2"), TEXT("Plane_3")});
    Prop.SoundFalloffCm = 250000.f;
    Prop.SoundVolume = 0.6f;
    AircraftTypes.Add(Prop);

    FSkyAircraftType Airliner;
    Airliner.Name = TEXT("Airliner");
    Airliner.BodyMeshes = SkyMeshes({TEXT("SM_Sky_Airliner_Navy"), TEXT("SM_Sky_Airliner_Teal"), TEXT("SM_Sky_Airliner_Red")});
    Airliner.RotorAxis = FVector(1.0, 0.0, 0.0);
    Airliner.RotorDegreesPerSecond = 1400.f;
    Airliner.Scale = 2.2f;
    Airliner.AltitudeMinCm = 200000.f;
    Airliner.AltitudeMaxCm = 300000.f;
    Airliner.SpeedMinCmPerSec = 13000.f;
    Airliner.SpeedMaxCmPerSec = 17000.f;
    Airliner.MaxPassOffsetCm = 250000.f;
    Airliner.PathHalfLengthCm = 900000.f;
    Airliner.NoseDownDegrees = 0.f;
    Airliner.Weight = 3.f;
    Airliner.bDaylightOnly = false;
    Airliner.Sounds = Sounds(TEXT("Planes"), {TEXT("Plane_1"), TEXT("Plane_2"), TEXT("Plane_3")});
    Airliner.SoundFalloffCm = 600000.f;
    Airliner.SoundVolume = 0.45f;
    AircraftTypes.Add(Airliner);

    FSkyAircraftType Helicopter;
    Helicopter.Name = TEXT("Helicopter");
    Helicopter.BodyMeshes = SkyMeshes(
        {TEXT("SM_Sky_Helicopter_Yellow"), TEXT("SM_Sky_Helicopter_Navy"), TEXT("SM_Sky_Helicopter_Red")});
    Helicopter.RotorMesh = SkyMesh(TEXT("SM_Sky_Helicopter_Rotor"));
    Helicopter.RotorAxis = FVector(0.0, 0.0, 1.0);
    Helicopter.RotorDegreesPerSecond = 1300.f;
    Helicopter.TailRotorMesh = SkyMesh(TEXT("SM_Sky_Helicopter_TailRotor"));
    Helicopter.Scale = 1.5f;
    Helicopter.AltitudeMinCm = 14000.f;
    Helicopter.AltitudeMaxCm = 26000.f;
    Helicopter.SpeedMinCmPerSec = 3800.f;
    Helicopter.SpeedMaxCmPerSec = 5200.f;
    Helicopter.MaxPassOffsetCm = 40000.f;
    Helicopter.PathHalfLengthCm = 500000.f;
    Helicopter.NoseDownDegrees = 6.f;
    Helicopter.Weight = 2.5f;
    Helicopter.bDaylightOnly = false;
    Helicopter.Sounds = Sounds(TEXT("Helicopter"), {TEXT("Helicopter_1"), TEXT("Helicopter_2"), TEXT("Helicopter_3"),
                                                    TEXT("Helicopter_4")});
    Helicopter.SoundFalloffCm = 220000.f;
    Helicopter.SoundVolume = 0.6f;
    AircraftTypes.Add(Helicopter);
}

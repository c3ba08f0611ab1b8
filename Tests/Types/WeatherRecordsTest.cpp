/*
 * These tests fix the weather types' order and the defaults of the records for seasons, weather,
 * passing aircraft and district looks. They also send samples through the archive, with fields
 * moved away from their defaults so that a lost one would be noticed. Aircraft types get a further
 * check in text form, where quotes, commas and nested lists could upset the parsing.
 */
#include "Kelpmoor/Types/WeatherRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(WeatherRecords, WeatherTypesInOrder)
{
    const UEnum* Enum = StaticEnum<EWeatherType>();
    ASSERT_EQ(Enum->NumEnums(), 6);
    // The lookup goes from number to name, so the reflected list has to agree with the values in
    // the code and not just be of the right length.
    EXPECT_EQ(Enum->GetNameStringByValue(static_cast<int64>(EWeatherType::HighWind)), FString("HighWind"));
    EXPECT_EQ(static_cast<uint8>(EWeatherType::Storm), 5);
}

TEST(WeatherRecords, Defaults)
{
    // No snow by default; every other weather has the same odds.
    ExpectDefaults<FSeasonWeatherOdds>({{"Clear", 1.0}, {"Rain", 1.0}, {"Fog", 1.0}, {"HighWind", 1.0}, {"Snow", 0.0}});
    ExpectDefaults<FWeatherProfile>({{"Type", "Clear"}, {"Weight", 1.0}, {"MinMinutes", 4.0}, {"MaxMinutes", 8.0}});
    ExpectDefaults<FSeasonTemperature>({{"DayHighC", 14.0}, {"NightLowC", 5.0}});
    ExpectDefaults<FSkyAircraftType>({{"RotorDegreesPerSecond", 1400.0}, {"Scale", 1.5}, {"AltitudeMinCm", 25000.0},
        {"AltitudeMaxCm", 40000.0}, {"SpeedMinCmPerSec", 5000.0}, {"SpeedMaxCmPerSec", 6500.0},
        {"MaxPassOffsetCm", 60000.0}, {"PathHalfLengthCm", 600000.0}, {"Weight", 1.0}, {"bDaylightOnly", false},
        {"SoundFalloffCm", 250000.0}, {"SoundVolume", 0.6}});
    EXPECT_EQ(FSkyAircraftType().RotorAxis, FVector(1.0, 0.0, 0.0));
    ExpectDefaults<FDistrictAtmosphereProfile>(
        {{"BorderBlendCm", 12000.0}, {"GrimeAbandoned", 1.0}, {"GrimeRecovered", 0.45}, {"FogScale", 1.0}});
}

TEST(WeatherRecords, DefaultGradeKeepsOffsetAlphaAndBothGradesMatch)
{
    const FDistrictGrade Grade;
    EXPECT_EQ(Grade.Gain, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The offset adds no colour, yet its alpha is 1. A colour zeroed in all four channels would
    // fail here.
    EXPECT_EQ(Grade.Offset, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
    ExpectDefaults<FDistrictGrade>({{"WhiteTemp", 6500.0}, {"Vignette", 0.4}, {"Bloom", 0.675}});

    const FDistrictAtmosphereProfile Profile;
    // Equals works on plain addresses, so the struct passed first must be the type both of them
    // point to. With matching grades, a district looks the same at any stage of recovery until its
    // profile says otherwise, as far as the grade goes.
    EXPECT_TRUE(FRecordArchive::Equals(FDistrictGrade::StaticStruct(), &Profile.Abandoned, &Profile.Recovered));
}

TEST(WeatherRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FWeatherProfile, FSeasonWeatherOdds, FSeasonTemperature, FSkyAircraftType, FDistrictGrade,
        FDistrictAtmosphereProfile, FTreeMeshSwap>();

    FSkyAircraftType Heli;
    Heli.Name = "Air Ambulance";
    Heli.BodyMeshes.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Sky/Heli.Heli")));
    Heli.RotorMesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Sky/Rotor.Rotor"));
    Heli.RotorAxis = FVector(0.0, 0.0, 1.0);
    Heli.bDaylightOnly = true;
    ExpectSampleRoundTrips(Heli);

    FDistrictAtmosphereProfile Docks;
    Docks.RegionId = "Docks";
    Docks.Recovered.Saturation = 1.2f;
    // A single changed channel in one of the two grades shows whether nested structs are written
    // out separately.
    Docks.Abandoned.Offset = FLinearColor(0.02f, 0.0f, 0.0f, 1.0f);
    Docks.PowerProject = "DocksSubstation";
    ExpectSampleRoundTrips(Docks);
}

TEST(WeatherRecords, AircraftTypeSurvivesConfigText)
{
    // Aircraft types live in the config file, so they must come back from the text form unchanged.
    FSkyAircraftType Plane;
    // The comma and the quotes inside the name are also marks of the text form. If they were not
    // escaped, the name would end early and the fields after it would be misread.
    Plane.Name = "Mail Plane, \"Night\" run";
    Plane.BodyMeshes.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Sky/Plane.Plane")));
    // Two meshes make the list need a separator, which a single entry would leave untested.
    Plane.BodyMeshes.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath("/Game/Meshes/Sky/Plane2.Plane2")));
    Plane.RotorAxis = FVector(0.0, 0.5, -1.0);
    Plane.Sounds.Add(TSoftObjectPtr<USoundBase>(FSoftObjectPath("/Game/Audio/Sky/Drone.Drone")));
    Plane.SoundVolume = 0.25f;
    Plane.bDaylightOnly = true;

    const FString Text = FRecordArchive::ExportText(FSkyAircraftType::StaticStruct(), &Plane);
    FSkyAircraftType Loaded;
    FString Error;
    // Loaded starts from the defaults, so a field that the text leaves out would differ from Plane
    // below. A failed import stops the test here and prints the parser's message, as comparing a
    // half-filled record would tell nothing.
    ASSERT_TRUE(FRecordArchive::ImportText(FSkyAircraftType::StaticStruct(), &Loaded, Text, &Error)) << *Error;
    EXPECT_TRUE(FRecordArchive::Equals(FSkyAircraftType::StaticStruct(), &Plane, &Loaded)) << *Text;
}

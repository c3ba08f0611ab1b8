#include "Kelpmoor/World/TrafficSettings.h"

#include "Kelpmoor/World/TrafficCar.h"

KP_BEGIN_CLASS(UTrafficSettings)
KP_PROPERTY(RoadMeshKeywords, Editable)
KP_PROPERTY(JunctionMeshKeywords, Editable)
KP_PROPERTY(EndpointMergeCm, Editable)
KP_PROPERTY(JunctionCaptureCm, Editable)
KP_PROPERTY(SampleSpacingCm, Editable)
KP_PROPERTY(LaneOffsetCm, Editable)
KP_PROPERTY(DualLaneOffsetCm, Editable)
KP_PROPERTY(DualLaneWidthCm, Editable)
KP_PROPERTY(bDriveOnLeft, Editable)
KP_PROPERTY(bSpawnTrafficOnStart, Editable)
KP_PROPERTY(MinSpawnCount, Editable)
KP_PROPERTY(MaxSpawnCount, Editable)
KP_PROPERTY(SpawnClasses, Editable)
KP_PROPERTY(MinSpawnSpacingCm, Editable)
KP_PROPERTY(PlayerClearanceCm, Editable)
KP_END_CLASS()

UTrafficSettings::UTrafficSettings()
{
    RoadMeshKeywords = {TEXT("Road_Path")};
    JunctionMeshKeywords = {TEXT("Junction"), TEXT("CrossRoad"), TEXT("Roundabout")};
    for (const TCHAR* Car :
         {TEXT("Black_Sedan"), TEXT("Blue_Van"), TEXT("Brown_Hatchback"), TEXT("Brown_Sedan"), TEXT("DarkPink_Sedan"),
          TEXT("Grey_Transit"), TEXT("Orange_Family"), TEXT("Red_Family"), TEXT("Red_Hatchback"),
          TEXT("Silver_Hatchback"), TEXT("Silver_Hatchback2"), TEXT("White_Van"), TEXT("Yellow_Transit")})
        SpawnClasses.Add(TSoftClassPtr<ATrafficCar>(
            FSoftObjectPath(FString::Printf(TEXT("/Game/Blueprints/Traffic/BP_Car_%s.BP_Car_%s_C"), Car, Car))));
}

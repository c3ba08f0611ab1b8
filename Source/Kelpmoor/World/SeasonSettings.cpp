#include "Kelpmoor/World/SeasonSettings.h"

KP_BEGIN_CLASS(USeasonSettings)
KP_PROPERTY(SeasonTemperatures, Editable)
KP_PROPERTY(DailySwingC, Editable)
KP_PROPERTY(CloudDayNightDamping, Editable)
KP_PROPERTY(RainCoolingC, Editable)
KP_PROPERTY(WindCoolingC, Editable)
KP_PROPERTY(SnowMaxC, Editable)
KP_END_CLASS()

namespace {
FSeasonTemperature MakeTemperature(float DayHighC, float NightLowC)
{
    FSeasonTemperature Row;
    Row.DayHighC = DayHighC;
    Row.NightLowC = NightLowC;
    return Row;
}
} // namespace

USeasonSettings::USeasonSettings()
{
    SeasonTemperatures = {
        MakeTemperature(14.f, 5.f),  // Spring
        MakeTemperature(23.f, 13.f), // Summer
        MakeTemperature(14.f, 7.f),  // Autumn
        MakeTemperature(6.f, -1.f),  // Winter
    };
}

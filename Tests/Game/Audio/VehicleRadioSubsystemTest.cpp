#include <gtest/gtest.h>

#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"

namespace
{
FRadioStationRuntime MakeStation(int32 Tracks, ERadioTheme Theme)
{
    FRadioStationRuntime Station;
    Station.Definition.Theme = Theme;
    for (int32 Index = 0; Index < Tracks; ++Index)
    {
        Station.Tracks.AddDefaulted();
    }
    return Station;
}

TEST(VehicleRadio, NextTrackNeverRepeatsAndPrefersTheWantedTheme)
{
    FRadioStationRuntime Empty = MakeStation(0, ERadioTheme::Rock);
    EXPECT_EQ(UVehicleRadioSubsystem::PickNextTrack(Empty, ERadioTheme::Rock), -1);

    FRadioStationRuntime Single = MakeStation(1, ERadioTheme::Rock);
    EXPECT_EQ(UVehicleRadioSubsystem::PickNextTrack(Single, ERadioTheme::Urban), 0);
    EXPECT_EQ(UVehicleRadioSubsystem::PickNextTrack(Single, ERadioTheme::Urban), 0);

    FRadioStationRuntime Station = MakeStation(4, ERadioTheme::Rock);
    Station.Tracks[2].AlsoSuits.Add(ERadioTheme::Country);
    Station.TrackQueue = {0, 1, 2, 3};
    EXPECT_EQ(UVehicleRadioSubsystem::PickNextTrack(Station, ERadioTheme::Country), 2);
    EXPECT_EQ(Station.TrackQueue, (TArray<int32>{0, 1, 3}));

    int32 Last = Station.LastTrackIndex;
    for (int32 Pick = 0; Pick < 40; ++Pick)
    {
        const int32 Track = UVehicleRadioSubsystem::PickNextTrack(Station, ERadioTheme::Urban);
        ASSERT_TRUE(Station.Tracks.IsValidIndex(Track));
        EXPECT_NE(Track, Last);
        Last = Track;
    }
}
} // namespace

#include "Kelpmoor/Audio/VehicleRadioSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Render/Texture2D.h"

KP_BEGIN_CLASS(UVehicleRadioSettings)
KP_PROPERTY(Stations, Editable)
KP_PROPERTY(DefaultStationId, Editable)
KP_PROPERTY(RegionThemes, Editable)
KP_PROPERTY(DefaultRegionTheme, Editable)
KP_PROPERTY(RegionSettleSeconds, Editable)
KP_PROPERTY(MinSecondsBetweenRegionRetunes, Editable)
KP_PROPERTY(Tracks, Editable)
KP_PROPERTY(DefaultTrackGainDb, Editable)
KP_PROPERTY(BaseVolume, Editable)
KP_PROPERTY(RadioSoundClass, Editable)
KP_PROPERTY(ChatterDuckVolume, Editable)
KP_PROPERTY(bMuffleOutsideCab, Editable)
KP_PROPERTY(OutsideCabLowPassHz, Editable)
KP_PROPERTY(OutsideCabVolume, Editable)
KP_PROPERTY(TrackCrossfadeSeconds, Editable)
KP_PROPERTY(StationFadeSeconds, Editable)
KP_PROPERTY(RegionFadeSeconds, Editable)
KP_PROPERTY(TuneSound, Editable)
KP_PROPERTY(TuneSoundVolume, Editable)
KP_PROPERTY(NextStationAction, Editable)
KP_PROPERTY(PreviousStationAction, Editable)
KP_PROPERTY(PowerAction, Editable)
KP_PROPERTY(VolumeUpAction, Editable)
KP_PROPERTY(VolumeDownAction, Editable)
KP_PROPERTY(RadioScreenAction, Editable)
KP_PROPERTY(ControlsHint, Editable)
KP_PROPERTY(RadioImage, Editable)
KP_PROPERTY(HUDEdgeMargin, Editable)
KP_PROPERTY(HUDSideHeight, Editable)
KP_PROPERTY(HUDClearGap, Editable)
KP_PROPERTY(HUDExpandedSeconds, Editable)
KP_END_CLASS()

namespace
{
FRadioStationDefinition Station(const TCHAR* Id, const TCHAR* Name, const TCHAR* Frequency, const TCHAR* Tagline,
                                ERadioTheme Theme, bool bFollowsRegion, const TCHAR* Folder, FLinearColor Accent)
{
    FRadioStationDefinition S;
    S.StationId = FName(Id);
    S.DisplayName = FText::FromString(Name);
    S.Frequency = Frequency;
    S.Tagline = FText::FromString(Tagline);
    S.Theme = Theme;
    S.bFollowsRegion = bFollowsRegion;
    S.MusicFolder = Folder;
    S.AccentColor = Accent;
    return S;
}

struct FTrackRow
{
    const char* AssetName;
    float GainDb, StartSeconds, EndSeconds;
    TArray<ERadioTheme> AlsoSuits;
};

template <typename T> TSoftObjectPtr<T> Soft(const char* Path)
{
    return TSoftObjectPtr<T>(FSoftObjectPath(Path));
}
} // namespace

UVehicleRadioSettings::UVehicleRadioSettings()
{
    using T = ERadioTheme;
    Stations = {
        Station(TEXT("KerbsideLocal"), TEXT("Kerbside Local"), TEXT("AUTO"),
                TEXT("Whatever the locals have on. Retunes itself as you cross the border."), T::Country, true, TEXT(""),
                FLinearColor(0.45f, 0.95f, 0.55f, 1.f)),
        Station(TEXT("BoardroomFM"), TEXT("Boardroom FM"), TEXT("101.5"), TEXT("Synergy you can hum. Please hold."),
                T::Corporate, false, TEXT("/Game/Music/Corporate"), FLinearColor(0.45f, 0.8f, 1.f, 1.f)),
        Station(TEXT("RustySaddleRadio"), TEXT("Rusty Saddle Radio"), TEXT("94.2"), TEXT("Yee-haw from a lay-by near you."),
                T::Country, false, TEXT("/Game/Music/Country"), FLinearColor(1.f, 0.72f, 0.3f, 1.f)),
        Station(TEXT("ConcreteFM"), TEXT("Concrete FM"), TEXT("87.6"), TEXT("Heavy rotation. Literally."), T::Industrial,
                false, TEXT("/Game/Music/Industrial"), FLinearColor(0.75f, 0.78f, 0.82f, 1.f)),
        Station(TEXT("RustbucketRock"), TEXT("Rustbucket Rock"), TEXT("105.1"),
                TEXT("Loud enough to hide that noise the engine makes."), T::Rock, false, TEXT("/Game/Music/Rock"),
                FLinearColor(1.f, 0.4f, 0.3f, 1.f)),
        Station(TEXT("CityStatic88"), TEXT("City Static 88"), TEXT("88.0"), TEXT("The sound of the ring road after dark."),
                T::Urban, false, TEXT("/Game/Music/Urban"), FLinearColor(0.85f, 0.5f, 1.f, 1.f)),
    };
    RegionThemes.Add(FName("StarterTown"), T::Country);
    RegionThemes.Add(FName("UrbanDecayDistrict"), T::Urban);
    RegionThemes.Add(FName("IndustrialSector"), T::Industrial);
    RegionThemes.Add(FName("PortArea"), T::Rock);
    RegionThemes.Add(FName("ResearchZone"), T::Corporate);
    RegionThemes.Add(FName("MegaIndustrialRegion"), T::Industrial);

    static const FTrackRow Rows[] = {
        {"Bouncy_Beat_Corporate", -5.4f, 0.0f, 138.2f, {T::Urban}},
        {"Discover_Corporate", -2.2f, 0.0f, 0.0f, {T::Industrial}},
        {"Entrance_Corporate", -5.6f, 0.0f, 159.4f, {T::Industrial}},
        {"Folk_Tale_Corporate", -5.1f, 0.0f, 0.0f, {T::Country}},
        {"Happy_Corporate_Upbeat", -4.6f, 0.0f, 138.6f, {T::Rock}},
        {"Happy_Corporate", -5.1f, 0.0f, 102.0f, {T::Country}},
        {"Mountain_Corporate", -6.0f, 0.0f, 0.0f, {T::Country, T::Rock}},
        {"New_Corporate", 1.8f, 0.0f, 0.0f, {T::Urban}},
        {"Bassy_Country", -9.6f, 0.0f, 0.0f, {T::Urban}},
        {"Calm_Country_Drive", -4.7f, 0.0f, 0.0f, {T::Corporate}},
        {"Country_Mountain_Beat", -6.2f, 0.0f, 0.0f, {T::Urban}},
        {"Country_Rock_2", -6.6f, 0.0f, 0.0f, {T::Rock}},
        {"Guitar_Country_2", -6.7f, 0.0f, 0.0f, {T::Rock}},
        {"Guitar_Country", -6.1f, 0.0f, 0.0f, {T::Corporate}},
        {"Janky_Texas", -6.5f, 0.0f, 108.0f, {T::Industrial}},
        {"Steady_Country", -8.1f, 0.0f, 88.8f, {T::Corporate, T::Industrial}},
        {"Swanky_Texas", -6.6f, 0.0f, 0.0f, {T::Urban}},
        {"Texas_Rock", -6.3f, 0.0f, 90.9f, {T::Rock, T::Industrial}},
        {"Ambient_Happy_Industrial", -7.2f, 0.0f, 0.0f, {T::Corporate, T::Country}},
        {"Future_Industrial", 2.5f, 0.0f, 0.0f, {T::Urban}},
        {"Industrial_Positive_Vibes", -0.4f, 0.0f, 122.3f, {T::Corporate, T::Country}},
        {"Insidious_Industrial", -6.1f, 0.0f, 0.0f, {T::Rock}},
        {"Sinister_Industrial", -2.2f, 0.0f, 0.0f, {T::Rock}},
        {"Techno_Industrial", -6.4f, 0.0f, 119.2f, {T::Urban}},
        {"Techno_Industry", 1.3f, 1.5f, 67.6f, {T::Urban}},
        {"Bangin_Rock", -8.4f, 0.0f, 0.0f, {T::Industrial}},
        {"Bar_Bouncer_Rock", -7.0f, 0.0f, 0.0f, {T::Urban}},
        {"Bombin_Rock", -7.4f, 0.0f, 0.0f, {T::Industrial}},
        {"Buildup_Rock", -6.0f, 0.0f, 0.0f, {T::Corporate}},
        {"Calm_Rock", -3.2f, 0.0f, 0.0f, {T::Country, T::Corporate}},
        {"Cruising_Rock", -6.5f, 0.0f, 117.9f, {T::Country}},
        {"Downhill_Rock", -7.6f, 0.0f, 0.0f, {T::Country}},
        {"Drive_Rock", -9.1f, 0.0f, 0.0f, {T::Country}},
        {"Electronic_Rock", -7.0f, 0.0f, 0.0f, {T::Industrial, T::Urban}},
        {"Energy_Rock", -8.4f, 0.0f, 0.0f, {T::Industrial}},
        {"Indie_Rock", -7.4f, 0.0f, 170.7f, {T::Urban}},
        {"Metal_Rock", -7.6f, 0.0f, 0.0f, {T::Industrial}},
        {"Punk_Rock", -6.2f, 0.0f, 0.0f, {T::Urban}},
        {"Quirky_Rock", -6.5f, 0.0f, 0.0f, {T::Corporate}},
        {"Race_On_Rock", -1.2f, 0.0f, 0.0f, {T::Urban}},
        {"Racer_Rock", -5.8f, 0.0f, 117.3f, {T::Corporate}},
        {"Step_Rock", -8.4f, 0.0f, 0.0f, {T::Urban}},
        {"RockNrolla", -9.0f, 0.0f, 137.0f, {T::Country}},
        {"Bouncy_Urban_CIty", -8.1f, 0.0f, 0.0f, {T::Rock, T::Country}},
        {"Chill_Urban", -7.5f, 0.0f, 96.3f, {T::Corporate, T::Country}},
        {"Modern_Beat", -1.0f, 0.0f, 104.2f, {T::Corporate}},
        {"Urban_Burban", -6.1f, 0.0f, 131.2f, {T::Industrial}},
        {"Urban_Streets", -6.0f, 0.0f, 0.0f, {T::Industrial, T::Rock}},
    };
    for (const FTrackRow& Row : Rows)
    {
        FRadioTrackTuning& Tuning = Tracks.AddDefaulted_GetRef();
        Tuning.AssetName = FName(Row.AssetName);
        Tuning.GainDb = Row.GainDb;
        Tuning.StartSeconds = Row.StartSeconds;
        Tuning.EndSeconds = Row.EndSeconds;
        Tuning.AlsoSuits = Row.AlsoSuits;
    }

    RadioSoundClass = Soft<USoundClass>("/Game/Audio/SC_Radio.SC_Radio");
    TuneSound = Soft<USoundBase>("/Game/SFX/Generated/Radio_SquelchIn.Radio_SquelchIn");
    NextStationAction = Soft<UInputAction>("/Game/Input/IA_RadioNext.IA_RadioNext");
    PreviousStationAction = Soft<UInputAction>("/Game/Input/IA_RadioPrevious.IA_RadioPrevious");
    PowerAction = Soft<UInputAction>("/Game/Input/IA_RadioPower.IA_RadioPower");
    VolumeUpAction = Soft<UInputAction>("/Game/Input/IA_RadioVolumeUp.IA_RadioVolumeUp");
    VolumeDownAction = Soft<UInputAction>("/Game/Input/IA_RadioVolumeDown.IA_RadioVolumeDown");
    RadioScreenAction = Soft<UInputAction>("/Game/Input/IA_RadioScreen.IA_RadioScreen");
    RadioImage = Soft<UTexture2D>("/Game/UI/HUD/T_VehicleRadio.T_VehicleRadio");
}

#include "Kelpmoor/World/DistrictRecoverySettings.h"

#include "Engine/Render/MaterialParameterCollection.h"

KP_BEGIN_CLASS(UDistrictRecoverySettings)
KP_PROPERTY(RecoveryRisePerMinute, Editable)
KP_PROPERTY(VisualSmoothingSeconds, Editable)
KP_PROPERTY(UtilityFadeSeconds, Editable)
KP_PROPERTY(Profiles, Editable)
KP_PROPERTY(RecoveryCollection, Editable)
KP_PROPERTY(ProjectMilestones, Editable)
KP_PROPERTY(PostProcessPriority, Editable)
KP_END_CLASS()

namespace {
FDistrictGrade MakeGrade(float WhiteTemp, float WhiteTint, float Saturation, float Contrast, const FLinearColor& Gain,
                         const FLinearColor& Offset, float ExposureBias, float Vignette, float Bloom)
{
    FDistrictGrade Grade;
    Grade.WhiteTemp = WhiteTemp;
    Grade.WhiteTint = WhiteTint;
    Grade.Saturation = Saturation;
    Grade.Contrast = Contrast;
    Grade.Gain = Gain;
    Grade.Offset = Offset;
    Grade.ExposureBias = ExposureBias;
    Grade.Vignette = Vignette;
    Grade.Bloom = Bloom;
    return Grade;
}
} // namespace

UDistrictRecoverySettings::UDistrictRecoverySettings()
{
    FDistrictAtmosphereProfile Urban;
    Urban.RegionId = FName(TEXT("UrbanDecayDistrict"));
    Urban.Abandoned = MakeGrade(7600.f, -0.04f, 0.72f, 0.98f, FLinearColor(0.86f, 0.9f, 0.97f, 1.f),
                                FLinearColor(0.004f, 0.006f, 0.01f, 1.f), -0.3f, 0.62f, 0.4f);
    Urban.Recovered = MakeGrade(6150.f, 0.f, 1.04f, 1.04f, FLinearColor(1.f, 0.99f, 0.96f, 1.f),
                                FLinearColor(0.f, 0.f, 0.f, 1.f), 0.f, 0.4f, 0.675f);
    Urban.BorderBlendCm = 12000.f;
    Urban.GrimeAbandoned = 1.f;
    Urban.GrimeRecovered = 0.45f;
    Urban.FogScale = 0.f;
    Urban.PowerProject = FName(TEXT("UD.PowerGrid"));
    Urban.WaterProject = FName(TEXT("UD.WaterMain"));
    Profiles.Add(Urban);

    RecoveryCollection = FSoftObjectPath(TEXT("/Game/Materials/Urban/MPC_UrbanRecovery.MPC_UrbanRecovery"));

    ProjectMilestones.Add(FName(TEXT("UD.WaterMain")), EMilestone::WaterRestored);
    ProjectMilestones.Add(FName(TEXT("UD.PowerGrid")), EMilestone::PowerRestored);
    ProjectMilestones.Add(FName(TEXT("IS.PowerStation")), EMilestone::GridRestored);
}

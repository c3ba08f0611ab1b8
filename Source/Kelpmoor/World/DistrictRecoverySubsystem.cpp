/*
 * Turns the recovery of regions and their restored projects into the look around the camera. Tick
 * first eases the stored recovery, power and water values of the profiled districts, near or far,
 * then picks the one district in which the camera lies deepest. That winner alone sets the fog
 * factor, the grade of a single level-wide post-process volume and the scalars of the material
 * collection. The volume is spawned when first needed, kept between ticks and destroyed in
 * Deinitialize.
 */
#include "Kelpmoor/World/DistrictRecoverySubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/KismetMaterialLibrary.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/MaterialParameterCollectionInstance.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DistrictRecoverySettings.h"

#include <cstring>

KP_IMPLEMENT_CLASS(UDistrictRecoverySubsystem)

namespace {
// Moves Value toward Target by at most Step.
float MoveToward(float Value, float Target, float Step)
{
    // The clamp to Target stops an overshoot, so a value that has arrived stays put instead of
    // swinging around it.
    if (Value < Target)
        return FMath::Min(Value + Step, Target);
    return FMath::Max(Value - Step, Target);
}

// Equal to the bit: a blend of the same bits gives the same bits.
template <typename T> bool SameBits(const T& A, const T& B)
{
    // Comparing bits is stricter than comparing values: 0 and -0 differ here, which merely costs
    // one more blend.
    return std::memcmp(&A, &B, sizeof(T)) == 0;
}

float UtilityTarget(const URegionSubsystem& Regions, FName ProjectId)
{
    // The condition groups as (none or restored), so a district that names no project for a
    // utility counts as supplied from the start.
    return ProjectId.IsNone() || Regions.IsProjectRestored(ProjectId) ? 1.f : 0.f;
}
} // namespace

UDistrictRecoverySubsystem* UDistrictRecoverySubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UDistrictRecoverySubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

// Weight 0..1 of a district at a location, from X and Y only; height is ignored. The blend band
// straddles the border, half of it on either side.
float UDistrictRecoverySubsystem::ComputePresence(const FBox2D& Bounds, const FVector& Location, float BorderBlendCm)
{
    if (!Bounds.bIsValid)
        return 0.f;
    // Signed distance to the nearest edge: positive inside the box, negative outside.
    const double P = FMath::Min(FMath::Min(Bounds.Max.X - Location.X, Location.X - Bounds.Min.X),
                                FMath::Min(Bounds.Max.Y - Location.Y, Location.Y - Bounds.Min.Y));
    const double H = double(BorderBlendCm) * 0.5;
    if (P < -H)
        return 0.f;
    // With a blend width of 0, H is 0 and one of the two tests returns, so the division below is
    // never reached with a zero divisor.
    if (P >= H)
        return 1.f;
    // Smoothstep across the band. For a width of 1000, H is 500: on the border P = 0 gives T = 0.5
    // and a presence of 0.5; 250 inside gives T = 0.75 and about 0.84.
    const double T = (P + H) / (2.0 * H);
    return float(T * T * (3.0 - 2.0 * T));
}

void UDistrictRecoverySubsystem::Tick(float DeltaTime)
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    const UDistrictRecoverySettings* Config = GetDefault<UDistrictRecoverySettings>();
    // Past this point World is non-null, since Regions was reached through it, and at least one
    // profile exists, so the loop is sure to set Winner.
    if (!Regions || Config->Profiles.Num() == 0)
        return;

    if (!bTriedCollection)
    {
        // Set before the load, so a collection that fails to load is not requested again on every
        // tick.
        bTriedCollection = true;
        Collection = Config->RecoveryCollection.LoadSynchronous();
    }

    FVector Camera(0.0, 0.0, 0.0);
    if (const APlayerCameraManager* CameraManager = UGameplayStatics::GetPlayerCameraManager(this, 0))
        Camera = CameraManager->GetCameraLocation();

    // Exponential smoothing that does not depend on the frame rate: with a constant of 3 s, about
    // 63% of the gap closes in 3 s, however many ticks that takes. A constant near 0 follows at
    // once and avoids the division.
    const float K = Config->VisualSmoothingSeconds <= 0.0001f
                        ? 1.f
                        : 1.f - FMath::Exp(-DeltaTime / Config->VisualSmoothingSeconds);
    const float Step = DeltaTime / FMath::Max(Config->UtilityFadeSeconds, 0.01f);
    const URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>();

    int32 Winner = INDEX_NONE;
    float WinnerPresence = 0.f;
    for (int32 Index = 0; Index < Config->Profiles.Num(); ++Index)
    {
        const FDistrictAtmosphereProfile& Profile = Config->Profiles[Index];
        FDistrictRecoveryState& State = Districts.FindOrAdd(Profile.RegionId);

        const float Target = Regions->GetRegionRecovery(Profile.RegionId);
        // A negative stored value means "not set yet" and takes the target directly, so no fade
        // runs from a made-up start. The two utility blends below follow the same rule.
        State.SmoothedRecovery =
            State.SmoothedRecovery < 0.f ? Target : State.SmoothedRecovery + (Target - State.SmoothedRecovery) * K;

        const float PowerTarget = UtilityTarget(*Regions, Profile.PowerProject);
        State.PowerBlend = State.PowerBlend < 0.f ? PowerTarget : MoveToward(State.PowerBlend, PowerTarget, Step);
        const float WaterTarget = UtilityTarget(*Regions, Profile.WaterProject);
        State.WaterBlend = State.WaterBlend < 0.f ? WaterTarget : MoveToward(State.WaterBlend, WaterTarget, Step);

        float Presence = 0.f;
        const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(Profile.RegionId);
        if (Streaming && Region && Region->GridCell.X >= 0)
            Presence = ComputePresence(Streaming->GetRegionBounds(Profile.RegionId), Camera, Profile.BorderBlendCm);
        // The strict comparison lets the earlier profile win a tie. With the camera outside all
        // districts, the first profile wins at presence 0: its grade has no weight and the fog
        // factor is 1, yet its values still go to the collection.
        if (Winner == INDEX_NONE || Presence > WinnerPresence)
        {
            Winner = Index;
            WinnerPresence = Presence;
        }
    }

    const FDistrictAtmosphereProfile& Profile = Config->Profiles[Winner];
    const FDistrictRecoveryState& State = Districts.FindChecked(Profile.RegionId);
    // Fades from neutral 1 to the district's scale: a FogScale of 1.5 at presence 0.5 gives 1.25.
    DistrictFogFactor = 1.f + (Profile.FogScale - 1.f) * FMath::Clamp(WinnerPresence, 0.f, 1.f);
    ApplyGrade(Profile, FMath::Clamp(State.SmoothedRecovery, 0.f, 1.f), FMath::Max(WinnerPresence, 0.f));

    if (Collection)
    {
        const float Grime =
            Profile.GrimeAbandoned + (Profile.GrimeRecovered - Profile.GrimeAbandoned) * State.SmoothedRecovery;
        // The world's values of the collection, looked up once for the three; a value the collection
        // refuses goes the library's way, which says so in the log.
        UMaterialParameterCollectionInstance* Values = World->GetParameterCollectionInstance(Collection);
        auto Set = [&](const FName& Name, float Value) {
            if (!Values || !Values->SetScalarParameterValue(Name, Value))
                UKismetMaterialLibrary::SetScalarParameterValue(this, Collection, Name, Value);
        };
        Set(FKelpmoorNames::Grime, Grime);
        Set(FKelpmoorNames::Power, State.PowerBlend);
        Set(FKelpmoorNames::Water, State.WaterBlend);
    }
}

void UDistrictRecoverySubsystem::ApplyGrade(const FDistrictAtmosphereProfile& Profile, float Recovery, float Weight)
{
    if (!Volume)
    {
        UWorld* World = GetWorld();
        if (!World)
            return;
        Volume = World->SpawnActor<APostProcessVolume>();
        if (!Volume)
            return;
        // Unbound makes the volume act everywhere, so BlendWeight alone decides how strongly the
        // grade shows.
        Volume->bUnbound = true;
        Volume->Priority = GetDefault<UDistrictRecoverySettings>()->PostProcessPriority;
        Volume->BlendWeight = 0.f;
    }

    const FDistrictGrade& A = Profile.Abandoned;
    const FDistrictGrade& B = Profile.Recovered;
    const float R = Recovery;
    FPostProcessSettings& S = Volume->Settings;
    // A post-process value counts only while its override flag is set, hence the flag beside each
    // value.
    S.bOverride_WhiteTemp = true;
    S.WhiteTemp = FMath::Lerp(A.WhiteTemp, B.WhiteTemp, R);
    S.bOverride_WhiteTint = true;
    S.WhiteTint = FMath::Lerp(A.WhiteTint, B.WhiteTint, R);
    const double Saturation = FMath::Lerp(A.Saturation, B.Saturation, R);
    S.bOverride_ColorSaturation = true;
    S.ColorSaturation = FVector4(Saturation, Saturation, Saturation, 1.0);
    const double Contrast = FMath::Lerp(A.Contrast, B.Contrast, R);
    S.bOverride_ColorContrast = true;
    S.ColorContrast = FVector4(Contrast, Contrast, Contrast, 1.0);
    const FLinearColor& Gain = BlendGain(A.Gain, B.Gain, R);
    S.bOverride_ColorGain = true;
    S.ColorGain = FVector4(Gain.R, Gain.G, Gain.B, 1.0);
    S.bOverride_ColorOffset = true;
    S.ColorOffset = FVector4(FMath::Lerp(A.Offset.R, B.Offset.R, R), FMath::Lerp(A.Offset.G, B.Offset.G, R),
                             FMath::Lerp(A.Offset.B, B.Offset.B, R), 0.0);
    S.bOverride_AutoExposureBias = true;
    S.AutoExposureBias = FMath::Lerp(A.ExposureBias, B.ExposureBias, R);
    S.bOverride_VignetteIntensity = true;
    S.VignetteIntensity = FMath::Lerp(A.Vignette, B.Vignette, R);
    S.bOverride_BloomIntensity = true;
    S.BloomIntensity = FMath::Lerp(A.Bloom, B.Bloom, R);
    Volume->BlendWeight = Weight;
}

// Returns a reference to the one cached result, which the next call with other inputs overwrites;
// the caller copies the channels out straight away.
const FLinearColor& UDistrictRecoverySubsystem::BlendGain(const FLinearColor& From, const FLinearColor& To, float Alpha)
{
    // A steady district asks for the same blend frame after frame.
    if (!LastGain.bValid || !SameBits(LastGain.From, From) || !SameBits(LastGain.To, To) ||
        !SameBits(LastGain.Alpha, Alpha))
    {
        LastGain.Result = FLinearColor::LerpUsingHSV(From, To, Alpha);
        LastGain.From = From;
        LastGain.To = To;
        LastGain.Alpha = Alpha;
        LastGain.bValid = true;
    }
    return LastGain.Result;
}

void UDistrictRecoverySubsystem::Deinitialize()
{
    // The world may already have destroyed the volume during teardown, so validity is tested and
    // not just the pointer.
    if (IsValid(Volume))
        Volume->Destroy();
    Volume = nullptr;
    Collection = nullptr;
    Super::Deinitialize();
}

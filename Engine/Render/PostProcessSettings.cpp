/*
 * Layers one group of settings over another, field by field. Calls accumulate, so their order
 * matters: a later override at full weight replaces an earlier one.
 */
#include "Engine/Render/PostProcessSettings.h"

void FPostProcessSettings::BlendFrom(const FPostProcessSettings& O, float Weight)
{
    const float W = FMath::Clamp(Weight, 0.f, 1.f);
    auto Mix = [W](auto& Mine, const auto& Theirs, bool bTheirs, bool& bMine)
    {
        if (!bTheirs)
            return;
        // With W at 0.25, a value of 0.4 blended towards 0.8 becomes 0.5.
        Mine = Mine + (Theirs - Mine) * W;
        bMine = true;
    };
// Token pasting finds the flag from the field's name, so a new setting needs a matching bOverride_
// flag and its own line below.
#define KP_BLEND(Field) Mix(Field, O.Field, O.bOverride_##Field, bOverride_##Field)
    KP_BLEND(WhiteTemp);
    KP_BLEND(WhiteTint);
    KP_BLEND(ColorSaturation);
    KP_BLEND(ColorContrast);
    KP_BLEND(ColorGamma);
    KP_BLEND(ColorGain);
    KP_BLEND(ColorOffset);
    KP_BLEND(AutoExposureBias);
    KP_BLEND(AutoExposureMinBrightness);
    KP_BLEND(AutoExposureMaxBrightness);
    KP_BLEND(VignetteIntensity);
    KP_BLEND(BloomIntensity);
    KP_BLEND(SceneFringeIntensity);
    KP_BLEND(FilmGrainIntensity);
    KP_BLEND(MotionBlurAmount);
    KP_BLEND(SceneColorTint);
#undef KP_BLEND
}

// The master limiter: a mix under its ceiling comes out as it went in (only later by the look-ahead); a mix
// that adds up past full scale comes out under the ceiling with a gain that glides instead of clipping the
// waves flat, and recovers once the loud part has passed; blocks of any size make the same sound.
#include "Engine/Audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int32 Rate = 48000;

// Stereo frames of two tones, the second channel a little apart, with Amplitude(t) setting the level.
template <class FLevel>
std::vector<float> Tones(int32 Frames, FLevel Amplitude)
{
    std::vector<float> Out(size_t(Frames) * 2);
    for (int32 F = 0; F < Frames; ++F)
    {
        const double T = double(F) / Rate;
        const double A = Amplitude(T);
        Out[size_t(F) * 2] = float(A * (0.6 * std::sin(2 * M_PI * 110 * T) + 0.4 * std::sin(2 * M_PI * 1733 * T)));
        Out[size_t(F) * 2 + 1] = float(A * (0.6 * std::sin(2 * M_PI * 113 * T + 1.0) + 0.4 * std::sin(2 * M_PI * 1721 * T)));
    }
    return Out;
}

std::vector<float> Limited(std::vector<float> Mix, int32 Block)
{
    FMasterLimiter Limiter;
    const int32 Frames = int32(Mix.size() / 2);
    for (int32 F = 0; F < Frames; F += Block) Limiter.Process(Mix.data() + size_t(F) * 2, std::min(Block, Frames - F));
    return Mix;
}
} // namespace

TEST(MasterLimiter, AMixUnderTheCeilingComesOutUnchangedAfterTheLookAhead)
{
    const std::vector<float> In = Tones(Rate / 2, [](double) { return 0.85; });
    const std::vector<float> Out = Limited(In, 1024);
    const size_t Delay = size_t(FMasterLimiter::LookAheadFrames) * 2;
    for (size_t I = 0; I < Delay; ++I) ASSERT_EQ(Out[I], 0.f) << I;
    for (size_t I = Delay; I < Out.size(); ++I) ASSERT_EQ(Out[I], In[I - Delay]) << I;
}

TEST(MasterLimiter, ALoudPassageStaysUnderTheCeilingWithAGlidingGainAndTheLevelComesBack)
{
    // Quiet, then three times full scale for half a second (as thunder over a storm), then quiet again.
    auto Level = [](double T) { return T >= 0.5 && T < 1.0 ? 3.0 : 0.5; };
    const std::vector<float> In = Tones(2 * Rate, Level);
    const std::vector<float> Out = Limited(In, 1024);
    const size_t Delay = size_t(FMasterLimiter::LookAheadFrames) * 2;

    float Peak = 0.f, LoudPeak = 0.f;
    double LastGain = 1.0, WorstStep = 0.0;
    size_t LastRead = Delay;
    for (size_t I = Delay; I < Out.size(); I += 2)
    {
        const float Sample = std::fmax(std::fabs(Out[I]), std::fabs(Out[I + 1]));
        Peak = std::fmax(Peak, Sample);
        const double T = double((I - Delay) / 2) / Rate;
        if (T >= 0.5 && T < 1.0) LoudPeak = std::fmax(LoudPeak, Sample);
        // The gain the limiter took, read where the wave is far from zero.
        if (std::fabs(In[I - Delay]) > 0.05f)
        {
            const double Gain = double(Out[I]) / double(In[I - Delay]);
            WorstStep = std::fmax(WorstStep, std::fabs(Gain - LastGain) / double(std::max<size_t>((I - LastRead) / 2, 1)));
            LastGain = Gain;
            LastRead = I;
        }
        // Well after the loud part the quiet tones are back at their own level.
        if (T > 1.8)
        {
            ASSERT_NEAR(Out[I], In[I - Delay], 1e-3f) << T;
        }
    }
    EXPECT_LE(Peak, FMasterLimiter::Ceiling);
    // Turned down to the ceiling, not far below it.
    EXPECT_GT(LoudPeak, 0.95f * FMasterLimiter::Ceiling);
    // No wave clipped flat: the gain moves by little more than a look-ahead's share a frame (a wave
    // clipped flat would show jumps of most of the way from 1 to a third).
    EXPECT_LT(WorstStep, 1.5 / FMasterLimiter::LookAheadFrames);
}

TEST(MasterLimiter, BlocksOfAnySizeMakeTheSameSoundAndNonsenseIsSilenced)
{
    std::vector<float> In = Tones(Rate / 4, [](double T) { return T < 0.1 ? 0.4 : 2.5; });
    const std::vector<float> Whole = Limited(In, int32(In.size() / 2));
    for (const int32 Block : {1, 7, 333, 1024})
    {
        const std::vector<float> Pieces = Limited(In, Block);
        for (size_t I = 0; I < Whole.size(); ++I) ASSERT_EQ(Pieces[I], Whole[I]) << "blocks of " << Block << " at " << I;
    }
    In.assign(size_t(FMasterLimiter::LookAheadFrames) * 4, std::nanf(""));
    for (const float Sample : Limited(In, 64)) ASSERT_EQ(Sample, 0.f);
}

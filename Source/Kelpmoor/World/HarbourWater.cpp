/*
 * Runs the harbour water: spray at shore points, splashes on request, lapping loops, and lookups
 * for the area that holds a point and the nearest rescue spot. BeginPlay works out the bounding
 * rectangle, creates the spray and audio objects and gives each surf point a random first time.
 * Tick then drives UpdateSurf, which hands due points near the camera to SprayBurst. SprayBurst
 * and PlaySplash share SprayFX, which is null before BeginPlay. ContainsPoint relies on the stored
 * rectangle, so UpdateBounds has to run again after Areas changes.
 */
#include "Kelpmoor/World/HarbourWater.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/World/HarbourWaveLibrary.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_BEGIN_CLASS(AHarbourWater)
KP_PROPERTY(Areas, Editable)
KP_PROPERTY(RescueSpots, Editable)
KP_PROPERTY(RescueDepthCm, Editable)
KP_PROPERTY(SurfPoints, Editable)
KP_PROPERTY(SurfIntervalSeconds, Editable)
KP_PROPERTY(SurfMaxDistanceCm, Editable)
KP_PROPERTY(AmbientPoints, Editable)
KP_PROPERTY(LapLoop, Editable)
KP_PROPERTY(SplashSound, Editable)
KP_PROPERTY(LapVolume, Editable)
KP_PROPERTY(Root, Plain)
KP_PROPERTY(SprayFX, Plain)
KP_PROPERTY(SplashAudio, Plain)
KP_PROPERTY(LapAudio, Plain)
KP_END_CLASS()

namespace {
// Even-odd crossing rule.
bool HarbourOutlineContains(const TArray<FVector2D>& Outline, const FVector2D& P)
{
    bool bInside = false;
    const int32 Count = Outline.Num();
    for (int32 I = 0, J = Count - 1; I < Count; J = I++)
    {
        const FVector2D& A = Outline[I];
        const FVector2D& B = Outline[J];
        // An edge that crosses P's horizontal line to the right of P flips the result. The first
        // test also keeps the division away from a zero height difference, and a corner level with
        // P counts as below it, so a line through a corner is not counted twice. For the square
        // (0,0), (10,0), (10,10), (0,10) and P = (5,5), only the edge at X = 10 lies to the right:
        // one flip, inside.
        if ((A.Y > P.Y) != (B.Y > P.Y) && P.X < (B.X - A.X) * (P.Y - A.Y) / (B.Y - A.Y) + A.X) bInside = !bInside;
    }
    return bInside;
}

// A world point in a transform's space; a scale of 1e-8 or less counts as 0.
FVector HarbourToLocal(const FTransform& Transform, const FVector& World)
{
    // Undoes the transform backwards: translation, then rotation, then scale. With a scale of 2, a
    // point 300 cm along the unrotated X axis comes out at 150.
    const FVector Unrotated = Transform.GetRotation().UnrotateVector(World - Transform.GetLocation());
    const FVector Scale = Transform.GetScale3D();
    auto Div = [](double V, double S) { return FMath::Abs(S) <= 1e-8 ? 0.0 : V / S; };
    return FVector(Div(Unrotated.X, Scale.X), Div(Unrotated.Y, Scale.Y), Div(Unrotated.Z, Scale.Z));
}

FVector HarbourRandomFlat()
{
    const double Angle = FMath::FRandRange(0.0, 2.0 * UE_DOUBLE_PI);
    return FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.0);
}

UAudioComponent* HarbourLoopAudio(AActor* Owner, USceneComponent* Parent, USoundBase* Sound, const FVector& At, float Radius,
                                  float Falloff)
{
    auto* Audio = NewObject<UAudioComponent>(Owner);
    Audio->SetupAttachment(Parent);
    Audio->SetRelativeLocation(At);
    Audio->SetSound(Sound);
    // Stays silent until played: BeginPlay starts the lapping loops, PlaySplash the splash.
    Audio->SetAutoActivate(false);
    Audio->bOverrideAttenuation = true;
    Audio->AttenuationOverrides.AttenuationShape = EAttenuationShape::Sphere;
    Audio->AttenuationOverrides.SetInnerRadius(Radius);
    Audio->AttenuationOverrides.FalloffDistance = Falloff;
    Audio->RegisterComponent();
    return Audio;
}
} // namespace

AHarbourWater::AHarbourWater()
{
    PrimaryActorTick.bCanEverTick = true;
    // Surf times are checked four times a second, so a spray can come about 0.25 s after it is
    // due.
    PrimaryActorTick.TickInterval = 0.25f;
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    Root->SetMobility(EComponentMobility::Static);
    SetRootComponent(Root);
    LapLoop = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Water_LapLoop.Water_LapLoop")));
    SplashSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Water_BigSplash.Water_BigSplash")));
}

void AHarbourWater::UpdateBounds()
{
    bHasBounds = false;
    for (const FHarbourWaterArea& Area : Areas)
        for (const FVector2D& P : Area.Outline)
        {
            if (!bHasBounds)
            {
                // The first point seeds both corners; starting from (0, 0) would stretch the
                // rectangle to the origin even where no area reaches it.
                BoundsMin = BoundsMax = P;
                bHasBounds = true;
                continue;
            }
            BoundsMin = FVector2D(FMath::Min(BoundsMin.X, P.X), FMath::Min(BoundsMin.Y, P.Y));
            BoundsMax = FVector2D(FMath::Max(BoundsMax.X, P.X), FMath::Max(BoundsMax.Y, P.Y));
        }
}

void AHarbourWater::BeginPlay()
{
    Super::BeginPlay();
    UpdateBounds();
    SprayFX = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.92f, 0.95f, 0.97f, 1.f), 0.6f, 160,
                                       true);
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    SurfNextTimes.SetNum(SurfPoints.Num());
    // Spreads the first sprays over one interval, so the shore points do not all burst together at
    // the start.
    for (float& Next : SurfNextTimes) Next = float(Now + FMath::FRand() * SurfIntervalSeconds);
    if (USoundBase* Lap = LapLoop.LoadSynchronous())
        for (const FVector& Point : AmbientPoints)
        {
            UAudioComponent* Audio = HarbourLoopAudio(this, Root, Lap, Point, 600.f, 4500.f);
            Audio->SetVolumeMultiplier(LapVolume);
            // A random start of up to 8 seconds keeps the loops from playing in step.
            Audio->Play(float(FMath::FRandRange(0.0, 8.0)));
            LapAudio.Add(Audio);
        }
    if (USoundBase* Splash = SplashSound.LoadSynchronous()) SplashAudio = HarbourLoopAudio(this, Root, Splash, FVector(0, 0, 0), 800.f, 9000.f);
}

void AHarbourWater::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateSurf();
}

void AHarbourWater::UpdateSurf()
{
    if (SurfPoints.IsEmpty()) return;
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    const UWorld* World = GetWorld();
    if (!Camera || !World) return;
    const FVector View = Camera->GetCameraLocation();
    const float Wind = UHarbourWaveLibrary::GetWind(this);
    const double Now = World->GetTimeSeconds();
    // The loop below indexes both arrays with I, so their lengths have to match.
    if (SurfNextTimes.Num() != SurfPoints.Num()) SurfNextTimes.SetNum(SurfPoints.Num());
    const FTransform Water = GetActorTransform();
    for (int32 I = 0; I < SurfPoints.Num(); ++I)
    {
        if (Now < SurfNextTimes[I]) continue;
        const double R = FMath::FRand();
        // The wait is 0.6 to 1.4 intervals in calm air and 0.3 to 0.7 in full wind; at the default
        // 7 s that is 4.2 to 9.8 s and 2.1 to 4.9 s. Both terms use the same draw R, so wind
        // halves the wait at most.
        SurfNextTimes[I] = float(Now + (0.6 + 0.8 * R) * SurfIntervalSeconds - (0.3 + 0.4 * R) * SurfIntervalSeconds * Wind);
        const FVector Point = Water.TransformPosition(SurfPoints[I]);
        // The next time is already set here, so points far from the camera keep their rhythm and
        // do not all fire when it comes near.
        if (FVector::Dist(Point, View) < SurfMaxDistanceCm) SprayBurst(Point, 0.35f + 0.65f * Wind);
    }
}

void AHarbourWater::SprayBurst(const FVector& Point, float Strength)
{
    if (!SprayFX) return;
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    const FVector WindDirection = Weather ? Weather->WindDirection : FVector(1.0, 0.0, 0.0);
    // The cast drops the fraction: a strength of 0.5 gives 11 particles (from 11.5), full strength
    // 16.
    const int32 Count = int32(6.5f + 10.f * Strength);
    for (int32 I = 0; I < Count; ++I)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = Point + FVector(FMath::FRandRange(-400.0, 400.0), FMath::FRandRange(-400.0, 400.0), FMath::FRandRange(0.0, 80.0));
        // At full strength the upward speed is 560 to 1280 cm/s, and the wind adds 250 cm/s along
        // its direction.
        Spawn.Velocity = FVector(FMath::FRandRange(-120.0, 120.0), FMath::FRandRange(-120.0, 120.0),
                                 (350.0 + 450.0 * FMath::FRand()) * (Strength + 0.6)) +
                         WindDirection * (250.0 * Strength);
        const double Size = 1.5 + 1.5 * FMath::FRand();
        Spawn.StartScale = FVector(Size, Size, Size);
        Spawn.EndScale = Spawn.StartScale * (2.0 + 1.5 * FMath::FRand());
        Spawn.StartFade = 0.55f + 0.3f * Strength;
        Spawn.EndFade = 0.f;
        Spawn.Lifetime = float(1.6 + 1.4 * FMath::FRand());
        Spawn.FadeInFraction = 0.05f / Spawn.Lifetime;
        Spawn.Gravity = 600.f;
        Spawn.Drag = 0.8f;
        SprayFX->SpawnParticle(Spawn);
    }
}

bool AHarbourWater::FindNearestRescueSpot(const FVector& Location, FTransform& OutTransform) const
{
    // Negative means no spot seen yet, which a squared distance can never be. On equal distances
    // the earlier spot stays, and without spots OutTransform is left as it was.
    double Best = -1.0;
    const FTransform Water = GetActorTransform();
    for (const FTransform& Spot : RescueSpots)
    {
        const FTransform World = Spot * Water;
        const FVector Offset = World.GetLocation() - Location;
        const double DistSq = Offset.X * Offset.X + Offset.Y * Offset.Y;
        if (Best < 0.0 || DistSq < Best)
        {
            Best = DistSq;
            OutTransform = World;
        }
    }
    return Best >= 0.0;
}

bool AHarbourWater::ContainsPoint(const FVector& Location, float& OutWaveScale) const
{
    const FVector Local = HarbourToLocal(Root ? Root->GetComponentTransform() : GetActorTransform(), Location);
    // Height plays no part in the test, so a point well above the surface can still be inside; a
    // caller that cares about depth has to compare with the surface height.
    const FVector2D P(Local.X, Local.Y);
    // Turns away distant points before any outline is walked. Without stored bounds the outlines
    // alone decide.
    if (bHasBounds && !(P.X > BoundsMin.X && P.X < BoundsMax.X && P.Y > BoundsMin.Y && P.Y < BoundsMax.Y)) return false;
    for (const FHarbourWaterArea& Area : Areas)
    {
        if (Area.Outline.Num() < 3 || !HarbourOutlineContains(Area.Outline, P)) continue;
        OutWaveScale = Area.WaveScale;
        return true;
    }
    return false;
}

AHarbourWater* AHarbourWater::FindWaterAt(const UObject* WorldContext, const FVector& Location, float& OutSurfaceZ, float& OutWaveScale)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World) return nullptr;
    for (TActorIterator<AHarbourWater> It(World); It; ++It)
    {
        float Wave = 0.f;
        // The strength goes into a local and both outputs are set only on a hit, so the caller's
        // values survive a null result.
        if (IsValid(*It) && It->ContainsPoint(Location, Wave))
        {
            OutSurfaceZ = float(It->GetActorLocation().Z);
            OutWaveScale = Wave;
            return *It;
        }
    }
    return nullptr;
}

void AHarbourWater::PlaySplash(const FVector& Location, float Scale)
{
    const double SurfaceZ = GetActorLocation().Z;
    const FVector At(Location.X, Location.Y, SurfaceZ);
    if (SprayFX)
        for (int32 I = 0; I < 26; ++I)
        {
            const FVector D = HarbourRandomFlat();
            FFXParticleSpawn Spawn;
            // Particles start 50 to 250 cm out and fly on in the same direction D, so the splash
            // opens outwards. Scale stretches distance, speed and size but not lifetime: at 0.5
            // the ring is 25 to 125 cm.
            Spawn.Location = At + D * ((50.0 + 200.0 * FMath::FRand()) * Scale);
            Spawn.Velocity = D * ((150.0 + 300.0 * FMath::FRand()) * Scale) + FVector(0.0, 0.0, (500.0 + 600.0 * FMath::FRand()) * Scale);
            const double Size = (1.2 + 1.2 * FMath::FRand()) * Scale;
            Spawn.StartScale = FVector(Size, Size, Size);
            Spawn.EndScale = Spawn.StartScale * 2.2;
            Spawn.Gravity = 900.f;
            Spawn.Drag = 0.6f;
            Spawn.StartFade = 0.85f;
            Spawn.EndFade = 0.f;
            Spawn.Lifetime = float(1.2 + 1.0 * FMath::FRand());
            SprayFX->SpawnParticle(Spawn);
        }
    if (SplashAudio)
    {
        // One component plays every splash, so it is moved before it plays.
        SplashAudio->SetWorldLocation(At);
        SplashAudio->Play(0.f);
    }
}

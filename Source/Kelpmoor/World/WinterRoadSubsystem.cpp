/*
 * Keeps snow and grit on the town's roads, slows vehicles on snowy stretches and offers paid
 * ploughing and gritting work in winter. The road network is cut into short pieces held in Pieces,
 * with a square grid of piece indices for quick lookup. Tick drives it: about once a second
 * UpdateSnow builds or melts depth and redraws the white cover, and every fifteen seconds new
 * contracts may be offered. PloughAt and SpreadGritAt change the same pieces and report the
 * kilometres to active contracts. Piece indices are shared by the grid, the cover's instances and
 * the credit lists, so they hold only until EnsurePieces rebuilds.
 */
#include "Kelpmoor/World/WinterRoadSubsystem.h"

#include <cmath>

#include "Engine/Core/Guid.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterSettings.h"

KP_IMPLEMENT_CLASS(UWinterRoadSubsystem)

namespace {
// -1 follows the calendar, 0 to 3 forces that season. It is one value for the whole process, not a
// member, so a forced season applies to each world and outlives the subsystem.
int32 GSeasonOverride = -1;

const FLinearColor SeasonMessageColor(0.7f, 0.88f, 1.0f, 1.0f);

// The floor of 1 keeps a zero or negative setting from dividing by zero in GetSeason and
// GetSeasonProgress.
int32 DaysPerSeason()
{
    return FMath::Max(GetDefault<UWinterSettings>()->DaysPerSeason, 1);
}

// Side of a grid cell, 20 m. FindNearestPiece looks only one cell to each side, so its distance
// limit has to stay well under this.
constexpr double GridCellCm = 2000.0;
// A piece from this depth counts as snowy (status, automatic ploughing offers, ploughing centres).
constexpr float SnowyDepth = 0.3f;
constexpr double CmPerKm = 100000.0;

const UWinterSettings* Settings()
{
    return GetDefault<UWinterSettings>();
}

// Rounds down rather than towards zero, so the cells either side of the origin stay apart: 500 cm
// gives cell 0 and -500 cm gives cell -1, where a plain cast would put both in cell 0.
int32 CellOf(double Coordinate)
{
    return static_cast<int32>(std::floor(Coordinate / GridCellCm));
}

// Packs X into the low 32 bits and Y into the high ones. The step through uint32 matters for
// negative cells: cell (-1, 2) becomes 0x00000002FFFFFFFF, whereas widening -1 directly would fill
// the upper half with ones and wipe out Y.
uint64 CellKey(int32 CellX, int32 CellY)
{
    return static_cast<uint64>(static_cast<uint32>(CellX)) | (static_cast<uint64>(static_cast<uint32>(CellY)) << 32);
}

double PieceKm(const UWinterRoadSubsystem::FRoadPiece& Piece)
{
    return Piece.LengthCm / CmPerKm;
}

// The 128 bits of a fresh guid written in base 36 (digits, then lowercase letters).
FString NewBase36Id()
{
    const FGuid Guid = FGuid::NewGuid();
    uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
    FString Result;
    auto IsZero = [&Words] { return (Words[0] | Words[1] | Words[2] | Words[3]) == 0; };
    // Long division of the whole 128-bit number by 36, highest word first. Each remainder is below
    // 36, so the next quotient still fits in 32 bits. The digits come out lowest first and are
    // therefore put in front of the result; testing at the end gives "0" for a zero guid instead
    // of an empty string.
    do
    {
        uint64 Remainder = 0;
        for (uint32& Word : Words)
        {
            const uint64 Value = (Remainder << 32) | Word;
            Word = static_cast<uint32>(Value / 36);
            Remainder = Value % 36;
        }
        const char Digit = static_cast<char>(Remainder < 10 ? '0' + Remainder : 'a' + (Remainder - 10));
        Result = FString::Printf(TEXT("%c%s"), Digit, *Result);
    } while (!IsZero());
    return Result;
}
} // namespace

UWinterRoadSubsystem* UWinterRoadSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UWinterRoadSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

int32 UWinterRoadSubsystem::GetSeasonOverride()
{
    return GSeasonOverride;
}

// Any negative value returns to the calendar, and values above 3 are held at 3 so that the cast in
// GetSeason stays within the four seasons.
void UWinterRoadSubsystem::SetSeasonOverride(int32 Season)
{
    GSeasonOverride = Season < 0 ? -1 : FMath::Min(Season, 3);
}

bool UWinterRoadSubsystem::IsSeasonForced()
{
    return GSeasonOverride >= 0;
}

ADayNightCycleManager* UWinterRoadSubsystem::FindClock() const
{
    return FindDayNightCycleManager(this);
}

// A forced season wins over the clock, and without a clock it is spring, so no winter work starts
// by accident in a world without one.
EGameSeason UWinterRoadSubsystem::GetSeason() const
{
    if (IsSeasonForced())
        return static_cast<EGameSeason>(GSeasonOverride);
    const ADayNightCycleManager* Clock = FindClock();
    if (!Clock)
        return EGameSeason::Spring;
    // Day numbers count from 1, hence the minus one. With 7 days a season and a first season of
    // index 3, days 1 to 7 give 3, and day 8 gives 1 + 3 = 4, which wraps to index 0.
    const int32 SeasonIndex =
        (Clock->GetDayNumber() - 1) / DaysPerSeason() + static_cast<int32>(GetDefault<UWinterSettings>()->FirstSeason);
    return static_cast<EGameSeason>(FMath::PositiveMod(SeasonIndex, 4));
}

// Usable from any object, even where the subsystem does not exist; the console override still
// counts there.
EGameSeason UWinterRoadSubsystem::GetSeasonOf(const UObject* WorldContext)
{
    if (const UWinterRoadSubsystem* Winter = Get(WorldContext))
        return Winter->GetSeason();
    return IsSeasonForced() ? static_cast<EGameSeason>(GSeasonOverride) : EGameSeason::Spring;
}

// Runs from 0 at the start of a season towards 1 at its end. A forced season has no place in the
// calendar, so it reads as the midpoint, as does a missing clock. With 7-day seasons, 210 game
// hours leave 42 of 168, which gives 0.25.
float UWinterRoadSubsystem::GetSeasonProgress(const UObject* WorldContext)
{
    const UWinterRoadSubsystem* Winter = Get(WorldContext);
    if (!Winter || IsSeasonForced())
        return 0.5f;
    const ADayNightCycleManager* Clock = Winter->FindClock();
    if (!Clock)
        return 0.5f;
    const double SeasonHours = DaysPerSeason() * 24.0;
    double Hours = std::fmod(Clock->GetTotalGameHours(), SeasonHours);
    // fmod keeps the sign of its first argument, so a negative clock is moved up into the range.
    if (Hours < 0.0)
        Hours += SeasonHours;
    return static_cast<float>(Hours / SeasonHours);
}

FText UWinterRoadSubsystem::GetSeasonName(EGameSeason Season)
{
    switch (Season)
    {
    case EGameSeason::Spring:
        return NSLOCTEXT("Seasons", "Spring", "Spring");
    case EGameSeason::Summer:
        return NSLOCTEXT("Seasons", "Summer", "Summer");
    case EGameSeason::Autumn:
        return NSLOCTEXT("Seasons", "Autumn", "Autumn");
    case EGameSeason::Winter:
        return NSLOCTEXT("Seasons", "Winter", "Winter");
    }
    return NSLOCTEXT("Seasons", "Unknown", "Unknown");
}

// Nothing advances without a player pawn, timers included.
void UWinterRoadSubsystem::Tick(float DeltaTime)
{
    if (!UGameplayStatics::GetPlayerPawn(this, 0))
        return;

    const EGameSeason Season = GetSeason();
    // The first pass only records the season, so a game that starts in winter does not announce it
    // as a change. Later changes are seen by comparison, whether they come from the calendar or
    // from the console override.
    if (!bHasPreviousSeason)
    {
        bHasPreviousSeason = true;
        PreviousSeason = Season;
    }
    else if (Season != PreviousSeason)
    {
        const EGameSeason From = PreviousSeason;
        PreviousSeason = Season;
        AnnounceSeasonChange(From, Season);
    }

    SnowUpdateTimer += DeltaTime;
    if (SnowUpdateTimer >= 1.f)
    {
        // Carries the fraction over, so 1.4 s leaves 0.4, but drops any backlog after a long
        // frame: 2.5 s leaves 1.5, which becomes 0. No snowfall is lost by that, because
        // UpdateSnow measures the elapsed time on the game clock.
        SnowUpdateTimer = FMath::Max(SnowUpdateTimer - 1.f, 0.f);
        if (SnowUpdateTimer >= 1.f)
            SnowUpdateTimer = 0.f;
        UpdateSnow();
    }

    ContractTimer += DeltaTime;
    if (ContractTimer >= 15.f)
    {
        ContractTimer = 0.f;
        if (GetSeason() == EGameSeason::Winter)
        {
            EnsurePieces();
            UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
            UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
            if (Board && Pieces.Num() > 0)
            {
                // Offers still on the board and contracts already taken both count towards the
                // limit, so accepting one does not at once make room for another.
                auto CountServiceContracts = [Board](EVehicleType Type) {
                    int32 Count = 0;
                    for (const TArray<FFactoryContract>* List : {&Board->AvailableContracts, &Board->ActiveContracts})
                    {
                        for (const FFactoryContract& Contract : *List)
                        {
                            if (Contract.bIsServiceContract && Contract.RequiredVehicleType == Type)
                                ++Count;
                        }
                    }
                    return Count;
                };
                if (CountServiceContracts(EVehicleType::Gritter) < Settings()->MaxGrittingContracts)
                    OfferWinterContract(EVehicleType::Gritter);
                double SnowyKm = 0.0;
                for (const FRoadPiece& Piece : Pieces)
                {
                    if (Piece.SnowDepth >= SnowyDepth)
                        SnowyKm += PieceKm(Piece);
                }
                // Ploughing also needs at least half a kilometre of snowy road in the whole town;
                // gritting has no such condition, since it can be done before snow falls.
                if (SnowyKm >= 0.5 &&
                    CountServiceContracts(EVehicleType::SnowPlough) < Settings()->MaxPloughingContracts)
                    OfferWinterContract(EVehicleType::SnowPlough);
            }
        }
    }
}

void UWinterRoadSubsystem::Deinitialize()
{
    DestroySnowCover();
    Super::Deinitialize();
}

// The time base for melting and for how long grit lasts. Without a clock, 75 seconds of world time
// count as one game hour, so 150 s give 2 hours.
double UWinterRoadSubsystem::GetGameHoursNow() const
{
    UWorld* World = GetWorld();
    if (!World)
        return 0.0;
    if (const ADayNightCycleManager* Clock = FindClock())
        return Clock->GetTotalGameHours();
    return World->GetTimeSeconds() / 75.0;
}

// Cheap to call often: it rebuilds only when the network's build revision differs from the one
// last used. A rebuild renumbers the pieces, so call this before collecting indices and never
// while holding them.
void UWinterRoadSubsystem::EnsurePieces()
{
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    if (!Roads)
        return;
    Roads->EnsureBuilt();
    if (Roads->BuildRevision == PiecesBuildCount)
        return;
    PiecesBuildCount = Roads->BuildRevision;
    RebuildPieces();
}

void UWinterRoadSubsystem::RebuildPieces()
{
    // The cover goes first, because its instances match Pieces by index and would no longer fit
    // the new list. A rebuild starts every piece afresh, so snow depths and grit times are lost
    // with the old ones.
    DestroySnowCover();
    Pieces.Reset();
    Grid.Empty();
    MaxSideMarginCm = 0.f;
    bAnySnow = false;

    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    if (!Roads)
        return;
    TArray<TArray<FVector>> Polylines;
    TArray<uint8> Dual;
    Roads->GetRoadPolylines(Polylines, &Dual);

    const UWinterSettings* Config = Settings();
    // A length of zero or less would never advance along the line.
    const double SegmentLength = FMath::Max<double>(Config->SegmentLengthCm, 1.0);
    UWorld* World = GetWorld();

    auto AddPiece = [&](const FVector& Start, const FVector& End, float Width) {
        FRoadPiece Piece;
        Piece.Start = Start;
        Piece.End = End;
        Piece.Middle = (Start + End) * 0.5;
        Piece.LengthCm = static_cast<float>(FVector::Dist(Start, End));
        Piece.WidthCm = Width;
        // Half of what the road has beyond the ordinary width. DistanceToPiece takes it off, so
        // that callers who allow for an ordinary road also reach the edges of a dual one.
        Piece.SideMarginCm = FMath::Max((Width - Config->RoadWidthCm) * 0.5f, 0.f);
        if (World)
        {
            FHitResult Hit;
            const FCollisionQueryParams Params(FName(TEXT("WinterRoadSurface")));
            // Looks for the real surface from 3 m above to 5 m below the middle. The whole piece
            // is moved by the one difference, which keeps its slope; without a hit it stays at the
            // network's height.
            if (World->LineTraceSingleByObjectType(Hit, Piece.Middle + FVector(0.0, 0.0, 300.0),
                                                   Piece.Middle - FVector(0.0, 0.0, 500.0),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic), Params))
            {
                const double Lift = Hit.ImpactPoint.Z - Piece.Middle.Z;
                Piece.Middle.Z += Lift;
                Piece.Start.Z += Lift;
                Piece.End.Z += Lift;
            }
        }
        MaxSideMarginCm = FMath::Max(MaxSideMarginCm, Piece.SideMarginCm);
        const int32 Index = Pieces.Add(Piece);
        TArray<uint64> Keys;
        // Files the piece under the cells of its start, middle and end, once for each different
        // cell. One index can therefore sit in up to three cells, and readers of the grid must
        // cope with meeting it again.
        for (const FVector* Point : {&Piece.Start, &Piece.Middle, &Piece.End})
        {
            const uint64 Key = CellKey(CellOf(Point->X), CellOf(Point->Y));
            if (!Keys.Contains(Key))
            {
                Keys.Add(Key);
                Grid.FindOrAdd(Key).Add(Index);
            }
        }
    };

    for (int32 LineIndex = 0; LineIndex < Polylines.Num(); ++LineIndex)
    {
        const TArray<FVector>& Line = Polylines[LineIndex];
        if (Line.Num() < 2)
            continue;
        const float Width =
            Dual.IsValidIndex(LineIndex) && Dual[LineIndex] != 0 ? Config->DualRoadWidthCm : Config->RoadWidthCm;
        FVector PieceStart = Line[0];
        double Walked = 0.0; // along the line since PieceStart
        for (int32 PointIndex = 1; PointIndex < Line.Num(); ++PointIndex)
        {
            FVector From = Line[PointIndex - 1];
            const FVector To = Line[PointIndex];
            double Left = FVector::Dist(From, To);
            // Pieces run on across the line's corners. With a segment length of 1000, stretches of
            // 700 and 900 first leave Walked at 700; the second is then cut after 300, giving a
            // piece from PieceStart straight to the cut, and the remaining 600 carry over.
            // Resetting Walked and moving From to the cut lets one long stretch yield several
            // pieces.
            while (Walked + Left >= SegmentLength)
            {
                const double Step = SegmentLength - Walked;
                const FVector Cut = From + (To - From).GetSafeNormal() * Step;
                AddPiece(PieceStart, Cut, Width);
                PieceStart = Cut;
                From = Cut;
                Left -= Step;
                Walked = 0.0;
            }
            Walked += Left;
        }
        // A leftover of up to 1 m is dropped rather than made into a sliver; anything longer
        // becomes a shorter last piece.
        if (Walked > 100.0)
            AddPiece(PieceStart, Line.Last(), Width);
    }
}

// Measured on the ground plane to the nearest point of the piece's centre line; callers check
// height themselves. The side margin then comes off, with zero as the floor: on a road 400 cm
// wider than usual, a point 500 cm from the centre line counts as 300.
float UWinterRoadSubsystem::DistanceToPiece(const FVector& Location, const FRoadPiece& Piece) const
{
    const double Ax = Piece.Start.X, Ay = Piece.Start.Y;
    const double Dx = Piece.End.X - Ax, Dy = Piece.End.Y - Ay;
    const double LengthSquared = Dx * Dx + Dy * Dy;
    double T = 0.0;
    // Clamping keeps the nearest point between the two ends. A piece with next to no length would
    // divide by zero, so its start is used instead.
    if (LengthSquared > 1e-9)
        T = FMath::Clamp(((Location.X - Ax) * Dx + (Location.Y - Ay) * Dy) / LengthSquared, 0.0, 1.0);
    const double Px = Ax + Dx * T - Location.X, Py = Ay + Dy * T - Location.Y;
    return FMath::Max(static_cast<float>(std::sqrt(Px * Px + Py * Py)) - Piece.SideMarginCm, 0.f);
}

// Returns INDEX_NONE when nothing lies strictly closer than LimitCm. It reads the pieces as they
// stand and does not rebuild them. An index met in several cells does no harm, because an equal
// distance does not replace the best one.
int32 UWinterRoadSubsystem::FindNearestPiece(const FVector& Location, float LimitCm) const
{
    const int32 CellX = CellOf(Location.X), CellY = CellOf(Location.Y);
    int32 Best = INDEX_NONE;
    float BestDistance = LimitCm;
    for (int32 OffsetY = -1; OffsetY <= 1; ++OffsetY)
    {
        for (int32 OffsetX = -1; OffsetX <= 1; ++OffsetX)
        {
            const TArray<int32>* Cell = Grid.Find(CellKey(CellX + OffsetX, CellY + OffsetY));
            if (!Cell)
                continue;
            for (int32 Index : *Cell)
            {
                const FRoadPiece& Piece = Pieces[Index];
                // Over 6 m of height difference means another level, such as a bridge above the
                // road, which must not lend its snow to the vehicle below.
                if (FMath::Abs(Piece.Middle.Z - Location.Z) > 600.0)
                    continue;
                const float Distance = DistanceToPiece(Location, Piece);
                if (Distance < BestDistance)
                {
                    BestDistance = Distance;
                    Best = Index;
                }
            }
        }
    }
    return Best;
}

// Empties OutPieces first, so a negative radius or a town without pieces gives an empty list. The
// edge of the radius counts as inside.
void UWinterRoadSubsystem::GetPiecesInRadius(const FVector& Location, float RadiusCm, TArray<int32>& OutPieces) const
{
    OutPieces.Reset();
    if (Pieces.Num() == 0 || RadiusCm < 0.f)
        return;
    // The widest side margin is added because DistanceToPiece brings wide roads closer by that
    // much. A radius of 3000 with no margin gives 1.5 cells, rounded up to 2, so five by five
    // cells are searched.
    const int32 Reach = static_cast<int32>(std::ceil((RadiusCm + MaxSideMarginCm) / GridCellCm));
    const int32 CellX = CellOf(Location.X), CellY = CellOf(Location.Y);
    // Keeps a piece that is filed in several cells from being returned, and so credited, more than
    // once.
    TSet<int32> Seen;
    for (int32 OffsetY = -Reach; OffsetY <= Reach; ++OffsetY)
    {
        for (int32 OffsetX = -Reach; OffsetX <= Reach; ++OffsetX)
        {
            const TArray<int32>* Cell = Grid.Find(CellKey(CellX + OffsetX, CellY + OffsetY));
            if (!Cell)
                continue;
            for (int32 Index : *Cell)
            {
                if (Seen.Contains(Index))
                    continue;
                Seen.Add(Index);
                const FRoadPiece& Piece = Pieces[Index];
                if (FMath::Abs(Piece.Middle.Z - Location.Z) >= 800.0)
                    continue;
                if (DistanceToPiece(Location, Piece) <= RadiusCm)
                    OutPieces.Add(Index);
            }
        }
    }
}

void UWinterRoadSubsystem::UpdateSnow()
{
    const double Now = GetGameHoursNow();
    // A negative last time means there was no earlier update, and a clock set back counts as no
    // time passed, so neither can add or melt snow.
    const double Elapsed = LastSnowUpdateHours < 0.0 ? 0.0 : FMath::Max(Now - LastSnowUpdateHours, 0.0);
    // Stored before the early return, so that the snowless months are not counted as elapsed time
    // when winter's first update arrives. Outside winter, updates go on only until the last snow
    // has gone.
    LastSnowUpdateHours = Now;
    if (GetSeason() != EGameSeason::Winter && !bAnySnow)
        return;

    EnsurePieces();
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    const float Snowfall = Weather ? Weather->SnowAmount : 0.f;
    const UWinterSettings* Config = Settings();
    const bool bWinter = GetSeason() == EGameSeason::Winter;
    const float Hours = static_cast<float>(Elapsed);
    bool bSnowLeft = false;
    for (FRoadPiece& Piece : Pieces)
    {
        const bool bTreated = IsTreated(Piece, Now);
        // Depth runs from 0 to 1. Snowfall of 0.5 at a build rate of 0.4 per hour adds 0.4 over
        // two hours. A treated piece gathers nothing and goes on melting at its own rate even
        // while it snows.
        if (Snowfall > 0.01f && !bTreated)
        {
            Piece.SnowDepth = FMath::Min(Piece.SnowDepth + Snowfall * Config->SnowBuildPerHour * Hours, 1.f);
        }
        else
        {
            const float Rate =
                bTreated ? Config->TreatedMeltPerHour : (bWinter ? Config->WinterMeltPerHour : Config->ThawMeltPerHour);
            Piece.SnowDepth = FMath::Max(Piece.SnowDepth - Hours * Rate, 0.f);
        }
        bSnowLeft |= Piece.SnowDepth > 0.001f;
    }
    // Lets later updates return early and GetFactorAt skip its search. It has to be set before
    // UpdateSnowCover, which removes the cover when it is false.
    bAnySnow = bSnowLeft;
    UpdateSnowCover();
}

// Clears the pieces within reach and returns the kilometres that were worth ploughing. The depth
// is tested before it is cut, and pieces below PloughMinSnow are cleared without credit.
float UWinterRoadSubsystem::PloughAt(const FVector& Location, float RadiusCm)
{
    EnsurePieces();
    const UWinterSettings* Config = Settings();
    TArray<int32> InRadius;
    GetPiecesInRadius(Location, RadiusCm, InRadius);
    TArray<int32> Counted;
    double Km = 0.0;
    for (int32 Index : InRadius)
    {
        FRoadPiece& Piece = Pieces[Index];
        if (Piece.SnowDepth >= Config->PloughMinSnow)
        {
            Km += PieceKm(Piece);
            Counted.Add(Index);
        }
        // A depth of 0.8 with a residual fraction of 0.1 leaves 0.08. Taking the smaller value
        // means a fraction above 1 cannot add snow.
        Piece.SnowDepth = FMath::Min(Piece.SnowDepth, Piece.SnowDepth * Config->PloughResidualFraction);
    }
    if (Counted.Num() > 0)
    {
        CreditContracts(EVehicleType::SnowPlough, Counted);
        UpdateSnowCover();
    }
    return static_cast<float>(Km);
}

// Returns the kilometres newly gritted. A piece whose treatment still runs earns nothing, so
// driving over the same stretch again pays only once it has expired.
float UWinterRoadSubsystem::SpreadGritAt(const FVector& Location, float RadiusCm)
{
    EnsurePieces();
    const double Now = GetGameHoursNow();
    TArray<int32> InRadius;
    GetPiecesInRadius(Location, RadiusCm, InRadius);
    TArray<int32> Counted;
    double Km = 0.0;
    for (int32 Index : InRadius)
    {
        FRoadPiece& Piece = Pieces[Index];
        if (Now >= Piece.TreatedUntilHours)
        {
            Km += PieceKm(Piece);
            Counted.Add(Index);
        }
        // Renewed for credited and uncredited pieces alike, so another pass restarts the full
        // duration in game hours from now.
        Piece.TreatedUntilHours = Now + Settings()->TreatedHours;
    }
    if (Counted.Num() > 0)
        CreditContracts(EVehicleType::Gritter, Counted);
    return static_cast<float>(Km);
}

// Searches half an ordinary road plus 1.5 m to each side; beyond that the ground counts as
// snow-free.
float UWinterRoadSubsystem::GetSnowDepthAt(const FVector& Location) const
{
    const int32 Index = FindNearestPiece(Location, Settings()->RoadWidthCm * 0.5f + 150.f);
    return Index == INDEX_NONE ? 0.f : Pieces[Index].SnowDepth;
}

// Pays the kilometres into active service contracts for this vehicle type. The indices must belong
// to the current Pieces, so nothing may rebuild them between collecting and crediting.
void UWinterRoadSubsystem::CreditContracts(EVehicleType VehicleType, const TArray<int32>& CountedPieces)
{
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
    if (!Board)
        return;
    // Gathered first: a delivery can complete a contract and take it off the list being read.
    TArray<TPair<FName, float>> Deliveries;
    for (const FFactoryContract& Contract : Board->ActiveContracts)
    {
        if (!Contract.bIsServiceContract || Contract.RequiredVehicleType != VehicleType ||
            Contract.Objectives.Num() == 0)
            continue;
        double Km = 0.0;
        for (int32 Index : CountedPieces)
        {
            // A piece belongs to a service area by its middle, measured without height. Where the
            // areas of two contracts overlap, it counts for both.
            if (FVector::Dist2D(Pieces[Index].Middle, Contract.ServiceAreaCentre) <= Contract.ServiceAreaRadiusCm)
                Km += PieceKm(Pieces[Index]);
        }
        if (Km > 0.0)
            Deliveries.Add(TPair<FName, float>{Contract.Objectives[0].CommodityId, static_cast<float>(Km)});
    }
    for (const TPair<FName, float>& Delivery : Deliveries)
        Board->DeliverToContracts(Delivery.Key, Delivery.Value);
}

// Puts one offer on the board, or none when there is too little road to work on. The area is
// chosen first, and its length then sets the amount, the size class and so the pay.
void UWinterRoadSubsystem::OfferWinterContract(EVehicleType VehicleType)
{
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
    if (!Board)
        return;
    EnsurePieces();
    if (Pieces.Num() == 0)
        return;
    const bool bPloughing = VehicleType == EVehicleType::SnowPlough;
    const UWinterSettings* Config = Settings();

    FVector Centre(0.0, 0.0, 0.0);
    FString Place;
    // Roughly three offers in ten go to the waste centre, if the world has one; the others centre
    // on a random piece. For ploughing, that piece must already be snowy.
    AActor* Gate =
        FMath::FRand() < 0.3f ? UGameplayStatics::GetActorOfClass(this, AWasteCenterGate::StaticClass()) : nullptr;
    if (Gate)
    {
        Centre = Gate->GetActorLocation();
        Place = TEXT("the Waste Centre access roads");
    }
    else
    {
        TArray<int32> Candidates;
        for (int32 Index = 0; Index < Pieces.Num(); ++Index)
        {
            if (!bPloughing || Pieces[Index].SnowDepth >= SnowyDepth)
                Candidates.Add(Index);
        }
        if (Candidates.Num() == 0)
            return;
        Centre = Pieces[Candidates[FMath::RandRange(0, Candidates.Num() - 1)]].Middle;
        const AWasteBin* NearestBin = nullptr;
        // Starting at the service radius means only a bin inside the area can lend its place name;
        // otherwise the text falls back to the town.
        double NearestDistance = Config->ServiceAreaRadiusCm;
        if (const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            for (const TWeakObjectPtr<AWasteBin>& Bin : Areas->GetBins())
            {
                if (!Bin.IsValid())
                    continue;
                const double Distance = FVector::Dist(Bin->GetActorLocation(), Centre);
                if (Distance <= NearestDistance)
                {
                    NearestDistance = Distance;
                    NearestBin = Bin.Get();
                }
            }
        }
        Place = NearestBin ? FString::Printf(TEXT("around %s"), *NearestBin->GetLocationDisplayName().ToString())
                           : FString(TEXT("in the town"));
    }

    TArray<int32> Area;
    GetPiecesInRadius(Centre, Config->ServiceAreaRadiusCm, Area);
    double Km = 0.0;
    for (int32 Index : Area)
    {
        // Ploughing counts only road that PloughAt would credit at this moment. Gritting counts
        // all of it, treated or not.
        if (!bPloughing || Pieces[Index].SnowDepth >= Config->PloughMinSnow)
            Km += PieceKm(Pieces[Index]);
    }
    // This also stops a ploughing offer at the waste centre when its roads are clear, since that
    // choice did not look at snow.
    if (Km < 0.25)
        return;
    // Asks for a share of the road found, at least 0.2 km and rounded to a tenth: 1.68 km with a
    // share of 0.5 gives 0.84, so 0.8 km, which falls in the small tier.
    const float Amount = static_cast<float>(std::round(FMath::Max(Km * Config->ServiceAreaShare, 0.2) * 10.0) / 10.0);

    FFactoryContract Contract;
    Contract.ContractId = 0;
    Contract.TemplateId = FName(bPloughing ? TEXT("Winter.Ploughing") : TEXT("Winter.Gritting"));
    Contract.ContractName =
        FString::Printf(bPloughing ? TEXT("Plough the roads %s") : TEXT("Grit the roads %s"), *Place);
    Contract.Tier =
        Amount >= 2.f ? EContractTier::Large : (Amount >= 1.f ? EContractTier::Medium : EContractTier::Small);
    Contract.State = EContractState::Available;
    FContractObjective Objective;
    // CreditContracts delivers under this id, so the random ending keeps two contracts of the same
    // kind from sharing one.
    Objective.CommodityId =
        FName(*FString::Printf(TEXT("Winter.%s.%s"), bPloughing ? TEXT("Plough") : TEXT("Grit"), *NewBase36Id()));
    // Service contracts use the tonnage fields for kilometres: the amount here, the delivered
    // figure, and the reward per ton, which holds the pay per kilometre.
    Objective.RequiredTons = Amount;
    Objective.DeliveredTons = 0.f;
    Contract.Objectives.Add(Objective);
    Contract.TimeLimitSeconds = Config->ContractMinutes * 60.f;
    Contract.RewardCreditsPerTon = bPloughing ? Config->PloughingPayPerKm : Config->GrittingPayPerKm;
    Contract.FlatRewardCredits = Config->CallOutFee;
    Contract.RewardEXP = Config->ContractEXP;
    Contract.RewardReputation = Config->ContractReputation;
    Contract.bIsServiceContract = true;
    Contract.RequiredVehicleType = VehicleType;
    Contract.ObjectiveUnit = bPloughing ? TEXT("km of road ploughed") : TEXT("km of road gritted");
    Contract.ServiceAreaCentre = Centre;
    Contract.ServiceAreaRadiusCm = Config->ServiceAreaRadiusCm;
    Board->AddExternalContract(Contract);
}

// Blends from 1 on clear road to FullSnowMultiplier at full depth. With a multiplier of 0.6, a
// depth of 0.5 gives 0.8. Anything that is neither an actor nor an owned component, or is away
// from the roads, gets 1.
float UWinterRoadSubsystem::GetFactorAt(const UObject* VehicleOrComponent, float FullSnowMultiplier) const
{
    if (!bAnySnow)
        return 1.f;
    const AActor* Vehicle = Cast<AActor>(VehicleOrComponent);
    if (!Vehicle)
    {
        const UActorComponent* Component = Cast<UActorComponent>(VehicleOrComponent);
        Vehicle = Component ? Component->GetOwner() : nullptr;
    }
    if (!Vehicle)
        return 1.f;
    const UWinterSettings* Config = Settings();
    const int32 Index = FindNearestPiece(Vehicle->GetActorLocation(), Config->RoadWidthCm * 0.5f + 150.f);
    if (Index == INDEX_NONE)
        return 1.f;
    const FRoadPiece& Piece = Pieces[Index];
    float Effective = Piece.SnowDepth;
    // Grit weakens the effect of snow that is still lying. With a recovery of 0.5, a depth of 0.5
    // acts like 0.25, so the multiplier of 0.6 yields 0.9.
    if (IsTreated(Piece, GetGameHoursNow()))
        Effective *= 1.f - Config->TreatedGripRecovery;
    return 1.f + (FullSnowMultiplier - 1.f) * FMath::Clamp(Effective, 0.f, 1.f);
}

float UWinterRoadSubsystem::GetGripFactorAt(const UObject* VehicleOrComponent)
{
    const UWinterRoadSubsystem* Winter = Get(VehicleOrComponent);
    return Winter ? Winter->GetFactorAt(VehicleOrComponent, Settings()->SnowGripMultiplier) : 1.f;
}

float UWinterRoadSubsystem::GetBrakeFactorAt(const UObject* VehicleOrComponent)
{
    const UWinterRoadSubsystem* Winter = Get(VehicleOrComponent);
    return Winter ? Winter->GetFactorAt(VehicleOrComponent, Settings()->SnowBrakeMultiplier) : 1.f;
}

AActor* UWinterRoadSubsystem::GetCoverActor() const
{
    return CoverActor.Get();
}

UInstancedStaticMeshComponent* UWinterRoadSubsystem::GetCoverMesh() const
{
    return CoverMesh.Get();
}

// May be called when no cover exists. Setting the drawn opacity to -1, a value no real opacity
// takes, makes the next cover draw each piece again.
void UWinterRoadSubsystem::DestroySnowCover()
{
    if (AActor* Actor = CoverActor.Get())
        Actor->Destroy();
    CoverActor.Reset();
    CoverMesh.Reset();
    CoverMaterial = nullptr;
    for (FRoadPiece& Piece : Pieces)
        Piece.DrawnOpacity = -1.f;
}

void UWinterRoadSubsystem::UpdateSnowCover()
{
    if (!bAnySnow)
    {
        if (CoverActor.IsValid())
            DestroySnowCover();
        return;
    }
    UWorld* World = GetWorld();
    if (!World)
        return;
    const UWinterSettings* Config = Settings();
    const FTransform HiddenAtOrigin(FQuat::Identity, FVector(0.0, 0.0, 0.0), FVector(0.0001, 0.0001, 0.0001));

    // Built on first need, and again if the actor was destroyed elsewhere. When an asset fails to
    // load it returns without a cover, and the next update tries again.
    if (!CoverMesh.IsValid())
    {
        UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
        UMaterialInterface* Material =
            LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Materials/FX/M_FXParticle.M_FXParticle"));
        if (!Cube || !Material)
            return;
        AActor* Actor = World->SpawnActor<AActor>();
        if (!Actor)
            return;
        USceneComponent* Root = NewObject<USceneComponent>(Actor, FName(TEXT("Root")));
        Actor->SetRootComponent(Root);
        Root->RegisterComponent();
        UInstancedStaticMeshComponent* Mesh = NewObject<UInstancedStaticMeshComponent>(Actor, FName(TEXT("SnowCover")));
        Mesh->SetupAttachment(Root);
        Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Mesh->SetCastShadow(false);
        Mesh->SetStaticMesh(Cube);
        CoverMaterial = UMaterialInstanceDynamic::Create(Material, Mesh);
        Mesh->SetMaterial(0, CoverMaterial);
        Mesh->SetCullDistances(0, static_cast<int32>(std::lround(Config->SnowCoverDrawDistanceCm)));
        Mesh->SetNumCustomDataFloats(1);
        Mesh->RegisterComponent();
        // One instance for each piece in the same order, so instance N shows Pieces[N]. They start
        // too small to see, and the loop further down places those that carry snow.
        for (FRoadPiece& Piece : Pieces)
        {
            Mesh->AddInstance(HiddenAtOrigin);
            Piece.DrawnOpacity = -1.f;
        }
        CoverActor = Actor;
        CoverMesh = Mesh;
    }
    UInstancedStaticMeshComponent* Mesh = CoverMesh.Get();

    if (CoverMaterial)
    {
        float NightLight = 0.f;
        if (const ADayNightCycleManager* Clock = FindClock())
        {
            const float Hour = Clock->GetTimeOfDay();
            // 0 by day and 1 at night: it rises from 18:00 to 20:00 and falls from 6:00 to 7:30.
            // At 19:00 it is 0.5, which brings the glow from 0.9 down to 0.51.
            NightLight = Hour >= 12.f ? FMath::Clamp((Hour - 18.f) * 0.5f, 0.f, 1.f)
                                      : 1.f - FMath::Clamp((Hour - 6.f) * 2.f / 3.f, 0.f, 1.f);
        }
        CoverMaterial->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(0.92f, 0.95f, 1.0f, 1.0f));
        CoverMaterial->SetScalarParameterValue(FName(TEXT("Glow")), 0.9f - 0.78f * NightLight);
    }

    bool bChanged = false;
    for (int32 Index = 0; Index < Pieces.Num(); ++Index)
    {
        FRoadPiece& Piece = Pieces[Index];
        // Rounds the depth to steps of 0.05 so that slow melting does not touch the instances on
        // every update: 0.47 becomes 0.45 before the maximum opacity is applied. The steps also
        // make the exact comparison below meaningful.
        const float Opacity =
            Piece.SnowDepth < 0.03f ? 0.f : std::round(Piece.SnowDepth * 20.f) / 20.f * Config->SnowCoverMaxOpacity;
        if (Opacity == Piece.DrawnOpacity)
            continue;
        const bool bWasDrawn = Piece.DrawnOpacity > 0.f;
        Piece.DrawnOpacity = Opacity;
        bChanged = true;
        // Only a piece that was hidden or never drawn needs placing; a change between two visible
        // opacities leaves the transform alone. The engine's cube is 100 cm wide, so the sizes are
        // scaled by 0.01, giving a slab 2 cm thick centred 4 cm above the road.
        if (Opacity > 0.f && !bWasDrawn)
        {
            const FTransform Placed((Piece.End - Piece.Start).Rotation(), Piece.Middle + FVector(0.0, 0.0, 4.0),
                                    FVector(FMath::Max(Piece.LengthCm, 1.f) * 0.01, Piece.WidthCm * 0.01, 0.02));
            Mesh->UpdateInstanceTransform(Index, Placed, true);
        }
        Mesh->SetCustomDataValue(Index, 0, Opacity);
        // Shrinks the instance instead of removing it, because removal would shift the indices of
        // the others.
        if (Opacity <= 0.f)
            Mesh->UpdateInstanceTransform(
                Index, FTransform(FQuat::Identity, Piece.Middle, FVector(0.0001, 0.0001, 0.0001)), true);
    }
    // Done once after the loop, and only if something changed, rather than for each instance.
    if (bChanged)
        Mesh->MarkRenderStateDirty();
}

// Called by Tick after the stored season has been updated. Offers are withdrawn before the message
// is chosen, so that happens even without a player's message log.
void UWinterRoadSubsystem::AnnounceSeasonChange(EGameSeason From, EGameSeason To)
{
    const TCHAR* Message = nullptr;
    if (To == EGameSeason::Winter)
    {
        Message = TEXT("Winter's here -- snow is on the way. Gritters and snow ploughs can take winter contracts now.");
    }
    else
    {
        if (From == EGameSeason::Winter)
        {
            // Winter service offers nobody took go with the snow; contracts already taken stay.
            UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
            if (UFactoryContractSubsystem* Board =
                    Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            {
                // Ids are collected first because removing a contract changes the list being read.
                TArray<int32> Withdrawn;
                for (const FFactoryContract& Contract : Board->AvailableContracts)
                {
                    if (Contract.bIsServiceContract)
                        Withdrawn.Add(Contract.ContractId);
                }
                for (int32 ContractId : Withdrawn)
                    Board->RemoveAvailableContract(ContractId);
            }
        }
        switch (To)
        {
        case EGameSeason::Spring:
            Message = TEXT("Spring's here -- the thaw is in, and expect plenty of showers.");
            break;
        case EGameSeason::Summer:
            Message = TEXT("Summer's arrived -- long dry spells and warm days on the round.");
            break;
        case EGameSeason::Autumn:
            Message = TEXT("Autumn's here -- the trees are dropping their leaves. Road sweepers can clear them up for "
                           "green waste.");
            break;
        default:
            break;
        }
    }
    if (!Message)
        return;
    AKelpmoorPlayerController* Controller =
        Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Message, SeasonMessageColor);
}

FString UWinterRoadSubsystem::GetStatusLine() const
{
    return GetStatusLineOf(GetWorld());
}

// Works without a world or subsystem too: the totals stay zero and the season comes from the
// override or the spring default.
FString UWinterRoadSubsystem::GetStatusLineOf(UWorld* World)
{
    const UWinterRoadSubsystem* Winter = World ? World->GetSubsystem<UWinterRoadSubsystem>() : nullptr;
    double TotalKm = 0.0, SnowyKm = 0.0, GrittedKm = 0.0;
    int32 NumPieces = 0;
    bool bCover = false;
    if (Winter)
    {
        const double Now = Winter->GetGameHoursNow();
        NumPieces = Winter->Pieces.Num();
        for (const FRoadPiece& Piece : Winter->Pieces)
        {
            TotalKm += PieceKm(Piece);
            if (Piece.SnowDepth >= SnowyDepth)
                SnowyKm += PieceKm(Piece);
            if (Winter->IsTreated(Piece, Now))
                GrittedKm += PieceKm(Piece);
        }
        bCover = Winter->CoverActor.IsValid();
    }
    return FString::Printf(
        TEXT("Winter: season %s%s, %d road pieces (%.1f km), snowy %.1f km, gritted %.1f km, cover %s"),
        *GetSeasonName(GetSeasonOf(World)).ToString(), IsSeasonForced() ? TEXT(" (forced)") : TEXT(""), NumPieces,
        TotalKm, SnowyKm, GrittedKm, bCover ? TEXT("on") : TEXT("off"));
}

void UWinterRoadSubsystem::ConsoleAddSnow(const TArray<FString>& Words, UWorld* World)
{
    UWinterRoadSubsystem* Winter = World ? World->GetSubsystem<UWinterRoadSubsystem>() : nullptr;
    if (!Winter)
        return;
    // Adds 0.6 when no amount is given. A negative amount takes snow away, and text that is not a
    // number reads as 0 and changes nothing.
    float Amount = 0.6f;
    if (Words.Num() > 0)
        Amount = FCString::Atof(*Words[0]);
    Winter->EnsurePieces();
    for (FRoadPiece& Piece : Winter->Pieces)
        Piece.SnowDepth = FMath::Clamp(Piece.SnowDepth + Amount, 0.f, 1.f);
    // Must come before UpdateSnowCover, which would otherwise take the cover away instead of
    // drawing the new snow.
    if (Amount > 0.f)
        Winter->bAnySnow = true;
    Winter->UpdateSnowCover();
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Winter->GetStatusLine());
}

// Skips the season, the limits and the half-kilometre condition that Tick applies;
// OfferWinterContract may still decline when there is too little road.
void UWinterRoadSubsystem::ConsoleOfferContracts(const TArray<FString>& Words, UWorld* World)
{
    UWinterRoadSubsystem* Winter = World ? World->GetSubsystem<UWinterRoadSubsystem>() : nullptr;
    if (!Winter)
        return;
    Winter->EnsurePieces();
    Winter->OfferWinterContract(EVehicleType::Gritter);
    Winter->OfferWinterContract(EVehicleType::SnowPlough);
}

void UWinterRoadSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLineOf(World));
}

// Matches on the first letters, so "wi" is enough and "fa" also means autumn. No word, or one that
// matches nothing, such as a lone "s", returns to the calendar.
void UWinterRoadSubsystem::ConsoleSeasonSet(const TArray<FString>& Words, UWorld* World)
{
    const FString Word = Words.Num() > 0 ? Words[0].ToLower() : FString();
    int32 Season = -1;
    // "Auto" is the documented way back to the calendar, so it must not read as the "au" of autumn.
    if (Word.StartsWith(TEXT("auto")))
        Season = -1;
    else if (Word.StartsWith(TEXT("sp")))
        Season = static_cast<int32>(EGameSeason::Spring);
    else if (Word.StartsWith(TEXT("su")))
        Season = static_cast<int32>(EGameSeason::Summer);
    else if (Word.StartsWith(TEXT("au")) || Word.StartsWith(TEXT("fa")))
        Season = static_cast<int32>(EGameSeason::Autumn);
    else if (Word.StartsWith(TEXT("wi")))
        Season = static_cast<int32>(EGameSeason::Winter);
    SetSeasonOverride(Season);
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLineOf(World));
}

// Forces winter unless the first word is "0", which returns to the calendar. Tick then notices the
// change and announces it.
void UWinterRoadSubsystem::ConsoleSeasonWinter(const TArray<FString>& Words, UWorld* World)
{
    const bool bOff = Words.Num() > 0 && Words[0].Equals(TEXT("0"), ESearchCase::IgnoreCase);
    SetSeasonOverride(bOff ? -1 : static_cast<int32>(EGameSeason::Winter));
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLineOf(World));
}

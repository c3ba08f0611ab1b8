/*
 * Registers the co-op records for reflection and holds the rules for bounding driver states,
 * copying collected items, keeping chat history, reserving a place for a returning player and
 * packing career records. A career record travels from struct to JSON text to zlib data behind a
 * four-byte length, and Decode takes the same steps backwards, so Encode and Decode must change
 * together. A reconnect slot is made by MakeFor when a player leaves and checked later by Accepts,
 * with both times read from one clock. The helpers share no state beyond the records and arrays
 * handed to them.
 */
#include "Kelpmoor/Types/CoopRecords.h"

#include "Engine/Core/Compression.h"
#include "Engine/Object/Archive.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

KP_BEGIN_STRUCT(FKPTruckSnapshot)
    KP_PROPERTY(Location, Plain)
    KP_PROPERTY(Rotation, Plain)
    KP_PROPERTY(Velocity, Plain)
    KP_PROPERTY(ServerTime, Plain)
    KP_PROPERTY(Steer, Plain)
    KP_PROPERTY(Wheels, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCargoLoad)
    KP_PROPERTY(WasteType, Plain)
    KP_PROPERTY(WeightKg, Plain)
    KP_PROPERTY(SellValue, Plain)
    KP_PROPERTY(ContaminatedKg, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPDriverState)
    KP_PROPERTY(bValid, Plain)
    KP_PROPERTY(FuelLitres, Plain)
    KP_PROPERTY(Condition, Plain)
    KP_PROPERTY(DamageMinor, Plain)
    KP_PROPERTY(DamageModerate, Plain)
    KP_PROPERTY(DamageMajor, Plain)
    KP_PROPERTY(Tiredness, Plain)
    KP_PROPERTY(Experience, Plain)
    KP_PROPERTY(DayBestStreak, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPAwayMember)
    KP_PROPERTY(PlayerName, ReadOnly)
    KP_PROPERTY(JoinOrder, ReadOnly)
    KP_PROPERTY(CollectedKg, ReadOnly)
    KP_PROPERTY(EarnedUnits, ReadOnly)
    KP_PROPERTY(KeptUntilServerTime, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPDayTally)
    KP_PROPERTY(DayNumber, ReadOnly)
    KP_PROPERTY(Bins, ReadOnly)
    KP_PROPERTY(Kg, ReadOnly)
    KP_PROPERTY(EarnedUnits, ReadOnly)
    KP_PROPERTY(FinedUnits, ReadOnly)
    KP_PROPERTY(CostUnits, ReadOnly)
    KP_PROPERTY(BestStreak, ReadOnly)
KP_END_STRUCT()

FKPDriverState FKPDriverState::Bounded() const
{
    FKPDriverState Out;
    // One NaN or infinity among these floats discards the whole state and returns a default one.
    // The check has to come before the clamps, because std::clamp hands a NaN straight back.
    for (const float Value : {FuelLitres, Condition, DamageMinor, DamageModerate, DamageMajor, Tiredness, Experience})
    {
        if (!std::isfinite(Value)) return Out;
    }
    // The flag is carried over, not decided here: a finite value out of range is pulled in without
    // making the state invalid.
    Out.bValid = bValid;
    // No tank holds more than ten thousand litres, and no driver earns more than a billion points.
    Out.FuelLitres = std::clamp(FuelLitres, 0.0f, 10000.0f);
    // Condition and tiredness run from 0 to 100 while the damage values run from 0 to 1. A
    // condition of 130 becomes 100, and a damage of -0.2 becomes 0.
    Out.Condition = std::clamp(Condition, 0.0f, 100.0f);
    Out.DamageMinor = std::clamp(DamageMinor, 0.0f, 1.0f);
    Out.DamageModerate = std::clamp(DamageModerate, 0.0f, 1.0f);
    Out.DamageMajor = std::clamp(DamageMajor, 0.0f, 1.0f);
    Out.Tiredness = std::clamp(Tiredness, 0.0f, 100.0f);
    Out.Experience = std::clamp(Experience, 0.0f, 1.0e9f);
    Out.DayBestStreak = std::clamp(DayBestStreak, 0, 100000);
    return Out;
}

KP_BEGIN_STRUCT(FKPPendingPurchase)
    KP_PROPERTY(RequestId, ReadOnly)
    KP_PROPERTY(PlayerId, ReadOnly)
    KP_PROPERTY(PlayerName, ReadOnly)
    KP_PROPERTY(What, ReadOnly)
    KP_PROPERTY(CostUnits, ReadOnly)
    KP_PROPERTY(Category, Plain)
    KP_PROPERTY(TierIndex, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCollectedItem)
    KP_PROPERTY(Path, Plain)
    KP_PROPERTY(CollectorId, Plain)
    KP_PROPERTY(Fraction, Plain)
    KP_PROPERTY(Serial, Plain)
    KP_PROPERTY(bOneShot, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCollectedItemArray)
    KP_PROPERTY(Items, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPLedgerEntry)
    KP_PROPERTY(Sequence, ReadOnly)
    KP_PROPERTY(SessionSeconds, ReadOnly)
    KP_PROPERTY(PlayerName, ReadOnly)
    KP_PROPERTY(What, ReadOnly)
    KP_PROPERTY(AmountUnits, ReadOnly)
    KP_PROPERTY(BalanceAfterUnits, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPContribution)
    KP_PROPERTY(CollectedKg, ReadOnly)
    KP_PROPERTY(ItemsCollected, ReadOnly)
    KP_PROPERTY(Deliveries, ReadOnly)
    KP_PROPERTY(EarnedUnits, ReadOnly)
    KP_PROPERTY(SpentUnits, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPSessionSettings)
    KP_PROPERTY(SessionName, ReadOnly)
    KP_PROPERTY(bPublic, ReadOnly)
    KP_PROPERTY(InviteCode, ReadOnly)
    KP_PROPERTY(MaxPlayers, ReadOnly)
    KP_PROPERTY(Area, ReadOnly)
    KP_PROPERTY(SpendingMode, ReadOnly)
    KP_PROPERTY(bSoftPlayerCollisions, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCrewJob)
    KP_PROPERTY(JobId, ReadOnly)
    KP_PROPERTY(Title, ReadOnly)
    KP_PROPERTY(TargetKg, ReadOnly)
    KP_PROPERTY(ProgressKg, ReadOnly)
    KP_PROPERTY(RewardUnits, ReadOnly)
    KP_PROPERTY(bComplete, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPMapPing)
    KP_PROPERTY(Location, ReadOnly)
    KP_PROPERTY(PlayerName, ReadOnly)
    KP_PROPERTY(ExpiresAtServerTime, ReadOnly)
    KP_PROPERTY(PingId, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPChatLine)
    KP_PROPERTY(LineId, ReadOnly)
    KP_PROPERTY(Kind, ReadOnly)
    KP_PROPERTY(SenderName, ReadOnly)
    KP_PROPERTY(SenderId, ReadOnly)
    KP_PROPERTY(Text, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPSessionListing)
    KP_PROPERTY(SessionId, ReadOnly)
    KP_PROPERTY(Name, ReadOnly)
    KP_PROPERTY(HostName, ReadOnly)
    KP_PROPERTY(Players, ReadOnly)
    KP_PROPERTY(MaxPlayers, ReadOnly)
    KP_PROPERTY(Area, ReadOnly)
    KP_PROPERTY(CompatId, ReadOnly)
    KP_PROPERTY(Address, ReadOnly)
    KP_PROPERTY(bPublic, ReadOnly)
    KP_PROPERTY(RunningSeconds, ReadOnly)
    KP_PROPERTY(LastHeartbeatUnix, ReadOnly)
    KP_PROPERTY(GameId, ReadOnly)
    KP_PROPERTY(bPlayerHosted, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCareerBlob)
    KP_PROPERTY(System, Plain)
    KP_PROPERTY(Version, Plain)
    KP_PROPERTY(Bytes, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FKPCrewVehicle)
    KP_PROPERTY(Id, ReadOnly)
    KP_PROPERTY(VehicleType, ReadOnly)
    KP_PROPERTY(Name, ReadOnly)
    KP_PROPERTY(PricePaidUnits, ReadOnly)
    KP_PROPERTY(BoughtBy, ReadOnly)
    KP_PROPERTY(DriverPlayerId, ReadOnly)
KP_END_STRUCT()

EKPChatDisplayMode KPChatDisplayModeFromStored(int32 Stored)
{
    // Negative numbers give the mode with value 0 and anything too large gives Hidden. Hidden must
    // therefore keep the highest value, or modes numbered after it would load as Hidden.
    return static_cast<EKPChatDisplayMode>(std::clamp(Stored, 0, static_cast<int32>(EKPChatDisplayMode::Hidden)));
}

// The base is default-constructed instead of copied, so the copy does not take over the source's
// replication ids. A new field has to be added both here and in operator=, or copies will silently
// lose it.
FKPCollectedItem::FKPCollectedItem(const FKPCollectedItem& Other)
    : FFastArraySerializerItem(), Path(Other.Path), CollectorId(Other.CollectorId), Fraction(Other.Fraction), Serial(Other.Serial),
      bOneShot(Other.bOneShot)
{
}

FKPCollectedItem& FKPCollectedItem::operator=(const FKPCollectedItem& Other)
{
    // Assignment clears the ids as well, so the item keeps neither its own old identity nor the
    // source's; two items with one id could not be told apart in replication. Even assigning an
    // item to itself resets them.
    ReplicationID = -1;
    ReplicationKey = -1;
    MostRecentArrayReplicationKey = -1;
    Path = Other.Path;
    CollectorId = Other.CollectorId;
    Fraction = Other.Fraction;
    Serial = Other.Serial;
    bOneShot = Other.bOneShot;
    return *this;
}

FKPChatHistoryEntry FKPChatHistoryEntry::FromLine(const FKPChatLine& Line, const FString& FilteredText,
    double ReceivedAt)
{
    FKPChatHistoryEntry Entry;
    Entry.LineId = Line.LineId;
    Entry.Kind = Line.Kind;
    Entry.SenderName = Line.SenderName;
    Entry.SenderId = Line.SenderId;
    // The line's own text is kept beside the filtered one, so the choice between them can be made
    // when the entry is shown.
    Entry.Text = Line.Text;
    Entry.FilteredText = FilteredText;
    Entry.ReceivedAt = ReceivedAt;
    return Entry;
}

int32 FKPChatHistoryEntry::GetHistoryLimit(int32 ChatHistoryLines)
{
    // The setting can lengthen the history but not cut it below the minimum.
    return std::max(ChatHistoryLines, MinimumHistoryLimit);
}

void FKPChatHistoryEntry::AppendToHistory(TArray<FKPChatHistoryEntry>& History, FKPChatHistoryEntry Entry, int32 Limit)
{
    // Room for the new entry is made before it is added, so the history ends at Limit at most.
    // With a Limit of 100 and 100 entries, Keep is 99, one entry goes and the add brings it back
    // to 100. A Limit of 0 or less counts as 1 and leaves just the new entry.
    const int32 Keep = std::max(Limit, 1) - 1;
    if (History.Num() > Keep)
    {
        History.RemoveAt(0, History.Num() - Keep);
    }
    History.Add(MoveTemp(Entry));
}

TOptional<FKPReconnectSlot> FKPReconnectSlot::MakeFor(const FString& PlayerId, const FString& Token,
    double LeaveTime, double ReconnectWindowSeconds)
{
    // A window of zero or less turns reservations off, and a player without an id gets none; the
    // caller sees an empty optional in both cases.
    if (ReconnectWindowSeconds <= 0.0 || PlayerId.IsEmpty())
    {
        return {};
    }
    FKPReconnectSlot Reservation;
    Reservation.PlayerId = PlayerId;
    Reservation.Token = Token;
    // Stored as a moment on LeaveTime's clock: leaving at 100 with a window of 60 gives 160.
    Reservation.ExpiresAt = LeaveTime + ReconnectWindowSeconds;
    return Reservation;
}

bool FKPReconnectSlot::Accepts(const FString& JoinToken, double Now) const
{
    // The end is exclusive, so a slot that expires at 160 is refused at exactly 160. The test for
    // an empty token matters because MakeFor stores whatever token it gets, and two empty strings
    // would otherwise match.
    return Now < ExpiresAt && !JoinToken.IsEmpty() && JoinToken.Equals(Token, ESearchCase::CaseSensitive);
}

bool FKPCareerBlob::Encode(const UStruct* Struct, const void* Record, TArray<uint8>& OutBytes)
{
    // Cleared before any check, so each failing return leaves the output empty and not holding an
    // earlier record's bytes.
    OutBytes.Reset();
    if (!Struct || !Record)
    {
        return false;
    }
    std::string Plain;
    FRecordArchive::WriteJson(Struct, Record, Plain);
    // The limit applies to the text before compression and is the one Decode checks, so a record
    // too long to be read back is refused here.
    if (Plain.empty() || Plain.size() > static_cast<size_t>(MaxUncompressedBytes))
    {
        return false;
    }
    TArray<uint8> Packed;
    if (!FCompression::CompressMemory(FCompression::Zlib(), Packed, Plain.data(), static_cast<int64>(Plain.size())))
    {
        return false;
    }
    const uint32 Length = static_cast<uint32>(Plain.size());
    OutBytes.Reserve(4 + Packed.Num());
    // Writes the length lowest byte first whatever the machine's own byte order. A length of 300
    // is stored as the bytes 44, 1, 0, 0.
    for (int32 Shift = 0; Shift < 32; Shift += 8)
    {
        OutBytes.Add(static_cast<uint8>((Length >> Shift) & 0xff));
    }
    OutBytes.Append(Packed);
    return true;
}

bool FKPCareerBlob::Decode(const UStruct* Struct, void* Record, const TArray<uint8>& Bytes)
{
    if (!Struct || !Record || Bytes.Num() <= 3)
    {
        return false;
    }
    // Each byte is widened to unsigned before shifting, because shifting a byte of 128 or more by
    // 24 would overflow a signed int. A length with its top bit set turns negative in the cast and
    // is caught by the range check below.
    const int32 Length = static_cast<int32>(static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) |
                                            (static_cast<uint32>(Bytes[2]) << 16) | (static_cast<uint32>(Bytes[3]) << 24));
    // Checked before the buffer is allocated, so a damaged length can't ask for a huge amount of
    // memory. Exactly four bytes means a length with no data behind it.
    if (Length < 1 || Length > MaxUncompressedBytes || Bytes.Num() <= 4)
    {
        return false;
    }
    std::string Plain(static_cast<size_t>(Length), '\0');
    if (!FCompression::UncompressMemory(FCompression::Zlib(), Plain.data(), Length, Bytes.GetData() + 4, Bytes.Num() - 4))
    {
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next check catches.
    const FRecordArchive::FJson Json = FRecordArchive::FJson::parse(Plain, nullptr, false);
    // A bare number or an array is valid JSON too, but has no named fields to fill a struct from.
    if (Json.is_discarded() || !Json.is_object())
    {
        return false;
    }
    // Record is first written to here, so each earlier failure leaves the caller's struct as it
    // was.
    return FRecordArchive::FromJson(Struct, Record, Json);
}

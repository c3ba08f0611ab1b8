#pragma once
// The seats this PC's games hold in crew sessions, kept on disk so that a game started again after a crash
// takes back its own: Saved/Config/CrewSeat.ini, one section a seat ("[Seat.1]" ...), readable by the user
// only. Several copies of the game may share the Saved folder: each seat is keyed by the session's address
// and the player id the host knows, carries its own expiry, and names the process that holds it now, so
// one copy never takes (or overwrites) another's. The file is read afresh and written whole each time; the
// token in it is never logged.
#include "Engine/Core/Array.h"
#include "Engine/Core/Templates.h"
#include "Engine/Core/String.h"

#include <functional>

struct FKPKeptSeat
{
    FString Address;   // "host:port"
    FString PlayerId;  // the id the host knows the member by
    FString Name;      // the name this game joined under
    FString Token;     // the host's reconnect token
    FString InviteCode;
    int64 Until = 0;   // Unix seconds; a seat at or past it is gone
    int64 HolderPid = 0; // the game process that holds it (0: none)
};

class FKPCrewSeats
{
public:
    // Saved/Config/CrewSeat.ini.
    static FString GetPath();
    // The live seats on disk (expired ones and ones without an address or token left out), in file order.
    static TArray<FKPKeptSeat> Load(int64 Now);
    // Keeps Seat in place of the one of the same address and player id; expired seats go. The file is
    // written user-only. False when it could not be written.
    static bool Keep(const FKPKeptSeat& Seat, int64 Now);
    // Drops the seat of that address and player id (the session is over for it). False on a write failure.
    static bool Forget(const FString& Address, const FString& PlayerId, int64 Now);

    // Whether a process id names a game running now (another copy of this one).
    using FIsRunning = std::function<bool(int64 Pid)>;
    static bool IsProcessRunning(int64 Pid);
    // The seat a game takes among Seats: at Address (any address when empty), not held by another running
    // game. A seat of this game's player id comes first, then one of its name; when neither is there and the
    // id was not given for this run (bExplicitId), the newest free seat (a game started again after a crash
    // need not say who it was). Unset when none fits.
    static TOptional<FKPKeptSeat> Choose(const TArray<FKPKeptSeat>& Seats, const FString& Address, const FString& PlayerId,
                                         const FString& Name, bool bExplicitId, int64 OwnPid, const FIsRunning& IsRunning);

private:
    static bool Write(const TArray<FKPKeptSeat>& Seats);
};

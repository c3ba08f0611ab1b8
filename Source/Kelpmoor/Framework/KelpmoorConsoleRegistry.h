#pragma once
// The game's developer console: every command name with its help text bound to its owner's handler, and
// the game's console variables, registered once at program start (before any level loads).
#include "Engine/Core/CoreMinimal.h"

class UWorld;

// How the console calls a command's handler.
enum class EKelpmoorConsoleHandlerKind : uint8
{
    WorldAndWords, // the words typed after the name and the console's world
    WorldOnly,     // the world; words after the name are ignored
    WordsOnly,     // the words; no world needed
};

using FKelpmoorConsoleWorldAndWordsFn = void (*)(const TArray<FString>& Words, UWorld* World);
using FKelpmoorConsoleWorldFn = void (*)(UWorld* World);
using FKelpmoorConsoleWordsFn = void (*)(const TArray<FString>& Words);

// One registration: name, help text as shown by the console, and the owner's handler of the row's kind.
// A row without a handler answers "<name>: not available yet" until its owner is built.
struct FKelpmoorConsoleCommandRow
{
    const TCHAR* Name = nullptr;
    const TCHAR* Help = nullptr;
    EKelpmoorConsoleHandlerKind Kind = EKelpmoorConsoleHandlerKind::WorldAndWords;
    FKelpmoorConsoleWorldAndWordsFn WorldAndWordsHandler = nullptr;
    FKelpmoorConsoleWorldFn WorldHandler = nullptr;
    FKelpmoorConsoleWordsFn WordsHandler = nullptr;

    bool IsBound() const { return WorldAndWordsHandler || WorldHandler || WordsHandler; }
};

class FKelpmoorConsoleRegistry
{
public:
    // The console variables (32-bit integers, default 0), read by their owners through the console manager.
    static constexpr const TCHAR* TrafficDebugStuck = TEXT("Traffic.DebugStuck");
    static constexpr const TCHAR* DamageShow = TEXT("Damage.Show");
    static constexpr const TCHAR* VehicleShowCollisionDebug = TEXT("Kelpmoor.Vehicle.ShowCollisionDebug");

    // Every command row, in registration order (owners in subsystem order, as listed for the console).
    static const TArray<FKelpmoorConsoleCommandRow>& GetCommandRows();

    // Registers every command and variable not registered yet; runs from a static initialiser at start-up.
    static void RegisterAll();
    // Releases the registrations (program exit, or a test that re-registers).
    static void UnregisterAll();

    // The integer value of one of the game's variables now (0 when it is not registered).
    static int32 GetInt(const TCHAR* VariableName);
};

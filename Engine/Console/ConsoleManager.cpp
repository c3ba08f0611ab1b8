/*
 * Keeps every console command and variable in one name table and runs typed lines against it.
 * Registration wraps a handler or a value in an object that the table owns and hands back a plain
 * pointer, or null when the name is refused. A typed line is split into words, the first is looked
 * up among the objects the user may see, and the rest become a command's arguments or a variable's
 * new text. Variables are set through text, parsed by rules chosen by their type. The auto objects
 * at the end tie a registration to their own lifetime.
 */
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"

#include <algorithm>
#include <memory>

DEFINE_LOG_CATEGORY(LogConsoleResponse);

namespace {
// Registration can run from static initialisers in other files, before LogConsoleResponse exists:
// warnings at that time go through the category's name.
void WarnRegistration(const FString& Message)
{
    FLog::Write(FString(TEXT("LogConsoleManager")), ELogVerbosity::Warning, Message);
}

// Turns typed text into an integer in three tries: the on/off words, a plain integer, then a float
// with no fraction. The bool variables parse through here too, so both types accept the same
// spellings.
bool ParseInt(const FString& Text, int32& Out)
{
    // "True", "ON": typed and written in any case.
    for (const TCHAR* Word : {TEXT("true"), TEXT("on"), TEXT("yes")})
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            Out = 1;
            return true;
        }
    for (const TCHAR* Word : {TEXT("false"), TEXT("off"), TEXT("no")})
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            Out = 0;
            return true;
        }
    if (LexTryParseString(Out, *Text))
        return true;
    // "2.0" typed for an integer variable: accept whole numbers only.
    float AsFloat = 0.f;
    // (Checked against the int32 range first: converting a larger float is undefined.)
    if (LexTryParseString(AsFloat, *Text) && AsFloat >= -2147483648.f && AsFloat < 2147483648.f &&
        AsFloat == static_cast<float>(static_cast<int32>(AsFloat)))
    {
        // "2.0" passes because 2.0 cast to 2 and back is still 2.0; "2.5" casts to 2, comes back
        // as 2.0 and is refused. The upper bound is exclusive because 2147483648 is one more than
        // an int32 holds.
        Out = static_cast<int32>(AsFloat);
        return true;
    }
    return false;
}

// The value as stored; both owned and referenced variables keep it in their own type.
template <typename T> struct TValueTraits;

template <> struct TValueTraits<int32>
{
    static bool Parse(const FString& Text, int32& Out) { return ParseInt(Text, Out); }
    static int32 ToInt(int32 V) { return V; }
    static float ToFloat(int32 V) { return static_cast<float>(V); }
    static FString ToString(int32 V) { return FString::FromInt(V); }
};

// Any whole number but zero is true, so "on", "1" and "2" all set it, while "0.5" is refused by
// ParseInt rather than rounded. It prints as 1 or 0, the same text that
// IConsoleVariable::Set(bool) sends in.
template <> struct TValueTraits<bool>
{
    static bool Parse(const FString& Text, bool& Out)
    {
        int32 Value = 0;
        if (!ParseInt(Text, Value))
            return false;
        Out = Value != 0;
        return true;
    }
    static int32 ToInt(bool V) { return V ? 1 : 0; }
    static float ToFloat(bool V) { return V ? 1.f : 0.f; }
    static FString ToString(bool V) { return V ? TEXT("1") : TEXT("0"); }
};

template <> struct TValueTraits<float>
{
    static bool Parse(const FString& Text, float& Out) { return LexTryParseString(Out, *Text); }
    // The cast drops the fraction toward zero: 2.9 reads as 2 and -2.9 as -2. GetBool is built on
    // GetInt, so a float variable holding 0.5 reads as false.
    static int32 ToInt(float V) { return static_cast<int32>(V); }
    static float ToFloat(float V) { return V; }
    static FString ToString(float V) { return FString::SanitizeFloat(V); }
};

template <> struct TValueTraits<FString>
{
    // Takes any text, the empty one included, so a string variable never refuses a set for its
    // content.
    static bool Parse(const FString& Text, FString& Out)
    {
        Out = Text;
        return true;
    }
    static int32 ToInt(const FString& V) { return FCString::Atoi(*V); }
    static float ToFloat(const FString& V) { return FCString::Atof(*V); }
    static FString ToString(const FString& V) { return V; }
};

// The part that variables and commands share, held by each as a member. The help is copied, so the
// caller's text need not outlive the registration, and a null help becomes an empty string.
class FConsoleObjectBase
{
public:
    FConsoleObjectBase(const TCHAR* InHelp, uint32 InFlags) : Help(InHelp ? InHelp : TEXT("")), Flags(InFlags) {}
    FString Help;
    uint32 Flags = 0;
};

// One variable of type T. Reads and writes go through Storage, which points either at the caller's
// variable or at Owned inside this same object. A copy of the object would therefore still point
// at the first one's Owned; the manager creates each in place and shares it by pointer instead.
template <typename T> class TConsoleVariable final : public IConsoleVariable
{
public:
    // The setter bits are masked off so that GetFlags reports properties only: 0x04000001 (set by
    // code, cheat) is kept as 0x00000001. With a reference given, Owned merely holds a copy of the
    // starting value.
    TConsoleVariable(T* InRef, const T& Default, const TCHAR* InHelp, uint32 InFlags)
        : Base(InHelp, InFlags & ~ECVF_SetByMask), Owned(Default), Storage(InRef ? InRef : &Owned)
    {
    }

    const TCHAR* GetHelp() const override { return *Base.Help; }
    void SetHelp(const TCHAR* InHelp) override { Base.Help = InHelp ? InHelp : TEXT(""); }
    uint32 GetFlags() const override { return Base.Flags; }
    IConsoleVariable* AsVariable() override { return this; }

    // The origin of the set is checked first, then the text is parsed, then the value is stored
    // and the callback told. A failure at either of the first two steps leaves the value alone and
    // calls nobody.
    bool Set(const TCHAR* Value, EConsoleVariableFlags SetBy) override
    {
        // The origin is a number in the top byte, not a set of separate bits, so it must be masked
        // and compared as a whole: 0x05000000 shares bits with 0x04000000 and 0x01000000.
        if ((SetBy & ECVF_SetByMask) == ECVF_SetByConsole)
        {
            // Asked at each set, not remembered at registration, so SetCheatsAllowed takes effect
            // at once.
            if ((Base.Flags & ECVF_Cheat) && !IConsoleManager::Get().AreCheatsAllowed())
                return false;
            if (Base.Flags & ECVF_ReadOnly)
                return false;
        }
        // Parsed into a temporary so that a parse that fails halfway cannot disturb the live
        // value.
        T Parsed{};
        if (!TValueTraits<T>::Parse(FString(Value ? Value : TEXT("")).TrimStartAndEnd(), Parsed))
            return false;
        *Storage = Parsed;
        // Runs after the store, so a callback that reads the variable sees the new value. It runs
        // on every successful set, even when the new value equals the old one.
        OnChanged.ExecuteIfBound(this);
        return true;
    }
    // The getters read through Storage each time, so a change the owner makes directly to a
    // referenced variable shows here without Set, and without the callback.
    int32 GetInt() const override { return TValueTraits<T>::ToInt(*Storage); }
    float GetFloat() const override { return TValueTraits<T>::ToFloat(*Storage); }
    FString GetString() const override { return TValueTraits<T>::ToString(*Storage); }
    void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override { OnChanged = Callback; }

private:
    FConsoleObjectBase Base;
    T Owned;
    T* Storage;
    FConsoleVariableDelegate OnChanged;
};

// One handler of the four kinds; the others stay unbound.
class FConsoleCommand final : public IConsoleCommand
{
public:
    FConsoleCommand(const TCHAR* InHelp, uint32 InFlags) : Base(InHelp, InFlags) {}

    const TCHAR* GetHelp() const override { return *Base.Help; }
    void SetHelp(const TCHAR* InHelp) override { Base.Help = InHelp ? InHelp : TEXT(""); }
    uint32 GetFlags() const override { return Base.Flags; }
    IConsoleCommand* AsCommand() override { return this; }

    // Calls the first bound handler in this order. The result tells whether a handler ran, not
    // whether the command achieved anything.
    bool Execute(const TArray<FString>& Args, UWorld* World) override
    {
        if (Plain.IsBound())
            return Plain.ExecuteIfBound();
        if (WithArgs.IsBound())
            return WithArgs.ExecuteIfBound(Args);
        if (WithWorld.IsBound())
            return WithWorld.ExecuteIfBound(World);
        return WithWorldAndArgs.ExecuteIfBound(Args, World);
    }

    FConsoleObjectBase Base;
    FConsoleCommandDelegate Plain;
    FConsoleCommandWithArgsDelegate WithArgs;
    FConsoleCommandWithWorldDelegate WithWorld;
    FConsoleCommandWithWorldAndArgsDelegate WithWorldAndArgs;
};

// The one implementation behind IConsoleManager::Get. The table holds the shared pointers that own
// the objects; callers get raw pointers, which stay good until the object is unregistered.
class FConsoleManager final : public IConsoleManager
{
public:
    FConsoleManager()
    {
#if !defined(NDEBUG) || defined(KP_ALLOW_CHEATS)
        // Other builds keep the member's default of false, which hides cheat objects from the
        // user.
        bCheatsAllowed = true;
#endif
    }

    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 Default, const TCHAR* Help,
                                              uint32 Flags) override
    {
        // A null reference makes the variable keep its value in its own Owned field; the three
        // overloads below do the same for their types.
        return AddVariable<int32>(Name, nullptr, Default, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float Default, const TCHAR* Help,
                                              uint32 Flags) override
    {
        return AddVariable<float>(Name, nullptr, Default, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool Default, const TCHAR* Help, uint32 Flags) override
    {
        return AddVariable<bool>(Name, nullptr, Default, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& Default, const TCHAR* Help,
                                              uint32 Flags) override
    {
        return AddVariable<FString>(Name, nullptr, Default, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& Ref, const TCHAR* Help,
                                                 uint32 Flags) override
    {
        // The reference is passed twice, as the storage and as the starting value, so registering
        // leaves the caller's current value as it is.
        return AddVariable<int32>(Name, &Ref, Ref, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& Ref, const TCHAR* Help,
                                                 uint32 Flags) override
    {
        return AddVariable<float>(Name, &Ref, Ref, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& Ref, const TCHAR* Help, uint32 Flags) override
    {
        return AddVariable<bool>(Name, &Ref, Ref, Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& Ref, const TCHAR* Help,
                                                 uint32 Flags) override
    {
        return AddVariable<FString>(Name, &Ref, Ref, Help, Flags);
    }

    IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                            const FConsoleCommandDelegate& Command, uint32 Flags) override
    {
        // AddCommand makes the command with no handler, and each overload then fills the one slot
        // that matches its delegate type. A refused name gives null, which is passed on to the
        // caller.
        FConsoleCommand* Cmd = AddCommand(Name, Help, Flags);
        if (Cmd)
            Cmd->Plain = Command;
        return Cmd;
    }
    IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                            const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
    {
        FConsoleCommand* Cmd = AddCommand(Name, Help, Flags);
        if (Cmd)
            Cmd->WithArgs = Command;
        return Cmd;
    }
    IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                            const FConsoleCommandWithWorldDelegate& Command, uint32 Flags) override
    {
        FConsoleCommand* Cmd = AddCommand(Name, Help, Flags);
        if (Cmd)
            Cmd->WithWorld = Command;
        return Cmd;
    }
    IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                            const FConsoleCommandWithWorldAndArgsDelegate& Command,
                                            uint32 Flags) override
    {
        FConsoleCommand* Cmd = AddCommand(Name, Help, Flags);
        if (Cmd)
            Cmd->WithWorldAndArgs = Command;
        return Cmd;
    }

    void UnregisterConsoleObject(IConsoleObject* Object, bool) override
    {
        if (!Object)
            return;
        // The table is keyed by name and the caller has only a pointer, so each entry is compared
        // in turn. Stopping at the match is enough, since registration enters each object once.
        for (auto It = Objects.CreateIterator(); It; ++It)
        {
            if (It->Value.Object.get() == Object)
            {
                It.RemoveCurrent();
                return;
            }
        }
    }
    void UnregisterConsoleObject(const TCHAR* Name, bool) override
    {
        Objects.Remove(FString(Name));
    }

    IConsoleObject* FindConsoleObject(const TCHAR* Name) const override
    {
        // Looked up through a kept key, so the game's per-frame reads of a variable make no string.
        thread_local FString Key;
        // A null name becomes the empty one, which CheckFreeName never lets into the table, so the
        // lookup gives null. Each thread has its own key, so lookups do not overwrite each other's
        // text.
        Key.Std().assign(Name ? Name : "");
        const FEntry* Entry = Objects.Find(Key);
        return Entry ? Entry->Object.get() : nullptr;
    }
    // Null also when the name belongs to a command, so a caller need not check the kind itself.
    IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const override
    {
        IConsoleObject* Object = FindConsoleObject(Name);
        return Object ? Object->AsVariable() : nullptr;
    }
    IConsoleCommand* FindConsoleCommand(const TCHAR* Name) const override
    {
        IConsoleObject* Object = FindConsoleObject(Name);
        return Object ? Object->AsCommand() : nullptr;
    }

    void ForEachConsoleObjectThatStartsWith(const TFunction<void(const TCHAR*, IConsoleObject*)>& Visitor,
                                            const TCHAR* Prefix) const override
    {
        // Copies, so a visitor may unregister what it visits (or anything else) as it goes.
        for (const FEntry& Entry : SortedVisible(Prefix))
            Visitor(*Entry.Name, Entry.Object.get());
    }

    // Names and help are copied into the result, so it stays valid after the objects are
    // unregistered.
    TArray<TPair<FString, FString>> ListCommands(const TCHAR* Prefix) const override
    {
        TArray<TPair<FString, FString>> Result;
        for (const FEntry& Entry : SortedVisible(Prefix))
            Result.Add(TPair<FString, FString>{Entry.Name, FString(Entry.Object->GetHelp())});
        return Result;
    }

    // True means that something answered to the name, not that the line succeeded: a read-only
    // variable or a value that does not parse is reported in the log and still returns true.
    bool ProcessUserConsoleInput(const TCHAR* Input, UWorld* World) override
    {
        const FString Line = FString(Input ? Input : TEXT("")).TrimStartAndEnd();
        if (Line.IsEmpty())
            return false;
        TArray<FString> Words = SplitConsoleWords(Line);
        if (Words.Num() == 0)
            return false;
        const FString Name = Words[0];
        Words.RemoveAt(0);

        // A hidden cheat object gets the same answer as an unknown name, so its existence is not
        // given away. A hit also means that the second lookup by this name, just below, finds its
        // entry, as nothing changes the table in between.
        IConsoleObject* Object = FindVisible(Name);
        if (!Object)
        {
            if (RunBuiltIn(Name, Words))
                return true;
            UE_LOG(LogConsoleResponse, Warning, TEXT("Command not recognized: %s"), *Line);
            return false;
        }
        // Held (and the name copied) for the whole call: a handler or change callback may register or
        // unregister console objects, which moves or deletes the entries.
        const FEntry Held = *Objects.Find(Name);
        if (IConsoleCommand* Command = Object->AsCommand())
        {
            // The handler's result is dropped: a line that reached its command counts as handled.
            Command->Execute(Words, World);
            return true;
        }
        // The table holds only variables and commands, so what is not a command is a variable and
        // the pointer needs no null check.
        IConsoleVariable* Variable = Object->AsVariable();
        const FString& ShownName = Held.Name;
        if (Words.Num() == 0)
        {
            UE_LOG(LogConsoleResponse, Display, TEXT("%s = \"%s\""), *ShownName, *Variable->GetString());
            return true;
        }
        // Set would refuse this as well, but only with a plain false; checking here lets the user
        // read the true reason instead of "not a valid value".
        if (Variable->TestFlags(ECVF_ReadOnly))
        {
            UE_LOG(LogConsoleResponse, Warning, TEXT("%s is read only"), *ShownName);
            return true;
        }
        // The rest of the line is the value (a string variable may hold spaces).
        const FString Value = FString::Join(Words, TEXT(" "));
        // Passing the console as the origin is what turns on the cheat and read-only checks in
        // Set. The value was rebuilt from split words, so quotes are gone and a run of spaces
        // between unquoted words has become one.
        if (!Variable->Set(*Value, ECVF_SetByConsole))
        {
            UE_LOG(LogConsoleResponse, Warning, TEXT("%s: \"%s\" is not a valid value; it stays \"%s\""), *ShownName,
                   *Value, *Variable->GetString());
            return true;
        }
        // Prints the value as stored, not as typed: an integer variable given "on" is shown as
        // "1".
        UE_LOG(LogConsoleResponse, Display, TEXT("%s = \"%s\""), *ShownName, *Variable->GetString());
        return true;
    }

    bool AreCheatsAllowed() const override
    {
        return bCheatsAllowed;
    }
    void SetCheatsAllowed(bool bAllowed) override
    {
        bCheatsAllowed = bAllowed;
    }

private:
    // Name keeps the spelling used at registration, for display, whatever case the user types. The
    // shared pointer lets a copied entry keep its object alive after the table has dropped it,
    // which ProcessUserConsoleInput and SortedVisible rely on.
    struct FEntry
    {
        FString Name;
        std::shared_ptr<IConsoleObject> Object;
    };

    bool CheckFreeName(const TCHAR* Name) const
    {
        if (!Name || !*Name)
        {
            WarnRegistration(TEXT("A console object needs a name"));
            return false;
        }
        // The first registration wins. The later caller gets null, so an auto object built on it
        // has no target and does not remove the first one's entry when it is destroyed.
        if (Objects.Contains(FString(Name)))
        {
            WarnRegistration(FString::Printf(
                TEXT("Console name %s is already registered; the later registration is ignored"), Name));
            return false;
        }
        return true;
    }

    // Shared by all the variable overloads. They name T themselves, because a null Ref gives the
    // compiler nothing to deduce it from.
    template <typename T>
    IConsoleVariable* AddVariable(const TCHAR* Name, T* Ref, const T& Default, const TCHAR* Help, uint32 Flags)
    {
        if (!CheckFreeName(Name))
            return nullptr;
        auto Variable = std::make_shared<TConsoleVariable<T>>(Ref, Default, Help, Flags);
        // Taken before the move into the table, which leaves the local pointer empty.
        IConsoleVariable* Result = Variable.get();
        Objects.Add(FString(Name), FEntry{FString(Name), MoveTemp(Variable)});
        return Result;
    }

    // Returns the concrete class, not the interface, so that the caller can reach the handler
    // slots.
    FConsoleCommand* AddCommand(const TCHAR* Name, const TCHAR* Help, uint32 Flags)
    {
        if (!CheckFreeName(Name))
            return nullptr;
        auto Command = std::make_shared<FConsoleCommand>(Help, Flags);
        FConsoleCommand* Result = Command.get();
        Objects.Add(FString(Name), FEntry{FString(Name), MoveTemp(Command)});
        return Result;
    }

    // The single rule for what the user sees, shared by typed lines and listings.
    // FindConsoleObject does not ask it, so code still finds cheat objects.
    bool IsVisible(const IConsoleObject* Object) const
    {
        return bCheatsAllowed || !(Object->GetFlags() & ECVF_Cheat);
    }

    IConsoleObject* FindVisible(const FString& Name) const
    {
        const FEntry* Entry = Objects.Find(Name);
        return Entry && IsVisible(Entry->Object.get()) ? Entry->Object.get() : nullptr;
    }

    // Returns copies of the matching entries, each sharing ownership of its object, so the table
    // may change while a caller walks the result. A null or empty prefix matches every name.
    TArray<FEntry> SortedVisible(const TCHAR* Prefix) const
    {
        const FString PrefixText(Prefix ? Prefix : TEXT(""));
        TArray<FEntry> Result;
        for (const auto& Pair : Objects)
        {
            if (IsVisible(Pair.Value.Object.get()) && Pair.Value.Name.StartsWith(PrefixText))
                Result.Add(Pair.Value);
        }
        // Sorted here because the map's own order is not alphabetical. Case counts only as a
        // tie-break, so capitals do not form a block of their own ahead of small letters.
        std::sort(Result.begin(), Result.end(), [](const FEntry& A, const FEntry& B) {
            const int32 Order = A.Name.Compare(B.Name, ESearchCase::IgnoreCase);
            return Order != 0 ? Order < 0 : A.Name.Compare(B.Name, ESearchCase::CaseSensitive) < 0;
        });
        return Result;
    }

    // The console's own commands; a registered object of the same name wins.
    bool RunBuiltIn(const FString& Name, const TArray<FString>& Words)
    {
        if (Name.Equals(TEXT("help"), ESearchCase::IgnoreCase))
        {
            // "help Weather" lists only the names that start with Weather; further words are
            // ignored. The line about help and quit is printed by hand after the list, as the
            // built-in commands are not in the table.
            const FString Prefix = Words.Num() > 0 ? Words[0] : FString();
            UE_LOG(LogConsoleResponse, Display, TEXT("Console commands and variables:"));
            for (const auto& Pair : ListCommands(*Prefix))
                UE_LOG(LogConsoleResponse, Display, TEXT("  %s - %s"), *Pair.Key, *Pair.Value);
            UE_LOG(LogConsoleResponse, Display,
                   TEXT("  help [prefix] - lists the commands; quit, exit - ends the game"));
            return true;
        }
        if (Name.Equals(TEXT("quit"), ESearchCase::IgnoreCase) ||
            Name.Equals(TEXT("exit"), ESearchCase::IgnoreCase))
        {
            UE_LOG(LogConsoleResponse, Display, TEXT("Exit requested"));
            // False asks for a normal exit, not a forced one.
            FPlatformMisc::RequestExit(false);
            return true;
        }
        return false;
    }

    // Adding or removing an entry can move the others, so a pointer to an FEntry must not be kept
    // across a registration; the objects themselves stay where they are.
    TMap<FString, FEntry> Objects;
    bool bCheatsAllowed = false;
};
} // namespace

// Values travel as text, so the text must carry the whole float. The variable's own type still
// decides: an integer variable takes 2.0 as 2 but refuses 2.5 and keeps its old value, and as this
// overload returns nothing the caller is not told.
void IConsoleVariable::Set(float Value, EConsoleVariableFlags SetBy)
{
    Set(*LexToExactString(Value), SetBy);
}

// Built at the first call, so a static initialiser in any file can register without caring which
// file is initialised first.
IConsoleManager& IConsoleManager::Get()
{
    // Never destroyed: auto-registered objects unregister from static destructors in any order.
    static FConsoleManager* Manager = new FConsoleManager();
    return *Manager;
}

TArray<FString> IConsoleManager::SplitConsoleWords(const FString& Line)
{
    TArray<FString> Words;
    const TCHAR* Cursor = *Line;
    FString Word;
    // Each call moves Cursor past the word it read, through Line's own buffer, until none is left.
    // For example, Weather.Set "light rain" 3 gives the three words Weather.Set, light rain and 3.
    while (FParse::Token(Cursor, Word, false))
        Words.Add(Word);
    return Words;
}

TArray<FString> IConsoleManager::SplitExecCmds(const FString& ExecCmds)
{
    // Commands are separated by ';' or by line breaks.
    std::string Text = FString(ExecCmds).TrimQuotes().Std();
    // A Windows line end becomes two separators in a row; the empty piece between them is dropped
    // by the split below.
    for (char& C : Text)
        if (C == '\n' || C == '\r')
            C = ';';
    TArray<FString> Parts;
    FString(std::move(Text)).ParseIntoArray(Parts, TEXT(";"), true);
    TArray<FString> Result;
    for (const FString& Part : Parts)
    {
        // The split drops pieces of no length, but one made of blanks gets through and is empty
        // only after trimming. So "A 1; ;B 2" gives three pieces and two commands, A 1 and B 2.
        FString Command = Part.TrimStartAndEnd();
        if (!Command.IsEmpty())
            Result.Add(Command);
    }
    return Result;
}

// Target is null when the name was refused at registration, and then there is nothing of this
// object's to remove. Otherwise the console object is deleted here, and pointers fetched from it
// earlier must no longer be used.
FAutoConsoleObject::~FAutoConsoleObject()
{
    if (Target)
        IConsoleManager::Get().UnregisterConsoleObject(Target);
}

// The delegate's type selects the manager's overload, and the returned pointer, null on a refused
// name, becomes the Target that the destructor removes.
FAutoConsoleCommand::FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
                                         uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommand::FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                         const FConsoleCommandWithArgsDelegate& Command, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommandWithArgs::FAutoConsoleCommandWithArgs(const TCHAR* Name, const TCHAR* Help,
                                                         const FConsoleCommandWithArgsDelegate& Command, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

// The handler gets the world that was passed with the typed line, which may be null, so it must
// check before use.
FAutoConsoleCommandWithWorld::FAutoConsoleCommandWithWorld(const TCHAR* Name, const TCHAR* Help,
                                                           const FConsoleCommandWithWorldDelegate& Command,
                                                           uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

FAutoConsoleCommandWithWorldAndArgs::FAutoConsoleCommandWithWorldAndArgs(
    const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
{
}

// The referenced variable must live at least as long as this object, since console reads and sets
// go straight to its memory. Registering does not change its value.
FAutoConsoleVariableRef::FAutoConsoleVariableRef(const TCHAR* Name, int32& Ref, const TCHAR* Help, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags))
{
}

FAutoConsoleVariableRef::FAutoConsoleVariableRef(const TCHAR* Name, float& Ref, const TCHAR* Help, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags))
{
}

// The type of the reference picks the parser, so this one takes on, off, yes and no as well as
// numbers.
FAutoConsoleVariableRef::FAutoConsoleVariableRef(const TCHAR* Name, bool& Ref, const TCHAR* Help, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags))
{
}

// Registration copies the string, so it must already be constructed. Declaring it above this
// object in the same source file ensures that, and also that it is destroyed later, because
// statics of one file are destroyed in reverse order.
FAutoConsoleVariableRef::FAutoConsoleVariableRef(const TCHAR* Name, FString& Ref, const TCHAR* Help, uint32 Flags)
    : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags))
{
}

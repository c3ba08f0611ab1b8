#pragma once
// The developer console: named commands with help texts and console variables (integer, float, bool,
// string), executed from typed lines, -ExecCmds= and the terminal prompt.
//   static FAutoConsoleCommandWithWorldAndArgs GWeatherSet(TEXT("Weather.Set"), TEXT("help"),
//       FConsoleCommandWithWorldAndArgsDelegate::CreateStatic(&SetWeather));
//   static TAutoConsoleVariable<int32> CVarDebugStuck(TEXT("Traffic.DebugStuck"), 0, TEXT("help"));
// Objects flagged ECVF_Cheat are hidden from the user and cannot be set from the console unless cheats
// are allowed (debug builds, or KP_ALLOW_CHEATS); code still finds and reads them.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"

class UWorld;
class IConsoleVariable;
class IConsoleCommand;

DECLARE_LOG_CATEGORY_EXTERN(LogConsoleResponse, Log, All);

enum EConsoleVariableFlags : uint32
{
    ECVF_Default = 0,
    ECVF_Cheat = 1u << 0,
    ECVF_ReadOnly = 1u << 2,
    ECVF_Unregistered = 1u << 3,
    ECVF_RenderThreadSafe = 1u << 4,
    ECVF_Scalability = 1u << 5,

    // Who sets a value (passed to Set); only console sets are checked against the cheat and read-only flags.
    ECVF_SetByMask = 0xff000000u,
    ECVF_SetByConstructor = 0x01000000u,
    ECVF_SetByConsoleVariablesIni = 0x02000000u,
    ECVF_SetByCommandline = 0x03000000u,
    ECVF_SetByCode = 0x04000000u,
    ECVF_SetByConsole = 0x05000000u,
};

DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithWorldDelegate, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithWorldAndArgsDelegate, const TArray<FString>&, UWorld*);
DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);

// A registered name: a command or a variable.
class IConsoleObject
{
public:
    virtual ~IConsoleObject() = default;
    virtual const TCHAR* GetHelp() const = 0;
    virtual void SetHelp(const TCHAR* Help) = 0;
    virtual uint32 GetFlags() const = 0;
    bool TestFlags(uint32 Flags) const { return (GetFlags() & Flags) != 0; }
    virtual IConsoleVariable* AsVariable() { return nullptr; }
    virtual IConsoleCommand* AsCommand() { return nullptr; }
};

class IConsoleVariable : public IConsoleObject
{
public:
    // False (and the value unchanged) when the text does not parse or the set is refused.
    virtual bool Set(const TCHAR* Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
    void Set(int32 Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(Value), SetBy); }
    // Exact: the variable reads back the same float.
    void Set(float Value, EConsoleVariableFlags SetBy = ECVF_SetByCode);
    void Set(bool Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(Value ? TEXT("1") : TEXT("0"), SetBy); }

    virtual int32 GetInt() const = 0;
    virtual float GetFloat() const = 0;
    virtual FString GetString() const = 0;
    bool GetBool() const { return GetInt() != 0; }
    void GetValue(int32& Out) const { Out = GetInt(); }
    void GetValue(float& Out) const { Out = GetFloat(); }
    void GetValue(bool& Out) const { Out = GetBool(); }
    void GetValue(FString& Out) const { Out = GetString(); }

    // Called after every change of value.
    virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
};

class IConsoleCommand : public IConsoleObject
{
public:
    // Runs the handler with the words after the name and the console's world (may be null).
    virtual bool Execute(const TArray<FString>& Args, UWorld* World) = 0;
};

class IConsoleManager
{
public:
    static IConsoleManager& Get();
    virtual ~IConsoleManager() = default;

    // A name holds one object: registering a taken name logs a warning and returns null.
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help,
                                              uint32 Flags = ECVF_Default)
    {
        return RegisterConsoleVariable(Name, FString(DefaultValue), Help, Flags);
    }
    // Variables over storage the caller owns (and keeps alive until it unregisters).
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& Ref, const TCHAR* Help,
                                                         uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& Ref, const TCHAR* Help,
                                                         uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& Ref, const TCHAR* Help,
                                                         uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& Ref, const TCHAR* Help,
                                                         uint32 Flags = ECVF_Default) = 0;

    virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                                    const FConsoleCommandDelegate& Command,
                                                    uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                                    const FConsoleCommandWithArgsDelegate& Command,
                                                    uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                                    const FConsoleCommandWithWorldDelegate& Command,
                                                    uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
                                                    const FConsoleCommandWithWorldAndArgsDelegate& Command,
                                                    uint32 Flags = ECVF_Default) = 0;

    // Removes and deletes the object; pointers to it are dangling afterwards.
    virtual void UnregisterConsoleObject(IConsoleObject* Object, bool bKeepState = true) = 0;
    virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

    // Lookups by name, without case. Code finds hidden (cheat) objects too.
    virtual IConsoleObject* FindConsoleObject(const TCHAR* Name) const = 0;
    virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const = 0;
    virtual IConsoleCommand* FindConsoleCommand(const TCHAR* Name) const = 0;

    // Every object the user can see whose name starts with Prefix (all for an empty one), sorted by name.
    virtual void ForEachConsoleObjectThatStartsWith(const TFunction<void(const TCHAR*, IConsoleObject*)>& Visitor,
                                                    const TCHAR* Prefix = TEXT("")) const = 0;
    void ForEachConsoleObject(const TFunction<void(const TCHAR*, IConsoleObject*)>& Visitor) const
    {
        ForEachConsoleObjectThatStartsWith(Visitor);
    }
    // Name and help of every visible object, sorted by name.
    virtual TArray<TPair<FString, FString>> ListCommands(const TCHAR* Prefix = TEXT("")) const = 0;

    // Runs one typed line: a command's name followed by its words, "Name Value" to set a variable or
    // "Name" to print it. False (with "Command not recognized: <line>") when nothing answers to the name.
    virtual bool ProcessUserConsoleInput(const TCHAR* Input, UWorld* World) = 0;

    // Whether the user may see and set cheat objects. Defaults to the build; tests may change it.
    virtual bool AreCheatsAllowed() const = 0;
    virtual void SetCheatsAllowed(bool bAllowed) = 0;

    // The words of a typed line: split at whitespace, a quoted word kept whole without its quotes.
    static TArray<FString> SplitConsoleWords(const FString& Line);
    // The commands of "-ExecCmds=" split at ';' and at line breaks, trimmed, empty ones dropped.
    static TArray<FString> SplitExecCmds(const FString& ExecCmds);
};

// Registers a command for as long as the object lives (usually a static of the owning .cpp).
class FAutoConsoleObject
{
public:
    FAutoConsoleObject(const FAutoConsoleObject&) = delete;
    FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;
    virtual ~FAutoConsoleObject();
    IConsoleObject* GetObject() const { return Target; }

protected:
    explicit FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget) {}
    IConsoleObject* Target = nullptr;
};

class FAutoConsoleCommand : public FAutoConsoleObject
{
public:
    FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command,
                        uint32 Flags = ECVF_Default);
    FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command,
                        uint32 Flags = ECVF_Default);
};

class FAutoConsoleCommandWithArgs : public FAutoConsoleObject
{
public:
    FAutoConsoleCommandWithArgs(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command,
                                uint32 Flags = ECVF_Default);
};

class FAutoConsoleCommandWithWorld : public FAutoConsoleObject
{
public:
    FAutoConsoleCommandWithWorld(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command,
                                 uint32 Flags = ECVF_Default);
};

class FAutoConsoleCommandWithWorldAndArgs : public FAutoConsoleObject
{
public:
    FAutoConsoleCommandWithWorldAndArgs(const TCHAR* Name, const TCHAR* Help,
                                        const FConsoleCommandWithWorldAndArgsDelegate& Command,
                                        uint32 Flags = ECVF_Default);
};

class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
    FAutoConsoleVariableRef(const TCHAR* Name, int32& Ref, const TCHAR* Help, uint32 Flags = ECVF_Default);
    FAutoConsoleVariableRef(const TCHAR* Name, float& Ref, const TCHAR* Help, uint32 Flags = ECVF_Default);
    FAutoConsoleVariableRef(const TCHAR* Name, bool& Ref, const TCHAR* Help, uint32 Flags = ECVF_Default);
    FAutoConsoleVariableRef(const TCHAR* Name, FString& Ref, const TCHAR* Help, uint32 Flags = ECVF_Default);
    IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }
    IConsoleVariable* operator->() const { return AsVariable(); }
};

// A console variable that owns its value (T: int32, float, bool or FString).
template <typename T> class TAutoConsoleVariable : public FAutoConsoleObject
{
public:
    TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
        : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
    {
    }
    T GetValueOnGameThread() const
    {
        T Value{};
        if (IConsoleVariable* Variable = AsVariable())
            Variable->GetValue(Value);
        return Value;
    }
    T GetValueOnAnyThread() const { return GetValueOnGameThread(); }
    IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }
    IConsoleVariable* operator->() const { return AsVariable(); }
};

/*
 * Binds callables to typed delegates and calls them later, singly or as a list. The Bind and Add
 * methods pack a function into a std::function and pair it with an FDelegateTarget that says whose
 * life the call depends on. In TDelegate both go through Set and are used by Execute; in
 * TMulticastDelegate both go through AddFunc into the inherited entry list and are used by
 * Broadcast. The stored callables do not test the target themselves, so Execute and Broadcast
 * check it before calling. The dynamic classes add binding by object and method, and the macros
 * give names to signatures.
 */
#pragma once
// Single, multicast and dynamic delegates in the engine's names. Bindings by member function (and weak
// lambdas) to objects derived from FWeakReferenceable, and bindings by shared pointer, hold their
// target weakly: once it dies the binding is skipped, never called. Raw bindings are not weak.
#include "Engine/Core/DelegateBase.h"
#include "Engine/Core/Templates.h"
#include <functional>
#include <utility>

namespace DelegatePrivate {
// Args appears in the return type but not in the parameters, so it cannot be deduced and callers
// name R and Args explicitly. Vars are extra arguments stored by value in the callable and passed
// after those of the call: with a delegate of type void(int32), a method taking (int32, float) and
// Vars of 2.5f, Execute(7) calls the method with (7, 2.5f).
template <typename R, typename... Args, typename UserClass, typename MethodT, typename... VarTypes>
std::function<R(Args...)> MethodCall(UserClass* Obj, MethodT Method, VarTypes... Vars)
{
    // Obj is captured as a plain pointer, which keeps nothing alive; the target must have been
    // checked before this runs. The stored Vars arrive as const values because the lambda is not
    // mutable, so a method taking one of them by non-const reference does not compile.
    return
        [Obj, Method, Vars...](Args... A) -> R { return std::invoke(Method, Obj, std::forward<Args>(A)..., Vars...); };
}

// The shared-pointer counterpart of MethodCall. Capturing a std::shared_ptr here would make the
// delegate own its listener, so the object could not die while it stayed bound.
template <typename R, typename... Args, typename UserClass, typename MethodT, typename... VarTypes>
std::function<R(Args...)> SharedMethodCall(const std::shared_ptr<UserClass>& Obj, MethodT Method, VarTypes... Vars)
{
    return [Weak = std::weak_ptr<UserClass>(Obj), Method, Vars...](Args... A) -> R {
        // Pinned holds the object until the method returns, so a handler that drops the last other
        // reference to its own object can still finish. The liveness test in Execute or Broadcast
        // has to come before this call.
        std::shared_ptr<UserClass> Pinned = Weak.lock();
        return std::invoke(Method, Pinned.get(), std::forward<Args>(A)..., Vars...);
    };
}
} // namespace DelegatePrivate

// Declared without a body: the specializations below take a function type such as void(int32), and
// any other argument leaves an incomplete type.
template <typename FuncType> class TDelegate;
template <typename FuncType> class TMulticastDelegate;

// A single-cast delegate: at most one binding.
template <typename R, typename... Args> class TDelegate<R(Args...)>
{
public:
    using FFunc = std::function<R(Args...)>;

    // The Create functions each fill a fresh delegate through the matching Bind method, so a
    // delegate can be built inside an expression, for instance as the argument of
    // TMulticastDelegate::Add.
    template <typename F> static TDelegate CreateLambda(F&& Fn)
    {
        TDelegate D;
        D.BindLambda(std::forward<F>(Fn));
        return D;
    }
    // Fn does not receive Obj and has to capture what it needs. Obj only decides whether the
    // delegate still counts as bound.
    template <typename UserClass, typename F> static TDelegate CreateWeakLambda(UserClass* Obj, F&& Fn)
    {
        TDelegate D;
        D.BindWeakLambda(Obj, std::forward<F>(Fn));
        return D;
    }
    // For instance, CreateUObject(this, &FFoo::OnHit, 3) stores the 3 now and passes it last at
    // call time.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    static TDelegate CreateUObject(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        TDelegate D;
        D.BindUObject(Obj, Method, Vars...);
        return D;
    }
    // The object must outlive the binding, or be unbound before it dies, since nothing here
    // notices its death.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    static TDelegate CreateRaw(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        TDelegate D;
        D.BindRaw(Obj, Method, Vars...);
        return D;
    }
    // Somebody else must hold a shared pointer to Obj: the binding is dead as soon as the last one
    // goes.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    static TDelegate CreateSP(const std::shared_ptr<UserClass>& Obj, MethodT Method, VarTypes... Vars)
    {
        TDelegate D;
        D.BindSP(Obj, Method, Vars...);
        return D;
    }
    // F is deduced as a function type from a function pointer. A lambda object does not match F*
    // and belongs in CreateLambda.
    template <typename F, typename... VarTypes> static TDelegate CreateStatic(F* Fn, VarTypes... Vars)
    {
        TDelegate D;
        D.BindStatic(Fn, Vars...);
        return D;
    }

    // An empty FDelegateTarget has neither weak flag set, so IsAlive is always true and the
    // binding lasts until it is unbound or replaced. Whatever the lambda captures by reference or
    // pointer must live that long.
    template <typename F> void BindLambda(F&& Fn) { Set(FFunc(std::forward<F>(Fn)), FDelegateTarget()); }
    // Weak(Obj) gets no method key, so the binding can be found by object but not by method. If
    // UserClass does not derive from FWeakReferenceable, the target only records the address and
    // the binding behaves like a raw one.
    template <typename UserClass, typename F> void BindWeakLambda(UserClass* Obj, F&& Fn)
    {
        Set(FFunc(std::forward<F>(Fn)), FDelegateTarget::Weak(Obj));
    }
    // The same Obj goes into the callable, to be called, and into the target, to be tested and
    // compared. Whether the target is weak is settled at compile time from UserClass, the static
    // type of the pointer passed.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    void BindUObject(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        Set(DelegatePrivate::MethodCall<R, Args...>(Obj, Method, Vars...),
            FDelegateTarget::Weak(Obj, FMethodKey::Of(Method)));
    }
    // Differs from BindUObject only in the target: Raw stores no weak slot even when the class
    // could supply one.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    void BindRaw(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        Set(DelegatePrivate::MethodCall<R, Args...>(Obj, Method, Vars...),
            FDelegateTarget::Raw(Obj, FMethodKey::Of(Method)));
    }
    // Callable and target each hold their own weak pointer: the target's tells whether to call,
    // the callable's yields the object to call.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    void BindSP(const std::shared_ptr<UserClass>& Obj, MethodT Method, VarTypes... Vars)
    {
        Set(DelegatePrivate::SharedMethodCall<R, Args...>(Obj, Method, Vars...),
            FDelegateTarget::Shared(Obj, FMethodKey::Of(Method)));
    }
    // No object or method key is recorded, so IsBoundToObject cannot match a static function to a
    // real object.
    template <typename F, typename... VarTypes> void BindStatic(F* Fn, VarTypes... Vars)
    {
        Set([Fn, Vars...](Args... A) -> R { return Fn(std::forward<Args>(A)..., Vars...); }, FDelegateTarget());
    }

    // A binding whose target has died still holds Func, so both parts are tested; such a delegate
    // reads as unbound without a call to Unbind.
    bool IsBound() const { return Func && Target.IsAlive(); }
    bool IsBoundToObject(const void* Obj) const { return IsBound() && Target.Object == Obj; }
    void Unbind()
    {
        Func.reset();
        Target = FDelegateTarget();
    }
    // The callable is held by a shared pointer while it runs, so a handler may unbind or rebind
    // the very delegate that called it.
    R Execute(Args... A) const
    {
        // Bound state and callable are read once, before the call; an unbound delegate and one
        // with a dead target both give null here.
        std::shared_ptr<const FFunc> Pinned = IsBound() ? Func : nullptr;
        if (!Pinned)
        {
            // With nothing to call, the result is a value-initialized R: false for bool, 0 for
            // int32, nullptr for a pointer. A caller that has to tell this from a real result asks
            // IsBound first. The if constexpr keeps the value return out of void delegates, where
            // it would not compile.
            if constexpr (!std::is_void_v<R>)
                return R();
            else
                return;
        }
        // There is a single call, so the arguments can be forwarded, and a by-value one is moved
        // rather than copied. Returning the expression is valid for a void R too.
        return (*Pinned)(std::forward<Args>(A)...);
    }
    // Offered for void delegates alone: the bool reports whether a call was made, which leaves no
    // room for a handler's own result.
    bool ExecuteIfBound(Args... A) const requires std::is_void_v<R>
    {
        if (!IsBound())
            return false;
        Execute(std::forward<Args>(A)...);
        return true;
    }

private:
    // TMulticastDelegate::Add reads the private Func and Target of the delegate passed to it.
    template <typename> friend class TMulticastDelegate;
    // Each binding gets a new std::function on the heap instead of an assignment into the old one,
    // so an Execute still running the old callable is left undisturbed. The previous binding is
    // replaced, never added to.
    void Set(FFunc Fn, const FDelegateTarget& InTarget)
    {
        Func = std::make_shared<const FFunc>(std::move(Fn));
        Target = InTarget;
    }
    // Null when nothing is bound. Copies of a delegate share this callable until one of them is
    // rebound, so state kept by a mutable lambda is common to the copies.
    std::shared_ptr<const FFunc> Func;
    // Set and Unbind change this together with Func, so the target always belongs to the current
    // callable.
    FDelegateTarget Target;
};

// A multicast delegate: any number of bindings, called in the order they were added.
template <typename... Args> class TMulticastDelegate<void(Args...)> : public FMulticastDelegateBase
{
public:
    using FDelegate = TDelegate<void(Args...)>;
    using FFunc = std::function<void(Args...)>;

    // Copies the callable and the target, so rebinding D later does not affect this list. An
    // unbound D adds nothing and yields an invalid handle. If D's target has already died, D is
    // still added and gets a valid handle, and the next Snapshot drops it.
    FDelegateHandle Add(const FDelegate& D) { return D.Func ? AddFunc(*D.Func, D.Target) : FDelegateHandle(); }
    // Keep the returned handle: a lambda has neither object nor method key, so Remove with that
    // handle is the way to take out this one binding.
    template <typename F> FDelegateHandle AddLambda(F&& Fn)
    {
        return AddFunc(FFunc(std::forward<F>(Fn)), FDelegateTarget());
    }
    // The handle removes just this binding, while RemoveAll(Obj) takes it out along with the
    // object's others. After a weakly held Obj dies, the entry stays in the list until the next
    // Snapshot prunes it.
    template <typename UserClass, typename F> FDelegateHandle AddWeakLambda(UserClass* Obj, F&& Fn)
    {
        return AddFunc(FFunc(std::forward<F>(Fn)), FDelegateTarget::Weak(Obj));
    }
    // There is no duplicate check: binding the same pair twice makes two entries with different
    // handles, and the method runs twice per broadcast.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    FDelegateHandle AddUObject(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        return AddFunc(DelegatePrivate::MethodCall<void, Args...>(Obj, Method, Vars...),
                       FDelegateTarget::Weak(Obj, FMethodKey::Of(Method)));
    }
    // RemoveAll(Obj), or Remove with the handle, has to end this binding before the object is
    // destroyed, as its life is not tracked.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    FDelegateHandle AddRaw(UserClass* Obj, MethodT Method, VarTypes... Vars)
    {
        return AddFunc(DelegatePrivate::MethodCall<void, Args...>(Obj, Method, Vars...),
                       FDelegateTarget::Raw(Obj, FMethodKey::Of(Method)));
    }
    // The target records the plain address Obj.get(), so RemoveAll and IsBoundToObject find this
    // binding when given that pointer.
    template <typename UserClass, typename MethodT, typename... VarTypes>
    FDelegateHandle AddSP(const std::shared_ptr<UserClass>& Obj, MethodT Method, VarTypes... Vars)
    {
        return AddFunc(DelegatePrivate::SharedMethodCall<void, Args...>(Obj, Method, Vars...),
                       FDelegateTarget::Shared(Obj, FMethodKey::Of(Method)));
    }
    // The function's return value is dropped here, so one that returns something can be bound as
    // well. A method passed to AddUObject has no such freedom and must return void.
    template <typename F, typename... VarTypes> FDelegateHandle AddStatic(F* Fn, VarTypes... Vars)
    {
        return AddFunc([Fn, Vars...](Args... A) { Fn(std::forward<Args>(A)..., Vars...); }, FDelegateTarget());
    }

    // Walks the copy made by Snapshot, which lives until the loop ends, and does not touch the
    // delegate itself after that, so a handler may even destroy the delegate. With handlers H1, H2
    // and H3, where H1 removes H2 and adds H4, this broadcast calls H1 and H3, and the next one
    // calls H1, H3 and H4.
    void Broadcast(Args... A) const
    {
        for (const FEntryPtr& E : Snapshot())
        {
            // Both tests are made for each entry in turn because an earlier handler may have
            // removed this binding or destroyed its object since the snapshot was taken.
            if (E->bRemoved || !E->Target.IsAlive())
                continue;
            // The arguments are not forwarded: moving them into the first handler would leave
            // later ones with emptied values. By-value arguments are copied for each handler,
            // while a non-const reference is shared, so one handler's change reaches the next. The
            // cast relies on AddFunc and Clone creating no other entry type than FEntry.
            static_cast<const FEntry&>(*E).Fn(A...);
        }
    }

protected:
    // Adds the typed callable to the untyped entry, so the base class can store, find and remove
    // entries without knowing Args.
    struct FEntry : FMulticastEntryBase
    {
        FFunc Fn;
        // Copies handle, target and callable together, so a handle obtained from one delegate also
        // removes the matching binding from a copy of that delegate.
        std::shared_ptr<FMulticastEntryBase> Clone() const override { return std::make_shared<FEntry>(*this); }
    };
    // All the Add methods end here. Handle is left unset because AddEntry generates it and returns
    // it to the caller.
    FDelegateHandle AddFunc(FFunc Fn, const FDelegateTarget& Target)
    {
        auto E = std::make_shared<FEntry>();
        E->Fn = std::move(Fn);
        E->Target = Target;
        return AddEntry(std::move(E));
    }
};

// The engine's dynamic multicast delegate: bound by object and member function, which identify the
// binding (AddUniqueDynamic refuses a second binding of the same pair, RemoveDynamic removes it).
template <typename FuncType> class TDynamicMulticastDelegate;
// The methods below need this-> because the base class depends on Args, and members of a dependent
// base are not found by an unqualified name.
template <typename... Args> class TDynamicMulticastDelegate<void(Args...)> : public TMulticastDelegate<void(Args...)>
{
public:
    // The handle is dropped, so the binding is named from now on by its object and method.
    // Repeated calls with the same pair add repeated bindings.
    template <typename UserClass, typename MethodT> void AddDynamic(UserClass* Obj, MethodT Method)
    {
        this->AddUObject(Obj, Method);
    }
    // Does nothing, without telling the caller, when the pair is already bound. A leftover binding
    // of a dead object does not count, so it cannot block a new object that reuses the address.
    template <typename UserClass, typename MethodT> void AddUniqueDynamic(UserClass* Obj, MethodT Method)
    {
        if (!IsAlreadyBound(Obj, Method))
            this->AddUObject(Obj, Method);
    }
    // Removes every binding of the pair, including duplicates from repeated AddDynamic calls, and
    // does nothing if there is none. Obj is compared by address and Method by its bytes, so pass
    // the same pair that was bound.
    template <typename UserClass, typename MethodT> void RemoveDynamic(UserClass* Obj, MethodT Method)
    {
        this->RemoveMethod(Obj, FMethodKey::Of(Method));
    }
    // Method is turned into the same kind of key that AddUObject stored, which lets the untyped
    // base compare methods of unrelated classes.
    template <typename UserClass, typename MethodT> bool IsAlreadyBound(UserClass* Obj, MethodT Method) const
    {
        return this->ContainsMethod(Obj, FMethodKey::Of(Method));
    }
};

// The engine's dynamic single-cast delegate.
template <typename FuncType> class TDynamicDelegate;
// Adds only another way to bind; Execute, IsBound and Unbind come from TDelegate unchanged.
template <typename R, typename... Args> class TDynamicDelegate<R(Args...)> : public TDelegate<R(Args...)>
{
public:
    // Replaces any earlier binding, as BindUObject does, and has no place for extra stored
    // arguments.
    template <typename UserClass, typename MethodT> void BindDynamic(UserClass* Obj, MethodT Method)
    {
        this->BindUObject(Obj, Method);
    }
};

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

// Declaration macros. Dynamic ones take type/name pairs, as in
// DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnScoreChanged, int32, Score, float, Ratio).
#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>
// Ret must be a type that Execute can value-initialize when nothing is bound, so a reference type
// does not work.
#define DECLARE_DELEGATE_RetVal(Ret, Name) using Name = TDelegate<Ret()>
// This is an alias, not a new type: two names declared with the same signature are
// interchangeable, cannot be told apart by overloads and cannot be forward-declared as classes.
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>
// Expands to the same type as DECLARE_MULTICAST_DELEGATE.
#define DECLARE_TS_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>
// Owner does not appear in the expansion, so Broadcast is open to any code that can reach the
// delegate.
#define DECLARE_EVENT(Owner, Name) using Name = TMulticastDelegate<void()>
// Defines a class rather than an alias, so each name is a distinct type even where signatures
// match, and it can be forward-declared. The closing brace has no semicolon; the line that uses
// the macro supplies it.
#define DECLARE_DYNAMIC_DELEGATE(Name)                                                                                 \
    class Name : public TDynamicDelegate<void()>                                                                       \
    {                                                                                                                  \
    }
// The inherited Create functions return the plain TDelegate base, which does not convert to Name,
// so declare an object of this class and bind it with BindDynamic.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name)                                                                     \
    class Name : public TDynamicDelegate<Ret()>                                                                        \
    {                                                                                                                  \
    }
// Copying an object of this class clones its bindings through the copy operations of
// FMulticastDelegateBase.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name)                                                                       \
    class Name : public TDynamicMulticastDelegate<void()>                                                              \
    {                                                                                                                  \
    }
// T1 is used as written, so const FString& passes by reference and FString by value. A type with a
// comma between angle brackets, such as TMap<int32, float>, would be split into two macro
// arguments and needs an alias first.
#define DECLARE_DELEGATE_OneParam(Name, T1) using Name = TDelegate<void(T1)>
// Ret comes before the name: DECLARE_DELEGATE_RetVal_OneParam(bool, FCanOpen, int32) makes
// FCanOpen a TDelegate<bool(int32)>.
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, T1) using Name = TDelegate<Ret(T1)>
// The matching single delegate is reachable through the new name: after declaring FOnHit,
// FOnHit::FDelegate::CreateLambda builds an argument for its Add.
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, T1) using Name = TMulticastDelegate<void(T1)>
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(Name, T1) using Name = TMulticastDelegate<void(T1)>
#define DECLARE_EVENT_OneParam(Owner, Name, T1) using Name = TMulticastDelegate<void(T1)>
// P1 tells the reader what the parameter means and is dropped by the expansion, but it must still
// be given or the macro's argument count does not match.
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, P1)                                                                \
    class Name : public TDynamicDelegate<void(T1)>                                                                     \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, P1)                                                    \
    class Name : public TDynamicDelegate<Ret(T1)>                                                                      \
    {                                                                                                                  \
    }
// A method bound with AddDynamic is called with T1 alone; the inherited AddUObject can store
// further arguments for it.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, P1)                                                      \
    class Name : public TDynamicMulticastDelegate<void(T1)>                                                            \
    {                                                                                                                  \
    }
// The count in the name covers the arguments given at call time, not those stored when binding: a
// TwoParams delegate bound with one extra value calls a function of three parameters.
#define DECLARE_DELEGATE_TwoParams(Name, T1, T2) using Name = TDelegate<void(T1, T2)>
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, T1, T2) using Name = TDelegate<Ret(T1, T2)>
// A by-value type is copied for each handler on every broadcast, so a const reference is cheaper
// for large types.
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, T1, T2) using Name = TMulticastDelegate<void(T1, T2)>
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(Name, T1, T2) using Name = TMulticastDelegate<void(T1, T2)>
#define DECLARE_EVENT_TwoParams(Owner, Name, T1, T2) using Name = TMulticastDelegate<void(T1, T2)>
// Types and names alternate: the arguments (FOnMoved, float, X, float, Y) give a class derived
// from TDynamicDelegate<void(float, float)>.
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, P1, T2, P2)                                                       \
    class Name : public TDynamicDelegate<void(T1, T2)>                                                                 \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, P1, T2, P2)                                           \
    class Name : public TDynamicDelegate<Ret(T1, T2)>                                                                  \
    {                                                                                                                  \
    }
// Only the types shape the signature: swapping P1 and P2 changes nothing, while swapping T1 and T2
// changes what handlers must accept.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, P1, T2, P2)                                             \
    class Name : public TDynamicMulticastDelegate<void(T1, T2)>                                                        \
    {                                                                                                                  \
    }
// A move-only type taken by value, such as std::unique_ptr, works in this single-cast form because
// Execute forwards it. In the multicast form a call to Broadcast does not compile, as each handler
// would need a copy.
#define DECLARE_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TDelegate<void(T1, T2, T3)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(Ret, Name, T1, T2, T3) using Name = TDelegate<Ret(T1, T2, T3)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TMulticastDelegate<void(T1, T2, T3)>
#define DECLARE_TS_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TMulticastDelegate<void(T1, T2, T3)>
#define DECLARE_EVENT_ThreeParams(Owner, Name, T1, T2, T3) using Name = TMulticastDelegate<void(T1, T2, T3)>
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, P1, T2, P2, T3, P3)                                             \
    class Name : public TDynamicDelegate<void(T1, T2, T3)>                                                             \
    {                                                                                                                  \
    }
// The return type and the name come first, then the pairs, so three parameters make eight macro
// arguments.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(Ret, Name, T1, P1, T2, P2, T3, P3)                                 \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3)>                                                              \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, P1, T2, P2, T3, P3)                                   \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3)>                                                    \
    {                                                                                                                  \
    }
#define DECLARE_DELEGATE_FourParams(Name, T1, T2, T3, T4) using Name = TDelegate<void(T1, T2, T3, T4)>
#define DECLARE_DELEGATE_RetVal_FourParams(Ret, Name, T1, T2, T3, T4) using Name = TDelegate<Ret(T1, T2, T3, T4)>
// The backslash joins both lines into one directive and must stay the last character on its line.
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4)                                                    \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4)>
#define DECLARE_TS_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4)                                                 \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4)>
#define DECLARE_EVENT_FourParams(Owner, Name, T1, T2, T3, T4) using Name = TMulticastDelegate<void(T1, T2, T3, T4)>
#define DECLARE_DYNAMIC_DELEGATE_FourParams(Name, T1, P1, T2, P2, T3, P3, T4, P4)                                      \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4)>                                                         \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FourParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4)                          \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4)>                                                          \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, P1, T2, P2, T3, P3, T4, P4)                            \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4)>                                                \
    {                                                                                                                  \
    }
// The macros do not build on one another, so a change to one form has to be repeated for each
// parameter count.
#define DECLARE_DELEGATE_FiveParams(Name, T1, T2, T3, T4, T5) using Name = TDelegate<void(T1, T2, T3, T4, T5)>
#define DECLARE_DELEGATE_RetVal_FiveParams(Ret, Name, T1, T2, T3, T4, T5)                                              \
    using Name = TDelegate<Ret(T1, T2, T3, T4, T5)>
#define DECLARE_MULTICAST_DELEGATE_FiveParams(Name, T1, T2, T3, T4, T5)                                                \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5)>
#define DECLARE_TS_MULTICAST_DELEGATE_FiveParams(Name, T1, T2, T3, T4, T5)                                             \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5)>
#define DECLARE_EVENT_FiveParams(Owner, Name, T1, T2, T3, T4, T5)                                                      \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5)>
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5)                              \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4, T5)>                                                     \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FiveParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5)                  \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4, T5)>                                                      \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5)                    \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5)>                                            \
    {                                                                                                                  \
    }
#define DECLARE_DELEGATE_SixParams(Name, T1, T2, T3, T4, T5, T6) using Name = TDelegate<void(T1, T2, T3, T4, T5, T6)>
#define DECLARE_DELEGATE_RetVal_SixParams(Ret, Name, T1, T2, T3, T4, T5, T6)                                           \
    using Name = TDelegate<Ret(T1, T2, T3, T4, T5, T6)>
#define DECLARE_MULTICAST_DELEGATE_SixParams(Name, T1, T2, T3, T4, T5, T6)                                             \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6)>
#define DECLARE_TS_MULTICAST_DELEGATE_SixParams(Name, T1, T2, T3, T4, T5, T6)                                          \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6)>
#define DECLARE_EVENT_SixParams(Owner, Name, T1, T2, T3, T4, T5, T6)                                                   \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6)>
#define DECLARE_DYNAMIC_DELEGATE_SixParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6)                       \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4, T5, T6)>                                                 \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SixParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6)           \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4, T5, T6)>                                                  \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6)             \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5, T6)>                                        \
    {                                                                                                                  \
    }
#define DECLARE_DELEGATE_SevenParams(Name, T1, T2, T3, T4, T5, T6, T7)                                                 \
    using Name = TDelegate<void(T1, T2, T3, T4, T5, T6, T7)>
#define DECLARE_DELEGATE_RetVal_SevenParams(Ret, Name, T1, T2, T3, T4, T5, T6, T7)                                     \
    using Name = TDelegate<Ret(T1, T2, T3, T4, T5, T6, T7)>
#define DECLARE_MULTICAST_DELEGATE_SevenParams(Name, T1, T2, T3, T4, T5, T6, T7)                                       \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7)>
#define DECLARE_TS_MULTICAST_DELEGATE_SevenParams(Name, T1, T2, T3, T4, T5, T6, T7)                                    \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7)>
#define DECLARE_EVENT_SevenParams(Owner, Name, T1, T2, T3, T4, T5, T6, T7)                                             \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7)>
#define DECLARE_DYNAMIC_DELEGATE_SevenParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7)             \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4, T5, T6, T7)>                                             \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SevenParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7) \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4, T5, T6, T7)>                                              \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7)   \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7)>                                    \
    {                                                                                                                  \
    }
#define DECLARE_DELEGATE_EightParams(Name, T1, T2, T3, T4, T5, T6, T7, T8)                                             \
    using Name = TDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>
#define DECLARE_DELEGATE_RetVal_EightParams(Ret, Name, T1, T2, T3, T4, T5, T6, T7, T8)                                 \
    using Name = TDelegate<Ret(T1, T2, T3, T4, T5, T6, T7, T8)>
#define DECLARE_MULTICAST_DELEGATE_EightParams(Name, T1, T2, T3, T4, T5, T6, T7, T8)                                   \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>
#define DECLARE_TS_MULTICAST_DELEGATE_EightParams(Name, T1, T2, T3, T4, T5, T6, T7, T8)                                \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>
#define DECLARE_EVENT_EightParams(Owner, Name, T1, T2, T3, T4, T5, T6, T7, T8)                                         \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>
#define DECLARE_DYNAMIC_DELEGATE_EightParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7, T8, P8)     \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>                                         \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_EightParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7, \
                                                    T8, P8)                                                            \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4, T5, T6, T7, T8)>                                          \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7,   \
                                                       T8, P8)                                                         \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8)>                                \
    {                                                                                                                  \
    }
#define DECLARE_DELEGATE_NineParams(Name, T1, T2, T3, T4, T5, T6, T7, T8, T9)                                          \
    using Name = TDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>
#define DECLARE_DELEGATE_RetVal_NineParams(Ret, Name, T1, T2, T3, T4, T5, T6, T7, T8, T9)                              \
    using Name = TDelegate<Ret(T1, T2, T3, T4, T5, T6, T7, T8, T9)>
#define DECLARE_MULTICAST_DELEGATE_NineParams(Name, T1, T2, T3, T4, T5, T6, T7, T8, T9)                                \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>
#define DECLARE_TS_MULTICAST_DELEGATE_NineParams(Name, T1, T2, T3, T4, T5, T6, T7, T8, T9)                             \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>
#define DECLARE_EVENT_NineParams(Owner, Name, T1, T2, T3, T4, T5, T6, T7, T8, T9)                                      \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>
#define DECLARE_DYNAMIC_DELEGATE_NineParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7, T8, P8, T9,  \
                                            P9)                                                                        \
    class Name : public TDynamicDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>                                     \
    {                                                                                                                  \
    }
#define DECLARE_DYNAMIC_DELEGATE_RetVal_NineParams(Ret, Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7,  \
                                                   T8, P8, T9, P9)                                                     \
    class Name : public TDynamicDelegate<Ret(T1, T2, T3, T4, T5, T6, T7, T8, T9)>                                      \
    {                                                                                                                  \
    }
// Nine is the highest count provided. For more, group values in a struct or name the template
// directly, since Args in TDelegate and TMulticastDelegate is not limited to nine.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(Name, T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6, T7, P7,    \
                                                      T8, P8, T9, P9)                                                  \
    class Name : public TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5, T6, T7, T8, T9)>                            \
    {                                                                                                                  \
    }

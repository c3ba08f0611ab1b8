#pragma once
// Replicated properties. An actor or component lists them in GetLifetimeReplicatedProps:
//
//   void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
//   {
//       Super::GetLifetimeReplicatedProps(OutLifetimeProps);
//       DOREPLIFETIME(AMyActor, Score);
//       DOREPLIFETIME_CONDITION(AMyActor, Secret, COND_OwnerOnly);
//       DOREPLIFETIME_USING(AMyActor, Pool, OnRep_Pool);        // OnRep_Pool() or OnRep_Pool(const T& Old)
//       DOREPLIFETIME_CONDITION_USING(AMyActor, Snapshot, COND_SkipOwner, OnRep_Snapshot);
//   }
//
// The server sends a property when its encoded value differs from what it last sent that connection;
// the client sets the new value and then calls the notification with the value it had before. A fast
// array (a struct with NetDeltaSerialize) sends only its changed items.
#include "Engine/Net/FastArraySerializer.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/NetTypes.h"

#include <algorithm>
#include <functional>
#include <type_traits>

template <typename T>
struct TRepMemberTraits;
template <typename C, typename T>
struct TRepMemberTraits<T C::*>
{
    using Class = C;
    using Type = T;
};

struct FLifetimeProperty
{
    FName Name;
    ELifetimeCondition Condition = COND_None;
    // Plain properties: the whole value.
    void (*Write)(FNetWriter&, const UObject*) = nullptr;
    // Reads into the object; OutNotify receives the notification to run once the update is applied.
    bool (*Read)(FNetReader&, UObject*, std::function<void()>& OutNotify) = nullptr;
    // Delta properties (fast arrays): false when nothing changed for the connection of Shadow.
    bool (*WriteDelta)(FNetWriter&, UObject*, FFastArrayShadow&) = nullptr;
    bool (*ReadDelta)(FNetReader&, UObject*, TArray<std::function<void()>>&) = nullptr;

    bool IsDelta() const { return WriteDelta != nullptr; }

    template <auto Member>
    static FLifetimeProperty Make(const char* InName, ELifetimeCondition InCondition)
    {
        return MakeImpl<Member, nullptr>(InName, InCondition);
    }
    template <auto Member, auto Notify>
    static FLifetimeProperty MakeNotify(const char* InName, ELifetimeCondition InCondition)
    {
        return MakeImpl<Member, Notify>(InName, InCondition);
    }

private:
    template <auto Member, auto Notify>
    static FLifetimeProperty MakeImpl(const char* InName, ELifetimeCondition InCondition)
    {
        using Class = typename TRepMemberTraits<decltype(Member)>::Class;
        using Type = typename TRepMemberTraits<decltype(Member)>::Type;
        FLifetimeProperty P;
        P.Name = FName(InName);
        P.Condition = InCondition;
        if constexpr (requires(Type & V, FNetDeltaSerializeInfo & I) { V.NetDeltaSerialize(I); })
        {
            P.WriteDelta = [](FNetWriter& W, UObject* Object, FFastArrayShadow& Shadow) {
                FNetDeltaSerializeInfo Info;
                Info.Writer = &W;
                Info.Shadow = &Shadow;
                return (static_cast<Class*>(Object)->*Member).NetDeltaSerialize(Info);
            };
            P.ReadDelta = [](FNetReader& R, UObject* Object, TArray<std::function<void()>>& Post) {
                FNetDeltaSerializeInfo Info;
                Info.Reader = &R;
                Info.PostReceive = &Post;
                return (static_cast<Class*>(Object)->*Member).NetDeltaSerialize(Info);
            };
        }
        else
        {
            P.Write = [](FNetWriter& W, const UObject* Object) {
                TNetSerializer<Type>::Write(W, static_cast<const Class*>(Object)->*Member);
            };
            P.Read = [](FNetReader& R, UObject* Object, std::function<void()>& OutNotify) {
                const uint8* Start = R.GetCursor();
                Type Incoming{};
                if (!TNetSerializer<Type>::Read(R, Incoming)) return false;
                Class* Typed = static_cast<Class*>(Object);
                Type Old = MoveTemp(Typed->*Member);
                Typed->*Member = MoveTemp(Incoming);
                if constexpr (!std::is_same_v<decltype(Notify), std::nullptr_t>)
                {
                    // No notification when the value arrived as it already was (an actor's first update
                    // carries every property, most of them still at their defaults).
                    FNetWriter OldBytes;
                    OldBytes.Resolver = R.GetResolver();
                    TNetSerializer<Type>::Write(OldBytes, Old);
                    const size_t Read = static_cast<size_t>(R.GetCursor() - Start);
                    if (OldBytes.Num() == Read && std::equal(OldBytes.GetData().begin(), OldBytes.GetData().end(), Start)) return true;
                    TWeakObjectPtr<UObject> Weak(Object);
                    OutNotify = [Weak, Old = MoveTemp(Old)]() {
                        Class* Target = static_cast<Class*>(Weak.Get());
                        if (!Target) return;
                        if constexpr (std::is_invocable_v<decltype(Notify), Class*, const Type&>) (Target->*Notify)(Old);
                        else (Target->*Notify)();
                    };
                }
                return true;
            };
        }
        return P;
    }
};

#define DOREPLIFETIME(c, v) OutLifetimeProps.Add(FLifetimeProperty::Make<&c::v>(#v, COND_None))
#define DOREPLIFETIME_CONDITION(c, v, cond) OutLifetimeProps.Add(FLifetimeProperty::Make<&c::v>(#v, cond))
#define DOREPLIFETIME_USING(c, v, fn) OutLifetimeProps.Add(FLifetimeProperty::MakeNotify<&c::v, &c::fn>(#v, COND_None))
#define DOREPLIFETIME_CONDITION_USING(c, v, cond, fn) \
    OutLifetimeProps.Add(FLifetimeProperty::MakeNotify<&c::v, &c::fn>(#v, cond))

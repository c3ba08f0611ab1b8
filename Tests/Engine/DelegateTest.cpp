/*
 * Pins down how multicast, dynamic and single delegates behave when listeners die, or bindings
 * change, at awkward moments. The tests share the delegate types declared first and one listener
 * that logs its calls as text, so comparing the log checks which handlers ran, with what arguments
 * and in what order. Bindings are expected to be weak towards their listener: a dead one is
 * skipped, and is no longer counted as bound. Several handlers change the delegate that is calling
 * them, which must neither break the running broadcast nor free a callable still in use.
 */
#include "Engine/Core/Delegates.h"
#include "Engine/Core/String.h"

#include "Support/PrintFString.h"

#include <gtest/gtest.h>
#include <memory>


DECLARE_MULTICAST_DELEGATE_OneParam(FOnCount, int32);
// The dynamic form takes each parameter's type and name as separate macro arguments, unlike the
// plain forms around it.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnScored, int32, Points, const FString&, Who);
DECLARE_DELEGATE_RetVal_OneParam(int32, FDoubler, int32);
DECLARE_DELEGATE(FOnDone);

namespace {
// Listeners here are plain C++ objects on the heap or the stack. The base class is what lets a
// binding notice that its listener is gone.
struct FListener : FWeakReferenceable
{
    TArray<FString> Calls;
    void OnCount(int32 N) { Calls.Add(FString::Printf("count %d", N)); }
    // Tag is not broadcast; it is a payload stored with the binding and passed after the broadcast
    // arguments. Bound with "tag", Broadcast(7) logs "tag 7".
    void OnCountTagged(int32 N, FString Tag) { Calls.Add(FString::Printf("%s %d", *Tag, N)); }
    void OnScored(int32 Points, const FString& Who) { Calls.Add(FString::Printf("%s:%d", *Who, Points)); }
    void OnScoredAgain(int32 Points, const FString& Who) { Calls.Add(FString::Printf("again %s:%d", *Who, Points)); }
    int32 Double(int32 N) const { return N * 2; }
};
} // namespace

TEST(Delegates, DestroyedListenerIsSkippedAndDropped)
{
    FOnCount OnCount;
    auto Alive = std::make_unique<FListener>();
    auto Doomed = std::make_unique<FListener>();
    OnCount.AddUObject(Alive.get(), &FListener::OnCount);
    OnCount.AddUObject(Doomed.get(), &FListener::OnCount);
    int32 LambdaCalls = 0;
    // The lambda uses nothing of Doomed; the object only sets how long the binding lives.
    OnCount.AddWeakLambda(Doomed.get(), [&](int32) { ++LambdaCalls; });

    Doomed.reset();
    OnCount.Broadcast(3);

    EXPECT_EQ(Alive->Calls, TArray<FString>({"count 3"}));
    EXPECT_EQ(LambdaCalls, 0);
    // Three bindings were added and two belonged to Doomed, so the broadcast leaves one.
    EXPECT_EQ(OnCount.NumBindings(), 1);
    Alive.reset();
    // No broadcast has run since Alive died, so IsBound must look at the listener itself and not
    // just count entries.
    EXPECT_FALSE(OnCount.IsBound());
}

TEST(Delegates, ListenerDestroyedByEarlierHandlerIsNotCalled)
{
    FOnCount OnCount;
    auto Victim = std::make_unique<FListener>();
    // Added first so that it runs first: the victim is alive when the broadcast starts and dead
    // when its own turn comes.
    OnCount.AddLambda([&](int32) { Victim.reset(); });
    OnCount.AddUObject(Victim.get(), &FListener::OnCount);
    OnCount.Broadcast(1); // would touch freed memory if the dead listener were called
    EXPECT_EQ(Victim, nullptr);
    EXPECT_EQ(OnCount.NumBindings(), 1);
}

TEST(Delegates, PayloadAndHandleRemoval)
{
    FOnCount OnCount;
    FListener L;
    const FDelegateHandle Tagged = OnCount.AddUObject(&L, &FListener::OnCountTagged, FString("tag"));
    OnCount.AddRaw(&L, &FListener::OnCount);
    OnCount.Broadcast(7);
    EXPECT_TRUE(OnCount.Remove(Tagged));
    // A handle is spent once its binding is removed, so a second removal finds nothing and reports
    // false.
    EXPECT_FALSE(OnCount.Remove(Tagged));
    OnCount.Broadcast(8);
    EXPECT_EQ(L.Calls, TArray<FString>({"tag 7", "count 7", "count 8"}));
    // RemoveAll returns how many bindings it took out: one, as the tagged binding went earlier by
    // its handle.
    EXPECT_EQ(OnCount.RemoveAll(&L), 1);
    EXPECT_FALSE(OnCount.IsBound());
}

TEST(Delegates, ChangesDuringBroadcast)
{
    FOnCount OnCount;
    TArray<FString> Calls;
    // Declared ahead of the lambdas, which capture them by reference and read the values assigned
    // further down.
    FDelegateHandle Second, Self;
    OnCount.AddLambda([&](int32 N) {
        Calls.Add(FString::Printf("first %d", N));
        OnCount.Remove(Second);
        OnCount.AddLambda([&](int32 M) { Calls.Add(FString::Printf("added %d", M)); });
    });
    Second = OnCount.AddLambda([&](int32 N) { Calls.Add(FString::Printf("second %d", N)); });
    Self = OnCount.AddLambda([&](int32 N) {
        Calls.Add(FString::Printf("self %d", N));
        OnCount.Remove(Self);
    });

    // The first handler removes the second before its turn and adds one that has to wait for the
    // next broadcast. The last handler removes itself while running, which leaves "first" and one
    // "added" for Broadcast(2).
    OnCount.Broadcast(1);
    EXPECT_EQ(Calls, TArray<FString>({"first 1", "self 1"}));
    Calls.Reset();
    OnCount.Broadcast(2);
    // The first handler adds another each time; the one it added last broadcast now runs.
    EXPECT_EQ(Calls, TArray<FString>({"first 2", "added 2"}));
}

TEST(Delegates, ClearDuringBroadcastStopsRemainingHandlers)
{
    FOnCount OnCount;
    int32 Later = 0;
    OnCount.AddLambda([&](int32) { OnCount.Clear(); });
    OnCount.AddLambda([&](int32) { ++Later; });
    OnCount.Broadcast(0);
    EXPECT_EQ(Later, 0);
    EXPECT_FALSE(OnCount.IsBound());
}

TEST(Delegates, CopiesHaveIndependentBindings)
{
    FOnCount Original;
    int32 Calls = 0;
    Original.AddLambda([&](int32) { ++Calls; });
    FOnCount Copy = Original;
    Copy.Clear();
    Original.Broadcast(0);
    EXPECT_EQ(Calls, 1);
}

TEST(DynamicDelegates, AddUniqueRemoveAndIsAlreadyBound)
{
    FOnScored OnScored;
    FListener L;
    OnScored.AddUniqueDynamic(&L, &FListener::OnScored);
    OnScored.AddUniqueDynamic(&L, &FListener::OnScored);
    // Uniqueness goes by object and method together: the repeat above is ignored, while another
    // method of the same object counts, giving two bindings.
    OnScored.AddUniqueDynamic(&L, &FListener::OnScoredAgain);
    EXPECT_EQ(OnScored.NumBindings(), 2);
    EXPECT_TRUE(OnScored.IsAlreadyBound(&L, &FListener::OnScored));

    OnScored.Broadcast(5, "Ada");
    EXPECT_EQ(L.Calls, TArray<FString>({"Ada:5", "again Ada:5"}));

    OnScored.RemoveDynamic(&L, &FListener::OnScored);
    EXPECT_FALSE(OnScored.IsAlreadyBound(&L, &FListener::OnScored));
    EXPECT_TRUE(OnScored.IsAlreadyBound(&L, &FListener::OnScoredAgain));
    L.Calls.Reset();
    OnScored.Broadcast(6, "Bo");
    EXPECT_EQ(L.Calls, TArray<FString>({"again Bo:6"}));
}

TEST(DynamicDelegates, SameMethodOnAnotherObjectIsNotADuplicate)
{
    FOnScored OnScored;
    FListener A, B;
    OnScored.AddUniqueDynamic(&A, &FListener::OnScored);
    OnScored.AddUniqueDynamic(&B, &FListener::OnScored);
    OnScored.RemoveDynamic(&A, &FListener::OnScored);
    OnScored.Broadcast(1, "x");
    EXPECT_TRUE(A.Calls.IsEmpty());
    EXPECT_EQ(B.Calls.Num(), 1);
}

TEST(SingleDelegates, WeakBindingRetValAndSelfUnbind)
{
    FDoubler Doubler;
    EXPECT_EQ(Doubler.Execute(4), 0); // unbound: a default value, not a crash
    {
        // The inner scope destroys L while it is still bound, so Doubler has to become unbound
        // without a call to Unbind.
        FListener L;
        Doubler.BindUObject(&L, &FListener::Double);
        EXPECT_TRUE(Doubler.IsBound());
        EXPECT_EQ(Doubler.Execute(4), 8);
    }
    EXPECT_FALSE(Doubler.IsBound());

    FOnDone OnDone;
    EXPECT_FALSE(OnDone.ExecuteIfBound());
    // Shared so that the test can still read the count after the lambda, and its copy of the
    // pointer, are destroyed.
    auto Counter = std::make_shared<int32>(0);
    OnDone.BindLambda([&OnDone, Counter] {
        OnDone.Unbind(); // destroys the bound lambda while it runs
        // Reads a capture after the unbind, so the delegate must keep the callable alive until it
        // returns.
        ++*Counter;
    });
    // Reports that a call was made, even though nothing is bound any more by the time it returns.
    EXPECT_TRUE(OnDone.ExecuteIfBound());
    EXPECT_EQ(*Counter, 1);
    EXPECT_FALSE(OnDone.IsBound());
}

TEST(SingleDelegates, SharedPointerBindingIsWeak)
{
    FDoubler Doubler;
    auto L = std::make_shared<FListener>();
    Doubler.BindSP(L, &FListener::Double);
    EXPECT_EQ(Doubler.Execute(3), 6);
    // Drops the last owner; had the binding held a strong reference, L would live on and IsBound
    // would stay true.
    L.reset();
    EXPECT_FALSE(Doubler.IsBound());

    FOnCount OnCount;
    OnCount.Add(FOnCount::FDelegate::CreateLambda([](int32) {}));
    EXPECT_TRUE(OnCount.IsBound());
}

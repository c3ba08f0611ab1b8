/*
 * Wraps std::vector so that callers count and index with signed int32 and get INDEX_NONE or null
 * from a failed search. Elements sit in one block, so a call that grows the array can move them
 * and leave earlier pointers and references dangling. Indices go to the vector unchecked, so
 * callers must keep them in range. Lookups by key or predicate are linear scans resting on
 * IndexOfByKey and IndexOfByPredicate. Removals keep the order of the survivors, except for
 * RemoveAtSwap, which trades order for speed.
 */
#pragma once
// TArray: the game's dynamic array, a std::vector with the engine-style member names.
#include "Engine/Core/CoreTypes.h"
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

// Inherits publicly, so range-for, iterators and the vector's own members work on it too. The base
// has no virtual destructor, so an array must not be deleted through a pointer to std::vector.
template <typename T>
class TArray : public std::vector<T>
{
    using Super = std::vector<T>;

public:
    using ElementType = T;
    using Super::Super;
    // Has to be spelled out: the constructors below suppress the implicit default one, and
    // inheriting constructors does not bring it in.
    TArray() = default;
    TArray(std::initializer_list<T> Init) : Super(Init) {}
    TArray(const T* Ptr, int32 Count) : Super(Ptr, Ptr + Count) {}

    // Signed on purpose of use: Num() - 1 on an empty array is -1, which the backward loops below
    // rely on, where size() - 1 would wrap to a huge value.
    int32 Num() const { return static_cast<int32>(this->size()); }
    int32 Max() const { return static_cast<int32>(this->capacity()); }
    bool IsEmpty() const { return this->empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    T* GetData() { return this->data(); }
    const T* GetData() const { return this->data(); }

    // Returns the index of the new element, which is the old Num().
    int32 Add(const T& Item) { this->push_back(Item); return Num() - 1; }
    int32 Add(T&& Item) { this->push_back(std::move(Item)); return Num() - 1; }
    template <typename... ArgsType>
    int32 Emplace(ArgsType&&... Args) { this->emplace_back(std::forward<ArgsType>(Args)...); return Num() - 1; }
    // The reference holds only until the array next reallocates.
    template <typename... ArgsType>
    T& Emplace_GetRef(ArgsType&&... Args) { return this->emplace_back(std::forward<ArgsType>(Args)...); }
    T& Add_GetRef(const T& Item) { this->push_back(Item); return this->back(); }
    T& AddDefaulted_GetRef() { this->emplace_back(); return this->back(); }
    // Returns the index of the first new element: with 3 elements, AddDefaulted(2) returns 3 and
    // leaves 5.
    int32 AddDefaulted(int32 Count = 1) { const int32 First = Num(); this->resize(this->size() + Count); return First; }
    int32 AddZeroed(int32 Count = 1) { const int32 First = Num(); this->resize(this->size() + Count, T{}); return First; }
    // The new elements are not raw memory: resize value-initializes them, so numbers start at
    // zero.
    int32 AddUninitialized(int32 Count = 1) { return AddDefaulted(Count); }
    int32 AddUnique(const T& Item)
    {
        // Scans the whole array when the item is new, so filling a large array this way takes
        // quadratic time.
        const int32 Found = Find(Item);
        return Found != INDEX_NONE ? Found : Add(Item);
    }
    void Push(const T& Item) { Add(Item); }
    // The array must not be empty. The element is moved out before pop_back destroys its slot.
    T Pop(bool bAllowShrinking = true) { T Item = std::move(this->back()); this->pop_back(); return Item; }
    T& Top() { return this->back(); }
    const T& Top() const { return this->back(); }
    // Counts back from the end: with 5 elements, Last() is index 4 and Last(1) is index 3.
    // IndexFromEnd must be below Num().
    T& Last(int32 IndexFromEnd = 0) { return (*this)[this->size() - 1 - IndexFromEnd]; }
    const T& Last(int32 IndexFromEnd = 0) const { return (*this)[this->size() - 1 - IndexFromEnd]; }

    // Index may equal Num(), which appends; later elements shift up by one.
    void Insert(const T& Item, int32 Index) { this->insert(this->begin() + Index, Item); }
    void Insert(T&& Item, int32 Index) { this->insert(this->begin() + Index, std::move(Item)); }
    // Appending the array to itself (or a run of its own elements) copies the source first: growing
    // the storage would otherwise move the source out from under the copy.
    void Append(const TArray& Other)
    {
        if (&Other == this)
        {
            const TArray Copy(Other);
            this->insert(this->end(), Copy.begin(), Copy.end());
            return;
        }
        this->insert(this->end(), Other.begin(), Other.end());
    }
    void Append(std::initializer_list<T> Other) { this->insert(this->end(), Other.begin(), Other.end()); }
    void Append(const T* Ptr, int32 Count)
    {
        // Testing the start of the run is enough to spot a source inside this array. A null Ptr
        // with a Count of 0 fails the test and appends nothing.
        if (Holds(Ptr))
        {
            const TArray Copy(Ptr, Count);
            this->insert(this->end(), Copy.begin(), Copy.end());
            return;
        }
        this->insert(this->end(), Ptr, Ptr + Count);
    }
    void Append(TArray&& Other)
    {
        // Moves each element across instead of copying it; clear() then drops the moved-from
        // shells, so Other ends empty but keeps its storage.
        this->insert(this->end(), std::make_move_iterator(Other.begin()), std::make_move_iterator(Other.end()));
        Other.clear();
    }
    void Insert(const TArray& Items, int32 Index)
    {
        // The vector's range insert does not allow iterators into itself, so inserting an array
        // into itself goes through a copy.
        if (&Items == this)
        {
            const TArray Copy(Items);
            this->insert(this->begin() + Index, Copy.begin(), Copy.end());
            return;
        }
        this->insert(this->begin() + Index, Items.begin(), Items.end());
    }
    void InsertDefaulted(int32 Index, int32 Count = 1) { this->insert(this->begin() + Index, Count, T()); }
    void InsertZeroed(int32 Index, int32 Count = 1) { this->insert(this->begin() + Index, Count, T{}); }
    TArray& operator+=(const TArray& Other) { Append(Other); return *this; }

    void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true) { this->erase(this->begin() + Index, this->begin() + Index + Count); }
    // Fills the gap from the end. The range is taken from its last element down, so no swap ever
    // reaches past the shrinking end.
    void RemoveAtSwap(int32 Index, int32 Count = 1)
    {
        // Removing 2 at index 1 from a b c d e: c swaps with e and is popped, leaving a b e d;
        // then b swaps with d and is popped, leaving a d e.
        for (int32 i = Count - 1; i >= 0; --i)
        {
            std::swap((*this)[Index + i], this->back());
            this->pop_back();
        }
    }
    int32 Remove(const T& Item)
    {
        // An item that lives in this array would change under std::remove as elements shift.
        if (Holds(&Item))
        {
            const T Copy = Item;
            // Copy lies outside the array, so the nested call fails the Holds test and goes no
            // deeper.
            return Remove(Copy);
        }
        const auto OldSize = this->size();
        // std::remove only packs the survivors to the front and returns their new end; erase then
        // cuts off the leftover tail.
        this->erase(std::remove(this->begin(), this->end(), Item), this->end());
        return static_cast<int32>(OldSize - this->size());
    }
    int32 RemoveSingle(const T& Item)
    {
        // Item may live in this array: it is not read again once its index is known.
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE) return 0;
        RemoveAt(Index);
        return 1;
    }
    // Keeps the order of the survivors, as Remove does, despite the name; so do RemoveSingleSwap
    // and RemoveAllSwap.
    int32 RemoveSwap(const T& Item) { return Remove(Item); }
    int32 RemoveSingleSwap(const T& Item) { return RemoveSingle(Item); }
    template <typename Predicate>
    int32 RemoveAll(Predicate Pred)
    {
        const auto OldSize = this->size();
        // The count of removed elements is the drop in size, so no match returns 0. Pred must not
        // change the array while it runs.
        this->erase(std::remove_if(this->begin(), this->end(), Pred), this->end());
        return static_cast<int32>(OldSize - this->size());
    }
    template <typename Predicate>
    int32 RemoveAllSwap(Predicate Pred) { return RemoveAll(Pred); }

    // Without Slack this asks the vector to give its storage back; Reset keeps the storage, which
    // suits an array that is refilled often.
    void Empty(int32 Slack = 0) { this->clear(); if (Slack > 0) this->reserve(Slack); else this->shrink_to_fit(); }
    void Reset(int32 NewSize = 0) { this->clear(); if (NewSize > 0) this->reserve(NewSize); }
    void SetNum(int32 NewNum, bool bAllowShrinking = true) { this->resize(NewNum); }
    // Only elements added by growing get T{}; those already there keep their values.
    void SetNumZeroed(int32 NewNum) { this->resize(NewNum, T{}); }
    void SetNumUninitialized(int32 NewNum) { this->resize(NewNum); }
    void Reserve(int32 Number) { this->reserve(Number); }
    void Shrink() { this->shrink_to_fit(); }
    void Init(const T& Value, int32 Count) { this->assign(Count, Value); }
    void Swap(int32 A, int32 B) { std::swap((*this)[A], (*this)[B]); }

    int32 Find(const T& Item) const
    {
        for (int32 i = 0; i < Num(); ++i)
            if ((*this)[i] == Item) return i;
        return INDEX_NONE;
    }
    // On a miss OutIndex is overwritten with INDEX_NONE, not left as it was.
    bool Find(const T& Item, int32& OutIndex) const { OutIndex = Find(Item); return OutIndex != INDEX_NONE; }
    int32 FindLast(const T& Item) const
    {
        // The signed index lets the loop end at -1; an empty array starts there and skips the
        // body.
        for (int32 i = Num() - 1; i >= 0; --i)
            if ((*this)[i] == Item) return i;
        return INDEX_NONE;
    }
    // Key can be of any type that compares with T through ==, so an element can be found by a name
    // or id without building a whole T.
    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const
    {
        for (int32 i = 0; i < Num(); ++i)
            if ((*this)[i] == Key) return i;
        return INDEX_NONE;
    }
    template <typename Predicate>
    int32 IndexOfByPredicate(Predicate Pred) const
    {
        for (int32 i = 0; i < Num(); ++i)
            if (Pred((*this)[i])) return i;
        return INDEX_NONE;
    }
    // Null when nothing matches. The pointer goes stale once the array reallocates or the element
    // shifts.
    template <typename KeyType>
    T* FindByKey(const KeyType& Key)
    {
        const int32 i = IndexOfByKey(Key);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename KeyType>
    const T* FindByKey(const KeyType& Key) const
    {
        const int32 i = IndexOfByKey(Key);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename Predicate>
    T* FindByPredicate(Predicate Pred)
    {
        const int32 i = IndexOfByPredicate(Pred);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename Predicate>
    const T* FindByPredicate(Predicate Pred) const
    {
        const int32 i = IndexOfByPredicate(Pred);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename Predicate>
    int32 FindLastByPredicate(Predicate Pred) const
    {
        for (int32 i = Num() - 1; i >= 0; --i)
            if (Pred((*this)[i])) return i;
        return INDEX_NONE;
    }
    template <typename Predicate>
    TArray FilterByPredicate(Predicate Pred) const
    {
        // Copies the matches in their original order; this array is left alone.
        TArray Out;
        for (const T& Item : *this)
            if (Pred(Item)) Out.Add(Item);
        return Out;
    }
    template <typename KeyType>
    bool Contains(const KeyType& Key) const { return IndexOfByKey(Key) != INDEX_NONE; }
    template <typename Predicate>
    bool ContainsByPredicate(Predicate Pred) const { return IndexOfByPredicate(Pred) != INDEX_NONE; }

    // An array of pointers sorts by a predicate on the pointed-to objects when the predicate takes them,
    // as game code writes it: Actors.Sort([](const AActor& A, const AActor& B) { ... }).
    void Sort() { std::sort(this->begin(), this->end()); }
    // Pred must be a strict ordering that returns false for equal elements. Equal elements may
    // change places here; StableSort keeps their order.
    template <typename Predicate>
    void Sort(Predicate Pred) { std::sort(this->begin(), this->end(), Compare(Pred)); }
    void StableSort() { std::stable_sort(this->begin(), this->end()); }
    template <typename Predicate>
    void StableSort(Predicate Pred) { std::stable_sort(this->begin(), this->end(), Compare(Pred)); }

private:
    // Whether P points at one of this array's elements.
    bool Holds(const T* P) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return false; // packed bits: no element has an address of its own
        else
        {
            // std::less gives a total order even for pointers into unrelated blocks, where the
            // built-in < promises none. The end is excluded, so an empty array holds nothing.
            const std::less<const T*> Less;
            return P && !Less(P, this->data()) && Less(P, this->data() + this->size());
        }
    }
    template <typename Predicate>
    static auto Compare(Predicate& Pred)
    {
        // When a pointer array's predicate takes the objects, both pointers are dereferenced, so
        // the array must hold no nulls. The lambdas keep Pred by reference, which works because it
        // is a parameter of the calling Sort and outlives the sorting.
        if constexpr (std::is_pointer_v<T> &&
                      std::is_invocable_v<Predicate&, std::remove_pointer_t<T>&, std::remove_pointer_t<T>&>)
            return [&Pred](T A, T B) { return Pred(*A, *B); };
        else
            return [&Pred](const T& A, const T& B) { return Pred(A, B); };
    }
};

// A const reference and not an object of its own: it copies nothing, and the array must outlive
// it.
template <typename T>
using TArrayView = const TArray<T>&;

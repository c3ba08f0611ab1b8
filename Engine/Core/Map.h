/*
 * Provides a map and a set that pair an element array with an unordered_map from key to array
 * position. Lookups go through the index, while iteration, sorting and comparison work on the
 * array. Appending extends both; removing or sorting shifts positions, so those paths end in
 * Reindex, which rebuilds the index in linear time. Pointers and references handed out point into
 * the array, so they hold only until elements are added, removed or reordered.
 */
#pragma once
// TMap and TSet keep their elements in insertion order (listings and saves rely on it);
// a hash index beside the element array makes lookups constant time.
#include "Engine/Core/Array.h"
#include "Engine/Core/Hash.h"
#include <unordered_map>

template <typename K, typename V>
struct TPair
{
    K Key{};
    V Value{};
    TPair() = default;
    TPair(const K& InKey, const V& InValue) : Key(InKey), Value(InValue) {}
    TPair(const K& InKey, V&& InValue) : Key(InKey), Value(std::move(InValue)) {}
    bool operator==(const TPair& O) const { return Key == O.Key && Value == O.Value; }
    K& Get0() { return Key; }
    V& Get1() { return Value; }
};

template <typename K, typename V>
using TTuple = TPair<K, V>;

// Must agree with FKeyHash: keys that compare equal have to give the same GetTypeHash, or lookups
// miss them.
struct FKeyEqual
{
    template <typename K>
    bool operator()(const K& A, const K& B) const { return A == B; }
};

template <typename K, typename V>
class TMap
{
public:
    using PairType = TPair<K, V>;
    using KeyType = K;
    using ValueType = V;

    TMap() = default;
    // A repeated key keeps its first position and takes the last value: {a,1}, {b,2}, {a,3}
    // becomes a=3, b=2.
    TMap(std::initializer_list<PairType> Init) { for (const PairType& P : Init) Add(P.Key, P.Value); }

    int32 Num() const { return Pairs.Num(); }
    bool IsEmpty() const { return Pairs.IsEmpty(); }
    void Empty(int32 Slack = 0) { Pairs.Empty(Slack); Index.clear(); }
    void Reset() { Pairs.Reset(); Index.clear(); }
    void Reserve(int32 N) { Pairs.Reserve(N); Index.reserve(N); }

    // Overwrites the value of an existing key in place, so its position does not change; a new key
    // goes to the end.
    V& Add(const K& Key, const V& Value = V())
    {
        auto It = Index.find(Key);
        if (It != Index.end())
        {
            Pairs[It->second].Value = Value;
            return Pairs[It->second].Value;
        }
        // The count before appending is the position the new pair is about to take.
        Index.emplace(Key, Pairs.Num());
        return Pairs.Emplace_GetRef(Key, Value).Value;
    }
    V& Add(const K& Key, V&& Value)
    {
        auto It = Index.find(Key);
        if (It != Index.end())
        {
            Pairs[It->second].Value = std::move(Value);
            return Pairs[It->second].Value;
        }
        Index.emplace(Key, Pairs.Num());
        // Built in place from the arguments, so a key or value taken from this very map
        // (Map.Add(NewKey, MoveTemp(Map[OldKey]))) is read before the pairs reallocate.
        return Pairs.Emplace_GetRef(Key, std::move(Value)).Value;
    }
    V& Emplace(const K& Key, const V& Value = V()) { return Add(Key, Value); }
    V& Emplace(const K& Key, V&& Value) { return Add(Key, std::move(Value)); }
    // Unlike Add, leaves an existing value alone; Default is used only for a missing key.
    V& FindOrAdd(const K& Key, const V& Default = V())
    {
        auto It = Index.find(Key);
        if (It != Index.end()) return Pairs[It->second].Value;
        Index.emplace(Key, Pairs.Num());
        return Pairs.Emplace_GetRef(Key, Default).Value;
    }
    V* Find(const K& Key)
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    const V* Find(const K& Key) const
    {
        auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[It->second].Value;
    }
    // Returns a copy, so changing the result does not touch the map.
    V FindRef(const K& Key, const V& Default = V()) const
    {
        const V* Found = Find(Key);
        return Found ? *Found : Default;
    }
    template <typename Predicate>
    TMap FilterByPredicate(Predicate Pred) const
    {
        TMap Out;
        for (const PairType& P : Pairs)
            if (Pred(P)) Out.Add(P.Key, P.Value);
        return Out;
    }
    // Pairs are kept without holes, so there is nothing to compact.
    void Compact() {}
    void Shrink() {}
    V& FindChecked(const K& Key) { V* Found = Find(Key); check(Found); return *Found; }
    const V& FindChecked(const K& Key) const { const V* Found = Find(Key); check(Found); return *Found; }
    // Does not insert a missing key as std::unordered_map does; the key must be present, which
    // check tests.
    V& operator[](const K& Key) { return FindChecked(Key); }
    const V& operator[](const K& Key) const { return FindChecked(Key); }
    bool Contains(const K& Key) const { return Index.find(Key) != Index.end(); }
    // The index covers keys only, so this scans the pairs and returns the first match in their
    // current order.
    const K* FindKey(const V& Value) const
    {
        for (const PairType& P : Pairs)
            if (P.Value == Value) return &P.Key;
        return nullptr;
    }
    // Returns the number of pairs removed, 0 or 1. Key may refer to a key stored in this map,
    // since it is not read after the pair is gone.
    int32 Remove(const K& Key)
    {
        auto It = Index.find(Key);
        if (It == Index.end()) return 0;
        const int32 At = It->second;
        Pairs.RemoveAt(At);
        // Pairs behind the removed one have moved down, so their recorded positions are off by one
        // until this runs.
        Reindex();
        return 1;
    }
    bool RemoveAndCopyValue(const K& Key, V& OutValue)
    {
        V* Found = Find(Key);
        if (!Found) return false;
        // Copied before Remove, because Found points into the pair about to go. OutValue is
        // untouched when the key is missing.
        OutValue = *Found;
        Remove(Key);
        return true;
    }
    V FindAndRemoveChecked(const K& Key) { V Out = FindChecked(Key); Remove(Key); return Out; }
    int32 GetKeys(TArray<K>& OutKeys) const
    {
        OutKeys.Reset();
        for (const PairType& P : Pairs) OutKeys.Add(P.Key);
        return OutKeys.Num();
    }
    void GenerateKeyArray(TArray<K>& OutKeys) const { GetKeys(OutKeys); }
    void GenerateValueArray(TArray<V>& OutValues) const
    {
        OutValues.Reset();
        for (const PairType& P : Pairs) OutValues.Add(P.Value);
    }
    // Keys present in both maps take Other's value but keep their place here.
    void Append(const TMap& Other) { for (const PairType& P : Other) Add(P.Key, P.Value); }
    // The predicate sees only the two keys, and ValueSort's only the two values. Later additions
    // still go to the end, so the order is not maintained.
    template <typename Predicate>
    void KeySort(Predicate Pred) { Pairs.StableSort([&](const PairType& A, const PairType& B) { return Pred(A.Key, B.Key); }); Reindex(); }
    template <typename Predicate>
    void ValueSort(Predicate Pred) { Pairs.StableSort([&](const PairType& A, const PairType& B) { return Pred(A.Value, B.Value); }); Reindex(); }
    // Rebuilds the index once for the whole batch, which makes it cheaper than calling Remove in a
    // loop.
    template <typename Predicate>
    int32 RemoveAll(Predicate Pred) { const int32 N = Pairs.RemoveAll(Pred); Reindex(); return N; }
    bool OrderIndependentCompareEqual(const TMap& Other) const
    {
        // Keys are unique, so with equal counts it is enough to find each of these pairs in Other.
        if (Num() != Other.Num()) return false;
        for (const PairType& P : Pairs)
        {
            const V* O = Other.Find(P.Key);
            if (!O || !(*O == P.Value)) return false;
        }
        return true;
    }
    // Compares the arrays, so the same pairs in a different order are unequal;
    // OrderIndependentCompareEqual ignores order.
    bool operator==(const TMap& Other) const { return Pairs == Other.Pairs; }

    // Gives mutable pairs. Change values only: the index keeps its own copy of each key and would
    // still hold the old one.
    auto begin() { return Pairs.begin(); }
    auto end() { return Pairs.end(); }
    auto begin() const { return Pairs.begin(); }
    auto end() const { return Pairs.end(); }

    // Iterator with RemoveCurrent, for loops that drop entries as they go.
    class TIterator
    {
    public:
        explicit TIterator(TMap& InMap) : Map(InMap) {}
        explicit operator bool() const { return Position < Map.Num(); }
        // After a removal the next pair already sits at Position, so the step only clears the
        // flag. Removing b from [a, b, c] at position 1 puts c there; advancing further would skip
        // it.
        TIterator& operator++() { if (!bRemoved) ++Position; bRemoved = false; return *this; }
        const K& Key() const { return Map.Pairs[Position].Key; }
        V& Value() const { return Map.Pairs[Position].Value; }
        PairType& operator*() const { return Map.Pairs[Position]; }
        PairType* operator->() const { return &Map.Pairs[Position]; }
        // Until the next ++, the iterator refers to the following pair, or to none if the last was
        // removed. Each call rebuilds the index, so RemoveAll suits large batches better.
        void RemoveCurrent() { Map.Pairs.RemoveAt(Position); Map.Reindex(); bRemoved = true; }

    private:
        TMap& Map;
        int32 Position = 0;
        bool bRemoved = false;
    };
    TIterator CreateIterator() { return TIterator(*this); }

    class TConstIterator
    {
    public:
        explicit TConstIterator(const TMap& InMap) : Map(InMap) {}
        explicit operator bool() const { return Position < Map.Num(); }
        TConstIterator& operator++() { ++Position; return *this; }
        const K& Key() const { return Map.Pairs[Position].Key; }
        const V& Value() const { return Map.Pairs[Position].Value; }
        const PairType& operator*() const { return Map.Pairs[Position]; }
        const PairType* operator->() const { return &Map.Pairs[Position]; }

    private:
        const TMap& Map;
        int32 Position = 0;
    };
    TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

    const TArray<PairType>& GetPairs() const { return Pairs; }

private:
    void Reindex()
    {
        // Cleared first because emplace does not overwrite: an old entry would keep its outdated
        // position.
        Index.clear();
        for (int32 i = 0; i < Pairs.Num(); ++i) Index.emplace(Pairs[i].Key, i);
    }

    // The invariant: for each position i, Index maps Pairs[i].Key to i, and both hold the same
    // number of entries. Code that changes Pairs must restore this before returning.
    TArray<PairType> Pairs;
    std::unordered_map<K, int32, FKeyHash, FKeyEqual> Index;
};

// Works like TMap with the element as its own key, so each element is stored twice, in the array
// and in the index.
template <typename T>
class TSet
{
public:
    using ElementType = T;
    TSet() = default;
    TSet(std::initializer_list<T> Init) { for (const T& V : Init) Add(V); }
    explicit TSet(const TArray<T>& Init) { for (const T& V : Init) Add(V); }

    int32 Num() const { return Items.Num(); }
    bool IsEmpty() const { return Items.IsEmpty(); }
    void Empty(int32 Slack = 0) { Items.Empty(Slack); Index.clear(); }
    void Reset() { Items.Reset(); Index.clear(); }
    void Reserve(int32 N) { Items.Reserve(N); Index.reserve(N); }
    // Adds the element unless an equal one is there; says whether it was there already.
    void Add(const T& Item, bool* bAlreadyInSet = nullptr)
    {
        const bool bFound = Contains(Item);
        if (bAlreadyInSet) *bAlreadyInSet = bFound;
        // A duplicate leaves the stored element and its position as they were.
        if (bFound) return;
        Index.emplace(Item, Items.Num());
        Items.Add(Item);
    }
    void Emplace(const T& Item) { Add(Item); }
    void Append(const TArray<T>& Other) { for (const T& V : Other) Add(V); }
    void Append(const TSet& Other) { for (const T& V : Other) Add(V); }
    bool Contains(const T& Item) const { return Index.find(Item) != Index.end(); }
    // Returns the stored element, which can differ from Item in parts that operator== ignores, or
    // null when there is none.
    const T* Find(const T& Item) const
    {
        auto It = Index.find(Item);
        return It == Index.end() ? nullptr : &Items[It->second];
    }
    int32 Remove(const T& Item)
    {
        auto It = Index.find(Item);
        if (It == Index.end()) return 0;
        Items.RemoveAt(It->second);
        Reindex();
        return 1;
    }
    TArray<T> Array() const { return Items; }

    // Iterator with RemoveCurrent, for loops that drop elements as they go.
    class TIterator
    {
    public:
        explicit TIterator(TSet& InSet) : Set(InSet) {}
        explicit operator bool() const { return Position < Set.Num(); }
        // As in TMap, a removal has already brought the next element to Position.
        TIterator& operator++() { if (!bRemoved) ++Position; bRemoved = false; return *this; }
        // Read-only, because editing an element in place would leave the index with the old value.
        const T& operator*() const { return Set.Items[Position]; }
        const T* operator->() const { return &Set.Items[Position]; }
        void RemoveCurrent() { Set.Items.RemoveAt(Position); Set.Reindex(); bRemoved = true; }

    private:
        TSet& Set;
        int32 Position = 0;
        bool bRemoved = false;
    };
    TIterator CreateIterator() { return TIterator(*this); }
    const TArray<T>& GetElements() const { return Items; }
    // The result follows this set's order, not Other's.
    TSet Intersect(const TSet& Other) const
    {
        TSet Out;
        for (const T& V : Items) if (Other.Contains(V)) Out.Add(V);
        return Out;
    }
    // This set's elements come first, then those only in Other, in Other's order.
    TSet Union(const TSet& Other) const { TSet Out = *this; Out.Append(Other); return Out; }
    TSet Difference(const TSet& Other) const
    {
        TSet Out;
        for (const T& V : Items) if (!Other.Contains(V)) Out.Add(V);
        return Out;
    }
    bool Includes(const TSet& Other) const
    {
        for (const T& V : Other) if (!Contains(V)) return false;
        return true;
    }
    // Ignores order, unlike TMap's operator==. Elements are unique, so equal counts plus inclusion
    // one way prove equality.
    bool operator==(const TSet& Other) const { return Num() == Other.Num() && Includes(Other); }
    template <typename Predicate>
    void Sort(Predicate Pred) { Items.StableSort(Pred); Reindex(); }

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    void Reindex()
    {
        Index.clear();
        for (int32 i = 0; i < Items.Num(); ++i) Index.emplace(Items[i], i);
    }

    // Index maps Items[i] to i for each position, under the same rule as in TMap.
    TArray<T> Items;
    std::unordered_map<T, int32, FKeyHash, FKeyEqual> Index;
};

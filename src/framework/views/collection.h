// Collections of owned items. TCollection keeps insertion order, with an initial capacity
// (Limit) that grows by Delta items when full; a Delta of 0 makes a fixed-size collection
// that refuses items once full. TSortedCollection finds each item's place by binary search
// with a comparison the caller supplies.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

template <class T> class TCollection {
  public:
    TCollection(int limit, int delta) : Delta(std::max(0, delta)) { SetLimit(limit); }
    virtual ~TCollection() { FreeAll(); }
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int GetCount() const { return static_cast<int>(Items.size()); }
    int GetLimit() const { return Limit; }
    // The item at index; an index outside 0..Count-1 throws std::out_of_range.
    T* At(int index) const {
        if (index < 0 || index >= GetCount()) throw std::out_of_range("collection index");
        return Items[static_cast<size_t>(index)];
    }
    int IndexOf(const T* item) const {
        auto it = std::find(Items.begin(), Items.end(), item);
        return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
    }

    // Takes ownership of item and returns its index; -1 when a full fixed-size collection
    // refused it (the item is then released, never leaked).
    virtual int Insert(T* item) { return AtInsert(GetCount(), item); }
    int AtInsert(int index, T* item) {
        if (index < 0 || index > GetCount()) {
            FreeItem(item);
            throw std::out_of_range("collection index");
        }
        if (GetCount() == Limit) {
            if (Delta == 0) {
                FreeItem(item);
                return -1;
            }
            SetLimit(Limit + Delta);
        }
        Items.insert(Items.begin() + index, item);
        return index;
    }
    // Hands the item back to the caller.
    T* AtRemove(int index) {
        T* item = At(index);
        Items.erase(Items.begin() + index);
        return item;
    }
    void AtFree(int index) { FreeItem(AtRemove(index)); }
    void Free(T* item) {
        const int i = IndexOf(item);
        if (i >= 0) AtFree(i);
    }
    // Hands every item back (the caller owns them now).
    void RemoveAll() { Items.clear(); }
    void FreeAll() {
        std::vector<T*> items;
        items.swap(Items);
        for (T* item : items)
            FreeItem(item);
    }
    // The limit grows by Delta as the collection's rule says; the storage underneath grows
    // geometrically, so filling a collection with a small Delta stays linear.
    void SetLimit(int limit) {
        Limit = std::max(limit, GetCount());
        const size_t wanted = static_cast<size_t>(Limit);
        if (wanted > Items.capacity()) Items.reserve(std::max(wanted, Items.capacity() * 2));
    }

    int Delta;

  protected:
    virtual void FreeItem(T* item) { delete item; }

  private:
    std::vector<T*> Items;
    int Limit = 0;
};

template <class T> class TSortedCollection : public TCollection<T> {
  public:
    // compare: negative when a stands before b, 0 when equal, positive after.
    using TCompare = std::function<int(const T& a, const T& b)>;

    TSortedCollection(int limit, int delta, TCompare compare)
        : TCollection<T>(limit, delta), CompareItems(std::move(compare)) {}

    virtual int Compare(const T& a, const T& b) const { return CompareItems(a, b); }

    // Binary search: true when an item equal to key is present; index is then the first such
    // item, otherwise the place key would go.
    bool Search(const T& key, int& index) const {
        int lo = 0, hi = this->GetCount() - 1;
        bool found = false;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            const int c = Compare(*this->At(mid), key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) found = true;
            }
        }
        index = lo;
        return found;
    }

    // With Duplicates, an item equal to others goes in front of them (the binary search's
    // place); without, it is released and -1 returned.
    int Insert(T* item) override {
        int i;
        if (Search(*item, i) && !Duplicates) {
            this->FreeItem(item);
            return -1;
        }
        return this->AtInsert(i, item);
    }

    bool Duplicates = false;

  private:
    TCompare CompareItems;
};

// Strings in byte order.
class TStringCollection : public TSortedCollection<std::string> {
  public:
    TStringCollection(int limit, int delta)
        : TSortedCollection<std::string>(
              limit, delta,
              [](const std::string& a, const std::string& b) { return a.compare(b); }) {}
};

} // namespace fw

#pragma once
// A set of the members of an enumeration whose values are bit numbers (0 to 31), as the class library's
// "set of" types: option sets, shift states.

#include <initializer_list>

template <typename E>
class TSet {
  public:
    TSet() = default;
    TSet(E Item) { *this << Item; }
    TSet(std::initializer_list<E> Items) {
        for (E Item : Items) *this << Item;
    }
    static TSet FromBits(unsigned Bits) {
        TSet S;
        S.FBits = Bits;
        return S;
    }
    bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    TSet& operator<<(E Item) {
        FBits |= Bit(Item);
        return *this;
    }
    TSet& operator>>(E Item) {
        FBits &= ~Bit(Item);
        return *this;
    }
    bool Empty() const { return FBits == 0; }
    unsigned Bits() const { return FBits; }
    bool operator==(const TSet& O) const { return FBits == O.FBits; }
    bool operator!=(const TSet& O) const { return FBits != O.FBits; }

  private:
    static unsigned Bit(E Item) { return 1u << static_cast<unsigned>(Item); }
    unsigned FBits = 0;
};

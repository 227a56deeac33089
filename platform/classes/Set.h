/*
 * Keeps a set of enumeration values in one 64-bit word, where the member with ordinal n is bit n.
 * Include and Exclude return the set itself, so calls can be chained.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of the values of an enumeration with at most 64 values, as the platform's sets.
template <class E>
class TSet {
public:
    using TElement = E;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E member : members)
            Include(member);
    }

    // Takes the bits as they are, so bits that match no enumerator are kept and count in Empty and
    // in comparisons.
    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet set;
        set.FBits = bits;
        return set;
    }

    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr TSet& Include(E member)
    {
        FBits |= Bit(member);
        return *this;
    }
    constexpr TSet& Exclude(E member)
    {
        FBits &= ~Bit(member);
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint64_t Bits() const { return FBits; }
    constexpr bool operator==(const TSet&) const = default;

private:
    // The one is 64 bits wide before the shift, so ordinals above 31 work too; ordinal 3 gives 8.
    static constexpr std::uint64_t Bit(E member) { return std::uint64_t{1} << static_cast<unsigned>(member); }

    std::uint64_t FBits = 0;
};

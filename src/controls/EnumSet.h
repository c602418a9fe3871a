#pragma once

#include <initializer_list>
#include <type_traits>

// A set of members of a small enumeration, one bit per member value (bit n = member n),
// the form in which such sets are passed around and stored as numbers.
template <typename E, typename Bits = unsigned int>
class TEnumSet
{
    static_assert(std::is_enum_v<E>);

public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> members)
    {
        for (E m : members)
            m_bits = Bits(m_bits | bit(m));
    }
    static constexpr TEnumSet fromBits(Bits bits)
    {
        TEnumSet s;
        s.m_bits = bits;
        return s;
    }

    constexpr bool contains(E m) const { return (m_bits & bit(m)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr Bits bits() const { return m_bits; }
    constexpr TEnumSet &operator<<(E m)
    {
        m_bits = Bits(m_bits | bit(m));
        return *this;
    }
    constexpr bool operator==(const TEnumSet &) const = default;

private:
    static constexpr Bits bit(E m) { return Bits(Bits(1) << static_cast<unsigned>(m)); }
    Bits m_bits = 0;
};

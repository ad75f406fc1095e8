#pragma once
// Numbers handed out to what a file holds (point IDs, genre codes, object
// IDs): a counter that stays above every number held, until a file written
// elsewhere holds the largest number there is. Then the counter can go no
// higher, and the lowest number nothing holds is handed out instead: never
// one that is taken, and never past the largest (which would wrap round).
// Safe from any thread.

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

// The number to hand out: next when it is not below lowest and isHeld
// says nothing holds it, else the lowest number from lowest on that none
// of held() holds; none when every one is held. Afterwards the counter is
// next + 1 when next was handed out, and stays where it is at the largest
// number or when another one was. held() is asked only when next is taken.
template <class T, class IsHeld, class Held>
std::optional<T> TakeFreeNumber(T& next, T lowest, const IsHeld& isHeld, const Held& held)
{
    if (next >= lowest && !isHeld(next)) {
        const T number = next;
        if (next < std::numeric_limits<T>::max())
            ++next;
        return number;
    }
    std::vector<T> numbers = held();
    std::sort(numbers.begin(), numbers.end());
    T candidate = lowest;
    for (auto at = std::lower_bound(numbers.begin(), numbers.end(), lowest); at != numbers.end() && *at <= candidate;
         ++at) {
        if (*at < candidate)
            continue;  // the same number held twice
        if (candidate == std::numeric_limits<T>::max())
            return std::nullopt;
        ++candidate;
    }
    return candidate;
}

// The same over the numbers held, given whole.
template <class T>
std::optional<T> TakeFreeNumber(T& next, T lowest, const std::vector<T>& held)
{
    return TakeFreeNumber<T>(
        next, lowest, [&](T n) { return std::find(held.begin(), held.end(), n) != held.end(); },
        [&] { return held; });
}

// The same for a counter that filing keeps above every number its holders
// hold: below the largest number it cannot be held, so the holders are
// looked at only once it has reached the largest, and a long list (a script
// of 100,000 objects) takes each number in constant time. numberOf reads a
// holder's number.
template <class T, class Holders, class NumberOf>
std::optional<T> TakeNumberAboveHeld(T& next, T lowest, const Holders& holders, const NumberOf& numberOf)
{
    return TakeFreeNumber<T>(
        next, lowest,
        [&](T n) {
            return n == std::numeric_limits<T>::max() &&
                   std::any_of(std::begin(holders), std::end(holders),
                               [&](const auto& holder) { return numberOf(holder) == n; });
        },
        [&] {
            std::vector<T> numbers;
            for (const auto& holder : holders)
                numbers.push_back(numberOf(holder));
            return numbers;
        });
}

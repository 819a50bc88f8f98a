#pragma once

#include "engine/math/Random.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <vector>

/// Small operations on containers. Where one takes a pointer, null is a missing container.
namespace tolvane::CollectionExtensions {

template <class Collection>
bool IsNullOrEmpty(const Collection* collection) {
    return !collection || std::empty(*collection);
}

template <std::ranges::sized_range Collection>
bool HaveIndex(const Collection& collection, int index) {
    return index >= 0 && index < std::ranges::ssize(collection);
}

template <std::ranges::sized_range Collection>
bool HaveIndex(const Collection* collection, int index) {
    return collection && HaveIndex(*collection, index);
}

template <class Map>
std::optional<std::ranges::range_value_t<Map>> FirstElementOfDictionary(const Map* dictionary) {
    return IsNullOrEmpty(dictionary) ? std::nullopt : std::optional(*std::ranges::begin(*dictionary));
}

/// The list with one element moved and those in between closed up. Throws std::out_of_range for a bad index.
template <class T>
std::vector<T> ShiftElement(std::vector<T> list, int oldIndex, int newIndex) {
    if (oldIndex == newIndex) {
        return list;
    }
    if (!HaveIndex(list, oldIndex) || !HaveIndex(list, newIndex)) {
        throw std::out_of_range("ShiftElement: index outside the list");
    }
    const auto from = list.begin() + oldIndex;
    const auto to = list.begin() + newIndex;
    if (to < from) {
        std::rotate(to, from, from + 1);
    } else {
        std::rotate(from, from + 1, to + 1);
    }
    return list;
}

template <std::ranges::random_access_range List>
void Shuffle(List& list) {
    Random::Shared().Shuffle(list);
}

namespace detail {

/// A value owns what it holds, so a copy is deep except through shared pointers, also those in lists.
template <class T>
T DeepClone(const T& value) {
    if constexpr (requires { typename T::weak_type; }) {
        return value ? std::make_shared<typename T::element_type>(DeepClone(*value)) : nullptr;
    } else if constexpr (requires { requires std::same_as<T, std::vector<typename T::value_type>>; }) {
        T clone;
        for (const auto& element : value) {
            clone.push_back(DeepClone(element));
        }
        return clone;
    } else {
        static_assert(!std::is_pointer_v<T>, "What a raw pointer refers to cannot be cloned");
        return value;
    }
}

} // namespace detail

/// Copies that share nothing with `data`; without a length, to its end. Throws std::out_of_range for a bad range.
template <class T>
std::vector<T> SubArrayDeepClone(const std::vector<T>& data, int index, std::optional<int> length = {}) {
    const std::ptrdiff_t available = std::ssize(data) - index;
    const std::ptrdiff_t count = length ? *length : available;
    if (index < 0 || count < 0 || count > available) {
        throw std::out_of_range("SubArrayDeepClone: range outside the array");
    }
    return detail::DeepClone(std::vector<T>(data.begin() + index, data.begin() + index + count));
}

/// For lists of pointers or Refs: the same objects in the same order.
template <class List>
bool CheckListsAreSame(const List* list, const List* compareList) {
    return list && compareList ? std::ranges::equal(*list, *compareList) : list == compareList;
}

} // namespace tolvane::CollectionExtensions

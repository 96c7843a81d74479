// Moving objects that hold many texts. wxString of toolkit 3.2 has no move of its own: a "move" copies the text, and a
// class with wxString members is not nothrow movable, so that a vector of it copies every element when it grows.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

// Assigns `from` to `to` taking the listed texts and other members by swapping them; the rest is copied, which is cheap
// once those are empty. `from` keeps its other members and is left with the listed ones empty. A member left out of the
// lists is copied: slower, never wrong.
template <class T, size_t textCount, class... Taken>
void moveTaking(T& to, T& from, const std::array<wxString T::*, textCount>& texts, Taken T::*... taken) noexcept
{
    if (&to == &from)
        return;
    std::array<wxString, textCount> heldTexts;
    for (size_t i = 0; i < textCount; ++i)
        heldTexts[i].swap(from.*texts[i]);
    std::tuple<Taken...> held;
    std::apply([&](auto&... part) { (std::swap(part, from.*taken), ...); }, held);

    to = std::as_const(from);

    for (size_t i = 0; i < textCount; ++i)
        (to.*texts[i]).swap(heldTexts[i]);
    std::apply([&](auto&... part) { (std::swap(to.*taken, part), ...); }, held);
}

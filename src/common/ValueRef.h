#pragma once
// A model variable that a window's control shows and edits: a number (shown in a unit, or
// plain), a whole number or a text. The variable is owned by the model; the reference must
// not outlive it.

#include <cstdint>
#include <string>
#include <variant>

namespace bextor {

using TValueRef = std::variant<double*, std::int32_t*, std::string*>;

}  // namespace bextor

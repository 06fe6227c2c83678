// The program's three screens and the states a screen can be in.
#pragma once

#include <array>

namespace tavrix {

enum class Screen { Start, Quiz, About };
enum class ScreenState { NotCreated, Hidden, Shown };
// The state of each screen, in the order of Screen.
using ScreenStates = std::array<ScreenState, 3>;

}  // namespace tavrix

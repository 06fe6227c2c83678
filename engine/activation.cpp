#include "engine/activation.h"

#include <utility>

namespace tavrix {

void ActivationModel::Hidden(Screen s) {
  shown_[Index(s)] = false;
  if (active_ == s) active_.reset();
}

void ActivationModel::Closed(Screen s) {
  waiting_ = false;
  Hidden(s);
}

bool ActivationModel::AfterShow(Screen s) {
  // Only Play and Close show the quiz screen; a screen closed before its
  // showing was handled is not there to activate.
  if (s != Screen::Quiz || !IsShown(s)) return false;
  waiting_ = active_ != s;
  active_ = s;
  return true;
}

bool ActivationModel::Reported(Screen s) {
  // The quiz screen given the focus back by a message box is no activation,
  // whatever came between (Exit Game hid it, Close showed it again).
  if (std::exchange(boxReturn_, false) && s == Screen::Quiz) return false;
  // The desktop may still activate a window that was just hidden.
  if (!IsShown(s)) return false;
  if (!waiting_) return BecomeActive(s);
  if (s == Screen::Quiz) waiting_ = false;
  return false;
}

bool ActivationModel::Pressed(Screen s) {
  boxReturn_ = false;
  if (!IsShown(s)) return false;
  if (std::exchange(waiting_, false)) return false;
  return BecomeActive(s);
}

bool ActivationModel::BecomeActive(Screen s) {
  const bool activation = s == Screen::Quiz && active_ != s;
  active_ = s;
  return activation;
}

}  // namespace tavrix

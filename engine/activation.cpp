#include "engine/activation.h"

#include <utility>

namespace tavrix {

void ActivationModel::Hidden(Screen s) {
  if (active_ == s) {
    active_.reset();
    heard_ = false;
    handOff_ = HandOff{states_};
  }
  if (left_ == s) left_.reset();
}

void ActivationModel::Closed(Screen s) {
  if (wait_) {
    if (wait_->reported) active_ = wait_->reported;
    wait_.reset();
  }
  Hidden(s);
}

void ActivationModel::ActiveAtClose(Screen s) {
  // While a showing of the program waits for the desktop, a report of
  // another screen is the desktop's passing on (see Reported): not a move.
  if (wait_ || active_ == s) return;
  active_ = s;
  Hidden(s);
}

bool ActivationModel::AfterShow(Screen s) {
  // Only Play and Close show the quiz screen; a screen closed before its
  // showing was handled is not there to activate.
  // A screen shown anew lies on top: the desktop may hand it the focus.
  passedOver_[Index(s)] = false;
  if (s != Screen::Quiz || !IsShown(s)) return false;
  wait_.reset();
  // With no screen of the program active, and the desktop heard from since
  // the active one was hidden, the focus is outside the program: there is
  // nothing to pass on from, nor any report of the program's earlier moves
  // still to come.
  if (active_ != s && (active_ || !heard_)) wait_ = Wait{};
  active_ = s;
  return true;
}

bool ActivationModel::Reported(Screen s) {
  heard_ = true;
  if (handOff_) {
    if (boxReturn_ && s == Screen::Quiz) {
      handOff_->afterReturn = true;
    } else {
      // The box's return reported, and then a screen shown since the hiding:
      // the desktop handed the focus outside the program, past the screens
      // that were shown.
      if (handOff_->afterReturn && handOff_->shown[Index(s)] != ScreenState::Shown) {
        for (std::size_t i = 0; i < passedOver_.size(); ++i) {
          passedOver_[i] = handOff_->shown[i] == ScreenState::Shown;
        }
      }
      handOff_.reset();
    }
  }
  // The quiz screen given the focus back by a message box is no activation,
  // whatever came between (Exit Game hid it, Close showed it again).
  if (std::exchange(boxReturn_, false) && s == Screen::Quiz) return false;
  // The desktop may still activate a window that was just hidden. While
  // waiting, such a report shows that the desktop is still telling of its
  // moves from before the showing: the reports behind it are as old, and
  // those before it older, so that nothing is reported since the showing.
  if (!IsShown(s)) {
    if (wait_) {
      wait_->stale = true;
      wait_->reported.reset();
    }
    return false;
  }
  left_.reset();
  if (!wait_) return BecomeActive(s);
  // The desktop passes the focus on as it handed it before: not to a screen
  // it passed over then. Such a screen reported is the player's move.
  if (passedOver_[Index(s)]) {
    wait_.reset();
    return BecomeActive(s);
  }
  if (s == Screen::Quiz) {
    wait_.reset();
  } else if (!wait_->stale) {
    wait_->reported = s;
  }
  return false;
}

bool ActivationModel::Pressed(Screen s) {
  if (std::exchange(boxReturn_, false)) returnsUnreported_ = true;
  if (!IsShown(s)) return false;
  if (wait_) {
    const bool moved = wait_->reported.has_value();
    wait_.reset();
    if (!moved) {
      if (s != Screen::Quiz) left_ = s;
      return false;
    }
  }
  // Where the desktop left the player at a refused showing, their presses
  // are no move.
  if (left_ == s) return false;
  left_.reset();
  return BecomeActive(s);
}

bool ActivationModel::BecomeActive(Screen s) {
  const bool activation = s == Screen::Quiz && active_ != s;
  active_ = s;
  passedOver_[Index(s)] = false;
  return activation;
}

}  // namespace tavrix

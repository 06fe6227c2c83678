// The game on an X server: the application's connection, the window
// manager, the keyboard focus where no window manager hands it on, the
// game's windows destroyed from outside, and the few questions about the
// window tree that the display tests ask. On any other platform (Wayland)
// there is no application connection, and each of these does nothing or
// answers as a desktop that activates windows would; the questions asked on
// a connection given (Root, Children, TopLevel) need a live one.
//
// The window and atom ids are the X server's 32-bit ids; xcb's own types
// stay in x11.cpp, and a file that talks to the connection itself includes
// <xcb/xcb.h>.
#pragma once

#include <cstdint>
#include <vector>

struct xcb_connection_t;
class QWidget;

namespace tavrix::screens::x11 {

using Window = std::uint32_t;
using AtomId = std::uint32_t;

// The application's connection to the X server; null when the application
// runs on another platform.
xcb_connection_t* Connection();

// Sends what waits in the application's connection's buffer now, rather
// than when the event loop is next idle.
void Flush();

// The atom of that name, interned on connection c (asked each time; none
// when c cannot tell).
AtomId AtomOn(xcb_connection_t* c, const char* name);
// The atom of that name on the application's connection, asked of the X
// server once (none when there is no connection). From the GUI thread.
AtomId Atom(const char* name);

// The root window of the connection's first screen.
Window Root(xcb_connection_t* c);
// The children of window w, from bottom to top of their stacking order;
// none when w is gone.
std::vector<Window> Children(xcb_connection_t* c, Window w);
// The child of the root window that holds w: its frame under a window
// manager that frames it, else w itself; 0 when w is gone.
Window TopLevel(xcb_connection_t* c, Window w);

// Whether a window manager runs, on X; elsewhere the desktop is taken to
// activate windows. Asked of the X server once, and again after the window
// manager changed.
bool WindowManagerRuns();

// Makes a shown top-level window the active one and gives it the keyboard,
// also where no window manager hands the focus on: on X the focus is set at
// once, whatever time the last focus change had.
void GiveInputFocus(QWidget* window);

// Where no window manager runs, gives a shown top-level window the focus if
// the window that had it went and left it nowhere (the X server put it on
// the root window), as a window manager hands the focus on. Elsewhere that
// is the window manager's or the desktop's to do.
void HandOnInputFocus(QWidget* window);

// A top-level window of the game whose native window can be destroyed from
// outside the program (a window manager that crashed, a session tool, a
// remote-desktop bridge): it is told so, from the event loop, after the
// native window is gone.
class LosesItsWindow {
 public:
  virtual ~LosesItsWindow() = default;
  virtual void WindowDestroyedFromOutside() = 0;
};

// Starts watching the X server for game windows destroyed from outside and
// for a window manager that starts or ends; does nothing on other platforms
// or once it watches. Needs the application.
void WatchTheXServer();

}  // namespace tavrix::screens::x11

// What the game sets up once for the whole application, before it builds
// any window.
#pragma once

#include <functional>
#include <vector>

namespace tavrix::screens {

// Sets up the application for the game's windows: each one window of the
// desktop, whatever asks for a native window of a window it owns; what
// assistive tools are told about them (before anything asks), Alt and the
// access keys of their menus, and, on X, the watch for windows destroyed
// from outside and for a window manager that starts or ends. Call it once the QApplication exists;
// a second call changes nothing.
void SetUpApplication();

// Loads ahead what a window would load as it is made and first drawn (its
// faces, its icons), in pieces: once the game's first window has been painted
// as the active window (or a second after its first paint, where the desktop
// activates none), one piece each time the event loop has handled what waits
// for it (a zero timer), so that a key or a click waits for one piece at
// most. Nothing is left running once the last is loaded. Needs the
// application; call it before the first window is painted.
void LoadAhead(std::vector<std::function<void()>> pieces);

}  // namespace tavrix::screens

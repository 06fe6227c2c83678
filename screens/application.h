// What the game sets up once for the whole application, before it builds
// any window.
#pragma once

namespace tavrix::screens {

// Sets up the application for the game's windows: each one window of the
// desktop, whatever asks for a native window of a window it owns; what
// assistive tools are told about them (before anything asks), Alt and the
// access keys of their menus, and, on X, the watch for windows destroyed
// from outside and for a window manager that starts or ends. Call it once the QApplication exists;
// a second call changes nothing.
void SetUpApplication();

}  // namespace tavrix::screens

#include "screens/x11.h"

#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::screens::x11 {

namespace {

template <typename Reply>
struct Freed {
  void operator()(Reply* reply) const { std::free(reply); }
};
// A reply of the X server, freed with it.
template <typename Reply>
using Owned = std::unique_ptr<Reply, Freed<Reply>>;

}  // namespace

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

void Flush() {
  if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

AtomId AtomOn(xcb_connection_t* c, const char* name) {
  if (c == nullptr) return XCB_ATOM_NONE;
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply != nullptr ? reply->atom : AtomId{XCB_ATOM_NONE};
}

AtomId Atom(const char* name) {
  // An atom names the same thing for as long as the X server runs.
  static xcb_connection_t* keptFor = nullptr;
  static std::map<std::string, AtomId, std::less<>> kept;
  xcb_connection_t* c = Connection();
  if (c == nullptr) return XCB_ATOM_NONE;
  if (c != keptFor) {
    kept.clear();
    keptFor = c;
  }
  if (const auto it = kept.find(std::string_view(name)); it != kept.end()) return it->second;
  const AtomId atom = AtomOn(c, name);
  if (atom != XCB_ATOM_NONE) kept.emplace(name, atom);
  return atom;
}

Window Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

std::vector<Window> Children(xcb_connection_t* c, Window w) {
  const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
  if (tree == nullptr) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

Window TopLevel(xcb_connection_t* c, Window w) {
  for (Window top = w;;) {
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
    if (tree == nullptr) return 0;
    if (tree->parent == tree->root) return top;
    top = tree->parent;
  }
}

namespace {

// What the game knows of the window manager, for the one X connection the
// application has: asked once, and again when the X server says that the
// manager's check window changed.
struct WindowManagerCheck {
  xcb_connection_t* connection = nullptr;
  xcb_atom_t atom = XCB_ATOM_NONE;  // _NET_SUPPORTING_WM_CHECK
  std::optional<bool> runs;
  xcb_window_t window = XCB_WINDOW_NONE;  // the manager's check window, watched for its end
};

WindowManagerCheck& Check() {
  static WindowManagerCheck check;
  return check;
}

// The window that the property names on window w, if it exists.
std::optional<xcb_window_t> NamedWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  xcb_generic_error_t* error = nullptr;
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), &error));
  std::free(error);
  if (reply == nullptr || xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t)) return std::nullopt;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether a window manager runs: it names a check window on the root
// window, which names itself the same way, and ends with the manager.
bool AskWindowManager(xcb_connection_t* c, WindowManagerCheck& check) {
  const std::optional<xcb_window_t> named = NamedWindow(c, Root(c), check.atom);
  if (!named) return false;
  // Told of its end from now on, then checked: an end in between is seen.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  std::free(xcb_request_check(c, xcb_change_window_attributes_checked(c, *named, XCB_CW_EVENT_MASK, &mask)));
  if (NamedWindow(c, *named, check.atom) != named) return false;
  check.window = *named;
  return true;
}

// X tells the game of the end of each of its windows. One that ends while
// its widget still holds it was destroyed by someone else. It also tells of
// a change to the root window's properties (Qt asks for them), among them
// the check window that a window manager names as it starts, and of the
// check window's end with its manager.
class XWatch final : public QObject, public QAbstractNativeEventFilter {
 public:
  using QObject::QObject;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == Check().window && destroyed->window != XCB_WINDOW_NONE) {
          Check().window = XCB_WINDOW_NONE;
          Check().runs.reset();
        }
        Destroyed(*destroyed);
        break;
      }
      case XCB_PROPERTY_NOTIFY:
        if (static_cast<const xcb_property_notify_event_t*>(message)->atom == Check().atom) Check().runs.reset();
        break;
      default: break;
    }
    return false;
  }

 private:
  static void Destroyed(const xcb_destroy_notify_event_t& destroyed) {
    if (destroyed.window != destroyed.event) return;  // a child's end, told to its parent
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* loser = dynamic_cast<LosesItsWindow*>(w);
      if (loser == nullptr || !w->testAttribute(Qt::WA_WState_Created) ||
          w->internalWinId() != static_cast<WId>(destroyed.window)) {
        continue;
      }
      // Told after the filter returns: the receiver may open a modal box.
      QTimer::singleShot(0, w, [w, loser, id = w->internalWinId()] {
        if (w->internalWinId() == id) loser->WindowDestroyedFromOutside();
      });
    }
  }
};

}  // namespace

void WatchTheXServer() {
  // One watch for the application's life: it goes with the application.
  static QPointer<XWatch> watch;
  if (watch != nullptr || Connection() == nullptr) return;
  watch = new XWatch(qGuiApp);
  qGuiApp->installNativeEventFilter(watch);
}

bool WindowManagerRuns() {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return true;  // not X: the desktop activates windows
  WatchTheXServer();              // which tells when to ask again
  WindowManagerCheck& check = Check();
  if (check.connection != c)
    check = WindowManagerCheck{c, Atom("_NET_SUPPORTING_WM_CHECK"), std::nullopt, XCB_WINDOW_NONE};
  if (!check.runs) check.runs = AskWindowManager(c, check);
  return *check.runs;
}

void GiveInputFocus(QWidget* window) {
  window->activateWindow();
  xcb_connection_t* c = Connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  // The focus reverted to the root when a box went; a request stamped with
  // the time of the last event seen would be older than that and ignored.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->internalWinId()), XCB_CURRENT_TIME);
  xcb_flush(c);
}

void HandOnInputFocus(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || WindowManagerRuns() || !window->isVisible()) return;
  // Asked after what the game sent before (a window unmapped), and answered
  // once the X server has done it.
  const Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  if (focus == nullptr) return;
  const bool nowhere =
      focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == Root(c);
  if (nowhere) GiveInputFocus(window);
}

}  // namespace tavrix::screens::x11

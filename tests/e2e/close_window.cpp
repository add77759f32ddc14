// skyfolio-e2e-close WINDOW_ID
// Asks a top-level window to close the way a window manager does, with a
// WM_DELETE_WINDOW client message. Xvfb runs no window manager, and
// destroying the window from outside would not let the program shut down
// the way a user's close does.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool xFailed = false;

int NoteError(Display* display, XErrorEvent* error) {
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s\n", text);
  xFailed = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  Window window = std::strtoul(argv[1], &end, 0);
  if (!end || *end != '\0' || window == 0) {
    std::fprintf(stderr, "not a window id: %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(NoteError);

  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // A window that does not take part in the protocol would ignore the
  // message, and the caller would wait in vain.
  Atom* supported = nullptr;
  int count = 0;
  bool takesPart = false;
  if (XGetWMProtocols(display, window, &supported, &count)) {
    for (int i = 0; i < count; ++i) takesPart = takesPart || supported[i] == deleteWindow;
    XFree(supported);
  }
  if (!takesPart || xFailed) {
    std::fprintf(stderr, "window 0x%lx does not accept WM_DELETE_WINDOW\n", window);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (!sent || xFailed) {
    std::fprintf(stderr, "could not send WM_DELETE_WINDOW to 0x%lx\n", window);
    return 1;
  }
  return 0;
}

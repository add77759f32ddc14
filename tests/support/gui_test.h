#pragma once
/// Helpers for tests of windows. Include this instead of <wx/testing.h>: it
/// makes a missing or unexpected modal dialog fail the running test.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

/// Lets the event loop run until `done` holds or `timeoutMs` passes.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

/// Runs pending events for a moment.
inline void Pump(int ms = 100) {
  WaitFor([] { return false; }, ms);
}

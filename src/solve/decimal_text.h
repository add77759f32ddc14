#pragma once
/// Decimals as the solver's tools write and read them: the C form,
/// whatever the process locale.

#include <string>
#include <string_view>

/// Reads the whole of `text` (outer blanks allowed) as a finite decimal.
bool ParseLocaleFreeDouble(std::string_view text, double& out);

/// The shortest text that reads back as `value` exactly; with
/// `significantDigits`, rounded to that many.
std::string FormatLocaleFreeDouble(double value, int significantDigits = 0);

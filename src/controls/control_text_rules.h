#pragma once
/// The replacement rules of the escaping controls. The text field and the
/// combo box hand out their text in SQL-literal form (the text as it stands
/// between single quotes) and take such text back for display; alongside
/// that they offer the stored form, which is what the literal means, so that
/// records and settings can hold plain text.
///
/// Every rule works on whole UTF-8 texts: the characters replaced are ASCII,
/// which never occur inside a multi-byte character.

#include <string>
#include <string_view>

/// The text field's value: backslashes doubled, single quotes preceded by a
/// backslash, and every '<' and '>' padded with one blank on each side.
std::string EscapeTextCtrlValue(std::string_view typed);

/// Undoes EscapeTextCtrlValue for display: "\\" to "\", "\'" to "'",
/// " < " to "<", " > " to ">", each applied to the result of the one before.
std::string UnescapeTextCtrlValue(std::string_view escaped);

/// The combo box's value: the first `maxLength` characters (whole UTF-8
/// characters; none when `maxLength` is not positive), then backslashes
/// doubled and single quotes preceded by a backslash. The escaped text may
/// therefore be longer than `maxLength`.
std::string EscapeComboValue(std::string_view value, int maxLength);

/// Undoes EscapeComboValue's escaping: "\\" to "\", then "\'" to "'".
std::string UnescapeComboValue(std::string_view escaped);

/// What the text field's value means inside a literal: the typed text with
/// every '<' and '>' padded with one blank on each side.
std::string TextCtrlStoredValue(std::string_view typed);

/// The text the field shows for a stored text: exactly the padding of
/// TextCtrlStoredValue removed (" < " to "<", " > " to ">").
std::string TextCtrlShownValue(std::string_view stored);

/// What the combo box's value means inside a literal: its first
/// `maxLength` characters.
std::string ComboStoredValue(std::string_view value, int maxLength);

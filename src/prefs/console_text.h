#pragma once
/// How the SQL console reads what the user typed: the text it sends and the
/// statements it is made of.

#include <string>
#include <string_view>
#include <vector>

// OnlyReads, which tells the statements after which the console's session
// needs no restoring, is the db layer's rule.
#include "db/sql_text.h"

/// The typed text (UTF-8) as the console runs it: every typographic single
/// quote (U+2018, U+2019), which word processors put in place of the plain
/// one, becomes "'", and trailing white space goes. The replacement works on
/// characters, so letters whose UTF-8 form shares bytes with those marks
/// stay as they are.
std::string PrepareConsoleText(std::string_view typed);

/// The statements of `text`, split at every ";" that is not inside a quoted
/// text ('...' or "...", with backslash escapes), a quoted name (`...`) or
/// a comment (-- to the end of the line, # to the end of the line, /* */).
/// Each statement keeps its text whole, without the ";" and without the
/// white space around it; pieces holding nothing but white space and
/// comments are left out.
std::vector<std::string> SplitStatements(std::string_view text);

/// The transaction id that `statement` starts an XA branch with ("xa start
/// 'a','b',1 join" gives "'a','b',1"), as typed, so it can be sent back in
/// "xa end" and "xa rollback"; empty for any other statement. Leading
/// comments and blanks are passed over; keywords are read in any case.
std::string XaStartedId(std::string_view statement);

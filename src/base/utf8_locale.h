#pragma once
/// The character set the program reads and writes file names and texts in.

/// Makes the C library and the toolkit take multi-byte text as UTF-8,
/// whatever character set the desktop's locale names (a session started
/// under the C locale names plain ASCII, which turns "Ω" in a folder name
/// into two Latin-1 letters). Only the character set changes: numbers keep
/// their locale-free form. True when the text is UTF-8 afterwards; call it
/// before the toolkit starts.
bool UseUtf8Characters();

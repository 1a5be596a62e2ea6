#pragma once
#include <string>

// Writes text into a batch script so that the command processor reads it
// back unchanged: '%' is doubled everywhere, and outside double quotes the
// operators & | < > and the escape character ^ get a caret. Text in code
// page 936 is walked by whole characters, so that a trail byte which happens
// to look like an operator is never touched. Text without these characters
// comes back byte for byte.
std::string EscapeForBatch(const std::string& text, bool insideQuotes);

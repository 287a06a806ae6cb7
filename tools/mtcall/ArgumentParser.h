#pragma once
// Turns command-line words into a method's arguments. Plain parameters take the word as it is
// (the dispatch layer coerces it); a VARIANT parameter reads a prefix: "int:", "double:", "text:",
// "hex:" (raw bytes), "file:" (a file's bytes), "ints:" (a comma-separated integer list),
// "empty"; a word without a prefix is an integer when it reads as one, else a text.
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"

namespace koval::mtcall {

// Throws com::DispatchError for a word that cannot be read.
Variant ParseArgument(const std::string& word, com::ParamType type);

}  // namespace koval::mtcall

// What the page's entry points share (web/binding.cpp, web/BatchBinding.cpp):
// texts and bytes handed to the page, a refusal, the rules' messages, and a
// computation's settings read from the page's `options`.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/batch/RowCompute.h"
#include "core/rules/Validation.h"

namespace quarn::web {

// The texts as an array of the page's strings.
emscripten::val Strings(const std::vector<std::string>& texts);

// A text as bytes for the page (a results file is Windows-1252, not UTF-8).
emscripten::val Bytes(const std::string& bytes);

// The bytes of a Uint8Array copied in at once (embind would copy a string
// or an array character by character), or a string's UTF-8.
std::string BytesOf(const emscripten::val& given);

// { ok: false, field, message }.
emscripten::val Fail(const std::string& field, const std::string& message);

// The rules' messages, built once.
const Validation& Messages();

// options: { environment, emissions: [4 texts], simId, comments }; `field`
// names what is refused ("Emissions", a parameter of the environment, or
// "Environment" for an environment file).
bool Settings(const emscripten::val& options, batch::RowSettings& settings, std::string& field, std::string& problem);

}  // namespace quarn::web

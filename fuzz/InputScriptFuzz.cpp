// An input script (--input): read whole, or refused with a one-line reason.

#include <string>
#include <variant>

#include "FuzzGame.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble;
  auto read = InputScript::Parse(std::string(fuzz::AsText(data, size)), "script.jsonl");
  // The variant holds either the refusal's text or the script; a refusal must be non-empty and
  // free of line breaks.
  if (const auto* reason = std::get_if<std::string>(&read)) {
    if (reason->empty() || reason->find_first_of("\r\n") != std::string::npos)
      fuzz::Broken("a refusal is not one line", *reason);
    return 0;
  }
  const InputScript& script = std::get<InputScript>(read);
  // The reports are discarded: asking for the first four frames only has to finish without a
  // crash.
  for (long frame = 0; frame < 4; ++frame)
    script.ReportsFor(frame);
  return 0;
}

#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"
#include "platform/reflect/SceneCall.h"

namespace rubble {

/// Makes its scene calls each time its object comes into view (a panel shown, say).
class CallsOnShow : public Component {
 public:
  static constexpr std::string_view TypeName = "CallsOnShow";

  std::vector<SceneCall> calls;

  void OnEnabled() {
    for (const SceneCall& call : calls)
      call.Invoke();
  }

  static constexpr auto Fields() { return std::tuple{Field("calls", &CallsOnShow::calls)}; }
};

}  // namespace rubble

/*
 * Disables the owner's MeshRenderer once at start and leaves the object itself active.
 */
#include "targets/enemies/HideRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace rubble {

void HideRenderer::OnStart() {
  if (MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rubble

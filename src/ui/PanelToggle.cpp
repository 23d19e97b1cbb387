/*
 * Switches one object on or off, looking up which one afresh at each call.
 */
#include "ui/PanelToggle.h"

#include "platform/core/GameObject.h"

namespace rubble {

void PanelToggle::Show() {
  Target().SetActive(true);
}

void PanelToggle::Hide() {
  Target().SetActive(false);
}

GameObject& PanelToggle::Target() {
  GameObject* panel = target.Get();
  return panel ? *panel : Owner();
}

}  // namespace rubble

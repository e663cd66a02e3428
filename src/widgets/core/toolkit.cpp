/*
 * Runs type registration once per process, on the first call, through a function-local static, and
 * clears the statics of five classes; the registered types survive that reset.
 */
#include "widgets/core/toolkit.h"

#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/shader_lookup.h"
#include "widgets/core/type_fields.h"
#include "widgets/input/event_camera.h"
#include "widgets/text/font_face.h"

namespace widgets {

void RegisterComponentTypes() {
  static const bool registered = [] {
    RegisterTypeFields();
    return true;
  }();
  (void)registered;
}

void ResetStatics() {
  Panel::ResetStatics();
  Root::ResetStatics();
  EventCamera::ResetStatics();
  FontFace::ResetStatics();
  ShaderLookup::ResetStatics();
}

}  // namespace widgets
